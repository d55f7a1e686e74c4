#pragma once
// The persistent object the host sends its command lines to ("AutoAdSettings", method
// Receiver). It also hands the publishing platform to the ad SDK after every message.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "platform/Ori.h"
#include "services/GamePlatform.h"

namespace game {

class AutoAdSettings : public engine::BehaviourT<AutoAdSettings> {
public:
    static constexpr const char* kObjectName = "AutoAdSettings";

    // Ori, kept as a number: the host may store any value.
    int orientation = int(Ori::Portrait);
    // The publishing platform; set in the first scene.
    services::GamePlatform platform = services::GamePlatform::Harmony;

    // Raised after every host message. Listeners run in subscription order.
    static engine::Event<> OnRefresh;

    // The live settings object, or null.
    static AutoAdSettings* Instance() { return instance_.get(); }
    // The live settings object; throws engine::NullReferenceException when there is none.
    static AutoAdSettings& Required();

    services::GamePlatform Platform() const { return platform; }
    void SetPlatform(services::GamePlatform value) { platform = value; }
    int Orientation() const { return orientation; }
    void SetOrientation(int value) { orientation = value; }
    bool EyePanelActive() const;
    void SetEyePanelActive(bool value);

    // The host's entry point: one command per line ("\r" and "\n" both end a line). The host
    // input tap hears every line that comes in here.
    void Receiver(const std::string& msg);
    // Hands the platform to the ad SDK and lets it re-initialize; never throws.
    void RefreshOther();

    int ExecutionOrder() const override { return engine::kExecutionOrderFirst; }
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    const engine::MethodTable* Methods() const override;

private:
    void Execute(const std::string& msg);

    static engine::Ref<AutoAdSettings> instance_;
    engine::EventToken refreshToken_ = 0;
};

}  // namespace game
