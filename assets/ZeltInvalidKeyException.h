#pragma once
// The failure of a request whose key (or keys) no locator knows. It has no message of its
// own: the key, the type and the merge mode are its data.
#include <exception>
#include <optional>
#include <string>

#include "assets/MergeMode.h"
#include "assets/operations/BoxedValue.h"
#include "engine/core/Exceptions.h"
#include "engine/core/TypeInfo.h"

namespace assets {

class ZeltImpl;

class ZeltInvalidKeyException : public engine::InvalidKeyException {
public:
    // The key alone: its type is the generic object type.
    explicit ZeltInvalidKeyException(BoxedValue key);
    ZeltInvalidKeyException(BoxedValue key, const engine::TypeInfo* type);
    ZeltInvalidKeyException(BoxedValue key, const engine::TypeInfo* type, ZeltImpl* impl);
    ZeltInvalidKeyException(BoxedValue key, const engine::TypeInfo* type, MergeMode mergeMode);
    ZeltInvalidKeyException(BoxedValue key, const engine::TypeInfo* type, MergeMode mergeMode,
                            ZeltImpl* impl);
    ZeltInvalidKeyException();
    explicit ZeltInvalidKeyException(std::string message);
    ZeltInvalidKeyException(std::string message, std::exception_ptr innerException);

    // The key (a KeyObject) or, for several keys, their list (std::vector<KeyObject>).
    const BoxedValue& Key() const { return m_Key; }
    const engine::TypeInfo* Type() const { return m_Type; }
    const std::optional<MergeMode>& GetMergeMode() const { return m_MergeMode; }

    std::string TypeName() const override { return "ZeltInvalidKeyException"; }

private:
    BoxedValue m_Key;
    const engine::TypeInfo* m_Type = nullptr;
    std::optional<MergeMode> m_MergeMode;
    ZeltImpl* m_ZeltAssets = nullptr;  // kept for diagnostics only
};

}  // namespace assets
