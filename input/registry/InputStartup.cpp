/*
 * Installing hooks Run into the engine's start-up. When Run fires it fills the type table, empties
 * the registry, then searches the table for services to add to one persistent object. The types
 * must be listed before that search, because it finds only what the table holds. Whether
 * installing and listing have been done is kept with the current engine services, not in plain
 * globals.
 */
#include "input/registry/InputStartup.h"

#include "engine/core/EngineServices.h"
#include "engine/core/GameObject.h"
#include "engine/core/RuntimeInitialize.h"
#include "input/controls/AxisInput.h"
#include "input/controls/DirectInput.h"
#include "input/registry/DisplayableInputBase.h"
#include "input/registry/IDisplayable.h"
#include "input/registry/IInputBase.h"
#include "input/registry/IInputInit.h"
#include "input/controls/InputButton.h"
#include "input/registry/InputCtrl.h"
#include "input/controls/InputOneAxis.h"
#include "input/controls/InputPositionPad.h"
#include "input/controls/InputScrollWheel.h"
#include "input/registry/InputTimer.h"
#include "input/controls/InputTouchPad.h"
#include "input/controls/InputTwoAxis.h"
#include "input/registry/InvokeManager.h"
#include "input/registry/RegistryActionSource.h"
#include "input/registry/RootMark.h"
#include "input/registry/TactraUtils.h"

namespace game {

namespace {
struct Installed {
    bool done = false;
};
struct TypesListed {};
}  // namespace

void InputStartup::Install() {
    bool& done = engine::EngineServices::Current().Get<Installed>().done;
    if (done) return;
    // Set before the hook is registered, so a repeated call returns above and Run is hooked once.
    done = true;
    engine::RuntimeInitialize::Register(engine::InitializeStage::BeforeSceneLoad, "game.InputStartup",
                                        &InputStartup::Run, -1000);
}

bool InputStartup::IsInstalled() { return engine::EngineServices::Current().Get<Installed>().done; }

void InputStartup::RegisterTypes() {
    // The empty TypesListed tag is only a key for this check, which lets Run call the method on
    // every start.
    if (!engine::EngineServices::Current().FirstTime<TypesListed>()) return;
    {
        // The true flag keeps the three interfaces out of GetSubClassOf results; they are listed
        // as bases to match against.
        TactraUtils::RegisterType<IInputBase>("game.IInputBase", true);
        TactraUtils::RegisterType<IDisplayable, IInputBase>("game.IDisplayable", true);
        TactraUtils::RegisterType<IInputInit>("game.IInputInit", true);
        TactraUtils::RegisterType<InputBase, IInputBase>("game.InputBase");
        // The services, in the order start-up creates them: the clock first.
        TactraUtils::RegisterType<InputTimer, IInputInit>("game.InputTimer");
        TactraUtils::RegisterType<InvokeManager, IInputInit>("game.InvokeManager");
        TactraUtils::RegisterType<RootMark>("game.RootMark");
        TactraUtils::RegisterType<DisplayableInputBase, InputBase, IDisplayable>("game.DisplayableInputBase");
        TactraUtils::RegisterType<InputButton, InputBase, IDisplayable>("game.InputButton");
        TactraUtils::RegisterType<InputOneAxis, InputBase, IDisplayable>("game.InputOneAxis");
        TactraUtils::RegisterType<InputTwoAxis, InputBase, IDisplayable>("game.InputTwoAxis");
        TactraUtils::RegisterType<InputScrollWheel, InputBase, IDisplayable>("game.InputScrollWheel");
        TactraUtils::RegisterType<InputTouchPad, InputBase>("game.InputTouchPad");
        TactraUtils::RegisterType<InputPositionPad, InputBase>("game.InputPositionPad");
        TactraUtils::RegisterType<AxisInput, InputBase>("game.AxisInput");
        TactraUtils::RegisterType<DirectInput, InputBase>("game.DirectInput");
    }
}

void InputStartup::Run() {
    RegisterTypes();
    InputCtrl::Reset();
    engine::GameObject* tactra = engine::GameObject::Create("Tactra");
    engine::DontDestroyOnLoad(tactra);
    // With the types listed above this gives InputTimer, then InvokeManager. A new service joins
    // by being registered with IInputInit as a base, at the place where it should start.
    for (const engine::TypeInfo* type : TactraUtils::GetSubClassOf<IInputInit>()) {
        engine::Component* c = TactraUtils::AddComponent(*tactra, *type);
        // AddComponent gives null for a type that cannot be made; the cast then gives null too and
        // the type is passed over.
        if (auto* init = dynamic_cast<IInputInit*>(c)) init->Init();
    }
    RegistryActionSource::Install();
}

}  // namespace game
