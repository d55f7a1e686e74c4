/*
 * Snapshots an evaluator into a key, adding the sub-object type only when a dynamic cast shows an
 * AssetReference.
 */
#include "assets/RequestKey.h"

#include "assets/references/AssetReference.h"

namespace assets {

RequestKey::RequestKey(const IZeltKeyEvaluator& evaluator)
    : m_Key(evaluator.RuntimeKey()), m_IsEvaluator(true) {
    if (const auto* reference = dynamic_cast<const AssetReference*>(&evaluator)) {
        m_IsAssetReference = true;
        m_SubObjectType = reference->SubOjbectType();
    }
}

}  // namespace assets
