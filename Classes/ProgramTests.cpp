// The program as the main job runs it: launched through the shell on the built-in data, it presents frames,
// writes the last one as a PNG file and exits 0, headless and in a window.
#include "Platform/iOS/TestSupport/Xvfb.h"
#include "Runtime/Textures/TestSupport/PNGTestSupport.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

// Exit status of the program with the arguments, or -1 when it could not be run or did not end normally.
// Bounded by timeout(1), so a program that never quits fails the test instead of hanging it.
int RunProgram(const std::vector<std::string>& arguments)
{
    std::vector<std::string> command = {"timeout", "120", VEXIL_PROGRAM_PATH};
    command.insert(command.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& argument : command)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, "timeout", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_Folder =
            std::filesystem::temp_directory_path() / ("vexil-program-" + std::to_string(getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(m_Folder);
    }
    void TearDown() override
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_Folder, ignored);
    }
    std::string Screenshot() const { return (m_Folder / "last-frame.png").string(); }

    // The screenshot is the frame as presented: the cleared frame, opaque black, at the main screen's size.
    void ExpectClearedFrame()
    {
        DecodedPNG image;
        ASSERT_TRUE(DecodePNGFile(Screenshot(), image));
        EXPECT_EQ(image.width, 1136);
        EXPECT_EQ(image.height, 640);
        size_t differing = 0;
        for (size_t i = 0; i < image.rgba.size(); i += 4)
            differing +=
                image.rgba[i] != 0 || image.rgba[i + 1] != 0 || image.rgba[i + 2] != 0 || image.rgba[i + 3] != 255;
        EXPECT_EQ(differing, 0u);
    }

    std::filesystem::path m_Folder;
};

TEST_F(ProgramTest, HeadlessRunWritesItsLastFrameAndExitsZero)
{
    ASSERT_EQ(RunProgram({"--headless", "--frames", "5", "--screenshot", Screenshot()}), 0);
    ExpectClearedFrame();
}

TEST_F(ProgramTest, WindowedRunPresentsInAWindowAndWritesItsLastFrame)
{
    if (!iOS::Testing::XvfbInstalled())
        GTEST_SKIP() << "Xvfb is not installed";
    std::string why;
    ASSERT_TRUE(iOS::Testing::StartXvfb(why)) << why;
    ASSERT_EQ(RunProgram({"--frames", "5", "--screenshot", Screenshot()}), 0);
    ExpectClearedFrame();
}

TEST_F(ProgramTest, BadRunLengthsAreRefusedBeforeAnythingStarts)
{
    const std::vector<std::vector<std::string>> refused = {
        {"--headless", "--frames", "0"},
        {"--headless", "--frames", "-3"},
        {"--headless", "--frames", "many"},
        {"--headless", "--frames", "5x"},
        {"--headless", "--screenshot", Screenshot()},
    };
    for (const std::vector<std::string>& arguments : refused) {
        SCOPED_TRACE(arguments[arguments.size() - 1]);
        EXPECT_EQ(RunProgram(arguments), 2);
    }
    EXPECT_FALSE(std::filesystem::exists(Screenshot()));
}

}  // namespace
