/*
 * Builds the parts that keep and show records: the recorder object with one "new record" mark for
 * each mode, and the line of text that displays records. The marks are attached to the game-over
 * canvases found in the context, while the display is placed wherever its caller asks.
 */
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/scene/SceneBuilders.h"
#include "game/scene/SceneParts.h"
#include "gameplay/PlayRecorder.h"
#include "screens/RecordsDisplay.h"

namespace game {

using engine::GameObject;
using engine::Vector2;

namespace {

using scene::kCenter;
using scene::kInk;
const engine::Color kRecordGold = engine::Color::FromHex(0xFFB020);

// The mark between the game-over screen's title and its face (on the screen's panel, or on
// the screen itself without one); hidden until the record moves.
GameObject* NewRecordMark(GameObject* gameoverCanvas) {
    // Without a canvas there is no mark, and the recorder's field for that mode stays null.
    if (!gameoverCanvas) return nullptr;
    GameObject* panel = gameoverCanvas;
    // Only direct children are searched, and the last one named "Panel" wins.
    for (const auto& child : gameoverCanvas->children())
        if (child->name() == "Panel") panel = child.get();
    // The text starts empty. Its gold counts as light in OverArt, so it gets the ink outline, 0.14
    // * 50 = 7 wide.
    GameObject* mark = scene::OverArt(scene::UiText("NewRecord", panel, "", 50, kCenter, {0, 465}, {800, 60},
                                                    engine::TextAnchor::MiddleCenter, kRecordGold))
                           ->gameObject();
    mark->SetActive(false);
    return mark;
}

}  // namespace

GameObject* AddRecordsDisplay(GameObject* parent, Vector2 anchor, Vector2 position) {
    engine::Text* text = scene::OverArt(scene::UiText("RecordsDisplay", parent, "", 48, anchor, position,
                                                      {1000, 80}, engine::TextAnchor::MiddleCenter, kInk));
    // The component sits on the text's own object, so hiding that object hides both.
    text->gameObject()->AddComponent<RecordsDisplay>()->text = text;
    return text->gameObject();
}

void BuildRecords(SceneContext& ctx) {
    auto* recorder = GameObject::Create("PlayRecorder")->AddComponent<PlayRecorder>();
    recorder->newRecordMark_normalMode = NewRecordMark(ctx.normal.gameoverCanvas);
    recorder->newRecordMark_hardMode = NewRecordMark(ctx.hard.gameoverCanvas);
}

}  // namespace game
