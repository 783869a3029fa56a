#pragma once

#include <cstddef>
#include <utility>
#include <vector>

/// Sorts `list` in place, nearest first by `distanceOf(entry)`. Stable: entries at equal
/// distances keep their order. Allocates nothing.
template <class T, class DistanceOf>
void SortNearestFirst(std::vector<T>& list, DistanceOf&& distanceOf) {
    for (std::size_t i = 1; i < list.size(); ++i) {
        const float distance = distanceOf(list[i]);
        std::size_t j = i;
        // Move entry i towards the front past every strictly farther entry.
        while (j > 0 && distanceOf(list[j - 1]) > distance) {
            std::swap(list[j - 1], list[j]);
            --j;
        }
    }
}
