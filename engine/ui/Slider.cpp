/*
 * Maps a value in a range to anchor positions and a pointer position back to a value. Presses,
 * drags and pushes along the axis end in Set, which clamps, stores, redraws and then notifies.
 * UpdateVisuals writes the 0 to 1 position into the anchors of fill and handle, so their parent
 * rectangle serves as the track that UpdateDrag measures the pointer against. It hides the
 * non-virtual UpdateVisuals of Selectable, so the base's pointer handlers still apply the tint and
 * not the anchors.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

Slider::Slider(const Slider& other)
    : Selectable(other),
      fillRect(other.fillRect),
      handleRect(other.handleRect),
      direction_(other.direction_),
      minValue_(other.minValue_),
      maxValue_(other.maxValue_),
      wholeNumbers_(other.wholeNumbers_),
      value_(other.value_) {}

void Slider::RemapReferences(const CloneMap& map) {
    Selectable::RemapReferences(map);
    map.Remap(fillRect);
    map.Remap(handleRect);
}

void Slider::SetDirection(Direction d) {
    direction_ = d;
    UpdateVisuals();
}
void Slider::SetMinValue(float v) {
    minValue_ = v;
    Set(value_, true);
    UpdateVisuals();
}
void Slider::SetMaxValue(float v) {
    // Set redraws only when the value itself changes, yet a new bound moves the same value along
    // the track: 5 sits halfway in 0 to 10 but a quarter of the way in 0 to 20. Hence the extra
    // UpdateVisuals.
    maxValue_ = v;
    Set(value_, true);
    UpdateVisuals();
}
void Slider::SetWholeNumbers(bool v) {
    wholeNumbers_ = v;
    Set(value_, true);
    UpdateVisuals();
}

float Slider::ClampValue(float v) const {
    float lo = std::min(minValue_, maxValue_), hi = std::max(minValue_, maxValue_);
    v = Mathf::Clamp(v, lo, hi);
    if (wholeNumbers_) v = std::round(v);
    return v;
}

float Slider::value() const { return wholeNumbers_ ? std::round(value_) : value_; }
void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

void Slider::Set(float v, bool notify) {
    float next = ClampValue(v);
    if (value_ == next) return;
    value_ = next;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(value_);
}

float Slider::normalizedValue() const {
    if (Mathf::Approximately(minValue_, maxValue_)) return 0;
    return Mathf::InverseLerp(minValue_, maxValue_, value());
}

void Slider::SetNormalizedValue(float v) { SetValue(Mathf::Lerp(minValue_, maxValue_, v)); }

void Slider::UpdateVisuals() {
    float n = normalizedValue();
    int a = axis();
    if (RectTransform* fill = fillRect.get()) {
        Vector2 amin = fill->anchorMin(), amax = fill->anchorMax();
        if (a == 0) {
            // With n at 0.3 a normal fill spans 0 to 0.3 and a reversed one 0.7 to 1; the anchors
            // of the other axis keep their values.
            amin.x = reverse() ? 1 - n : 0;
            amax.x = reverse() ? 1 : n;
        } else {
            amin.y = reverse() ? 1 - n : 0;
            amax.y = reverse() ? 1 : n;
        }
        fill->SetAnchors(amin, amax);
    }
    if (RectTransform* handle = handleRect.get()) {
        Vector2 amin = handle->anchorMin(), amax = handle->anchorMax();
        float at = reverse() ? 1 - n : n;
        if (a == 0) amin.x = amax.x = at;
        else amin.y = amax.y = at;
        handle->SetAnchors(amin, amax);
    }
}

RectTransform* Slider::ClickRect() const {
    if (RectTransform* h = handleRect.get())
        if (RectTransform* p = h->parentRect()) return p;
    if (RectTransform* f = fillRect.get())
        if (RectTransform* p = f->parentRect()) return p;
    return rectTransform();
}

void Slider::UpdateDrag(const PointerEventData& eventData, Camera* cam) {
    RectTransform* clickRect = ClickRect();
    if (!clickRect) return;
    Rect r = clickRect->rect();
    float size = axis() == 0 ? r.width : r.height;
    if (size <= 0) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(clickRect, eventData.position, cam, local)) return;
    // From here positions count from the lower left corner of the track: 50 along a width of 200
    // gives 0.25, or 0.75 when reversed.
    local -= r.min();
    Vector2 pos = local - offset_;
    float v = Mathf::Clamp01((axis() == 0 ? pos.x : pos.y) / size);
    SetNormalizedValue(reverse() ? 1 - v : v);
}

void Slider::OnPointerDown(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left || !IsInteractable()) return;
    Selectable::OnPointerDown(eventData);
    // A slider follows the finger from the first pixel.
    eventData.useDragThreshold = false;
    offset_ = Vector2::zero();
    RectTransform* handle = handleRect.get();
    // A press on the handle only records the grab point and leaves the value alone; a press
    // elsewhere moves the value to the pointer at once, with no offset.
    if (handle && RectTransformUtility::RectangleContainsScreenPoint(handle, eventData.position, eventData.enterEventCamera())) {
        Vector2 local;
        if (RectTransformUtility::ScreenPointToLocalPointInRectangle(handle, eventData.position, eventData.pressEventCamera(), local))
            offset_ = local;
    } else {
        UpdateDrag(eventData, eventData.pressEventCamera());
    }
}

void Slider::OnDrag(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left || !IsInteractable()) return;
    UpdateDrag(eventData, eventData.pressEventCamera());
}

bool Slider::OnMove(Vector2 direction) {
    const float along = axis() == 0 ? direction.x : direction.y;
    const float across = axis() == 0 ? direction.y : direction.x;
    if (along == 0 || std::fabs(across) > std::fabs(along)) return false;
    // Taken although nothing moves, so the focus stays on the control.
    if (!IsInteractable()) return true;
    float step = wholeNumbers_ ? 1.0f : (maxValue_ - minValue_) * 0.1f;
    // A reversed slider flips the sign: from 0.5 in a range of 0 to 1, a push to the right gives
    // 0.6 left to right and 0.4 right to left.
    SetValue(value() + ((along > 0) != reverse() ? step : -step));
    return true;
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    // Assigned directly, so bringing the value into range raises no event.
    value_ = ClampValue(value_);
    UpdateVisuals();
}

}  // namespace engine
