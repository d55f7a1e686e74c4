#pragma once
// Keeps the UI text on its object in the selected language: the entry of a string table,
// with "{0}", "{1}" ... replaced by the arguments. It reads the table when it first runs,
// whenever it is shown again and at once when the selected locale changes.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "gameplay/PlayScreens.h"

namespace game {

class LocalizedText : public engine::BehaviourT<LocalizedText>, public ILocalizedLabel {
public:
    static constexpr const char* kTable = "MainLocaleTable";

    std::string table = kTable;
    std::string entry;
    std::vector<std::string> arguments;

    // Changes what is shown and refreshes the text now.
    void SetEntry(std::string entryKey, std::vector<std::string> args = {}) override;
    void SetArguments(std::vector<std::string> args);
    // Reads the entry in the selected locale into the text.
    void Refresh();

    // The entry's text with its arguments put in; a placeholder without an argument stays.
    static std::string Format(const std::string& text, const std::vector<std::string>& args);

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::EventToken token_ = 0;
    bool started_ = false;
};

}  // namespace game
