#include "Runtime/Platform/iOS/GLESContextCheckHooks.h"

#include "Runtime/Foundation/SeamTable.h"

namespace {
GLESContextCheckHooks s_Hooks;
}

void SetGLESContextCheckHooks(const GLESContextCheckHooks& hooks) { InstallSeamTable(s_Hooks, hooks); }
const GLESContextCheckHooks& GetGLESContextCheckHooks() { return s_Hooks; }
