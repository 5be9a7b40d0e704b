// The program's whole module set, joined as Classes/main.cpp joins it and started on the built-in data: every
// entry of every seam table is filled by the module that owns it, but for the modules not built yet.
#include "Classes/Program/ProgramModules.h"
#include "Classes/Program/TestProgramLaunch.h"
#include "Classes/VexilAppController.h"
#include "Platform/iOS/Screen.h"
#include "Runtime/Animation/GenericBindingCache.h"
#include "Runtime/Animation/KinetraAnimation.h"
#include "Runtime/Foundation/SeamTable.h"
#include "Runtime/Objects/ModuleInterfaces.h"
#include "Runtime/Player/PlayerStartup.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Platform/iOS/PlatformServices.h"
#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace {

// Starts the program's modules in this process as the program does, then presents frames; answers the entries
// still at their defaults that the program's list does not name, one a line (empty: all is well).
std::string StartProgramAndListUnfilledEntries()
{
    TestProgramLaunch program;
    const std::string failed = program.Launch(VEXIL_BUNDLE_PATH, "vexil-program-modules");
    if (!failed.empty())
        return failed;
    // Enough passes for the first activation, the engine's start-up and a few presented frames.
    if (!program.RunUntil([] { return appReady && iOS::Screen::Main()->PresentCount() >= 3; }))
        return "the program presented no frames";
    return DescribeUnexpectedSeamDefaults();
}

// In a child process of its own: the start-up installs the real modules, which no test after it could undo.
TEST(ProgramModules, EverySeamEntryIsFilledButThoseOfModulesNotBuilt)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            ConsoleCapture console;
            const std::string unfilled = StartProgramAndListUnfilledEntries();
            const bool refused = console.Contains("Seam table ");
            // The classes of the libraries registered through their own start-up call, not through a seam: a
            // program that forgot one could not load a scene holding such an object.
            std::string unregistered;
            for (const char* name : {"AnimationClip", "Avatar", "RuntimeAnimatorController", "AnimatorController"}) {
                if (ClassNameToID(name) < 0)
                    unregistered += std::string(name) + "\n";
            }
            std::fprintf(stderr, "unfilled:\n%s", unfilled.c_str());
            std::fprintf(stderr, "unregistered classes:\n%s", unregistered.c_str());
            if (refused)
                std::fprintf(stderr, "refused installs:\n%s\n", console.Text().c_str());
            std::fflush(stderr);
            std::_Exit(unfilled.empty() && unregistered.empty() && !refused ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// The animation module's object, the custom bindings of the other modules in its registry, and the slot after
// the engine's clean-up; answers what is wrong, one a line.
std::string StartProgramAndCheckAnimationModule()
{
    std::string wrong = StartProgramAndListUnfilledEntries();
    if (dynamic_cast<KinetraAnimation*>(GetKinetraAnimationInterface()) == nullptr)
        wrong += "no KinetraAnimation\n";
    const GenericAnimationBindingCache* cache = GetGenericAnimationBindingCache();
    const std::vector<std::pair<int, int>> expected = {{137, 20}, {25, 21}, {25, 22}, {114, 24}};
    for (const auto& [classID, customType] : expected) {
        bool found = false;
        for (size_t i = 0; cache != nullptr && i < cache->registrations.size(); ++i) {
            found = found ||
                    (cache->registrations[i].classID == classID && cache->registrations[i].customType == customType);
        }
        if (!found || cache->customBindings[size_t(customType)] == nullptr)
            wrong += "binding " + std::to_string(classID) + "/" + std::to_string(customType) + " missing\n";
    }
    CleanupEngine();
    if (GetKinetraAnimationInterface() != nullptr || GetGenericAnimationBindingCache() != nullptr)
        wrong += "the slot is not empty after the clean-up\n";
    return wrong;
}

// The animation module's object is up before the classes start, so the custom bindings of the other modules are
// in its registry; the engine's clean-up empties the slot.
TEST(ProgramModules, TheAnimationModuleObjectHoldsTheCustomBindingsOfTheOtherModules)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const std::string wrong = StartProgramAndCheckAnimationModule();
            std::fprintf(stderr, "%s", wrong.c_str());
            std::fflush(stderr);
            std::_Exit(wrong.empty() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
