/*
 * Checks the order in which EngineTestScope runs its modules' stages and what it refuses, using
 * three fake modules that append a line per stage to one shared trace. Each test empties the
 * trace, brings one or two scopes up and compares the trace after stopping them. IsUp is asked
 * without a scope object, so it also answers for modules that another scope holds.
 */
#include "TestSupport/EngineTestScope.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> g_Trace;

// Three modules recording each stage: Base, Middle on Base, Top on Middle.
constexpr EngineTestModule kBase{
    .name = "Base",
    .start = [] { g_Trace.push_back("start Base"); },
    .registerClasses = [] { g_Trace.push_back("classes Base"); },
    .install = [] { g_Trace.push_back("install Base"); },
    .stop = [] { g_Trace.push_back("stop Base"); },
};
// No registerClasses here, and no start or install in kTop: the expected traces have no entry for
// them, so an unset stage is passed over.
constexpr EngineTestModule kMiddle{
    .name = "Middle",
    .needs = {&kBase},
    .start = [] { g_Trace.push_back("start Middle"); },
    .install = [] { g_Trace.push_back("install Middle"); },
    .stop = [] { g_Trace.push_back("stop Middle"); },
};
constexpr EngineTestModule kTop{
    .name = "Top",
    .needs = {&kMiddle},
    .registerClasses = [] { g_Trace.push_back("classes Top"); },
    .stop = [] { g_Trace.push_back("stop Top"); },
};

// Leaves g_Trace empty, so the next check sees just what ran since this call.
std::vector<std::string> TakeTrace()
{
    std::vector<std::string> trace;
    trace.swap(g_Trace);
    return trace;
}

TEST(EngineTestScope, RunsEachStageOverTheListThenStopsLastFirst)
{
    g_Trace.clear();
    {
        EngineTestScope scope({kBase, kMiddle, kTop});
        EXPECT_TRUE(EngineTestScope::IsUp(kTop));
        EXPECT_EQ(TakeTrace(), (std::vector<std::string>{"start Base", "start Middle", "classes Base", "classes Top",
                                                         "install Base", "install Middle"}));
    }
    // The closing brace ran the destructor, which stops the modules without a call to Stop.
    EXPECT_EQ(TakeTrace(), (std::vector<std::string>{"stop Top", "stop Middle", "stop Base"}));
    EXPECT_FALSE(EngineTestScope::IsUp(kBase));
}

TEST(EngineTestScope, BuildsOnModulesAnEarlierScopeKeepsUp)
{
    g_Trace.clear();
    EngineTestScope lower({kBase});
    // Middle's need is met by the Base that lower holds, though this list does not name it.
    EngineTestScope upper({kMiddle});
    EXPECT_TRUE(EngineTestScope::IsUp(kMiddle));
    upper.Stop();
    EXPECT_TRUE(EngineTestScope::IsUp(kBase));
    EXPECT_FALSE(EngineTestScope::IsUp(kMiddle));
    lower.Stop();
    EXPECT_EQ(TakeTrace(), (std::vector<std::string>{"start Base", "classes Base", "install Base", "start Middle",
                                                     "install Middle", "stop Middle", "stop Base"}));
}

// A list the scope cannot bring up fails the test and starts nothing of it, not even the modules before the fault.
TEST(EngineTestScope, RefusesAWholeListWithAMissingNeedOrAModuleTwice)
{
    struct Case {
        const char* what;
        EngineTestScope::Modules modules;
        const char* failure;
    };
    const Case kCases[] = {
        {"need missing", {kBase, kTop}, "module Top needs Middle, listed before it"},
        {"need listed after", {kBase, kTop, kMiddle}, "module Top needs Middle"},
        {"listed twice", {kBase, kBase}, "module Base is up already or listed twice"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        g_Trace.clear();
        EngineTestScope scope;
        EXPECT_NONFATAL_FAILURE(scope.Start(c.modules), c.failure);
        // Base comes first in each list and has no needs, so it would be up if the scope had
        // started modules one at a time until the fault.
        EXPECT_FALSE(EngineTestScope::IsUp(kBase));
        scope.Stop();
        EXPECT_TRUE(g_Trace.empty());
    }

    g_Trace.clear();
    EngineTestScope first({kBase});
    EngineTestScope second;
    EXPECT_NONFATAL_FAILURE(second.Start({kBase, kMiddle}), "module Base is up already");
    EXPECT_FALSE(EngineTestScope::IsUp(kMiddle));
    // Base belongs to first, so stopping the refused second scope must leave it running: the trace
    // ends with a single "stop Base", from first.
    second.Stop();
    first.Stop();
    EXPECT_EQ(TakeTrace(), (std::vector<std::string>{"start Base", "classes Base", "install Base", "stop Base"}));
}

TEST(EngineTestScope, ReportsAScopeStoppedUnderOneThatBuildsOnIt)
{
    g_Trace.clear();
    EngineTestScope lower({kBase});
    EngineTestScope upper({kMiddle});
    // The failure is a report, not a refusal: Base stops anyway, which puts "stop Base" before
    // "stop Middle" in the trace.
    EXPECT_NONFATAL_FAILURE(lower.Stop(), "module Middle of another scope still needs Base");
    EXPECT_FALSE(EngineTestScope::IsUp(kBase));
    upper.Stop();
    EXPECT_EQ(TakeTrace(), (std::vector<std::string>{"start Base", "classes Base", "install Base", "start Middle",
                                                     "install Middle", "stop Base", "stop Middle"}));
}

TEST(EngineTestScope, RefusesASecondStartOfTheSameScope)
{
    g_Trace.clear();
    EngineTestScope scope({kBase});
    EXPECT_NONFATAL_FAILURE(scope.Start({kMiddle}), "runs modules already");
    EXPECT_FALSE(EngineTestScope::IsUp(kMiddle));
    scope.Stop();
    EXPECT_EQ(TakeTrace(), (std::vector<std::string>{"start Base", "classes Base", "install Base", "stop Base"}));
}

}  // namespace
