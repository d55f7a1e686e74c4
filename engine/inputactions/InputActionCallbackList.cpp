/*
 * Keeps callbacks in the order they were added and lets them change the list while it runs.
 * Removal only empties an entry and marks the list dirty; Compact erases such entries once no
 * Invoke is active, so the indexes of a running loop stay valid.
 */
#include "engine/inputactions/InputActionCallbackList.h"

#include <exception>

#include "engine/core/Log.h"

namespace engine {

InputActionCallbackToken InputActionCallbackList::Add(Callback callback) {
    InputActionCallbackToken token = ++lastToken_;
    entries_.push_back({token, std::move(callback)});
    return token;
}

bool InputActionCallbackList::Remove(InputActionCallbackToken token) {
    for (auto& e : entries_) {
        // During an Invoke a removed entry stays in the list, emptied; the callback check makes a
        // second Remove of its token return false.
        if (e.token == token && e.callback) {
            e.callback = nullptr;
            dirty_ = true;
            Compact();
            return true;
        }
    }
    return false;
}

void InputActionCallbackList::Clear() {
    for (auto& e : entries_) e.callback = nullptr;
    dirty_ = true;
    Compact();
}

size_t InputActionCallbackList::Count() const {
    size_t n = 0;
    for (auto& e : entries_) n += e.callback ? 1 : 0;
    return n;
}

void InputActionCallbackList::Invoke(const InputActionCallbackContext& context) {
    // invoking_ counts nesting depth, so a nested Invoke leaves it at 1 and only the outermost one
    // compacts.
    struct Guard {
        InputActionCallbackList* list;
        ~Guard() {
            --list->invoking_;
            list->Compact();
        }
    };
    ++invoking_;
    Guard guard{this};
    const size_t count = entries_.size();
    // Walks by index because a callback that calls Add may reallocate entries_, which would
    // invalidate iterators.
    for (size_t i = 0; i < count; ++i) {
        if (!entries_[i].callback) continue;
        auto callback = entries_[i].callback;  // it may remove itself
        try {
            callback(context);
        } catch (const std::exception& e) {
            Log::Exception(e);
        } catch (...) {
            Log::Error("An input action callback threw an unknown exception");
        }
    }
}

void InputActionCallbackList::Compact() {
    if (invoking_ || !dirty_) return;
    std::erase_if(entries_, [](const Entry& e) { return !e.callback; });
    dirty_ = false;
}

}  // namespace engine
