/*
 * Loads the settings on first use and keeps them with the current engine services, which also
 * remember whether the JSON loader is registered. SetInstance writes to the same slot, so settings
 * given before the first use prevent the load.
 */
#include "input/registry/TactraSettings.h"

#include "engine/core/EngineServices.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

namespace game {

namespace {
std::shared_ptr<TactraSettings>& Kept() {
    struct Kept {
        std::shared_ptr<TactraSettings> settings;
    };
    return engine::EngineServices::Current().Get<Kept>().settings;
}

std::shared_ptr<TactraSettings> Load() {
    if (engine::EngineServices::Current().FirstTime<TactraSettings>()) {
        engine::Resources::RegisterJsonLoader<TactraSettings>([](const nlohmann::json& j) {
            auto s = std::make_shared<TactraSettings>();
            // A missing entry keeps the member's default; one of the wrong type makes the JSON
            // library throw.
            s->displayWhenRequest = j.value("displayWhenRequest", s->displayWhenRequest);
            return s;
        });
    }
    if (auto s = engine::Resources::Load<TactraSettings>("TactraSettings")) return s;
    engine::Log::Warning("TactraSettings: no settings asset at \"TactraSettings\"; using the defaults");
    return std::make_shared<TactraSettings>();
}
}  // namespace

const std::shared_ptr<TactraSettings>& TactraSettings::Instance() {
    auto& kept = Kept();
    // Defaults are kept as well, so a missing asset is looked for and warned about once, not on
    // every read.
    if (!kept) kept = Load();
    return kept;
}

void TactraSettings::SetInstance(std::shared_ptr<TactraSettings> settings) {
    Kept() = std::move(settings);
}

}  // namespace game
