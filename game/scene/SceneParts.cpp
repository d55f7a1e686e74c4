/*
 * Supplies the shared parts from which the scene's builders assemble objects: collider outlines,
 * sounds, art, sprites, interface elements and simple animator controllers. Outlines are read from
 * a JSON file and cached with the engine services, and a missing or bad one is replaced by a shape
 * taken from the art's bounds. Missing art likewise gives a placeholder and a log entry, so the
 * scene can still be built. The interface helpers build on one another, with UiNode and UiFill
 * doing the placing. Several of them return the object they were given, so that calls can be
 * nested.
 */
#include "game/scene/SceneParts.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/EngineServices.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/render/AnimationClip.h"
#include "engine/render/AnimatorController.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/resources/TextAsset.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/ModalPanel.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/scene/Tuning.h"
#include "screens/LocalizedText.h"
#include "screens/PanelFit.h"
#include "screens/PinToWorld.h"

namespace game::scene {

using engine::GameObject;
using engine::Vector2;

namespace {

// Used in messages only. The load in LoadShapes names the same file without its extension, so the
// two have to be changed together.
constexpr const char* kShapesFile = "data/piece_shapes.json";

// Reads a list of paths, each a list of [x, y] pairs. Anything malformed throws, and the callers
// turn that into a log entry and an empty outline.
Outline ReadOutline(const nlohmann::json& paths) {
    Outline out;
    for (const auto& path : paths) {
        std::vector<Vector2> points;
        for (const auto& p : path)
            points.push_back({engine::JsonFloat(p.at(0), "x"), engine::JsonFloat(p.at(1), "y")});
        // Two points enclose no area, so a path needs three to be a polygon.
        if (points.size() < 3) throw std::invalid_argument("a path has fewer than three points");
        out.push_back(std::move(points));
    }
    // An empty outline means "use the art's bounds" to the rest of this code, so an empty list is
    // reported as an error and not passed on silently.
    if (out.empty()) throw std::invalid_argument("no paths");
    return out;
}

void EntryError(const std::string& entry, const std::string& why) {
    engine::Log::Error(
        fmt::format("Scene: {}: the outline \"{}\" cannot be read ({}); that piece falls back on "
                    "its art's bounds",
                    kShapesFile, entry, why));
}

// One bad entry costs only its own outline.
std::vector<Outline> ReadPieces(const nlohmann::json& doc, const std::string& mode) {
    // The result has one slot for each level whatever the file holds; slots without a good entry
    // stay empty.
    std::vector<Outline> out(static_cast<size_t>(tuning::kLevelCount));
    auto list = doc.find(mode);
    if (list == doc.end() || !list->is_array()) {
        EntryError(mode, "missing or not a list");
        return out;
    }
    std::vector<bool> named(out.size(), false);  // levels an entry (good or bad) stood for
    for (size_t i = 0; i < list->size(); ++i) {
        const auto& piece = (*list)[i];
        std::string entry = fmt::format("{}[{}]", mode, i);
        try {
            // The limits passed here are those of the two vectors that the level indexes next.
            const int level = engine::JsonInt(piece.at("level"), 0, tuning::kLevelCount - 1, "level");
            // Marked before the paths are read, so an entry with bad paths is reported once and
            // not a second time as missing.
            named[size_t(level)] = true;
            // If two entries name the same level, the later good one replaces the earlier. A later
            // bad one leaves it alone, because ReadOutline throws before the assignment.
            out[size_t(level)] = ReadOutline(piece.at("paths"));
        } catch (const std::exception& e) {
            EntryError(entry, e.what());
        }
    }
    for (size_t level = 0; level < out.size(); ++level)
        if (!named[level]) EntryError(fmt::format("{} level {}", mode, level), "no entry");
    return out;
}

// A missing name and a bad path end the same way, since at() throws for an absent key.
Outline ReadNamed(const nlohmann::json& doc, const char* name) {
    try {
        return ReadOutline(doc.at(name).at("paths"));
    } catch (const std::exception& e) {
        EntryError(name, e.what());
        return {};
    }
}

PieceShapes LoadShapes() {
    PieceShapes shapes;
    // Sized before anything can fail, so the early returns below still give an empty outline for
    // each level.
    shapes.normal.resize(size_t(tuning::kLevelCount));
    shapes.hard.resize(size_t(tuning::kLevelCount));
    auto asset = engine::Resources::Load<engine::TextAsset>("data/piece_shapes");
    if (!asset) {
        engine::Log::Error(fmt::format(
            "Scene: the piece outlines ({}) are missing; every piece falls back on its art's bounds",
            kShapesFile));
        return shapes;
    }
    // The last argument turns exceptions off: broken text gives a discarded value, which is not an
    // object and so falls into the check below.
    nlohmann::json doc = nlohmann::json::parse(asset->text(), nullptr, false);
    if (!doc.is_object()) {
        engine::Log::Error(
            fmt::format("Scene: the piece outlines ({}) are not a JSON object; every piece falls back on its "
                        "art's bounds",
                        kShapesFile));
        return shapes;
    }
    shapes.normal = ReadPieces(doc, "normal");
    shapes.hard = ReadPieces(doc, "hard");
    shapes.bowl = ReadNamed(doc, "bowl");
    shapes.lidNormal = ReadNamed(doc, "lid_normal");
    shapes.lidHard = ReadNamed(doc, "lid_hard");
    return shapes;
}

}  // namespace

// The reference points into the cache. A reload assigns over the same object, which invalidates
// references to single outlines held from before.
const PieceShapes& Shapes() {
    // Read once per engine services, and again when the resource folder changes (a test's
    // own folder).
    struct Cache {
        std::filesystem::path root;
        PieceShapes shapes;
        bool loaded = false;
    };
    Cache& c = engine::EngineServices::Current().Get<Cache>();
    if (!c.loaded || c.root != engine::Resources::Root()) {
        c.root = engine::Resources::Root();
        c.shapes = LoadShapes();
        // Set after a failed load too, so a missing file is logged once for each resource folder
        // and not on every call.
        c.loaded = true;
    }
    return c.shapes;
}

namespace {
// The art's bounds in units of `unit` local units.
struct UnitBounds {
    float x0, y0, x1, y1;
};
// Turns the bounds into the units the outlines are stored in: centred art 5.12 wide, with a unit
// of 2.56, spans x from -1 to 1.
UnitBounds BoundsIn(const engine::Sprite& art, float unit) {
    const engine::Rect b = art.bounds();
    return {b.xMin() / unit, b.yMin() / unit, b.xMax() / unit, b.yMax() / unit};
}
}  // namespace

// The shipped outline wins if there is one. Without art, or with a unit that cannot be divided by,
// the empty outline is returned as it is; otherwise the result is one rectangle, its corners
// running counter-clockwise.
Outline OutlineOrBounds(const Outline& outline, const std::shared_ptr<engine::Sprite>& art, float unit) {
    if (!outline.empty() || !art || unit <= 0) return outline;
    const auto [x0, y0, x1, y1] = BoundsIn(*art, unit);
    return {{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}};
}

// Paths are written from index 0 upwards. An empty outline makes no calls, so the collider keeps
// the paths it had.
void SetOutline(engine::PolygonCollider2D* collider, const Outline& outline, float unit) {
    int index = 0;
    for (const auto& path : outline) {
        std::vector<engine::Vector2> points;
        points.reserve(path.size());
        for (engine::Vector2 p : path) points.push_back({p.x * unit, p.y * unit});
        collider->SetPath(index++, std::move(points));
    }
}

void SetPieceOutline(engine::PolygonCollider2D* collider, bool hard, int level,
                     const std::shared_ptr<engine::Sprite>& art) {
    // A negative level becomes a huge number when cast to size_t, so the single comparison below
    // catches both ends of the range. An unknown level gets an empty outline and thus the art's
    // bounds.
    const auto& outlines = hard ? Shapes().hard : Shapes().normal;
    const Outline& shipped = size_t(level) < outlines.size() ? outlines[size_t(level)] : Outline{};
    SetOutline(collider, OutlineOrBounds(shipped, art, kPieceHalfCanvas), kPieceHalfCanvas);
}

// The bowl's counterpart of OutlineOrBounds. One rectangle would fill the bowl's inside and leave
// no room for pieces, so the fallback is a floor and two walls with the top open.
Outline CupOrBounds(const Outline& outline, const std::shared_ptr<engine::Sprite>& art, float unit) {
    if (!outline.empty() || !art || unit <= 0) return outline;
    const auto [x0, y0, x1, y1] = BoundsIn(*art, unit);
    // For bounds from -1 to 1 both ways, each wall is 2 * 0.08 = 0.16 thick and the floor's top
    // lies at -1 + 2 * 0.3 = -0.4.
    float wall = (x1 - x0) * 0.08f, floor = y0 + (y1 - y0) * 0.3f;
    auto box = [](float ax, float ay, float bx, float by) {
        return std::vector<Vector2>{{ax, ay}, {bx, ay}, {bx, by}, {ax, by}};
    };
    // The walls start at the very bottom and overlap the floor at the corners, so there is no gap
    // for a piece to slip into.
    return {box(x0, y0, x1, floor), box(x0, y0, x0 + wall, y1), box(x1 - wall, y0, x1, y1)};
}

const GameSoundSet& Sounds() {
    // Made once per engine services: clips belong to the services they were made in.
    struct Made {
#ifdef __EMSCRIPTEN__
        // The page's start is its load time: the clips are made off its thread after it.
        GameSoundSet sounds = DeferredGameSounds();
#else
        GameSoundSet sounds = BuildGameSounds();
#endif
    };
    return engine::EngineServices::Current().Get<Made>().sounds;
}

// An unknown name gives null without a log entry.
engine::AudioClipPtr Clip(std::string_view name) {
    const auto& sounds = Sounds();
    auto it = sounds.find(name);
    return it == sounds.end() ? nullptr : it->second;
}

// The path is relative to the art folder and has no extension.
std::shared_ptr<engine::Sprite> Art(std::string_view path) {
    auto sprite = engine::Resources::Load<engine::Sprite>("art/" + std::string(path));
    if (sprite) return sprite;
    engine::Log::Warning(
        fmt::format("Scene: the art file art/{}.svg is missing; the placeholder is drawn instead", path));
    return engine::Sprite::Placeholder();
}

// An empty art name leaves the sprite unset for the caller to fill in, and avoids the warning that
// Art would log.
GameObject* SpriteObject(const std::string& name, GameObject* parent, std::string_view art,
                         engine::Vector3 localPosition, float scale, int sortingOrder) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform().SetLocalPosition(localPosition);
    go->transform().SetLocalScale({scale, scale, 1});
    auto* renderer = go->AddComponent<engine::SpriteRenderer>();
    if (!art.empty()) renderer->sprite = Art(art);
    renderer->sortingOrder = sortingOrder;
    return go;
}

// Lays a wide sky, and a ground if one is given, behind the background. Both are children of it,
// so they move and hide with it.
void Surround(GameObject* background, engine::Color sky, const engine::Color* ground) {
    if (!background) return;
    // Far enough for a 21:9 screen, and for the camera's way between the title and the field.
    constexpr float kWide = 200, kTall = 240, kGroundDepth = 120;
    // The children inherit the background's scale, so world sizes are divided by it. At a scale of
    // 2.2, a height of 240 becomes about 109 local units and is drawn 240 high again. A scale of
    // zero or less is refused below, as nothing could be divided by it.
    const float unit = background->transform().localScale().y;
    const auto* renderer = background->GetComponent<engine::SpriteRenderer>();
    if (unit <= 0 || !renderer || !renderer->sprite) return;
    const float halfHeight = renderer->sprite->bounds().height * 0.5f;
    auto fill = [&](const char* name, engine::Color color, float centreY, float height, int order) {
        GameObject* go = SpriteObject(name, background, "bg/fill", {0, centreY / unit, 0}, 1, order);
        auto* r = go->GetComponent<engine::SpriteRenderer>();
        r->color = color;
        // A sprite's size follows from its art, so the scale is the wanted size divided by the
        // sprite's own bounds.
        const engine::Rect b = r->sprite->bounds();
        go->transform().SetLocalScale({kWide / unit / b.width, height / unit / b.height, 1});
    };
    // The sky goes furthest back, the ground in front of it and the background over both. The
    // ground's top edge meets the art's bottom edge: with a half height of 5 at scale 2.2 that
    // edge is at -11, so the centre is -71 and the fill reaches from -131 to -11.
    fill("Sky", sky, 0, kTall, renderer->sortingOrder - 100);
    if (ground)
        fill("Ground", *ground, -halfHeight * unit - kGroundDepth * 0.5f, kGroundDepth,
             renderer->sortingOrder - 50);
}

GameObject* UiCanvas(const std::string& name, int sortingOrder) {
    GameObject* go = GameObject::Create(name);
    engine::RectTransform::Of(go);
    auto* canvas = go->AddComponent<engine::Canvas>();
    canvas->sortingOrder = sortingOrder;
    auto* scaler = go->AddComponent<engine::CanvasScaler>();
    scaler->uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1080, 1920};
    scaler->matchWidthOrHeight = 0.5f;
    // By the shorter side: a 1080-pixel-wide phone and a 1080-pixel-high monitor show the
    // interface at the same size. Below 0.4 (a 432-pixel side) text would be unreadable and
    // panels shrink to fit instead; above 1 buttons would outgrow a thumb.
    scaler->screenMatchMode = engine::CanvasScaler::ScreenMatchMode::ShorterSide;
    // A shorter side of 540 pixels gives 0.5; one of 360 would give 0.33 and is held at 0.4.
    scaler->minScaleFactor = 0.4f;
    scaler->maxScaleFactor = 1.0f;
    return go;
}

GameObject* UiNode(const std::string& name, GameObject* parent, Vector2 anchor, Vector2 position,
                   Vector2 size) {
    GameObject* go = GameObject::Create(name, parent);
    auto* rect = engine::RectTransform::Of(go);
    // With both anchors on one point, the size delta is the node's size itself and the position is
    // an offset from that point.
    rect->SetAnchors(anchor, anchor);
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    return go;
}

GameObject* UiFill(const std::string& name, GameObject* parent) {
    GameObject* go = GameObject::Create(name, parent);
    auto* rect = engine::RectTransform::Of(go);
    // With the anchors on opposite corners, the size delta is added to the parent's size, so zero
    // keeps the node exactly as large as its parent, also when that is resized.
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetSizeDelta({0, 0});
    rect->SetAnchoredPosition({0, 0});
    return go;
}

engine::Image* UiImage(const std::string& name, GameObject* parent, std::string_view art, Vector2 anchor,
                       Vector2 position, Vector2 size) {
    GameObject* go = UiNode(name, parent, anchor, position, size);
    auto* image = go->AddComponent<engine::Image>();
    if (!art.empty()) image->SetSprite(Art(art));
    image->preserveAspect = true;
    // Pictures don't take presses, so one lying over a button doesn't block it.
    image->raycastTarget = false;
    return image;
}

// Unlike UiImage, this leaves raycastTarget at its default and sets no sprite, giving a plain area
// of colour over the whole parent.
engine::Image* UiPanel(const std::string& name, GameObject* parent, engine::Color color) {
    GameObject* go = UiFill(name, parent);
    auto* image = go->AddComponent<engine::Image>();
    image->color = color;
    return image;
}

engine::Image* UiFrame(const std::string& name, GameObject* parent, Vector2 anchor, Vector2 position,
                       Vector2 size) {
    engine::Image* image = UiImage(name, parent, "ui/panel", anchor, position, size);
    // Undoes what UiImage set: a sliced card stretches its middle to any shape, and keeping the
    // art's proportions would prevent that.
    image->preserveAspect = false;
    image->type = engine::Image::Type::Sliced;
    // The card's corners and its stitched border (the art's 64-pixel frame).
    for (float& b : image->sliceBorder) b = 64;
    image->gameObject()->AddComponent<PanelFit>()->frameInset = kFrameInset;
    return image;
}

engine::Text* UiText(const std::string& name, GameObject* parent, const std::string& text, int fontSize,
                     Vector2 anchor, Vector2 position, Vector2 size, engine::TextAnchor alignment,
                     engine::Color color) {
    GameObject* go = UiNode(name, parent, anchor, position, size);
    auto* label = go->AddComponent<engine::Text>();
    label->SetText(text);
    label->SetFontSize(fontSize);
    label->alignment = alignment;
    label->color = color;
    label->raycastTarget = false;
    // Long translations shrink into their place, down to half the size.
    label->resizeTextForBestFit = true;
    // A size of 48 may shrink to 24, while 20 stops at 12 and not at 10.
    label->resizeTextMinSize = std::max(12, fontSize / 2);
    return label;
}

// The art name must not be empty here, since it goes to Art unchecked. The label is 36 percent of
// the button's height, so a button 120 high gets size 43, and as a UiText it takes no presses away
// from the button.
engine::Button* UiButton(const std::string& name, GameObject* parent, std::string_view art,
                         const std::string& label, Vector2 anchor, Vector2 position, Vector2 size,
                         std::function<void()> onClick) {
    GameObject* go = UiNode(name, parent, anchor, position, size);
    auto* image = go->AddComponent<engine::Image>();
    image->SetSprite(Art(art));
    auto* button = go->AddComponent<engine::Button>();
    // An empty function would throw when called, so it is never added.
    if (onClick) button->onClick += std::move(onClick);
    if (!label.empty())
        UiText("Label", go, label, int(size.y * 0.36f), {0.5f, 0.5f}, {0, 0}, size,
               engine::TextAnchor::MiddleCenter, engine::Color::FromHex(0x3A2418));
    return button;
}

void Modal(GameObject* panel, std::string_view backButton) {
    if (!panel) return;
    auto* modal = panel->AddComponent<engine::ModalPanel>();
    if (backButton.empty()) return;
    // The argument true includes inactive objects, as a panel or its button may be hidden while
    // the scene is built. The first button with the name is taken.
    for (engine::Button* button : panel->GetComponentsInChildren<engine::Button>(true))
        if (button->gameObject()->name() == backButton) {
            modal->backControl = button;
            return;
        }
    // The panel stays modal in this case, just without a back control.
    engine::Log::Error(fmt::format("Scene: {} has no button {} to go back with", panel->name(), backButton));
}

engine::Text* OverArt(engine::Text* text) {
    if (!text) return text;
    const engine::Color c = text->color;
    // Weighs the channels by how bright they look, green most and blue least, to pick the outline
    // that contrasts. The colour is read now, so it must be set before this call. For the width, a
    // size of 30 would give 4.2 and is raised to 5.
    const bool light = 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b > 0.5f;
    text->outlineColor = light ? kInk : kCream;
    // Three pixels or more at the half scale of the smallest screens.
    text->outlineWidth = std::max(5.0f, 0.14f * float(text->fontSize()));
    return text;
}

GameObject* Pinned(const std::string& name, GameObject* canvas, GameObject* target, engine::Vector3 offset) {
    // The node has no size or position of its own; the pin component gets the target and the
    // offset.
    GameObject* node = UiNode(name, canvas, {0, 0}, {0, 0}, {0, 0});
    auto* pin = node->AddComponent<PinToWorld>();
    pin->target = target;
    pin->offset = offset;
    return node;
}

// The node must exist, as there is no null check here.
ColumnAnchor* Anchored(GameObject* node, ColumnAnchor::Area area, Vector2 anchor, Vector2 position,
                       float fitWidthMargin) {
    auto* a = node->AddComponent<ColumnAnchor>();
    a->area = area;
    a->anchor = anchor;
    a->position = position;
    a->fitWidthMargin = fitWidthMargin;
    return a;
}

engine::Text* Localized(engine::Text* text, const std::string& entry, std::vector<std::string> args) {
    // Null passes straight through, so the result of another helper can be handed in unchecked.
    if (!text) return text;
    auto* localized = text->gameObject()->AddComponent<LocalizedText>();
    localized->entry = entry;
    localized->arguments = std::move(args);
    return text;
}

engine::Button* Localized(engine::Button* button, const std::string& entry) {
    if (!button) return button;
    // Looks at direct children only, which is where UiButton puts its label. A button without a
    // label is returned unchanged.
    for (auto& child : button->gameObject()->children())
        if (auto* label = child->GetComponent<engine::Text>()) Localized(label, entry);
    return button;
}

// Builds a controller that rests in "Idle", a state without a clip, so nothing moves until a
// trigger is set. Each clip is started by the trigger of its own name in the list.
std::shared_ptr<engine::AnimatorController> TriggeredController(
    const std::string& name,
    std::vector<std::pair<std::string, std::shared_ptr<engine::AnimationClip>>> clips) {
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->name = name;
    controller->defaultState = "Idle";
    controller->AddState("Idle");
    for (auto& [trigger, clip] : clips) controller->AddTriggeredClip(trigger, std::move(clip), "Idle");
    return controller;
}

}  // namespace game::scene
