/*
 * Keeps operations in a doubly linked list and steps a bounded number of them per Update. Await
 * appends, Update goes round from the cursor `current` and drops entries that are done or not
 * running, and Complete steps one operation on the spot until it finishes. A step can call back
 * into the queue, so while depth_ is above zero Remove only unlinks a node, and the outermost
 * DepthGuard deletes it. Code that keeps a Node pointer across a Tick needs such a guard.
 */
#include "assets/operations/OperationQueue.h"

#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"

namespace assets {

namespace {
// Frees unlinked nodes when the outermost call returns, also on an error.
struct DepthGuard {
    int& depth;
    std::vector<OperationQueue::Node*>& removed;
    explicit DepthGuard(int& d, std::vector<OperationQueue::Node*>& r) : depth(d), removed(r) { ++depth; }
    ~DepthGuard() {
        if (--depth == 0) {
            for (auto* n : removed) delete n;
            removed.clear();
        }
    }
};
}  // namespace

OperationQueue::OperationQueue() {
    // The two sentinels stay in the list for good, so linking and unlinking need no null checks.
    // An empty queue has start.next == &end.
    start.next = &end;
    end.pre = &start;
    start.linked = end.linked = true;
    current = &end;
}

OperationQueue::~OperationQueue() {
    Clear();
    ReleaseRemoved();
}

void OperationQueue::Await(std::shared_ptr<IZeltAsyncOperation> operation) {
    if (!operation) throw engine::ArgumentNullException("Invalid Operation");
    Node* n = new Node;
    n->op = std::move(operation);
    n->pre = end.pre;
    n->next = &end;
    n->linked = true;
    end.pre->next = n;
    end.pre = n;
}

void OperationQueue::Remove(Node* node) {
    // A node enters removed_ only once, which keeps it from being deleted twice.
    if (!node->linked) return;
    if (current == node) current = node->next;  // keep the resume point inside the queue
    node->pre->next = node->next;
    node->next->pre = node->pre;
    node->linked = false;
    removed_.push_back(node);
    if (depth_ == 0) ReleaseRemoved();
}

void OperationQueue::ReleaseRemoved() {
    for (auto* n : removed_) delete n;
    removed_.clear();
}

void OperationQueue::Update() {
    if (IsEmpty()) {
        current = &end;
        return;
    }
    DepthGuard guard(depth_, removed_);
    const uint64_t serial = ++visitSerial_;
    for (int i = 0; i < MaxUpdatePerTick; ++i) {
        Node* node = current;
        if (node == &end) {
            node = start.next;
            current = node;
        }
        // Meeting this call's serial again means the round is complete. With entries A, B, C and
        // the cursor at B, the loop steps B, C and A, then stops at B.
        if (node->visit == serial) break;
        node->visit = serial;
        if (current == &end) break;  // the queue emptied during this frame
        // Advancing before the step lets the next Update resume here if MaxUpdatePerTick ends the
        // loop.
        current = node->next;
        // Hold the operation: its step may remove its own entry.
        std::shared_ptr<IZeltAsyncOperation> op = node->op;
        if (!op->IsDone() && op->IsRunning()) {
            try {
                op->Tick();
            } catch (const std::exception& e) {
                engine::Log::Exception(e);
            } catch (...) {
                engine::Log::Write(engine::LogLevel::Exception, "unknown exception while stepping an operation");
            }
        }
        // An operation that threw stays queued while it is still running; one that is not running
        // is dropped without a step.
        if (op->IsDone() || !op->IsRunning()) Remove(node);
    }
}

void OperationQueue::Complete(IZeltAsyncOperation* operation) {
    if (!operation) throw engine::ArgumentNullException("Invalid Operation");
    if (operation->IsDone()) return;
    DepthGuard guard(depth_, removed_);
    Node* node = start.next;
    while (node != &end && node->op.get() != operation) node = node->next;
    if (node == &end || !operation->IsRunning())
        throw engine::InvalidOperationException("Operation has not been started");
    std::shared_ptr<IZeltAsyncOperation> hold = node->op;
    for (int i = 0; i < FrequencyCount; ++i) {
        if (operation->IsDone()) break;
        operation->Tick();
    }
    if (!operation->IsDone()) throw engine::InvalidOperationException("Operation can not complete");
    // The last Tick may already have removed this node. The guard keeps its memory valid, and
    // Remove then does nothing.
    Remove(node);
}

size_t OperationQueue::Count() const {
    size_t n = 0;
    for (const Node* p = start.next; p != &end; p = p->next) ++n;
    return n;
}

std::vector<std::shared_ptr<IZeltAsyncOperation>> OperationQueue::Operations() const {
    std::vector<std::shared_ptr<IZeltAsyncOperation>> out;
    for (const Node* p = start.next; p != &end; p = p->next) out.push_back(p->op);
    return out;
}

void OperationQueue::Clear() {
    while (!IsEmpty()) Remove(start.next);
    current = &end;
}

}  // namespace assets
