#include "Runtime/Kinetra/SortedIntSet.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

struct SortedInsertCase {
    const char* what;
    std::vector<int> before;
    int value;
    size_t position;
    bool inserted;
    std::vector<int> after;
};

}  // namespace

// Inserts keep the set ascending and without repeats; a value already there leaves the set as it was and answers
// where it stands.
TEST(KinetraSortedIntSetTest, InsertKeepsTheSetAscendingAndAnswersThePosition)
{
    const SortedInsertCase cases[] = {
        {"into an empty set", {}, 7, 0, true, {7}},
        {"before every value", {3, 5, 9}, 1, 0, true, {1, 3, 5, 9}},
        {"between two values", {3, 5, 9}, 6, 2, true, {3, 5, 6, 9}},
        {"after every value", {3, 5, 9}, 12, 3, true, {3, 5, 9, 12}},
        {"the first value again", {3, 5, 9}, 3, 0, false, {3, 5, 9}},
        {"the last value again", {3, 5, 9}, 9, 2, false, {3, 5, 9}},
        {"a negative value", {-1, 4}, -8, 0, true, {-8, -1, 4}},
        {"the smallest int", {0}, INT32_MIN, 0, true, {INT32_MIN, 0}},
        {"the largest int", {0}, INT32_MAX, 1, true, {0, INT32_MAX}},
    };
    for (const SortedInsertCase& c : cases) {
        std::vector<int> set = c.before;
        const auto [position, inserted] = kinetra::SortedIntSet::Insert(set, c.value);
        EXPECT_EQ(position, c.position) << c.what;
        EXPECT_EQ(inserted, c.inserted) << c.what;
        EXPECT_EQ(set, c.after) << c.what;
    }
}

// A byte total kept beside the set grows only for new values, however often a value comes; the set of many
// inserts in any order is the sorted distinct values.
TEST(KinetraSortedIntSetTest, ATotalKeptBesideTheSetGrowsOnlyForNewValues)
{
    std::vector<int> set;
    int bytes = 0;
    const int values[] = {40, 4, 40, 16, 4, 28, 16, 0, 40};
    for (int value : values) {
        if (kinetra::SortedIntSet::Insert(set, value).second)
            bytes += 4;
    }
    EXPECT_EQ(set, (std::vector<int>{0, 4, 16, 28, 40}));
    EXPECT_EQ(bytes, 20);
}
