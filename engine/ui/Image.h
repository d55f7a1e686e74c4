#pragma once
#include <memory>

#include "engine/math/Rect.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ILayoutElement.h"

namespace engine {

class Sprite;

// A sprite (or a plain colour when it has none) stretched over its rectangle, or a part
// of it when filled. The material's "_ScrollValue" (x, y) offsets the picture inside the
// rectangle, wrapping around, so a scrolled picture moves without leaving its frame.
class Image final : public ComponentT<Image, Graphic>, public ILayoutElement {
public:
    // Sliced: the sprite's border (sliceBorder) keeps its size at the corners and edges
    // while the middle stretches, so a frame stays a frame at any size.
    enum class Type { Simple = 0, Sliced = 1, Filled = 3 };
    enum class FillMethod { Horizontal = 0, Vertical = 1 };
    // Filled from the left (horizontal) or bottom (vertical) edge, or from the other one.
    enum class OriginHorizontal { Left = 0, Right = 1 };
    enum class OriginVertical { Bottom = 0, Top = 1 };

    Image() = default;
    Image(const Image&) = default;

    const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<Sprite> s);

    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    // Sliced: the border of the sprite in its pixels (left, bottom, right, top).
    float sliceBorder[4] = {0, 0, 0, 0};
    // Keep the sprite's proportions inside the rectangle (centred).
    bool preserveAspect = false;

    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float v);

    // Where the picture is drawn in the rectangle's local space: the whole rectangle, or
    // the centred part of it the sprite's proportions take.
    Rect drawnRect() const;

    // Sprite pixels per canvas unit (the sprite's pixels per unit over the canvas's).
    float pixelsPerUnit() const;
    // The rectangle takes the sprite's size in canvas units; anchors are collapsed so the
    // size is the size delta.
    void SetNativeSize() override;
    void Draw(const GraphicDrawContext& ctx) const override;

    void CalculateLayoutInputHorizontal() override {}
    void CalculateLayoutInputVertical() override {}
    float minWidth() const override { return 0; }
    float preferredWidth() const override;
    float flexibleWidth() const override { return -1; }
    float minHeight() const override { return 0; }
    float preferredHeight() const override;
    float flexibleHeight() const override { return -1; }
    int layoutPriority() const override { return 0; }

private:
    void DrawSliced(const GraphicDrawContext& ctx, Rect r, Color c) const;

    std::shared_ptr<Sprite> sprite_;
    float fillAmount_ = 1.0f;
};

}  // namespace engine
