/*
 * Finishes once all its member operations are done, with the list of their handles as result.
 * Execute counts members already done and subscribes to the rest, whose callbacks raise the same
 * count. When it reaches the list size, the callback or the group's own step completes it.
 */
#include "assets/operations/GroupOperation.h"

#include <limits>

namespace assets {

GroupOperation::GroupOperation() { SetResult(MakeList<AsyncOperationHandle<>>()); m_Members = Result(); }

void GroupOperation::Init(const std::vector<AsyncOperationHandle<>>& operations) {
    m_Members = MakeList(operations);
    SetResult(m_Members);
}

void GroupOperation::GetDependencies(std::vector<AsyncOperationHandle<>>& deps) {
    if (m_Members) deps.insert(deps.end(), m_Members->begin(), m_Members->end());
}

void GroupOperation::Execute() {
    if (!m_InternalOnComplete) {
        // Weak: members may outlive the group.
        std::weak_ptr<GroupOperation> weak(std::shared_ptr<GroupOperation>(shared_from_this(), this));
        m_InternalOnComplete = [weak](AsyncOperationHandle<> member) {
            if (auto self = weak.lock()) self->OnOperationCompleted(member);
        };
    }
    m_LoadedCount = 0;
    for (auto& member : *m_Members) {
        // An invalid handle counts as done here, but makes the group fail in CompleteIfAllDone.
        if (member.IsDone())
            ++m_LoadedCount;
        else
            member.Completed() += m_InternalOnComplete;
    }
}

void GroupOperation::InvokeWaitForCompletion() {
    if (IsDone() || !m_Members) return;
    if (!HasExecuted()) InvokeExecute();
    // Copy: a member's completion may complete the group and its subscribers may change it.
    auto members = m_Members;
    for (auto& member : *members)
        if (!member.IsDone()) member.Tick();
    // Needed when Execute found every member done, as no callback follows; an empty group matches
    // at 0 and succeeds.
    if (m_LoadedCount == int(members->size())) CompleteIfAllDone();
}

void GroupOperation::OnOperationCompleted(AsyncOperationHandle<>) {
    ++m_LoadedCount;
    if (m_Members && m_LoadedCount == int(m_Members->size())) CompleteIfAllDone();
}

void GroupOperation::CompleteIfAllDone() {
    bool allSucceeded = true;
    for (auto& member : *m_Members)
        if (!member.IsValid() || member.Status() != ZeltAsyncOperationStatus::Succeeded) allSucceeded = false;
    // The exception is null even on failure, so the cause has to be read from the members.
    Complete(m_Members, allSucceeded, std::exception_ptr());
}

float GroupOperation::Progress() const {
    // 0 of 0 members done: not a number, on purpose (said here, not left to a division).
    if (m_Members->empty()) return std::numeric_limits<float>::quiet_NaN();
    float total = 0;
    // Checking IsDone first keeps PercentComplete from throwing on an invalid handle. Members
    // done, at 0.5 and at 0 give 1.5 / 3 = 0.5.
    for (auto& member : *m_Members) total += member.IsDone() ? 1.0f : member.PercentComplete();
    return total / float(m_Members->size());
}

}  // namespace assets
