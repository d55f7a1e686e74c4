#pragma once
// An object that stands for its runtime key in every lookup (asset references do).
#include "assets/database/KeyObject.h"

namespace assets {

class IZeltKeyEvaluator {
public:
    virtual ~IZeltKeyEvaluator() = default;

    virtual KeyObject RuntimeKey() const = 0;
    virtual bool RuntimeKeyIsValid() const = 0;
};

}  // namespace assets
