#pragma once
// The engine packs no sprite atlases; this names the kind so that an atlased-sprite
// reference can tell one apart. No asset of it exists in this system.
namespace assets {

class SpriteAtlas {};

}  // namespace assets
