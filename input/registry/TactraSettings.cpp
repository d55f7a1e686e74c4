#include "input/registry/TactraSettings.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

namespace game {

namespace {
std::shared_ptr<TactraSettings>& Kept() {
    static std::shared_ptr<TactraSettings> settings;
    return settings;
}

std::shared_ptr<TactraSettings> Load() {
    static const bool registered = [] {
        engine::Resources::RegisterJsonLoader<TactraSettings>([](const nlohmann::json& j) {
            auto s = std::make_shared<TactraSettings>();
            s->displayWhenRequest = j.value("displayWhenRequest", s->displayWhenRequest);
            return s;
        });
        return true;
    }();
    (void)registered;
    if (auto s = engine::Resources::Load<TactraSettings>("TactraSettings")) return s;
    engine::Log::Warning("TactraSettings: no settings asset at \"TactraSettings\"; using the defaults");
    return std::make_shared<TactraSettings>();
}
}  // namespace

const std::shared_ptr<TactraSettings>& TactraSettings::Instance() {
    auto& kept = Kept();
    if (!kept) kept = Load();
    return kept;
}

void TactraSettings::SetInstance(std::shared_ptr<TactraSettings> settings) {
    Kept() = std::move(settings);
}

}  // namespace game
