#pragma once
// The registry of reward events, bound to the ad SDK's native message receiver: when the
// host reports a reward earned for an id, the action registered under it runs. A single
// persistent manager ("AdEventManager") is created on first use.
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "platform/AutoEvent.h"

namespace game {

class AdEventManager : public engine::BehaviourT<AdEventManager> {
public:
    // Every callback rewarded ad uses this one id, so one such reward is pending at a time.
    static constexpr const char* kRewardEventId = "3928572187421";

    // Guards the first creation of the manager.
    static std::mutex SyncRoot;
    static engine::Ref<AdEventManager> instance;

    std::map<std::string, std::shared_ptr<AutoEvent>> events;

    // A new event with a random id and `action`, registered without asking for an ad.
    static std::shared_ptr<AutoEvent> AcquireEvent(std::function<void()> action);
    static void ReleaseEvent(const AutoEvent& event);
    static void ReleaseEvent(const std::string& eventId);
    // Registers `action` under kRewardEventId (replacing what was there) and asks for a
    // rewarded ad. A null action does nothing.
    static void PostReward(std::function<void()> action);

    int ExecutionOrder() const override { return -1000; }
    void Awake() override;
    void OnDisable() override;

private:
    static AdEventManager& Get();
    void Register(const std::shared_ptr<AutoEvent>& event);
    void Release(const std::string& eventIdRef);
};

}  // namespace game
