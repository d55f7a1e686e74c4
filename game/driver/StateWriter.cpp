#include "game/driver/StateWriter.h"

#include <map>
#include <string>
#include <vector>

#include "audio/SoundManager.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Runtime.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "gameplay/Animal.h"
#include "gameplay/GameManager.h"
#include "gameplay/PlayRecords.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ModalPanel.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "localization/Localization.h"
#include "screens/SettingPanel.h"
#include "screens/SteamAchievement.h"
#include "screens/ToScene.h"
#include "screens/UiBoxes.h"
// For the on-screen controls and the layout.
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UISystem.h"
#include "input/controls/InputButton.h"
#include "input/controls/InputJoystick.h"
#include "input/controls/InputJoystickFourDirect.h"
#include "input/controls/InputJoystickTwoAxis.h"
#include "input/controls/InputOneAxis.h"
#include "input/controls/InputPositionPad.h"
#include "input/controls/InputScrollWheel.h"
#include "input/controls/InputTouchPad.h"
#include "input/controls/InputTwoAxis.h"
#include "input/game/ControlLayout.h"

namespace game::driver {

using json = nlohmann::ordered_json;

namespace {

// Angles read back in (-180, 180], the way the game compares them.
float Angle(const engine::Transform& t) {
    return Animal::NormalizeAngle(t.eulerZ());
}

bool Shown(const engine::GameObject* go) {
    return go && go->IsAlive() && go->activeSelf();
}

// A screen or HUD element counts as shown when it is visible: it and every parent are
// shown (a line on the hidden play field's overlay is not).
template <class R>
json ShownFlag(const R& ref) {
    const engine::GameObject* go = ref.get();
    return go && go->IsAlive() && go->activeInHierarchy();
}

json HeldPiece(const GameManager& gm) {
    engine::GameObject* held = gm.grabBlock.get();
    if (!held) return nullptr;
    const engine::Transform& t = held->transform();
    const Animal* animal = held->GetComponent<Animal>();
    return {{"level", animal ? animal->level : -1},
            {"x", t.position().x},
            {"y", t.position().y},
            {"angle", Angle(t)},
            {"flipped", t.localScale().x < 0}};
}

json Pieces(const GameManager& gm) {
    json out = json::array();
    if (!gm.blocks) return out;
    for (const auto& child : gm.blocks->children()) {
        if (!Shown(child.get())) continue;
        const Animal* animal = child->GetComponent<Animal>();
        if (!animal) continue;  // the lid of the true-ending mission is not a piece
        const engine::Transform& t = child->transform();
        out.push_back(
            {{"level", animal->level}, {"x", t.position().x}, {"y", t.position().y}, {"angle", Angle(t)}});
    }
    return out;
}

// The lid while the true-ending mission runs: the one shown child of `blocks` that is not
// a piece.
json Lid(const GameManager& gm) {
    if (!gm.blocks) return nullptr;
    for (const auto& child : gm.blocks->children()) {
        if (!Shown(child.get()) || child->GetComponent<Animal>()) continue;
        const engine::Transform& t = child->transform();
        return {{"x", t.position().x}, {"y", t.position().y}, {"angle", Angle(t)}};
    }
    return nullptr;
}

// The visible texts under `root`, keyed by the text object's name, or by its path below
// `root` when several visible texts share that name.
json VisibleTexts(const engine::GameObject* root) {
    json out = json::object();
    if (!root || !root->IsAlive()) return out;
    std::vector<const engine::Text*> texts;
    std::map<std::string, int> names;
    for (const engine::Text* text : root->GetComponentsInChildren<engine::Text>()) {
        if (!text->enabled()) continue;
        texts.push_back(text);
        ++names[text->gameObject()->name()];
    }
    for (const engine::Text* text : texts) {
        const engine::GameObject* go = text->gameObject();
        std::string key = go->name();
        if (names[key] > 1)
            for (const engine::GameObject* p = go->parent(); p && p != root; p = p->parent())
                key = p->name() + "/" + key;
        out[key] = text->text();
    }
    return out;
}

json TextIfVisible(const engine::Text* text) {
    if (!text || !text->IsAlive() || !text->enabled() || !text->gameObject()->activeInHierarchy())
        return nullptr;
    return text->text();
}

json NamePanelText(const GameManager& gm) {
    const engine::GameObject* panel = gm.CycleBlockNamePanel.get();
    if (!panel || !panel->activeInHierarchy()) return nullptr;
    return TextIfVisible(panel->GetComponentInChildren<engine::Text>());
}

json Music() {
    const SoundManager* sm = SoundManager::instance.get();
    const engine::AudioSource* bgm = sm ? sm->asBGM.get() : nullptr;
    if (!bgm) return {{"clip", nullptr}, {"playing", false}};
    json clip = bgm->clip() ? json(bgm->clip()->name()) : json(nullptr);
    return {{"clip", clip}, {"playing", bgm->isPlaying()}};
}

json Sounds() {
    json out = json::array();
    if (engine::NullAudioBackend* null = engine::AudioSystem::Null()) {
        for (const auto& played : null->Played()) out.push_back(played.clip);
        null->ClearRecords();
    }
    return out;
}

json Prefs() {
    // Keys come sorted and unique: appended, not looked up (an ordered object's lookup is a
    // linear search, which made this quadratic in the number of keys).
    json out = json::object();
    auto& entries = out.get_ref<json::object_t&>();
    for (std::string& key : engine::Preferences::Keys()) {
        int value = engine::Preferences::GetInt(key);
        entries.emplace_back(std::move(key), value);
    }
    return out;
}

// The front door: the skip button, the loading screen, the developer panel, and where the
// shown title screen's start piece is on the screen (for a script to click it).
void AddFrontDoor(json& s, const GameManager& gm) {
    const engine::GameObject* loader = engine::GameObject::Find("ToScene");
    const ToScene* toScene = loader ? loader->GetComponent<ToScene>() : nullptr;
    const engine::GameObject* tools = engine::GameObject::Find("DevTools");
    const engine::GameObject* panel =
        tools && !tools->children().empty() ? tools->children().front().get() : nullptr;
    s["shown"]["skipBtn"] = ShownFlag(gm.skipBtn);
    s["shown"]["loading"] = toScene && Shown(toScene->loading.get());
    s["shown"]["devPanel"] = Shown(panel);
    json point = nullptr;
    for (const engine::GameObject* title : {gm.mainScreen.get(), gm.mainScreen_hardMode.get()}) {
        if (!title || !title->IsAlive() || !title->activeInHierarchy() || title->children().size() < 3)
            continue;
        const engine::Camera* cam = engine::Camera::main();
        if (!cam) break;
        engine::Vector3 p = cam->WorldToScreenPoint(title->children()[2]->transform().position());
        point = {{"x", p.x}, {"y", p.y}};
        break;
    }
    s["startPiece"] = point;
}

json Achievements() {
    json out = json::array();
    const SteamAchievement* reporter = SteamAchievement::instance.get();
    if (!reporter) return out;
    for (const char* id : StateWriter::kAchievements)
        if (reporter->IsAchieved(id)) out.push_back(id);
    return out;
}

// The player's records of each mode, as stored; null where nothing is recorded yet.
json Records() {
    json out = json::object();
    for (bool hard : {false, true}) {
        const ModeRecord r = PlayRecords::Load(hard);
        out[hard ? "hard" : "normal"] = {
            {"bestLevel", r.bestLevel >= 0 ? json(r.bestLevel) : json(nullptr)},
            {"games", r.games},
            {"trueEndings", r.trueEndings},
            {"fastestTopSeconds", r.fastestTopMs > 0 ? json(r.fastestTopMs / 1000.0) : json(nullptr)},
        };
    }
    return out;
}

// The selected locale's code; null before one is selected.
json SelectedLocaleCode() {
    auto locale = localization::Localization::SelectedLocale();
    return locale ? json(locale->Code()) : json(nullptr);
}

// Whether any settings panel (title or pause) is on screen.
json SettingPanelShown() {
    engine::Runtime* rt = engine::Runtime::Current();
    if (!rt) return false;
    for (engine::Scene* scene : rt->scenes().AllScenes())
        for (engine::GameObject* root : scene->GetRootGameObjects())
            for (const SettingPanel* panel : root->GetComponentsInChildren<SettingPanel>())
                if (panel->IsShown()) return true;
    return false;
}

// The corners of a UI rectangle in screen pixels.
engine::Rect ScreenRectOf(const engine::RectTransform& rect, const engine::Canvas& canvas) {
    auto corners = rect.GetWorldCorners();
    engine::Camera* cam = canvas.drawsThroughCamera() ? engine::Camera::main() : nullptr;
    float xMin = 1e30f, yMin = 1e30f, xMax = -1e30f, yMax = -1e30f;
    for (engine::Vector3 c : corners) {
        if (cam) c = cam->WorldToScreenPoint(c);
        xMin = std::min(xMin, c.x);
        yMin = std::min(yMin, c.y);
        xMax = std::max(xMax, c.x);
        yMax = std::max(yMax, c.y);
    }
    return engine::Rect::MinMax(xMin, yMin, xMax, yMax);
}

// Every text drawn this frame, in drawing order: shown, enabled, not empty and at least in
// part inside the screen.
json VisibleTextsOnScreen() {
    json out = json::array();
    engine::UISystem* ui = engine::UISystem::Current();
    if (!ui) return out;
    ui->RefreshCanvases();
    const engine::Rect screen(0, 0, float(engine::Screen::width()), float(engine::Screen::height()));
    for (const auto& drawn : ui->CollectGraphics()) {
        const auto* text = dynamic_cast<const engine::Text*>(drawn.graphic);
        if (!text || !text->enabled() || text->text().empty() || !drawn.canvas) continue;
        const auto* rect = text->gameObject()->GetComponent<engine::RectTransform>();
        if (rect) {
            // Scaled to nothing (a popup before it pops in) or wholly off the screen: not seen.
            const engine::Rect on = ScreenRectOf(*rect, *drawn.canvas);
            if (on.width <= 0 || on.height <= 0 || !on.Overlaps(screen)) continue;
        }
        out.push_back(text->text());
    }
    return out;
}

// The screen rectangle of a control in the driver's coordinates (pixels, origin
// bottom-left, y up): where a `pointer` command touches it.
json ScreenRect(const engine::Component& control) {
    const engine::GameObject* go = control.gameObject();
    const auto* rect = go->GetComponent<engine::RectTransform>();
    if (!rect) return nullptr;
    const auto* canvas = go->GetComponentInParent<engine::Canvas>();
    const engine::Camera* cam = canvas ? canvas->eventCamera() : nullptr;
    const auto corners = rect->GetWorldCorners();
    const engine::Vector2 a = engine::RectTransformUtility::WorldToScreenPoint(cam, corners[0]);
    const engine::Vector2 b = engine::RectTransformUtility::WorldToScreenPoint(cam, corners[2]);
    const float x = std::min(a.x, b.x), y = std::min(a.y, b.y);
    return {{"x", x}, {"y", y}, {"width", std::max(a.x, b.x) - x}, {"height", std::max(a.y, b.y) - y}};
}

json Control(const engine::Component& shownOn, const std::string& key, const char* kind) {
    return {{"key", key}, {"kind", kind}, {"rect", ScreenRect(shownOn)}};
}

json DirectionOf(float d) {
    return d;
}
json DirectionOf(engine::Vector2 d) {
    return json::array({d.x, d.y});
}

// One entry per button of the axis, each on that button's rectangle.
template <class Axis>
void AxisButtons(json& out, const Axis& axis) {
    if (axis.buttons.empty()) out.push_back(Control(axis, axis.key, "axis"));
    for (const auto& entry : axis.buttons) {
        const ButtonInput* button = entry.button.get();
        if (!button || !button->IsActiveAndEnabled()) continue;
        json c = Control(*button, axis.key, "axis");
        c["direction"] = DirectionOf(entry.direct);
        out.push_back(std::move(c));
    }
}

// A joystick feeding child inputs: one entry per child key, all on the joystick's rectangle.
template <class Stick, size_t N>
void StickParts(json& out, const Stick& stick, const char* const (&parts)[N]) {
    for (size_t i = 0; i < N && i < stick.inputs.size(); ++i) {
        const auto* child = stick.inputs[i].get();
        if (!child) continue;
        json c = Control(stick, child->InputKey(), "joystick");
        c["part"] = parts[i];
        out.push_back(std::move(c));
    }
}

void CollectControls(const engine::GameObject& go, json& out) {
    if (!go.IsAlive() || !go.activeInHierarchy()) return;
    for (const auto& component : go.components()) {
        const engine::Component* c = component.get();
        const auto* b = dynamic_cast<const engine::Behaviour*>(c);
        if (!b || !b->IsAlive() || !b->IsActiveAndEnabled()) continue;
        if (auto* button = dynamic_cast<const InputButton*>(c)) {
            out.push_back(Control(*button, button->key, "button"));
        } else if (auto* one = dynamic_cast<const InputOneAxis*>(c)) {
            AxisButtons(out, *one);
        } else if (auto* two = dynamic_cast<const InputTwoAxis*>(c)) {
            AxisButtons(out, *two);
        } else if (auto* wheel = dynamic_cast<const InputScrollWheel*>(c)) {
            out.push_back(Control(*wheel, wheel->key, "wheel"));
        } else if (auto* touch = dynamic_cast<const InputTouchPad*>(c)) {
            out.push_back(Control(*touch, touch->key, "pad"));
        } else if (auto* position = dynamic_cast<const InputPositionPad*>(c)) {
            out.push_back(Control(*position, position->key, "pad"));
        } else if (auto* joystick = dynamic_cast<const InputJoystick*>(c)) {
            out.push_back(Control(*joystick, joystick->key, "joystick"));
        } else if (auto* two = dynamic_cast<const InputJoystickTwoAxis*>(c)) {
            static const char* const parts[] = {"vertical", "horizontal"};
            StickParts(out, *two, parts);
        } else if (auto* four = dynamic_cast<const InputJoystickFourDirect*>(c)) {
            static const char* const parts[] = {"up", "down", "left", "right"};
            StickParts(out, *four, parts);
        }
    }
    for (const auto& child : go.children()) CollectControls(*child, out);
}

// Every shown on-screen control, in scene order, with its key, kind and rectangle.
json Controls(engine::Runtime& runtime) {
    json out = json::array();
    // Layouts waiting for their pass (a circle just shown) are placed first.
    if (engine::UISystem* ui = engine::UISystem::Current()) ui->RefreshCanvases();
    for (const engine::Scene* scene : runtime.scenes().AllScenes())
        for (const auto& root : scene->roots()) CollectControls(*root, out);
    return out;
}

// The on-screen layout shown: "row" or "stick"; null without the chooser.
json Layout() {
    const ControlLayout* layout = ControlLayout::Find();
    return layout ? json(layout->LayoutName()) : json(nullptr);
}

// The topmost modal panel, which holds the input, and its focused control (by object
// name; null when no panel is shown), and whether the focus frame is drawn.
void AddModalPanel(json& s) {
    engine::ModalPanel* panel = engine::ModalPanel::Topmost();
    engine::Selectable* focused = panel ? panel->focused() : nullptr;
    s["modalPanel"] = panel ? json(panel->gameObject()->name()) : json(nullptr);
    s["focus"] = focused ? json(focused->gameObject()->name()) : json(nullptr);
    const engine::UISystem* ui = engine::UISystem::Current();
    s["focusShown"] = focused && ui && ui->focusShown();
}

json RectJson(const engine::Rect& r) {
    return {{"x", r.x}, {"y", r.y}, {"width", r.width}, {"height", r.height}};
}

// Every shown interface element with a rectangle, in drawing order.
json UiBoxes() {
    json out = json::array();
    for (const UiBox& box : CollectUiBoxes()) {
        json b = {{"name", box.name},
                  {"kind", UiBox::KindName(box.kind)},
                  {"rect", RectJson(box.rect)},
                  {"panel", box.panel.empty() ? json(nullptr) : json(box.panel)}};
        if (box.kind == UiBox::Kind::Text) b["text"] = box.text;
        out.push_back(std::move(b));
    }
    return out;
}

json BowlRect() {
    const auto rect = BowlScreenRect();
    return rect ? RectJson(*rect) : json(nullptr);
}

// The keys every state line ends with, with or without a controller: the sounds played,
// what is stored, the on-screen controls and the modal panel.
void AddStoredAndShown(json& s, engine::Runtime& runtime) {
    AddModalPanel(s);
    s["sounds"] = Sounds();
    s["prefs"] = Prefs();
    s["achievements"] = Achievements();
    s["controls"] = Controls(runtime);
    s["layout"] = Layout();
    s["uiBoxes"] = UiBoxes();
    s["fieldRect"] = RectJson(FieldScreenRect());
    s["bowlRect"] = BowlRect();
    s["records"] = Records();
}

}  // namespace

void StateWriter::DropSoundRecord() {
    if (engine::NullAudioBackend* null = engine::AudioSystem::Null()) null->ClearRecords();
}

json StateWriter::Take() {
    json s;
    s["frame"] = runtime_.frameCount();
    s["time"] = runtime_.time();
    s["unscaledTime"] = runtime_.unscaledTime();
    s["timeScale"] = runtime_.timeScale();

    const GameManager* gm = GameManager::instance.get();
    if (!gm) {
        // No controller (the scene failed to build): say so rather than invent values.
        s["state"] = nullptr;
        AddStoredAndShown(s, runtime_);
        return s;
    }
    s["state"] = gm->state == GameManager::State::Playing ? "Playing" : "Stop";
    s["isHardMode"] = gm->isHardMode;
    s["life"] = gm->life;
    s["Limit"] = gm->Limit();
    s["currentMaxLevel"] = gm->currentMaxLevel;
    s["nextBlockIndex"] = gm->nextBlockIndex;
    s["afterNextBlockIndex"] = gm->afterNextBlockIndex;
    s["grabBlock"] = HeldPiece(*gm);
    s["canControlGrabBlock"] = gm->canControlGrabBlock;
    s["pieces"] = Pieces(*gm);
    s["lid"] = Lid(*gm);
    s["bowlAngle"] = gm->watermelonBowl ? json(Angle(gm->watermelonBowl->transform())) : json(nullptr);
    s["shown"] = {
        {"mainScreen", ShownFlag(gm->mainScreen)},
        {"mainScreen_hardMode", ShownFlag(gm->mainScreen_hardMode)},
        {"mainScreenCanvas", ShownFlag(gm->mainScreenCanvas)},
        {"gameplayScreen", ShownFlag(gm->gameplayScreen)},
        {"gameplayCanvas", ShownFlag(gm->gameplayCanvas)},
        {"gameIntroCanvas", ShownFlag(gm->gameIntroCanvas)},
        {"pauseCanvas", ShownFlag(gm->pauseCanvas)},
        {"rewardCanvas", ShownFlag(gm->rewardCanvas)},
        {"gameoverCanvas", ShownFlag(gm->gameoverCanvas)},
        {"trueEndigScreen", ShownFlag(gm->trueEndigScreen)},
        {"TrueEndGuidePopup", ShownFlag(gm->TrueEndGuidePopup)},
        {"TrueEndTeaser", ShownFlag(gm->TrueEndTeaser)},
        {"CycleBlockNamePanel", ShownFlag(gm->CycleBlockNamePanel)},
        {"tutoText", ShownFlag(gm->tutoText)},
        {"settingPanel", SettingPanelShown()},
    };
    const engine::GameObject* gameover = gm->gameoverCanvas.get();
    AddFrontDoor(s, *gm);
    s["texts"] = {
        {"gameoverCanvas",
         gameover && gameover->activeInHierarchy() ? VisibleTexts(gameover) : json::object()},
        {"lifeText", TextIfVisible(gm->lifeText.get())},
        {"CycleBlockNamePanel", NamePanelText(*gm)},
    };
    s["locale"] = SelectedLocaleCode();
    s["visibleTexts"] = VisibleTextsOnScreen();
    s["music"] = Music();
    AddStoredAndShown(s, runtime_);
    return s;
}

std::string StateWriter::TakeLine() {
    return engine::DumpJson(Take());
}

}  // namespace game::driver
