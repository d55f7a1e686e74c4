/*
 * Works out where each child goes from its angle and radius, and how much room the group needs.
 * Both size queries and both layout passes lead to Place, which sorts the children into centre,
 * ring and fixed and hands them to PlaceChild. During a size query m_CalculateContentSize is set,
 * and Place then also gathers Bounds and writes m_ContentSize. The children are moved in either
 * case, because the extent is read from their new positions.
 */
#include "input/layout/CircleLayoutGroup.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/math/Quaternion.h"
#include "input/layout/CircleLayoutElement.h"

namespace game {

namespace {
constexpr float kDegToRad = 0.017453292f;

// The child's element when it has an enabled one.
CircleLayoutElement* ElementOf(engine::RectTransform* child) {
    auto* e = child->gameObject()->GetComponent<CircleLayoutElement>();
    return e && e->IsActiveAndEnabled() ? e : nullptr;
}
}  // namespace

// Starts inside out, so the first corner becomes both min and max. Without a corner, max - min
// would be minus infinity, which is why `any` is tested first.
struct CircleLayoutGroup::Bounds {
    engine::Vector2 min{std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity()};
    engine::Vector2 max{-std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()};
    bool any = false;
};

template <class T>
void CircleLayoutGroup::Set(T& field, T v) {
    field = v;
    SetDirty();
}

void CircleLayoutGroup::SetRadius(float v) {
    Set(radius, std::max(0.0f, v));
}
void CircleLayoutGroup::SetStartAngle(float v) {
    Set(startAngle, v);
}
void CircleLayoutGroup::SetAngleRange(float v) {
    Set(angleRange, std::clamp(v, 0.0f, 360.0f));
}
void CircleLayoutGroup::SetClockwise(bool v) {
    Set(clockwise, v);
}
void CircleLayoutGroup::SetFirstElementAttachToStart(bool v) {
    Set(firstElementAttachToStart, v);
}
void CircleLayoutGroup::SetLastElementAttachToEnd(bool v) {
    Set(lastElementAttachToEnd, v);
}
void CircleLayoutGroup::SetControlChildRotation(bool v) {
    Set(controlChildRotation, v);
}
void CircleLayoutGroup::SetRotationOffset(float v) {
    Set(rotationOffset, v);
}

void CircleLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    // The flag must be down again before the layout passes, or they would gather bounds and
    // overwrite the size too.
    m_CalculateContentSize = true;
    Place();
    m_CalculateContentSize = false;
    SetLayoutInputForAxis(m_ContentSize.x, m_ContentSize.x, 1, 0);
    SetLayoutInputForAxis(m_ContentSize.y, m_ContentSize.y, 1, 1);
}

void CircleLayoutGroup::CalculateLayoutInputVertical() {
    CalculateLayoutInputHorizontal();
}

void CircleLayoutGroup::SetLayoutHorizontal() {
    Place();
}

void CircleLayoutGroup::SetLayoutVertical() {
    Place();
}

void CircleLayoutGroup::Place() {
    if (m_RectChildren.empty()) {
        if (m_CalculateContentSize)
            m_ContentSize = {float(std::max(0, m_Padding.horizontal())),
                             float(std::max(0, m_Padding.vertical()))};
        return;
    }
    std::vector<engine::RectTransform*> centre, fixed, ring;
    for (const auto& ref : m_RectChildren) {
        engine::RectTransform* child = ref.get();
        if (!child || !child->gameObject()) continue;
        CircleLayoutElement* e = ElementOf(child);
        if (e && e->m_IgnoreLayout) continue;
        // The order decides between flags: a child marked as centre goes there even when it also
        // asks for its own angle.
        if (e && e->centerElement)
            centre.push_back(child);
        else if (e && e->ignoreLayoutAngle)
            fixed.push_back(child);
        else
            ring.push_back(child);
    }
    if (centre.size() > 1)
        engine::Log::Warning("CircleLayoutGroup: Found " + std::to_string(centre.size()) +
                             " center elements. Only the first one will be used as center.");

    // The circle's centre is the group's top-left corner.
    if (engine::RectTransform* own = rectTransform(); own && own->pivot() != engine::Vector2(0, 1))
        own->SetPivot({0, 1});

    Bounds bounds;
    Bounds* gather = m_CalculateContentSize ? &bounds : nullptr;
    const engine::Quaternion controlled = engine::Quaternion::EulerZ(rotationOffset);
    auto ringRotation = [&](engine::RectTransform* child) {
        CircleLayoutElement* e = ElementOf(child);
        const bool rotate = controlChildRotation && !(e && e->ignoreControlRotate);
        child->transform()->SetLocalRotation(rotate ? controlled : engine::Quaternion::identity());
    };
    auto radiusOf = [&](engine::RectTransform* child) {
        CircleLayoutElement* e = ElementOf(child);
        return e && e->ignoreLayoutRadius ? e->radius : radius;
    };

    if (!centre.empty()) {
        PlaceChild(centre.front(), 0, 0, gather);
        ringRotation(centre.front());
    }

    if (const size_t n = ring.size(); n > 0) {
        // d counts the slots on the arc, with a free one for each end not attached. Four children
        // with the defaults give d = 4 + 0 + 1 = 5 and a step of 360 / 4 = 90, so the free last
        // slot keeps the fourth child off the first. With d = 1 the step stays 0 instead of
        // dividing by 0.
        const size_t d = n + (firstElementAttachToStart ? 0 : 1) + (lastElementAttachToEnd ? 0 : 1);
        const float step = d >= 2 ? angleRange / float(d - 1) : 0.0f;
        const bool attached = clockwise ? firstElementAttachToStart : lastElementAttachToEnd;
        // The sweep starts at -startAngle, or one step later when that end is free. Four children
        // with the defaults get -90, 0, 90, 180: top, right, bottom, left. Counter-clockwise they
        // are taken from the last, at 0, 90, 180, 270, so the first child ends at the top again.
        float angle = attached ? -startAngle : step - startAngle;
        for (size_t i = 0; i < n; ++i) {
            engine::RectTransform* child = clockwise ? ring[i] : ring[n - 1 - i];
            PlaceChild(child, angle, radiusOf(child), gather);
            ringRotation(child);
            angle += step;
        }
    }

    for (engine::RectTransform* child : fixed) {
        CircleLayoutElement* e = ElementOf(child);
        PlaceChild(child, e->eulerAngle, radiusOf(child), gather);
        // Unlike in the ring, the child turns with its own angle, and it keeps its present
        // rotation when the group does not control it.
        if (controlChildRotation && !e->ignoreControlRotate)
            child->transform()->SetLocalRotation(engine::Quaternion::EulerZ(e->eulerAngle + rotationOffset));
    }

    if (m_CalculateContentSize) {
        // The children's extent enters the size, so a parent layout or a size fitter makes
        // room for the whole ring rather than for the padding alone.
        engine::Vector2 extent = bounds.any ? bounds.max - bounds.min : engine::Vector2::zero();
        m_ContentSize = {std::max(0.0f, float(m_Padding.horizontal()) + extent.x),
                         std::max(0.0f, float(m_Padding.vertical()) + extent.y)};
    }
}

void CircleLayoutGroup::PlaceChild(engine::RectTransform* child, float angle, float r, Bounds* bounds) {
    const engine::Rect size = child->rect();
    const engine::Vector2 pivot = child->pivot();
    const float theta = angle * kDegToRad;
    // With a pivot in the middle the child's centre lands on the circle: width 100, r 200 and
    // angle 0 give left = 200 - 50 = 150.
    const float left = r * std::cos(theta) - size.width * (1 - pivot.x);
    const float top = r * std::sin(theta) - size.height * pivot.y;
    SetChildAlongAxis(child, 0, left);
    SetChildAlongAxis(child, 1, top);
    if (!bounds) return;
    // Read after both axes are set, since the bounds need the new position. The corners are only
    // shifted, so a turned child counts with its unturned rectangle.
    const engine::Vector2 at = child->anchoredPosition();
    for (const engine::Vector3& corner : child->GetLocalCorners()) {
        const engine::Vector2 p{corner.x + at.x, corner.y + at.y};
        bounds->min = {std::min(bounds->min.x, p.x), std::min(bounds->min.y, p.y)};
        bounds->max = {std::max(bounds->max.x, p.x), std::max(bounds->max.y, p.y)};
    }
    bounds->any = true;
}

}  // namespace game
