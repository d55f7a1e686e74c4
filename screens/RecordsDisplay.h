#pragma once
// The title screen's line of records: the best emotion reached in the selected mode, in the
// selected language ("Best emotion: Serenity"). Empty until a game of that mode has ended.
// It follows the mode, the language and the record while it is shown.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}

namespace game {

class RecordsDisplay : public engine::BehaviourT<RecordsDisplay> {
public:
    engine::Ref<engine::Text> text;

    // Shown again (the other mode's line, back from hiding): up to date from its first frame.
    void OnEnable() override { Update(); }
    void Update() override;

    // The line for a mode as it reads now.
    static std::string Line(bool hardMode);

private:
    std::string shown_;
    bool drawn_ = false;
};

}  // namespace game
