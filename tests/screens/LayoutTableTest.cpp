// Every screen in every window shape and language: the real scene, built once per screen
// size, walked through each screen in each of the five languages. On every screen each
// panel lies inside the screen, each text inside the screen and inside its panel's frame
// and over no other text of its layer, no two controls of a layer overlap, and no control
// of the play field's overlay covers the bowl.
//
// MB_LAYOUT_SHOTS=DIR also writes a PNG of every screen in English and Japanese at the
// sizes of the README's pictures into DIR.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "ScreensWorld.h"
#include "engine/core/Runtime.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "input/game/ControlLayout.h"
#include "screens/LicencesPanel.h"
#include "screens/QuestClearPopup.h"
#include "screens/ScriptManager.h"
#include "screens/SettingPanel.h"
#include "screens/UiBoxes.h"

namespace {

using engine::Rect;
using game::UiBox;

struct ScreenShape {
    int width, height;
};

std::string Describe(const UiBox& b) {
    return fmt::format("{} {} \"{}\" [{:.0f},{:.0f} {:.0f}x{:.0f}]", UiBox::KindName(b.kind), b.name, b.text, b.rect.x,
                       b.rect.y, b.rect.width, b.rect.height);
}

// `inner` inside `outer`, to a pixel.
bool Inside(const Rect& inner, const Rect& outer) {
    constexpr float kSlack = 1.0f;
    return inner.xMin() >= outer.xMin() - kSlack && inner.yMin() >= outer.yMin() - kSlack &&
           inner.xMax() <= outer.xMax() + kSlack && inner.yMax() <= outer.yMax() + kSlack;
}

// Overlapping by more than a pixel each way.
bool Overlap(const Rect& a, const Rect& b) {
    constexpr float kSlack = 1.0f;
    return std::min(a.xMax(), b.xMax()) - std::max(a.xMin(), b.xMin()) > kSlack &&
           std::min(a.yMax(), b.yMax()) - std::max(a.yMin(), b.yMin()) > kSlack;
}

// Square controls are drawn round (the on-screen buttons): they overlap when their circles
// do; any other pair when their boxes do.
bool ControlsOverlap(const Rect& a, const Rect& b) {
    auto square = [](const Rect& r) { return std::abs(r.width - r.height) <= 1.0f; };
    if (!square(a) || !square(b)) return Overlap(a, b);
    const float reach = (a.width + b.width) * 0.5f - 1.0f;
    const engine::Vector2 d = a.center() - b.center();
    return d.x * d.x + d.y * d.y < reach * reach;
}

// The invisible pad over the field takes the touches the buttons leave; it is the field,
// not a control placed on it.
bool IsFieldPad(const UiBox& b) {
    return b.name == "FieldPad";
}

// Whether a panel drawn after the box hides all of it (panels are opaque cards).
bool Covered(const std::vector<UiBox>& boxes, size_t index) {
    for (size_t later = index + 1; later < boxes.size(); ++later)
        if (boxes[later].kind == UiBox::Kind::Panel && Inside(boxes[index].rect, boxes[later].rect)) return true;
    return false;
}

// What is wrong with the layout shown now, one line per fault.
std::vector<std::string> Faults(ScreenShape size) {
    std::vector<std::string> faults;
    const std::vector<UiBox> all = game::CollectUiBoxes();
    std::vector<UiBox> boxes;
    for (size_t i = 0; i < all.size(); ++i)
        if (!Covered(all, i)) boxes.push_back(all[i]);
    EXPECT_FALSE(boxes.empty());
    const Rect screen(0, 0, float(size.width), float(size.height));
    std::vector<const UiBox*> panels, texts, controls;
    for (const UiBox& b : boxes) {
        if (b.kind == UiBox::Kind::Panel) panels.push_back(&b);
        if (b.kind == UiBox::Kind::Text) texts.push_back(&b);
        if (b.kind == UiBox::Kind::Control && !IsFieldPad(b)) controls.push_back(&b);
    }
    auto panelNamed = [&](const UiBox& of) -> const UiBox* {
        for (const UiBox* p : panels)
            if (p->name == of.panel && p->canvas == of.canvas) return p;
        return nullptr;
    };
    for (const UiBox* p : panels)
        if (!Inside(p->rect, screen)) faults.push_back("panel off the screen: " + Describe(*p));
    for (const UiBox* t : texts) {
        if (!Inside(t->rect, screen)) faults.push_back("text off the screen: " + Describe(*t));
        if (const UiBox* p = t->panel.empty() ? nullptr : panelNamed(*t); p && !Inside(t->rect, p->inner))
            faults.push_back("text outside its panel's frame: " + Describe(*t) + " in " + Describe(*p));
    }
    for (size_t i = 0; i < texts.size(); ++i)
        for (size_t j = i + 1; j < texts.size(); ++j)
            if (texts[i]->canvas == texts[j]->canvas && Overlap(texts[i]->rect, texts[j]->rect))
                faults.push_back("texts overlap: " + Describe(*texts[i]) + " and " + Describe(*texts[j]));
    for (size_t i = 0; i < controls.size(); ++i)
        for (size_t j = i + 1; j < controls.size(); ++j)
            if (controls[i]->canvas == controls[j]->canvas && ControlsOverlap(controls[i]->rect, controls[j]->rect))
                faults.push_back("controls overlap: " + Describe(*controls[i]) + " and " + Describe(*controls[j]));
    // A card of the play field's overlay (a popup over play) covers none of its controls.
    for (const UiBox* p : panels)
        for (const UiBox* c : controls)
            if (p->canvas == "GameplayCanvas" && c->canvas == p->canvas && Overlap(p->rect, c->rect))
                faults.push_back("popup over a control: " + Describe(*p) + " over " + Describe(*c));
    if (const auto bowl = game::BowlScreenRect())
        for (const UiBox* c : controls)
            if (c->canvas == "GameplayCanvas" && Overlap(c->rect, *bowl))
                faults.push_back("control over the bowl: " + Describe(*c));
    return faults;
}

class LayoutTableTest : public screenstest::ScreensWorld, public ::testing::WithParamInterface<ScreenShape> {
protected:
    void SetUp() override {
        engine::Screen::ReportSize(GetParam().width, GetParam().height, false);
        ScreensWorld::SetUp();
        if (const char* dir = std::getenv("MB_LAYOUT_SHOTS")) shots_ = dir;
    }

    // Shows a screen, lets the layout settle and checks it.
    void Check(const std::string& lang, const std::string& screen) {
        Frames(2);
        const ScreenShape size = GetParam();
        for (const std::string& fault : Faults(size))
            ADD_FAILURE() << size.width << "x" << size.height << " " << lang << " " << screen << ": " << fault;
        if (!shots_.empty() && (lang == "en" || lang == "ja")) {
            std::filesystem::create_directories(shots_);
            rt->System<engine::Renderer>().SaveScreenshot(
                shots_ / fmt::format("{}x{}_{}_{}.png", size.width, size.height, lang, screen));
        }
    }

    game::SettingPanel* TitleSettings() const {
        for (engine::Scene* scene : rt->scenes().AllScenes())
            for (engine::GameObject* root : scene->GetRootGameObjects())
                if (root->name() == "SettingPanel") return root->GetComponent<game::SettingPanel>();
        return nullptr;
    }

    static game::LicencesPanel* Licences() {
        engine::GameObject* go = engine::GameObject::Find("LicencesPanel");
        return go ? go->GetComponent<game::LicencesPanel>() : nullptr;
    }

    void WalkEveryScreen(const std::string& lang) {
        SelectLocale(lang);
        gm->GoToMainScreen();
        Seconds(1);  // the camera comes back to the title
        Check(lang, "title");
        gm->ToggleHardMode(true);
        Check(lang, "title_hard");
        gm->ToggleHardMode(false);
        game::SettingPanel* settings = TitleSettings();
        ASSERT_NE(settings, nullptr);
        settings->Show();
        Check(lang, "settings_title");
        game::LicencesPanel* licences = Licences();
        ASSERT_NE(licences, nullptr);
        licences->Show();
        Check(lang, "licences");
        licences->Hide();
        settings->Hide();

        StartGame();
        gm->gameIntroCanvas->SetActive(true);
        // The card itself, whatever the count of games it has been shown in.
        engine::GameObject* card = nullptr;
        for (const auto& child : gm->gameIntroCanvas->children())
            if (child->name() == "HowToPlayCard") card = child.get();
        ASSERT_NE(card, nullptr);
        card->SetActive(true);
        Check(lang, "howto");
        card->SetActive(false);
        gm->gameIntroCanvas->SetActive(false);
        Check(lang, "play");
        game::ControlLayout* layout = game::ControlLayout::Find();
        ASSERT_NE(layout, nullptr);
        layout->ShowForRun(game::ControlLayout::Stick);
        Check(lang, "play_stick");
        layout->ShowForRun(game::ControlLayout::Row);
        gm->ActivePauseScreen();
        Check(lang, "pause");
        engine::GameObject* pauseSettings = engine::ChildObjectAt(gm->pauseCanvas.get(), 2);
        ASSERT_NE(pauseSettings, nullptr);
        pauseSettings->SetActive(true);
        Check(lang, "settings_pause");
        pauseSettings->SetActive(false);
        gm->InactivePauseScreen();
        gm->SetupRewardCanvas(true);
        Check(lang, "offer");
        gm->SetupRewardCanvas(false);
        gm->questClearPopup->Play(5);
        Seconds(0.8f);
        Check(lang, "quest");
        gm->questClearPopup->gameObject()->SetActive(false);
        game::ScriptManager::instance->ShowNewBlockScript(3);
        Check(lang, "newblock");
        game::ScriptManager::instance->CloseNewBlockPanel();
        gm->trueEndigScreen->SetActive(true);
        Check(lang, "trueending");
        gm->trueEndigScreen->SetActive(false);
        // Last in the game, as the mission ends it: the top level reached (every level's "?"
        // gone, its teaser over the field), then the lid's mission.
        auto questionMarks = [&](bool shown) {
            for (const auto& mark : gm->AbolutionBlockTeaserTexts->children()) mark->SetActive(shown);
        };
        questionMarks(false);
        gm->TrueEndTeaser->SetActive(true);
        Check(lang, "topLevel");
        // (By then the first landing has put the emotion wheel up and the tutorial away.)
        gm->tutoText->SetActive(false);
        gm->CycleBlockNamePanel->SetActive(true);
        gm->SetTrueEndingMission();
        Check(lang, "lid");
        gm->CycleBlockNamePanel->SetActive(false);
        gm->tutoText->SetActive(true);
        gm->TrueEndGuidePopup->SetActive(false);
        questionMarks(true);
        gm->GameOver();
        Seconds(0.5f);
        Check(lang, "gameover");

        gm->GoToMainScreen();
        gm->ToggleHardMode(true);
        StartGame();
        gm->GameOver();
        Seconds(0.5f);
        Check(lang, "gameover_hard");
        gm->GoToMainScreen();
        gm->ToggleHardMode(false);
    }

    std::filesystem::path shots_;
};

TEST_P(LayoutTableTest, EveryScreenFitsInEveryLanguage) {
    for (const char* lang : {"zh-Hans", "zh-Hant", "en", "ja", "ko"}) {
        WalkEveryScreen(lang);
        if (HasFatalFailure()) return;
    }
}

// Phones from 9:16 to 9:20 and a 3:4 tablet, monitors from 16:9 to 21:9.
INSTANTIATE_TEST_SUITE_P(Shapes, LayoutTableTest,
                         ::testing::Values(ScreenShape{450, 800}, ScreenShape{540, 960}, ScreenShape{720, 1280}, ScreenShape{1080, 2400},
                                           ScreenShape{1440, 3200}, ScreenShape{768, 1024}, ScreenShape{1280, 720}, ScreenShape{1920, 1080},
                                           ScreenShape{2560, 1080}),
                         [](const ::testing::TestParamInfo<ScreenShape>& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
