#pragma once
// Operations whose result type is known only at run time (the provider operation for a
// requested asset type, the completed operation for a runtime type) are made through this
// table. Each C++ result type registers itself under its runtime type (ResultTypeOf<T>());
// the typed requests of the manager register their type on first use, and code that names
// types only at run time (asset types from data) registers them once at start-up. The
// first registration of a runtime type wins.
#include <exception>
#include <memory>

#include "assets/IProviderOperation.h"
#include "assets/operations/BoxedValue.h"
#include "assets/operations/IZeltAsyncOperation.h"
#include "assets/operations/ProviderOperation.h"
#include "assets/operations/ZeltCompletedOperation.h"
#include "engine/core/TypeInfo.h"

namespace assets {

class OperationTypeRegistry {
public:
    struct Entry {
        const engine::TypeInfo* type;
        std::shared_ptr<IProviderOperation> (*newProviderOperation)();
        // A completed operation initialised with these values, not yet started.
        std::shared_ptr<IZeltAsyncOperation> (*newCompletedOperation)(BoxedValue result, bool success,
                                                                      std::exception_ptr exception);
    };

    template <class T>
    static const Entry& Register() {
        static const Entry& entry = Add(Entry{
            &ResultTypeOf<T>(),
            []() -> std::shared_ptr<IProviderOperation> { return std::make_shared<ProviderOperation<T>>(); },
            [](BoxedValue result, bool success, std::exception_ptr ex) -> std::shared_ptr<IZeltAsyncOperation> {
                auto op = std::make_shared<ZeltCompletedOperation<T>>();
                op->InitBoxed(std::move(result), success, std::move(ex));
                return op;
            }});
        return entry;
    }

    // The entry of a runtime type; a null type is the type-erased result. Throws
    // engine::InvalidOperationException for a type nothing registered.
    static const Entry& Get(const engine::TypeInfo* type);
    static const Entry* Find(const engine::TypeInfo* type);

private:
    static const Entry& Add(Entry entry);
};

}  // namespace assets
