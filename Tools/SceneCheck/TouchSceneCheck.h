#pragma once
// The touch scenes' check: the headless player plays a touch script (--input) on a scene's bundle, and the lines
// the run prints that begin with the scene's log prefix must be, in order, the lines the scene's Scene.json
// expects. Content/SceneTests/README.md describes the scenes.
//   "test": {"frames": n, "touches": [<touch script>], "logPrefix": "GestureLog: ", "log": ["GestureLog: ...", ...]}
#include <string>
#include <vector>

struct SceneCheckOptions;

struct TouchSceneTest {
    std::string touches;  // the touch script, as JSON text (Runtime/Platform/iOS/TouchScript.h)
    std::string logPrefix;
    std::vector<std::string> log;  // the expected lines, each beginning with logPrefix
};

// Reads test.touches, test.logPrefix and test.log of a scene's Scene.json. False with why when one is missing or
// of another kind, or an expected line does not begin with the prefix.
bool ReadTouchSceneTest(const std::string& sceneFile, TouchSceneTest& test, std::string& why);

// The lines of a run's output that begin with the prefix, in order, without their line ends.
std::vector<std::string> SceneLogLines(const std::string& output, const std::string& prefix);

// Empty when the lines are the expected ones; otherwise what differs: the first line that does, with both
// versions, and the two counts.
std::vector<std::string> CompareSceneLog(const std::vector<std::string>& expected,
                                         const std::vector<std::string>& actual);

// The whole check of a touch scene (options.touches names its Scene.json, options.program the headless player).
// Its lines go to Actual.log in the output folder; a scene without expected lines is skipped, naming that file.
int RunTouchSceneCheck(const SceneCheckOptions& options);
