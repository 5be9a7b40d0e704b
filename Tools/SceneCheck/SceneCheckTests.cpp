// The scene checker's comparison: what counts as a match at a tolerance, what the difference picture marks and
// what the message names; and the command lines it refuses.
#include "Tools/SceneCheck/SceneCheck.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace {

SceneImage Flat(int width, int height, uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255)
{
    SceneImage image;
    image.width = width;
    image.height = height;
    for (int i = 0; i < width * height; ++i)
        image.rgba.insert(image.rgba.end(), {r, g, b, a});
    return image;
}

uint8_t* At(SceneImage& image, int x, int y) { return &image.rgba[(size_t(y) * image.width + x) * 4]; }

TEST(SceneCheck, DifferencesWithinTheToleranceMatchAndOthersAreMarkedAndDescribed)
{
    const SceneImage reference = Flat(4, 3, 200, 100, 40);
    SceneImage actual = reference;
    At(actual, 1, 0)[0] = 201;  // within 1
    EXPECT_TRUE(CompareSceneImages(reference, actual, 1).Matches());
    EXPECT_FALSE(CompareSceneImages(reference, actual, 0).Matches());

    At(actual, 2, 1)[2] = 47;   // off by 7 in blue
    At(actual, 3, 2)[3] = 250;  // alpha alone, off by 5
    const SceneComparison comparison = CompareSceneImages(reference, actual, 1);
    EXPECT_FALSE(comparison.Matches());
    EXPECT_EQ(comparison.pixelsOff, 2);
    EXPECT_EQ(comparison.worstDifference, 7);
    EXPECT_EQ(comparison.Describe(reference, actual),
              "2 pixels off by up to 7 (first at 2, 1 from the top: expected 200 100 40 255, got 200 100 47 255)");
    ASSERT_EQ(comparison.diff.width, 4);
    const uint8_t* dimmed = &comparison.diff.rgba[0];
    EXPECT_EQ(std::vector<uint8_t>(dimmed, dimmed + 4), (std::vector<uint8_t>{50, 25, 10, 255}));
    SceneImage diff = comparison.diff;
    EXPECT_EQ(std::vector<uint8_t>(At(diff, 2, 1), At(diff, 2, 1) + 4), (std::vector<uint8_t>{255, 0, 255, 255}));
    EXPECT_EQ(std::vector<uint8_t>(At(diff, 3, 2), At(diff, 3, 2) + 4), (std::vector<uint8_t>{255, 255, 0, 255}));
}

TEST(SceneCheck, PicturesOfOtherSizesNeverMatch)
{
    const SceneComparison comparison = CompareSceneImages(Flat(4, 4, 0, 0, 0), Flat(4, 3, 0, 0, 0), 255);
    EXPECT_FALSE(comparison.Matches());
    EXPECT_EQ(comparison.Describe(Flat(4, 4, 0, 0, 0), Flat(4, 3, 0, 0, 0)),
              "the sizes differ: reference 4x4, actual 4x3");
}

TEST(SceneCheck, PicturesGoThroughTheirFilesUnchanged)
{
    const std::string path =
        (std::filesystem::temp_directory_path() / ("scene-check-" + std::to_string(getpid()) + ".png")).string();
    SceneImage image = Flat(3, 2, 10, 20, 30);
    At(image, 2, 1)[3] = 128;
    ASSERT_TRUE(WriteSceneImage(path, image));
    SceneImage back;
    std::string why;
    ASSERT_TRUE(ReadSceneImage(path, back, why)) << why;
    EXPECT_EQ(back.width, 3);
    EXPECT_EQ(back.height, 2);
    EXPECT_EQ(back.rgba, image.rgba);
    std::filesystem::remove(path);
    EXPECT_FALSE(ReadSceneImage(path, back, why));
    EXPECT_NE(why.find(path), std::string::npos);
}

TEST(SceneCheck, RefusesCommandLinesItCannotRun)
{
    struct Case {
        std::vector<const char*> arguments;
        const char* why;
    };
    const Case kCases[] = {
        {{"--program", "V", "--bundle", "B", "--reference", "R"},
         "--program, --bundle, --reference and --output are needed"},
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", "0"}, "--frames can't be \"0\""},
        {{"--frames", "2x"}, "--frames can't be \"2x\""},
        {{"--tolerance", "256"}, "--tolerance can't be \"256\""},
        {{"--colour", "red"}, "unknown option \"--colour\""},
    };
    for (const Case& c : kCases) {
        std::vector<const char*> arguments = c.arguments;
        arguments.insert(arguments.begin(), "SceneCheck");
        SceneCheckOptions options;
        std::string why;
        EXPECT_FALSE(ParseSceneCheckOptions(int(arguments.size()), arguments.data(), options, why));
        EXPECT_EQ(why, c.why);
    }
    const char* const kGood[] = {"SceneCheck",  "--program",   "V",        "--bundle", "/b/Cameras/Bundle",
                                 "--reference", "R.png",       "--output", "O",        "--frames",
                                 "3",           "--tolerance", "1"};
    SceneCheckOptions options;
    std::string why;
    ASSERT_TRUE(ParseSceneCheckOptions(13, kGood, options, why)) << why;
    EXPECT_EQ(options.frames, 3);
    EXPECT_EQ(options.tolerance, 1);
    EXPECT_EQ(options.name, "Cameras");  // the folder above the bundle
}

}  // namespace
