#pragma once
// Draws a sprite at its object's transform. A negative x scale (or flipX) mirrors it.
// The enabled flag follows the behaviour rules: disable and enable hooks, and a disabled
// renderer draws nothing (effect pools read it to find a free entry).
#include <cstdint>
#include <memory>
#include <optional>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/render/ColorAnimatable.h"
#include "engine/render/Sprite.h"

namespace engine {

class SpriteRenderer : public ComponentT<SpriteRenderer>, public ColorAnimatable {
public:
    SpriteRenderer();
    SpriteRenderer(const SpriteRenderer& other);

    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    bool IsEnabledSelf() const override { return enabled_; }

    std::shared_ptr<Sprite> sprite;
    Color color = Color::white();
    int sortingOrder = 0;
    bool flipX = false;
    bool flipY = false;
    // Set: drawn with the canvases instead of the world, over those of a lower sorting
    // order and under those of this order and above (what a screen's overlay must not
    // hide). Still seen through the cameras and cut to their viewports.
    std::optional<int> overlaySortingOrder;

    // Drawn order among equal sorting orders: creation order (a copy is a new creation).
    uint64_t creationIndex() const { return creationIndex_; }
    // The world-space box around the drawn sprite (empty without a sprite).
    Rect bounds() const;

    Color GetAnimatedColor() const override { return color; }
    void SetAnimatedColor(Color c) override { color = c; }

    void OnEnable() override;
    void OnDisable() override;

private:
    bool enabled_ = true;
    uint64_t creationIndex_;
};

}  // namespace engine
