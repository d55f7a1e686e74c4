/*
 * Creates reward events and passes them on: PostEvent sends the id to the ad SDK, Release hands
 * the event to AdEventManager.
 */
#include "platform/AutoEvent.h"

#include "engine/core/Guid.h"
#include "platform/AdEventManager.h"
#include "services/AdSdk.h"

namespace game {

// Action starts empty; set it before anything calls it.
AutoEvent::AutoEvent() : EventId(engine::Guid::NewGuid().ToString('D')) {}

AutoEvent::AutoEvent(std::string eventId, std::function<void()> action)
    : EventId(std::move(eventId)), Action(std::move(action)) {}

// Does not register the event; that has to be done separately.
void AutoEvent::PostEvent() const {
    services::AdSdk::ShowRewardedVideo(EventId);
}

void AutoEvent::Release() const {
    AdEventManager::ReleaseEvent(*this);
}

}  // namespace game
