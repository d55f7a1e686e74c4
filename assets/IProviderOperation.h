#pragma once
// The view a provider has of the operation it works for.
#include <exception>
#include <memory>
#include <string>

#include "assets/IZeltLocation.h"
#include "assets/operations/BoxedValue.h"
#include "assets/operations/IZeltAsyncOperation.h"
#include "engine/core/Exceptions.h"

namespace assets {

class ZeltProvider;

class IProviderOperation : public virtual IZeltAsyncOperation {
public:
    virtual const std::shared_ptr<IZeltLocation>& Location() const = 0;
    virtual const std::shared_ptr<ZeltProvider>& Provider() const = 0;
    virtual void Init(std::shared_ptr<IZeltLocation> location, std::shared_ptr<ZeltProvider> provider) = 0;

    // Completes with `result`, stored unchanged and read back as the operation's type. The
    // message always becomes the exception (also when empty); success ignores it.
    template <class R>
    void ProviderComplete(R result, bool success, const std::string& message) {
        ProviderCompleteBoxed(BoxedValue::From(std::move(result)), success,
                              std::make_exception_ptr(engine::Exception(message)));
    }
    template <class R>
    void ProviderComplete(R result, bool success, std::exception_ptr exception) {
        ProviderCompleteBoxed(BoxedValue::From(std::move(result)), success, std::move(exception));
    }

    // The type-erased completion both forms go through.
    virtual void ProviderCompleteBoxed(BoxedValue result, bool success, std::exception_ptr exception) = 0;
};

}  // namespace assets
