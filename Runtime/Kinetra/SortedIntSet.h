#pragma once
// A set of ints kept as an ascending vector without repeats: lookups by binary search, inserts in place.

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace kinetra {

struct SortedIntSet {
    // Puts value into the ascending vector set when it is absent. Answers the value's position in the set and
    // whether it was inserted (false: it was there already, and the set is unchanged).
    template <class Int, class Allocator>
    static std::pair<size_t, bool> Insert(std::vector<Int, Allocator>& set, Int value)
    {
        const auto at = std::lower_bound(set.begin(), set.end(), value);
        const size_t position = size_t(at - set.begin());
        if (at != set.end() && *at == value)
            return {position, false};
        set.insert(at, value);
        return {position, true};
    }
};

}  // namespace kinetra
