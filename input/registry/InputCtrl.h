#pragma once
// The string-keyed input registry. Producers post (state, value) pairs under a key; the
// input clock applies the queued posts at the end of each frame, stamped with that frame's
// number, and consumers read during the whole next frame what the last completed frame
// produced. Each key keeps its two latest records, taken from one shared pool.
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"
#include "engine/math/Vector2.h"
#include "input/registry/IInputBase.h"
#include "input/registry/InputState.h"
#include "input/registry/InputValue.h"
#include "input/registry/KeyCode.h"
#include "input/registry/ObjectPool.h"

namespace game {

class InputBase;

class InputCtrl {
public:
    static constexpr int InvalidFrame = -114514;

    // One applied post.
    struct Data {
        InputValue value;
        int frame = InvalidFrame;
        InputState state = InputState::Release;
        std::string ToString() const;
    };

    // The history of one key: the latest record and the one before it.
    class Entry {
    public:
        std::shared_ptr<Data> preData;
        std::shared_ptr<Data> data;

        static ObjectPool<std::shared_ptr<Data>>& Pool();
        // The first post applied for a key in a tick wins.
        void Update(InputState state, InputValue value, int frame);
        std::string ToString() const;
    };

    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    using Memo = std::unordered_map<std::string, Entry, KeyHash, std::equal_to<>>;

    // Every registered control in registration order; destroyed ones read as null until purged.
    static inline std::vector<engine::Ref<InputBase>> inputs;
    // Entries are created on the first post under a key and kept for the run.
    static inline Memo memo;
    // Raised with the key each time a lookup finds the key's entry.
    static inline engine::Event<std::string_view> OnRequest;
    // The answer of the last search by key.
    static inline std::vector<InputBase*> result;

    // ---- producers
    static void Register(InputBase* component);
    // Queues a post for the clock's next tick. The key is read from the producer when the
    // tick applies the post (or taken now if the producer is already being destroyed).
    static void Update(IInputBase& component, InputState state, InputValue value);

    // ---- consumers (`cur` is the clock's FrameCount)
    template <class T>
    static T GetValue(std::string_view key);
    static engine::Vector2 GetAxis2D(std::string_view key) { return GetValue<engine::Vector2>(key); }
    static bool GetButton(std::string_view key);
    static bool GetButtonDown(std::string_view key);
    static bool GetButtonUp(std::string_view key);
    static bool WasPressedThisFrame(std::string_view key);
    static bool WasPerformedThisFrame(std::string_view key) { return WasPressedThisFrame(key); }
    static bool WasReleasedThisFrame(std::string_view key);
    static bool IsPressed(std::string_view key);
    static bool GetKeyDown(std::string_view key) { return GetButtonDown(key); }
    static bool GetKeyUp(std::string_view key) { return GetButtonUp(key); }
    static bool GetKey(std::string_view key) { return GetButton(key); }
    static bool GetKeyDown(KeyCode code) { return GetButtonDown(KeyCodeName(code)); }
    static bool GetKeyUp(KeyCode code) { return GetButtonUp(KeyCodeName(code)); }
    static bool GetKey(KeyCode code) { return GetButton(KeyCodeName(code)); }

    // The first registered control with this key (several log an error); the pointer is
    // good for the current call.
    static bool TryFind(std::string_view key, InputBase*& control);
    template <class T>
    static bool TryFind(std::string_view key, T*& control);

    // ---- framework
    // The clock's tick: applies the queued posts in queue order, stamped with `frame`.
    static void ApplyPending(int frame);
    static size_t PendingCount() { return pending_.size(); }
    // Start-up: forgets every control, entry and queued post.
    static void Reset();
    // The clock's FrameCount; InvalidFrame before the clock exists.
    static int CurrentFrame();

private:
    struct PendingPost {
        IInputBase* source = nullptr;
        std::shared_ptr<engine::detail::LifeToken> token;
        bool keyTaken = false;
        std::string key;
        InputState state = InputState::Release;
        InputValue value;
    };

    // The key's entry, raising OnRequest when there is one.
    static Entry* Lookup(std::string_view key);
    // D when the key's latest record was applied in the last completed frame.
    static const Data* Current(std::string_view key);
    static void Search(std::string_view key);
    static void Purge();
    static void LogConvertFailure(std::string_view key, const engine::TypeInfo& type, bool json);

    template <class T>
    static bool ConvertPrimitive(double v, T& out);

    static inline std::vector<PendingPost> pending_;
    static inline std::vector<PendingPost> applying_;
};

// ---------------------------------------------------------------- templates

template <class T>
bool InputCtrl::ConvertPrimitive(double v, T& out) {
    if constexpr (std::is_same_v<T, bool>) {
        out = v != 0;
        return true;
    } else if constexpr (std::is_integral_v<T>) {
        // Integers round half to even and refuse what does not fit.
        if (!std::isfinite(v)) return false;
        double r = std::nearbyint(v);
        if (r < double(std::numeric_limits<T>::min()) || r > double(std::numeric_limits<T>::max()))
            return false;
        out = T(r);
        return true;
    } else if constexpr (std::is_floating_point_v<T>) {
        out = T(v);
        return true;
    } else {
        return false;
    }
}

template <class T>
T InputCtrl::GetValue(std::string_view key) {
    const Data* d = Current(key);
    if (!d || d->value.IsNone()) return T{};
    if (const T* exact = d->value.template TryGet<T>()) return *exact;
    if (auto number = d->value.AsNumber()) {
        T out{};
        if (ConvertPrimitive<T>(*number, out)) return out;
        LogConvertFailure(key, engine::TypeOf<T>(), false);
        return T{};
    }
    if constexpr (requires(const nlohmann::json& j) { j.template get<T>(); }) {
        try {
            // Through the value's text, as any serializer would round-trip it.
            return nlohmann::json::parse(d->value.ToJson().dump()).template get<T>();
        } catch (const std::exception&) {
            // Not convertible: reported by the conversion failure below.
        }
    }
    LogConvertFailure(key, engine::TypeOf<T>(), true);
    return T{};
}

template <class T>
bool InputCtrl::TryFind(std::string_view key, T*& control) {
    control = nullptr;
    Search(key);
    for (InputBase* c : result)
        if (auto* t = dynamic_cast<T*>(c)) {
            control = t;
            return true;
        }
    return false;
}

}  // namespace game
