#pragma once
// The modules the program joins at start-up (Classes/main.cpp), shared with the test that starts the program's
// whole module set. Compiled into the program and that test only: it reaches the libraries above the shell.

#include <string>

// Before VexilPreInitialize: the platform layer's hook for the engine's process-level preparation.
void InstallProgramPreInit();
// After it, before the application controller starts: the script bindings, the graphics device module, the
// runtime's classes and seams, the notification records.
void RegisterProgramModules();
// Once the program has started: the seam entries at their defaults that the program's list of entries left to
// modules not built yet does not name, and the listed ones now filled, one a line; empty when all is as it
// should be. With VEXIL_SEAMS=check the program fails its run on any.
std::string DescribeUnexpectedSeamDefaults();
