#include "Runtime/Foundation/SeamTable.h"

#include <gtest/gtest.h>

namespace {

struct ProbeHooks {
    int (*first)() = [] { return 1; };
    void (*second)(int& out) = [](int& out) { out = 2; };
    const char* (*third)() = [] { return "third"; };
};

int Given() { return 10; }

TEST(SeamTable, GivenEntriesAreInstalledOmittedAndNullOnesKeepTheirDefaults)
{
    ProbeHooks installed;
    InstallSeamTable(installed, {.first = &Given, .second = nullptr});
    EXPECT_EQ(installed.first, &Given);
    int out = 0;
    ASSERT_NE(installed.second, nullptr);
    installed.second(out);
    EXPECT_EQ(out, 2);
    ASSERT_NE(installed.third, nullptr);
    EXPECT_STREQ(installed.third(), "third");

    // Installing again replaces the whole table: what the first call gave is not kept.
    InstallSeamTable(installed, {});
    EXPECT_EQ(installed.first(), 1);
}

}  // namespace
