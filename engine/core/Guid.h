#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// A 128-bit identifier. Text forms: "N" (32 hex digits) and "D" (8-4-4-4-12).
class Guid {
public:
    Guid() = default;
    explicit Guid(const std::array<uint8_t, 16>& bytes) : bytes_(bytes) {}

    static Guid NewGuid();
    // Accepts the N and D forms, upper or lower case; absent for anything else.
    static std::optional<Guid> Parse(std::string_view text);
    // Ids in assets may be written with braces around them: the text inside them.
    static std::string_view StripBraces(std::string_view text);

    std::string ToString(char format = 'D') const;
    bool IsEmpty() const;
    const std::array<uint8_t, 16>& Bytes() const { return bytes_; }

    friend bool operator==(const Guid&, const Guid&) = default;
    friend auto operator<=>(const Guid&, const Guid&) = default;

private:
    std::array<uint8_t, 16> bytes_{};
};

}  // namespace engine

template <>
struct std::hash<engine::Guid> {
    size_t operator()(const engine::Guid& g) const noexcept;
};
