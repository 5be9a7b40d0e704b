#pragma once
// Temporary: the player's own managers and loop state as start-up and level loading use them, until their
// headers land.
#include <string>

void StartupRequestQuit();
bool StartupIsQuitRequested();
void StartupResetTime(bool levelStart);
void StartupTimeDidLoadLevel();
int StartupGetLevelIndex(const std::string& name);
std::string StartupGetLevelFileName(int index);
std::string StartupGetLevelName(int index);
void StartupRunInitializeOnLoadMethods();
void StartupSetPauseState(int state);
