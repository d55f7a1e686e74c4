#pragma once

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

}  // namespace game
