#pragma once
// Display on request, on the persistent "Tactra" object: a control that takes part is
// shown only while some consumer keeps looking up its key, one frame behind the lookups.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "input/registry/IDisplayable.h"
#include "input/registry/IInputInit.h"

namespace game {

class InvokeManager final : public engine::BehaviourT<InvokeManager>, public IInputInit {
public:
    // The keys looked up since the last display update. Emptying it keeps its storage, so
    // keys read every frame cost no allocation.
    class KeySet {
    public:
        void Add(std::string_view key);
        bool Contains(std::string_view key) const;
        void Clear() { ++generation_; }
        bool Empty() const;

    private:
        struct Hash {
            using is_transparent = void;
            size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
        };
        std::unordered_map<std::string, uint64_t, Hash, std::equal_to<>> stamps_;
        uint64_t generation_ = 1;
    };

    InvokeManager() = default;
    // A copy starts without subscriptions or known controls.
    InvokeManager(const InvokeManager& other) : ComponentT(other) {}

    std::vector<engine::Ref<IDisplayable>> impls;
    KeySet requestedKeys;

    void Init() override {}
    void Awake() override;
    void OnDestroy() override;

    // Adds every control in the loaded scenes that can be displayed on request and drops
    // the destroyed ones.
    void Collect();

private:
    void OnRequest(std::string_view key);
    void OnUpdateWithFrame(int frame);

    engine::EventToken requestToken_ = 0;
    engine::EventToken updateToken_ = 0;
    engine::EventToken sceneToken_ = 0;
};

}  // namespace game
