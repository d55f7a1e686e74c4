#pragma once
// The new-block panels: each one stops the game until the player closes it. Levels asked
// for while a panel is open wait in order and are shown one after the other; the game
// runs again when the last one is closed.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace game {

class ScriptManager : public engine::BehaviourT<ScriptManager> {
public:
    static engine::Ref<ScriptManager> instance;
    // The description line's table entry: the level, then "단계의 새로운 블록 발견했어요" in Korean.
    static constexpr const char* kDescriptionEntry = "newBlock.description";

    engine::Ref<engine::GameObject> ScriptCanvas;
    engine::Ref<engine::Text> blockName;
    engine::Ref<engine::Text> blockDescription;
    std::vector<int> queuedNewBlock;  // oldest first

    void Awake() override;
    void ShowNewBlockScript(int reachLevel);
    void CloseNewBlockPanel();
    const engine::MethodTable* Methods() const override;

private:
    bool isScriptActive = false;
};

}  // namespace game
