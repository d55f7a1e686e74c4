#pragma once
// A key as callers and locators see it: a small tagged value. Keys compare by kind and
// value, so the 32-bit integer 5, the unsigned 16-bit 5 and the text "5" are three keys.
#include <compare>
#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "assets/database/Hash128.h"
#include "engine/core/TypeInfo.h"

namespace assets {

class KeyObject {
public:
    enum class Kind { None, Text, UInt16, UInt32, Int32, Hash128, Type, Record, Unsupported };

    // A plain record, kept as its type and its JSON form.
    struct Record {
        const engine::TypeInfo* type = nullptr;
        nlohmann::json value;
        friend bool operator==(const Record& a, const Record& b) { return a.type == b.type && a.value == b.value; }
    };
    // A value of a kind no key can be made of (other integer widths, bool, floating point);
    // kept so that it can still be looked up, and found nowhere.
    struct Unsupported {
        const engine::TypeInfo* type = nullptr;
        std::string text;
        friend bool operator==(const Unsupported&, const Unsupported&) = default;
    };
    // A runtime type used as a key.
    struct TypeKey {
        const engine::TypeInfo* type = nullptr;
        friend bool operator==(const TypeKey&, const TypeKey&) = default;
    };

    KeyObject() = default;
    KeyObject(std::string text) : value_(std::move(text)) {}
    KeyObject(const char* text) : value_(std::string(text)) {}
    KeyObject(std::string_view text) : value_(std::string(text)) {}
    KeyObject(uint16_t v) : value_(v) {}
    KeyObject(uint32_t v) : value_(v) {}
    KeyObject(int32_t v) : value_(v) {}
    KeyObject(const assets::Hash128& v) : value_(v) {}
    template <class T>
        requires(std::is_arithmetic_v<T> && !std::is_same_v<T, uint16_t> && !std::is_same_v<T, uint32_t> &&
                 !std::is_same_v<T, int32_t>)
    KeyObject(T v) : value_(Unsupported{&engine::TypeOf<T>(), fmt::format("{}", v)}) {}

    static KeyObject OfType(const engine::TypeInfo& type) { return KeyObject(TypeKey{&type}); }
    static KeyObject OfRecord(const engine::TypeInfo& type, nlohmann::json value) {
        return KeyObject(Record{&type, std::move(value)});
    }
    // A record of a C++ type with a JSON form (to_json found by lookup).
    template <class T>
    static KeyObject FromRecord(const T& record) {
        return OfRecord(engine::TypeOf<T>(), nlohmann::json(record));
    }

    Kind GetKind() const { return Kind(value_.index()); }
    bool IsAbsent() const { return GetKind() == Kind::None; }
    bool IsText() const { return GetKind() == Kind::Text; }

    // Typed reads; nullptr when the key is of another kind.
    const std::string* Text() const { return std::get_if<std::string>(&value_); }
    const uint16_t* UInt16() const { return std::get_if<uint16_t>(&value_); }
    const uint32_t* UInt32() const { return std::get_if<uint32_t>(&value_); }
    const int32_t* Int32() const { return std::get_if<int32_t>(&value_); }
    const assets::Hash128* HashValue() const { return std::get_if<assets::Hash128>(&value_); }
    const engine::TypeInfo* Type() const {
        auto* t = std::get_if<TypeKey>(&value_);
        return t ? t->type : nullptr;
    }
    const Record* AsRecord() const { return std::get_if<Record>(&value_); }
    const Unsupported* AsUnsupported() const { return std::get_if<Unsupported>(&value_); }
    // The record read back as T; throws when the JSON does not fit T.
    template <class T>
    T RecordAs() const {
        return AsRecord()->value.template get<T>();
    }

    // Runtime type of the value (nullptr when absent).
    const engine::TypeInfo* ValueType() const;
    std::string ToString() const;
    size_t Hash() const;

    friend bool operator==(const KeyObject& a, const KeyObject& b) { return a.value_ == b.value_; }

private:
    explicit KeyObject(TypeKey t) : value_(t) {}
    explicit KeyObject(Record r) : value_(std::move(r)) {}

    std::variant<std::monostate, std::string, uint16_t, uint32_t, int32_t, assets::Hash128, TypeKey, Record,
                 Unsupported>
        value_;
};

}  // namespace assets

template <>
struct std::hash<assets::KeyObject> {
    size_t operator()(const assets::KeyObject& k) const noexcept { return k.Hash(); }
};
