#pragma once
// JSON that crosses the program's edge. Text written out is always valid UTF-8, whatever
// bytes reached its strings; numbers read in are checked against the type they are read into
// (converting an out-of-range float to an int is undefined, and a wrapped value would pass
// any later range check).
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// `text` with every byte sequence that is not UTF-8 replaced by U+FFFD.
std::string ValidUtf8(std::string_view text);

// The text of `doc` (`indent` spaces per level; -1: one line). Strings that are not UTF-8
// are written with U+FFFD in place of the bad bytes instead of throwing.
template <class Json>
std::string DumpJson(const Json& doc, int indent = -1) {
    return doc.dump(indent, ' ', false, Json::error_handler_t::replace);
}

// `value` as a whole number from `min` to `max`. Throws engine::FormatException, naming
// `what`, for anything else: not a number, a fraction, or out of range (1e300 included).
int JsonInt(const nlohmann::json& value, int min, int max, std::string_view what);
// `value` as a finite float. Throws engine::FormatException, naming `what`, for anything
// that is not a number or does not fit a float.
float JsonFloat(const nlohmann::json& value, std::string_view what);

}  // namespace engine
