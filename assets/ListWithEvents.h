#pragma once
// A list that reports elements added and removed. Reading, counting, searching, copying
// and enumerating report nothing.
#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Exceptions.h"

namespace assets {

template <class T>
class ListWithEvents {
public:
    engine::Event<const T&> OnElementAdded;
    engine::Event<const T&> OnElementRemoved;

    void Add(T item) {
        items_.push_back(std::move(item));
        OnElementAdded.Invoke(items_.back());
    }
    void Insert(size_t index, T item) {
        CheckIndex(index, items_.size() + 1);
        auto it = items_.insert(items_.begin() + long(index), std::move(item));
        OnElementAdded.Invoke(*it);
    }
    // Reports the element only when it was present.
    bool Remove(const T& item) {
        auto it = std::find(items_.begin(), items_.end(), item);
        if (it == items_.end()) return false;
        T removed = std::move(*it);
        items_.erase(it);
        OnElementRemoved.Invoke(removed);
        return true;
    }
    void RemoveAt(size_t index) {
        CheckIndex(index, items_.size());
        T removed = std::move(items_[index]);
        items_.erase(items_.begin() + long(index));
        OnElementRemoved.Invoke(removed);
    }
    // Reports the old element removed, then the new one added.
    void Set(size_t index, T item) {
        CheckIndex(index, items_.size());
        T old = std::exchange(items_[index], std::move(item));
        OnElementRemoved.Invoke(old);
        OnElementAdded.Invoke(items_[index]);
    }
    // Reports every element removed, in list order, then empties the list.
    void Clear() {
        for (const T& item : items_) OnElementRemoved.Invoke(item);
        items_.clear();
    }

    const T& operator[](size_t index) const {
        CheckIndex(index, items_.size());
        return items_[index];
    }
    size_t Count() const { return items_.size(); }
    bool Contains(const T& item) const { return std::find(items_.begin(), items_.end(), item) != items_.end(); }
    // -1 when absent.
    long IndexOf(const T& item) const {
        auto it = std::find(items_.begin(), items_.end(), item);
        return it == items_.end() ? -1 : long(it - items_.begin());
    }
    std::vector<T> ToVector() const { return items_; }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    // `limit` is the first index that is out of range.
    static void CheckIndex(size_t index, size_t limit) {
        if (index >= limit) throw engine::ArgumentOutOfRangeException("Index was out of range.", "index");
    }

    std::vector<T> items_;
};

}  // namespace assets
