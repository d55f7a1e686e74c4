#pragma once
// Texts read from an entry of a string table in the selected locale into the UI text on
// their object.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "gameplay/PlayScreens.h"

namespace game {

// What both kinds share: the table, the entry and the writing of it into the text.
class TableText : public engine::Behaviour {
public:
    static constexpr const char* kTable = "MainLocaleTable";

    std::string table = kTable;
    std::string entry;

protected:
    // Writes the entry with `args` put in; with `keepOnMissing` a missing entry (already
    // logged) keeps the text the scene gave. Nothing without an entry or a text.
    void ShowEntry(const std::vector<std::string>& args, bool keepOnMissing);
};

// Keeps the text in the selected language: the entry with "{0}", "{1}" ... replaced by the
// arguments. It reads the table when it first runs, whenever it is shown again and at once
// when the selected locale changes.
class LocalizedText : public engine::ComponentT<LocalizedText, TableText>, public ILocalizedLabel {
public:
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

// Sets the text from the entry each time the object is shown (so a change of language shows
// on the next showing).
class TableTextOnEnable : public engine::ComponentT<TableTextOnEnable, TableText> {
public:
    void OnEnable() override { ShowEntry({}, true); }
};

}  // namespace game
