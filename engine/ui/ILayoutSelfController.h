#pragma once
#include "engine/ui/ILayoutController.h"

namespace engine {

// A controller that sizes its own rectangle; it runs before the groups on its object.
class ILayoutSelfController : public ILayoutController {};

}  // namespace engine
