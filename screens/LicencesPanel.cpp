/*
 * Cuts a text resource into lines of limited width and shows a window of them. BreakLines fills
 * lines_ on the first Show, and first_ is the index of the line at the top of the window. The page
 * buttons and drags all end in ScrollBy, which clamps first_ and has ShowPage write the text and
 * the position. Until the first Show lines_ is empty, so there is nothing to scroll.
 */
#include "screens/LicencesPanel.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/resources/TextAsset.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/Text.h"

namespace game {

namespace {

bool IsContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

}  // namespace

std::vector<std::string> LicencesPanel::BreakLines(std::string_view text, int columns) {
    std::vector<std::string> out;
    columns = std::max(columns, 1);
    size_t start = 0;
    // The test is <= so that an empty text still gives one empty line; a text ending in a newline
    // gets an empty last piece, dropped after the loop.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string line(text.substr(start, end - start));
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::replace(line.begin(), line.end(), '\t', ' ');
        // Break by characters, not bytes: the notices name people and fonts in many scripts.
        while (true) {
            size_t cut = 0, space = std::string::npos;
            int count = 0;
            while (cut < line.size() && count < columns) {
                if (line[cut] == ' ') space = cut;
                ++cut;
                while (cut < line.size() && IsContinuationByte(line[cut])) ++cut;
                ++count;
            }
            if (cut >= line.size()) break;
            // A space just past the limit breaks there as well as one inside it.
            if (line[cut] == ' ') space = cut;
            // With 5 columns "hello world" stops at cut 5, finds the space there and gives "hello"
            // and "world"; "abcdefgh" has no space and gives "abcde" and "fgh". A space at index 0
            // is not used, as it would give an empty line.
            const size_t at = (space != std::string::npos && space > 0) ? space : cut;
            out.push_back(line.substr(0, at));
            line.erase(0, at < line.size() && line[at] == ' ' ? at + 1 : at);
        }
        out.push_back(std::move(line));
        if (end == text.size()) break;
        start = end + 1;
    }
    // A final newline ends the last line; it starts no empty one.
    if (!out.empty() && out.back().empty() && !text.empty() && text.back() == '\n') out.pop_back();
    return out;
}

const engine::MethodTable* LicencesPanel::Methods() const {
    static const engine::MethodTable table = engine::MethodTable()
                                                 .Add("Show", &LicencesPanel::Show)
                                                 .Add("Hide", &LicencesPanel::Hide)
                                                 .Add("NextPage", &LicencesPanel::NextPage)
                                                 .Add("PreviousPage", &LicencesPanel::PreviousPage);
    return &table;
}

void LicencesPanel::Show() {
    if (!loaded_) {
        // Set before the load, so a missing resource is tried and logged once, not on every Show.
        loaded_ = true;
        if (auto notices = engine::Resources::Load<engine::TextAsset>(kNoticesPath))
            lines_ = BreakLines(notices->text(), columns);
        else
            engine::Log::Warning("LicencesPanel: no notices at " + std::string(kNoticesPath));
    }
    for (auto& go : shownObjects)
        if (go) go->SetActive(true);
    first_ = 0;
    dragCarry_ = 0;
    // Called directly because ScrollBy returns early when first_ does not change, which would
    // leave the page unwritten on the first showing.
    ShowPage();
}

void LicencesPanel::Hide() {
    for (auto& go : shownObjects)
        if (go) go->SetActive(false);
}

bool LicencesPanel::IsShown() const {
    if (!gameObject()->activeInHierarchy()) return false;
    for (const auto& go : shownObjects)
        if (!go || !go->activeSelf()) return false;
    return true;
}

void LicencesPanel::NextPage() {
    ScrollBy(linesPerPage);
}

void LicencesPanel::PreviousPage() {
    ScrollBy(-linesPerPage);
}

void LicencesPanel::ScrollBy(int lines) {
    const int last = std::max(0, lineCount() - linesPerPage);
    const int first = std::clamp(first_ + lines, 0, last);
    if (first == first_) return;
    first_ = first;
    ShowPage();
}

void LicencesPanel::OnDrag(engine::PointerEventData& eventData) {
    // Dragging up brings the following lines up, as on a phone's page.
    dragCarry_ += eventData.delta.y;
    const int lines = int(std::trunc(dragCarry_ / dragPerLine));
    if (lines == 0) return;
    // The remainder is carried over with its sign: at 36 pixels a line, a drag of 50 scrolls one
    // line and keeps 14, so 22 more scroll the next.
    dragCarry_ -= float(lines) * dragPerLine;
    ScrollBy(lines);
}

void LicencesPanel::ShowPage() {
    // One past the last index shown, and so also that line's number counted from 1: first_ 30
    // gives "31-60 / 100".
    const int end = std::min(lineCount(), first_ + linesPerPage);
    std::string page;
    for (int i = first_; i < end; ++i) {
        if (i > first_) page += '\n';
        page += lines_[size_t(i)];
    }
    if (pageText) pageText->SetText(page);
    if (positionText)
        positionText->SetText(lineCount() == 0 ? std::string()
                                               : std::to_string(first_ + 1) + "-" + std::to_string(end) + " / " +
                                                     std::to_string(lineCount()));
}

}  // namespace game
