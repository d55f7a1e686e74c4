/*
 * Disables and clears the image once, in Awake, so a later change to it is not undone.
 */
#include "platform/ADHideImage.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"

namespace game {

void ADHideImage::Awake() {
    auto* image = gameObject()->GetComponent<engine::Image>();
    if (!image) image = gameObject()->AddComponent<engine::Image>();
    image->SetEnabled(false);
    image->color = engine::Color(0, 0, 0, 0);
}

}  // namespace game
