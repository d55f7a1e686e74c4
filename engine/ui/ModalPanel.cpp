/*
 * Keeps the keyboard and gamepad focus of a panel and turns pushes and presses into calls on its
 * controls. Being enabled or disabled registers the panel with the current UISystem or removes it,
 * and the UISystem answers which one is topmost. Navigate and Submit start from focused(), which
 * replaces a focus that no longer holds, while Back goes straight to its own control. Positions
 * are compared as screen rectangles.
 */
#include "engine/ui/ModalPanel.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicDrawContext.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UISystem.h"

namespace engine {

ModalPanel* ModalPanel::Topmost() {
    UISystem* ui = UISystem::Current();
    return ui ? ui->topmostModal() : nullptr;
}

void ModalPanel::OnEnable() {
    if (UISystem* ui = UISystem::Current()) ui->Register(this);
}

void ModalPanel::OnDisable() {
    if (UISystem* ui = UISystem::Current()) ui->Unregister(this);
}

void ModalPanel::RemapReferences(const CloneMap& map) { map.Remap(backControl); }

std::vector<Selectable*> ModalPanel::Controls() const {
    std::vector<Selectable*> out;
    for (Selectable* s : gameObject()->GetComponentsInChildren<Selectable>())
        if (s->IsInteractable() && s->navigable && s->gameObject()->GetComponentInParent<ModalPanel>() == this)
            out.push_back(s);
    return out;
}

// Although const, this stores the control it falls back to, so later calls keep returning that one
// while it stays valid.
Selectable* ModalPanel::focused() const {
    // A control that cannot be pressed for now (a request pending) keeps the focus, so a
    // second press does not land on its neighbour.
    if (Selectable* f = focused_.get();
        f && f->IsActive() && f->navigable && f->gameObject()->GetComponentInParent<ModalPanel>() == this)
        return f;
    auto controls = Controls();
    // The first in reading order: the topmost, then the leftmost.
    Selectable* first = nullptr;
    Vector2 firstAt;
    for (Selectable* c : controls) {
        Rect r = ScreenRectOf(*c);
        Vector2 at(r.x, r.yMax());
        // Tops within half a pixel count as one row, so rounding does not decide the order: after
        // a control at (50, 400.3), one at (20, 400.0) wins by being further left.
        if (!first || at.y > firstAt.y + 0.5f || (std::fabs(at.y - firstAt.y) <= 0.5f && at.x < firstAt.x)) {
            first = c;
            firstAt = at;
        }
    }
    focused_ = first;
    return first;
}

// The control is not checked here; focused() tests it on the next read and picks another if it
// does not qualify.
void ModalPanel::Focus(Selectable* control) { focused_ = control; }

Rect ModalPanel::ScreenRectOf(const Selectable& control) {
    GraphicDrawContext ctx;
    if (UISystem* ui = UISystem::Current()) ctx.frameSize = ui->screenSize();
    // The search passes over canvases without an event camera and stops at the first ancestor
    // canvas that gives one.
    for (GameObject* g = control.gameObject(); g && !ctx.camera; g = g->parent())
        if (auto* c = g->GetComponent<Canvas>()) ctx.camera = c->eventCamera();
    // The bounds start inverted so that the first corner sets all four; taking the extremes of the
    // corners also covers a rotated control.
    float x0 = std::numeric_limits<float>::max(), y0 = x0, x1 = -x0, y1 = -x0;
    for (const Vector3& corner : control.rectTransform()->GetWorldCorners()) {
        Vector2 p = ctx.WorldToScreen(corner);
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

void ModalPanel::Navigate(Vector2 direction) {
    Selectable* from = focused();
    if (!from || direction.sqrMagnitude() == 0) return;
    if (from->OnMove(direction)) return;
    const Vector2 dir = direction.normalized();
    const Vector2 origin = ScreenRectOf(*from).center();
    Selectable* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (Selectable* s : Controls()) {
        if (s == from) continue;
        Vector2 d = ScreenRectOf(*s).center() - origin;
        // Splits the offset into its length along the push and its distance to the side of it.
        float along = Vector2::Dot(d, dir);
        float across = std::fabs(d.x * dir.y - d.y * dir.x);
        // Only what lies that way (within 45 degrees); straight ahead beats a nearer
        // control off to the side.
        if (along <= 0.5f || across > along) continue;
        // Sideways distance counts double. For a push to the right, a control at offset (100, 20)
        // scores 140 and one at (80, 40) scores 160, so the first wins though it is farther away.
        float score = along + 2.0f * across;
        if (score < bestScore) {
            bestScore = score;
            best = s;
        }
    }
    if (best) focused_ = best;
}

void ModalPanel::Submit() {
    if (Selectable* f = focused()) f->OnSubmit();
}

bool ModalPanel::Back() {
    Selectable* back = backControl.get();
    if (!back || !back->IsInteractable()) return false;
    back->OnSubmit();
    return true;
}

}  // namespace engine
