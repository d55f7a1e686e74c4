#pragma once
// The classes the package discovers at start-up (its providers and locators), in discovery
// order. An entry creates one instance with the default constructor and can view it as the
// class itself or as any base it was registered with.
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

namespace assets {

class ZeltClassTable {
public:
    struct Entry {
        std::string name;
        std::shared_ptr<void> (*create)();
        // (type, pointer to the new object → pointer to that type), the class first.
        std::vector<std::pair<std::type_index, void* (*)(void*)>> views;
    };

    // Appends a class after those registered so far.
    template <class C, class... Bases>
    static void Add(std::string name) {
        AddTo<C, Bases...>(Entries(), std::move(name));
    }
    static void Remove(std::string_view name);
    static std::vector<Entry>& Entries();

    // One new instance of every registered class that is T or derives from it, in order;
    // empty when creating any of them fails.
    template <class T>
    static std::vector<std::shared_ptr<T>> InstancesOf() {
        std::vector<std::shared_ptr<T>> out;
        try {
            for (const Entry& e : Entries()) {
                for (const auto& [type, view] : e.views) {
                    if (type != std::type_index(typeid(T))) continue;
                    std::shared_ptr<void> object = e.create();
                    out.push_back(std::shared_ptr<T>(object, static_cast<T*>(view(object.get()))));
                    break;
                }
            }
        } catch (...) {
            return {};
        }
        return out;
    }

private:
    template <class C, class... Bases>
    static void AddTo(std::vector<Entry>& entries, std::string name) {
        Entry e{std::move(name), []() -> std::shared_ptr<void> { return std::make_shared<C>(); }, {}};
        e.views.emplace_back(typeid(C), [](void* p) -> void* { return p; });
        (e.views.emplace_back(typeid(Bases),
                              [](void* p) -> void* { return static_cast<Bases*>(static_cast<C*>(p)); }),
         ...);
        entries.push_back(std::move(e));
    }
    static std::vector<Entry> Defaults();
};

}  // namespace assets
