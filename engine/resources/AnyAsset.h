#pragma once
// An asset of any type as the resource store hands it out: shared ownership plus the
// runtime type descriptor it was stored under, so callers can ask for a base type.
#include <memory>

#include "engine/core/TypeInfo.h"

namespace engine {

class AnyAsset {
public:
    AnyAsset() = default;
    AnyAsset(std::shared_ptr<void> object, const TypeInfo& type) : object_(std::move(object)), type_(&type) {}
    template <class T>
    static AnyAsset From(std::shared_ptr<T> asset) {
        if (!asset) return {};
        return AnyAsset(std::shared_ptr<void>(std::move(asset)), TypeOf<T>());
    }

    explicit operator bool() const { return object_ != nullptr; }
    const std::shared_ptr<void>& object() const { return object_; }
    // The descriptor it was stored under; null for an empty asset.
    const TypeInfo* type() const { return type_; }

    // True when the asset is of `type` or derives from it. A null type, or the engine's
    // base object type, matches anything.
    bool Is(const TypeInfo* type) const { return object_ && Fits(*type_, type); }
    static bool Fits(const TypeInfo& stored, const TypeInfo* requested);
    // The asset as T (its stored type or a registered base of it); null otherwise.
    template <class T>
    std::shared_ptr<T> As() const {
        if (!object_) return nullptr;
        void* p = type_->CastTo(object_.get(), TypeOf<T>());
        return p ? std::shared_ptr<T>(object_, static_cast<T*>(p)) : nullptr;
    }

private:
    std::shared_ptr<void> object_;
    const TypeInfo* type_ = nullptr;
};

}  // namespace engine
