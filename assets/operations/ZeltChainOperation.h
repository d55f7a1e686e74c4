#pragma once
#include "assets/operations/ChainOperationBase.h"

namespace assets {

// A chain on a dependency with the result type TObjectDependency.
template <class T, class TObjectDependency>
class ZeltChainOperation : public detail::ChainOperationBase<T, AsyncOperationHandle<TObjectDependency>> {};

}  // namespace assets
