#pragma once
// A type-erased operation result: absent, a boxed copy of a value, a shared reference to an
// object (std::shared_ptr<U>) or a weak reference to a scene object (engine::Ref<U>).
// It reads back as T; a stored value of another type is an engine::InvalidCastException.
#include <concepts>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "engine/core/Exceptions.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"

namespace assets {

class BoxedValue;

// Descriptor of a type known only at run time (the dynamic type of an object).
const engine::TypeInfo& DynamicTypeOf(const std::type_info& type);
// The class name of a runtime type without namespaces and template arguments.
std::string ShortClassName(const std::type_info& type);

namespace detail {
// How a C++ type is boxed: a copy of the value, or a shared or weak reference to its pointee.
enum class BoxForm { Value, Shared, Weak };
template <class T>
struct BoxKind {
    static constexpr BoxForm kind = BoxForm::Value;
    using Pointee = void;
};
template <class U>
struct BoxKind<std::shared_ptr<U>> {
    static constexpr BoxForm kind = BoxForm::Shared;
    using Pointee = U;
};
template <class U>
struct BoxKind<engine::Ref<U>> {
    static constexpr BoxForm kind = BoxForm::Weak;
    using Pointee = U;
};
}  // namespace detail

// The runtime type that results of the C++ type T report: the pointee for references, the
// type itself for values, and the type-erased "object" type for BoxedValue.
template <class T>
const engine::TypeInfo& ResultTypeOf() {
    if constexpr (detail::BoxKind<T>::kind == detail::BoxForm::Value)
        return engine::TypeOf<T>();
    else
        return engine::TypeOf<std::remove_cv_t<typename detail::BoxKind<T>::Pointee>>();
}

class BoxedValue {
public:
    enum class Kind { Absent, Value, Shared, Weak };

    BoxedValue() = default;

    // Boxes `value`: a null reference gives an absent value; a BoxedValue is kept as it is.
    template <class T>
    static BoxedValue From(T value);
    // A shared object known only by the descriptor it is stored under (the resource store's
    // assets): it reads back as that type or a registered base of it.
    static BoxedValue FromShared(std::shared_ptr<void> object, const engine::TypeInfo& type);

    Kind GetKind() const { return ops_ ? ops_->kind : Kind::Absent; }
    bool HasValue() const { return ops_ != nullptr; }
    explicit operator bool() const { return HasValue(); }
    bool IsReference() const { return GetKind() == Kind::Shared || GetKind() == Kind::Weak; }

    // Runtime type of the stored value (the dynamic type of a referenced object); nullptr
    // when absent.
    const engine::TypeInfo* Type() const { return type_; }

    // Reads the value as T. Absent reads as T{} (a null reference, or a value type's
    // default). Throws engine::InvalidCastException when the stored value is no T.
    template <class T>
    T As() const;
    // Whether As<T>() succeeds.
    template <class T>
    bool Is() const;

    // Identity of a referenced object (its most-derived address); the box's own storage
    // for a value; nullptr when absent.
    const void* Identity() const;

    // Values compare by type and value (when the type has ==, else by box); references by
    // the object they refer to; two absent values are equal.
    friend bool operator==(const BoxedValue& a, const BoxedValue& b);
    size_t Hash() const;

private:
    struct Ops {
        Kind kind;
        const engine::TypeInfo& (*staticType)();  // null: the box's own type_
        // Throws the stored pointer as its static type, so that a catch clause can find
        // any of its public bases.
        void (*throwPointer)(const void* stored);
        // The referenced object, or nullptr (a dead scene object, or a type outside the
        // engine's object hierarchy).
        engine::Object* (*asObject)(const void* stored);
        // The referenced object as its static type (refs) or the boxed value (values).
        void* (*target)(const void* stored);
        bool (*equals)(const void* a, const void* b);  // values only; nullptr if not comparable
        size_t (*hash)(const void* stored);            // values only; nullptr if not hashable
    };

    template <class T>
    static const Ops* OpsFor();
    template <class V>
    V* PointerAs() const;
    [[noreturn]] void ThrowCast(const engine::TypeInfo& wanted) const;

    std::shared_ptr<void> holder_;  // the boxed value, the shared_ptr's target, or a Ref<U>
    const void* derived_ = nullptr;  // most-derived address of a referenced object
    const engine::TypeInfo* type_ = nullptr;
    const Ops* ops_ = nullptr;
};

template <class T>
const BoxedValue::Ops* BoxedValue::OpsFor() {
    using K = detail::BoxKind<T>;
    static const Ops ops = [] {
        Ops o{};
        if constexpr (K::kind == detail::BoxForm::Value) {
            o.kind = Kind::Value;
            o.staticType = []() -> const engine::TypeInfo& { return engine::TypeOf<T>(); };
            o.throwPointer = nullptr;
            o.asObject = [](const void*) -> engine::Object* { return nullptr; };
            o.target = [](const void* s) -> void* { return const_cast<void*>(s); };
            if constexpr (std::equality_comparable<T>)
                o.equals = [](const void* a, const void* b) {
                    return bool(*static_cast<const T*>(a) == *static_cast<const T*>(b));
                };
            if constexpr (requires(const T& v) { { std::hash<T>{}(v) } -> std::convertible_to<size_t>; })
                o.hash = [](const void* s) { return size_t(std::hash<T>{}(*static_cast<const T*>(s))); };
        } else {
            using U = typename K::Pointee;
            o.staticType = []() -> const engine::TypeInfo& { return engine::TypeOf<std::remove_cv_t<U>>(); };
            if constexpr (K::kind == detail::BoxForm::Shared) {
                o.kind = Kind::Shared;
                o.target = [](const void* s) -> void* { return const_cast<void*>(s); };
            } else {
                o.kind = Kind::Weak;
                o.target = [](const void* s) -> void* {
                    return const_cast<std::remove_cv_t<U>*>(static_cast<const engine::Ref<U>*>(s)->get());
                };
            }
            o.throwPointer = [](const void* s) { throw static_cast<U*>(const_cast<void*>(s)); };
            o.asObject = [](const void* s) -> engine::Object* {
                if constexpr (std::is_base_of_v<engine::Object, U>)
                    return static_cast<engine::Object*>(static_cast<U*>(const_cast<void*>(s)));
                else if constexpr (std::is_polymorphic_v<U>)
                    return dynamic_cast<engine::Object*>(static_cast<U*>(const_cast<void*>(s)));
                else
                    return nullptr;
            };
        }
        return o;
    }();
    return &ops;
}

template <class T>
BoxedValue BoxedValue::From(T value) {
    if constexpr (std::is_same_v<T, BoxedValue>) {
        return value;
    } else {
        using K = detail::BoxKind<T>;
        BoxedValue b;
        if constexpr (K::kind == detail::BoxForm::Value) {
            auto boxed = std::make_shared<T>(std::move(value));
            b.derived_ = boxed.get();
            b.holder_ = std::move(boxed);
            b.type_ = &engine::TypeOf<T>();
        } else {
            using U = typename K::Pointee;
            U* p = value.get();
            if (!p) return b;
            if constexpr (std::is_polymorphic_v<U>) {
                b.derived_ = dynamic_cast<const void*>(p);
                b.type_ = &DynamicTypeOf(typeid(*p));
            } else {
                b.derived_ = p;
                b.type_ = &engine::TypeOf<std::remove_cv_t<U>>();
            }
            if constexpr (K::kind == detail::BoxForm::Shared)
                b.holder_ = std::const_pointer_cast<std::remove_cv_t<U>>(std::move(value));
            else
                b.holder_ = std::make_shared<engine::Ref<U>>(std::move(value));
        }
        b.ops_ = OpsFor<T>();
        return b;
    }
}

template <class V>
V* BoxedValue::PointerAs() const {
    void* stored = ops_->target(holder_.get());
    if (!stored) return nullptr;  // a scene object destroyed since it was stored
    const engine::TypeInfo& wanted = engine::TypeOf<std::remove_cv_t<V>>();
    if (ops_->staticType && &ops_->staticType() == &wanted) return static_cast<V*>(stored);
    if (type_ == &wanted) return static_cast<V*>(const_cast<void*>(derived_));
    if constexpr (std::is_polymorphic_v<V>) {
        if (engine::Object* o = ops_->asObject ? ops_->asObject(stored) : nullptr) {
            if (V* v = dynamic_cast<V*>(o)) return v;
        }
    }
    if (ops_->throwPointer) {
        try {
            ops_->throwPointer(stored);
        } catch (V* v) {
            return v;
        } catch (...) {
            // Not a V*: this probe only asks the question; the cast below decides.
        }
    }
    if (void* p = type_->CastTo(const_cast<void*>(derived_), wanted)) return static_cast<V*>(p);
    ThrowCast(wanted);
}

template <class T>
T BoxedValue::As() const {
    if constexpr (std::is_same_v<T, BoxedValue>) {
        return *this;
    } else {
        using K = detail::BoxKind<T>;
        if (!ops_) return T{};
        if constexpr (K::kind == detail::BoxForm::Value) {
            if (ops_->kind != Kind::Value || type_ != &engine::TypeOf<T>()) ThrowCast(engine::TypeOf<T>());
            return *static_cast<const T*>(holder_.get());
        } else {
            using U = typename K::Pointee;
            if (ops_->kind == Kind::Value) ThrowCast(engine::TypeOf<std::remove_cv_t<U>>());
            if constexpr (K::kind == detail::BoxForm::Shared) {
                if (ops_->kind != Kind::Shared) ThrowCast(engine::TypeOf<std::remove_cv_t<U>>());
                U* p = PointerAs<U>();
                return std::shared_ptr<U>(holder_, p);
            } else {
                // A shared engine object can also be read as a weak reference to it.
                return engine::Ref<U>(PointerAs<U>());
            }
        }
    }
}

template <class T>
bool BoxedValue::Is() const {
    try {
        (void)As<T>();
        return true;
    } catch (const engine::InvalidCastException&) {
        return false;
    }
}

}  // namespace assets

template <>
struct std::hash<assets::BoxedValue> {
    size_t operator()(const assets::BoxedValue& v) const noexcept { return v.Hash(); }
};
