/*
 * Keeps a list of options with one chosen index and builds the open list from scratch each time it
 * is shown. Show creates a full-canvas blocker with the list and its rows inside it; a row click
 * goes through Choose, which closes the list and then sets the value. Value changes funnel through
 * Set, which clamps, refreshes the caption and notifies, while the option setters adjust the value
 * silently.
 */
#include "engine/ui/Dropdown.h"

#include <algorithm>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/ModalPanel.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

// Members are copied one by one, so a new setting has to be added here to survive cloning.
Dropdown::Dropdown(const Dropdown& other)
    : Selectable(other),
      captionText(other.captionText),
      captionImage(other.captionImage),
      itemHeight(other.itemHeight),
      options_(other.options_),
      value_(other.value_) {}

void Dropdown::RemapReferences(const CloneMap& map) {
    Selectable::RemapReferences(map);
    map.Remap(captionText);
    map.Remap(captionImage);
}

void Dropdown::SetOptions(std::vector<OptionData> options) {
    options_ = std::move(options);
    // With value 4 and three new options the value becomes 2; with none it becomes 0. Listeners
    // are not told.
    value_ = std::clamp(value_, 0, std::max(int(options_.size()) - 1, 0));
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (auto& t : texts) options_.emplace_back(t);
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<OptionData>& options) {
    options_.insert(options_.end(), options.begin(), options.end());
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    options_.clear();
    value_ = 0;
    RefreshShownValue();
}

void Dropdown::SetValue(int v) { Set(v, true); }
void Dropdown::SetValueWithoutNotify(int v) { Set(v, false); }

void Dropdown::Set(int v, bool notify) {
    if (options_.empty() || v == value_) return;
    int next = std::clamp(v, 0, int(options_.size()) - 1);
    // Checked again after clamping: asking for 9 while the last of three options is chosen gives 2
    // again, which is no change.
    if (next == value_) return;
    value_ = next;
    // The caption is updated before listeners run, so they see the new state.
    RefreshShownValue();
    if (notify) onValueChanged.Invoke(value_);
}

void Dropdown::RefreshShownValue() {
    const OptionData* data = options_.empty() ? nullptr : &options_[size_t(std::clamp(value_, 0, int(options_.size()) - 1))];
    if (Text* t = captionText.get()) t->SetText(data ? data->text : std::string());
    if (Image* img = captionImage.get()) {
        img->SetSprite(data ? data->image : nullptr);
        img->SetEnabled(data && data->image);
    }
}

void Dropdown::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left || !IsInteractable()) return;
    Show();
}

void Dropdown::OnDisable() {
    // The open list lives under the root canvas rather than under this control, so it has to be
    // removed explicitly.
    Hide();
    Selectable::OnDisable();
}

void Dropdown::Choose(int index) {
    // Closing first lets listeners of the value change find the dropdown collapsed.
    Hide();
    SetValue(index);
}

void Dropdown::Show() {
    if (IsExpanded() || !IsInteractable() || options_.empty()) return;
    Canvas* near = Canvas::Enclosing(gameObject());
    if (!near) return;
    Canvas* root = near->rootCanvas();
    GameObject* canvasObject = root->gameObject();
    Transform* canvasTransform = root->transform();
    // The click handlers hold this reference instead of a raw pointer and check it when they run,
    // as the dropdown may be gone by then.
    Ref<Dropdown> self(this);

    // A transparent sheet over the canvas: a click beside the list closes it.
    GameObject* blocker = GameObject::Create("Blocker", canvasObject);
    auto* brt = RectTransform::Of(blocker);
    brt->SetAnchors(Vector2::zero(), Vector2::one());
    brt->SetSizeDelta(Vector2::zero());
    brt->SetAnchoredPosition(Vector2::zero());
    auto* bimg = blocker->AddComponent<Image>();
    bimg->color = Color::clear();
    auto* bbtn = blocker->AddComponent<Button>();
    bbtn->transition = Transition::None;
    bbtn->navigable = false;
    bbtn->onClick.Subscribe([self] {
        if (Dropdown* d = self.get()) d->Hide();
    });
    blocker_ = blocker;
    // The open list holds the input until it closes; Back closes it as a click beside it does.
    auto* modal = blocker->AddComponent<ModalPanel>();
    modal->backControl = bbtn;

    // The list hangs from the control's bottom edge, in the root canvas's space.
    auto corners = rectTransform()->GetWorldCorners();
    Vector3 bl = canvasTransform->InverseTransformPoint(corners[0]);
    Vector3 tl = canvasTransform->InverseTransformPoint(corners[1]);
    Vector3 br = canvasTransform->InverseTransformPoint(corners[3]);
    float width = br.x - bl.x;
    // The control may be shown scaled (a panel fitted to a small screen): its rows and
    // labels are scaled alike.
    const float ownHeight = rectTransform()->rect().height;
    // A control 30 units high that shows as 15 in canvas space has scale 0.5, so an itemHeight of
    // 40 gives rows of 20. With itemHeight 0 the shown height of 15 is used directly, already
    // scaled.
    const float shownScale = ownHeight > 0 ? (tl.y - bl.y) / ownHeight : 1.0f;
    float rowHeight = itemHeight > 0 ? itemHeight * shownScale : tl.y - bl.y;
    int count = int(options_.size());
    const float listHeight = rowHeight * float(count);

    // Inside the sheet, which covers the canvas exactly: the same place as on the canvas.
    GameObject* list = GameObject::Create("Dropdown List", blocker);
    auto* lrt = RectTransform::Of(list);
    // The root canvas has a centred pivot, so its local origin is the sheet's centre and the
    // canvas-space corners serve as anchored positions unchanged.
    lrt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    // Below the control, or above it when the screen ends first.
    const Rect canvasRect = RectTransform::Of(canvasObject)->rect();
    // With the control from -250 to -220, a list of 100 and a canvas bottom at -300, the list
    // would reach -350, so it opens upward to -120. If neither side has room it stays below.
    const bool above = bl.y - listHeight < canvasRect.yMin() && tl.y + listHeight <= canvasRect.yMax();
    lrt->SetPivot({0, above ? 0.0f : 1.0f});
    lrt->SetSizeDelta({width, listHeight});
    lrt->SetAnchoredPosition({bl.x, above ? tl.y : bl.y});
    auto* limg = list->AddComponent<Image>();
    limg->color = Color(0.2f, 0.2f, 0.2f, 1);
    list_ = list;

    Text* caption = captionText.get();
    // Adding 0.5 before truncating rounds to the nearest size, and the floor of 1 keeps tiny
    // scales from giving zero.
    int fontSize = std::max(1, int(float(caption ? caption->fontSize() : 14) * shownScale + 0.5f));
    Color textColor = caption ? caption->color : Color::black();
    for (int i = 0; i < count; ++i) {
        GameObject* item = GameObject::Create("Item " + std::to_string(i) + ": " + options_[size_t(i)].text, list);
        auto* irt = RectTransform::Of(item);
        irt->SetAnchors({0, 1}, {1, 1});
        irt->SetPivot({0.5f, 1});
        irt->SetSizeDelta({-2, rowHeight - 2});
        // Rows of 20 are drawn 18 high at -1, -21, -41 and so on, which leaves a gap of 2 between
        // neighbours.
        irt->SetAnchoredPosition({0, -rowHeight * float(i) - 1});
        auto* iimg = item->AddComponent<Image>();
        iimg->color = i == value_ ? Color(0.85f, 0.9f, 1.0f, 1) : Color::white();
        auto* ibtn = item->AddComponent<Button>();
        // The index is fixed when the row is built; Set clamps it against the options present at
        // the click.
        ibtn->onClick.Subscribe([self, i] {
            if (Dropdown* d = self.get()) d->Choose(i);
        });
        if (i == value_) modal->Focus(ibtn);
        GameObject* label = GameObject::Create("Item Label", item);
        auto* trt = RectTransform::Of(label);
        trt->SetAnchors(Vector2::zero(), Vector2::one());
        trt->SetSizeDelta({-20, 0});
        trt->SetAnchoredPosition(Vector2::zero());
        auto* text = label->AddComponent<Text>();
        text->SetText(options_[size_t(i)].text);
        text->SetFontSize(fontSize);
        text->color = textColor;
        text->alignment = TextAnchor::MiddleLeft;
        text->raycastTarget = false;
    }
}

void Dropdown::Hide() {
    if (GameObject* l = list_.get()) Destroy(l);
    if (GameObject* b = blocker_.get()) Destroy(b);
    // Cleared at once, so IsExpanded is false as soon as Hide returns and a second call finds
    // nothing to destroy.
    list_ = nullptr;
    blocker_ = nullptr;
}

}  // namespace engine
