#pragma once
// A posted value, boxed: a boolean, a 32-bit integer, a float or a 2D vector in place, any
// other type with a JSON form behind a shared pointer.
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <variant>

#include <nlohmann/json.hpp>

#include "engine/core/TypeInfo.h"
#include "engine/math/Vector2.h"

namespace nlohmann {
template <>
struct adl_serializer<engine::Vector2> {
    static void to_json(json& j, const engine::Vector2& v) { j = json{{"x", v.x}, {"y", v.y}}; }
    static void from_json(const json& j, engine::Vector2& v) {
        v.x = j.at("x").get<float>();
        v.y = j.at("y").get<float>();
    }
};
}  // namespace nlohmann

namespace game {

class InputValue {
public:
    InputValue() = default;
    InputValue(bool v) : v_(v) {}             // NOLINT: posts box their values implicitly
    InputValue(int v) : v_(v) {}              // NOLINT
    InputValue(float v) : v_(v) {}            // NOLINT
    InputValue(double v) : v_(float(v)) {}    // NOLINT
    InputValue(engine::Vector2 v) : v_(v) {}  // NOLINT
    InputValue(const char* v) : InputValue(Box(std::string(v))) {}  // NOLINT

    // Any other value with a JSON form.
    template <class T>
    static InputValue Box(T value) {
        InputValue out;
        out.v_ = std::shared_ptr<const Boxed>(std::make_shared<BoxedOf<T>>(std::move(value)));
        return out;
    }

    bool IsNone() const { return std::holds_alternative<std::monostate>(v_); }
    // Booleans, integers and floats convert among themselves.
    bool IsPrimitive() const;
    // The type of the held value; null when there is none.
    const engine::TypeInfo* Type() const;

    // The value when it is exactly a T.
    template <class T>
    const T* TryGet() const {
        if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, int> || std::is_same_v<T, float> ||
                      std::is_same_v<T, engine::Vector2>) {
            return std::get_if<T>(&v_);
        } else {
            auto* boxed = std::get_if<std::shared_ptr<const Boxed>>(&v_);
            if (!boxed || &(*boxed)->type() != &engine::TypeOf<T>()) return nullptr;
            return static_cast<const T*>((*boxed)->get());
        }
    }

    // A primitive as a double (booleans as 1 or 0); empty for anything else.
    std::optional<double> AsNumber() const;
    nlohmann::json ToJson() const;
    // "True"/"False", numbers, "(x, y)"; empty for none.
    std::string ToString() const;

private:
    struct Boxed {
        virtual ~Boxed() = default;
        virtual const engine::TypeInfo& type() const = 0;
        virtual const void* get() const = 0;
        virtual nlohmann::json ToJson() const = 0;
    };
    template <class T>
    struct BoxedOf final : Boxed {
        explicit BoxedOf(T v) : value(std::move(v)) {}
        const engine::TypeInfo& type() const override { return engine::TypeOf<T>(); }
        const void* get() const override { return &value; }
        nlohmann::json ToJson() const override { return nlohmann::json(value); }
        T value;
    };

    std::variant<std::monostate, bool, int, float, engine::Vector2, std::shared_ptr<const Boxed>> v_;
};

}  // namespace game
