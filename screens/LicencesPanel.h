#pragma once
// The licences panel, opened from the settings: the notices of the libraries and the font
// the game is built with (resources/THIRD-PARTY-NOTICES.txt), a page of lines at a time.
// The page buttons and a drag over the text scroll it; Back hides it again.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {
class Text;
}

namespace game {

class LicencesPanel final : public engine::BehaviourT<LicencesPanel>, public engine::IDragHandler {
public:
    // The resource the notices are read from, once, when the panel is first shown.
    static constexpr std::string_view kNoticesPath = "THIRD-PARTY-NOTICES";

    engine::Ref<engine::Text> pageText;
    // "first-last / lines" of what is shown.
    engine::Ref<engine::Text> positionText;
    // What Show and Hide show and hide (the panel stays active, so it can be reached by name).
    std::vector<engine::Ref<engine::GameObject>> shownObjects;
    int linesPerPage = 30;
    // Longer lines are broken at a space before this many characters (or at it, without one).
    int columns = 64;
    // Screen pixels of drag per line scrolled.
    float dragPerLine = 36;

    const engine::MethodTable* Methods() const override;
    void OnDrag(engine::PointerEventData& eventData) override;

    void Show();
    void Hide();
    bool IsShown() const;
    void NextPage();
    void PreviousPage();
    // Moves the first shown line by `lines` (negative: back), kept within the text.
    void ScrollBy(int lines);

    int firstLine() const { return first_; }
    int lineCount() const { return int(lines_.size()); }

    // `text` as the panel's lines: each line broken to at most `columns` characters (UTF-8
    // sequences are kept whole), tabs as spaces.
    static std::vector<std::string> BreakLines(std::string_view text, int columns);

private:
    void ShowPage();
    std::vector<std::string> lines_;
    bool loaded_ = false;
    int first_ = 0;
    float dragCarry_ = 0;
};

}  // namespace game
