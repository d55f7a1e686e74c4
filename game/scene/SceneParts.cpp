#include "game/scene/SceneParts.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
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
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "screens/LocalizedText.h"

namespace game::scene {

using engine::GameObject;
using engine::Vector2;

namespace {

Outline ReadOutline(const nlohmann::json& paths) {
    Outline out;
    for (const auto& path : paths) {
        std::vector<Vector2> points;
        for (const auto& p : path) points.push_back({p.at(0).get<float>(), p.at(1).get<float>()});
        out.push_back(std::move(points));
    }
    return out;
}

std::vector<Outline> ReadPieces(const nlohmann::json& list) {
    std::vector<Outline> out;
    for (const auto& piece : list) {
        size_t level = piece.at("level").get<size_t>();
        if (out.size() <= level) out.resize(level + 1);
        out[level] = ReadOutline(piece.at("paths"));
    }
    return out;
}

PieceShapes LoadShapes() {
    PieceShapes shapes;
    auto asset = engine::Resources::Load<engine::TextAsset>("data/piece_shapes");
    if (!asset) {
        engine::Log::Error("Scene: the piece outlines (data/piece_shapes.json) are missing");
        return shapes;
    }
    try {
        auto j = nlohmann::json::parse(asset->text());
        shapes.normal = ReadPieces(j.at("normal"));
        shapes.hard = ReadPieces(j.at("hard"));
        shapes.bowl = ReadOutline(j.at("bowl").at("paths"));
        shapes.lidNormal = ReadOutline(j.at("lid_normal").at("paths"));
        shapes.lidHard = ReadOutline(j.at("lid_hard").at("paths"));
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("Scene: the piece outlines cannot be read: ") + e.what());
    }
    return shapes;
}

}  // namespace

const PieceShapes& Shapes() {
    static const PieceShapes shapes = LoadShapes();
    return shapes;
}

const GameSoundSet& Sounds() {
    static const GameSoundSet sounds = BuildGameSounds();
    return sounds;
}

engine::AudioClipPtr Clip(std::string_view name) {
    const auto& sounds = Sounds();
    auto it = sounds.find(name);
    return it == sounds.end() ? nullptr : it->second;
}

std::shared_ptr<engine::Sprite> Art(std::string_view path) {
    auto sprite = engine::Resources::Load<engine::Sprite>("art/" + std::string(path));
    return sprite ? sprite : engine::Sprite::Placeholder();
}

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

GameObject* UiCanvas(const std::string& name, int sortingOrder) {
    GameObject* go = GameObject::Create(name);
    engine::RectTransform::Of(go);
    auto* canvas = go->AddComponent<engine::Canvas>();
    canvas->sortingOrder = sortingOrder;
    auto* scaler = go->AddComponent<engine::CanvasScaler>();
    scaler->uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1080, 1920};
    scaler->matchWidthOrHeight = 0.5f;
    return go;
}

GameObject* UiNode(const std::string& name, GameObject* parent, Vector2 anchor, Vector2 position,
                   Vector2 size) {
    GameObject* go = GameObject::Create(name, parent);
    auto* rect = engine::RectTransform::Of(go);
    rect->SetAnchors(anchor, anchor);
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    return go;
}

GameObject* UiFill(const std::string& name, GameObject* parent) {
    GameObject* go = GameObject::Create(name, parent);
    auto* rect = engine::RectTransform::Of(go);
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
    image->raycastTarget = false;
    return image;
}

engine::Image* UiPanel(const std::string& name, GameObject* parent, engine::Color color) {
    GameObject* go = UiFill(name, parent);
    auto* image = go->AddComponent<engine::Image>();
    image->color = color;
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
    return label;
}

engine::Button* UiButton(const std::string& name, GameObject* parent, std::string_view art,
                         const std::string& label, Vector2 anchor, Vector2 position, Vector2 size,
                         std::function<void()> onClick) {
    GameObject* go = UiNode(name, parent, anchor, position, size);
    auto* image = go->AddComponent<engine::Image>();
    image->SetSprite(Art(art));
    auto* button = go->AddComponent<engine::Button>();
    if (onClick) button->onClick += std::move(onClick);
    if (!label.empty())
        UiText("Label", go, label, int(size.y * 0.36f), {0.5f, 0.5f}, {0, 0}, size,
               engine::TextAnchor::MiddleCenter, engine::Color::FromHex(0x3A2418));
    return button;
}

engine::Text* Localized(engine::Text* text, const std::string& entry, std::vector<std::string> args) {
    if (!text) return text;
    auto* localized = text->gameObject()->AddComponent<LocalizedText>();
    localized->entry = entry;
    localized->arguments = std::move(args);
    return text;
}

engine::Button* Localized(engine::Button* button, const std::string& entry) {
    if (!button) return button;
    for (auto& child : button->gameObject()->children())
        if (auto* label = child->GetComponent<engine::Text>()) Localized(label, entry);
    return button;
}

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
