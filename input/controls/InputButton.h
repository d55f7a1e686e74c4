#pragma once
// An on-screen button posting its pressed state under its key, on each change only:
// (Input, true) in the frame after the press, (Release, false) at the release.
#include <string>

#include "engine/ui/PointerHandlers.h"
#include "input/registry/IDisplayable.h"
#include "input/registry/InputBase.h"
#include "input/registry/InputExecutionOrder.h"

namespace game {

class InputButton final : public engine::ComponentT<InputButton, InputBase>,
                          public IDisplayable,
                          public engine::IPointerDownHandler,
                          public engine::IPointerUpHandler {
public:
    static constexpr int InvalidPtrId = -114514;

    std::string key = "Button";
    bool interactable = true;
    bool autoHide = false;
    // The pointer that pressed the button.
    int ptrId = InvalidPtrId;
    bool updateValue = false;
    bool value = false;

    int ExecutionOrder() const override { return kInputControlExecutionOrder; }
    const std::string& InputKey() const override { return key; }
    void SetInputKey(std::string k) override { key = std::move(k); }
    void Release() override;

    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;
    bool DisplayWhenRequest() const override { return autoHide; }
    bool Display() const override;
    void SetDisplay(bool show) override;

    bool Interactable() const { return interactable; }
    void SetInteractable(bool v) { interactable = v; }
    // Presses made from code or bindings; they last until the next release.
    void OnPointerClick(engine::PointerEventData& eventData);
    void OnSubmit(engine::PointerEventData& eventData);

    void Update() override;

private:
    void Press();
    void PostPending(InputState state);
};

}  // namespace game
