#pragma once
#include "engine/ui/ILayoutController.h"

namespace engine {

// A controller that places its children (a layout root extends up through groups).
class ILayoutGroup : public ILayoutController {};

}  // namespace engine
