#pragma once
// The framework's table of known types, standing in for a search of all loaded code: a
// type is listed once registered, in registration order, with whether it can be made.
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeInfo.h"

namespace game {

class TactraUtils {
public:
    struct TypeEntry {
        const engine::TypeInfo* type;
        bool isAbstract;
        bool isInterface;
        // Adds a component of the type; null for types that are no concrete component.
        std::function<engine::Component*(engine::GameObject&)> addComponent;
    };

    // Names T with its bases (each a real C++ base of T) and lists it. A second call for T
    // keeps its first place.
    template <class T, class... Bases>
    static const engine::TypeInfo& RegisterType(std::string fullName, bool isInterface = false) {
        const engine::TypeInfo& info = engine::TypeRegistry::Register<T, Bases...>(std::move(fullName));
        std::function<engine::Component*(engine::GameObject&)> add;
        if constexpr (std::is_base_of_v<engine::Component, T> && !std::is_abstract_v<T>)
            add = [](engine::GameObject& go) -> engine::Component* { return go.AddComponent<T>(); };
        Add({&info, std::is_abstract_v<T>, isInterface, std::move(add)});
        return info;
    }

    // Every listed type that is T or derives from it and is neither abstract nor an
    // interface, in listing order.
    template <class T>
    static std::vector<const engine::TypeInfo*> GetSubClassOf() {
        return GetSubClassOf(engine::TypeOf<T>());
    }
    static std::vector<const engine::TypeInfo*> GetSubClassOf(const engine::TypeInfo& base);

    static const TypeEntry* Find(const engine::TypeInfo& type);
    // Null when the type is not listed or cannot be made.
    static engine::Component* AddComponent(engine::GameObject& go, const engine::TypeInfo& type);

private:
    static void Add(TypeEntry entry);
    static std::vector<TypeEntry>& Table();
};

}  // namespace game
