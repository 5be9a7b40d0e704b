// The program as the main job runs it: launched through the shell on the built-in data, it presents frames,
// writes the last one as a PNG file and exits 0, headless and in a window; and as a person gets it wrong: bad
// command lines, a screenshot that can not be written, a machine without OpenGL ES.
#include "Platform/iOS/TestSupport/Xvfb.h"
#include "Runtime/Textures/TestSupport/PNGTestSupport.h"
#include "TestSupport/ChildProcess.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The program with the arguments, its status and what it printed.
ChildProcessResult RunProgram(const std::vector<std::string>& arguments,
                              const std::vector<std::string>& environment = {})
{
    std::vector<std::string> command = {VEXIL_PROGRAM_PATH};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return RunChildProcess(command, environment);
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

    // The screenshot is the frame as presented, at the main screen's size: the first scene's camera clears it
    // to its solid colour.
    void ExpectClearedFrame()
    {
        DecodedPNG image;
        ASSERT_TRUE(DecodePNGFile(Screenshot(), image));
        EXPECT_EQ(image.width, 1136);
        EXPECT_EQ(image.height, 640);
        size_t differing = 0;
        for (size_t i = 0; i < image.rgba.size(); i += 4)
            differing +=
                image.rgba[i] != 51 || image.rgba[i + 1] != 102 || image.rgba[i + 2] != 153 || image.rgba[i + 3] != 255;
        EXPECT_EQ(differing, 0u);
    }

    std::filesystem::path m_Folder;
};

TEST_F(ProgramTest, HeadlessRunWritesItsLastFrameAndExitsZero)
{
    const ChildProcessResult run = RunProgram({"--headless", "--frames", "5", "--screenshot", Screenshot()});
    ASSERT_EQ(run.status, 0) << run.output;
    ExpectClearedFrame();
    // On the virtual clock too, which only changes what the game's time reads.
    std::filesystem::remove(Screenshot());
    const ChildProcessResult virtualRun =
        RunProgram({"--headless", "--virtual-clock", "--frames", "3", "--screenshot", Screenshot()});
    ASSERT_EQ(virtualRun.status, 0) << virtualRun.output;
    ExpectClearedFrame();
}

TEST_F(ProgramTest, WindowedRunPresentsInAWindowAndWritesItsLastFrame)
{
    if (!iOS::Testing::XvfbInstalled())
        GTEST_SKIP() << "Xvfb is not installed";
    std::string why;
    ASSERT_TRUE(iOS::Testing::StartXvfb(why)) << why;
    const ChildProcessResult run = RunProgram({"--frames", "5", "--screenshot", Screenshot()});
    ASSERT_EQ(run.status, 0) << run.output;
    ExpectClearedFrame();
}

TEST_F(ProgramTest, BadCommandLinesPrintTheUsageAndExitTwoBeforeAnythingStarts)
{
    struct Case {
        std::vector<std::string> arguments;
        const char* says;  // the line before the usage; "" for --help
    };
    const Case kCases[] = {
        {{"--headless", "--frames", "-3"}, "Vexil: --frames needs a count of 0 or more, not \"-3\""},
        {{"--headless", "--frames", "many"}, "Vexil: --frames needs a count of 0 or more, not \"many\""},
        {{"--headless", "--frames"}, "Vexil: --frames needs a value"},
        {{"--headless", "--bundle"}, "Vexil: --bundle needs a value"},
        {{"--headless", "--screenshot", Screenshot()}, "Vexil: --screenshot needs --frames 1 or more"},
        {{"--headless", "--frames", "0", "--screenshot", Screenshot()}, "Vexil: --screenshot needs --frames 1"},
        {{"--headless", "--fames", "3"}, "Vexil: unknown option \"--fames\""},
        {{"--help"}, ""},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.arguments[c.arguments.size() - 1]);
        const ChildProcessResult run = RunProgram(c.arguments);
        EXPECT_EQ(run.status, 2) << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
        EXPECT_NE(run.output.find("usage: Vexil [--bundle <folder>] [--headless] [--frames <n>]"), std::string::npos)
            << run.output;
        // Refused before the engine starts: not one line of it.
        EXPECT_EQ(run.output.find("applicationDidFinishLaunching"), std::string::npos) << run.output;
    }
    EXPECT_FALSE(std::filesystem::exists(Screenshot()));
}

TEST_F(ProgramTest, ZeroFramesStartsUpAndShutsDownWithoutAFrame)
{
    const ChildProcessResult run = RunProgram({"--headless", "--frames", "0", "-batchmode"});
    EXPECT_EQ(run.status, 0) << run.output;
    // Started fully: the device was made and the engine's graphics stage ran.
    EXPECT_NE(run.output.find("Initialize engine version"), std::string::npos) << run.output;
}

TEST_F(ProgramTest, ARelativeBundleIsFoundFromTheWorkingDirectory)
{
    const std::filesystem::path program(VEXIL_PROGRAM_PATH);
    const std::filesystem::path bundle = program.parent_path();
    const std::string previous = std::filesystem::current_path().string();
    std::filesystem::current_path(bundle.parent_path());
    const ChildProcessResult run = RunProgram({"--headless", "--frames", "2", "--bundle", bundle.filename().string()});
    std::filesystem::current_path(previous);
    EXPECT_EQ(run.status, 0) << run.output;
}

TEST_F(ProgramTest, AScreenshotThatCannotBeWrittenFailsTheRun)
{
    const std::string unwritable = (m_Folder / "no-such-folder" / "shot.png").string();
    const ChildProcessResult run = RunProgram({"--headless", "--frames", "3", "--screenshot", unwritable});
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("Vexil: the screenshot could not be written to \"" + unwritable + "\""),
              std::string::npos)
        << run.output;
}

TEST_F(ProgramTest, WithoutOpenGLESTheProgramSaysSoAndExitsOne)
{
    // No EGL vendor library can be loaded: EGL offers no display at all.
    const ChildProcessResult run =
        RunProgram({"--headless", "--frames", "3"}, {"__EGL_VENDOR_LIBRARY_FILENAMES=/nonexistent/egl-vendor.json"});
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("no OpenGL ES device could be created: No EGL display for OpenGL ES"), std::string::npos)
        << run.output;
    EXPECT_EQ(run.output.find("Assertion failure"), std::string::npos) << run.output;
}

}  // namespace
