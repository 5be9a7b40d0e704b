/*
 * Starts the program inside the calling process and pumps its main run loop. Launch sets the root
 * and bundle path ahead of the start-up calls, then hands the controller to the application;
 * RunUntil drives the passes after that.
 */
#include "Classes/Program/TestProgramLaunch.h"

#include "Classes/Program/ProgramModules.h"
#include "Classes/ShellEarlyInit.h"
#include "Platform/iOS/Application.h"
#include "Platform/iOS/Bundle.h"
#include "Platform/iOS/RunLoop.h"
#include "Runtime/Platform/iOS/PlatformServices.h"
#include "Runtime/Player/PlayerStartup.h"

#include <chrono>
#include <cstdlib>
#include <system_error>
#include <unistd.h>

TestProgramLaunch::~TestProgramLaunch()
{
    // Empty until Launch has chosen a folder, so an object never launched removes nothing.
    if (m_Root.empty())
        return;
    // With an error_code a failed removal does not throw out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(m_Root, ignored);
}

std::string TestProgramLaunch::Launch(const char* bundlePath, const char* rootName)
{
    // The process id keeps tests running at once out of each other's folder.
    m_Root = std::filesystem::temp_directory_path() / (std::string(rootName) + "-" + std::to_string(getpid()));
    std::filesystem::create_directories(m_Root);
    setenv("VEXIL_ROOT", m_Root.c_str(), 1);
    iOS::Bundle::Main().SetBundlePath(bundlePath);

    // The engine keeps the command line it is given for the program's life.
    static const char* arguments[] = {"Vexil", "--headless"};
    ShellEarlyInit();
    InstallProgramPreInit();
    VexilPreInitialize(2, arguments);
    RegisterProgramModules();

    iOS::ApplicationConfig config;
    config.display = iOS::DisplayMode::Headless;
    m_Controller.Init();
    if (!iOS::Application::Launch(m_Controller, config))
        return "the application did not launch";
    return "";
}

bool TestProgramLaunch::RunUntil(const std::function<bool()>& done)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!done() && std::chrono::steady_clock::now() < deadline)
        iOS::RunLoop::Main().RunOnePass();
    // Asked afresh, so a condition met by the pass that crossed the deadline still counts; done
    // must bear another call after answering true.
    return done();
}
