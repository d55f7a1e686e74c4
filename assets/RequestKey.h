#pragma once
// A key as the facade's requests take it: a key object, or an object that stands for its
// runtime key (IZeltKeyEvaluator). An evaluator is read when the request is made, so a
// request chained behind the initialization does not depend on the evaluator living on.
#include <concepts>
#include <type_traits>
#include <utility>

#include "assets/IZeltKeyEvaluator.h"
#include "assets/database/KeyObject.h"
#include "engine/core/TypeInfo.h"

namespace assets {

class RequestKey {
public:
    RequestKey() = default;
    template <class K>
    requires(std::is_constructible_v<KeyObject, K> &&
             !std::derived_from<std::remove_cvref_t<K>, IZeltKeyEvaluator> &&
             !std::same_as<std::remove_cvref_t<K>, RequestKey>) RequestKey(K&& key)
        : m_Key(std::forward<K>(key)) {}             // NOLINT: keys convert freely
    RequestKey(const IZeltKeyEvaluator& evaluator);  // NOLINT

    // The key a lookup uses: the evaluator's runtime key, or the key itself.
    const KeyObject& Key() const { return m_Key; }
    bool IsKeyEvaluator() const { return m_IsEvaluator; }
    // Asset references also name the type of the sub-object they refer to (may be null).
    bool IsAssetReference() const { return m_IsAssetReference; }
    const engine::TypeInfo* SubObjectType() const { return m_SubObjectType; }

private:
    KeyObject m_Key;
    bool m_IsEvaluator = false;
    bool m_IsAssetReference = false;
    const engine::TypeInfo* m_SubObjectType = nullptr;
};

}  // namespace assets
