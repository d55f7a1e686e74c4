#pragma once
#include <algorithm>
#include <concepts>
#include <cstddef>
#include <vector>

namespace engine {

// The middle of `values`: the mean of the two middle ones for an even count; 0 for none.
template <std::floating_point T>
T Median(std::vector<T> values) {
    if (values.empty()) return T(0);
    const size_t n = values.size();
    const auto middle = values.begin() + std::ptrdiff_t(n / 2);
    std::nth_element(values.begin(), middle, values.end());
    if (n % 2) return *middle;
    return (*std::max_element(values.begin(), middle) + *middle) / 2;
}

}  // namespace engine
