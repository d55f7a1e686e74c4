/*
 * Turns a policy name into a new object owned by the caller, or null for an unknown name, which
 * callers use as a check; a new policy has to be added to both Make and Names.
 */
#include "game/bot/Policy.h"

#include "game/bot/CarefulPolicy.h"
#include "game/bot/RandomPolicy.h"

namespace game::bot {

std::unique_ptr<Policy> Policy::Make(std::string_view name, uint32_t seed) {
    if (name == CarefulPolicy::kName) return std::make_unique<CarefulPolicy>();
    if (name == RandomPolicy::kName) return std::make_unique<RandomPolicy>(seed);
    return nullptr;
}

const std::vector<std::string>& Policy::Names() {
    static const std::vector<std::string> names{CarefulPolicy::kName, RandomPolicy::kName};
    return names;
}

}  // namespace game::bot
