#include "assets/initialization/Timer.h"

namespace assets {

engine::Event<>& Timer::Ticked() {
    static engine::Event<> ticked;
    return ticked;
}

}  // namespace assets
