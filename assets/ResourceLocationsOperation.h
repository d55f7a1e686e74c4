#pragma once
// The lookup behind LoadResourceLocationsAsync: on its first step it asks for the
// locations and completes successfully with them (an empty list when nothing matched).
#include <functional>
#include <memory>
#include <utility>

#include "assets/IList.h"
#include "assets/IZeltLocation.h"
#include "assets/operations/ZeltAsyncOperationBase.h"

namespace assets {

class ResourceLocationsOperation : public ZeltAsyncOperationBase<IList<std::shared_ptr<IZeltLocation>>> {
public:
    using ResultT = IList<std::shared_ptr<IZeltLocation>>;
    using Lookup = std::function<ResultT()>;

    void Init(Lookup lookup) { m_Lookup = std::move(lookup); }

protected:
    void Execute() override {
        ResultT found = m_Lookup ? m_Lookup() : nullptr;
        m_Lookup = nullptr;
        Complete(found ? found : MakeList<std::shared_ptr<IZeltLocation>>(), true, std::exception_ptr());
    }
    void InvokeWaitForCompletion() override {
        if (!HasExecuted()) InvokeExecute();
    }

private:
    Lookup m_Lookup;
};

}  // namespace assets
