#pragma once
// Checked weak handle to an object or component (or an interface one implements).
// Reads as null once the target is destroyed; never dangles.
#include <cstddef>
#include <memory>
#include <type_traits>

#include "engine/core/Object.h"

namespace engine {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}  // NOLINT: null handle
    Ref(T* p) { Reset(p); }  // NOLINT: handles are taken from plain pointers everywhere
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : ptr_(other.RawUnchecked()), token_(other.Token()) {}  // NOLINT

    T* get() const { return token_ && token_->alive ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }

    void Reset(T* p = nullptr) {
        ptr_ = p;
        if (!p) {
            token_.reset();
            return;
        }
        if constexpr (std::is_base_of_v<Object, T>) {
            token_ = static_cast<const Object*>(p)->LifeToken();
        } else {
            auto* o = dynamic_cast<const Object*>(p);
            token_ = o ? o->LifeToken() : nullptr;
            if (!o) ptr_ = nullptr;
        }
    }

    // Same target (both null counts as equal; a destroyed target equals null).
    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

    T* RawUnchecked() const { return ptr_; }
    const std::shared_ptr<detail::LifeToken>& Token() const { return token_; }

private:
    T* ptr_ = nullptr;
    std::shared_ptr<detail::LifeToken> token_;
};

template <class T>
Ref(T*) -> Ref<T>;

}  // namespace engine
