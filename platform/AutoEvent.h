#pragma once
// A reward event: the id a rewarded ad is requested under and the action its reward runs.
#include <functional>
#include <string>

namespace game {

class AutoEvent {
public:
    // A new random id (36-character hyphenated GUID).
    AutoEvent();
    AutoEvent(std::string eventId, std::function<void()> action);

    std::string EventId;
    std::function<void()> Action;

    // Asks the ad SDK for a rewarded ad whose one argument is EventId.
    void PostEvent() const;
    // Unregisters EventId from the reward registry.
    void Release() const;
};

}  // namespace game
