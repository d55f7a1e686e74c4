#pragma once
// The operation through which a provider loads one resource: each step hands it to the
// provider's Consume until the provider completes it.
#include <memory>

#include "assets/IProviderOperation.h"
#include "assets/IZeltLocation.h"
#include "assets/ZeltProvider.h"
#include "assets/operations/ZeltAsyncOperationBase.h"
#include "engine/core/Log.h"

namespace assets {

template <class T>
class ProviderOperation : public ZeltAsyncOperationBase<T>, public IProviderOperation {
public:
    using ResultT = T;

    const std::shared_ptr<IZeltLocation>& Location() const override { return m_Location; }
    const std::shared_ptr<ZeltProvider>& Provider() const override { return m_Provider; }

    void Init(std::shared_ptr<IZeltLocation> location, std::shared_ptr<ZeltProvider> provider) override {
        m_Location = std::move(location);
        m_Provider = std::move(provider);
        // Animation clips are traced on load.
        if (ResultTypeOf<T>().Name() == "AnimationClip" && m_Location) engine::Log::Info(m_Location->ToString());
    }

    void ProviderCompleteBoxed(BoxedValue result, bool success, std::exception_ptr exception) override {
        this->CompleteBoxed(std::move(result), success, std::move(exception));
    }

protected:
    void InvokeWaitForCompletion() override { m_Provider->Consume(*this); }

private:
    std::shared_ptr<IZeltLocation> m_Location;
    std::shared_ptr<ZeltProvider> m_Provider;
};

}  // namespace assets
