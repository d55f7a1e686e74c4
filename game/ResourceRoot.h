#pragma once
// Where an installed game finds its resources: beside its binary, in the data directory of
// the install prefix (bin/melonbowl -> share/melonbowl/resources), wherever the install was
// moved. The build tree's binary keeps the checkout's resource folder.

namespace game {

// Points the resource store at the installed resources when the binary runs from an install
// (or an unpacked package). MB_RESOURCES in the environment still wins.
void UseInstalledResources(const char* argv0);

}  // namespace game
