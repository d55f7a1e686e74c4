#include "assets/initialization/Timer.h"

#include "engine/core/EngineServices.h"

namespace assets {

engine::Event<>& Timer::Ticked() {
    // Wrapped in a type of its own: a bare Event<> slot would be shared with any other.
    struct TickedEvent {
        engine::Event<> event;
    };
    return engine::EngineServices::Current().Get<TickedEvent>().event;
}

}  // namespace assets
