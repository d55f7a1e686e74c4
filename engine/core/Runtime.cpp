/*
 * Runs the game frame by frame. Step advances the clocks, then runs fixed steps, pending Start
 * calls, Update, routines, delayed calls, posted functions, LateUpdate, rendering and the destroy
 * queue, in that order. Components come in through ActivateComponent, and teardown removes a
 * behaviour from the update list, its routines and its delayed calls before its memory goes. Hooks
 * may change these lists while they are being walked, so the code swaps a list out, parks
 * additions or blanks slots instead of editing in place. Standard exceptions from component hooks
 * are logged and the frame continues.
 */
#include "engine/core/Runtime.h"

#include <algorithm>
#include <chrono>
#include <cxxabi.h>
#include <typeinfo>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RuntimeInitialize.h"

namespace engine {

namespace {
// One current runtime per thread. Step and the constructor set it, and the clock functions for
// routine waits read it.
thread_local Runtime* g_current = nullptr;

std::string TypeOfName(const std::type_info& t) {
    int status = 0;
    // The demangler allocates its result with malloc, so it is released with free, which also
    // accepts null. "engine::Door" comes out as "Door"; if demangling fails, the raw name is used.
    char* d = abi::__cxa_demangle(t.name(), nullptr, nullptr, &status);
    std::string out = status == 0 && d ? d : t.name();
    std::free(d);
    auto colon = out.rfind("::");
    return colon == std::string::npos ? out : out.substr(colon + 2);
}
}  // namespace

// One delayed call. The weak target tells whether the behaviour can still be called, and a repeat
// of zero or less means a single call. A cancelled entry stays in the heap until it is popped or
// swept.
struct Runtime::Invocation {
    double due;
    uint64_t sequence;
    Ref<Behaviour> target;
    const Behaviour* owner;  // identity for cancellation, never dereferenced
    std::string method;
    float repeat;
    bool cancelled;
};

// Heap order: the earliest due on top; equal due times in scheduling order.
struct Runtime::InvocationOrder {
    // The standard heap functions keep the greatest element on top, so the comparison is reversed:
    // due 2.0 counts as less than due 1.0, which leaves 1.0 on top.
    bool operator()(const Invocation& a, const Invocation& b) const {
        return a.due != b.due ? a.due > b.due : a.sequence > b.sequence;
    }
};

// Entries are held by pointer so their address survives growth of the list. An empty handle marks
// a finished routine, and stopRequested delays destruction while the routine itself is executing.
struct Runtime::RoutineEntry {
    uint64_t id;
    Ref<Behaviour> owner;
    const Behaviour* ownerIdentity;
    Routine::Handle handle;
    bool running = false;
    bool stopRequested = false;
};

Runtime::Runtime(RuntimeOptions options)
    : ownServices_(EngineServices::TryCurrent() ? nullptr : std::make_unique<EngineServices>()),
      options_(options) {
    // Runtimes nest like a stack: the destructor restores this pointer, so they must be destroyed
    // in reverse order of creation.
    previous_ = g_current;
    g_current = this;
}

Runtime::~Runtime() {
    // Hooks that run during the unload below must see this runtime as the current one. Systems are
    // shut down first but still exist until the scenes are gone.
    g_current = this;
    for (auto* s : systemsSorted_) s->Shutdown();
    scenes_.UnloadAllImmediate();
    for (auto& t : templates_) t->MarkDestroyed();
    templates_.clear();
    // StartRoutine took these handles out of their Routine objects, so nothing else frees the
    // coroutine frames.
    for (auto& r : routines_)
        if (r->handle) r->handle.destroy();
    routines_.clear();
    invokes_.clear();
    systemsSorted_.clear();
    systemsByType_.clear();
    // Systems go in reverse creation order: later ones may use earlier ones.
    while (!systems_.empty()) systems_.pop_back();
    g_current = previous_;
}

Runtime* Runtime::Current() { return g_current; }

void Runtime::AddSystem(std::type_index type, std::unique_ptr<RuntimeSystem> s) {
    RuntimeSystem* raw = s.get();
    systems_.push_back(std::move(s));
    // If a type is added twice, lookup finds the newer system, but both remain in the sorted list
    // and run.
    systemsByType_[type] = raw;
    systemsSorted_.push_back(raw);
    // The stable sort keeps systems of equal Order in the sequence they were added.
    std::stable_sort(systemsSorted_.begin(), systemsSorted_.end(),
                     [](RuntimeSystem* a, RuntimeSystem* b) { return a->Order() < b->Order(); });
}

void Runtime::Start(std::string_view firstScene) {
    RuntimeInitialize::Run(InitializeStage::BeforeSceneLoad);
    scenes_.LoadScene(firstScene, LoadSceneMode::Single);
    RuntimeInitialize::Run(InitializeStage::AfterSceneLoad);
}

void Runtime::Start(int buildIndex) {
    RuntimeInitialize::Run(InitializeStage::BeforeSceneLoad);
    scenes_.LoadScene(buildIndex, LoadSceneMode::Single);
    RuntimeInitialize::Run(InitializeStage::AfterSceneLoad);
}

void Runtime::Post(std::function<void()> fn) { posted_.push_back(std::move(fn)); }

// While iterating_ is above zero, new behaviours are parked and removed ones leave a null slot, so
// the index stays valid whatever a hook does. It is a counter because passes can nest.
template <class Fn>
void Runtime::ForEachBehaviour(Fn&& fn) {
    CompactBehaviours();
    ++iterating_;
    for (size_t i = 0; i < behaviours_.size(); ++i) {
        Behaviour* b = behaviours_[i];
        // Checked at each visit, since an earlier hook in this same pass may have disabled or
        // destroyed this behaviour.
        if (!b || !b->enabledNotified_ || !b->started_ || !b->IsAlive()) continue;
        try {
            fn(*b);
        } catch (const std::exception& e) {
            Log::Exception(e);
        }
    }
    --iterating_;
    CompactBehaviours();
}

// ---------------------------------------------------------------- the frame

void Runtime::Step(float wallDelta) {
    Runtime* saved = g_current;
    g_current = this;
    float raw = (options_.fixedFrameDelta || wallDelta < 0) ? options_.headlessFrameDelta : wallDelta;
    ++frame_;
    realTime_ += raw;
    // Only game time is capped; realTime_ gets the full step. With a cap of 0.1, a time scale of
    // 0.5 and a raw step of 0.5, real time gains 0.5, unscaled time 0.1 and scaled time 0.05.
    unscaledDelta_ = std::min(raw, options_.maximumDeltaTime);
    unscaledTime_ += unscaledDelta_;
    deltaTime_ = unscaledDelta_ * timeScale_;
    time_ += deltaTime_;

    for (auto* s : systemsSorted_) s->BeginFrame();
    scenes_.Tick();

    RunFixedSteps();

    // Must come before the Update pass, which skips behaviours that have not started.
    RunPendingStarts();
    ForEachBehaviour([](Behaviour& b) { b.Update(); });
    ResumeRoutines(RoutinePhase::AfterUpdate);
    RunInvokes();
    RunPosted();
    for (auto* s : systemsSorted_) s->Update();

    ForEachBehaviour([](Behaviour& b) { b.LateUpdate(); });
    for (auto* s : systemsSorted_) s->Render();

    ResumeRoutines(RoutinePhase::EndOfFrame);
    for (auto* s : systemsSorted_) s->EndOfFrame();
    RunPosted();
    // Destruction waits until here so that plain pointers taken earlier in the frame still point
    // at existing memory, even though the handles already read null.
    ProcessDestroyQueue();
    scenes_.FreeUnloaded();
    CompactBehaviours();
    g_current = saved;
}

void Runtime::RunFrames(int count) {
    for (int i = 0; i < count; ++i) Step();
}

void Runtime::RunSeconds(float seconds) {
    // Counts unscaled time, so it also advances at time scale 0. The small tolerance keeps
    // rounding from adding a frame: with steps of 0.25, one second takes four.
    double end = unscaledTime_ + seconds - 1e-9;
    while (unscaledTime_ < end) Step();
}

void Runtime::RunFixedSteps() {
    const double dt = options_.fixedDeltaTime;
    // Physics catches up with scaled time; at time scale 0 it stands still.
    while (fixedTime_ + dt <= time_ + 1e-9) {
        inFixed_ = true;
        // Repeated in each step so that behaviours enabled by the previous step start before their
        // first FixedUpdate.
        RunPendingStarts();
        ForEachBehaviour([](Behaviour& b) { b.FixedUpdate(); });
        ResumeRoutines(RoutinePhase::FixedStep);
        for (auto* s : systemsSorted_) s->FixedStep(float(dt));
        fixedTime_ += dt;
        inFixed_ = false;
    }
}

// ---------------------------------------------------------------- behaviours

void Runtime::RegisterBehaviour(Behaviour* b) {
    if (b->registered_) return;
    b->registered_ = true;
    b->order_ = b->ExecutionOrder();
    // Breaks ties between equal execution orders: the one registered first runs first.
    b->sequence_ = ++nextSequence_;
    if (iterating_) {
        // Inserting now would shift the slots under the running pass; CompactBehaviours merges
        // these once no pass is active.
        addedDuringIteration_.push_back(b);
        return;
    }
    auto pos = std::upper_bound(behaviours_.begin(), behaviours_.end(), b, [](Behaviour* x, Behaviour* y) {
        if (!y) return false;
        return x->order_ < y->order_ || (x->order_ == y->order_ && x->sequence_ < y->sequence_);
    });
    behaviours_.insert(pos, b);
}

void Runtime::UnregisterBehaviour(Behaviour* b) {
    if (!b->registered_) return;
    b->registered_ = false;
    for (auto& slot : behaviours_)
        if (slot == b) {
            // The slot is blanked, not erased, because a pass may be walking the list.
            slot = nullptr;
            behavioursDirty_ = true;
            break;
        }
    // A behaviour can be removed while still parked; leaving it there would later put a dead
    // pointer into the list.
    std::erase(addedDuringIteration_, b);
}

void Runtime::CompactBehaviours() {
    // Only the outermost pass may move slots.
    if (iterating_) return;
    if (!addedDuringIteration_.empty()) {
        auto added = std::move(addedDuringIteration_);
        addedDuringIteration_.clear();
        for (Behaviour* b : added) {
            b->registered_ = false;
            --nextSequence_;  // keep the sequence it was given
            uint64_t seq = b->sequence_;
            RegisterBehaviour(b);
            b->sequence_ = seq;
            ++nextSequence_;
        }
        std::stable_sort(behaviours_.begin(), behaviours_.end(), [](Behaviour* x, Behaviour* y) {
            if (!x || !y) return false;
            return x->order_ < y->order_ || (x->order_ == y->order_ && x->sequence_ < y->sequence_);
        });
    }
    if (behavioursDirty_) {
        std::erase(behaviours_, nullptr);
        behavioursDirty_ = false;
    }
}


void Runtime::RunPendingStarts() {
    // Start may activate more behaviours. They land in the emptied list and are picked up by the
    // next round of this loop.
    while (!pendingStart_.empty()) {
        auto batch = std::move(pendingStart_);
        pendingStart_.clear();
        for (auto& ref : batch) {
            Behaviour* b = ref.get();
            // A behaviour disabled before its Start is dropped here; enabling it again queues it
            // anew because started_ is still false. The same check filters duplicate entries.
            if (!b || b->started_ || !b->enabledNotified_) continue;
            // Set before the call, so a Start that throws is not tried again.
            b->started_ = true;
            try {
                b->Start();
            } catch (const std::exception& e) {
                Log::Exception(e);
            }
        }
    }
}

// Takes a component through Awake once, then OnEnable, then queues its Start. It can be called
// repeatedly, as the flags skip the stages already done.
void Runtime::ActivateComponent(Component* c) {
    if (!c->IsAlive() || !c->gameObject_ || c->gameObject_->isTemplate()) return;
    // While a build is open, hooks wait until EndDeferredAwake brings the depth back to zero. The
    // weak handle lets a component destroyed in between drop out.
    if (deferDepth_ > 0) {
        deferredAwake_.push_back(Ref<Component>(c));
        return;
    }
    if (!c->gameObject_->activeInHierarchy()) return;
    if (!c->awoken_) {
        c->awoken_ = true;
        try {
            c->Awake();
        } catch (const std::exception& e) {
            Log::Exception(e);
        }
    }
    // Awake may have destroyed, disabled or deactivated the component, so everything is checked
    // again before OnEnable.
    if (!c->IsAlive() || !c->IsEnabledSelf() || c->enabledNotified_ || !c->gameObject_->activeInHierarchy()) return;
    c->enabledNotified_ = true;
    try {
        c->OnEnable();
    } catch (const std::exception& e) {
        Log::Exception(e);
    }
    if (auto* b = dynamic_cast<Behaviour*>(c); b && !b->started_) pendingStart_.push_back(Ref<Behaviour>(b));
}

void Runtime::DeactivateComponent(Component* c) {
    // Keeps the hooks paired: OnDisable runs only after an OnEnable, and once for each.
    if (!c->enabledNotified_) return;
    c->enabledNotified_ = false;
    try {
        c->OnDisable();
    } catch (const std::exception& e) {
        Log::Exception(e);
    }
}

void Runtime::EndDeferredAwake() {
    // Only the end of the outermost build releases the waiting components.
    if (--deferDepth_ > 0) return;
    // Hooks may create more components (deferred again only if they start a build).
    while (!deferredAwake_.empty()) {
        auto batch = std::move(deferredAwake_);
        deferredAwake_.clear();
        for (auto& ref : batch)
            if (Component* c = ref.get()) ActivateComponent(c);
    }
}

GameObject* Runtime::AdoptTemplate(std::unique_ptr<GameObject> go) {
    GameObject* raw = go.get();
    templates_.push_back(std::move(go));
    return raw;
}

// ---------------------------------------------------------------- destruction

namespace {
// A destroyed object reads as absent at once, with its whole subtree.
void MarkSubtree(Object* target) {
    auto* go = dynamic_cast<GameObject*>(target);
    if (!go) {
        target->MarkDestroyedFromRuntime();
        return;
    }
    // Walks the tree with its own stack, marking each object and its components without running
    // any hooks.
    std::vector<GameObject*> stack{go};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        g->MarkDestroyedFromRuntime();
        for (auto& c : g->components()) c->MarkDestroyedFromRuntime();
        for (auto& ch : g->children()) stack.push_back(ch.get());
    }
}

std::string TypeNameOf(const Behaviour& b) {
    std::string n = TypeOfName(typeid(b));
    return n;
}
}  // namespace

void Runtime::QueueDestroy(Object* target, float delay) {
    // An object already marked is ignored, so repeated immediate requests queue it once.
    if (!target || !target->IsAlive()) return;
    if (auto* go = dynamic_cast<GameObject*>(target); go && go->isTemplate()) {
        Log::Error("Destroying assets is not permitted to avoid data loss.");
        return;
    }
    if (delay <= 0) MarkSubtree(target);
    // A due time of -1 means the end of this frame. A delay of 2 at time 10 gives due 12, and the
    // object stays alive until then. The stored token allows a check later without touching the
    // object.
    destroyQueue_.push_back({target, target->LifeToken(), delay > 0 ? time_ + delay : -1});
}

void Runtime::Teardown(GameObject* go) {
    // Children first keeps parents valid while children's hooks run.
    for (auto& ch : go->children_) Teardown(ch.get());
    // Marked before the hooks, so handles to this object already read null inside OnDisable and
    // OnDestroy.
    go->MarkDestroyed();
    for (auto& c : go->components_) c->MarkDestroyed();
    // Every component is disabled before any is told it is destroyed.
    for (auto& c : go->components_) DeactivateComponent(c.get());
    for (auto& c : go->components_) TeardownComponent(c.get());
}

void Runtime::TeardownComponent(Component* c) {
    DeactivateComponent(c);
    // OnDestroy runs at most once, and only for a component whose Awake was called.
    if (c->awoken_ && !c->destroyed_) {
        c->destroyed_ = true;
        try {
            c->OnDestroy();
        } catch (const std::exception& e) {
            Log::Exception(e);
        }
    }
    if (auto* b = dynamic_cast<Behaviour*>(c)) {
        // The update list holds plain pointers, so the behaviour must leave it before its memory
        // is freed. The null method below cancels all its delayed calls.
        UnregisterBehaviour(b);
        StopRoutines(b);
        CancelInvoke(b, nullptr);
    }
}

void Runtime::DestroyNow(Object* target) {
    if (auto* go = dynamic_cast<GameObject*>(target)) {
        Teardown(go);
        auto owned = go->DetachFromOwner();  // freed here, with its subtree
        return;
    }
    auto* c = dynamic_cast<Component*>(target);
    if (!c || !c->gameObject_) return;
    c->MarkDestroyed();
    c->gameObject_->RemoveComponentImmediate(c);
}

void Runtime::ProcessDestroyQueue() {
    if (destroyQueue_.empty()) return;
    // Hooks run from here may request more destruction; those requests go into the emptied queue
    // and wait for the next frame.
    auto queue = std::move(destroyQueue_);
    destroyQueue_.clear();
    for (auto& req : queue) {
        bool due = req.due < 0 || time_ >= req.due;
        if (!due) {
            destroyQueue_.push_back(req);
            continue;
        }
        // Freed meanwhile (with a destroyed parent, or an earlier request): nothing to do.
        if (req.token->freed) continue;
        // Delayed targets were left alive when queued, so they are marked only now.
        if (req.due >= 0) MarkSubtree(req.target);
        DestroyNow(req.target);
    }
}

// ---------------------------------------------------------------- delayed calls

void Runtime::ScheduleInvoke(Behaviour* b, const std::string& method, float delay, float repeat) {
    // Negative delays count as zero; the rising sequence keeps calls with equal due times in
    // scheduling order.
    invokes_.push_back({time() + std::max(0.0f, delay), ++nextInvokeSequence_, Ref<Behaviour>(b), b, method, repeat, false});
    std::push_heap(invokes_.begin(), invokes_.end(), InvocationOrder{});
}

void Runtime::CancelInvoke(const Behaviour* b, const std::string* method) {
    for (auto& inv : invokes_)
        if (!inv.cancelled && inv.owner == b && (!method || inv.method == *method)) {
            // Only flagged, since removing an entry from the middle would break the heap order.
            // The counter keeps pendingInvokeCount right meanwhile.
            inv.cancelled = true;
            ++cancelledInvokes_;
        }
}

bool Runtime::IsInvoking(const Behaviour* b, const std::string& method) const {
    for (auto& inv : invokes_)
        if (!inv.cancelled && inv.owner == b && inv.method == method && inv.target) return true;
    return false;
}

size_t Runtime::pendingInvokeCount() const { return invokes_.size() - cancelledInvokes_; }

void Runtime::RunInvokes() {
    // Without this limit, a method that schedules itself with zero delay would keep the loop below
    // from ending.
    uint64_t limit = nextInvokeSequence_;  // calls scheduled now wait for the next frame
    std::vector<Invocation> again;
    while (!invokes_.empty() && invokes_.front().due <= time_) {
        std::pop_heap(invokes_.begin(), invokes_.end(), InvocationOrder{});
        Invocation inv = std::move(invokes_.back());
        invokes_.pop_back();
        if (inv.sequence > limit) {
            again.push_back(std::move(inv));
            continue;
        }
        if (inv.cancelled) {
            --cancelledInvokes_;
            continue;
        }
        Behaviour* b = inv.target.get();
        // A destroyed target drops the call, and with it any further repeats.
        if (!b) continue;
        if (inv.repeat > 0) {
            Invocation next = inv;
            // Counted from the planned time, not the current one, so repeats do not drift: due 1.0
            // with repeat 0.5, run at 1.1, is next due at 1.5. As it is put back only after the
            // loop, an overdue repeat runs once per frame.
            next.due += inv.repeat;
            next.sequence = ++nextInvokeSequence_;
            // Stored before the call, so an exception in the method does not end the repetition.
            again.push_back(std::move(next));
        }
        try {
            if (!b->CallMethod(inv.method))
                Log::Error("Trying to Invoke method: " + TypeNameOf(*b) + "." + inv.method + " couldn't be called.");
        } catch (const std::exception& e) {
            Log::Exception(e);
        }
    }
    for (auto& inv : again) {
        invokes_.push_back(std::move(inv));
        std::push_heap(invokes_.begin(), invokes_.end(), InvocationOrder{});
    }
    // Drop cancelled entries now and then so cancel-heavy play does not grow the heap.
    if (invokes_.size() > 64 && cancelledInvokes_ * 2 > invokes_.size()) {
        std::erase_if(invokes_, [](const Invocation& i) { return i.cancelled; });
        std::make_heap(invokes_.begin(), invokes_.end(), InvocationOrder{});
        cancelledInvokes_ = 0;
    }
}

// ---------------------------------------------------------------- routines

RoutineHandle Runtime::StartRoutine(Behaviour* owner, Routine routine) {
    // Takes ownership of the coroutine frame; from here on it must be destroyed by hand.
    auto h = routine.Release();
    if (!h) return {};
    auto entry = std::make_unique<RoutineEntry>();
    entry->id = ++nextRoutineId_;
    entry->owner = Ref<Behaviour>(owner);
    entry->ownerIdentity = owner;
    entry->handle = h;
    RoutineEntry* raw = entry.get();
    routines_.push_back(std::move(entry));
    // A routine runs at once up to its first wait.
    raw->running = true;
    h.resume();
    raw->running = false;
    // An exception that escapes the routine is stored in its promise. The coroutine has then
    // reached its end, so the done() check below cleans it up.
    if (h.promise().error) {
        try {
            std::rethrow_exception(h.promise().error);
        } catch (const std::exception& e) {
            Log::Exception(e);
        }
    }
    RoutineHandle result{raw->id};
    if (h.done() || raw->stopRequested) {
        h.destroy();
        // The entry itself stays in the list, because this may be called from inside the loop of
        // ResumeRoutines, which removes empty entries afterwards.
        raw->handle = {};
    }
    return result;
}

void Runtime::StopRoutine(RoutineHandle handle) {
    for (auto& r : routines_)
        if (r->id == handle.id && r->handle) {
            // A coroutine must not be destroyed while it executes, so a routine that stops itself
            // is only flagged; the code that resumed it destroys it at its next wait.
            if (r->running) {
                r->stopRequested = true;
            } else {
                r->handle.destroy();
                r->handle = {};
            }
        }
}

void Runtime::StopRoutines(const Behaviour* owner) {
    for (auto& r : routines_)
        if (r->ownerIdentity == owner && r->handle) {
            if (r->running) {
                r->stopRequested = true;
            } else {
                r->handle.destroy();
                r->handle = {};
            }
        }
}

void Runtime::ResumeRoutines(RoutinePhase phase) {
    using enum RoutinePhase;
    // Fixed before the loop, so routines started during this pass are not resumed in it.
    size_t count = routines_.size();
    for (size_t i = 0; i < count; ++i) {
        RoutineEntry* r = routines_[i].get();
        if (!r->handle) continue;
        Behaviour* owner = r->owner.get();
        // An inactive game object ends its routines for good, they do not pause. Disabling only
        // the behaviour is not checked here.
        if (!owner || !owner->gameObject() || !owner->gameObject()->activeInHierarchy()) {
            r->handle.destroy();
            r->handle = {};
            continue;
        }
        const WaitState& w = r->handle.promise().wait;
        bool ready = false;
        switch (w.kind) {
            case WaitKind::None: ready = phase == AfterUpdate; break;
            // The frame check prevents a second resume in the frame the wait began: a wait begun
            // in frame 7 ends in frame 8 at the earliest.
            case WaitKind::NextFrame: ready = phase == AfterUpdate && frame_ > w.frame; break;
            // A 0.5 second wait begun at time 2.0 is ready from 2.5, with a small tolerance for
            // rounding.
            case WaitKind::ScaledSeconds: ready = phase == AfterUpdate && time_ >= w.until - 1e-9; break;
            case WaitKind::RealSeconds: ready = phase == AfterUpdate && realTime_ >= w.until - 1e-9; break;
            case WaitKind::Until:
                // The predicate is evaluated only from the frame after the wait began; an empty
                // one counts as true.
                ready = phase == AfterUpdate && frame_ > w.frame && (!w.predicate || w.predicate());
                break;
            case WaitKind::EndOfFrame: ready = phase == EndOfFrame; break;
            case WaitKind::FixedUpdate: ready = phase == FixedStep; break;
        }
        if (!ready) continue;
        r->running = true;
        r->handle.resume();
        r->running = false;
        auto& promise = r->handle.promise();
        if (promise.error) {
            try {
                std::rethrow_exception(promise.error);
            } catch (const std::exception& e) {
                Log::Exception(e);
            }
            promise.error = nullptr;
            r->stopRequested = true;
        }
        if (r->handle.done() || r->stopRequested) {
            r->handle.destroy();
            r->handle = {};
        }
    }
    // Removal waits until after the loop, which walks the list by index.
    std::erase_if(routines_, [](const std::unique_ptr<RoutineEntry>& r) { return !r->handle && !r->running; });
}

void Runtime::RunPosted() {
    // Functions posted by a posted function run in this same call, unlike delayed calls, which
    // wait for the next frame.
    while (!posted_.empty()) {
        auto batch = std::move(posted_);
        posted_.clear();
        for (auto& fn : batch) {
            try {
                fn();
            } catch (const std::exception& e) {
                Log::Exception(e);
            }
        }
    }
}

namespace detail {
// These read the clocks of the runtime being stepped on this thread, and give 0 when there is
// none.
double ScaledTimeNow() { return g_current ? g_current->time() : 0; }
double RealTimeNow() { return g_current ? g_current->realtimeSinceStartup() : 0; }
int64_t FrameNow() { return g_current ? g_current->frameCount() : 0; }
}  // namespace detail

}  // namespace engine
