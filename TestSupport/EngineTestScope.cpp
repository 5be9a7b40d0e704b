#include "TestSupport/EngineTestScope.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Every module up, by any scope, in the order they started.
std::vector<const EngineTestModule*>& ModulesUp()
{
    static std::vector<const EngineTestModule*> up;
    return up;
}

bool Contains(const std::vector<const EngineTestModule*>& modules, const EngineTestModule* module)
{
    return std::find(modules.begin(), modules.end(), module) != modules.end();
}

}  // namespace

bool EngineTestScope::IsUp(const EngineTestModule& module) { return Contains(ModulesUp(), &module); }

void EngineTestScope::Start(const Modules& modules)
{
    if (!m_Started.empty()) {
        ADD_FAILURE() << "EngineTestScope::Start: this scope runs modules already (Stop it first)";
        return;
    }
    // The whole list is checked before anything starts: a refused list brings nothing up.
    std::vector<const EngineTestModule*> list;
    for (const EngineTestModule& module : modules) {
        if (IsUp(module) || Contains(list, &module)) {
            ADD_FAILURE() << "EngineTestScope: module " << module.name << " is up already or listed twice";
            return;
        }
        for (const EngineTestModule* need : module.needs) {
            if (need != nullptr && !IsUp(*need) && !Contains(list, need)) {
                ADD_FAILURE() << "EngineTestScope: module " << module.name << " needs " << need->name
                              << ", listed before it";
                return;
            }
        }
        list.push_back(&module);
    }

    // A fatal failure inside a stage (an ASSERT in a module's step) ends the bring-up after that step.
    const bool failedBefore = ::testing::Test::HasFatalFailure();
    const auto failed = [failedBefore] { return !failedBefore && ::testing::Test::HasFatalFailure(); };
    for (const EngineTestModule* module : list) {
        // Listed as started before its start runs: a start that fails half-way is stopped too.
        m_Started.push_back(module);
        ModulesUp().push_back(module);
        if (module->start != nullptr)
            module->start();
        if (failed())
            return;
    }
    for (const EngineTestModule* module : list) {
        if (module->registerClasses != nullptr)
            module->registerClasses();
        if (failed())
            return;
    }
    for (const EngineTestModule* module : list) {
        if (module->install != nullptr)
            module->install();
        if (failed())
            return;
    }
}

void EngineTestScope::Stop()
{
    // A scope started later on these modules must stop first: its modules would run on stopped ones.
    for (const EngineTestModule* other : ModulesUp()) {
        if (Contains(m_Started, other))
            continue;
        for (const EngineTestModule* need : other->needs) {
            if (need != nullptr && Contains(m_Started, need))
                ADD_FAILURE() << "EngineTestScope: module " << other->name << " of another scope still needs "
                              << need->name << " (stop that scope first)";
        }
    }
    while (!m_Started.empty()) {
        const EngineTestModule* module = m_Started.back();
        m_Started.pop_back();
        if (module->stop != nullptr)
            module->stop();
        std::vector<const EngineTestModule*>& up = ModulesUp();
        up.erase(std::remove(up.begin(), up.end(), module), up.end());
    }
}
