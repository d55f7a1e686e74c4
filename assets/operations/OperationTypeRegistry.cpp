/*
 * Keeps a single table, keyed by runtime type, of the functions that make operations for result
 * types known only at run time.
 */
#include "assets/operations/OperationTypeRegistry.h"

#include <unordered_map>

#include "engine/core/Exceptions.h"

namespace assets {

namespace {
std::unordered_map<const engine::TypeInfo*, OperationTypeRegistry::Entry>& Table() {
    // Built on first call, so a registration made during static initialization already finds a
    // constructed map.
    static std::unordered_map<const engine::TypeInfo*, OperationTypeRegistry::Entry> table;
    return table;
}
}  // namespace

const OperationTypeRegistry::Entry& OperationTypeRegistry::Add(Entry entry) {
    // A repeated type keeps its first entry. Rehashing does not move map elements, so the
    // reference Register caches stays valid.
    return Table().try_emplace(entry.type, entry).first->second;
}

const OperationTypeRegistry::Entry* OperationTypeRegistry::Find(const engine::TypeInfo* type) {
    // Registers the type-erased entry on demand, so Get reaches its throw only with a non-null
    // type.
    if (!type) return &Register<BoxedValue>();
    auto& table = Table();
    auto it = table.find(type);
    return it == table.end() ? nullptr : &it->second;
}

const OperationTypeRegistry::Entry& OperationTypeRegistry::Get(const engine::TypeInfo* type) {
    if (const Entry* e = Find(type)) return *e;
    throw engine::InvalidOperationException("No operation type is registered for the result type " +
                                            type->FullName());
}

}  // namespace assets
