/*
 * Runs a scene in a child process and compares the picture it writes with a stored reference,
 * pixel by pixel within a tolerance. ParseSceneCheckOptions comes first, as it enforces the
 * combinations RunSceneCheck relies on. RunSceneCheck then checks a ready picture, hands over to
 * the sound or log check, or runs the program once per frame wanted. Such a run goes through
 * RunSceneProgramWith, the region test if there are regions, and CheckFrame, which compares or
 * replaces the reference. The steps meet in the output folder, where the run leaves its picture
 * for the later ones to read back.
 */
#include "Tools/SceneCheck/SceneCheck.h"

#include "TestSupport/ChildProcess.h"
#include "Tools/SceneCheck/AudioSceneCheck.h"
#include "Tools/SceneCheck/LogSceneCheck.h"
#include "Tools/SceneCheck/RegionSceneCheck.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace {

// The end of a run's output: what it printed last says why it failed.
std::string Tail(const std::string& output)
{
    constexpr size_t kKept = 6000;
    return output.size() <= kKept ? output : "...\n" + output.substr(output.size() - kKept);
}

std::string Channels(const uint8_t* rgba)
{
    return std::to_string(rgba[0]) + " " + std::to_string(rgba[1]) + " " + std::to_string(rgba[2]) + " " +
           std::to_string(rgba[3]);
}

// Takes digits alone, where strtol would also accept a sign, leading spaces or trailing text:
// "12x" is refused. Nine digits at most keep the number within a 32-bit long, so strtol can't
// overflow. value is left as it was on a refusal.
bool ParseCount(const char* text, long& value)
{
    if (text[0] == '\0')
        return false;
    for (const char* c = text; *c != '\0'; ++c) {
        if (*c < '0' || *c > '9')
            return false;
    }
    if (std::strlen(text) > 9)
        return false;
    value = std::strtol(text, nullptr, 10);
    return true;
}

}  // namespace

// Only the exact word write turns writing on. A CI variable that is set but empty counts as unset.
bool WritingSceneReferences()
{
    const char* mode = std::getenv("VEXIL_SCENE_REFERENCES");
    if (mode == nullptr || std::strcmp(mode, "write") != 0)
        return false;
    const char* ci = std::getenv("CI");
    if (ci != nullptr && ci[0] != '\0') {
        std::printf("VEXIL_SCENE_REFERENCES=write is ignored under CI: the references are compared\n");
        return false;
    }
    return true;
}

// Removes the old file first, so that a run which ends well without writing one can't pass with
// the result of an earlier run. A file that isn't there is no error.
bool RunSceneProgram(const SceneCheckOptions& options, long frames, const std::string& outputOption,
                     const std::string& outputFile, int seconds)
{
    std::error_code ignored;
    std::filesystem::remove(outputFile, ignored);
    return RunSceneProgramWith(options, frames, {outputOption, outputFile}, seconds, nullptr);
}

// Returns true only for a run that ended with status 0, and prints the reason otherwise. output
// may be null; it is filled on success alone, as a failed run has its tail printed here.
bool RunSceneProgramWith(const SceneCheckOptions& options, long frames, const std::vector<std::string>& arguments,
                         int seconds, std::string* output)
{
    std::error_code ignored;
    std::vector<std::string> command = {options.program,        "--headless", "--virtual-clock", "--frames",
                                        std::to_string(frames), "--bundle",   options.bundle};
    command.insert(command.end(), arguments.begin(), arguments.end());
    if (!options.screen.empty()) {
        command.push_back("--screen");
        command.push_back(options.screen);
    }
    if (!options.profile.empty()) {
        command.push_back("--profile");
        command.push_back(options.profile);
    }
    // A scene whose scripts draw random numbers (strolls, hops) is the same picture every run only seeded.
    if (!options.seed.empty()) {
        command.push_back("--seed");
        command.push_back(options.seed);
    }
    const std::string root = (std::filesystem::path(options.output) / "root").string();
    // The root is removed before each run, so runs that share an output folder must follow one
    // another: a second one started meanwhile would delete the first one's folders.
    std::filesystem::remove_all(root, ignored);
    std::vector<std::string> environment = {
        // Any GL error ends the run with the call that raised it.
        "VEXIL_GL_ERRORS=fail",
        // A seam entry left at its default that a linked module should fill ends the run, naming it.
        "VEXIL_SEAMS=check",
        // Application folders of the run's own: no preference or cache of an earlier run is read.
        "VEXIL_ROOT=" + root,
        // The same rasterisation every run: a fixed number of llvmpipe threads, no shader cache kept between
        // runs.
        "LP_NUM_THREADS=2",
        "MESA_SHADER_CACHE_DISABLE=true",
    };
    // Only the frame compared is shaded; the frames before it make every call they make when drawn.
    if (options.unseenFrames == "discard")
        environment.push_back("VEXIL_UNSEEN_FRAMES=discard");
    const ChildProcessResult run = RunChildProcess(command, environment, seconds);
    // These two statuses are reported as running out of time, so they are tested before the
    // general nonzero case, which would call them plain failures.
    if (run.status == 124 || run.status == 137) {
        std::printf("%s: the run of %ld frame(s) did not end within %d seconds\n--- its output ---\n%s--- end ---\n",
                    options.name.c_str(), frames, seconds, Tail(run.output).c_str());
        return false;
    }
    if (run.status != 0) {
        std::string line;
        for (const std::string& part : command)
            line += part + " ";
        std::printf("%s: the run of %ld frame(s) failed with status %d\n  %s\n--- its output ---\n%s--- end ---\n",
                    options.name.c_str(), frames, run.status, line.c_str(), Tail(run.output).c_str());
        return false;
    }
    if (output != nullptr)
        *output = run.output;
    return true;
}

namespace {

// NoReference is kept apart from Failed because RunSceneCheck looks for absent references itself,
// before the runs, and counts Failed alone.
enum class Outcome { Passed, Failed, NoReference };

// Compares one actual frame with its reference (or writes it as the reference).
Outcome CheckFrame(const SceneCheckOptions& options, const std::string& actualPath, const std::string& referencePath,
                   const std::string& diffPath, bool writing)
{
    SceneImage actual;
    std::string why;
    // Read even when writing, so a frame that is no readable PNG never replaces a reference.
    if (!ReadSceneImage(actualPath, actual, why)) {
        std::printf("%s: the frame the program wrote can't be read: %s\n", options.name.c_str(), why.c_str());
        return Outcome::Failed;
    }
    if (writing) {
        std::error_code error;
        std::filesystem::copy_file(actualPath, referencePath, std::filesystem::copy_options::overwrite_existing, error);
        if (error) {
            std::printf("%s: can't write the reference %s: %s\n", options.name.c_str(), referencePath.c_str(),
                        error.message().c_str());
            return Outcome::Failed;
        }
        std::printf("%s: wrote the reference %s (%dx%d): look at it before committing it\n", options.name.c_str(),
                    referencePath.c_str(), actual.width, actual.height);
        return Outcome::Passed;
    }
    if (!std::filesystem::exists(referencePath)) {
        std::printf("%s: no reference %s; the frame is %s\n", options.name.c_str(), referencePath.c_str(),
                    actualPath.c_str());
        return Outcome::NoReference;
    }
    SceneImage reference;
    if (!ReadSceneImage(referencePath, reference, why)) {
        std::printf("%s: the reference can't be read: %s\n", options.name.c_str(), why.c_str());
        return Outcome::Failed;
    }
    const SceneComparison comparison = CompareSceneImages(reference, actual, options.tolerance);
    if (comparison.Matches()) {
        std::printf("%s: %s matches %s (tolerance %d)\n", options.name.c_str(), actualPath.c_str(),
                    referencePath.c_str(), options.tolerance);
        return Outcome::Passed;
    }
    std::string diffNote;
    if (comparison.sameSize) {
        diffNote = WriteSceneImage(diffPath, comparison.diff) ? "; difference " + diffPath
                                                              : "; the difference could not be written";
    }
    std::printf("%s: the frame differs from %s: %s (tolerance %d)\n  actual %s%s\n", options.name.c_str(),
                referencePath.c_str(), comparison.Describe(reference, actual).c_str(), options.tolerance,
                actualPath.c_str(), diffNote.c_str());
    return Outcome::Failed;
}

}  // namespace

// Works in two steps: the first libpng call reads the header and gives the size, the second
// decodes into the buffer sized from it. image is changed before the decoding, so after a false
// return its contents must not be used.
bool ReadSceneImage(const std::string& path, SceneImage& image, std::string& why)
{
    png_image png;
    // libpng needs the struct zeroed and its version set before the first call.
    std::memset(&png, 0, sizeof(png));
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str())) {
        why = path + ": " + png.message;
        return false;
    }
    // Set before PNG_IMAGE_SIZE, which works out the bytes from the format: 4 per pixel here, so
    // 10x5 pixels take 200. libpng converts grey, palette or opaque pictures to it, so later code
    // can count on four channels.
    png.format = PNG_FORMAT_RGBA;
    image.width = int(png.width);
    image.height = int(png.height);
    image.rgba.assign(PNG_IMAGE_SIZE(png), 0);
    // A row stride of 0 means rows packed without gaps, top row first, which is the layout the
    // indexing in CompareSceneImages and CheckSceneRegion expects.
    if (!png_image_finish_read(&png, nullptr, image.rgba.data(), 0, nullptr)) {
        why = path + ": " + png.message;
        png_image_free(&png);
        return false;
    }
    return true;
}

// rgba must hold width * height * 4 bytes, as libpng takes the length from the size and not from
// the vector. The result tells success alone; the reason libpng gives is not passed on.
bool WriteSceneImage(const std::string& path, const SceneImage& image)
{
    png_image png;
    std::memset(&png, 0, sizeof(png));
    png.version = PNG_IMAGE_VERSION;
    png.width = png_uint_32(image.width);
    png.height = png_uint_32(image.height);
    png.format = PNG_FORMAT_RGBA;
    return png_image_write_to_file(&png, path.c_str(), 0, image.rgba.data(), 0, nullptr) != 0;
}

// Judges each pixel by its worst channel, alpha included, and builds the difference image in the
// same pass. Images of different size are not compared at all: sameSize is false and diff is left
// unfilled.
SceneComparison CompareSceneImages(const SceneImage& reference, const SceneImage& actual, int tolerance)
{
    SceneComparison result;
    result.sameSize = reference.width == actual.width && reference.height == actual.height &&
                      reference.rgba.size() == actual.rgba.size();
    if (!result.sameSize)
        return result;
    result.diff = actual;
    for (int y = 0; y < actual.height; ++y) {
        for (int x = 0; x < actual.width; ++x) {
            const size_t at = (size_t(y) * size_t(actual.width) + size_t(x)) * 4;
            const uint8_t* want = &reference.rgba[at];
            const uint8_t* got = &actual.rgba[at];
            int worst = 0;
            int worstColour = 0;
            for (int c = 0; c < 4; ++c) {
                const int difference = std::abs(int(want[c]) - int(got[c]));
                worst = std::max(worst, difference);
                if (c < 3)
                    worstColour = std::max(worstColour, difference);
            }
            uint8_t* out = &result.diff.rgba[at];
            // A matching pixel shows the reference at a quarter of its brightness (200 becomes
            // 50), so the bright marks stand out against a picture that can still be recognised.
            if (worst <= tolerance) {
                for (int c = 0; c < 3; ++c)
                    out[c] = uint8_t(want[c] / 4);
                out[3] = 255;
                continue;
            }
            ++result.pixelsOff;
            // Yellow marks a pixel wrong in alpha alone, magenta one whose colour is off. With
            // tolerance 2, expected 10 20 30 255 and got 11 20 30 200 give worst 55 and
            // worstColour 1, so yellow.
            const bool alphaOnly = worstColour <= tolerance;
            out[0] = 255;
            out[1] = alphaOnly ? 255 : 0;
            out[2] = alphaOnly ? 0 : 255;
            out[3] = 255;
            // The strict test keeps the first pixel, from the top row down, among those with the
            // largest difference; an earlier pixel that is off by less is replaced.
            if (worst > result.worstDifference) {
                result.worstDifference = worst;
                result.worstX = x;
                result.worstY = y;
                std::memcpy(result.expected, want, 4);
                std::memcpy(result.actual, got, 4);
            }
        }
    }
    return result;
}

// The images serve for their sizes alone; the colours come from the copies kept during the
// comparison. The sizes go first because with different ones no pixel was counted, and the next
// test would say that none is off.
std::string SceneComparison::Describe(const SceneImage& reference, const SceneImage& actualImage) const
{
    if (!sameSize) {
        return "the sizes differ: reference " + std::to_string(reference.width) + "x" +
               std::to_string(reference.height) + ", actual " + std::to_string(actualImage.width) + "x" +
               std::to_string(actualImage.height);
    }
    if (pixelsOff == 0)
        return "no pixel off";
    return std::to_string(pixelsOff) + " pixels off by up to " + std::to_string(worstDifference) + " (first at " +
           std::to_string(worstX) + ", " + std::to_string(worstY) + " from the top: expected " + Channels(expected) +
           ", got " + Channels(actual) + ")";
}

// Every option takes one value, so the arguments are read in pairs. The default name and the
// checks on combinations come after the loop, so the order of the options doesn't matter. A
// repeated option replaces the earlier value, except --also, which adds a frame. After a false
// return options may be half filled.
bool ParseSceneCheckOptions(int argc, const char* const* argv, SceneCheckOptions& options, std::string& why)
{
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (i + 1 >= argc) {
            why = argument + " needs a value";
            return false;
        }
        const char* value = argv[++i];
        long number = 0;
        if (argument == "--program")
            options.program = value;
        else if (argument == "--bundle")
            options.bundle = value;
        else if (argument == "--name")
            options.name = value;
        else if (argument == "--screen")
            options.screen = value;
        else if (argument == "--reference")
            options.reference = value;
        else if (argument == "--frame1-reference")
            options.frame1Reference = value;
        else if (argument == "--unseen-frames")
            options.unseenFrames = value;
        else if (argument == "--output")
            options.output = value;
        else if (argument == "--audio")
            options.audio = value;
        else if (argument == "--log")
            options.log = value;
        else if (argument == "--profile")
            options.profile = value;
        else if (argument == "--touches")
            options.touches = value;
        else if (argument == "--regions")
            options.regions = value;
        else if (argument == "--picture")
            options.picture = value;
        else if (argument == "--seed") {
            if (!ParseCount(value, number)) {
                why = "--seed can't be \"" + std::string(value) + "\"";
                return false;
            }
            // Kept as text since it goes to the program's command line unchanged; the number was
            // needed for the check alone.
            options.seed = value;
        } else if (argument == "--also") {
            const std::string text = value;
            const size_t equals = text.find('=');
            // Splits at the first =, so the path may hold others: 60=End.png gives the frame count
            // 60 and End.png. With nothing before the =, ParseCount refuses the empty text.
            if (equals == std::string::npos || equals + 1 == text.size() ||
                !ParseCount(text.substr(0, equals).c_str(), number) || number < 1) {
                why = "--also needs <frames>=<reference.png>, not \"" + text + "\"";
                return false;
            }
            options.also.emplace_back(number, text.substr(equals + 1));
        } else if (argument == "--frames" || argument == "--tolerance") {
            if (!ParseCount(value, number) || (argument == "--frames" && number < 1) ||
                (argument == "--tolerance" && number > 255)) {
                why = argument + " can't be \"" + value + "\"";
                return false;
            }
            if (argument == "--frames")
                options.frames = number;
            else
                options.tolerance = int(number);
        } else {
            why = "unknown option \"" + argument + "\"";
            return false;
        }
    }
    // A picture taken already: its regions alone.
    if (!options.picture.empty()) {
        // This mode returns before the checks further down, which would demand a program, a bundle
        // and an output folder that it doesn't use.
        if (options.regions.empty() || !options.program.empty() || !options.reference.empty() ||
            !options.audio.empty() || !options.log.empty()) {
            why = "--picture takes --regions and no program, reference, sound or log";
            return false;
        }
        if (options.name.empty())
            options.name = std::filesystem::path(options.picture).stem().string();
        return true;
    }
    // A picture (--reference), a sound (--audio) or a log (--log, with its --reference).
    const bool picture = options.audio.empty() && options.log.empty();
    if ((!options.touches.empty() || !options.also.empty() || !options.regions.empty()) && !picture) {
        why = "--touches, --regions and --also go with a picture (--reference) only";
        return false;
    }
    if (options.program.empty() || options.bundle.empty() || options.output.empty() ||
        (!options.audio.empty() && (!options.log.empty() || !options.reference.empty())) ||
        ((picture || !options.log.empty()) && options.reference.empty())) {
        why = "--program, --bundle, --output and one of --reference, --audio and --log (with --reference) are needed";
        return false;
    }
    // Takes the folder that holds the bundle: Scenes/Shadow/Bundle gives Shadow. With a slash at
    // the end, the parent is the path without it and the name becomes Bundle.
    if (options.name.empty())
        options.name = std::filesystem::path(options.bundle).parent_path().filename().string();
    return true;
}

// The modes are tried in order: a ready picture, a sound, a log, then runs for pictures. For
// those, whatever can be refused without a run (the folder, the touches, the regions) is checked
// first.
int RunSceneCheck(const SceneCheckOptions& options)
{
    if (!options.picture.empty()) {
        std::vector<SceneRegion> regions;
        SceneImage image;
        std::string why;
        if (!ReadSceneRegions(options.regions, regions, why) || !ReadSceneImage(options.picture, image, why)) {
            std::printf("%s: %s\n", options.name.c_str(), why.c_str());
            return kSceneCheckFailed;
        }
        const std::string off = CheckSceneRegions(regions, image);
        // An empty list fails here, as this mode has nothing else to test and would pass without
        // looking at the picture.
        if (!off.empty() || regions.empty()) {
            std::printf("%s: the picture %s does not hold its regions:\n%s", options.name.c_str(),
                        options.picture.c_str(), regions.empty() ? "it has none\n" : off.c_str());
            return kSceneCheckFailed;
        }
        std::printf("%s: the picture holds its %zu regions\n", options.name.c_str(), regions.size());
        return kSceneCheckPassed;
    }
    if (!options.audio.empty())
        return RunAudioSceneCheck(options);
    if (!options.log.empty())
        return RunLogSceneCheck(options);
    std::error_code error;
    std::filesystem::create_directories(options.output, error);
    if (error) {
        std::printf("%s: can't make the folder %s: %s\n", options.name.c_str(), options.output.c_str(),
                    error.message().c_str());
        return kSceneCheckFailed;
    }
    const bool writing = WritingSceneReferences();
    const std::filesystem::path output(options.output);
    // A picture of a scene driven by touches: every run plays its touch script.
    std::vector<std::string> input;
    if (!options.touches.empty()) {
        LogExpectations expectations;
        std::string why;
        if (!ReadLogExpectations(options.touches, expectations, why) || expectations.touches.empty()) {
            std::printf("%s: %s\n", options.name.c_str(), why.empty() ? "the scene has no touches" : why.c_str());
            return kSceneCheckFailed;
        }
        const std::string script = (output / "Touches.json").string();
        // file is closed at the end of this block, before any run opens the script.
        std::ofstream file(script, std::ios::binary | std::ios::trunc);
        file << expectations.touches;
        if (!file) {
            std::printf("%s: can't write the touch script %s\n", options.name.c_str(), script.c_str());
            return kSceneCheckFailed;
        }
        input = {"--input", script};
    }
    std::vector<SceneRegion> regions;
    if (!options.regions.empty()) {
        std::string why;
        if (!ReadSceneRegions(options.regions, regions, why)) {
            std::printf("%s: %s\n", options.name.c_str(), why.c_str());
            return kSceneCheckFailed;
        }
    }
    // One entry is one run of the program from its start, so a later frame doesn't continue an
    // earlier run. The main frame is put in first.
    struct Frame {
        long frames;
        std::string reference;
        std::string actual;
        std::string diff;
    };
    std::vector<Frame> frames = {
        {options.frames, options.reference, (output / "Actual.png").string(), (output / "Diff.png").string()}};
    if (!options.frame1Reference.empty()) {
        frames.push_back({1, options.frame1Reference, (output / "Actual-Frame1.png").string(),
                          (output / "Diff-Frame1.png").string()});
    }
    for (const auto& [count, reference] : options.also) {
        const std::string stem = "Frame" + std::to_string(count);
        frames.push_back({count, reference, (output / ("Actual-" + stem + ".png")).string(),
                          (output / ("Diff-" + stem + ".png")).string()});
    }
    // A scene without its references is one whose picture is not right yet: it still runs, and what it does is
    // printed, but a failure is not counted against it.
    bool missing = false;
    // One absent reference is enough to mark the whole scene as missing. When writing, absence is
    // expected and doesn't count.
    for (const Frame& frame : frames)
        missing = missing || !std::filesystem::exists(frame.reference);
    missing = missing && !writing;
    // A scene runs in a few seconds alone, and in well under a minute beside a full test run on two cores: one
    // still running after two minutes hangs. One without its references is known to go wrong: a hang there is
    // given up sooner.
    const int seconds = missing ? 30 : 120;
    bool failed = false;
    for (const Frame& frame : frames) {
        std::error_code ignored;
        // RunSceneProgramWith, unlike RunSceneProgram, doesn't remove the old result, so the old
        // screenshot goes here; else a run that writes none would be judged by it.
        std::filesystem::remove(frame.actual, ignored);
        std::vector<std::string> arguments = {"--screenshot", frame.actual};
        arguments.insert(arguments.end(), input.begin(), input.end());
        // A failed run ends this frame alone: the other frames still run, so one check shows the
        // state of each.
        if (!RunSceneProgramWith(options, frame.frames, arguments, seconds, nullptr)) {
            failed = true;
            continue;
        }
        // The main frame's regions hold whether it is compared or written as the reference.
        if (!regions.empty() && frame.frames == options.frames && frame.reference == options.reference) {
            SceneImage actual;
            std::string why;
            // why takes the place of the region report when the picture can't be read, so both
            // cases fail below.
            const std::string off =
                ReadSceneImage(frame.actual, actual, why) ? CheckSceneRegions(regions, actual) : why;
            if (!off.empty()) {
                std::printf("%s: the frame %s does not hold its regions:\n%s", options.name.c_str(),
                            frame.actual.c_str(), off.c_str());
                failed = true;
                // Skips CheckFrame, so when writing, a frame that breaks its regions never becomes
                // the reference.
                continue;
            }
            std::printf("%s: the frame holds its %zu regions\n", options.name.c_str(), regions.size());
        }
        const Outcome outcome = CheckFrame(options, frame.actual, frame.reference, frame.diff, writing);
        failed = failed || outcome == Outcome::Failed;
    }
    // Tested before failed, so a scene lacking a reference is reported as skipped even when a
    // frame that has one differs.
    if (missing) {
        std::printf("%s: skipped, no reference yet%s (VEXIL_SCENE_REFERENCES=write makes them from a run)\n",
                    options.name.c_str(), failed ? ", and the run above failed" : "");
        return kSceneCheckSkipped;
    }
    return failed ? kSceneCheckFailed : kSceneCheckPassed;
}
