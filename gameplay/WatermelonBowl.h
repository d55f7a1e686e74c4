#pragma once
// The bowl on the head: it shows on its second child the face of the highest level reached.
// The lid with its sensors and hold test is WatermelonLid.
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/render/Sprite.h"

namespace game {

class WatermelonBowl : public engine::BehaviourT<WatermelonBowl> {
public:
    std::shared_ptr<engine::Sprite> defaultFace;
    std::shared_ptr<engine::Sprite> trueEndFace;
    std::vector<std::shared_ptr<engine::Sprite>> faces;

    // -1 shows the default face, any other level its face.
    void SetFace(int level);
    void SetTrueEndFace();

private:
    void Show(const std::shared_ptr<engine::Sprite>& sprite);
};

}  // namespace game
