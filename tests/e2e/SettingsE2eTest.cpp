// The game's language across launches, --lang, and the settings panel as the driver sees it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "GameProcess.h"

using e2e::FreshDirectory;
using e2e::GameRun;
using e2e::RunGame;
using e2e::Has;
using nlohmann::json;

namespace {

// The first state of a headless run at the title screen.
json FirstState(const std::vector<std::string>& args, const std::vector<std::string>& env = {},
                const std::string& script = "frames 1\nstate\n") {
    std::vector<std::string> all{"--headless"};
    all.insert(all.end(), args.begin(), args.end());
    GameRun run = RunGame(all, script, env);
    // A fatal assertion cannot be used in a function that returns a value, so a bad exit status is
    // recorded and the run's states are still examined.
    EXPECT_EQ(run.status, 0) << run.err;
    auto states = run.States();
    if (states.empty()) {
        ADD_FAILURE() << run.out << run.err;
        // An empty object lets the caller's lookups yield null and fail as ordinary expectations
        // instead of reading the front of an empty vector.
        return json::object();
    }
    return states.front();
}

TEST(E2eSettingsTest, TheStoredLanguageIsRestoredAtTheNextLaunch) {
    // The folder is made once and shared by both launches; asking for it again would empty it and
    // lose the stored choice.
    const std::string dir = FreshDirectory("stored_locale");
    // Locale numbers count from 0 in the order of the --lang list, zh-Hans, zh-Hant, en, ja, ko,
    // so 3 is ja.
    json first = FirstState({"--data-dir", dir}, {},
                            "frames 1\ncall LocalizationManager ChangeLocale 3\nframes 2\nstate\n");
    EXPECT_EQ(first["locale"], "ja");
    EXPECT_EQ(first["prefs"]["locale"], 3);
    EXPECT_TRUE(Has(first["visibleTexts"], "モード")) << first["visibleTexts"];

    // The stored choice wins over the system's language.
    json next = FirstState({"--data-dir", dir}, {"LANG=ko_KR.UTF-8"});
    EXPECT_EQ(next["locale"], "ja");
    EXPECT_TRUE(Has(next["visibleTexts"], "モード")) << next["visibleTexts"];
}

TEST(E2eSettingsTest, WithNothingStoredTheSystemLanguageIsUsed) {
    struct Case {
        std::string env;
        const char* expected;
    };
    // In "fr:zh_TW:en" French is not offered, so the next entry decides and gives zh-Hant, ahead
    // of en. German and the C locale match nothing and end at zh-Hans. RunGame strips the
    // inherited language variables, so only the case's own entry counts.
    for (const Case& c : {Case{"LANG=ko_KR.UTF-8", "ko"}, Case{"LANGUAGE=fr:zh_TW:en", "zh-Hant"},
                          Case{"LC_ALL=en_GB.UTF-8", "en"}, Case{"LANG=de_DE.UTF-8", "zh-Hans"},
                          Case{"LANG=C.UTF-8", "zh-Hans"}}) {
        // The folder is emptied for each case, so no case can see preferences left by the one
        // before.
        json s = FirstState({"--data-dir", FreshDirectory("system_locale")}, {c.env});
        EXPECT_EQ(s["locale"], c.expected) << c.env;
        EXPECT_EQ(s["prefs"], json::object()) << c.env;  // following the system stores nothing
    }
}

TEST(E2eSettingsTest, LangOverridesForTheRunOnly) {
    const std::string dir = FreshDirectory("lang_override");
    json chosen =
        FirstState({"--data-dir", dir}, {}, "call LocalizationManager ChangeLocale 4\nframes 2\nstate\n");
    EXPECT_EQ(chosen["locale"], "ko");
    // Three sources disagree here: the stored 4 (ko), the system's ja and the option's en. The
    // option has to win over both.
    json forced = FirstState({"--data-dir", dir, "--lang", "en"}, {"LANG=ja_JP.UTF-8"});
    EXPECT_EQ(forced["locale"], "en");
    EXPECT_TRUE(Has(forced["visibleTexts"], "Mode")) << forced["visibleTexts"];
    // The stored number is still 4 under the forced language, which is why the third launch,
    // without the option, comes up in ko again.
    EXPECT_EQ(forced["prefs"]["locale"], 4);
    EXPECT_EQ(FirstState({"--data-dir", dir})["locale"], "ko");
}

TEST(E2eSettingsTest, AnUnknownLangIsAClearError) {
    // Covers a language that is not offered, an option with its value missing, and a bad value
    // after other valid options. All must stop with status 2 before the "state" command prints
    // anything.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--headless", "--lang", "fr"},
          std::vector<std::string>{"--headless", "--lang"},
          std::vector<std::string>{"--headless", "--frames", "1", "--lang", "xx"}}) {
        GameRun run = RunGame(args, "state\n");
        EXPECT_EQ(run.status, 2) << args.back();
        EXPECT_NE(run.err.find("--lang"), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("zh-Hans|zh-Hant|en|ja|ko"), std::string::npos) << run.err;
        EXPECT_TRUE(run.States().empty());
    }
}

TEST(E2eSettingsTest, TheSettingPanelAndItsTextsInTheState) {
    // The script prints four states: the title, the panel open, the panel after a switch to locale
    // 2 (en) while open, and the title after closing.
    GameRun run = RunGame({"--headless", "--data-dir", FreshDirectory("panel"), "--size", "1920x1080"},
                          "frames 1\nstate\ncall SettingPanel Show\nframes 1\nstate\n"
                          "call LocalizationManager ChangeLocale 2\nframes 2\nstate\n"
                          "call SettingPanel Hide\nframes 1\nstate\n");
    ASSERT_EQ(run.status, 0) << run.err;
    auto s = run.States();
    // Fatal, because the checks below index all four states.
    ASSERT_EQ(s.size(), 4u) << run.out;
    EXPECT_EQ(s[0]["shown"]["settingPanel"], false);
    // Comparing the whole list also proves that no panel text is visible while the panel is
    // closed. The extra parentheses keep the commas of the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(s[0]["visibleTexts"], (json{"Melon Bowl", "点击小鸡开始！", "模式", "设置"}));
    EXPECT_EQ(s[1]["shown"]["settingPanel"], true);
    for (const char* text : {"窗口大小", "全屏", "总音量", "音乐", "音效", "语言", "简体中文", "返回"})
        EXPECT_TRUE(Has(s[1]["visibleTexts"], text)) << text << " " << s[1]["visibleTexts"];
    EXPECT_EQ(s[2]["locale"], "en");
    for (const char* text : {"Settings", "Window size", "Full screen", "Language", "English", "Back", "Mode"})
        EXPECT_TRUE(Has(s[2]["visibleTexts"], text)) << text << " " << s[2]["visibleTexts"];
    // A label that missed the language change would still show its old text here.
    EXPECT_FALSE(Has(s[2]["visibleTexts"], "设置")) << s[2]["visibleTexts"];
    EXPECT_EQ(s[3]["shown"]["settingPanel"], false);
    EXPECT_EQ(s[3]["visibleTexts"], (json{"Melon Bowl", "Tap the chick to start!", "Mode", "Settings"}));
}

}  // namespace
