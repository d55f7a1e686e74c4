#pragma once
// The loosely typed argument list every platform operation and host call takes: strings,
// integers and booleans; an empty value stands for a null argument.
#include <vector>

#include "engine/core/Value.h"

namespace services {

using PlatformArgs = std::vector<engine::Value>;

}  // namespace services
