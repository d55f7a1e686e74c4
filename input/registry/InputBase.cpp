/*
 * Forwards a control's life-cycle events and values to InputCtrl, and finds its root object and
 * readable name for callers.
 */
#include "input/registry/InputBase.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

#include "input/registry/InputCtrl.h"
#include "input/registry/RootMark.h"

namespace game {

void InputBase::Awake() {
    // Registered first, so OnAwake can already find this control by its key.
    InputCtrl::Register(this);
    OnAwake();
}

void InputBase::OnDisable() {
    Release();
}

void InputBase::OnDestroy() {
    Release();
}

engine::GameObject* InputBase::Root() const {
    if (auto* mark = gameObject()->GetComponentInParent<RootMark>()) return mark->gameObject();
    return gameObject();
}

void InputBase::PostValue(InputState state, InputValue value) {
    InputCtrl::Update(*this, state, std::move(value));
}

std::string InputBase::ToString() const {
    int status = 0;
    char* demangled = abi::__cxa_demangle(typeid(*this).name(), nullptr, nullptr, &status);
    std::string type = status == 0 && demangled ? demangled : typeid(*this).name();
    // __cxa_demangle returns a malloc'd buffer or null, and free accepts both. The text was copied
    // above and next loses its namespaces: game::Stick becomes Stick.
    std::free(demangled);
    if (auto colon = type.rfind("::"); colon != std::string::npos) type = type.substr(colon + 2);
    std::string name = gameObject() ? gameObject()->name() : std::string();
    return name + " (" + type + "), InputKey: " + InputKey();
}

}  // namespace game
