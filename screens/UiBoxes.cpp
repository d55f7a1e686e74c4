/*
 * Turns the graphics drawn this frame into a flat list of boxes in screen pixels. CollectUiBoxes
 * refreshes the canvases, walks the UI system's graphics in order, gives each a kind from its type
 * and its object's components, and drops what cannot be seen. ToScreen does the conversion for
 * both a box and a panel's inner rectangle. The field's box comes from the current layout instead,
 * and the bowl's from its sprite's world bounds. Nothing is kept between calls, so a result
 * describes only the moment it was asked for.
 */
#include "screens/UiBoxes.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "gameplay/GameManager.h"
#include "input/registry/InputBase.h"
#include "screens/PanelFit.h"
#include "screens/ScreenLayout.h"

namespace game {

using engine::Rect;

const char* UiBox::KindName(Kind kind) {
    switch (kind) {
        case Kind::Text: return "text";
        case Kind::Control: return "control";
        case Kind::Panel: return "panel";
        // Shares its case with the default, so a value outside the enum also reads as "image".
        case Kind::Image:
        default: return "image";
    }
}

namespace {

// A local rectangle of `go` in screen pixels, through the canvas's camera when it draws
// through one.
Rect ToScreen(const engine::GameObject& go, Rect local, const engine::Canvas& canvas) {
    const engine::Transform& t = go.transform();
    const engine::Camera* cam = canvas.drawsThroughCamera() ? engine::Camera::main() : nullptr;
    // The limits start inside out, so the first corner replaces all four.
    float xMin = 1e30f, yMin = 1e30f, xMax = -1e30f, yMax = -1e30f;
    // All four corners are needed, since under a rotation any of them can be the outermost. A 100
    // by 100 square turned by 45 degrees gives a box of about 141 by 141.
    for (engine::Vector2 p : {engine::Vector2(local.xMin(), local.yMin()), engine::Vector2(local.xMax(), local.yMin()),
                              engine::Vector2(local.xMax(), local.yMax()), engine::Vector2(local.xMin(), local.yMax())}) {
        engine::Vector3 c = t.TransformPoint(engine::Vector3(p.x, p.y, 0));
        // With no camera the transformed point is taken as pixels as it stands.
        if (cam) c = cam->WorldToScreenPoint(c);
        xMin = std::min(xMin, c.x);
        yMin = std::min(yMin, c.y);
        xMax = std::max(xMax, c.x);
        yMax = std::max(yMax, c.y);
    }
    return Rect::MinMax(xMin, yMin, xMax, yMax);
}

bool IsControl(const engine::GameObject& go) {
    for (const auto& component : go.components()) {
        const engine::Component* c = component.get();
        if (dynamic_cast<const engine::Selectable*>(c) || dynamic_cast<const InputBase*>(c)) return true;
    }
    return false;
}

// A panel is a fitted container with a backing image; a fitted group without one is not.
bool IsPanel(const engine::GameObject& go) {
    return go.GetComponent<PanelFit>() && go.GetComponent<engine::Graphic>();
}

std::string EnclosingPanel(const engine::GameObject& go) {
    // The walk starts at the parent, so a panel never names itself; a nested panel gets the one
    // around it.
    for (const engine::GameObject* p = go.parent(); p; p = p->parent())
        if (IsPanel(*p)) return p->name();
    return {};
}

}  // namespace

std::vector<UiBox> CollectUiBoxes() {
    std::vector<UiBox> out;
    engine::UISystem* ui = engine::UISystem::Current();
    if (!ui) return out;
    ui->RefreshCanvases();
    const Rect screen(0, 0, float(engine::Screen::width()), float(engine::Screen::height()));
    for (const auto& drawn : ui->CollectGraphics()) {
        const engine::Graphic* graphic = drawn.graphic;
        if (!graphic || !drawn.canvas) continue;
        const engine::GameObject* go = graphic->gameObject();
        const auto* rect = go->GetComponent<engine::RectTransform>();
        if (!rect) continue;
        UiBox box;
        box.name = go->name();
        const auto* text = dynamic_cast<const engine::Text*>(graphic);
        const auto* image = dynamic_cast<const engine::Image*>(graphic);
        // What is drawn: a picture keeping its proportions may take less than its rectangle.
        Rect local = image ? image->drawnRect() : rect->rect();
        if (text) {
            // Text is tested before the other kinds, so a label on a control's own object is still
            // listed as text.
            if (text->text().empty() || (graphic->color * graphic->tintColor()).a <= 0) continue;
            box.kind = UiBox::Kind::Text;
            box.text = text->text();
            local = text->inkRect();
        } else if (IsPanel(*go)) {
            // Panels come before controls: an object that is both is a panel. Neither kind is
            // tested for transparency.
            box.kind = UiBox::Kind::Panel;
        } else if (IsControl(*go)) {
            box.kind = UiBox::Kind::Control;
        } else {
            if ((graphic->color * graphic->tintColor()).a <= 0) continue;
            box.kind = UiBox::Kind::Image;
        }
        box.rect = ToScreen(*go, local, *drawn.canvas);
        // Scaled to nothing (a popup before it pops in) or wholly off the screen: not seen.
        if (box.rect.width <= 0.5f || box.rect.height <= 0.5f || !box.rect.Overlaps(screen)) continue;
        box.panel = EnclosingPanel(*go);
        if (const engine::Canvas* root = drawn.canvas->rootCanvas()) box.canvas = root->gameObject()->name();
        if (box.kind == UiBox::Kind::Panel) {
            // IsPanel has already found a PanelFit here. The inset is taken off in local units
            // before the conversion, so it scales with the panel: 20 units at scale 0.5 become 10
            // pixels.
            const float inset = go->GetComponent<PanelFit>()->frameInset;
            box.inner = ToScreen(*go,
                                 Rect::MinMax(local.xMin() + inset, local.yMin() + inset, local.xMax() - inset,
                                              local.yMax() - inset),
                                 *drawn.canvas);
        }
        out.push_back(std::move(box));
    }
    return out;
}

Rect FieldScreenRect() {
    return ScreenLayout::Current().field;
}

std::optional<Rect> BowlScreenRect() {
    const GameManager* gm = GameManager::instance.get();
    const engine::GameObject* field = gm ? gm->gameplayScreen.get() : nullptr;
    const engine::GameObject* bowl = gm ? gm->watermelonBowl.get() : nullptr;
    const engine::Camera* cam = engine::Camera::main();
    // The field is checked as well as the bowl, so either one being hidden gives no box.
    if (!field || !field->activeInHierarchy() || !bowl || !bowl->activeInHierarchy() || !cam) return std::nullopt;
    // The bowl's body is the node's child tagged "Bowl".
    for (const auto& child : bowl->children()) {
        // The first active child with the tag and a sprite renderer decides; a tagged child
        // without a renderer is passed over.
        if (!child->activeInHierarchy() || child->tag() != "Bowl") continue;
        const auto* renderer = child->GetComponent<engine::SpriteRenderer>();
        if (!renderer) continue;
        const Rect world = renderer->bounds();
        const engine::Vector3 a = cam->WorldToScreenPoint({world.xMin(), world.yMin(), 0});
        const engine::Vector3 b = cam->WorldToScreenPoint({world.xMax(), world.yMax(), 0});
        // Only two opposite corners are projected; min and max put them in order should the
        // projection flip an axis.
        return Rect::MinMax(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
    }
    return std::nullopt;
}

}  // namespace game
