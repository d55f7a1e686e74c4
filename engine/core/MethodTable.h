#pragma once
// Operations of a behaviour type that can be called by name (delayed calls, messages
// sent to a named object, animation events, UI bindings).
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>

#include <fmt/format.h>

#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/core/Value.h"

namespace engine {

class Behaviour;

class MethodTable {
public:
    using Fn = std::function<void(Behaviour&, const Value&)>;

    template <class T>
    MethodTable& Add(std::string name, void (T::*method)()) {
        methods_[std::move(name)] = [method](Behaviour& b, const Value&) { (static_cast<T&>(b).*method)(); };
        return *this;
    }

    template <class T, class A>
    MethodTable& Add(std::string name, void (T::*method)(A)) {
        using P = std::remove_cvref_t<A>;
        methods_[name] = [method, name](Behaviour& b, const Value& v) {
            (static_cast<T&>(b).*method)(Convert<P>(v, name));
        };
        return *this;
    }

    // An operation taking a number that must lie in [lo, hi]: callers by name (scripts, the
    // host) may pass any number, so one outside the range (or not a number at all) is refused
    // with a logged warning instead of reaching the method.
    template <class T, class A>
    MethodTable& Add(std::string name, void (T::*method)(A), std::remove_cvref_t<A> lo,
                     std::remove_cvref_t<A> hi) {
        using P = std::remove_cvref_t<A>;
        static_assert(std::is_same_v<P, int> || std::is_same_v<P, float>,
                      "a range needs an int or float parameter");
        methods_[name] = [method, name, lo, hi](Behaviour& b, const Value& v) {
            std::optional<P> arg;
            if (v.IsNone())
                arg = P{};
            else if constexpr (std::is_same_v<P, int>)
                arg = v.AsInt();
            else
                arg = v.AsFloat();
            if (!arg || !(*arg >= lo && *arg <= hi)) {  // also refuses NaN
                Log::Warning(
                    fmt::format("Refused the call of {}: its argument {} is not a number from {} to {}", name,
                                v.AsString(), lo, hi));
                return;
            }
            (static_cast<T&>(b).*method)(*arg);
        };
        return *this;
    }

    // Adds every operation of a base type's table (a derived type's own entries win).
    MethodTable& Inherit(const MethodTable& base) {
        for (auto& [k, v] : base.methods_) methods_.try_emplace(k, v);
        return *this;
    }

    const Fn* Find(std::string_view name) const {
        auto it = methods_.find(std::string(name));
        return it == methods_.end() ? nullptr : &it->second;
    }

private:
    template <class P>
    static P Convert(const Value& v, const std::string& name) {
        if constexpr (std::is_same_v<P, bool>) {
            if (auto r = v.AsBool()) return *r;
            if (v.IsNone()) return false;
        } else if constexpr (std::is_same_v<P, int>) {
            if (auto r = v.AsInt()) return *r;
            if (v.IsNone()) return 0;
        } else if constexpr (std::is_same_v<P, float>) {
            if (auto r = v.AsFloat()) return *r;
            if (v.IsNone()) return 0.0f;
        } else if constexpr (std::is_same_v<P, std::string>) {
            return v.AsString();
        } else if constexpr (std::is_same_v<P, Value>) {
            return v;
        } else {
            static_assert(sizeof(P) == 0, "unsupported parameter type for a call by name");
        }
        throw ArgumentException("Failed to call function " + name + ": the argument does not fit its parameter");
    }

    std::unordered_map<std::string, Fn> methods_;
};

}  // namespace engine
