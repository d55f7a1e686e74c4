#include "assets/initialization/Timer.h"

#include "engine/core/EngineServices.h"

namespace assets {

engine::Event<>& Timer::Ticked() {
    return engine::EngineServices::Current().Get<engine::Event<>>();
}

}  // namespace assets
