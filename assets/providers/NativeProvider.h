#pragma once

namespace assets {

// Kept for completeness of the provider family; it is neither a provider nor registered.
class NativeProvider {};

}  // namespace assets
