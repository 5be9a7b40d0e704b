// Three round trips from the hub in one start (the journey "hub-returns"): the leak check across scene loads. The
// driver counts the engine's objects and the script heap 120 frames into the hub and after each return to it, and
// fails the run when a return holds more objects than the first hub by more than the margin, or when the script
// heap after the third return is above its level after the second by more than the margin. In the sanitizer
// build the same run ends with the leak checker's report, which fails it too.
#include "Tools/PlayThrough/PlayThroughTestSupport.h"

#include <gtest/gtest.h>

#include <iterator>
#include <regex>
#include <string>
#include <vector>

namespace {

TEST(PlayThroughJourneys, ReturnsToTheHubLeaveItsObjectsAndScriptHeapAtTheirLevel)
{
    const std::string folder = PlayThroughTestFolder("HubReturns");
    const PlayThroughRun run =
        RunPlayThrough({"--journey", "hub-returns", "--profile", "Debug_StartOfJail", "--skip-lessons", "--moves", "30",
                        "--max-frames", "20000", "--hash-every", "300", "--object-margin", "5", "--workers", "1"},
                       folder, "run");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(PlayThroughFirstError(run.output), "");
    EXPECT_TRUE(std::regex_search(run.output, std::regex("PlayThrough: journey hub-returns ended in scene Overworld")))
        << run.output;
    // Three runs, each started at the dungeon select (the start's tap waits 600 frames: once a run).
    const std::regex start("tap on DungeonSelect/Start\n");
    const auto starts =
        std::distance(std::sregex_iterator(run.record.begin(), run.record.end(), start), std::sregex_iterator());
    EXPECT_EQ(starts, 3) << run.record;
    // The counts: the first hub and each return.
    std::vector<long> objects;
    const std::regex count("PlayThrough: objects ([0-9]+), script heap [0-9]+ bytes at frame [0-9]+\n");
    for (auto it = std::sregex_iterator(run.output.begin(), run.output.end(), count); it != std::sregex_iterator();
         ++it)
        objects.push_back(std::stol((*it)[1].str()));
    // Judged by the driver (its status): here only that each count was taken in a hub that had loaded whole.
    ASSERT_EQ(objects.size(), 4u) << run.output;
    for (size_t i = 1; i < objects.size(); ++i)
        EXPECT_GT(objects[i] * 100, objects[0] * 80)
            << "return " << i << ": " << objects[i] << " objects against " << objects[0];
}

}  // namespace
