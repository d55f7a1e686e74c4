#pragma once
#include <utility>

namespace game {

template <class T>
class PooledObject;

template <class T>
class IObjectPool {
public:
    virtual ~IObjectPool() = default;
    virtual int CountInactive() const = 0;
    virtual T Get() = 0;
    // Gets an item into `v` and a handle that returns it when disposed.
    virtual PooledObject<T> Get(T& v) = 0;
    virtual void Release(T element) = 0;
    virtual void Clear() = 0;
};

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
