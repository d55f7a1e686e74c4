#pragma once
// Runtime type descriptors: identity, hash, fully qualified name, module, and the
// "is or derives from" relation with pointer upcasts along registered base edges.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace engine {

class TypeInfo {
public:
    using Upcast = void* (*)(void*);
    struct BaseEdge {
        const TypeInfo* base;
        Upcast upcast;
    };

    TypeInfo(std::type_index index, std::string fullName, std::string module);
    TypeInfo(const TypeInfo&) = delete;
    TypeInfo& operator=(const TypeInfo&) = delete;

    // "Namespace.Type" (dots between namespaces, as written in data files).
    const std::string& FullName() const { return fullName_; }
    // The part after the last dot.
    std::string Name() const;
    // The module (assembly) the type belongs to, as written in data files.
    const std::string& Module() const { return module_; }
    size_t Hash() const { return hash_; }
    std::type_index Index() const { return index_; }

    const std::vector<BaseEdge>& Bases() const { return bases_; }
    bool IsOrDerivesFrom(const TypeInfo& other) const;
    // Converts a pointer to an object of this type into a pointer to `target`
    // (this type or a base); nullptr when it is neither.
    void* CastTo(void* object, const TypeInfo& target) const;

    // Arrays: the element type, or nullptr for a type that is no array.
    const TypeInfo* ElementType() const { return element_; }

    // Registration (done once per type, usually from a static table).
    void SetNames(std::string fullName, std::string module);
    void AddBase(const TypeInfo& base, Upcast upcast);
    void SetElementType(const TypeInfo& element) { element_ = &element; }

    friend bool operator==(const TypeInfo& a, const TypeInfo& b) { return &a == &b; }

private:
    std::type_index index_;
    std::string fullName_;
    std::string module_;
    size_t hash_;
    std::vector<BaseEdge> bases_;
    const TypeInfo* element_ = nullptr;
};

namespace detail {
const TypeInfo& TypeFor(std::type_index index, std::string_view compilerName);
template <class T>
std::string_view CompilerName() {
    std::string_view p = __PRETTY_FUNCTION__;
    auto start = p.find("T = ") + 4;
    auto end = p.find_first_of(";]", start);
    return p.substr(start, end - start);
}
}  // namespace detail

// The descriptor of T. Unregistered types get their C++ name with "::" turned into ".",
// in module "Engine" for engine types and "Game" otherwise.
template <class T>
const TypeInfo& TypeOf() {
    static const TypeInfo& info = detail::TypeFor(std::type_index(typeid(T)), detail::CompilerName<T>());
    return info;
}

class TypeRegistry {
public:
    // Names T and records its bases (each must be a real C++ base of T).
    template <class T, class... Bases>
    static const TypeInfo& Register(std::string fullName, std::string module = "Game") {
        auto& info = const_cast<TypeInfo&>(TypeOf<T>());
        info.SetNames(std::move(fullName), std::move(module));
        (info.AddBase(TypeOf<Bases>(), [](void* p) -> void* { return static_cast<Bases*>(static_cast<T*>(p)); }),
         ...);
        Index(info);
        return info;
    }
    // Finds a registered type by its full name (and module when given).
    static const TypeInfo* Find(std::string_view fullName, std::string_view module = {});

private:
    static void Index(const TypeInfo& info);
};

}  // namespace engine
