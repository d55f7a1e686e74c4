#pragma once
// Waits for a list of operations; its result is its own copy of that list. It succeeds
// only when every member succeeded. An invalid member handle counts as a finished member
// that did not succeed.
#include <functional>
#include <vector>

#include "assets/IList.h"
#include "assets/operations/ZeltAsyncOperationBase.h"

namespace assets {

class GroupOperation : public ZeltAsyncOperationBase<IList<AsyncOperationHandle<>>> {
public:
    using ResultT = IList<AsyncOperationHandle<>>;

    GroupOperation();
    void Init(const std::vector<AsyncOperationHandle<>>& operations);
    void GetDependencies(std::vector<AsyncOperationHandle<>>& deps) override;

protected:
    void Execute() override;
    void InvokeWaitForCompletion() override;
    float Progress() const override;

private:
    void OnOperationCompleted(AsyncOperationHandle<> member);
    void CompleteIfAllDone();

    std::function<void(AsyncOperationHandle<>)> m_InternalOnComplete;
    int m_LoadedCount = 0;
    IList<AsyncOperationHandle<>> m_Members;  // the result, kept typed for the steps
};

}  // namespace assets
