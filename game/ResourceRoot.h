#pragma once
// Where an installed game finds its resources: beside its binary, in the data directory of
// the install prefix (bin/melonbowl -> share/melonbowl/resources, and the art its build baked
// in share/melonbowl/baked-art), wherever the install was moved. The build tree's binary
// keeps the checkout's resource folder and its build's art.

namespace game {

// Points the resource store at the installed resources, and the art cache at the installed
// art, when the binary runs from an install (or an unpacked package). MB_RESOURCES in the
// environment still wins for the resources.
void UseInstalledResources(const char* argv0);

}  // namespace game
