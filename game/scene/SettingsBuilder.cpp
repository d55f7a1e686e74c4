// The settings: the managers of window size, language and canvas ratio, the settings
// panels of the title screen and of the pause screen.
#include <string>
#include <vector>

#include "audio/SoundManager.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/scene/SceneBuilders.h"
#include "game/scene/SceneParts.h"
#include "game/scene/Tuning.h"
#include "gameplay/GameManager.h"
#include "input/game/ControlLayout.h"
#include "screens/CanvasRatioManager.h"
#include "screens/HowToPlayCard.h"
#include "screens/LocalizationManager.h"
#include "screens/ResolutionManager.h"
#include "screens/SettingPanel.h"
#include "screens/ToggleObjectOnBegin.h"

namespace game {

using engine::Color;
using engine::GameObject;
using engine::Vector2;

namespace {

using scene::kCenter;
using scene::kInk;
const Color kTrack = Color::FromHex(0xE8D2B0);
const Color kFill = Color::FromHex(0xF07A5A);

// The panel's rows, top to bottom: the volumes, the language, the on-screen layout and how
// to play, then the window rows (hidden on a phone-sized screen, leaving no gap between
// the others).
constexpr Vector2 kPanelSize{920, 1420};
constexpr float kTitleY = 600, kFirstRowY = 440, kRowStep = 120, kBackY = -560;
// The label's half, clear of the panel's inner border and of the control.
constexpr float kLabelX = -205, kLabelWidth = 390, kControlX = 215;
constexpr Vector2 kControlSize{400, 104};

float RowY(int row) {
    return kFirstRowY - kRowStep * float(row);
}

// One row of the panel: a label (a table entry) on the left; returns the row's node, whose
// right half takes the control.
GameObject* SettingsRow(GameObject* panel, const std::string& name, int row, const std::string& entry) {
    GameObject* node =
        scene::UiNode(name + "Row", panel, kCenter, {0, RowY(row)}, {kPanelSize.x - 60, kRowStep});
    scene::Localized(scene::UiText(name + "Label", node, entry, 44, kCenter, {kLabelX, 0},
                                   {kLabelWidth, kRowStep}, engine::TextAnchor::MiddleLeft, kInk),
                     entry);
    return node;
}

// With an empty `art` the image gets no sprite and just its colour, as for the slider's track and
// fill. It is returned so that the caller can make it a target graphic or take it out of hit
// testing.
engine::Image* ControlImage(GameObject* go, std::string_view art, Color color = Color::white()) {
    auto* image = go->AddComponent<engine::Image>();
    if (!art.empty()) image->SetSprite(scene::Art(art));
    image->color = color;
    return image;
}

engine::Dropdown* DropdownControl(const std::string& name, GameObject* row) {
    GameObject* go = scene::UiNode(name, row, kCenter, {kControlX, 0}, kControlSize);
    auto* image = ControlImage(go, "ui/button_wide");
    auto* dropdown = go->AddComponent<engine::Dropdown>();
    dropdown->targetGraphic = image;
    dropdown->itemHeight = 84;
    dropdown->captionText = scene::UiText("Label", go, "", 40, kCenter, {0, 0}, kControlSize,
                                          engine::TextAnchor::MiddleCenter, kInk);
    return dropdown;
}

// The node itself is the track, 360 by 36, and serves as the slider's target graphic. Fill and
// handle hang below it in areas of their own, and the slider is given their rects before its first
// value is set.
engine::Slider* SliderControl(const std::string& name, GameObject* row) {
    GameObject* go = scene::UiNode(name, row, kCenter, {kControlX, 0}, {kControlSize.x - 40, 36});
    auto* track = ControlImage(go, "", kTrack);
    auto* slider = go->AddComponent<engine::Slider>();
    slider->targetGraphic = track;
    GameObject* fillArea = scene::UiFill("Fill Area", go);
    GameObject* fill = scene::UiFill("Fill", fillArea);
    // Fill and handle are drawn over the track, so they give up raycasts and the pointer reaches
    // the track beneath them.
    ControlImage(fill, "", kFill)->raycastTarget = false;
    GameObject* handleArea = scene::UiFill("Handle Area", go);
    GameObject* handle = scene::UiNode("Handle", handleArea, {0, 0.5f}, {0, 0}, {64, 64});
    ControlImage(handle, "ui/button_round")->raycastTarget = false;
    slider->fillRect = engine::RectTransform::Of(fill);
    slider->handleRect = engine::RectTransform::Of(handle);
    slider->SetValueWithoutNotify(1);
    return slider;
}

engine::Toggle* ToggleControl(const std::string& name, GameObject* row) {
    GameObject* go = scene::UiNode(name, row, kCenter, {kControlX, 0}, {96, 96});
    auto* box = ControlImage(go, "ui/panel");
    auto* toggle = go->AddComponent<engine::Toggle>();
    toggle->targetGraphic = box;
    GameObject* check = scene::UiNode("Checkmark", go, kCenter, {0, 0}, {60, 60});
    auto* mark = ControlImage(check, "ui/button_round");
    mark->raycastTarget = false;
    toggle->graphic = mark;
    toggle->SetIsOnWithoutNotify(false);
    return toggle;
}

// Fills `panel` with the settings, run by `settings`; Back hides it.
void FillSettingPanel(SettingPanel* settings, GameObject* panel, SceneContext& ctx) {
    scene::Localized(scene::UiText("Title", panel, "Settings", 70, kCenter, {0, kTitleY}, {800, 110},
                                   engine::TextAnchor::MiddleCenter, kInk),
                     "settings.title");

    GameObject* resolution = SettingsRow(panel, "Resolution", 6, "settings.resolution");
    settings->resolutionDropdown = DropdownControl("ResolutionDropdown", resolution);
    settings->resolutionDropdown->onValueChanged += [](int index) {
        if (ResolutionManager* rm = ResolutionManager::instance.get()) rm->ResolutionOptionChange(index);
    };
    GameObject* fullScreen = SettingsRow(panel, "FullScreen", 7, "settings.fullScreen");
    settings->fullscreenToggle = ToggleControl("FullscreenToggle", fullScreen);
    settings->fullscreenToggle->onValueChanged += [](bool on) {
        if (ResolutionManager* rm = ResolutionManager::instance.get()) rm->ToggleFullscreen(on);
    };
    settings->desktopRows = {resolution, fullScreen};

    const engine::Ref<SoundManager> sound = ctx.soundManager;
    const char* volumes[3][2] = {{"MasterVolume", "settings.masterVolume"},
                                 {"MusicVolume", "settings.musicVolume"},
                                 {"EffectVolume", "settings.effectVolume"}};
    for (int i = 0; i < 3; ++i) {
        GameObject* row = SettingsRow(panel, volumes[i][0], i, volumes[i][1]);
        settings->volumeSlides[size_t(i)] = SliderControl(std::string(volumes[i][0]) + "Slider", row);
    }
    settings->volumeSlides[0]->onValueChanged += [sound](float v) {
        if (sound) sound->SetMasterVolume(v);
    };
    settings->volumeSlides[1]->onValueChanged += [sound](float v) {
        if (sound) sound->SetMusicVolume(v);
    };
    settings->volumeSlides[2]->onValueChanged += [sound](float v) {
        if (sound) sound->SetSFXVolume(v);
    };

    GameObject* language = SettingsRow(panel, "Language", 3, "settings.language");
    settings->languageDropdown = DropdownControl("LanguageDropdown", language);
    settings->languageDropdown->onValueChanged += [](int index) {
        if (LocalizationManager* lm = LocalizationManager::instance.get()) lm->ChangeLocale(index);
    };

    GameObject* controls = SettingsRow(panel, "ControlLayout", 4, "settings.controlLayout");
    settings->controlLayoutDropdown = DropdownControl("ControlLayoutDropdown", controls);
    settings->controlLayoutDropdown->onValueChanged += [](int index) {
        if (ControlLayout* layout = ControlLayout::Find()) layout->SetLayout(index);
    };

    GameObject* howTo = SettingsRow(panel, "HowToPlay", 5, "settings.howToPlay");
    scene::Localized(scene::UiButton("ShowHowToPlay", howTo, "ui/button_wide", "Show again", kCenter,
                                     {kControlX, 0}, kControlSize, [] { HowToPlayCard::ShowAgain(); }),
                     "settings.showHowToPlay");

    // Beside Back, the notices of the works the game is built with.
    AddLicencesButton(panel, {-kControlX, kBackY}, {400, 130});
    scene::Localized(
        scene::UiButton("Back", panel, "ui/button_wide", "Back", kCenter, {kControlX, kBackY}, {420, 130},
                        [s = engine::Ref<SettingPanel>(settings)] {
                            if (s) s->Hide();
                        }),
        "settings.back");
    scene::Modal(panel, "Back");
}

}  // namespace

void BuildSettings(SceneContext& ctx) {
    auto* rm = GameObject::Create("ResolutionManager")->AddComponent<ResolutionManager>();
    // Picks the launch's language (see LocalizationManager) as the scene is created.
    GameObject::Create("LocalizationManager")->AddComponent<LocalizationManager>();
    if (ctx.mainScreenCanvas) {
        auto* ratio = ctx.mainScreenCanvas->AddComponent<CanvasRatioManager>();
        // The field's width at the camera's size on a 9:16 screen.
        ratio->shownWidth = tuning::kCameraOrthographicSize * 2 * 9.0f / 16.0f;
    }

    // The title screen's panel: a canvas of its own over the title, always active (so the
    // driver's `call SettingPanel Show` finds it), its dim and panel hidden until shown.
    GameObject* canvas = scene::UiCanvas("SettingPanel", 70);
    auto* title = canvas->AddComponent<SettingPanel>();
    GameObject* dim = scene::UiPanel("Dim", canvas, {0, 0, 0, 0.55f})->gameObject();
    GameObject* titlePanel = scene::UiFrame("Panel", canvas, kCenter, {0, 0}, kPanelSize)->gameObject();
    FillSettingPanel(title, titlePanel, ctx);
    title->shownObjects = {dim, titlePanel};
    dim->SetActive(false);
    titlePanel->SetActive(false);

    // The pause screen's panel: its third child, which it closes whenever it opens.
    SettingPanel* pause = nullptr;
    if (GameObject* sub = ctx.pauseSettingsPanel) {
        engine::RectTransform::Of(sub)->SetSizeDelta(kPanelSize);
        pause = sub->AddComponent<SettingPanel>();
        FillSettingPanel(pause, sub, ctx);
        // The pause screen's own card goes while its settings are open.
        if (GameObject* screen = sub->parent())
            for (const auto& child : screen->children())
                if (child->name() == "Panel") pause->coveredObjects = {child.get()};
    }

    rm->resolutionDropdowns = {pause ? pause->resolutionDropdown : engine::Ref<engine::Dropdown>(),
                               title->resolutionDropdown};

    if (ctx.mainScreenCanvas) {
        engine::Button* open = scene::Localized(scene::UiButton("Settings", ctx.mainScreenCanvas, "ui/button_wide",
                                                                "Settings", {0, 0}, {250, 140}, {400, 130},
                                                                [s = engine::Ref<SettingPanel>(title)] {
                                                                    if (s) s->Show();
                                                                }),
                                                "settings.title");
        // At the bottom of the left side, beside the field on a wide screen.
        scene::Anchored(open->gameObject(), ColumnAnchor::Area::Left, {0, 0}, {250, 140});
    }
    // A return to the title closes the panel.
    if (auto* toggle = ctx.gameManagerObject->GetComponent<ToggleObjectOnBegin>()) {
        toggle->InactiveOnStart.push_back(dim);
        toggle->InactiveOnStart.push_back(titlePanel);
    }
}

}  // namespace game
