#pragma once
// A shared list that can be absent (null), the form list results and list arguments take.
#include <memory>
#include <vector>

namespace assets {

template <class T>
using IList = std::shared_ptr<std::vector<T>>;

template <class T>
IList<T> MakeList(std::vector<T> items = {}) {
    return std::make_shared<std::vector<T>>(std::move(items));
}

}  // namespace assets
