#pragma once
// The scene tests' checker: runs the program on a scene's bundle, reads the frames it wrote back and compares
// them with the scene's reference pictures, writing the actual frame and a difference picture beside the build
// when they differ. Content/SceneTests/README.md describes the scenes and their folders.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// RGBA pixels, top row first.
struct SceneImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

// False when the file is missing or not a PNG (why says which).
bool ReadSceneImage(const std::string& path, SceneImage& image, std::string& why);
// False when the file could not be written.
bool WriteSceneImage(const std::string& path, const SceneImage& image);

struct SceneComparison {
    bool sameSize = false;
    long pixelsOff = 0;  // pixels with a channel further than the tolerance from the reference
    int worstDifference = 0;
    int worstX = -1, worstY = -1;  // the first pixel of the worst difference, y from the top
    uint8_t expected[4] = {};      // its reference and actual RGBA
    uint8_t actual[4] = {};
    // Same size as the actual image: the reference dimmed to a quarter where within the tolerance, and where not
    // magenta, or yellow where only alpha differs.
    SceneImage diff;

    bool Matches() const { return sameSize && pixelsOff == 0; }
    // "1234 pixels off by up to 87 (first at 12, 40 from the top: expected 255 0 0 255, got 0 0 0 255)", or the
    // sizes when they differ.
    std::string Describe(const SceneImage& reference, const SceneImage& actualImage) const;
};

// Each channel of each pixel within tolerance (0 to 255) of the reference.
SceneComparison CompareSceneImages(const SceneImage& reference, const SceneImage& actual, int tolerance);

// What one run of the checker is asked to do (its command line).
struct SceneCheckOptions {
    std::string program;          // the Vexil program
    std::string bundle;           // the scene's bundle, holding Data
    std::string name;             // the scene's name, for the messages
    long frames = 1;              // frames of the main run; its last one is compared with reference
    std::string screen;           // "WxH", empty for the program's default
    std::string profile;          // the prepared profile every run starts from (--profile), empty for none
    std::string seed;             // the scripts' random seed of every run (--seed), empty for an unseeded one
    int tolerance = 0;            // per channel
    std::string reference;        // Reference.png
    std::string frame1Reference;  // Reference-Frame1.png, empty when the scene compares its last frame only
    std::string output;           // folder for the actual frames and the differences
    // An audio scene instead: its Scene.json, whose test.audio says the tones its recording must hold; the
    // program is then the headless player, recording with --audio-out (AudioSceneCheck.h).
    std::string audio;
    // A logged scene instead: its Scene.json, whose test.log says which lines of the program's output are the
    // scene's record and the worker counts it runs at; reference is then its Reference.log (LogSceneCheck.h).
    std::string log;
    // A picture that plays touches: the Scene.json whose test.log.touches every picture run plays (--input).
    std::string touches;
    // A picture with regions: the Scene.json whose test.regions the main frame's pixels must hold, written as a
    // reference or compared (RegionSceneCheck.h).
    std::string regions;
    // A picture taken already (--picture): only its regions are checked, with no program run (a whole-game
    // picture its own script takes).
    std::string picture;
    // More pictures: each a run of its own frame count, its last frame against its reference (--also n=file).
    std::vector<std::pair<long, std::string>> also;
    // The frames no screenshot takes (--unseen-frames): "discard" leaves them unshaded (VEXIL_UNSEEN_FRAMES),
    // "drawn" draws them, for a scene whose picture keeps what an earlier frame rendered and read back.
    std::string unseenFrames = "discard";
};

// Exit statuses of the checker: CTest counts kSceneCheckSkipped as a skip (SKIP_RETURN_CODE).
constexpr int kSceneCheckPassed = 0;
constexpr int kSceneCheckFailed = 1;
constexpr int kSceneCheckUsage = 2;
constexpr int kSceneCheckSkipped = 77;

// False with why when the command line can't be read.
bool ParseSceneCheckOptions(int argc, const char* const* argv, SceneCheckOptions& options, std::string& why);
// One run of the program on the scene's bundle (headless, virtual clock, in application folders of its own, any
// GL error or seam left at its default failing it) writing outputFile through outputOption (--screenshot,
// --audio-out). False, said on standard output, when it failed or did not end within the seconds.
bool RunSceneProgram(const SceneCheckOptions& options, long frames, const std::string& outputOption,
                     const std::string& outputFile, int seconds);
// The same with the program's own further arguments; output, when given, receives all it printed.
bool RunSceneProgramWith(const SceneCheckOptions& options, long frames, const std::vector<std::string>& arguments,
                         int seconds, std::string* output);
// VEXIL_SCENE_REFERENCES=write, unless CI is set.
bool WritingSceneReferences();

// Runs the scene and compares; prints what it found to standard output. VEXIL_SCENE_REFERENCES=write (never
// honoured when CI is set) writes the actual frames as the references instead of comparing.
int RunSceneCheck(const SceneCheckOptions& options);
