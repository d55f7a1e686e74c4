/*
 * Carries posts from producers to consumers through a queue and a history per key. Update only
 * queues; ApplyPending finds or creates the key's Entry, which shifts its older record out and
 * stamps the new one. The readers go through Lookup, which raises OnRequest, and, except for
 * IsPressed, compare the record's frame with CurrentFrame, so a key without a post in the last
 * tick reads as idle. Registered controls are a separate list that serves the search by key, not
 * the posts.
 */
#include "input/registry/InputCtrl.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/EngineServices.h"
#include "input/registry/InputBase.h"
#include "input/registry/InputStartup.h"
#include "input/registry/InputTimer.h"

namespace game {

// ---------------------------------------------------------------- records

std::string InputCtrl::Data::ToString() const {
    return fmt::format("{0}: {1}, {2}: {3}, {4}: {5}", "value", value.ToString(), "frame", frame, "state",
                       game::ToString(state));
}

ObjectPool<std::shared_ptr<InputCtrl::Data>>& InputCtrl::Entry::Pool() {
    static ObjectPool<std::shared_ptr<Data>> pool([] { return std::make_shared<Data>(); },
                                                  [](std::shared_ptr<Data>& d) {
                                                      d->value = InputValue();
                                                      d->frame = InvalidFrame;
                                                      d->state = InputState::Release;
                                                  },
                                                  nullptr, nullptr, true, 200, 10000);
    return pool;
}

void InputCtrl::Entry::Update(InputState state, InputValue value, int frame) {
    if (data && data->frame == frame) return;
    // At most two records stay per key: with frames 7 and 8 held, a post in 9 returns the record
    // of 7 to the pool and 8 becomes preData. preData can be older than the frame before, so
    // readers that need adjacent frames must test its frame.
    if (preData) Pool().Release(std::move(preData));
    preData = std::move(data);
    data = Pool().Get();
    data->frame = frame;
    data->state = state;
    data->value = std::move(value);
}

std::string InputCtrl::Entry::ToString() const {
    return fmt::format("{0}: {1}, {2}: {3}", "preData", preData ? preData->ToString() : std::string(), "data",
                       data ? data->ToString() : std::string());
}

// ---------------------------------------------------------------- producers

void InputCtrl::Purge() {
    std::erase_if(inputs, [](const engine::Ref<InputBase>& r) { return !r; });
}

void InputCtrl::Register(InputBase* component) {
    Purge();
    inputs.emplace_back(component);
}

void InputCtrl::Update(IInputBase& component, InputState state, InputValue value) {
    // Without the framework's start-up no clock ever applies a post: say so once.
    if (!InputStartup::IsInstalled() && engine::EngineServices::Current().FirstTime<struct NotInstalledReported>())
        engine::Log::Error(
            "The input framework is not installed: posts are never applied (call "
            "game::InputStartup::Install() at start-up, before the first scene)");
    PendingPost& post = pending_.emplace_back();
    post.source = &component;
    // The token lets the tick detect a freed producer without touching `source`. Without an object
    // there is no token, and `source` is used unchecked by the tick.
    if (const engine::Object* o = component.InputObject()) post.token = o->LifeToken();
    // A control posting from its teardown is freed before the tick: keep its key now.
    if (component.Invalid()) {
        post.keyTaken = true;
        post.key = component.InputKey();
    }
    post.state = state;
    post.value = std::move(value);
}

void InputCtrl::ApplyPending(int frame) {
    // The swap leaves pending_ empty for posts made while this loop runs, for instance from
    // InputKey; they wait for the next tick and cannot move the vector being walked.
    applying_.swap(pending_);
    for (PendingPost& post : applying_) {
        // A faulty producer loses its own post only.
        try {
            const std::string* key = &post.key;
            if (!post.keyTaken) {
                if (post.token && post.token->freed) continue;
                key = &post.source->InputKey();
            }
            auto it = memo.find(*key);
            if (it == memo.end()) it = memo.emplace(*key, Entry{}).first;
            it->second.Update(post.state, std::move(post.value), frame);
        } catch (...) {
            // Not logged: a broken producer would otherwise log on every frame it posts.
        }
    }
    applying_.clear();
}

void InputCtrl::Reset() {
    inputs.clear();
    memo.clear();
    result.clear();
    pending_.clear();
    applying_.clear();
}

int InputCtrl::CurrentFrame() {
    InputTimer* clock = InputTimer::Instance.get();
    return clock ? clock->FrameCount : InvalidFrame;
}

// ---------------------------------------------------------------- consumers

InputCtrl::Entry* InputCtrl::Lookup(std::string_view key) {
    auto it = memo.find(key);
    if (it == memo.end()) return nullptr;
    // A key without an entry raises nothing. Subscribers may post, as that only queues, but must
    // not change memo: `it` is used after the event.
    OnRequest.Invoke(key);
    return &it->second;
}

const InputCtrl::Data* InputCtrl::Current(std::string_view key) {
    Entry* e = Lookup(key);
    if (!e || !e->data) return nullptr;
    const int cur = CurrentFrame();
    return e->data->frame == cur ? e->data.get() : nullptr;
}

bool InputCtrl::GetButton(std::string_view key) {
    const Data* d = Current(key);
    if (!d || d->state != InputState::Input) return false;
    const bool* b = d->value.TryGet<bool>();
    return b && *b;
}

bool InputCtrl::GetButtonDown(std::string_view key) {
    Entry* e = Lookup(key);
    if (!e || !e->data) return false;
    const int cur = CurrentFrame();
    const Data& d = *e->data;
    if (d.frame != cur || d.state != InputState::Input) return false;
    const bool* b = d.value.TryGet<bool>();
    if (!b || !*b) return false;
    const Data* p = e->preData.get();
    // Down means no Input record in the frame just before. At cur = 8 a previous Input of frame 7
    // is a held button, while one of frame 5 leaves a gap and counts as a new press.
    return !p || p->frame != cur - 1 || p->state == InputState::Release;
}

bool InputCtrl::GetButtonUp(std::string_view key) {
    Entry* e = Lookup(key);
    if (!e || !e->data) return false;
    const int cur = CurrentFrame();
    const Data& d = *e->data;
    if (d.frame != cur || d.state != InputState::Release) return false;
    const bool* b = d.value.TryGet<bool>();
    if (!b || *b) return false;
    const Data* p = e->preData.get();
    // Up needs a pressed frame directly before: true in 7 and false in 8 is up at 8, but true in 5
    // and false in 8 is not.
    if (!p || p->frame != cur - 1) return false;
    const bool* pb = p->value.TryGet<bool>();
    return pb && *pb;
}

bool InputCtrl::WasPressedThisFrame(std::string_view key) {
    const Data* d = Current(key);
    // Also true in each further frame the control posts Input, whatever the value's type;
    // GetButtonDown finds the first one.
    return d && d->state == InputState::Input;
}

bool InputCtrl::WasReleasedThisFrame(std::string_view key) {
    Entry* e = Lookup(key);
    if (!e || !e->data) return false;
    const Data& d = *e->data;
    if (d.frame != CurrentFrame() || d.state != InputState::Release) return false;
    // The previous record's frame is not compared, so Input in 5 and Release in 8 counts here,
    // unlike in GetButtonUp.
    return e->preData && e->preData->state == InputState::Input;
}

bool InputCtrl::IsPressed(std::string_view key) {
    Entry* e = Lookup(key);
    // No frame check: the key stays pressed after its last Input record until a Release record is
    // applied.
    return e && e->data && e->data->state == InputState::Input;
}

void InputCtrl::LogConvertFailure(std::string_view key, const engine::TypeInfo& type, bool json) {
    static constexpr const char* kConvert = "Convert Failure : {{{0} = {1},type = {2}}} ";
    static constexpr const char* kJson = "Json Convert Failure : {{{0} = {1},type = {2}}} ";
    engine::Log::Error(fmt::format(fmt::runtime(json ? kJson : kConvert), "inputKey", key, type.FullName()));
}

// ---------------------------------------------------------------- search

void InputCtrl::Search(std::string_view key) {
    Purge();
    // The shared result is rebuilt by each search, so its pointers must be used before the next
    // one. Duplicates are reported but kept, in registration order, so the typed TryFind can still
    // pick the one of its type.
    result.clear();
    for (auto& ref : inputs)
        if (InputBase* c = ref.get(); c && c->InputKey() == key) result.push_back(c);
    if (result.size() > 1) engine::Log::Error("多个输入有相同的 " + std::string(key));
}

bool InputCtrl::TryFind(std::string_view key, InputBase*& control) {
    Search(key);
    control = result.empty() ? nullptr : result.front();
    return control != nullptr;
}

}  // namespace game
