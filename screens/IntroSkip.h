#pragma once
// The skip button's action: the intro of the shown title screen ends at once, and the
// operations its remaining animation events would have called run now, in their order
// (the rest of "intro", the title watermelon's fall, then all of "fall"), so the game
// starts in the state the whole intro leaves.
namespace game {

inline constexpr const char* kIntroState = "intro";
inline constexpr const char* kFallState = "fall";

// False when no intro was playing (nothing is done then).
bool SkipIntro();

}  // namespace game
