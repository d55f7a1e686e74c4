/*
 * Keeps a file's bytes unchanged and offers them as text without copying.
 */
#include "engine/resources/TextAsset.h"

namespace engine {

TextAsset::TextAsset(std::string name, std::string bytes)
    : name_(std::move(name)), bytes_(std::move(bytes)) {}

// The view points into bytes_, so it must not outlive the asset.
std::string_view TextAsset::text() const {
    std::string_view t = bytes_;
    if (t.substr(0, 3) == "\xEF\xBB\xBF") t.remove_prefix(3);
    return t;
}

}  // namespace engine
