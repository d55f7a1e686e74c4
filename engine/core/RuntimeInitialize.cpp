/*
 * Keeps start-up hooks in one list that lives in the current EngineServices. Register adds a hook
 * or replaces the one with the same name, and Run calls the hooks of one stage by order, then by
 * sequence.
 */
#include "engine/core/RuntimeInitialize.h"

#include "engine/core/EngineServices.h"

#include <algorithm>
#include <vector>

namespace engine {
namespace {
struct Entry {
    InitializeStage stage;
    std::string name;
    RuntimeInitialize::Hook hook;
    int order;
    int sequence;
};
struct EntryList {
    std::vector<Entry> list;
};
std::vector<Entry>& Entries() { return EngineServices::Current().Get<EntryList>().list; }
}  // namespace

void RuntimeInitialize::Register(InitializeStage stage, std::string name, Hook hook, int order) {
    auto& e = Entries();
    for (auto& x : e)
        if (x.name == name) {
            // A repeated name replaces stage, hook and order but keeps the old sequence, so its
            // place among equal orders stays.
            x.stage = stage;
            x.hook = std::move(hook);
            x.order = order;
            return;
        }
    int seq = int(e.size());
    e.push_back({stage, std::move(name), std::move(hook), order, seq});
}

void RuntimeInitialize::Unregister(std::string_view name) {
    std::erase_if(Entries(), [name](const Entry& e) { return e.name == name; });
}

void RuntimeInitialize::Run(InitializeStage stage) {
    // Hooks run from copies, so one that registers or unregisters hooks cannot disturb this loop.
    std::vector<Entry> run;
    for (auto& e : Entries())
        if (e.stage == stage) run.push_back(e);
    std::stable_sort(run.begin(), run.end(), [](const Entry& a, const Entry& b) {
        return a.order != b.order ? a.order < b.order : a.sequence < b.sequence;
    });
    for (auto& e : run) e.hook();
}

}  // namespace engine
