#pragma once
// A runtime with a recording host attached (a phone build: simulated rewards off) and the
// ad SDK back in its start state, wired to the game as the game wires it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "platform/SdkBridge.h"
#include "services/AdSdk.h"
#include "services/Application.h"
#include "services/EyeRestPanel.h"
#include "platform/ShowAdBase.h"
#include "services/HostActivity.h"
#include "services/NativeMessageReceiver.h"
#include "services/RecordingHost.h"

class PlatformTest : public ::testing::Test {
protected:
    PlatformTest() {
        services::HostActivity::SetCurrent(host);
        services::AdSdk::Reset();
        services::NativeMessageReceiver::Clear();
        services::Application::ResetQuitRequest();
        services::EyeRestPanel::SetEnabled(false);
        game::SdkBridge::Install();
        game::ShowAdBase::Install();
    }
    ~PlatformTest() override {
        rt.reset();  // teardown hooks still see this test's host
        services::HostActivity::SetCurrent(nullptr);
        services::AdSdk::Reset();
        services::NativeMessageReceiver::Clear();
        services::Application::ResetQuitRequest();
    }

    // Points the SDK at its platform object for `platform`.
    static void UseAppPlatform(services::AppPlatform platform) {
        services::AdSdk::SetCurrentAppPlatform(platform);
        services::AdSdk::ReInit();
    }

    // Log texts at a level, in order.
    std::vector<std::string> Lines(engine::LogLevel level) const { return log.Texts(level); }

    engine::LogCapture log;
    std::shared_ptr<services::RecordingHost> host = std::make_shared<services::RecordingHost>();
    std::unique_ptr<engine::Runtime> rt = std::make_unique<engine::Runtime>();
};
