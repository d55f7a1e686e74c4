/*
 * Brings up the input layer: it fills the type registry, resets InputCtrl, then creates and
 * initialises the registered services on one object that outlives scene changes. Run finds the
 * services by their IInputInit base instead of naming them, so registering a type with that base
 * is what gets it created. The action source is installed last, after the services' Init calls.
 */
#include "input/InputStartup.h"

#include "engine/core/GameObject.h"
#include "input/AxisInput.h"
#include "input/DirectInput.h"
#include "input/DisplayableInputBase.h"
#include "input/IDisplayable.h"
#include "input/IInputBase.h"
#include "input/IInputInit.h"
#include "input/InputButton.h"
#include "input/InputCtrl.h"
#include "input/InputOneAxis.h"
#include "input/InputPositionPad.h"
#include "input/InputScrollWheel.h"
#include "input/InputTimer.h"
#include "input/InputTouchPad.h"
#include "input/InputTwoAxis.h"
#include "input/InvokeManager.h"
#include "input/RegistryActionSource.h"
#include "input/RootMark.h"
#include "input/TactraUtils.h"

namespace game {

void InputStartup::RegisterTypes() {
    // A static local is initialised once, so the registrations run on the first call and later
    // calls skip them.
    static const bool done = [] {
        // Each type follows the bases it names; keep to that order when adding one.
        TactraUtils::RegisterType<IInputBase>("game.IInputBase", true);
        TactraUtils::RegisterType<IDisplayable, IInputBase>("game.IDisplayable", true);
        TactraUtils::RegisterType<IInputInit>("game.IInputInit", true);
        TactraUtils::RegisterType<InputBase, IInputBase>("game.InputBase");
        // The services, in the order start-up creates them: the clock first.
        TactraUtils::RegisterType<InputTimer, IInputInit>("game.InputTimer");
        TactraUtils::RegisterType<InvokeManager, IInputInit>("game.InvokeManager");
        // Registered without a base, so the search for IInputInit types in Run is not meant to
        // pick it up.
        TactraUtils::RegisterType<RootMark>("game.RootMark");
        TactraUtils::RegisterType<DisplayableInputBase, InputBase, IDisplayable>("game.DisplayableInputBase");
        TactraUtils::RegisterType<InputButton, InputBase, IDisplayable>("game.InputButton");
        TactraUtils::RegisterType<InputOneAxis, InputBase, IDisplayable>("game.InputOneAxis");
        TactraUtils::RegisterType<InputTwoAxis, InputBase, IDisplayable>("game.InputTwoAxis");
        TactraUtils::RegisterType<InputScrollWheel, InputBase, IDisplayable>("game.InputScrollWheel");
        // From here on the inputs name InputBase alone, without IDisplayable, unlike the controls
        // above.
        TactraUtils::RegisterType<InputTouchPad, InputBase>("game.InputTouchPad");
        TactraUtils::RegisterType<InputPositionPad, InputBase>("game.InputPositionPad");
        TactraUtils::RegisterType<AxisInput, InputBase>("game.AxisInput");
        TactraUtils::RegisterType<DirectInput, InputBase>("game.DirectInput");
        return true;
    }();
    (void)done;
}

void InputStartup::Run() {
    // Has to come before the loop below, which can only find types that are already registered.
    RegisterTypes();
    // Resetting before the services exist keeps whatever their Init may set up in InputCtrl.
    InputCtrl::Reset();
    engine::GameObject* tactra = engine::GameObject::Create("Tactra");
    engine::DontDestroyOnLoad(tactra);
    for (const engine::TypeInfo* type : TactraUtils::GetSubClassOf<IInputInit>()) {
        engine::Component* c = TactraUtils::AddComponent(*tactra, *type);
        // Each service is initialised before the next one is added, so a later service can rely on
        // an earlier one. The cast gives null for a null component, which is then skipped.
        if (auto* init = dynamic_cast<IInputInit*>(c)) init->Init();
    }
    RegistryActionSource::Install();
}

}  // namespace game
