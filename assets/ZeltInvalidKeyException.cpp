/*
 * Builds the exception in layers: the constructors taking a key all end in the one for key and
 * type, which stores both and gives the base an empty message. The constructors without a key
 * leave it default, the type null and the merge mode empty.
 */
#include "assets/ZeltInvalidKeyException.h"

namespace assets {

ZeltInvalidKeyException::ZeltInvalidKeyException(BoxedValue key)
    : ZeltInvalidKeyException(std::move(key), &ResultTypeOf<BoxedValue>()) {}

ZeltInvalidKeyException::ZeltInvalidKeyException(BoxedValue key, const engine::TypeInfo* type)
    : engine::InvalidKeyException(""), m_Key(std::move(key)), m_Type(type) {}

ZeltInvalidKeyException::ZeltInvalidKeyException(BoxedValue key, const engine::TypeInfo* type, ZeltImpl* impl)
    : ZeltInvalidKeyException(std::move(key), type) {
    // Set in the body because a delegating constructor may not have member initializers as well.
    m_ZeltAssets = impl;
}

ZeltInvalidKeyException::ZeltInvalidKeyException(BoxedValue key, const engine::TypeInfo* type,
                                                 MergeMode mergeMode)
    : ZeltInvalidKeyException(std::move(key), type) {
    // Only the constructors given a merge mode fill this optional, so an empty one means none was
    // supplied.
    m_MergeMode = mergeMode;
}

ZeltInvalidKeyException::ZeltInvalidKeyException(BoxedValue key, const engine::TypeInfo* type,
                                                 MergeMode mergeMode, ZeltImpl* impl)
    : ZeltInvalidKeyException(std::move(key), type, mergeMode) {
    m_ZeltAssets = impl;
}

ZeltInvalidKeyException::ZeltInvalidKeyException() : engine::InvalidKeyException("") {}

ZeltInvalidKeyException::ZeltInvalidKeyException(std::string message)
    : engine::InvalidKeyException(std::move(message)) {}

ZeltInvalidKeyException::ZeltInvalidKeyException(std::string message, std::exception_ptr innerException)
    : engine::InvalidKeyException(std::move(message), {}, std::move(innerException)) {}

}  // namespace assets
