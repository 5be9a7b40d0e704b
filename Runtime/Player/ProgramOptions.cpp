/*
 * Turns a program's command line into ProgramOptions and carries the run-wide ones into the
 * engine. ParseProgramOptions checks each argument as it meets it, then the rules that span
 * several options; when it answers false, its error text is meant for ReportProgramUsage.
 * ApplyProgramRunOptions takes the filled options and sets process-wide state: launch profile,
 * random seeds, worker count and calendar clock. The calendar start it stores in two file statics
 * is read again on each call of the clock hooks, which add the player clock's elapsed time to it.
 */
#include "Runtime/Player/ProgramOptions.h"

#include "Runtime/Foundation/FileUtilities.h"
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Foundation/GlobalRandom.h"
#include "Runtime/Foundation/StringUtilities.h"
#include "Runtime/Player/PlayerClockHooks.h"
#include "Runtime/ScriptingAPI/LaunchProfiles.h"
#include "Platform/Transil/DateTimeClockHooks.h"
#include "Platform/Transil/Random.h"
#include "Platform/Transil/Threading.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The engine reads these itself (ParseCommandLine); the programs only let them through.
const char* const kEngineSwitches[] = {"-batchmode", "-automated"};

// Compares without regard to case, unlike the programs' own options, which must match exactly:
// "-BatchMode" passes here, while "--Headless" is refused as unknown.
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
    // Without this an empty text would pass: the digit loop has nothing to refuse, and strtol
    // answers 0 for it without an error.
    if (text[0] == '\0')
        return false;
    for (const char* c = text; *c != '\0'; ++c) {
        if (*c < '0' || *c > '9')
            return false;
    }
    // After the digit check the one failure left is a number too large for long, which strtol
    // reports through errno alone; errno must be cleared first, since a successful call leaves an
    // older value in it.
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (errno != 0 || *end != '\0')
        return false;
    // Written only on success, so a refused text leaves the caller's value as it was.
    frames = value;
    return true;
}

// "<frame>:<file>": a frame of 1 or more, digits only, and a file name that is not empty.
bool ParseFrameShot(const char* text, ProgramFrameShot& shot)
{
    // The first colon divides the two parts, so the file name may hold more of them: "3:a:b.png"
    // is frame 3 and the file "a:b.png". With ":a.png" the frame text is empty and ParseFrameCount
    // refuses it.
    const char* colon = std::strchr(text, ':');
    if (colon == nullptr || colon[1] == '\0')
        return false;
    const std::string frameText(text, colon);
    if (!ParseFrameCount(frameText.c_str(), shot.frame) || shot.frame < 1)
        return false;
    shot.path = colon + 1;
    return true;
}

// "<width>x<height>", each 1 to kMaxScreenSide, digits only.
bool ParseScreenSize(const char* text, int& width, int& height)
{
    constexpr long kMaxScreenSide = 8192;
    // Splits at the first lower-case "x". "1136x640" gives 1136 and 640; in "1136x640x2" the
    // second part is "640x2", which fails the digit check.
    const char* cross = std::strchr(text, 'x');
    if (cross == nullptr)
        return false;
    const std::string widthText(text, cross);
    long w = 0;
    long h = 0;
    if (!ParseFrameCount(widthText.c_str(), w) || !ParseFrameCount(cross + 1, h))
        return false;
    // Checked while still long, before the narrowing to int, and both sides together, so a refused
    // size changes neither output.
    if (w < 1 || h < 1 || w > kMaxScreenSide || h > kMaxScreenSide)
        return false;
    width = int(w);
    height = int(h);
    return true;
}

// Days from 0001-01-01 to the date (proleptic Gregorian calendar).
int64_t DaysFromCivil(int64_t year, int64_t month, int64_t day)
{
    // Years are counted from March, which puts the leap day at the year's end and spares the month
    // formula a leap case. 0001-01-01 becomes year 0, month index 10 and day 306 of that year; 306
    // - 719468 + 719162 is day 0.
    year -= month <= 2 ? 1 : 0;
    // The division rounds toward zero, which picks the right 400-year era only while the year is
    // not negative; the caller refuses years below 1, so the smallest value here is 0.
    const int64_t era = year / 400;
    const int64_t yearOfEra = year - era * 400;
    // With March as month 0, (153 * m + 2) / 5 in whole numbers is the count of days before the
    // month: 0, 31, 61, 92 for March to June.
    const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // 719162 days lie between 0001-01-01 and 1970-01-01; era arithmetic counts from 0000-03-01.
    return era * 146097 + dayOfEra - 719468 + 719162;
}

// Reads exactly count digits and moves the caller's pointer past them. It stops at the first
// character that is no digit, the terminating zero included, so a short text is never read beyond
// its end.
bool ReadDigits(const char*& text, int count, int64_t& value)
{
    value = 0;
    for (int i = 0; i < count; ++i, ++text) {
        if (*text < '0' || *text > '9')
            return false;
        value = value * 10 + (*text - '0');
    }
    return true;
}

// One tick is 100 nanoseconds; the calendar values in this code are counted in them.
constexpr int64_t kTicksPerSecond = 10000000;

// The calendar time at the player clock's 0 (start-up), and its zone. Whichever clock the program installs
// later (the virtual one, the platform's) is read at each call.
int64_t s_StartUtcTicks = 0;
int64_t s_StartOffsetTicks = 0;

int64_t ProgramUtcNowTicks() noexcept
{
    // Elapsed seconds become ticks, cut to a whole one: 1.5 s after a start of S gives S +
    // 15000000. With a clock that moves by fixed steps, the calendar therefore repeats exactly
    // from run to run.
    return s_StartUtcTicks + static_cast<int64_t>(GetTimeSinceStartup() * double(kTicksPerSecond));
}

// The time asked about is ignored: one offset holds for the whole run, with no daylight saving
// change.
int64_t ProgramLocalOffsetTicks(int64_t) noexcept { return s_StartOffsetTicks; }

}  // namespace

// Reads a date, optionally followed by a time with optional seconds, fraction and zone. A bare
// "2024-05-01" is midnight, and a missing zone counts as UTC. The outputs are written only when
// the whole text is accepted.
bool ParseIsoDateTime(const char* text, int64_t& utcTicks, int64_t& offsetTicks)
{
    int64_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, fraction = 0, offset = 0;
    const char* c = text;
    // The order of the tests matters: a separator is looked at only after the digits before it
    // were read, so the pointer cannot run on past the end of a short text.
    if (!ReadDigits(c, 4, year) || *c++ != '-' || !ReadDigits(c, 2, month) || *c++ != '-' || !ReadDigits(c, 2, day))
        return false;
    // The month must be known to lie in 1 to 12 before it indexes kMonthDays below.
    if (year < 1 || month < 1 || month > 12 || day < 1)
        return false;
    static const int kMonthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    if (day > kMonthDays[month - 1] + (month == 2 && leap ? 1 : 0))
        return false;
    if (*c == 'T' || *c == 't' || *c == ' ') {
        ++c;
        if (!ReadDigits(c, 2, hour) || *c++ != ':' || !ReadDigits(c, 2, minute) || hour > 23 || minute > 59)
            return false;
        if (*c == ':') {
            ++c;
            if (!ReadDigits(c, 2, second) || second > 59)
                return false;
            if (*c == '.' || *c == ',') {
                ++c;
                int digits = 0;
                // The scale shrinks tenfold per digit: ".25" adds 2 * 1000000 and 5 * 100000,
                // which is 2500000 ticks. After the seventh digit it is 0, so further digits are
                // accepted but add nothing.
                int64_t scale = kTicksPerSecond;
                while (*c >= '0' && *c <= '9') {
                    scale /= 10;
                    fraction += (*c - '0') * scale;
                    ++c;
                    ++digits;
                }
                if (digits == 0)
                    return false;
            }
        }
        if (*c == 'Z' || *c == 'z') {
            ++c;
        } else if (*c == '+' || *c == '-') {
            const int64_t sign = *c++ == '-' ? -1 : 1;
            int64_t zoneHours = 0, zoneMinutes = 0;
            if (!ReadDigits(c, 2, zoneHours) || *c++ != ':' || !ReadDigits(c, 2, zoneMinutes) || zoneHours > 14 ||
                zoneMinutes > 59)
                return false;
            // The sign covers hours and minutes together: "-03:30" is minus 12600 seconds, not -3
            // hours plus 30 minutes.
            offset = sign * (zoneHours * 3600 + zoneMinutes * 60) * kTicksPerSecond;
        }
    }
    // Whatever follows the last part read is refused here, including a zone after a bare date.
    if (*c != '\0')
        return false;
    const int64_t local =
        ((DaysFromCivil(year, month, day) * 24 + hour) * 3600 + minute * 60 + second) * kTicksPerSecond + fraction;
    // DateTime's range: 0001-01-01 to 9999-12-31 in UTC too.
    constexpr int64_t kMaxTicks = 3155378975999999999;
    // A zone ahead of UTC means an earlier UTC time: 12:00+02:00 is 10:00 UTC. The range is tested
    // after this step because the offset can push a valid local date out of it, as with
    // 0001-01-01T00:00+01:00.
    const int64_t utc = local - offset;
    if (utc < 0 || utc > kMaxTicks)
        return false;
    utcTicks = utc;
    offsetTicks = offset;
    return true;
}

// Expects options that ParseProgramOptions accepted; the values are not checked again here.
void ApplyProgramRunOptions(const ProgramOptions& options)
{
    if (!options.profile.empty())
        VexilEngine::SetLaunchProfile(options.profile);
    // A separate flag is needed because 0 is a valid seed. The engine's generator and the scripts'
    // one are distinct, and both get the same seed.
    if (options.hasSeed) {
        GetGlobalRandom()->Seed(options.seed);
        Transil::SeedScriptRandomSource(options.seed);
    }
    // 0 is a real request for no workers; a negative count leaves the pool's setting alone.
    if (options.workers >= 0)
        Transil::ThreadPool::SetWorkerCount(options.workers);
    Transil::SetVirtualClockRun(options.virtualClock);
    // With neither option the date and time hooks stay untouched, and the calendar is not tied to
    // the player clock.
    if (!options.hasNow && !options.virtualClock)
        return;
    if (options.hasNow) {
        // The start values are stored before the hooks go in, so a hook never answers from the
        // zeros they begin with.
        s_StartUtcTicks = options.nowUtcTicks;
        s_StartOffsetTicks = options.nowOffsetTicks;
        Transil::SetDateTimeClockHooks(
            {.utcNowTicks = &ProgramUtcNowTicks, .localOffsetTicks = &ProgramLocalOffsetTicks});
    } else {
        // Under the virtual clock alone the calendar starts at the real present but then moves
        // only as the game clock does. The zone hook is not given, as no zone was asked for.
        s_StartUtcTicks = Transil::SystemUtcNowTicks();
        Transil::SetDateTimeClockHooks({.utcNowTicks = &ProgramUtcNowTicks});
    }
}

namespace {

// --profile: the name must be one the program's scripts offer; the refusal lists them.
bool IsOfferedLaunchProfile(const char* name, std::string& error)
{
    // The match is exact, case included.
    const std::vector<std::string>& offered = VexilEngine::GetOfferedLaunchProfiles();
    if (std::find(offered.begin(), offered.end(), name) != offered.end())
        return true;
    if (offered.empty()) {
        error = FormatString("--profile: this program offers no prepared profiles, so not \"%s\"", name);
        return false;
    }
    std::string names;
    for (const std::string& each : offered)
        names += "\n  " + each;
    error = FormatString("--profile needs one of the %zu prepared profiles, not \"%s\":%s", offered.size(), name,
                         names.c_str());
    return false;
}

}  // namespace

// False has two meanings: help was asked for when error is empty, otherwise the command line is
// bad. Options met before the failure are already stored, so the result is of use only after true.
// A repeated option replaces its earlier value, except --screenshot-at, which collects.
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
        // An option with a value must stand both in this list and in the chain below: missing
        // here, it is refused as unknown; missing there, its value lands in the final else and
        // becomes the screenshot path.
        const bool takesValue = std::strcmp(argument, "--bundle") == 0 || std::strcmp(argument, "--frames") == 0 ||
                                std::strcmp(argument, "--screenshot") == 0 || std::strcmp(argument, "--screen") == 0 ||
                                std::strcmp(argument, "--screenshot-at") == 0 ||
                                std::strcmp(argument, "--audio-out") == 0 || std::strcmp(argument, "--input") == 0 ||
                                std::strcmp(argument, "--workers") == 0 || std::strcmp(argument, "--seed") == 0 ||
                                std::strcmp(argument, "--now") == 0 || std::strcmp(argument, "--level") == 0 ||
                                std::strcmp(argument, "--profile") == 0;
        if (!takesValue) {
            error = FormatString("unknown option \"%s\"", argument);
            return false;
        }
        // A value that looks like an option is the next option: the value itself is missing.
        if (i + 1 >= argc || std::strncmp(argv[i + 1], "--", 2) == 0) {
            error = FormatString("%s needs a value", argument);
            return false;
        }
        // Steps over the value so that the loop does not read it as an option. A single dash gets
        // this far: "--frames -1" is refused by the digit check, with the message that names the
        // valid range.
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
        } else if (std::strcmp(argument, "--seed") == 0) {
            long seed = 0;
            if (!ParseFrameCount(value, seed) || seed > long(UINT32_MAX)) {
                error = FormatString("--seed needs a number of 0 to 4294967295, not \"%s\"", value);
                return false;
            }
            options.hasSeed = true;
            options.seed = uint32_t(seed);
        } else if (std::strcmp(argument, "--now") == 0) {
            if (!ParseIsoDateTime(value, options.nowUtcTicks, options.nowOffsetTicks)) {
                error = FormatString("--now needs an ISO 8601 date and time such as 2024-05-01T12:00:00Z, not \"%s\"",
                                     value);
                return false;
            }
            options.hasNow = true;
        } else if (std::strcmp(argument, "--screenshot-at") == 0) {
            ProgramFrameShot shot;
            if (!ParseFrameShot(value, shot)) {
                error =
                    FormatString("--screenshot-at needs <frame>:<file.png>, the frame 1 or more, not \"%s\"", value);
                return false;
            }
            options.frameShots.push_back(shot);
        } else if (value[0] == '\0') {
            // The options handled above refuse an empty value with messages of their own; those
            // below take their text as it is and rely on this test.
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
        } else if (std::strcmp(argument, "--level") == 0) {
            options.level = value;
        } else if (std::strcmp(argument, "--profile") == 0) {
            // The refusal text is already in error.
            if (!IsOfferedLaunchProfile(value, error))
                return false;
            options.profile = value;
        } else {
            options.screenshot = value;
        }
    }
    // Rules between options wait until the loop is done, so --screenshot may come before --frames.
    if (!options.screenshot.empty() && options.frames < 1) {
        error = "--screenshot needs --frames 1 or more: the screenshot is of the last frame";
        return false;
    }
    // The earlier frames in order, each before the last (whose picture is --screenshot's) and asked for once.
    std::stable_sort(options.frameShots.begin(), options.frameShots.end(),
                     [](const ProgramFrameShot& a, const ProgramFrameShot& b) { return a.frame < b.frame; });
    for (size_t i = 0; i < options.frameShots.size(); ++i) {
        const long frame = options.frameShots[i].frame;
        // With --frames 10, frames 1 to 9 are allowed; asking for 10 is refused with a hint to use
        // 11.
        if (frame >= options.frames) {
            error = FormatString("--screenshot-at %ld needs --frames %ld or more: the last frame is --screenshot's",
                                 frame, frame + 1);
            return false;
        }
        // Sorting has put equal frames side by side, so comparing neighbours finds each duplicate:
        // 5, 3, 5 becomes 3, 5, 5.
        if (i > 0 && options.frameShots[i - 1].frame == frame) {
            error = FormatString("--screenshot-at %ld is given twice", frame);
            return false;
        }
    }
    return true;
}

int ReportProgramUsage(const char* program, const std::string& error)
{
    // After --help the error is empty and the usage text stands alone.
    if (!error.empty())
        std::fprintf(stderr, "%s: %s\n", program, error.c_str());
    // This text is a printf format whose one argument is the program name, so a literal percent
    // sign in it must be doubled. The ranges it states repeat those the parser enforces and have
    // to change with them.
    std::fprintf(stderr,
                 "usage: %s [--bundle <folder>] [--headless] [--frames <n>] [--screenshot <file.png>] "
                 "[--screen <w>x<h>] [--virtual-clock] [--audio-out <file.wav>] [--input <file.json>] [--workers <n>]\n"
                 "         [--screenshot-at <n>:<file.png>]... [--seed <n>] [--now <date>] [--level <name or index>] "
                 "[--profile <name>]\n"
                 "  --bundle <folder>    the bundle holding \"Data\" (default: the program's folder)\n"
                 "  --headless           run without a window\n"
                 "  --frames <n>         quit after n frames; 0 starts up, runs no frame and shuts down\n"
                 "  --screenshot <file>  write the last frame as PNG (needs --frames 1 or more)\n"
                 "  --screenshot-at <n>:<file>  also write frame n as PNG (n below --frames; again for more)\n"
                 "  --screen <w>x<h>     the main screen's size in pixels (default 1136x640)\n"
                 "  --virtual-clock      advance the game clock 1/60 s per frame\n"
                 "  --audio-out <file>   write the mix as a WAV file of floats, 1/60 s per frame\n"
                 "  --input <file>       play the file's timed touches, {frame, finger, phase, x, y} each\n"
                 "  --workers <n>        the job and script pool worker threads, 0 to 128 (default: processors - 1)\n"
                 "  --seed <n>           seed the scripts' random numbers and GUIDs, 0 to 4294967295\n"
                 "  --now <date>         the calendar time at start-up, ISO 8601 (2024-05-01T12:00:00Z)\n"
                 "  --level <level>      start at this level (scene name or index) instead of level 0\n"
                 "  --profile <name>     start from the prepared profile of that name instead of the saves\n"
                 "  --help               this text\n"
                 "exit status: 0 done, 1 start-up or run failed, 2 bad command line\n",
                 program);
    return kProgramExitUsage;
}
