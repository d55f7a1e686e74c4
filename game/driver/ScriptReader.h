#pragma once
// Reads driver commands one per line, with their line numbers. Blank lines and comments
// are skipped: a `#` at the start of a line or after a blank begins a comment, except on
// `host` lines, whose text goes to the host channel whole.
#include <istream>
#include <string>

namespace game::driver {

struct ScriptLine {
    int number = 0;    // 1-based line number in the input
    std::string text;  // the command without its comment and outer blanks
};

class ScriptReader {
public:
    explicit ScriptReader(std::istream& in) : in_(in) {}

    // The next command line; false at the end of the input.
    bool Next(ScriptLine& line);

    // The command text of one raw line (empty for a blank or comment-only line).
    static std::string Clean(std::string raw);

private:
    std::istream& in_;
    int number_ = 0;
};

}  // namespace game::driver
