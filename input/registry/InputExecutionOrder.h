#pragma once

namespace game {

// On-screen controls post before every ordinary component reads.
inline constexpr int kInputControlExecutionOrder = -1000000;

}  // namespace game
