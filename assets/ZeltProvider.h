#pragma once
// Base of resource providers: they do the loading behind a location, one provider
// operation at a time.
#include <string>

#include "assets/IZeltLocation.h"
#include "engine/core/TypeInfo.h"

namespace assets {

class IProviderOperation;
class ZeltManager;

class ZeltProvider {
public:
    ZeltProvider() = default;
    ZeltProvider(const ZeltProvider&) = delete;
    ZeltProvider& operator=(const ZeltProvider&) = delete;
    virtual ~ZeltProvider() = default;

    // Does or continues the work of one operation; called on each of its steps until the
    // provider completes it through ProviderComplete.
    virtual void Consume(IProviderOperation& operation) = 0;
    // Called once, at registration.
    virtual void Init(ZeltManager& manager) = 0;
    // The result type to use when a request names none. Requests for a type must find an
    // operation type registered for it (OperationTypeRegistry::Register).
    virtual const engine::TypeInfo* GetDefaultType(const IZeltLocation& location) = 0;
    // `location` may be absent.
    virtual bool CanProvide(const engine::TypeInfo* type, const IZeltLocation* location) = 0;

    // The fully qualified name of the provider's own class (its registered name, else its
    // C++ name with dots); locations name their provider by this text.
    const std::string& ProviderId() const;

private:
    mutable std::string providerId_;
};

}  // namespace assets
