#pragma once
// The subscription side of an event, the way operations and handles expose it:
// `op.Completed() += callback` subscribes and gives a token, `op.Completed() -= token`
// removes that subscription. A callback subscribed twice is called twice.
#include <functional>

#include "engine/core/Event.h"

namespace assets {

template <class Arg>
class EventProxy {
public:
    using Handler = std::function<void(Arg)>;
    using AddFn = engine::EventToken (*)(void* target, Handler handler);
    using RemoveFn = void (*)(void* target, engine::EventToken token);

    EventProxy(void* target, AddFn add, RemoveFn remove) : target_(target), add_(add), remove_(remove) {}

    engine::EventToken Subscribe(Handler handler) const { return add_(target_, std::move(handler)); }
    void Unsubscribe(engine::EventToken token) const { remove_(target_, token); }
    engine::EventToken operator+=(Handler handler) const { return Subscribe(std::move(handler)); }
    void operator-=(engine::EventToken token) const { Unsubscribe(token); }

private:
    void* target_;
    AddFn add_;
    RemoveFn remove_;
};

}  // namespace assets
