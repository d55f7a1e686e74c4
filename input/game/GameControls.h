#pragma once
// The game's one action map, "Player", built from the JSON text below, with typed access
// to its eleven actions. The actions carry no bindings: each reads the registry under its
// own name.
#include <array>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/inputactions/InputAction.h"
#include "engine/inputactions/InputActionAsset.h"
#include "engine/inputactions/InputActionMap.h"

namespace game {

class GameControls {
public:
    using CallbackContext = engine::InputAction::CallbackContext;

    class IPlayerActions {
    public:
        virtual ~IPlayerActions() = default;
        virtual void OnBlockMoveLR(const CallbackContext& context) = 0;
        virtual void OnDrop(const CallbackContext& context) = 0;
        virtual void OnDrag(const CallbackContext& context) = 0;
        virtual void OnBlockL(const CallbackContext& context) = 0;
        virtual void OnBlockR(const CallbackContext& context) = 0;
        virtual void OnBowlL(const CallbackContext& context) = 0;
        virtual void OnBowlR(const CallbackContext& context) = 0;
        virtual void OnFlip(const CallbackContext& context) = 0;
        virtual void OnBowlRotLR(const CallbackContext& context) = 0;
        virtual void OnToggleEsc(const CallbackContext& context) = 0;
        virtual void OnCloseEsc(const CallbackContext& context) = 0;
    };

    struct PlayerActions {
        GameControls* m_Wrapper;

        explicit PlayerActions(GameControls& wrapper) : m_Wrapper(&wrapper) {}
        engine::InputAction* BlockMoveLR() const { return m_Wrapper->m_Player_BlockMoveLR; }
        engine::InputAction* Drop() const { return m_Wrapper->m_Player_Drop; }
        engine::InputAction* Drag() const { return m_Wrapper->m_Player_Drag; }
        engine::InputAction* BlockL() const { return m_Wrapper->m_Player_BlockL; }
        engine::InputAction* BlockR() const { return m_Wrapper->m_Player_BlockR; }
        engine::InputAction* BowlL() const { return m_Wrapper->m_Player_BowlL; }
        engine::InputAction* BowlR() const { return m_Wrapper->m_Player_BowlR; }
        engine::InputAction* Flip() const { return m_Wrapper->m_Player_Flip; }
        engine::InputAction* BowlRotLR() const { return m_Wrapper->m_Player_BowlRotLR; }
        engine::InputAction* ToggleEsc() const { return m_Wrapper->m_Player_ToggleEsc; }
        engine::InputAction* CloseEsc() const { return m_Wrapper->m_Player_CloseEsc; }

        engine::InputActionMap& Get() const { return *m_Wrapper->m_Player; }
        bool enabled() const { return Get().enabled(); }
        void Enable() const { Get().Enable(); }
        void Disable() const { Get().Disable(); }
        operator engine::InputActionMap&() const { return Get(); }  // NOLINT: stands for its map

        // Replaces the receiver of every phase of every action (none: just removes).
        void SetCallbacks(IPlayerActions* instance) const;
    };

    // The action map text.
    static std::string_view Json();

    // Throws when the map "Player" or one of its actions is missing from `json`.
    explicit GameControls(std::string_view json = Json());
    virtual ~GameControls();
    GameControls(const GameControls&) = delete;
    GameControls& operator=(const GameControls&) = delete;

    std::unique_ptr<engine::InputActionAsset> asset;
    engine::InputActionMap* m_Player = nullptr;
    IPlayerActions* m_PlayerActionsCallbackInterface = nullptr;
    engine::InputAction* m_Player_BlockMoveLR = nullptr;
    engine::InputAction* m_Player_Drop = nullptr;
    engine::InputAction* m_Player_Drag = nullptr;
    engine::InputAction* m_Player_BlockL = nullptr;
    engine::InputAction* m_Player_BlockR = nullptr;
    engine::InputAction* m_Player_BowlL = nullptr;
    engine::InputAction* m_Player_BowlR = nullptr;
    engine::InputAction* m_Player_Flip = nullptr;
    engine::InputAction* m_Player_BowlRotLR = nullptr;
    engine::InputAction* m_Player_ToggleEsc = nullptr;
    engine::InputAction* m_Player_CloseEsc = nullptr;

    virtual engine::InputAction* FindAction(std::string_view actionNameOrId, bool throwIfNotFound = false);
    virtual bool Contains(const engine::InputAction* action) const;
    virtual void Enable();
    virtual void Disable();
    virtual std::vector<engine::InputAction*>::const_iterator begin() const { return actions_.begin(); }
    virtual std::vector<engine::InputAction*>::const_iterator end() const { return actions_.end(); }
    // Destroys the asset; the wrapper is of no further use.
    virtual void Dispose();

    PlayerActions Player() { return PlayerActions(*this); }

private:
    friend struct PlayerActions;
    static constexpr size_t kActionCount = 11;
    std::array<engine::InputAction*, kActionCount> ActionsInOrder() const;

    std::vector<engine::InputAction*> actions_;
    // What SetCallbacks added for the current receiver: three phases per action.
    std::vector<engine::InputActionCallbackToken> callbackTokens_;
};

}  // namespace game
