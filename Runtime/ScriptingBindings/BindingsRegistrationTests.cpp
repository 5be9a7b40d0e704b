// The engine's list of internal calls, registered at every start of the script runtime in one process: a table
// nothing changed since is left as it is, a function registered in between is replaced by the list's again.
#include "Runtime/ScriptingBindings/ScriptingBindings.h"

#include "Runtime/ScriptingAPI/InternalCallKeys.h"

#include "Platform/Transil/InternalCall.h"

#include <gtest/gtest.h>

#include <string>

namespace {

void StandInBinding() {}

TEST(BindingsRegistrationTest, AnUnchangedTableIsLeftAloneAndAStandInBetweenStartsIsReplaced)
{
    RegisterScriptingBindings();
    for (const char* key : {VexilEngine::InternalCalls::kAllKeys[0], VexilEngine::InternalCalls::kAllKeys[1]}) {
        SCOPED_TRACE(key);
        const void* bound = Transil::ResolveInternalCall(key);
        ASSERT_NE(bound, nullptr);
        const uint64_t version = Transil::InternalCallTableVersion();
        RegisterScriptingBindings();
        EXPECT_EQ(Transil::InternalCallTableVersion(), version);
        EXPECT_EQ(Transil::ResolveInternalCall(key), bound);

        std::string name = key;
        name.resize(name.find('('));
        const void* standIn = reinterpret_cast<const void*>(&StandInBinding);
        Transil::RegisterInternalCall(name.c_str(), standIn);
        EXPECT_GT(Transil::InternalCallTableVersion(), version);
        EXPECT_EQ(Transil::ResolveInternalCall(key), standIn);
        RegisterScriptingBindings();
        EXPECT_EQ(Transil::ResolveInternalCall(key), bound);
    }
}

}  // namespace
