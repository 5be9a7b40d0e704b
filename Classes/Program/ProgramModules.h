#pragma once
// The modules the program joins at start-up (Classes/main.cpp), shared with the test that starts the program's
// whole module set. Compiled into the program and that test only: it reaches the libraries above the shell.

// Before VexilPreInitialize: the platform layer's hook for the engine's process-level preparation.
void InstallProgramPreInit();
// After it, before the application controller starts: the script bindings, the graphics device module, the
// runtime's classes and seams, the notification records.
void RegisterProgramModules();
