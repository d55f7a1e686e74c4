#pragma once
// The builders of the main scene, one per area, called in this order by BuildMainScene.
#include <string>

#include "engine/math/Vector2.h"
#include "game/scene/SceneContext.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace game {

// The controller, the sound controller and the achievement reporter, with the clips.
void BuildManagers(SceneContext& ctx);
// The camera and the rig whose animations move it between the title and the play field.
void BuildCamera(SceneContext& ctx);
// The piece and lid templates of both modes.
void BuildPieceTemplates(SceneContext& ctx);
// Both play fields: backgrounds, the head with its bowl, the dead zone, the piece
// container, the effect pools and the clear particles.
void BuildPlayField(SceneContext& ctx);
// The play-field overlay: hearts, previews, progress rows, teasers, name panel, tutorial
// hint, the pause screen, the heart offer and the quest popup.
void BuildHud(SceneContext& ctx);
// Title screens, game-over screens, true-ending screens and guide popups of both modes.
void BuildScreens(SceneContext& ctx);
// The title's button that watches the best kept game of the mode shown.
void BuildWatchBestButton(SceneContext& ctx);
// The records keeper and the "new record" mark of each game-over screen (after BuildScreens).
void BuildRecords(SceneContext& ctx);
// The line of the selected mode's best emotion, as a text under `parent` (a title canvas).
engine::GameObject* AddRecordsDisplay(engine::GameObject* parent, engine::Vector2 anchor,
                                      engine::Vector2 position);
// The pad controller, the on-screen controls and the how-to-play pictures.
void BuildControls(SceneContext& ctx);
// A node for one thumb's controls at the bottom corner of its side of the screen layout,
// scaled down where it would reach the bowl; children are placed from that corner.
engine::GameObject* ControlCluster(const std::string& name, engine::GameObject* parent, bool right,
                                   engine::Vector2 size);
// The stick layout under `controls`, hidden; returns its root.
engine::GameObject* BuildStickControls(engine::GameObject* controls);
// The host-facing AutoAdSettings and the advertisement components of the end screens.
void BuildAdComponents(SceneContext& ctx);
// The licences panel over every screen, hidden until a settings panel's button opens it.
void BuildLicencesPanel(SceneContext& ctx);
// That button, under `parent` (a settings panel).
engine::Button* AddLicencesButton(engine::GameObject* parent, engine::Vector2 position, engine::Vector2 size);
// The settings managers and panels (title and pause), the how-to-play captions.
void BuildSettings(SceneContext& ctx);
// Hands everything built to the controller and sets what shows at start.
void WireGameManager(SceneContext& ctx);

}  // namespace game
