/*
 * Keeps the type table with the current engine services and answers searches by walking it in
 * order, which suits a short list.
 */
#include "input/registry/TactraUtils.h"

#include "engine/core/EngineServices.h"

namespace game {

std::vector<TactraUtils::TypeEntry>& TactraUtils::Table() {
    struct Table {
        std::vector<TypeEntry> entries;
    };
    return engine::EngineServices::Current().Get<Table>().entries;
}

void TactraUtils::Add(TypeEntry entry) {
    // Types are compared by address, so each must have a single TypeInfo.
    for (auto& e : Table())
        if (e.type == entry.type) return;
    Table().push_back(std::move(entry));
}

std::vector<const engine::TypeInfo*> TactraUtils::GetSubClassOf(const engine::TypeInfo& base) {
    std::vector<const engine::TypeInfo*> out;
    for (auto& e : Table())
        if (!e.isAbstract && !e.isInterface && e.type->IsOrDerivesFrom(base)) out.push_back(e.type);
    return out;
}

const TactraUtils::TypeEntry* TactraUtils::Find(const engine::TypeInfo& type) {
    for (auto& e : Table())
        if (e.type == &type) return &e;
    return nullptr;
}

engine::Component* TactraUtils::AddComponent(engine::GameObject& go, const engine::TypeInfo& type) {
    const TypeEntry* e = Find(type);
    return e && e->addComponent ? e->addComponent(go) : nullptr;
}

}  // namespace game
