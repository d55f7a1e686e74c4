#include "engine/core/EngineServices.h"

#include <string>

#include "engine/core/Exceptions.h"

namespace engine {

namespace {
// Only the handle to the installed services lives here; the state itself is theirs.
std::atomic<EngineServices*> g_installed{nullptr};
std::atomic<size_t> g_nextId{0};
}  // namespace

EngineServices::EngineServices() : previous_(g_installed.exchange(this)) {}

EngineServices::~EngineServices() {
    // Module state may use other modules' state while it ends (a source stops on the audio
    // back end, a font closes through its library): free the newest first, and anything
    // created during teardown too.
    std::unique_lock lock(mutex_);
    while (!order_.empty()) {
        Created last = order_.back();
        order_.pop_back();
        void* p = slots_[last.id].exchange(nullptr);
        lock.unlock();
        last.free(p);
        lock.lock();
    }
    lock.unlock();
    EngineServices* self = this;
    g_installed.compare_exchange_strong(self, previous_);
}

EngineServices& EngineServices::Current() {
    if (EngineServices* s = g_installed.load(std::memory_order_acquire)) return *s;
    throw InvalidOperationException(
        "No engine services are installed: the program (or test) creates an engine::EngineServices "
        "before it uses the engine");
}

EngineServices* EngineServices::TryCurrent() {
    return g_installed.load(std::memory_order_acquire);
}

size_t EngineServices::NextId() {
    size_t id = g_nextId++;
    if (id >= kMaxSlots)
        throw InvalidOperationException("Engine services: more than " + std::to_string(kMaxSlots) +
                                        " kinds of module state");
    return id;
}

void* EngineServices::Create(size_t id, Make make, Free free) {
    // Made outside the lock: a state's constructor may use other state, from other threads
    // too (sounds are synthesized on workers that make clips while the set waits for them).
    void* fresh = make();
    void* existing = nullptr;
    {
        std::lock_guard lock(mutex_);
        existing = slots_[id].load();
        if (!existing) {
            order_.push_back({id, free});
            slots_[id].store(fresh, std::memory_order_release);
            return fresh;
        }
    }
    // Another thread made it first.
    free(fresh);
    return existing;
}

}  // namespace engine
