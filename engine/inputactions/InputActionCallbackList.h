#pragma once
// The callbacks of one phase (or of a map's triggered actions). Unlike a plain event, a
// callback that throws is logged and the others still run.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/inputactions/InputActionCallbackContext.h"

namespace engine {

using InputActionCallbackToken = uint64_t;

class InputActionCallbackList {
public:
    using Callback = std::function<void(const InputActionCallbackContext&)>;

    InputActionCallbackToken Add(Callback callback);
    InputActionCallbackToken operator+=(Callback callback) { return Add(std::move(callback)); }
    // False when the token is not (or no longer) subscribed.
    bool Remove(InputActionCallbackToken token);
    void Clear();

    size_t Count() const;
    bool Empty() const { return Count() == 0; }

    // Callbacks added meanwhile wait for the next call; removed ones are skipped.
    void Invoke(const InputActionCallbackContext& context);

private:
    struct Entry {
        InputActionCallbackToken token;
        Callback callback;
    };
    void Compact();

    std::vector<Entry> entries_;
    InputActionCallbackToken lastToken_ = 0;
    int invoking_ = 0;
    bool dirty_ = false;
};

}  // namespace engine
