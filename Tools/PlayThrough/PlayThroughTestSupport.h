#pragma once
// The journeys' tests' common parts (defined in PlayThroughTests.cpp): a fresh folder for a test's records and
// application roots, the driver run as a child process on the game's bundle with its record read back, and the
// first error line of a run's output.
#include <string>
#include <vector>

struct PlayThroughRun {
    int status = -1;
    std::string output;
    std::string record;
};

// An empty folder of the name under the test's temporary folder.
std::string PlayThroughTestFolder(const std::string& name);
std::string PlayThroughReadFile(const std::string& path);
// The driver with the arguments after its bundle and record (<folder>/<name>.record); its output is kept beside the
// record as <name>.output.
PlayThroughRun RunPlayThrough(const std::vector<std::string>& arguments, const std::string& folder,
                              const std::string& name);
// The first script exception or error line of a run's output, empty when there is none. A text that found no
// font and a behaviour read without its script class count as errors too, and so does a line that says a script
// asked by name for what does not exist (a form of Content/Game/MissingByName.txt), given as: missing <kind>
// "<name>" (<the line>).
std::string PlayThroughFirstError(const std::string& output);
