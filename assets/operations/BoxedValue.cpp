/*
 * Holds the parts of the type-erased box that need no template: naming a runtime type, boxing an
 * object known only by its descriptor, and identity, equality and hashing. A null ops_ marks an
 * absent box, so the accessors test it before they use the other fields. Equality and Hash read
 * the same ops_ table and must change together.
 */
#include "assets/operations/BoxedValue.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeindex>

namespace assets {

static std::string Demangled(const std::type_info& type) {
    int status = 0;
    char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    // A failed demangling falls back to the raw name. The buffer comes from malloc, so it is
    // released with free, which accepts null.
    std::string out = status == 0 && name ? name : type.name();
    std::free(name);
    return out;
}

const engine::TypeInfo& DynamicTypeOf(const std::type_info& type) {
    // Registered and already described types are found by their index; the name only
    // matters for a type seen here first.
    return engine::detail::TypeFor(std::type_index(type), Demangled(type));
}

std::string ShortClassName(const std::type_info& type) {
    std::string name = Demangled(type);
    auto angle = name.find('<');
    // Template arguments go first because they may contain "::" themselves: a::B<c::D> becomes
    // a::B, then B. The other order would leave "D>".
    if (angle != std::string::npos) name.erase(angle);
    auto colon = name.rfind("::");
    if (colon != std::string::npos) name.erase(0, colon + 2);
    return name;
}

BoxedValue BoxedValue::FromShared(std::shared_ptr<void> object, const engine::TypeInfo& type) {
    // With staticType, throwPointer and asObject null, PointerAs can only match type_ itself or go
    // through type_->CastTo.
    static const Ops erased{Kind::Shared, nullptr, nullptr, nullptr,
                            [](const void* s) -> void* { return const_cast<void*>(s); }, nullptr, nullptr};
    BoxedValue b;
    if (!object) return b;
    b.derived_ = object.get();
    b.holder_ = std::move(object);
    b.type_ = &type;
    b.ops_ = &erased;
    return b;
}

void BoxedValue::ThrowCast(const engine::TypeInfo& wanted) const {
    throw engine::InvalidCastException("Unable to cast object of type '" + (type_ ? type_->FullName() : "") +
                                       "' to type '" + wanted.FullName() + "'.");
}

const void* BoxedValue::Identity() const {
    if (!ops_) return nullptr;
    return derived_;
}

bool operator==(const BoxedValue& a, const BoxedValue& b) {
    if (a.ops_ == nullptr || b.ops_ == nullptr) return a.ops_ == b.ops_;
    // A shared and a weak reference to one object therefore differ, although they hash alike.
    if (a.GetKind() != b.GetKind()) return false;
    if (a.IsReference()) return a.derived_ == b.derived_;
    if (a.type_ != b.type_) return false;
    if (a.ops_->equals) return a.ops_->equals(a.holder_.get(), b.holder_.get());
    return a.holder_ == b.holder_;
}

size_t BoxedValue::Hash() const {
    if (!ops_) return 0;
    if (!IsReference()) {
        if (ops_->hash) return ops_->hash(holder_.get());
        // Equal values must hash alike even when their type has no hash of its own.
        if (ops_->equals) return std::hash<const void*>{}(type_);
    }
    return std::hash<const void*>{}(derived_);
}

}  // namespace assets
