/*
 * Keeps a single table of context checks for the process: the setter installs entries into it and
 * the getter returns it by reference.
 */
#include "Runtime/Platform/iOS/GLESContextCheckHooks.h"

#include "Runtime/Foundation/SeamTable.h"

namespace {
GLESContextCheckHooks s_Hooks;
const SeamTableRegistration kSeamTables(s_Hooks);
}  // namespace

void SetGLESContextCheckHooks(const GLESContextCheckHooks& hooks, const char* owner)
{
    InstallSeamTable(s_Hooks, hooks, owner);
}
const GLESContextCheckHooks& GetGLESContextCheckHooks() { return s_Hooks; }
