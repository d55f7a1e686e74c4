/*
 * Drives the running main scene through language changes, the settings panel, window sizes and
 * canvas scaling, then checks what is shown, what the engine state became and what was stored. A
 * request often takes effect in two parts, one at once and one in a later frame, so where `Frames`
 * is called, or is left out, is part of what a test checks. The scene tests share the fixture's
 * `gm`, `rt` and `sound` and the engine's own services, while the plain `TEST`s only call static
 * functions. Languages are handled by position: 0 zh-Hans, 1 zh-Hant, 2 en, 3 ja, 4 ko, and that
 * number is what the "locale" preference holds.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ScreensWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "input/game/ControlLayout.h"
#include "screens/CanvasRatioManager.h"
#include "screens/LocalizationManager.h"
#include "screens/LocalizedText.h"
#include "screens/ResolutionManager.h"
#include "screens/SettingPanel.h"

namespace {

using engine::GameObject;
using engine::Screen;
using game::LocalizationManager;
using game::ResolutionManager;
using game::SettingPanel;
using localization::Localization;

// Gives an empty string when no locale is selected, as before the localization package is ready,
// so a test can compare the result without a null check.
std::string SelectedCode() {
    auto locale = Localization::SelectedLocale();
    return locale ? locale->Code() : std::string();
}

// Finds the scene's objects by name or by child position, so renaming them or reordering children
// in the scene breaks these helpers before it breaks what they test.
class SettingsTest : public screenstest::ScreensWorld {
protected:
    static std::string LabelOf(const std::string& buttonName, GameObject* under) {
        for (auto* text : under->GetComponentsInChildren<engine::Text>(true))
            if (text->gameObject()->parent() && text->gameObject()->parent()->name() == buttonName)
                return text->text();
        return "<none>";
    }
    // The pause screen has a settings panel of its own, so the type alone is not enough and the
    // object's name decides. The panel may be hidden, hence the search through inactive objects.
    SettingPanel* TitlePanel() {
        for (GameObject* root : rt->scenes().GetActiveScene()->GetRootGameObjects())
            for (SettingPanel* panel : root->GetComponentsInChildren<SettingPanel>(true))
                if (panel->gameObject()->name() == "SettingPanel") return panel;
        // An ASSERT macro cannot be used here, because it returns without a value and this
        // function returns a pointer.
        ADD_FAILURE() << "no title settings panel";
        return nullptr;
    }
    // The panel is the pause canvas's third child; the child before it holds the pause title and
    // the Settings button.
    SettingPanel* PausePanel() {
        return gm->pauseCanvas->transform().GetChild(2)->gameObject()->GetComponent<SettingPanel>();
    }
    LocalizationManager* Languages() { return LocalizationManager::instance.get(); }
};

// --- language changes ---

TEST_F(SettingsTest, TwoChangesInOneFrameCarryOutAndStoreOnlyTheFirst) {
    // The starting language must be neither of the two requested below, or the checks could pass
    // with no change made.
    ASSERT_EQ(SelectedCode(), "zh-Hans");
    // The position is stored within this call, but the locale itself changes only in the next
    // frame. Until then IsChanging is true and a further request is dropped.
    Languages()->ChangeLocale(3);
    EXPECT_TRUE(Languages()->IsChanging());
    Languages()->ChangeLocale(4);
    EXPECT_EQ(engine::Preferences::GetInt("locale", -1), 3);
    Frames(1);
    EXPECT_EQ(SelectedCode(), "ja");
    EXPECT_FALSE(Languages()->IsChanging());
    // Extra frames show that the second request was dropped and not merely queued behind the
    // first.
    Frames(2);
    EXPECT_EQ(SelectedCode(), "ja");
    // Once done, the next request is carried out.
    Languages()->ChangeLocale(4);
    Frames(1);
    EXPECT_EQ(SelectedCode(), "ko");
    EXPECT_EQ(engine::Preferences::GetInt("locale", -1), 4);
}

// The choice is stored at once even though no locale can be selected yet; the change itself waits
// for the package.
TEST_F(SettingsTest, AChangeBeforeThePackageIsReadyLandsOnceItIs) {
    // The package starts again from nothing, as at a launch.
    Localization::Shutdown();
    ASSERT_FALSE(Localization::IsReady());
    Languages()->ChangeLocale(3);
    EXPECT_EQ(engine::Preferences::GetInt("locale", -1), 3);
    EXPECT_EQ(SelectedCode(), "");
    ASSERT_TRUE(RunUntil([] { return Localization::IsReady(); }, 200));
    // Readiness and the change are separate steps: the waiting request gets one more frame to
    // select its locale.
    Frames(1);
    EXPECT_EQ(SelectedCode(), "ja");
    EXPECT_FALSE(Languages()->IsChanging());
}

// Valid positions run from 0 to 4, so 5 and -1 are the nearest values outside on either side.
TEST_F(SettingsTest, APositionWithoutALanguageChangesAndStoresNothing) {
    Languages()->ChangeLocale(5);
    Languages()->ChangeLocale(-1);
    EXPECT_FALSE(Languages()->IsChanging());
    // Checks for the key and not for a value, since a rejected position must leave the preference
    // absent, as if the player had never chosen.
    EXPECT_FALSE(engine::Preferences::HasKey("locale"));
    Frames(2);
    EXPECT_EQ(SelectedCode(), "zh-Hans");
}

// Each source is used only when those before it give no language the game has. The order matters
// to players: a stored choice must win over the system's language.
TEST_F(SettingsTest, TheLaunchTakesTheRunsChoiceThenTheStoredOneThenTheSystemsThenSimplifiedChinese) {
    struct Case {
        std::string forced;
        std::optional<int> stored;
        std::vector<std::string> system;
        const char* expected;
    };
    // The system's list is tried in order. With fr, ja, en the French tag matches nothing and is
    // passed over, then Japanese is taken before English is reached. With stored 4 and a Japanese
    // system the result is "ko", but stored 5 is out of range, so the system's "ja" is used.
    const Case cases[] = {
        {"", std::nullopt, {}, "zh-Hans"},
        {"", std::nullopt, {"C.UTF-8", "fr_FR.UTF-8"}, "zh-Hans"},
        {"", std::nullopt, {"fr_FR.UTF-8", "ja_JP.UTF-8", "en_US"}, "ja"},
        {"", std::nullopt, {"zh_TW.UTF-8"}, "zh-Hant"},
        {"", 4, {"ja_JP.UTF-8"}, "ko"},
        {"", 9, {"en"}, "en"},  // a stored value the game has no language for counts as none
        {"", 5, {"ja_JP.UTF-8"}, "ja"},  // one past the last language
        {"", -1, {"ko"}, "ko"},          // and one before the first
        {"zh-Hant", 4, {"ja"}, "zh-Hant"},
    };
    for (const Case& c : cases) {
        // The preference outlives a case, so it is removed first; otherwise a case without a
        // stored value would see the previous one.
        engine::Preferences::DeleteKey("locale");
        if (c.stored) engine::Preferences::SetInt("locale", *c.stored);
        // Must come before the manager is created, because the manager reads these values as it
        // makes its choice.
        LocalizationManager::SetLaunchLanguages(c.forced, c.system);
        // A new manager chooses as a launch does; the package is ready already.
        GameObject::Create("LaunchManager")->AddComponent<LocalizationManager>();
        // No frame runs before this check: with the package ready, the choice is complete once the
        // component has been added.
        EXPECT_EQ(SelectedCode(), c.expected) << c.forced << " " << c.stored.value_or(-1);
        // Choosing at launch stores nothing.
        EXPECT_EQ(engine::Preferences::HasKey("locale"), c.stored.has_value());
    }
}

TEST(LocalizationManagerTags, SystemTagsMapToTheGamesLanguages) {
    struct Case {
        const char* tag;
        int expected;  // -1: none
    };
    // The language part must match as a whole, so "kok_IN" is not Korean and "enx" is not English.
    // For Chinese a written script decides before the region: "zh-Hans-HK" gives 0 although
    // "zh_HK" gives 1. Without a script, HK and MO mean Traditional, while CN, SG or no region
    // mean Simplified.
    for (const Case& c : {Case{"en", 2}, Case{"en_GB.UTF-8", 2}, Case{"ja_JP.eucJP", 3}, Case{"ko-KR", 4},
                          Case{"zh_CN.UTF-8", 0}, Case{"zh", 0}, Case{"zh-Hans-HK", 0}, Case{"zh_HK", 1},
                          Case{"zh-Hant", 1}, Case{"zh_MO", 1}, Case{"zh_SG", 0}, Case{"de_DE@euro", -1},
                          Case{"", -1}, Case{"kok_IN", -1}, Case{"enx", -1}}) {
        auto index = LocalizationManager::IndexOfSystemTag(c.tag);
        // Position 0 is a real language, so "none" is turned into -1 to keep the two apart.
        EXPECT_EQ(index.value_or(-1), c.expected) << c.tag;
    }
}

// --- texts follow the language ---

TEST_F(SettingsTest, EveryLocalizedEntryOfTheSceneHasATextInEveryLanguage) {
    // Gathered from the scene itself, inactive objects included, so an entry added to the scene is
    // checked without editing this test. Components with an empty entry name are left out.
    std::vector<std::string> entries;
    for (auto& root : rt->scenes().GetActiveScene()->GetRootGameObjects())
        for (auto* localized : root->GetComponentsInChildren<game::LocalizedText>(true))
            if (!localized->entry.empty()) entries.push_back(localized->entry);
    // With no entries the loops below would pass without checking anything.
    ASSERT_GT(entries.size(), 20u);
    // Fallback is turned off for the lookup, since a text borrowed from another language would
    // hide the missing one.
    for (const auto& locale : Localization::AvailableLocales())
        for (const std::string& entry : entries)
            EXPECT_NE(Localization::GetLocalizedString("MainLocaleTable", entry, locale,
                                                       localization::FallbackBehavior::DoNotFallback),
                      "")
                << entry << " in " << locale->Code();
}

TEST_F(SettingsTest, ShownTextsChangeAtOnceWithTheLanguage) {
    struct Case {
        const char* code;
        const char* mode;
        const char* tutorial;
        const char* paused;
        const char* offer;
    };
    // Simplified Chinese comes last because it is also the starting language; in first place it
    // would pass without any change.
    const Case cases[] = {
        {"en", "Mode", "Drop the animals into the bowl!", "Paused",
         "One heart left!\nWatch a video for two more?"},
        {"ja", "モード", "動物をお椀に落とそう！", "一時停止", "ハートが残り1つ！\n動画を見て2つもらう？"},
        {"zh-Hant", "模式", "把動物放進碗裡吧！", "暫停", "只剩一顆心了！\n看個影片再拿兩顆？"},
        {"ko", "모드", "동물을 그릇에 떨어뜨려요!", "일시 정지",
         "하트가 하나 남았어요!\n영상을 보고 두 개 더 받을까요?"},
        {"zh-Hans", "模式", "把动物放进碗里吧！", "暂停", "只剩一颗心了！\n看个视频再拿两颗？"},
    };
    GameObject* tuto = gm->tutoText.get();
    // Both titles are reached by position: the canvas's second child, then that one's first child.
    GameObject* pauseTitle = gm->pauseCanvas->transform().GetChild(1)->GetChild(0)->gameObject();
    GameObject* offer = gm->rewardCanvas->transform().GetChild(1)->GetChild(0)->gameObject();
    // The title, the play field's line and the open screens, all shown at once.
    tuto->SetActive(true);
    gm->gameplayCanvas->SetActive(true);
    gm->pauseCanvas->SetActive(true);
    gm->rewardCanvas->SetActive(true);
    // Lets a frame pass with everything active, so the loop tests a change of language and not the
    // first showing.
    Frames(1);
    for (const Case& c : cases) {
        SelectLocale(c.code);  // no frame runs in between
        EXPECT_EQ(LabelOf("HardMode", gm->mainScreenCanvas.get()), c.mode) << c.code;
        EXPECT_EQ(tuto->GetComponent<engine::Text>()->text(), c.tutorial) << c.code;
        EXPECT_EQ(pauseTitle->GetComponent<engine::Text>()->text(), c.paused) << c.code;
        EXPECT_EQ(offer->GetComponent<engine::Text>()->text(), c.offer) << c.code;
    }
}

TEST_F(SettingsTest, TheHardModesTutorialLineNamesItsOwnPiecesInEveryLanguage) {
    const std::pair<const char*, const char*> cases[] = {
        {"en", "Drop the ghosts and bats into the bowl!"}, {"ja", "おばけとコウモリをお椀に落とそう！"},
        {"zh-Hant", "把幽靈和蝙蝠放進碗裡吧！"},          {"ko", "유령과 박쥐를 그릇에 떨어뜨려요!"},
        {"zh-Hans", "把幽灵和蝙蝠放进碗里吧！"},
    };
    // The mode is switched on the title, before the game starts, and the tutorial line then
    // follows both the mode and the language.
    gm->ToggleHardMode(true);
    StartGame();
    // The same text component is read in both modes, so its words must be replaced and not just
    // hidden behind another object.
    auto* line = gm->tutoText->GetComponent<engine::Text>();
    ASSERT_TRUE(gm->tutoText->activeInHierarchy());
    for (auto [code, text] : cases) {
        SelectLocale(code);
        EXPECT_EQ(line->text(), text) << code;
    }
    // Back in normal mode the animals are back.
    gm->GoToMainScreen();
    // The mode is switched back only after returning to the title, the same order as above.
    gm->ToggleHardMode(false);
    Frames(1);
    StartGame();
    // The last case left Simplified Chinese selected, so the animals are expected in that
    // language.
    EXPECT_EQ(line->text(), "把动物放进碗里吧！");
}

TEST_F(SettingsTest, AHiddenTextIsInTheNewLanguageWhenShown) {
    GameObject* pause = gm->pauseCanvas.get();
    ASSERT_FALSE(pause->activeSelf());
    SelectLocale("ko");
    pause->SetActive(true);
    // Read straight after SetActive with no frame in between: the text must be right the moment it
    // appears, or the old language would flash up.
    EXPECT_EQ(pause->transform().GetChild(1)->GetChild(0)->gameObject()->GetComponent<engine::Text>()->text(),
              "일시 정지");
}

// The two kinds of table text differ only where the entry has no text in the language: the
// one read on showing keeps the scene's words, the one that follows the language shows none.
TEST_F(SettingsTest, WhereAnEntryHasNoTextOnlyTheTextReadOnShowingKeepsTheScenesWords) {
    struct Case {
        const char* entry;
        bool followsLanguage;
        const char* shown;
    };
    // UI_Skip is in the table and No_Such_Entry is not. The first two rows show that both kinds
    // agree when a text exists, so the last two isolate the missing entry.
    const Case cases[] = {
        {"UI_Skip", false, "Skip"},
        {"UI_Skip", true, "Skip"},
        {"No_Such_Entry", false, "scene words"},
        {"No_Such_Entry", true, ""},
    };
    SelectLocale("en");
    for (const Case& c : cases) {
        GameObject* go = GameObject::Create(c.entry);
        // Built while inactive, so that enabling happens only once the entry name and the scene's
        // words are in place. On an active object the component would be enabled before its entry
        // was set.
        go->SetActive(false);
        auto* text = go->AddComponent<engine::Text>();
        text->SetText("scene words");
        if (c.followsLanguage)
            go->AddComponent<game::LocalizedText>()->entry = c.entry;
        else
            go->AddComponent<game::TableTextOnEnable>()->entry = c.entry;
        go->SetActive(true);
        Frames(1);
        EXPECT_EQ(text->text(), c.shown) << c.entry << (c.followsLanguage ? " followed" : " read on showing");
    }
}

// --- the settings panel ---

TEST_F(SettingsTest, ThePanelIsReachedFromTheTitleAndThePauseScreen) {
    // Invokes the handler directly, without pointer input, and also finds inactive buttons. A true
    // result therefore means that a button of that name exists, not that a player could reach it;
    // what is shown has to be checked separately.
    auto click = [](GameObject* under, const std::string& name) {
        for (auto* button : under->GetComponentsInChildren<engine::Button>(true))
            if (button->gameObject()->name() == name) {
                button->onClick.Invoke();
                return true;
            }
        return false;
    };
    ASSERT_TRUE(click(gm->mainScreenCanvas.get(), "Settings"));
    EXPECT_TRUE(TitlePanel()->IsShown());
    ASSERT_TRUE(click(TitlePanel()->gameObject(), "Back"));
    EXPECT_TRUE(TitlePanel()->gameObject()->activeSelf());  // reachable by name, its content hidden
    EXPECT_FALSE(TitlePanel()->IsShown());

    StartGame();
    gm->ActivePauseScreen();
    EXPECT_FALSE(PausePanel()->IsShown());
    // Searches only the pause window, the panel's sibling, and not the whole canvas.
    ASSERT_TRUE(click(gm->pauseCanvas->transform().GetChild(1)->gameObject(), "Settings"));
    EXPECT_TRUE(PausePanel()->IsShown());
    ASSERT_TRUE(click(PausePanel()->gameObject(), "Back"));
    EXPECT_FALSE(PausePanel()->IsShown());
    // Closing the panel leads back to the pause screen and must not resume the game.
    EXPECT_TRUE(gm->pauseCanvas->activeSelf());
}

TEST_F(SettingsTest, ShownThePanelTakesTheCurrentStateAndListsTheLanguagesByTheirOwnNames) {
    // The three volumes differ, so a slider tied to the wrong one fails.
    sound->SetMasterVolume(0.5f);
    sound->SetMusicVolume(0.3f);
    sound->SetSFXVolume(0.2f);
    SelectLocale("ja");
    SettingPanel* panel = TitlePanel();
    // The state is set before this call because the panel takes it over when shown.
    panel->Show();
    EXPECT_FLOAT_EQ(panel->volumeSlides[0]->value(), 0.5f);
    // The slider shows the music volume itself, 0.3, and not its product with the master volume,
    // 0.15.
    EXPECT_FLOAT_EQ(panel->volumeSlides[1]->value(), 0.3f);
    EXPECT_FLOAT_EQ(panel->volumeSlides[2]->value(), 0.2f);
    EXPECT_EQ(panel->fullscreenToggle->isOn(), Screen::fullScreen());
    std::vector<std::string> names;
    for (const auto& option : panel->languageDropdown->options()) names.push_back(option.text);
    // Each language is written in its own script whatever is selected, so players can find theirs.
    // The order must match the language positions, since the chooser's value is passed on as one.
    EXPECT_EQ(names, (std::vector<std::string>{"简体中文", "繁體中文", "English", "日本語", "한국어"}));
    EXPECT_EQ(panel->languageDropdown->value(), 3);
    EXPECT_EQ(panel->languageDropdown->captionText->text(), "日本語");
}

TEST_F(SettingsTest, TheSlidersDriveTheVolumesAndTheChooserTheLanguage) {
    SettingPanel* panel = TitlePanel();
    panel->Show();
    // Music is set before master on purpose: the later master change must also reach music that is
    // already set.
    panel->volumeSlides[1]->SetValue(0.4f);
    panel->volumeSlides[0]->SetValue(0.5f);
    panel->volumeSlides[2]->SetValue(0.25f);
    EXPECT_FLOAT_EQ(sound->masterVolume, 0.5f);
    EXPECT_FLOAT_EQ(sound->GetMusicVolume(), 0.4f);
    // The music source gets the product, 0.5 x 0.4 = 0.2. The effects source below holds its
    // slider's 0.25 as it is, not scaled by the master volume.
    EXPECT_FLOAT_EQ(sound->asBGM->volume(), 0.2f);
    EXPECT_FLOAT_EQ(sound->asEffect->volume(), 0.25f);

    // The chooser goes through the same delayed change as ChangeLocale, hence the frame before the
    // checks.
    panel->languageDropdown->SetValue(2);
    Frames(1);
    EXPECT_EQ(SelectedCode(), "en");
    EXPECT_EQ(engine::Preferences::GetInt("locale", -1), 2);
    // The panel is still open, so its own title has to follow the new language without being
    // reopened.
    EXPECT_EQ(
        panel->transform()->GetChild(1)->GetChild(0)->gameObject()->GetComponent<engine::Text>()->text(),
        "Settings");
}

TEST_F(SettingsTest, TheLayoutChooserShowsTheChosenLayoutInTheLanguageAndSwitchesIt) {
    SelectLocale("en");
    auto* layout = GameObject::Find(game::ControlLayout::kObjectName)->GetComponent<game::ControlLayout>();
    SettingPanel* panel = TitlePanel();
    panel->Show();
    // Reads the options anew on each call, because they are filled again when the panel opens.
    auto names = [&] {
        std::vector<std::string> out;
        for (const auto& option : panel->controlLayoutDropdown->options()) out.push_back(option.text);
        return out;
    };
    EXPECT_EQ(names(), (std::vector<std::string>{"Buttons", "Stick"}));
    EXPECT_EQ(panel->controlLayoutDropdown->value(), game::ControlLayout::Row);

    // The choice is applied to the layout component and stored with no frame in between.
    panel->controlLayoutDropdown->SetValue(game::ControlLayout::Stick);
    EXPECT_EQ(layout->Layout(), game::ControlLayout::Stick);
    EXPECT_EQ(engine::Preferences::GetInt(game::ControlLayout::kPreferenceKey, -1), game::ControlLayout::Stick);

    // A choice made elsewhere, and the language, show the next time the panel opens.
    panel->Hide();
    // Changed while the panel is hidden, so only opening it again can bring the chooser up to
    // date.
    layout->SetLayout(game::ControlLayout::Row);
    SelectLocale("ja");
    panel->Show();
    EXPECT_EQ(names(), (std::vector<std::string>{"ボタン", "スティック"}));
    EXPECT_EQ(panel->controlLayoutDropdown->value(), game::ControlLayout::Row);
}

TEST_F(SettingsTest, TheWindowRowsHideOnAPhoneSizedScreenAndShowOnADesktop) {
    Screen::ReportSize(1080, 2400, true);
    SettingPanel* panel = TitlePanel();
    panel->Show();
    for (auto& row : panel->desktopRows) EXPECT_FALSE(row->activeSelf());
    panel->Hide();
    // The display and window are reported between Hide and Show, because the rows are switched as
    // the panel opens.
    Screen::ReportUsableDisplaySize(1920, 1040);
    Screen::ReportSize(540, 960, false);
    panel->Show();
    for (auto& row : panel->desktopRows) EXPECT_TRUE(row->activeSelf());
}

// --- window size ---

TEST(ResolutionManagerFit, TheViewportKeepsTheChosenAspectWithBars) {
    struct Case {
        float aspect, w, h;
        engine::Rect expected;
    };
    // The first case needs a width of 1080 x 16/9 = 1920 out of 2560, which is 0.75, leaving 0.25
    // to split into bars of 0.125. In the third, 1080 wide needs a height of 1920 out of 2400,
    // which is 0.8 with 0.1 above and below. A screen of the exact aspect gets no bars.
    for (const Case& c :
         {Case{1920.0f / 1080.0f, 2560, 1080, {0.125f, 0, 0.75f, 1}},
          Case{9.0f / 16.0f, 1080, 1080, {0.21875f, 0, 0.5625f, 1}},
          Case{9.0f / 16.0f, 1080, 2400, {0, 0.1f, 1, 0.8f}}, Case{9.0f / 16.0f, 720, 1280, {0, 0, 1, 1}}}) {
        engine::Rect r = ResolutionManager::FitViewport(c.aspect, c.w, c.h);
        EXPECT_NEAR(r.x, c.expected.x, 1e-5) << c.w << "x" << c.h;
        EXPECT_NEAR(r.y, c.expected.y, 1e-5) << c.w << "x" << c.h;
        EXPECT_NEAR(r.width, c.expected.width, 1e-5) << c.w << "x" << c.h;
        EXPECT_NEAR(r.height, c.expected.height, 1e-5) << c.w << "x" << c.h;
    }
}

TEST_F(SettingsTest, ResizeFitsTheViewportOneFrameLater) {
    // A screen that keeps its size (full screen on a wide display) records the request.
    Screen::ReportSize(2560, 1080, true);
    std::vector<engine::Resolution> asked;
    // The host only notes the request and reports no new size, so the screen stays 2560 x 1080.
    // The third field of Resolution carries the full-screen flag here; in the size lists it is 60.
    Screen::SetHost([&](int w, int h, bool fs) { asked.push_back({w, h, fs ? 1 : 0}); });
    engine::Camera* cam = engine::Camera::main();
    ASSERT_NE(cam, nullptr);
    ResolutionManager::instance->Resize(1920, 1080);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], (engine::Resolution{1920, 1080, 1}));  // full screen kept
    // The viewport is still untouched: it is fitted a frame later, to the size the screen really
    // has by then and not to the size asked for.
    EXPECT_FLOAT_EQ(cam->rect.width, 1);
    Frames(1);
    // The requested 16:9 inside 2560 x 1080 gives 1920/2560 = 0.75 of the width, centered.
    EXPECT_FLOAT_EQ(cam->rect.x, 0.125f);
    EXPECT_FLOAT_EQ(cam->rect.width, 0.75f);
    EXPECT_FLOAT_EQ(cam->rect.y, 0);
    EXPECT_FLOAT_EQ(cam->rect.height, 1);
}

TEST_F(SettingsTest, HeadlessTheChooserListsPortraitSizesAndRecordsTheChosenOne) {
    Screen::ReportSize(1920, 1080, false);
    ResolutionManager* rm = ResolutionManager::instance.get();
    // Called after the size report, since the list and the shown choice are worked out from the
    // current screen.
    rm->FillResolutions();
    // A screen of another shape is no choice: the largest listed size inside it is shown.
    std::vector<engine::Resolution> expected{{360, 640, 60}, {450, 800, 60}, {540, 960, 60}};
    EXPECT_EQ(rm->resolutions, expected);
    EXPECT_EQ(rm->currentResoultionIndex, 2);
    EXPECT_EQ(rm->resolutionDropdowns[1]->captionText->text(), "540 x 960");
    // With no host set by this test, the chosen size is recorded in Screen directly and can be
    // read back at once.
    rm->resolutionDropdowns[1]->SetValue(1);
    EXPECT_EQ(Screen::width(), 450);
    EXPECT_EQ(Screen::height(), 800);
    EXPECT_EQ(rm->currentResoultionIndex, 1);

    rm->ToggleFullscreen(true);
    EXPECT_TRUE(Screen::fullScreen());
    rm->ToggleFullscreen(false);
    EXPECT_FALSE(Screen::fullScreen());
    // Leaving full screen returns to the chosen 450 wide window, not to the 1920 wide one reported
    // at the start.
    EXPECT_EQ(Screen::width(), 450);
}

TEST_F(SettingsTest, TheSizeChooserListsOnlyTheGamesShapeAndFollowsTheWindowWhileOpen) {
    // A window on a 1920 x 1080 display, whose full screen takes the whole display.
    Screen::ReportUsableDisplaySize(1920, 1040);
    Screen::ReportSize(540, 960, false);
    // Answers as a desktop does: full screen ignores the requested size and reports the whole
    // display, while a window gets what was asked.
    Screen::SetHost([](int w, int h, bool fs) {
        if (fs)
            Screen::ReportSize(1920, 1080, true);
        else
            Screen::ReportSize(w, h, false);
    });
    SettingPanel* panel = TitlePanel();
    panel->Show();
    Frames(1);
    auto listed = [&] {
        std::vector<std::string> out;
        for (const auto& option : panel->resolutionDropdown->options()) out.push_back(option.text);
        return out;
    };
    // The usable height is 1040, so 960 is the tallest listed size that fits.
    const std::vector<std::string> portrait{"360 x 640", "450 x 800", "540 x 960"};
    auto caption = [&] { return panel->resolutionDropdown->captionText->text(); };
    EXPECT_EQ(listed(), portrait);
    EXPECT_EQ(caption(), "540 x 960");

    // The screen is now 1920 x 1080, a shape the list does not have, yet the chooser must go on
    // showing the window's size.
    panel->fullscreenToggle->SetIsOn(true);
    Frames(1);
    // Full screen, opened again: the same sizes, showing the one the window returns to.
    panel->Hide();
    panel->Show();
    EXPECT_EQ(listed(), portrait);
    EXPECT_EQ(caption(), "540 x 960");

    // Left by the shell (F11) with the panel open: the panel follows without reopening.
    Screen::ReportSize(540, 960, false);
    // The size was reported without going through the panel, which notices it during this frame.
    Frames(1);
    EXPECT_FALSE(panel->fullscreenToggle->isOn());
    EXPECT_EQ(listed(), portrait);
    EXPECT_EQ(caption(), "540 x 960");
    // A window resized by hand to another shape shows the largest size inside it.
    Screen::ReportSize(500, 900, false);
    Frames(1);
    EXPECT_EQ(listed(), portrait);
    // 540 x 960 exceeds 500 x 900 in both directions, so the next smaller size is shown.
    EXPECT_EQ(caption(), "450 x 800");
}

TEST_F(SettingsTest, TheFullScreenToggleSwitchesFullScreen) {
    Screen::ReportUsableDisplaySize(1920, 1040);
    SettingPanel* panel = TitlePanel();
    panel->Show();
    ASSERT_FALSE(panel->fullscreenToggle->isOn());
    // The switch takes effect inside the call; no frame runs before either check.
    panel->fullscreenToggle->SetIsOn(true);
    EXPECT_TRUE(Screen::fullScreen());
    panel->fullscreenToggle->SetIsOn(false);
    EXPECT_FALSE(Screen::fullScreen());
}

TEST(ResolutionManagerSizes, OnlySizesThatFitAreListed) {
    // Sizes are listed from small to large, so `back` below is the largest that fits: 1920 is
    // within 2120.
    EXPECT_EQ(ResolutionManager::PortraitSizesFitting(2560, 1400).size(), 5u);  // up to 720 x 1280
    EXPECT_EQ(ResolutionManager::PortraitSizesFitting(3840, 2120).back(),
              (engine::Resolution{1080, 1920, 60}));
    // The smallest size is 360 wide and does not fit into 300. The list is then empty, which
    // callers have to allow for.
    EXPECT_TRUE(ResolutionManager::PortraitSizesFitting(300, 600).empty());
}

// --- canvas ratio ---

TEST_F(SettingsTest, ATallScreenMatchesTheWidthAndSetsTheCameraSize) {
    // An empty `size` means the camera must be left alone.
    struct Case {
        int w, h;
        float match;
        std::optional<float> size;
    };
    // Only a screen narrower than 9:16 counts as tall: 1080/2400 = 0.45 does, while 720/1280 =
    // 0.5625 is exactly 9:16 and does not. For the tall one the camera size is 2400 x 5.99903 /
    // 1080 / 2, about 6.6656.
    for (const Case& c : {Case{1080, 2400, 0, 2400 * 5.99903f / 1080 * 0.5f},
                          Case{720, 1280, 1, std::nullopt}, Case{1920, 1080, 1, std::nullopt}}) {
        Screen::ReportSize(c.w, c.h, false);
        engine::Camera* cam = engine::Camera::main();
        // A value the formula does not give for these screens, so both a change and the lack of
        // one can be seen.
        cam->orthographicSize = 3;
        GameObject* canvas = GameObject::Create("RatioCanvas");
        engine::RectTransform::Of(canvas);
        canvas->AddComponent<engine::Canvas>();
        auto* scaler = canvas->AddComponent<engine::CanvasScaler>();
        // Halfway between the two expected results, so either one proves that the manager wrote
        // it.
        scaler->matchWidthOrHeight = 0.5f;
        canvas->AddComponent<game::CanvasRatioManager>();
        Frames(1);
        EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight, c.match) << c.w << "x" << c.h;
        EXPECT_NEAR(cam->orthographicSize, c.size.value_or(3), 1e-4) << c.w << "x" << c.h;
        // Removed so that this case's manager takes no part in the next one.
        engine::Destroy(canvas);
    }
    EXPECT_NEAR(game::CanvasRatioManager::OrthographicSizeFor(1080, 2400, 5.99903f), 6.6656f, 1e-3);
}

}  // namespace
