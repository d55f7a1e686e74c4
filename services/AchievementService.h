#pragma once
// The store service that keeps a player's achievements. The game only calls it: whether the
// store's client is running, whether an achievement is unlocked, unlocking one, and storing
// the unlocked set with the store.
#include <string_view>

namespace services {

class AchievementService {
public:
    virtual ~AchievementService() = default;

    // Whether the store's client is running and ready; the other calls do nothing otherwise.
    virtual bool IsInitialized() const = 0;
    // Whether `name` is unlocked (set, stored or not).
    virtual bool GetAchievement(std::string_view name) const = 0;
    // Unlocks `name` for this session; StoreStats makes it last. False when not initialized.
    virtual bool SetAchievement(std::string_view name) = 0;
    // Stores what is unlocked. False when it could not be stored.
    virtual bool StoreStats() = 0;
};

}  // namespace services
