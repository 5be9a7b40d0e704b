#pragma once
// The command line of both programs, the shell (Vexil) and the headless player (VexilPlayer): one parser, so
// an option means the same in both.
//   --bundle <folder>    the bundle, holding "Data"; default the program's folder. A relative folder is taken
//                        against the working directory the program started in.
//   --headless           no window: a virtual main screen (VexilPlayer is always headless).
//   --frames <n>         quit after n frames, n >= 0; 0 starts up (the first level loaded), runs no frame and
//                        shuts down. Without it Vexil runs until closed and VexilPlayer runs 300 frames.
//   --screenshot <file>  write the last frame as a PNG file; needs --frames 1 or more, and a file that can not be
//                        written makes the exit status 1.
//   --screenshot-at <n>:<file>  also write frame n as a PNG file, the picture a run of --frames n ends on; may be
//                        given again for other frames, each n from 1 to --frames less one. A frame that can not
//                        be captured or written, or a run that ends before it, makes the exit status 1.
//   --screen <w>x<h>     the main screen's size in pixels (a window asks for it), each 1 to 8192; default
//                        1136x640. VexilPlayer has no screen and takes it without effect.
//   --virtual-clock      the game clock advances 1/60 s per frame instead of with real time (VexilPlayer:
//                        always).
//   --audio-out <file>   the sound is mixed offline, 1/60 s of it per frame, and written as a WAV
//                        file of 32-bit float stereo samples at the end (without it a headless run is silent; a window
//                        plays its sound).
//   --input <file>       a touch script: a JSON array of timed touches {"frame", "finger", "phase", "x", "y"},
//                        each fed through the platform layer's touch entry points before that frame's input
//                        step (Runtime/Platform/iOS/TouchScript.h). A file that can not be read or is no such
//                        script is said on standard error and makes the exit status 1 before start-up.
//   --workers <n>        the job scheduler's worker threads, 0 to 128 (0: every job runs on the thread that
//                        waits for it); default the processors less one. Also the script runtime's pool
//                        (ThreadPool.QueueUserWorkItem; 0: an item runs on the queuing thread).
//   --seed <n>           0 to 4294967295: seeds the script layer's random numbers (Random.Range and value), the
//                        seeds of unseeded System.Random generators and Guid.NewGuid, so that two runs with one
//                        seed draw the same. Without it they are seeded from the time and the secure generator.
//   --now <date>         the calendar time at start-up, ISO 8601: YYYY-MM-DD, optionally followed by
//                        THH:MM[:SS[.fraction]] and a zone, Z or +HH:MM / -HH:MM (none: UTC); the zone is also
//                        the local time's offset. DateTime.Now and UtcNow run on from it with the program's clock.
//   --level <level>      the first level: a scene name of the build settings (any case) or a level index;
//                        default level 0. One that is not in the build is said and makes the exit status 1.
//   --profile <name>     a development start: the game takes the prepared profile of that name in place of its
//                        saves (Runtime/ScriptingAPI/LaunchProfiles.h). A name the program's scripts do not offer
//                        is refused, and the refusal lists the names they do.
//   With --virtual-clock the real-time clocks follow the game clock: Time.realtimeSinceStartup, and
//   DateTime.Now and UtcNow advance 1/60 s per frame from the start-up time (--now, or the system's).
//   --help, -h           the usage.
// The engine's own switches (-batchmode, -automated, in any case) pass through to the engine.
// Exit statuses: 0 the run ended normally, 1 start-up or the run failed, 2 the command line was refused or
// --help asked for the usage.
#include <cstdint>
#include <string>
#include <vector>

// A frame before the last one written as a PNG file (--screenshot-at).
struct ProgramFrameShot {
    long frame = 0;
    std::string path;
};

// What the command line asked for.
struct ProgramOptions {
    std::string bundle;  // absolute; empty when not given
    bool headless = false;
    bool virtualClock = false;
    long frames = -1;                          // -1 when not given
    std::string screenshot;                    // empty: none
    std::vector<ProgramFrameShot> frameShots;  // --screenshot-at, by frame
    std::string audioOut;                      // empty: none
    std::string input;                         // the touch script, absolute; empty: none
    int screenWidth = 0;                       // 0 when not given (the platform's default size)
    int screenHeight = 0;
    int workers = -1;  // -1 when not given
    bool hasSeed = false;
    uint32_t seed = 0;
    bool hasNow = false;
    int64_t nowUtcTicks = 0;     // --now in ticks (100 ns) since 0001-01-01 00:00 UTC
    int64_t nowOffsetTicks = 0;  // its zone: local time minus UTC
    std::string level;           // --level as given; empty: level 0
    std::string profile;         // --profile, one of the offered names; empty: none
};

constexpr int kProgramExitRunFailed = 1;
constexpr int kProgramExitUsage = 2;

// False when the program is to print the usage and exit with kProgramExitUsage: error says what was wrong
// (empty for --help). options holds what was read before the refusal.
bool ParseProgramOptions(int argc, const char* const* argv, ProgramOptions& options, std::string& error);
// Reads an ISO 8601 date and time (the --now form) into ticks since 0001-01-01 00:00 UTC and the zone's offset.
bool ParseIsoDateTime(const char* text, int64_t& utcTicks, int64_t& offsetTicks);
// What --seed, --now, --virtual-clock, --workers and --profile ask of the script runtime: seeds its random
// sources, installs the calendar clock DateTime reads (Platform/Transil/DateTimeClockHooks.h), running on from the
// start time with the player's clock (GetTimeSinceStartup), sets the thread pool's workers
// (ThreadPool::SetWorkerCount) and tells it whether the run is on the virtual clock (SetVirtualClockRun), and
// hands the script layer the picked profile. Called once, before script code runs; without those options nothing
// changes.
void ApplyProgramRunOptions(const ProgramOptions& options);

// Prints "<program>: <error>" (when error is not empty) and the usage to standard error; answers
// kProgramExitUsage, for "return ReportProgramUsage(...)".
int ReportProgramUsage(const char* program, const std::string& error);
