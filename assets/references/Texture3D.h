#pragma once
// The engine has no volume textures; this names the kind so that references to such assets
// can be declared and validated. No asset of it exists in this system.
namespace assets {

class Texture3D {};

}  // namespace assets
