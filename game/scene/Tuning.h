#pragma once
// Tuning of the play field, chosen by playing.
#include <array>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace game::tuning {

inline constexpr int kLevelCount = 10;

// A dropped piece falls about 3 units in 1 s, clear of the next one hanging at the spawn
// point, and the player cannot flood the bowl faster than pieces settle.
inline constexpr float kBlockSpawnCoolTime = 1.0f;
// Holding a rotate key ticks about seven times a second instead of on every step.
inline constexpr float kRotSoundTerm = 0.15f;
// Hearts paid the first time a level is made in a game: the middle and upper levels, where
// the bowl gets crowded and pieces start to fall out.
inline constexpr std::array<int, kLevelCount> kHeartGainAmount{0, 0, 0, 1, 0, 2, 0, 2, 0, 3};
// Progress icons of levels not reached yet: dark, half-transparent silhouettes.
inline constexpr engine::Color kAbolutionBlockDisableColor{0.15f, 0.13f, 0.2f, 0.55f};

// Piece sizes: level k is kPieceScaleSteps[k] times the level-0 piece, whose 256-pixel
// canvas spans kLevel0Scale * 2.56 units (about 0.9). Small enough that a careful player's
// pile of seven or eight levels fits the bowl; the level-9 piece (about 2.7 units) still
// rests on the bowl's floor (about 5 units wide).
inline constexpr float kLevel0Scale = 0.36f;
inline constexpr std::array<float, kLevelCount> kPieceScaleSteps{1.0f,  1.18f, 1.36f, 1.55f, 1.75f,
                                                                 1.95f, 2.15f, 2.4f,  2.65f, 2.95f};
inline float PieceScale(int level) {
    return kLevel0Scale * kPieceScaleSteps[size_t(level)];
}
// Mass grows with the area, so big pieces push small ones aside and not the other way.
inline float PieceMass(int level) {
    return kPieceScaleSteps[size_t(level)] * kPieceScaleSteps[size_t(level)];
}
inline constexpr float kPieceFriction = 0.5f;
inline constexpr float kPieceBounciness = 0.05f;
inline constexpr float kPieceAngularDrag = 0.6f;

// The head stands low in the field; the bowl on it turns about the head's centre.
inline constexpr engine::Vector3 kHeadPosition{0, -8.0f, 0};
inline constexpr float kHeadScale = 1.6f;
// The bowl (512 x 160 pixels) is about 14 units wide: a basin of about 6.7 units between its
// crests and a drooping brim either side that sheds what lands on it, so a drop is safe
// only over the basin. Its grip keeps pieces on a tilted bowl.
inline constexpr float kBowlScale = 2.85f;
inline constexpr float kBowlFriction = 0.9f;
// Bowl centre above the head's centre: the head's crack line plus the bowl's underside.
inline constexpr float kBowlHeight = 3.3f;

// The dead zone catches what falls past the head, below the camera's view.
inline constexpr engine::Vector3 kDeadZonePosition{0, -20.0f, 0};
inline constexpr float kDeadZoneWidth = 80.0f;

// The camera shows 28 units of height; the title screens stand above the play field, the
// camera's title view centred on their art.
inline constexpr float kCameraOrthographicSize = 14.0f;
inline constexpr float kCameraDepth = -9.824783f;
inline constexpr engine::Vector3 kTitleViewPosition{0, 40.0f, 0};
// The title screen's node stands left of and below the middle of its view, so that its
// watermelon and start piece (at their fixed places on the node) show wholly inside the
// field's width, the start piece under the ribbon of the title art, which is centred in
// the view.
inline constexpr engine::Vector3 kTitleScreenPosition{kTitleViewPosition.x - 2.6f,
                                                      kTitleViewPosition.y - 1.6f, 0};
// Where the title art's middle stands on the title screen's node.
inline constexpr engine::Vector3 kTitleArtOffset{kTitleViewPosition.x - kTitleScreenPosition.x,
                                                 kTitleViewPosition.y - kTitleScreenPosition.y, 0};

inline constexpr int kFogEffectCount = 8;
inline constexpr int kLifeGainEffectCount = 4;
inline constexpr int kHeartSlots = 5;

}  // namespace game::tuning
