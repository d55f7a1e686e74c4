#pragma once
// The pump's queue: a doubly linked list between two sentinels, stepped once per frame
// (at most MaxUpdatePerTick visits, resuming where the previous frame stopped), and able to
// complete one operation now (at most FrequencyCount steps).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "assets/operations/IZeltAsyncOperation.h"

namespace assets {

class OperationQueue {
public:
    static constexpr int FrequencyCount = 100;
    static constexpr int MaxUpdatePerTick = 100;

    struct Node {
        Node* pre = nullptr;
        Node* next = nullptr;
        std::shared_ptr<IZeltAsyncOperation> op;
        uint64_t visit = 0;    // the frame step that last visited this node
        bool linked = false;   // false once it has left the queue
    };

    OperationQueue();
    ~OperationQueue();
    OperationQueue(const OperationQueue&) = delete;
    OperationQueue& operator=(const OperationQueue&) = delete;

    // Appends an operation (no duplicate check). An absent one: "Invalid Operation".
    void Await(std::shared_ptr<IZeltAsyncOperation> operation);
    // Steps the operation until it is done, at most FrequencyCount times, then removes its
    // entry. Errors: "Invalid Operation", "Operation has not been started",
    // "Operation can not complete"; errors of its steps pass to the caller.
    void Complete(IZeltAsyncOperation* operation);
    // One frame: visits queued operations round robin, steps those still running and
    // drops those done or no longer running. Errors of a step are logged.
    void Update();

    bool IsEmpty() const { return start.next == &end; }
    size_t Count() const;
    // The queued operations, in queue order.
    std::vector<std::shared_ptr<IZeltAsyncOperation>> Operations() const;
    // Drops every entry (tests and shutdown).
    void Clear();

    // Range over the queued operations, in queue order: `for (auto& op : queue.Queued())`.
    class Iterator {
    public:
        explicit Iterator(const Node* n) : n_(n) {}
        const std::shared_ptr<IZeltAsyncOperation>& operator*() const { return n_->op; }
        Iterator& operator++() {
            n_ = n_->next;
            return *this;
        }
        friend bool operator==(const Iterator&, const Iterator&) = default;

    private:
        const Node* n_;
    };
    struct Range {
        const Node* first;
        const Node* last;
        Iterator begin() const { return Iterator(first); }
        Iterator end() const { return Iterator(last); }
    };
    Range Queued() const { return Range{start.next, &end}; }

private:
    void Remove(Node* node);
    void ReleaseRemoved();

    // Sentinels that carry no operation, and the node the next frame resumes at.
    Node start;
    Node end;
    Node* current;
    uint64_t visitSerial_ = 0;
    int depth_ = 0;                 // nested Update/Complete calls (a step may complete another)
    std::vector<Node*> removed_;    // unlinked nodes, freed once no call still looks at them
};

}  // namespace assets
