#pragma once
// Small makers the scene builders share: art, sprites, interface nodes, the synthesized
// clips and the collider outlines drawn by the artist.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "audio/GameSounds.h"
#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/ui/TextAnchor.h"
#include "screens/ColumnAnchor.h"

namespace engine {
class Button;
class PolygonCollider2D;
class Image;
class Sprite;
class SpriteRenderer;
class Text;
class AnimationClip;
class AnimatorController;
}  // namespace engine

namespace game::scene {

// Outlines in the artist's units: pieces in canvas half-units, bowl and lids in width units.
using Outline = std::vector<std::vector<engine::Vector2>>;

// The anchors the screens use most, and the ink of their texts.
inline const engine::Vector2 kCenter{0.5f, 0.5f};
inline const engine::Vector2 kTop{0.5f, 1};
inline const engine::Color kInk = engine::Color::FromHex(0x3A2418);
// The light of the panels, round dark texts over art.
inline const engine::Color kCream = engine::Color::FromHex(0xFFF6E0);
struct PieceShapes {
    std::vector<Outline> normal, hard;  // by level
    Outline bowl, lidNormal, lidHard;
};
// Read from resources/data/piece_shapes.json (once per resource folder). An entry that is
// missing or cannot be read is an empty outline, logged naming the file and the entry.
const PieceShapes& Shapes();
// `outline`, or when it is empty a box around the art's bounds, in units of `unit` local
// units, so a piece without its outline still rests on the bowl.
Outline OutlineOrBounds(const Outline& outline, const std::shared_ptr<engine::Sprite>& art, float unit);
// The same for a container: a floor and two walls inside the art's bounds, so what lands in
// it stays there.
Outline CupOrBounds(const Outline& outline, const std::shared_ptr<engine::Sprite>& art, float unit);

// Sets the collider's paths from an outline given in units of `unit` local units.
void SetOutline(engine::PolygonCollider2D* collider, const Outline& outline, float unit);

// Piece sprites are 256 pixels at 100 per unit: one canvas half-unit is 1.28 units.
inline constexpr float kPieceHalfCanvas = 1.28f;
// The collider of the piece of `level` in a mode: its shipped outline, else a box around
// its art.
void SetPieceOutline(engine::PolygonCollider2D* collider, bool hard, int level,
                     const std::shared_ptr<engine::Sprite>& art);

// Every clip of the game, synthesized once per engine services.
const GameSoundSet& Sounds();
engine::AudioClipPtr Clip(std::string_view name);

// The sprite of an SVG under resources/art ("pieces/normal_0"), or the placeholder.
std::shared_ptr<engine::Sprite> Art(std::string_view path);

// A world object drawing a sprite.
engine::GameObject* SpriteObject(const std::string& name, engine::GameObject* parent, std::string_view art,
                                 engine::Vector3 localPosition, float scale, int sortingOrder);

// Around a background picture: a plain field of its sky colour far above and beside it and,
// when `ground` is given, of its ground colour far below it, so that no screen shape and no
// camera move shows where the picture ends.
void Surround(engine::GameObject* background, engine::Color sky, const engine::Color* ground);

// Interface nodes. Positions and sizes are canvas units of a 1080 x 1920 reference screen.
engine::GameObject* UiCanvas(const std::string& name, int sortingOrder);
engine::GameObject* UiNode(const std::string& name, engine::GameObject* parent, engine::Vector2 anchor,
                           engine::Vector2 position, engine::Vector2 size);
// A node stretched over its whole parent.
engine::GameObject* UiFill(const std::string& name, engine::GameObject* parent);
engine::Image* UiImage(const std::string& name, engine::GameObject* parent, std::string_view art,
                       engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size);
engine::Image* UiPanel(const std::string& name, engine::GameObject* parent, engine::Color color);
// A panel: the framed card art, sliced so its border keeps its width at any size, kept
// inside the screen (see PanelFit). Its inner border lies kFrameInset units inside.
inline constexpr float kFrameInset = 30;
engine::Image* UiFrame(const std::string& name, engine::GameObject* parent, engine::Vector2 anchor,
                       engine::Vector2 position, engine::Vector2 size);
engine::Text* UiText(const std::string& name, engine::GameObject* parent, const std::string& text,
                     int fontSize, engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size,
                     engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter,
                     engine::Color color = engine::Color::white());
engine::Button* UiButton(const std::string& name, engine::GameObject* parent, std::string_view art,
                         const std::string& label, engine::Vector2 anchor, engine::Vector2 position,
                         engine::Vector2 size, std::function<void()> onClick);

// Makes `panel` modal while shown: it holds the pointer, the keyboard and the gamepad (see
// engine::ModalPanel). `backButton` names the button among its descendants that Esc and
// the gamepad's B press; empty: the panel has none.
void Modal(engine::GameObject* panel, std::string_view backButton = {});

// A text drawn over scenery rather than on a panel: it gets an outline in the opposite of
// its own colour (the ink's dark brown round a light text, cream round a dark one), so it
// reads over any art behind it.
engine::Text* OverArt(engine::Text* text);

// A node of a canvas held over `target` (plus `offset`, world units) as the camera shows it
// (see PinToWorld); its children hide while the target is not shown.
engine::GameObject* Pinned(const std::string& name, engine::GameObject* canvas, engine::GameObject* target,
                           engine::Vector3 offset);

// Keeps a node at `anchor` of one part of the screen layout (see ColumnAnchor); a
// non-negative `fitWidthMargin` also scales it down to that part's width.
ColumnAnchor* Anchored(engine::GameObject* node, ColumnAnchor::Area area, engine::Vector2 anchor,
                       engine::Vector2 position, float fitWidthMargin = -1);

// Keeps a text (or a button's label) in the selected language: the entry of the game's
// string table, with "{0}", "{1}" ... taken from `args`.
engine::Text* Localized(engine::Text* text, const std::string& entry, std::vector<std::string> args = {});
engine::Button* Localized(engine::Button* button, const std::string& entry);

// An animator controller idling in "Idle", with one clip per trigger that returns to it.
std::shared_ptr<engine::AnimatorController> TriggeredController(
    const std::string& name,
    std::vector<std::pair<std::string, std::shared_ptr<engine::AnimationClip>>> clips);

}  // namespace game::scene
