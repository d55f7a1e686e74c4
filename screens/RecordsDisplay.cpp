#include "screens/RecordsDisplay.h"

#include <string>

#include "engine/ui/Text.h"
#include "gameplay/GameManager.h"
#include "gameplay/PlayRecords.h"
#include "localization/Localization.h"
#include "screens/LocalizedText.h"

namespace game {

std::string RecordsDisplay::Line(bool hardMode) {
    const ModeRecord record = PlayRecords::Load(hardMode);
    if (record.bestLevel < 0) return "";
    using localization::Localization;
    const std::string label = Localization::GetLocalizedString("MainLocaleTable", "최고 감정");
    const std::string emotion =
        Localization::GetLocalizedString("MainLocaleTable", "감정" + std::to_string(record.bestLevel));
    // The line's punctuation is the language's own (a full-width colon in Chinese and Japanese).
    const std::string line = Localization::GetLocalizedString("MainLocaleTable", "records.line");
    // Until the tables are loaded there is nothing worth showing.
    if (label.empty() || emotion.empty() || line.empty()) return "";
    return LocalizedText::Format(line, {label, emotion});
}

void RecordsDisplay::Update() {
    if (!text) return;
    const GameManager* gm = GameManager::instance.get();
    const std::string line = Line(gm && gm->isHardMode);
    // shown_ starts empty, so without drawn_ an empty first line would count as drawn and the text
    // would keep its initial content.
    if (drawn_ && line == shown_) return;
    text->SetText(line);
    shown_ = line;
    drawn_ = true;
}

}  // namespace game
