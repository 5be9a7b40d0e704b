#include "Runtime/Player/Internal/PlayerStartupManagers.h"

namespace {
bool s_QuitRequested = false;
int s_PauseState = 0;
}  // namespace

void StartupRequestQuit() { s_QuitRequested = true; }
bool StartupIsQuitRequested() { return s_QuitRequested; }
void StartupResetTime(bool) {}
void StartupTimeDidLoadLevel() {}
int StartupGetLevelIndex(const std::string&) { return -1; }
std::string StartupGetLevelFileName(int) { return std::string(); }
std::string StartupGetLevelName(int) { return std::string(); }
void StartupRunInitializeOnLoadMethods() {}
void StartupSetPauseState(int state) { s_PauseState = state; }
