/*
 * Get hands out the most recently released item, or makes one through the create callback when
 * none is idle, and Release puts it back for the next Get. Items in use are not tracked beyond a
 * count, so a caller returns each one itself or holds the PooledObject handle that does. Optional
 * callbacks run on get, release and destruction.
 */
#pragma once
// A stack of idle items, created on demand and reused.
#include <algorithm>
#include <functional>
#include <vector>

#include "engine/core/Exceptions.h"
#include "input/registry/PooledObject.h"

namespace game {

template <class T>
class ObjectPool final : public IObjectPool<T> {
public:
    using Action = std::function<void(T&)>;

    explicit ObjectPool(std::function<T()> createFunc, Action actionOnGet = nullptr,
                        Action actionOnRelease = nullptr, Action actionOnDestroy = nullptr,
                        bool collectionCheck = true, int defaultCapacity = 10, int maxSize = 10000)
        : m_CreateFunc(std::move(createFunc)),
          m_ActionOnGet(std::move(actionOnGet)),
          m_ActionOnRelease(std::move(actionOnRelease)),
          m_ActionOnDestroy(std::move(actionOnDestroy)),
          m_MaxSize(maxSize),
          m_CollectionCheck(collectionCheck) {
        if (!m_CreateFunc) throw engine::ArgumentNullException("Value cannot be null.", "createFunc");
        if (maxSize <= 0) throw engine::ArgumentException("Max Size must be greater than 0", "maxSize");
        // A negative capacity is raised to 0 first, since cast to size_t it would become a huge
        // reservation.
        m_Stack.reserve(size_t(std::max(defaultCapacity, 0)));
    }
    ~ObjectPool() override { Clear(); }
    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;

    int CountAll = 0;
    int CountInactive() const override { return int(m_Stack.size()); }
    int CountActive() const { return CountAll - CountInactive(); }

    T Get() override {
        T item;
        if (m_Stack.empty()) {
            item = m_CreateFunc();
            ++CountAll;
        } else {
            item = std::move(m_Stack.back());
            m_Stack.pop_back();
        }
        // Runs for new and reused items alike.
        if (m_ActionOnGet) m_ActionOnGet(item);
        return item;
    }

    PooledObject<T> Get(T& v) override {
        v = Get();
        // The handle keeps a pointer to this pool, so the pool must outlive it.
        return PooledObject<T>(v, *this);
    }

    void Release(T element) override {
        // A linear search with ==, made before the release callback so that a rejected item is
        // left untouched.
        if (m_CollectionCheck && !m_Stack.empty() &&
            std::find(m_Stack.begin(), m_Stack.end(), element) != m_Stack.end())
            throw engine::InvalidOperationException(
                "Trying to release an object that has already been released to the pool.");
        if (m_ActionOnRelease) m_ActionOnRelease(element);
        // With a maximum of 2 and two items idle, a third goes to the destroy callback instead of
        // the stack.
        if (CountInactive() < m_MaxSize)
            m_Stack.push_back(std::move(element));
        else if (m_ActionOnDestroy)
            m_ActionOnDestroy(element);
    }

    void Clear() override {
        // Reaches idle items only; those still handed out stay with their holders.
        if (m_ActionOnDestroy)
            for (auto& item : m_Stack) m_ActionOnDestroy(item);
        m_Stack.clear();
        CountAll = 0;
    }

    void Dispose() { Clear(); }

private:
    std::vector<T> m_Stack;
    std::function<T()> m_CreateFunc;
    Action m_ActionOnGet;
    Action m_ActionOnRelease;
    Action m_ActionOnDestroy;
    int m_MaxSize;
    bool m_CollectionCheck;
};

}  // namespace game
