#pragma once
// The twin of ADManager with the same requests; its named-object rewarded ad takes no
// failure action.
#include <optional>
#include <string>

#include "platform/ADManager.h"

namespace game {

class AdTotalManager {
public:
    class Instance {
    public:
        static void ShowBlackAd();
        static void ShowWhiteAd();
        static void ShowBox();
        static void Show(Addition addition);
        static void ShowRewardAd(const std::string& callBackObjectName, const std::string& callBackMethodName,
                                 const std::optional<std::string>& param);
    };
};

}  // namespace game
