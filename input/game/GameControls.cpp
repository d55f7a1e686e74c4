/*
 * The constructor parses the JSON into an asset and looks up the "Player" map and its actions
 * once, keeping raw pointers that are valid only while the asset lives. PlayerActions is a thin
 * view that reaches those pointers through the wrapper, so it must not outlive it. SetCallbacks
 * connects one receiver to all phases of the actions by walking the action list and the handler
 * table in step. Dispose clears the pointers and then destroys the asset.
 */
#include "input/game/GameControls.h"

#include <functional>

namespace game {

namespace {

// The map and action names must match the strings the constructor looks up; renaming one here
// alone makes construction throw.
constexpr std::string_view kJson = R"json({
    "name": "GameControls",
    "maps": [
        {
            "name": "Player",
            "id": "448c54e0-51a5-45fe-adc6-1794e948efb2",
            "actions": [
                {"name": "BlockMoveLR", "type": "Value", "id": "357997c2-08f8-453a-9eb9-8f6fb128f23e", "expectedControlType": "Axis"},
                {"name": "Drop", "type": "Button", "id": "6724fb1d-dc64-4c44-91d1-16413bd2c34b", "expectedControlType": ""},
                {"name": "Drag", "type": "Value", "id": "6724fb1d-dc64-4c44-aabb-16413bd2c34a", "expectedControlType": ""},
                {"name": "BlockL", "type": "Button", "id": "bd6722b1-7e0c-4429-8e9c-aabd4b17d0a4", "expectedControlType": ""},
                {"name": "BlockR", "type": "Button", "id": "82cfc395-2850-4ab3-a60e-34b06ae16d6b", "expectedControlType": ""},
                {"name": "BowlL", "type": "Button", "id": "c6de3978-f478-4918-97e0-6ae13a13730d", "expectedControlType": ""},
                {"name": "BowlR", "type": "Button", "id": "e0dcb064-b9a9-4998-83cc-1115f7fac7b4", "expectedControlType": ""},
                {"name": "Flip", "type": "Button", "id": "bb55b161-b4e0-4512-aa26-499f3bfef0aa", "expectedControlType": ""},
                {"name": "BowlRotLR", "type": "Button", "id": "da068361-ce25-4af1-aced-23e448428b5c", "expectedControlType": ""},
                {"name": "ToggleEsc", "type": "Button", "id": "29818436-7f82-44ad-88d3-1c7a67028c95", "expectedControlType": ""},
                {"name": "CloseEsc", "type": "Button", "id": "1730bd00-d6b9-434b-a27d-ed7a49df5025", "expectedControlType": ""}
            ]
        }
    ]
})json";

using Handler = void (GameControls::IPlayerActions::*)(const GameControls::CallbackContext&);
// Entry i handles entry i of ActionsInOrder, for example index 2 is OnDrag and m_Player_Drag. All
// handlers share one type, so the compiler would not notice two swapped entries.
constexpr std::array<Handler, 11> kHandlers{
    &GameControls::IPlayerActions::OnBlockMoveLR, &GameControls::IPlayerActions::OnDrop,
    &GameControls::IPlayerActions::OnDrag,        &GameControls::IPlayerActions::OnBlockL,
    &GameControls::IPlayerActions::OnBlockR,      &GameControls::IPlayerActions::OnBowlL,
    &GameControls::IPlayerActions::OnBowlR,       &GameControls::IPlayerActions::OnFlip,
    &GameControls::IPlayerActions::OnBowlRotLR,   &GameControls::IPlayerActions::OnToggleEsc,
    &GameControls::IPlayerActions::OnCloseEsc,
};

}  // namespace

std::string_view GameControls::Json() {
    return kJson;
}

GameControls::GameControls(std::string_view json) : asset(engine::InputActionAsset::FromJson(json)) {
    // Passing true makes a failed lookup throw, so a constructed object has all its pointers set
    // until Dispose.
    m_Player = asset->FindActionMap("Player", true);
    m_Player_BlockMoveLR = m_Player->FindAction("BlockMoveLR", true);
    m_Player_Drop = m_Player->FindAction("Drop", true);
    m_Player_Drag = m_Player->FindAction("Drag", true);
    m_Player_BlockL = m_Player->FindAction("BlockL", true);
    m_Player_BlockR = m_Player->FindAction("BlockR", true);
    m_Player_BowlL = m_Player->FindAction("BowlL", true);
    m_Player_BowlR = m_Player->FindAction("BowlR", true);
    m_Player_Flip = m_Player->FindAction("Flip", true);
    m_Player_BowlRotLR = m_Player->FindAction("BowlRotLR", true);
    m_Player_ToggleEsc = m_Player->FindAction("ToggleEsc", true);
    m_Player_CloseEsc = m_Player->FindAction("CloseEsc", true);
    // A separate list is kept so that begin and end have a vector to iterate over.
    actions_ = asset->actions();
}

GameControls::~GameControls() = default;

// This order is shared with kHandlers and with the layout of callbackTokens_; a new action needs
// its place in both arrays and a higher kActionCount.
std::array<engine::InputAction*, GameControls::kActionCount> GameControls::ActionsInOrder() const {
    return {m_Player_BlockMoveLR, m_Player_Drop,      m_Player_Drag,    m_Player_BlockL,
            m_Player_BlockR,      m_Player_BowlL,     m_Player_BowlR,   m_Player_Flip,
            m_Player_BowlRotLR,   m_Player_ToggleEsc, m_Player_CloseEsc};
}

engine::InputAction* GameControls::FindAction(std::string_view actionNameOrId, bool throwIfNotFound) {
    // The asset is used without a null check, so this must not be called after Dispose; Enable and
    // Disable have the same precondition.
    return asset->FindAction(actionNameOrId, throwIfNotFound);
}

bool GameControls::Contains(const engine::InputAction* action) const {
    // After Dispose the asset is null and the answer is false.
    return asset && asset->Contains(action);
}

void GameControls::Enable() {
    asset->Enable();
}

void GameControls::Disable() {
    asset->Disable();
}

void GameControls::Dispose() {
    // The tokens are dropped without Remove because the actions they belong to are destroyed with
    // the asset below.
    callbackTokens_.clear();
    m_PlayerActionsCallbackInterface = nullptr;
    actions_.clear();
    m_Player = nullptr;
    // The loop goes over the addresses of the members, so it nulls the fields themselves and not
    // copies of them.
    for (engine::InputAction** a : {&m_Player_BlockMoveLR, &m_Player_Drop, &m_Player_Drag, &m_Player_BlockL,
                                    &m_Player_BlockR, &m_Player_BowlL, &m_Player_BowlR, &m_Player_Flip,
                                    &m_Player_BowlRotLR, &m_Player_ToggleEsc, &m_Player_CloseEsc})
        *a = nullptr;
    asset.reset();
}

void GameControls::PlayerActions::SetCallbacks(IPlayerActions* instance) const {
    GameControls& w = *m_Wrapper;
    const auto actions = w.ActionsInOrder();
    if (w.m_PlayerActionsCallbackInterface) {
        // Tokens are taken in the order they were added: started, performed, canceled for each
        // action. Action i therefore owns tokens 3i to 3i + 2, so Drag at index 2 has 6, 7 and 8.
        // Changing the order of the Add calls below requires the same change here.
        size_t t = 0;
        for (engine::InputAction* a : actions) {
            a->started.Remove(w.callbackTokens_[t++]);
            a->performed.Remove(w.callbackTokens_[t++]);
            a->canceled.Remove(w.callbackTokens_[t++]);
        }
        w.callbackTokens_.clear();
    }
    w.m_PlayerActionsCallbackInterface = instance;
    if (!instance) return;
    // A receiver that is a scene component stops hearing once it is destroyed.
    std::shared_ptr<engine::detail::LifeToken> life;
    // The cast goes across from the interface to engine::Object and gives null for a receiver that
    // is not one. Such a receiver has no life check, so it must stay alive until SetCallbacks
    // replaces or removes it.
    if (auto* o = dynamic_cast<engine::Object*>(instance)) life = o->LifeToken();
    for (size_t i = 0; i < actions.size(); ++i) {
        // The closure shares ownership of the life token, not of the receiver, so the flag can
        // still be read after the receiver is gone. The same closure serves all three phases; the
        // receiver tells them apart by the context.
        auto call = [instance, life, handler = kHandlers[i]](const CallbackContext& context) {
            if (life && !life->alive) return;
            (instance->*handler)(context);
        };
        w.callbackTokens_.push_back(actions[i]->started.Add(call));
        w.callbackTokens_.push_back(actions[i]->performed.Add(call));
        w.callbackTokens_.push_back(actions[i]->canceled.Add(call));
    }
}

}  // namespace game
