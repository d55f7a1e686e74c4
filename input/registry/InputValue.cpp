/*
 * Reads a boxed value back out as a type, a number, JSON or text, and names the input states. The
 * conversions visit the variant with one overload per alternative, so a new alternative does not
 * compile until each visitor handles it. Boxed types answer for themselves through their virtual
 * methods.
 */
#include "input/registry/InputValue.h"

#include <fmt/format.h>

#include "input/registry/InputState.h"

namespace game {

const char* ToString(InputState state) {
    // Any value other than Input gives "Release".
    return state == InputState::Input ? "Input" : "Release";
}

bool InputValue::IsPrimitive() const {
    // Vectors, boxed objects and the empty value are not primitive. A double counts, since the
    // constructor stored it as a float.
    return std::holds_alternative<bool>(v_) || std::holds_alternative<int>(v_) ||
           std::holds_alternative<float>(v_);
}

const engine::TypeInfo* InputValue::Type() const {
    struct Visitor {
        const engine::TypeInfo* operator()(std::monostate) const { return nullptr; }
        const engine::TypeInfo* operator()(bool) const { return &engine::TypeOf<bool>(); }
        const engine::TypeInfo* operator()(int) const { return &engine::TypeOf<int>(); }
        const engine::TypeInfo* operator()(float) const { return &engine::TypeOf<float>(); }
        const engine::TypeInfo* operator()(engine::Vector2) const {
            return &engine::TypeOf<engine::Vector2>();
        }
        // Gives the type of the object inside the box, not of the shared pointer.
        const engine::TypeInfo* operator()(const std::shared_ptr<const Boxed>& b) const { return &b->type(); }
    };
    return std::visit(Visitor{}, v_);
}

std::optional<double> InputValue::AsNumber() const {
    if (auto* b = std::get_if<bool>(&v_)) return *b ? 1.0 : 0.0;
    if (auto* i = std::get_if<int>(&v_)) return double(*i);
    // Widening keeps the float's rounding: 0.1f comes back as about 0.100000001, so compare with a
    // tolerance.
    if (auto* f = std::get_if<float>(&v_)) return double(*f);
    return std::nullopt;
}

nlohmann::json InputValue::ToJson() const {
    struct Visitor {
        // No value becomes JSON null.
        nlohmann::json operator()(std::monostate) const { return nullptr; }
        nlohmann::json operator()(bool v) const { return v; }
        nlohmann::json operator()(int v) const { return v; }
        nlohmann::json operator()(float v) const { return v; }
        nlohmann::json operator()(engine::Vector2 v) const { return v; }
        nlohmann::json operator()(const std::shared_ptr<const Boxed>& b) const { return b->ToJson(); }
    };
    return std::visit(Visitor{}, v_);
}

std::string InputValue::ToString() const {
    struct Visitor {
        std::string operator()(std::monostate) const { return {}; }
        std::string operator()(bool v) const { return v ? "True" : "False"; }
        std::string operator()(int v) const { return std::to_string(v); }
        std::string operator()(float v) const { return fmt::format("{}", v); }
        // Rounded for display, so it cannot restore the value: (0.456, 1) gives "(0.46, 1.00)".
        std::string operator()(engine::Vector2 v) const { return fmt::format("({:.2f}, {:.2f})", v.x, v.y); }
        // A boxed string keeps its JSON quotes here, and dump throws when the text is not valid
        // UTF-8.
        std::string operator()(const std::shared_ptr<const Boxed>& b) const { return b->ToJson().dump(); }
    };
    return std::visit(Visitor{}, v_);
}

}  // namespace game
