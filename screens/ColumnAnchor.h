#pragma once
// Places a HUD node in one part of the screen layout (see ScreenLayout): the left column,
// the right column or the middle, at an anchor point of that part. The node's parent
// covers its whole canvas. Optionally the node is scaled down to the part's width, or, when
// the HUD lies over the field, so that its top stays under the bowl.
#include "engine/core/Behaviour.h"
#include "engine/math/Vector2.h"

namespace game {

class ColumnAnchor final : public engine::BehaviourT<ColumnAnchor> {
public:
    enum class Area { Left, Right, Middle };

    Area area = Area::Left;
    // The point of the area the node's anchors take (fractions of the area).
    engine::Vector2 anchor{0, 1};
    // The node's anchored position from that point, in canvas units.
    engine::Vector2 position{0, 0};
    // Scaled down (about its pivot) to the area's width less this margin on each side;
    // negative for no width fit.
    float fitWidthMargin = -1;
    // When the HUD lies over the field: the height above the field's bottom, as a fraction
    // of the field's height, that the node's top keeps under (the bowl's underside); 0 for
    // none.
    float underFieldFraction = 0;
    // The smallest scale either fit goes down to.
    float minScale = 0.5f;

    void OnEnable() override;
    void LateUpdate() override;
    void Place();
};

}  // namespace game
