/*
 * Writes a string table entry, with its numbered placeholders filled, into the text component on
 * the same object. Refresh passes the current arguments to ShowEntry, which looks the entry up and
 * formats it; the setters, Start, OnEnable and a change of locale all lead there. The locale
 * subscription lasts from OnEnable to OnDisable, with token_ holding it.
 */
#include "screens/LocalizedText.h"

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "localization/Localization.h"

namespace game {

std::string LocalizedText::Format(const std::string& text, const std::vector<std::string>& args) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '{') {
            size_t close = text.find('}', i);
            // At most two digits fit between the braces. "{0} of {1}" with the one argument "7"
            // becomes "7 of {1}"; inserted text is not scanned again, so braces in an argument
            // stay as they are.
            if (close != std::string::npos && close > i + 1 && close - i <= 3) {
                bool digits = true;
                size_t index = 0;
                for (size_t k = i + 1; k < close; ++k) {
                    if (text[k] < '0' || text[k] > '9') digits = false;
                    index = index * 10 + size_t(text[k] - '0');
                }
                if (digits && index < args.size()) {
                    out += args[index];
                    i = close;
                    continue;
                }
            }
        }
        out += text[i];
    }
    return out;
}

void LocalizedText::SetEntry(std::string entryKey, std::vector<std::string> args) {
    entry = std::move(entryKey);
    arguments = std::move(args);
    Refresh();
}

void LocalizedText::SetArguments(std::vector<std::string> args) {
    arguments = std::move(args);
    Refresh();
}

void TableText::ShowEntry(const std::vector<std::string>& args, bool keepOnMissing) {
    if (entry.empty()) return;
    auto* text = gameObject()->GetComponent<engine::Text>();
    if (!text) return;
    std::string value = localization::Localization::GetLocalizedString(table, entry);
    // Without keepOnMissing an empty value is written too and clears the text.
    if (value.empty() && keepOnMissing) return;
    text->SetText(LocalizedText::Format(value, args));
}

void LocalizedText::Refresh() {
    ShowEntry(arguments, false);
}

void LocalizedText::Start() {
    started_ = true;
    Refresh();
}

void LocalizedText::OnEnable() {
    // The handler holds a Ref and tests it before use, rather than capturing a bare this.
    engine::Ref<LocalizedText> self = this;
    token_ = localization::Localization::SelectedLocaleChanged().Subscribe([self](const auto&) {
        if (self) self->Refresh();
    });
    // While the scene is being built the package may still be starting: Start reads it then.
    if (started_ || localization::Localization::IsReady()) Refresh();
}

void LocalizedText::OnDisable() {
    if (token_) localization::Localization::SelectedLocaleChanged().Unsubscribe(token_);
    token_ = 0;
}

}  // namespace game
