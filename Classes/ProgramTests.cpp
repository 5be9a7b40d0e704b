// The program as the main job runs it: launched through the shell on the built-in data, it presents frames,
// writes the last one as a PNG file and exits 0, headless and in a window; and as a person gets it wrong: bad
// command lines, a screenshot that can not be written, a machine without OpenGL ES, damaged data, a signal to
// stop it, odd application roots, a terminal.
#include "Platform/iOS/TestSupport/Xvfb.h"
#include "Runtime/Textures/TestSupport/PNGTestSupport.h"
#include "TestSupport/ChildProcess.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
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
    // The application root of the runs below, in the test's folder; Mesa's own shader cache there too, switched
    // on, so that the program caches shader binaries as on a person's machine.
    std::vector<std::string> Environment(const std::string& root) const
    {
        return {"VEXIL_ROOT=" + root, "MESA_SHADER_CACHE_DISABLE=false",
                "MESA_SHADER_CACHE_DIR=" + (m_Folder / "mesa").string()};
    }
    std::vector<std::string> Environment() const { return Environment((m_Folder / "root").string()); }
    // A copy of the program's bundle data in the test's folder, to damage.
    std::filesystem::path CopyBundle() const
    {
        const std::filesystem::path bundle = m_Folder / "bundle";
        std::filesystem::create_directories(bundle);
        std::filesystem::copy(std::filesystem::path(VEXIL_PROGRAM_PATH).parent_path() / "Data", bundle / "Data",
                              std::filesystem::copy_options::recursive);
        return bundle;
    }

    // The screenshot is the frame as presented, at the main screen's size: the first scene as its orthographic
    // camera sees it (64 pixels a unit). Flat colours exact, the half-transparent quad's blends within 1.
    void ExpectStartScene()
    {
        DecodedPNG image;
        ASSERT_TRUE(DecodePNGFile(Screenshot(), image));
        ASSERT_EQ(image.width, 1136);
        ASSERT_EQ(image.height, 640);
        struct Probe {
            const char* what;
            int x, yFromTop;
            uint8_t r, g, b;
            int tolerance;
        };
        const Probe kProbes[] = {
            {"clear colour, top left", 2, 2, 51, 102, 153, 0},
            {"clear colour, bottom right", 1133, 637, 51, 102, 153, 0},
            {"clear colour between the panels", 248, 192, 51, 102, 153, 0},
            {"red panel (vertex colours)", 152, 192, 255, 0, 0, 0},
            {"yellow panel (vertex colours)", 344, 192, 255, 255, 0, 0},
            {"turned cube, centre", 248, 480, 0, 255, 0, 0},
            {"turned cube, near an upper edge", 220, 410, 0, 255, 0, 0},
            // The 4 x 4 picture, point-sampled: one texel per 64-pixel square, bottom row first.
            {"texel (0, 0)", 664, 416, 128, 0, 128, 0},
            {"texel (1, 0)", 728, 416, 0, 128, 128, 0},
            {"texel (2, 0)", 792, 416, 192, 192, 192, 0},
            {"texel (3, 0)", 856, 416, 64, 64, 64, 0},
            {"texel (0, 1)", 664, 352, 128, 0, 0, 0},
            {"texel (1, 2) beside its edge", 697, 289, 0, 255, 255, 0},
            {"texel (2, 2) beside its corner", 761, 257, 255, 255, 255, 0},
            {"texel (3, 2)", 856, 288, 0, 0, 0, 0},
            {"texel (0, 3)", 664, 224, 255, 0, 0, 0},
            {"texel (3, 3)", 856, 224, 255, 255, 0, 0},
            // The half-transparent white quad in front: half its colour, half what lies under it.
            {"quad over the clear colour", 728, 160, 153, 179, 204, 1},
            {"quad over texel (1, 3)", 728, 224, 128, 255, 128, 1},
            {"quad over texel (2, 3)", 792, 224, 128, 128, 255, 1},
        };
        for (const Probe& probe : kProbes) {
            SCOPED_TRACE(probe.what);
            const uint8_t* pixel = image.Pixel(probe.x, probe.yFromTop);
            EXPECT_NEAR(pixel[0], probe.r, probe.tolerance);
            EXPECT_NEAR(pixel[1], probe.g, probe.tolerance);
            EXPECT_NEAR(pixel[2], probe.b, probe.tolerance);
            EXPECT_EQ(pixel[3], 255);
        }
    }

    std::filesystem::path m_Folder;
};

TEST_F(ProgramTest, HeadlessRunWritesItsLastFrameAndExitsZero)
{
    const ChildProcessResult run = RunProgram({"--headless", "--frames", "5", "--screenshot", Screenshot()});
    ASSERT_EQ(run.status, 0) << run.output;
    ExpectStartScene();
    // On the virtual clock too, which only changes what the game's time reads.
    std::filesystem::remove(Screenshot());
    const ChildProcessResult virtualRun =
        RunProgram({"--headless", "--virtual-clock", "--frames", "3", "--screenshot", Screenshot()});
    ASSERT_EQ(virtualRun.status, 0) << virtualRun.output;
    ExpectStartScene();
}

TEST_F(ProgramTest, WindowedRunPresentsInAWindowAndWritesItsLastFrame)
{
    if (!iOS::Testing::XvfbInstalled())
        GTEST_SKIP() << "Xvfb is not installed";
    std::string why;
    ASSERT_TRUE(iOS::Testing::StartXvfb(why)) << why;
    const ChildProcessResult run = RunProgram({"--frames", "5", "--screenshot", Screenshot()});
    ASSERT_EQ(run.status, 0) << run.output;
    ExpectStartScene();
}

// The scene tests' way of running: a small screen, every GL call checked. The start scene raises no GL error, and
// the screenshot is of the screen asked for: the camera's 10 units of height over 200 pixels.
TEST_F(ProgramTest, TheScreenOptionSizesTheScreenAndTheStartSceneRaisesNoGLError)
{
    const ChildProcessResult run = RunProgram(
        {"--headless", "--virtual-clock", "--frames", "3", "--screen", "320x200", "--screenshot", Screenshot()},
        {"VEXIL_GL_ERRORS=fail"});
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output.find("GL error"), std::string::npos) << run.output;
    DecodedPNG image;
    ASSERT_TRUE(DecodePNGFile(Screenshot(), image));
    ASSERT_EQ(image.width, 320);
    ASSERT_EQ(image.height, 200);
    const uint8_t* corner = image.Pixel(1, 1);
    EXPECT_EQ((std::vector<int>{corner[0], corner[1], corner[2]}), (std::vector<int>{51, 102, 153}));
    // The green cube's centre: 5 units left of the camera and 2.5 below it, 20 pixels a unit.
    const uint8_t* cube = image.Pixel(160 - 100, 100 + 50);
    EXPECT_EQ((std::vector<int>{cube[0], cube[1], cube[2]}), (std::vector<int>{0, 255, 0}));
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
        {{"--headless", "--screen", "0x64"}, "Vexil: --screen needs <width>x<height>, each 1 to 8192, not \"0x64\""},
        {{"--headless", "--seed", "-7"}, "Vexil: --seed needs a number of 0 to 4294967295, not \"-7\""},
        {{"--headless", "--now", "2024-02-30"}, "Vexil: --now needs an ISO 8601 date and time"},
        {{"--headless", "--level"}, "Vexil: --level needs a value"},
        {{"--headless", "--profile", "Debug_Nowhere"},
         "Vexil: --profile needs one of the 22 prepared profiles, not \"Debug_Nowhere\":\n  Debug_GainedArkLevel2\n"
         "  Debug_Start\n"},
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

// --level starts at another scene of the build, by name (any case) or index, and its picture is that scene's; a
// level the build does not hold is a start-up failure that names the build's levels.
TEST_F(ProgramTest, TheLevelOptionStartsAtThatLevelAndRefusesOneNotInTheBuild)
{
    const ChildProcessResult first =
        RunProgram({"--headless", "--virtual-clock", "--frames", "2", "--level", "start", "--seed", "7", "--now",
                    "2024-05-01T12:00:00Z", "--screenshot", Screenshot()});
    ASSERT_EQ(first.status, 0) << first.output;
    ExpectStartScene();
    DecodedPNG start;
    ASSERT_TRUE(DecodePNGFile(Screenshot(), start));
    const ChildProcessResult second =
        RunProgram({"--headless", "--virtual-clock", "--frames", "2", "--level", "1", "--screenshot", Screenshot()});
    ASSERT_EQ(second.status, 0) << second.output;
    DecodedPNG other;
    ASSERT_TRUE(DecodePNGFile(Screenshot(), other));
    ASSERT_EQ(other.width, start.width);
    ASSERT_EQ(other.height, start.height);
    EXPECT_NE(std::memcmp(other.Pixel(2, 2), start.Pixel(2, 2), 3), 0) << "level 1 clears as level 0 does";

    for (const char* level : {"Nowhere", "2"}) {
        SCOPED_TRACE(level);
        const ChildProcessResult run = RunProgram({"--headless", "--frames", "2", "--level", level});
        EXPECT_EQ(run.status, 1) << run.output;
        EXPECT_NE(run.output.find(std::string("The first level can not be loaded: no level \"") + level +
                                  "\" in the build settings, which hold 0 Start, 1 Level0"),
                  std::string::npos)
            << run.output;
    }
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

// --screenshot-at writes earlier frames in the same run, each the picture a run of that many frames ends on; one
// that can not be written fails the run as the last frame's does.
TEST_F(ProgramTest, EarlierFramesAreWrittenAsShorterRunsEndOnThem)
{
    const std::string second = (m_Folder / "frame-2.png").string();
    const std::string fourth = (m_Folder / "frame-4.png").string();
    const ChildProcessResult run =
        RunProgram({"--headless", "--virtual-clock", "--frames", "5", "--screenshot-at", "4:" + fourth,
                    "--screenshot-at", "2:" + second, "--screenshot", Screenshot()});
    ASSERT_EQ(run.status, 0) << run.output;
    ExpectStartScene();
    const std::string shorter = (m_Folder / "two-frames.png").string();
    const ChildProcessResult shortRun =
        RunProgram({"--headless", "--virtual-clock", "--frames", "2", "--screenshot", shorter});
    ASSERT_EQ(shortRun.status, 0) << shortRun.output;
    DecodedPNG expected;
    ASSERT_TRUE(DecodePNGFile(shorter, expected));
    for (const std::string& path : {second, fourth}) {
        SCOPED_TRACE(path);
        DecodedPNG image;
        ASSERT_TRUE(DecodePNGFile(path, image));
        ASSERT_EQ(image.width, expected.width);
        ASSERT_EQ(image.height, expected.height);
        EXPECT_EQ(image.rgba, expected.rgba);
    }

    const std::string unwritable = (m_Folder / "no-such-folder" / "shot.png").string();
    const ChildProcessResult failed =
        RunProgram({"--headless", "--frames", "4", "--screenshot-at", "2:" + unwritable, "--screenshot", Screenshot()});
    EXPECT_EQ(failed.status, 1) << failed.output;
    EXPECT_NE(failed.output.find("Vexil: 1 of the 2 screenshots could not be written"), std::string::npos)
        << failed.output;
}

// VEXIL_UNSEEN_FRAMES=discard (the whole-game tests) leaves the frames no screenshot takes unshaded: the frames that
// are taken, the last and an earlier one, are drawn whole, each pixel as in a run that draws every frame.
TEST_F(ProgramTest, DiscardedUnseenFramesLeaveTheFramesTakenAsTheyAre)
{
    const std::string earlier = (m_Folder / "frame-3.png").string();
    const ChildProcessResult run = RunProgram({"--headless", "--virtual-clock", "--frames", "6", "--screenshot-at",
                                               "3:" + earlier, "--screenshot", Screenshot()},
                                              {"VEXIL_UNSEEN_FRAMES=discard", "VEXIL_GL_ERRORS=fail"});
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output.find("GL error"), std::string::npos) << run.output;
    ExpectStartScene();
    const std::string drawn = (m_Folder / "drawn.png").string();
    const ChildProcessResult everyFrame =
        RunProgram({"--headless", "--virtual-clock", "--frames", "3", "--screenshot", drawn});
    ASSERT_EQ(everyFrame.status, 0) << everyFrame.output;
    DecodedPNG expected;
    DecodedPNG image;
    ASSERT_TRUE(DecodePNGFile(drawn, expected));
    ASSERT_TRUE(DecodePNGFile(earlier, image));
    EXPECT_EQ(image.rgba, expected.rgba);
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

// Ctrl-C and kill(1)/timeout(1) stop a run as closing its window does: the engine shuts down, the run's last
// line is printed, the status is that of a quit. The signals reach the program while it runs its frames.
TEST_F(ProgramTest, SIGTERMAndSIGINTQuitARunningProgramCleanly)
{
    struct Case {
        const char* what;
        int signal;
        std::vector<std::string> arguments;
        const char* lastLine;  // "" for none
    };
    const Case kCases[] = {
        {"SIGTERM, headless until closed", SIGTERM, {"--headless"}, ""},
        {"SIGINT, headless until closed", SIGINT, {"--headless", "--virtual-clock"}, ""},
        {"SIGTERM, headless with a frame limit", SIGTERM, {"--headless", "--frames", "100000000"}, "Vexil: presented "},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> command = {VEXIL_PROGRAM_PATH};
        command.insert(command.end(), c.arguments.begin(), c.arguments.end());
        RunningChildProcess child(command, Environment());
        ASSERT_TRUE(child.Started());
        // The engine's graphics start-up runs from the run loop: once it printed, frames are being run.
        ASSERT_TRUE(child.WaitForOutput("Initialize engine version", 120)) << child.Output();
        child.Signal(c.signal);
        const ChildProcessResult run = child.Wait(60);
        EXPECT_EQ(run.status, 0) << run.output;
        EXPECT_NE(run.output.find("-> applicationWillTerminate()"), std::string::npos) << run.output;
        if (c.lastLine[0] != '\0') {
            EXPECT_NE(run.output.find(c.lastLine), std::string::npos) << run.output;
        }
    }
    if (!iOS::Testing::XvfbInstalled())
        GTEST_SKIP() << "Xvfb is not installed: no windowed run";
    std::string why;
    ASSERT_TRUE(iOS::Testing::StartXvfb(why)) << why;
    RunningChildProcess windowed({VEXIL_PROGRAM_PATH}, Environment());
    ASSERT_TRUE(windowed.WaitForOutput("Initialize engine version", 120)) << windowed.Output();
    windowed.Signal(SIGTERM);
    const ChildProcessResult run = windowed.Wait(60);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("-> applicationWillTerminate()"), std::string::npos) << run.output;
}

size_t CountOf(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// A bundle whose first level cannot load all it refers to does not start: one line for the file (the reader's
// reason for a damaged one, the path looked at for a missing one), the start-up's failure, status 1, and the
// graphics never started.
TEST_F(ProgramTest, ALevelWhoseFilesCannotLoadIsAStartUpFailureSaidOncePerFile)
{
    struct Case {
        const char* file;
        bool remove;  // else its format version is made one no player reads
        const char* says;
    };
    const Case kCases[] = {
        {"sharedassets0.assets", true,
         "PlayerInitEngineNoGraphics: 'sharedassets0.assets', which the first level's 'mainData' refers to, is "
         "missing"},
        {"sharedassets0.assets", false, "The serialized file 'sharedassets0.assets' can not be read: its format"},
        {"vexil default resources", true,
         "PlayerInitEngineNoGraphics: 'library/vexil default resources', which the first level's 'mainData' "
         "refers to, is missing"},
        {"vexil default resources", false,
         "The serialized file 'library/vexil default resources' can not be read: its format"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.file) + (c.remove ? " missing" : " damaged"));
        std::filesystem::remove_all(m_Folder / "bundle");
        const std::filesystem::path bundle = CopyBundle();
        const std::filesystem::path file = bundle / "Data" / c.file;
        if (c.remove) {
            std::filesystem::remove(file);
        } else {
            // The header's format version: bytes 8 to 11, big-endian.
            std::fstream data(file, std::ios::in | std::ios::out | std::ios::binary);
            data.seekp(8);
            data.write("\xff\xff\xff\xff", 4);
        }
        const ChildProcessResult run =
            RunProgram({"--headless", "--frames", "3", "--bundle", bundle.string()}, Environment());
        EXPECT_EQ(run.status, 1) << run.output;
        EXPECT_EQ(CountOf(run.output, c.says), 1u) << run.output;
        EXPECT_EQ(CountOf(run.output, "can not be read"), c.remove ? 0u : 2u) << run.output;  // reason, failure
        EXPECT_NE(run.output.find("engine intialization failed"), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("Initialize engine version"), std::string::npos) << run.output;
    }
}

// The application root is absolute, whatever VEXIL_ROOT says: a relative one is the working directory's, not
// the engine's current directory (the data folder). The shader binaries cached show where the root is.
TEST_F(ProgramTest, ARelativeRootIsTakenAgainstTheWorkingDirectory)
{
    const std::filesystem::path bundle = CopyBundle();
    const std::string previous = std::filesystem::current_path().string();
    std::filesystem::current_path(m_Folder);
    const ChildProcessResult run =
        RunProgram({"--headless", "--frames", "2", "--bundle", bundle.string()}, Environment("user/./root"));
    std::filesystem::current_path(previous);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(std::filesystem::is_directory(m_Folder / "user" / "root" / "Library" / "Caches" / "VexilShaderCache"))
        << run.output;
    EXPECT_FALSE(std::filesystem::exists(bundle / "Data" / "user"));
}

// A root within the bundle would put the player's folders among the game's data: refused before anything is
// written there, and the program does not start.
TEST_F(ProgramTest, ARootWithinTheBundleIsRefusedAndTheProgramDoesNotStart)
{
    const std::filesystem::path bundle = CopyBundle();
    const std::filesystem::path roots[] = {bundle, bundle / "Data" / "user", bundle / "Data" / ".." / "user"};
    for (const std::filesystem::path& root : roots) {
        SCOPED_TRACE(root.string());
        const ChildProcessResult run =
            RunProgram({"--headless", "--frames", "2", "--bundle", bundle.string()}, Environment(root.string()));
        EXPECT_EQ(run.status, 1) << run.output;
        EXPECT_NE(run.output.find("lies within the bundle '" + bundle.string() +
                                  "': the player's own folders must not mix with the game's data. Set VEXIL_ROOT "
                                  "to a folder outside the bundle."),
                  std::string::npos)
            << run.output;
        EXPECT_FALSE(std::filesystem::exists(bundle / "Library"));
        EXPECT_FALSE(std::filesystem::exists(bundle / "Data" / "user"));
        EXPECT_FALSE(std::filesystem::exists(bundle / "user"));
    }
}

// Without HOME the cache is the root's like everything else; with no root at all (VEXIL_ROOT, XDG_DATA_HOME and
// HOME unset) shader binaries are not cached, and it says so, rather than caching them in a folder at the top
// of the file system.
TEST_F(ProgramTest, WithoutHomeShaderBinariesAreCachedUnderTheRootOrNotAtAll)
{
    const std::string root = (m_Folder / "root").string();
    std::vector<std::string> withRoot = Environment(root);
    withRoot.insert(withRoot.end(), {"HOME", "XDG_DATA_HOME"});
    std::vector<std::string> withoutRoot = withRoot;
    withoutRoot[0] = "VEXIL_ROOT";
    struct Case {
        const char* what;
        std::vector<std::string> environment;
        bool cached;
    };
    const Case kCases[] = {{"VEXIL_ROOT alone", withRoot, true}, {"no root", withoutRoot, false}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(root);
        const ChildProcessResult run = RunProgram({"--headless", "--frames", "2"}, c.environment);
        EXPECT_EQ(run.status, 0) << run.output;
        EXPECT_EQ(CountOf(run.output, "Shader binaries are not cached: there is no user folder to keep them in"),
                  c.cached ? 0u : 1u)
            << run.output;
        EXPECT_EQ(std::filesystem::is_directory(root + "/Library/Caches/VexilShaderCache"), c.cached);
    }
}

// On a terminal, as a person runs it: each line once (standard output and standard error are the same terminal
// there), and the run's last line says what it did. Also when the output goes to a file.
TEST_F(ProgramTest, EachLineIsPrintedOnceAndTheRunEndsSayingWhatItDid)
{
    const std::string shot = Screenshot();
    const ChildProcessResult terminal = RunChildProcessOnTerminal(
        {VEXIL_PROGRAM_PATH, "--headless", "--frames", "3", "--screenshot", shot}, Environment());
    ASSERT_EQ(terminal.status, 0) << terminal.output;
    for (const char* line : {"-> applicationDidFinishLaunching()\r\n", "Initialize engine version",
                             "Creating OpenGL ES 3.0 graphics device\r\n"}) {
        SCOPED_TRACE(line);
        EXPECT_EQ(CountOf(terminal.output, line), 1u) << terminal.output;
    }
    const std::string last = "Vexil: presented 3 frames, the last written to \"" + shot + "\"\r\n";
    ASSERT_GE(terminal.output.size(), last.size());
    EXPECT_EQ(terminal.output.substr(terminal.output.size() - last.size()), last) << terminal.output;

    const ChildProcessResult file = RunProgram({"--headless", "--frames", "2"}, Environment());
    ASSERT_EQ(file.status, 0) << file.output;
    EXPECT_EQ(CountOf(file.output, "-> applicationDidFinishLaunching()\n"), 1u) << file.output;
    const std::string plain = "Vexil: presented 2 frames (no screenshot)\n";
    ASSERT_GE(file.output.size(), plain.size());
    EXPECT_EQ(file.output.substr(file.output.size() - plain.size()), plain) << file.output;
}

}  // namespace
