#pragma once
// The advertisement facade: every ad request of the game goes through
// ADManager::Instance, which forwards it to the ad SDK. It keeps no state. The failure
// action of a rewarded request runs when the SDK reports that its video failed or ended
// unearned; an unanswered request runs neither action.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace game {

// Additional advertisement kinds.
enum class Addition : int32_t { 宝箱 = 0 };

class ADManager {
public:
    class Instance {
    public:
        static void ShowBlackAd();
        static void ShowWhiteAd();
        static void ShowBox();
        // The box ad, whatever the kind.
        static void Show(Addition addition);
        // On success the message `callBackMethodName` (argument `param`) goes to the scene
        // object named `callBackObjectName`.
        static void ShowRewardAD(const std::string& callBackObjectName, const std::string& callBackMethodName,
                                 const std::optional<std::string>& param, std::function<void()> onFailure);
        static void ShowRewardAD(std::function<void()> onSuccess, std::function<void()> onFailure);
    };
};

}  // namespace game
