#pragma once
// A data file of the resource store as it is on disk: its bytes, and the same read as text.
#include <string>

namespace engine {

class TextAsset {
public:
    TextAsset(std::string name, std::string bytes);

    // The file name without folder and extension.
    const std::string& name() const { return name_; }
    // The raw content.
    const std::string& bytes() const { return bytes_; }
    // The content as UTF-8 text, without a leading byte-order mark.
    std::string_view text() const;

private:
    std::string name_;
    std::string bytes_;
};

}  // namespace engine
