#pragma once
#include "assets/operations/ChainOperationBase.h"

namespace assets {

// A chain on a dependency of any result type.
template <class T>
class ChainOperationTypelessDepedency : public detail::ChainOperationBase<T, AsyncOperationHandle<>> {};

}  // namespace assets
