#include "Runtime/Player/ProgramOptions.h"

#include "Runtime/Foundation/FileUtilities.h"
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Foundation/StringUtilities.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The engine reads these itself (ParseCommandLine); the programs only let them through.
const char* const kEngineSwitches[] = {"-batchmode", "-automated"};

bool IsEngineSwitch(const char* argument)
{
    for (const char* name : kEngineSwitches) {
        if (CompareStringsIgnoreCase(argument, name) == 0)
            return true;
    }
    return false;
}

// Digits only: strtol alone would take "+5", " 5" and "5 ".
bool ParseFrameCount(const char* text, long& frames)
{
    if (text[0] == '\0')
        return false;
    for (const char* c = text; *c != '\0'; ++c) {
        if (*c < '0' || *c > '9')
            return false;
    }
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (errno != 0 || *end != '\0')
        return false;
    frames = value;
    return true;
}

// "<width>x<height>", each 1 to kMaxScreenSide, digits only.
bool ParseScreenSize(const char* text, int& width, int& height)
{
    constexpr long kMaxScreenSide = 8192;
    const char* cross = std::strchr(text, 'x');
    if (cross == nullptr)
        return false;
    const std::string widthText(text, cross);
    long w = 0;
    long h = 0;
    if (!ParseFrameCount(widthText.c_str(), w) || !ParseFrameCount(cross + 1, h))
        return false;
    if (w < 1 || h < 1 || w > kMaxScreenSide || h > kMaxScreenSide)
        return false;
    width = int(w);
    height = int(h);
    return true;
}

}  // namespace

bool ParseProgramOptions(int argc, const char* const* argv, ProgramOptions& options, std::string& error)
{
    error.clear();
    for (int i = 1; i < argc; ++i) {
        const char* argument = argv[i];
        if (std::strcmp(argument, "--help") == 0 || std::strcmp(argument, "-h") == 0)
            return false;
        if (std::strcmp(argument, "--headless") == 0) {
            options.headless = true;
            continue;
        }
        if (std::strcmp(argument, "--virtual-clock") == 0) {
            options.virtualClock = true;
            continue;
        }
        if (IsEngineSwitch(argument))
            continue;
        const bool takesValue = std::strcmp(argument, "--bundle") == 0 || std::strcmp(argument, "--frames") == 0 ||
                                std::strcmp(argument, "--screenshot") == 0 || std::strcmp(argument, "--screen") == 0 ||
                                std::strcmp(argument, "--audio-out") == 0 || std::strcmp(argument, "--input") == 0 ||
                                std::strcmp(argument, "--workers") == 0;
        if (!takesValue) {
            error = FormatString("unknown option \"%s\"", argument);
            return false;
        }
        // A value that looks like an option is the next option: the value itself is missing.
        if (i + 1 >= argc || std::strncmp(argv[i + 1], "--", 2) == 0) {
            error = FormatString("%s needs a value", argument);
            return false;
        }
        const char* value = argv[++i];
        if (std::strcmp(argument, "--frames") == 0) {
            if (!ParseFrameCount(value, options.frames)) {
                error = FormatString("--frames needs a count of 0 or more, not \"%s\"", value);
                return false;
            }
        } else if (std::strcmp(argument, "--screen") == 0) {
            if (!ParseScreenSize(value, options.screenWidth, options.screenHeight)) {
                error = FormatString("--screen needs <width>x<height>, each 1 to 8192, not \"%s\"", value);
                return false;
            }
        } else if (std::strcmp(argument, "--workers") == 0) {
            long workers = 0;
            if (!ParseFrameCount(value, workers) || workers > 128) {
                error = FormatString("--workers needs a count of 0 to 128, not \"%s\"", value);
                return false;
            }
            options.workers = int(workers);
        } else if (value[0] == '\0') {
            error = FormatString("%s needs a value", argument);
            return false;
        } else if (std::strcmp(argument, "--bundle") == 0) {
            // Made absolute now: the engine resolves its paths against a current directory of its own, and a
            // relative bundle would be joined to it a second time.
            options.bundle = ToWorkingDirectoryPath(value);
        } else if (std::strcmp(argument, "--audio-out") == 0) {
            options.audioOut = value;
        } else if (std::strcmp(argument, "--input") == 0) {
            options.input = ToWorkingDirectoryPath(value);
        } else {
            options.screenshot = value;
        }
    }
    if (!options.screenshot.empty() && options.frames < 1) {
        error = "--screenshot needs --frames 1 or more: the screenshot is of the last frame";
        return false;
    }
    return true;
}

int ReportProgramUsage(const char* program, const std::string& error)
{
    if (!error.empty())
        std::fprintf(stderr, "%s: %s\n", program, error.c_str());
    std::fprintf(stderr,
                 "usage: %s [--bundle <folder>] [--headless] [--frames <n>] [--screenshot <file.png>] "
                 "[--screen <w>x<h>] [--virtual-clock] [--audio-out <file.wav>] [--input <file.json>] [--workers <n>]\n"
                 "  --bundle <folder>    the bundle holding \"Data\" (default: the program's folder)\n"
                 "  --headless           run without a window\n"
                 "  --frames <n>         quit after n frames; 0 starts up, runs no frame and shuts down\n"
                 "  --screenshot <file>  write the last frame as PNG (needs --frames 1 or more)\n"
                 "  --screen <w>x<h>     the main screen's size in pixels (default 1136x640)\n"
                 "  --virtual-clock      advance the game clock 1/60 s per frame\n"
                 "  --audio-out <file>   write the mix as a WAV file of floats, 1/60 s per frame\n"
                 "  --input <file>       play the file's timed touches, {frame, finger, phase, x, y} each\n"
                 "  --workers <n>        the job worker threads, 0 to 128 (default: processors - 1)\n"
                 "  --help               this text\n"
                 "exit status: 0 done, 1 start-up or run failed, 2 bad command line\n",
                 program);
    return kProgramExitUsage;
}
