#pragma once
// A component of the root object without behaviour of its own.
#include "engine/core/Component.h"

namespace assets {

class AssetLoader : public engine::ComponentT<AssetLoader> {};

}  // namespace assets
