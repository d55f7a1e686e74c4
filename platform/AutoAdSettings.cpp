/*
 * Cuts each host message into command lines, runs them through CmdManager and then raises
 * OnRefresh. While enabled, the live object listens to that event itself and passes its platform
 * on to the ad SDK. Start takes the same path with a command of its own.
 */
#include "platform/AutoAdSettings.h"

#include "engine/core/Exceptions.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Screen.h"
#include "platform/CmdManager.h"
#include "platform/SdkBridge.h"
#include "services/AdSdk.h"
#include "services/EyeRestPanel.h"
#include "services/HostInputTap.h"

namespace game {

engine::Ref<AutoAdSettings> AutoAdSettings::instance_;
engine::Event<> AutoAdSettings::OnRefresh;

AutoAdSettings& AutoAdSettings::Required() {
    AutoAdSettings* settings = Instance();
    if (!settings)
        throw engine::NullReferenceException("Object reference not set to an instance of an object.");
    return *settings;
}

bool AutoAdSettings::EyePanelActive() const {
    return services::EyeRestPanel::enabled();
}

void AutoAdSettings::SetEyePanelActive(bool value) {
    services::EyeRestPanel::SetEnabled(value);
}

void AutoAdSettings::Awake() {
    // A duplicate destroys itself and returns before the set-up below, so the first object stays
    // the instance.
    if (instance_ && instance_.get() != this) {
        engine::Destroy(this);
        return;
    }
    instance_ = this;
    SdkBridge::Install();
    engine::DontDestroyOnLoad(gameObject());
    gameObject()->SetName(kObjectName);
    // A square screen passes the >= test and counts as portrait.
    orientation = int(engine::Screen::height() >= engine::Screen::width() ? Ori::Portrait : Ori::Landscape);
    engine::Log::Info(ToString(Ori(orientation)));
}

void AutoAdSettings::OnEnable() {
    refreshToken_ = OnRefresh.Subscribe([self = engine::Ref<AutoAdSettings>(this)] {
        if (self) self->RefreshOther();
    });
}

void AutoAdSettings::OnDisable() {
    OnRefresh.Unsubscribe(refreshToken_);
    refreshToken_ = 0;
}

void AutoAdSettings::Start() {
    // The game's own line, not the host's: the tap does not hear it.
    Execute("SetPlatform " + services::ToString(platform));
}

void AutoAdSettings::Receiver(const std::string& msg) {
    if (services::HostInputTap* tap = services::HostInputTap::Current()) tap->HostLine(msg);
    Execute(msg);
}

void AutoAdSettings::Execute(const std::string& msg) {
    size_t start = 0;
    while (start <= msg.size()) {
        // For "A\r\nB" the passes give "A" (0 to 1), an empty piece at 2 that is skipped, and "B"
        // (3 to 4); start is then 5, past the size, and the loop ends.
        size_t end = msg.find_first_of("\r\n", start);
        if (end == std::string::npos) end = msg.size();
        if (end > start) CmdManager::Execute(msg.substr(start, end - start));
        start = end + 1;
    }
    // Raised once per message, even an empty one, and after its last line, so listeners see the
    // state all its commands left.
    OnRefresh.Invoke();
}

void AutoAdSettings::RefreshOther() {
    try {
        services::AdSdk::SetCurrentGamePlatformType(platform);
    } catch (...) {
        // Best effort, not logged: the re-initialization below runs whether or not this worked.
    }
    try {
        services::AdSdk::ReInit();
    } catch (...) {
        // Best effort, not logged: a failed re-initialization keeps the previous platform.
    }
}

const engine::MethodTable* AutoAdSettings::Methods() const {
    // Static, so the returned pointer stays valid after the call.
    static const engine::MethodTable table = engine::MethodTable().Add("Receiver", &AutoAdSettings::Receiver);
    return &table;
}

}  // namespace game
