/*
 * Turns the highest level of a finished game into the texts, icons and face of the game-over
 * screen. ActiveGameOverScreen copies the level from the GameManager, fills in each part and then
 * sets opened_. While the screen is enabled, a locale listener rebuilds just the texts from that
 * copy. One language index picks both the sentence pieces and the text tables, so their order must
 * match the locale list.
 */
#include "screens/GameOverCanvas.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "gameplay/GameManager.h"
#include "localization/Localization.h"

namespace game {

namespace {

// Positions in the project's locale list, in its order.
constexpr int kLanguageCount = 5;

// The sentence is prefix, emotion, suffix, and any space between them belongs to the prefix:
// English at level 8 in normal mode gives "Restored watermelon's emotions to Joy."
struct SentenceParts {
    const char* normalPrefix;
    const char* hardPrefix;
    const char* suffix;
};
constexpr SentenceParts kSentence[kLanguageCount] = {
    {"恢复西瓜的情感到", "恢复南瓜的情感到", "。"},
    {"恢復西瓜的情感到", "恢復南瓜的情感到", "。"},
    {"Restored watermelon's emotions to ", "Restored pumpkin's emotions to ", "."},
    {"スイカの感情を", "カボチャの感情を", "まで回復しました。"},
    {"수박의 감정을 ", "호박의 감정을 ", "까지 복구했습니다."},
};

// The language of the selected locale: its position among the first five available
// locales, or -1 when it is none of them.
int SelectedLanguage() {
    using localization::Localization;
    // The list first: reading it finishes the package's start, which selects a locale.
    const auto& available = Localization::AvailableLocales();
    const auto selected = Localization::SelectedLocale();
    if (!selected) return -1;
    // Entries are compared by value and empty ones skipped. A shorter list ends the search early;
    // a selected locale in sixth place or later gives -1.
    for (int i = 0; i < kLanguageCount && i < int(available.size()); ++i)
        if (available[size_t(i)] && *available[size_t(i)] == *selected) return i;
    return -1;
}

}  // namespace

void GameOverCanvas::ActiveGameOverScreen() {
    GameManager* gm = GameManager::instance.get();
    if (!gm) return;
    currentMaxLevel = gm->currentMaxLevel;
    const int L = currentMaxLevel;
    gameObject()->SetActive(true);

    SetProgressTexts(gm->isHardMode);

    if (blocks) {
        const engine::Transform& row = blocks->transform();
        // With L = 3, icons 0 to 3 get a white tint, which leaves their own colours, and the rest
        // turn black.
        for (int i = 0; i < row.childCount(); ++i)
            if (auto* icon = row.GetChild(i)->gameObject()->GetComponent<engine::Image>())
                icon->color = i <= L ? engine::Color{1, 1, 1, 1} : engine::Color{0, 0, 0, 1};
    }

    // A level without a sprite leaves the face as it was.
    if (watermelonFace && L >= 0 && L < int(watermelonFacese.size()))
        watermelonFace->SetSprite(watermelonFacese[size_t(L)]);

    SetRecoveryCount();

    // Level 9 is the last of the ten emotions; any other result hides the teaser again.
    if (trueEndTeaser) trueEndTeaser->SetActive(L == 9);
    // Set last, so on a first opening the locale listener ignores a change raised while the texts
    // are still being filled in.
    opened_ = true;
}

void GameOverCanvas::SetRecoveryCount() {
    // Levels count from 0, so level 6 reads 7/10.
    if (recoveryCount)
        recoveryCount->SetText(
            localization::Localization::GetLocalizedString("MainLocaleTable", "복구한 감정") + " " +
            std::to_string(currentMaxLevel + 1) + "/10");
}

void GameOverCanvas::OnEnable() {
    // The listener holds a Ref instead of this, so it can tell when the screen is gone.
    engine::Ref<GameOverCanvas> self = this;
    localeToken_ = localization::Localization::SelectedLocaleChanged().Subscribe([self](const auto&) {
        GameOverCanvas* screen = self.get();
        if (!screen || !screen->opened_) return;
        GameManager* gm = GameManager::instance.get();
        screen->SetProgressTexts(gm && gm->isHardMode);
        screen->SetRecoveryCount();
    });
}

void GameOverCanvas::OnDisable() {
    if (localeToken_) localization::Localization::SelectedLocaleChanged().Unsubscribe(localeToken_);
    // Zero marks "not subscribed", so another OnDisable skips the unsubscribe.
    localeToken_ = 0;
}

void GameOverCanvas::SetProgressTexts(bool hardMode) {
    const int L = currentMaxLevel;
    const int language = SelectedLanguage();
    // This text stays when the locale is not one of the five or the level lies outside 0 to 9.
    std::string sentence = "error";
    std::string bubble = "error";
    if (language >= 0 && L >= 0 && L < 10) {
        const LevelTexts* emotions[kLanguageCount] = {&emotionText_zh_s, &emotionText_zh_t, &emotionText_en,
                                                      &emotionText_jp, &emotionText_ko};
        const LevelTexts* bubbles[kLanguageCount] = {&ChatBubbleText_zh_s, &ChatBubbleText_zh_t,
                                                     &ChatBubbleText_en, &ChatBubbleText_jp, &ChatBubbleText_ko};
        const SentenceParts& parts = kSentence[language];
        sentence = std::string(hardMode ? parts.hardPrefix : parts.normalPrefix) +
                   (*emotions[language])[size_t(L)] + parts.suffix;
        bubble = (*bubbles[language])[size_t(L)];
    }
    if (blockProgressText) blockProgressText->SetText(sentence);
    if (chatBubbleText) chatBubbleText->SetText(bubble);
}

}  // namespace game
