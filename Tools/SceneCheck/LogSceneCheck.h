#pragma once
// The logged scenes' check: the headless player runs a scene whose scripts log what happens (messages received,
// poses reached) on lines of their own, each beginning with the scene's prefix. Those lines are the scene's record:
// every run (the first worker count twice, then each other one) must give the same record, and the record must be
// the scene's Reference.log line for line. A scene may give the touches every run plays and arguments every run
// adds. Content/SceneTests/README.md
// describes the scenes.
#include <string>
#include <vector>

struct SceneCheckOptions;

struct LogExpectations {
    std::string prefix = "[scene] ";  // the record's lines begin with it
    std::vector<int> workers = {0};   // the job workers of each run (--workers)
    // The touch script every run plays (--input, Runtime/Platform/iOS/TouchScript.h), as JSON text; empty: none.
    std::string touches;
    // Command-line arguments every run adds ("--seed", "7", "--now", ...).
    std::vector<std::string> arguments;
};

// Reads test.log of a scene's Scene.json. False with why when it is missing or malformed.
bool ReadLogExpectations(const std::string& sceneFile, LogExpectations& expectations, std::string& why);

// The lines of a run's output that begin with prefix, in order, without their line ends.
std::vector<std::string> SceneLogLines(const std::string& output, const std::string& prefix);

// Where two records part: empty when they are the same, else "line 3: expected \"...\", got \"...\"" (a missing
// line reads as the end of the record).
std::string FirstLogDifference(const std::vector<std::string>& expected, const std::vector<std::string>& actual);

// The whole check of a logged scene (options.log names its Scene.json, options.reference its Reference.log,
// options.program the headless player).
int RunLogSceneCheck(const SceneCheckOptions& options);
