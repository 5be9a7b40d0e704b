// The program started in a test's own process as Classes/main.cpp starts it: headless, its whole module set
// registered, on a given bundle, with its writable root in a fresh temporary folder (removed when this goes).
// Its start-up installs the real modules, which no later test could undo: run it in a child process of its own.
#pragma once

#include "Classes/VexilAppController.h"

#include <filesystem>
#include <functional>
#include <string>

class TestProgramLaunch {
public:
    TestProgramLaunch() = default;
    TestProgramLaunch(const TestProgramLaunch&) = delete;
    TestProgramLaunch& operator=(const TestProgramLaunch&) = delete;
    ~TestProgramLaunch();

    // Launches on `bundlePath`, the root named after `rootName` and this process; answers what went wrong (one
    // line) or nothing.
    std::string Launch(const char* bundlePath, const char* rootName);

    // Runs the main run loop's passes until `done` answers true, for at most a minute (the level loads on a
    // thread of its own: on a busy machine a count of passes can run out before it is in); answers whether it did.
    bool RunUntil(const std::function<bool()>& done);

private:
    std::filesystem::path m_Root;
    VexilAppController m_Controller;
};
