/*
 * Puts a level's face, the default face or the true-ending face on the bowl's second child, all
 * through Show.
 */
#include "gameplay/WatermelonBowl.h"

#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"

namespace game {

void WatermelonBowl::Show(const std::shared_ptr<engine::Sprite>& sprite) {
    engine::Transform* t = transform();
    if (t->childCount() < 2) return;
    if (auto* renderer = t->GetChild(1)->gameObject()->GetComponent<engine::SpriteRenderer>())
        renderer->sprite = sprite;
}

void WatermelonBowl::SetFace(int level) {
    if (level == -1) {
        Show(defaultFace);
        return;
    }
    // A level without a face leaves the current one in place; with 5 faces, 4 is the last level
    // accepted.
    if (level < 0 || level >= int(faces.size())) return;
    Show(faces[size_t(level)]);
}

void WatermelonBowl::SetTrueEndFace() {
    Show(trueEndFace);
}

}  // namespace game
