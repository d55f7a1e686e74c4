#pragma once
#include <array>
#include <atomic>
#include <cstddef>
#include <mutex>
#include <vector>

namespace engine {

// The home of every module's engine-wide state (audio back end, resource store,
// preferences, fonts, screen, input actions, log sinks, and the state of the layers
// above that keep static facades). One object per program, made first by the
// composition root and ended last; a test makes a fresh one and gets a fresh world,
// without resetting anything by hand. Module state is created on first use and freed in
// reverse order of creation when the object ends.
class EngineServices {
public:
    EngineServices();
    ~EngineServices();
    EngineServices(const EngineServices&) = delete;
    EngineServices& operator=(const EngineServices&) = delete;

    // The installed services; raises InvalidOperationException when none is installed.
    static EngineServices& Current();
    static EngineServices* TryCurrent();

    // The state of type T in these services, created on first use.
    template <class T>
    T& Get() {
        static const size_t id = NextId();
        if (void* p = slots_[id].load(std::memory_order_acquire)) return *static_cast<T*>(p);
        return *static_cast<T*>(Create(
            id, [] { return static_cast<void*>(new T()); }, [](void* p) { delete static_cast<T*>(p); }));
    }

    // True the first time it is asked for a given Tag in these services: one-time set-up
    // (loaders, type tables) happens once per services object, not once per process.
    template <class Tag>
    bool FirstTime() {
        bool& done = Get<Once<Tag>>().done;
        if (done) return false;
        done = true;
        return true;
    }

private:
    template <class Tag>
    struct Once {
        bool done = false;
    };
    static constexpr size_t kMaxSlots = 256;
    using Make = void* (*)();
    using Free = void (*)(void*);

    static size_t NextId();
    void* Create(size_t id, Make make, Free free);

    std::array<std::atomic<void*>, kMaxSlots> slots_{};
    struct Created {
        size_t id;
        Free free;
    };
    std::vector<Created> order_;
    std::mutex mutex_;  // guards the creation order; never held while a state is made or freed
    EngineServices* previous_ = nullptr;
};

}  // namespace engine
