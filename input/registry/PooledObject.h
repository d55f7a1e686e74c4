#pragma once
#include <utility>

#include "input/registry/IObjectPool.h"

namespace game {

// Returns its item to its pool when disposed, or when it goes out of scope undisposed.
// Disposing twice releases twice, which the pool reports.
template <class T>
class PooledObject {
public:
    PooledObject(T value, IObjectPool<T>& pool) : m_ToReturn(std::move(value)), m_Pool(&pool) {}
    PooledObject(PooledObject&& o) noexcept
        : m_ToReturn(std::move(o.m_ToReturn)),
          m_Pool(o.m_Pool),
          disposed_(std::exchange(o.disposed_, true)) {}
    PooledObject(const PooledObject&) = delete;
    PooledObject& operator=(const PooledObject&) = delete;
    PooledObject& operator=(PooledObject&&) = delete;
    ~PooledObject() {
        if (!disposed_) {
            disposed_ = true;
            m_Pool->Release(m_ToReturn);
        }
    }

    void Dispose() {
        disposed_ = true;
        m_Pool->Release(m_ToReturn);
    }

private:
    T m_ToReturn;
    IObjectPool<T>* m_Pool;
    bool disposed_ = false;
};

}  // namespace game
