/*
 * Ties event ids to actions and registers each id with the native message receiver, so that a
 * message carrying it runs the action. The static functions reach the one manager through Get,
 * which creates its object on first use. Register and Release change the event map and the
 * receiver together.
 */
#include "platform/AdEventManager.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "services/NativeMessageReceiver.h"
#include "services/SdkLog.h"

namespace game {

using services::SdkLog;

std::mutex AdEventManager::SyncRoot;
engine::Ref<AdEventManager> AdEventManager::instance;

namespace {
std::string Status(bool ok) {
    return ok ? SdkLog::Color("success", "green") : SdkLog::Color("failure", "red");
}
}  // namespace

AdEventManager& AdEventManager::Get() {
    if (!instance) {
        std::lock_guard<std::mutex> lock(SyncRoot);
        // Checked again under the lock, so two first users cannot both create one.
        if (!instance) {
            auto* go = engine::GameObject::Create("AdEventManager");
            engine::DontDestroyOnLoad(go);
            instance = go->AddComponent<AdEventManager>();
        }
    }
    return *instance;
}

void AdEventManager::Awake() {
    transform()->SetAsFirstSibling();
}

// The map is left empty here, so an enabled manager always starts from an empty one.
void AdEventManager::OnDisable() {
    // The ids are copied first because Release erases from the map, which would invalidate the
    // loop's iterator.
    std::vector<std::string> ids;
    for (auto& [id, event] : events) ids.push_back(id);
    for (auto& id : ids) Release(id);
    events.clear();
}

void AdEventManager::Register(const std::shared_ptr<AutoEvent>& event) {
    const std::string id = event->EventId;
    // An id in use is released first, so the newer event replaces the older one in both map and
    // receiver.
    if (events.contains(id)) Release(id);
    events[id] = event;
    // The handler shares ownership of the event, so the event lives as long as the handler does. A
    // failed registration is only logged; the map entry stays.
    bool ok = services::NativeMessageReceiver::Register(id, [event](const std::string& messageId) {
        if (messageId == event->EventId && event->Action) event->Action();
    });
    SdkLog::Log(SdkLog::Color("event:" + id + " register " + Status(ok), "cyan"));
}

void AdEventManager::Release(const std::string& eventIdRef) {
    const std::string eventId = eventIdRef;  // the caller's text may live in the entry removed here
    auto it = events.find(eventId);
    // An unknown or already released id is ignored without a log line.
    if (it == events.end()) return;
    events.erase(it);
    bool ok = services::NativeMessageReceiver::Remove(eventId);
    SdkLog::Log(SdkLog::Color("event:" + eventId + " unregister " + Status(ok), "magenta"));
}

std::shared_ptr<AutoEvent> AdEventManager::AcquireEvent(std::function<void()> action) {
    auto event = std::make_shared<AutoEvent>();
    event->Action = std::move(action);
    Get().Register(event);
    return event;
}

void AdEventManager::ReleaseEvent(const AutoEvent& event) {
    Get().Release(event.EventId);
}

void AdEventManager::ReleaseEvent(const std::string& eventId) {
    Get().Release(eventId);
}

// Registration comes before the post so that the message finds its handler. The id is fixed, so a
// new reward replaces the previous one, whose entry otherwise stays until it is released or the
// manager is disabled.
void AdEventManager::PostReward(std::function<void()> action) {
    if (!action) return;
    auto event = std::make_shared<AutoEvent>(kRewardEventId, std::move(action));
    Get().Register(event);
    event->PostEvent();
}

}  // namespace game
