// The licences panel (the notices of the works the game is built with), over every screen,
// and the button of the settings panels that opens it.
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/scene/SceneBuilders.h"
#include "game/scene/SceneParts.h"
#include "screens/LicencesPanel.h"
#include "screens/ToggleObjectOnBegin.h"

namespace game {

using engine::GameObject;
using engine::Vector2;

namespace {

using scene::kCenter;
using scene::kInk;

// As large as the settings panel it opens over. The text is sized to be read on a phone:
// 54 characters of 32 units fill the panel's width, 24 lines its height between the title
// and the buttons.
constexpr Vector2 kLicencesPanelSize{920, 1420};
constexpr float kLicencesTitleY = 600, kButtonsY = -560, kPositionY = -462;
constexpr int kFontSize = 32, kColumns = 54, kLinesPerPage = 24;
constexpr Vector2 kTextSize{840, 960};
constexpr float kTextY = 40;

LicencesPanel* Panel() {
    GameObject* go = GameObject::Find("LicencesPanel");
    return go ? go->GetComponent<LicencesPanel>() : nullptr;
}

}  // namespace

void BuildLicencesPanel(SceneContext& ctx) {
    // A canvas of its own over the settings (of the title and of the pause screen), always
    // active so the driver's `call LicencesPanel ...` finds it, its content hidden.
    GameObject* canvas = scene::UiCanvas("LicencesPanel", 80);
    auto* licences = canvas->AddComponent<LicencesPanel>();
    licences->columns = kColumns;
    licences->linesPerPage = kLinesPerPage;
    GameObject* dim = scene::UiPanel("Dim", canvas, {0, 0, 0, 0.55f})->gameObject();
    // Framed and fitted to the screen like the settings under it.
    GameObject* panel = scene::UiFrame("Panel", canvas, kCenter, {0, 0}, kLicencesPanelSize)->gameObject();

    scene::Localized(scene::UiText("Title", panel, "Licences", 70, kCenter, {0, kLicencesTitleY}, {800, 110},
                                   engine::TextAnchor::MiddleCenter, kInk),
                     "settings.licences");
    engine::Text* page =
        scene::UiText("Page", panel, "", kFontSize, kCenter, {0, kTextY}, kTextSize, engine::TextAnchor::UpperLeft, kInk);
    page->horizontalOverflow = engine::Text::HorizontalWrapMode::Overflow;
    page->raycastTarget = false;
    licences->pageText = page;
    engine::Text* position = scene::UiText("Position", panel, "", 30, kCenter, {0, kPositionY}, {600, 50},
                                           engine::TextAnchor::MiddleCenter, kInk);
    position->raycastTarget = false;
    licences->positionText = position;

    const engine::Ref<LicencesPanel> self = licences;
    scene::UiButton("PreviousPage", panel, "ui/button_round", "<", kCenter, {-330, kButtonsY}, {130, 130}, [self] {
        if (self) self->PreviousPage();
    });
    scene::UiButton("NextPage", panel, "ui/button_round", ">", kCenter, {330, kButtonsY}, {130, 130}, [self] {
        if (self) self->NextPage();
    });
    scene::Localized(scene::UiButton("Back", panel, "ui/button_wide", "Back", kCenter, {0, kButtonsY}, {420, 130},
                                     [self] {
                                         if (self) self->Hide();
                                     }),
                     "settings.back");

    // Over the settings it holds the input, and Esc or the gamepad's B goes back to them.
    scene::Modal(panel, "Back");

    licences->shownObjects = {dim, panel};
    dim->SetActive(false);
    panel->SetActive(false);
    // A return to the title closes it, as it closes the settings.
    if (ctx.gameManagerObject)
        if (auto* toggle = ctx.gameManagerObject->GetComponent<ToggleObjectOnBegin>()) {
            toggle->InactiveOnStart.push_back(dim);
            toggle->InactiveOnStart.push_back(panel);
        }
}

engine::Button* AddLicencesButton(GameObject* parent, Vector2 position, Vector2 size) {
    return scene::Localized(scene::UiButton("Licences", parent, "ui/button_wide", "Licences", kCenter, position, size,
                                            [] {
                                                if (LicencesPanel* licences = Panel()) licences->Show();
                                            }),
                            "settings.licences");
}

}  // namespace game
