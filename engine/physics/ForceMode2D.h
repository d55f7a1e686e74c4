#pragma once

namespace engine {

// Force: applied over the next step (newtons). Impulse: an instant change of momentum.
enum class ForceMode2D { Force, Impulse };

}  // namespace engine
