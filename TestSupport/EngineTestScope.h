#pragma once
// The engine brought up for a test from a named set of modules, and torn down in reverse order:
//
//     m_Engine.Start({Module::Objects, Module::Textures, Module::ShaderAssets});   // SetUp
//     m_Engine.Stop();                                                            // TearDown
//
// A module is one library's share of the engine's start (Module::Objects is the object model's, in
// Runtime/Objects/TestSupport/ObjectsTestModule.h): a constant a library's TestSupport defines, so a test names
// only modules of libraries it links, and naming one is what links it (nothing is registered at static
// initialisation, which a static library's unreferenced objects would not survive). The modules are the
// libraries' own steps of the programs' start-up (their class lifecycles and seam installs), so a test starts
// what the program starts.
//
// Start runs three stages, each over every module in the order given:
//   start            the module's own state and registries (the object system, the file-system registry)
//   registerClasses  its class lifecycles; the test registers its own classes before Start
//   install          after the class registry is built (the object model's install, first in every list): seams,
//                    managers, the script runtime
// and Stop runs each module's stop, last module first. A module's needs must be up before it: earlier in the
// list, or kept up by a scope started before (the scope refuses the whole list, failing the test, when one is
// not, or when a module is up already). A fatal failure inside a stage ends the bring-up there; Stop then stops
// the modules that had started.
#include <array>
#include <functional>
#include <vector>

// One library's share of the engine's start-up and shutdown. Every stage may be left null.
struct EngineTestModule {
    const char* name;
    // The modules it builds on (null entries are unused).
    std::array<const EngineTestModule*, 4> needs{};
    void (*start)() = nullptr;
    void (*registerClasses)() = nullptr;
    void (*install)() = nullptr;
    void (*stop)() = nullptr;
};

class EngineTestScope {
public:
    // Written as a braced list: {Module::Objects, Module::Persistence}.
    using Modules = std::vector<std::reference_wrapper<const EngineTestModule>>;

    EngineTestScope() = default;
    explicit EngineTestScope(const Modules& modules) { Start(modules); }
    ~EngineTestScope() { Stop(); }
    EngineTestScope(const EngineTestScope&) = delete;
    EngineTestScope& operator=(const EngineTestScope&) = delete;

    // Brings the modules up (nothing when this scope runs some already: that is a test's mistake, reported).
    void Start(const Modules& modules);
    // Stops what Start started, last first; nothing when nothing runs. A module of another scope still up that
    // needs one of these is reported (that scope should have stopped first).
    void Stop();

    // Whether the module runs, by this scope or another.
    static bool IsUp(const EngineTestModule& module);

private:
    std::vector<const EngineTestModule*> m_Started;
};
