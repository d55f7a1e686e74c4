/*
 * Runs the requests of both ad facades, ADManager and AdTotalManager, through the SDK and checks
 * where they arrive. One shared table gives the expected target for the default platform object
 * and for PlatformHarmony, so the two routing tests walk the same requests. A last test removes
 * the host to show that a failing platform call stays below the facade.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "PlatformTestSupport.h"
#include "platform/ADManager.h"
#include "platform/AdTotalManager.h"
#include "platform/PlatformHarmony.h"

using game::Addition;
using game::ADManager;
using game::AdTotalManager;
using services::AppPlatform;

namespace {
using AdTest = PlatformTest;

// One facade request with its expected target on both routes. viaChannel tells whether
// harmonyTarget is a channel message or a host method.
struct Request {
    const char* name;
    std::function<void()> call;
    const char* hostMethod;     // through the SDK's own platform object
    const char* harmonyTarget;  // through PlatformHarmony: host method or channel message
    bool viaChannel;
};

// Built once on first use and shared by the tests. The row with Addition(7) shows that a value
// without a name still ends at the box ad, just like the named one.
const std::vector<Request>& Requests() {
    static const std::vector<Request> requests = {
        {"ADManager black", [] { ADManager::Instance::ShowBlackAd(); }, "ShowInterstitialAd2", "ChaPing",
         true},
        {"ADManager white", [] { ADManager::Instance::ShowWhiteAd(); }, "ShowInterstitialAd", "ChaPing",
         true},
        {"ADManager box", [] { ADManager::Instance::ShowBox(); }, "BaoXiang", "BaoXiang", false},
        {"ADManager addition", [] { ADManager::Instance::Show(Addition::宝箱); }, "BaoXiang", "BaoXiang",
         false},
        {"ADManager unnamed addition", [] { ADManager::Instance::Show(Addition(7)); }, "BaoXiang", "BaoXiang",
         false},
        {"AdTotalManager black", [] { AdTotalManager::Instance::ShowBlackAd(); }, "ShowInterstitialAd2",
         "ChaPing", true},
        {"AdTotalManager white", [] { AdTotalManager::Instance::ShowWhiteAd(); }, "ShowInterstitialAd",
         "ChaPing", true},
        {"AdTotalManager box", [] { AdTotalManager::Instance::ShowBox(); }, "BaoXiang", "BaoXiang", false},
        {"AdTotalManager addition", [] { AdTotalManager::Instance::Show(Addition::宝箱); }, "BaoXiang",
         "BaoXiang", false},
    };
    return requests;
}
}  // namespace

TEST_F(AdTest, EachRequestReachesItsPlatformOperationWithoutArguments) {
    for (auto& r : Requests()) {
        SCOPED_TRACE(r.name);
        host->ClearCalls();
        r.call();
        ASSERT_EQ(host->Calls().size(), 1u);
        EXPECT_EQ(host->Calls()[0].method, r.hostMethod);
        EXPECT_TRUE(host->Calls()[0].args.empty());
    }
}

// Black and white ads have separate host methods on the default route but share the message
// ChaPing here, while the box stays a host call. Checking that the other route stayed silent rules
// out a request being sent twice.
TEST_F(AdTest, OnHarmonyTheRequestsTakeThePlatformObjectsRoutes) {
    UseAppPlatform(AppPlatform::Harmony);
    std::vector<std::string> channel;
    // The handler writes to a local vector and the event is static, so the token must be
    // unsubscribed before this test returns.
    auto token = game::PlatformHarmony::harmonyMessages().Subscribe(
        [&](const std::string& method, const services::PlatformArgs&) { channel.push_back(method); });
    for (auto& r : Requests()) {
        SCOPED_TRACE(r.name);
        host->ClearCalls();
        channel.clear();
        r.call();
        if (r.viaChannel) {
            EXPECT_EQ(channel, (std::vector<std::string>{r.harmonyTarget}));
            EXPECT_TRUE(host->Calls().empty());
        } else {
            EXPECT_EQ(host->Methods(), (std::vector<std::string>{r.harmonyTarget}));
            EXPECT_TRUE(channel.empty());
        }
    }
    game::PlatformHarmony::harmonyMessages().Unsubscribe(token);
}

TEST_F(AdTest, AFailedPlatformCallReachesNoCaller) {
    UseAppPlatform(AppPlatform::Harmony);
    // With no current host the box call fails inside the platform object. Exactly one log line
    // means the facade neither throws nor reports the failure again.
    services::HostActivity::SetCurrent(nullptr);
    EXPECT_NO_THROW(ADManager::Instance::ShowBox());
    EXPECT_EQ(log.Texts().size(), 1u);  // the platform's own failure line
}
