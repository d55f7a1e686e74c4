#pragma once
#include "engine/core/Component.h"

namespace game {

// Marks the root object of a composite control (InputBase::Root).
class RootMark final : public engine::ComponentT<RootMark> {};

}  // namespace game
