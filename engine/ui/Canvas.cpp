/*
 * Links canvases to the UI system and works out which canvas governs an object, a sort or a screen
 * area. The lookups climb the parent chain on each call and cache nothing, so a reparented canvas
 * answers correctly at once. Render mode, camera and pixel rectangle come from the outermost
 * canvas, which UpdateRootRect places; it divides by the scale factor, so that factor has to be
 * set beforehand.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace engine {

void Canvas::OnEnable() {
    if (UISystem* ui = UISystem::Current()) ui->Register(this);
}

void Canvas::OnDisable() {
    if (UISystem* ui = UISystem::Current()) ui->Unregister(this);
}

Canvas* Canvas::Enclosing(GameObject* object) {
    for (GameObject* g = object; g; g = g->parent())
        if (auto* c = g->GetComponent<Canvas>(); c && c->IsActiveAndEnabled()) return c;
    return nullptr;
}

bool Canvas::isRootCanvas() const {
    GameObject* go = gameObject();
    for (GameObject* g = go ? go->parent() : nullptr; g; g = g->parent())
        if (g->GetComponent<Canvas>()) return false;
    return true;
}

Canvas* Canvas::rootCanvas() const {
    // Overwritten at each canvas met on the way up, so the outermost one wins, whether enabled or
    // not.
    Canvas* root = const_cast<Canvas*>(this);
    GameObject* go = gameObject();
    for (GameObject* g = go ? go->parent() : nullptr; g; g = g->parent())
        if (auto* c = g->GetComponent<Canvas>()) root = c;
    return root;
}

Canvas* Canvas::sortingCanvas() const {
    if (overrideSorting) return const_cast<Canvas*>(this);
    GameObject* go = gameObject();
    for (GameObject* g = go ? go->parent() : nullptr; g; g = g->parent())
        if (auto* c = g->GetComponent<Canvas>())
            if (c->overrideSorting || c->isRootCanvas()) return c;
    // Reached only by a root canvas, as a nested one meets at least its root in the loop.
    return const_cast<Canvas*>(this);
}

bool Canvas::drawsThroughCamera() const {
    const Canvas* root = rootCanvas();
    return root->renderMode == RenderMode::ScreenSpaceCamera && root->worldCamera.get() != nullptr;
}

Camera* Canvas::eventCamera() const {
    const Canvas* root = rootCanvas();
    return drawsThroughCamera() ? root->worldCamera.get() : nullptr;
}

Rect Canvas::pixelRect() const { return rootCanvas()->pixelRect_; }

void Canvas::UpdateRootRect(Vector2 screen) {
    if (!isRootCanvas()) return;
    RectTransform* rt = rectTransform();
    Transform* t = transform();
    if (!rt || !t) return;
    Camera* cam = drawsThroughCamera() ? worldCamera.get() : nullptr;
    pixelRect_ = cam ? cam->pixelRect(screen) : Rect(0, 0, screen.x, screen.y);
    // A 1920 by 1080 area at factor 2 becomes 960 by 540 canvas units, and the local scale below
    // brings it back to full size.
    Vector2 size{pixelRect_.width / scaleFactor_, pixelRect_.height / scaleFactor_};
    Vector3 position;
    Quaternion rotation;
    float unitsPerPixel = 1.0f;  // overlays: world units are screen pixels
    if (cam) {
        Transform* ct = cam->transform();
        rotation = ct->rotation();
        position = ct->position() + rotation * Vector3(0, 0, planeDistance);
        // The orthographic size is half the view's height: size 5 over 1000 pixels gives 0.01
        // world units per pixel.
        unitsPerPixel = pixelRect_.height > 0 ? 2.0f * cam->orthographicSize / pixelRect_.height : 1.0f;
    } else {
        position = Vector3(pixelRect_.x + pixelRect_.width * 0.5f, pixelRect_.y + pixelRect_.height * 0.5f, 0);
    }
    float s = unitsPerPixel * scaleFactor_;
    // With both anchors on one point, the size delta is the whole size.
    if (rt->anchorMin() != Vector2::zero() || rt->anchorMax() != Vector2::zero())
        rt->SetAnchors(Vector2::zero(), Vector2::zero());
    if (rt->pivot() != Vector2(0.5f, 0.5f)) rt->SetPivot({0.5f, 0.5f});
    rt->SetSizeDelta(size);
    if (t->localScale() != Vector3(s, s, s)) t->SetLocalScale({s, s, s});
    if (!(t->rotation() == rotation)) t->SetRotation(rotation);
    if (t->position() != position) t->SetPosition(position);
}

}  // namespace engine
