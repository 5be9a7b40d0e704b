#pragma once
// The error check of the GL function table, for runs that must not leave any GL error unnoticed (the scene
// tests): with VEXIL_GL_ERRORS=fail in the environment, every entry of the table asks glGetError after its call,
// and the first error ends the process with status 1, naming the error and the call on standard error. A call
// the shell makes outside the device raises its error on the device's next call, which the message names.
// Without the variable the table stays as it is: nothing is added to any call.
#include <cstdint>

// Reads VEXIL_GL_ERRORS ("fail" turns the check on; any other value is refused with a warning and leaves it
// off) and, when on, drains the errors left so far (the capability probes raise some on purpose) and wraps
// every non-null entry of g_GL. Called by InitGLESCaps after probing, on the context's thread.
void InstallGLErrorCheckIfAsked();
// True when the last install wrapped the table.
bool IsGLErrorCheckInstalled();

// How the check reports an error: the default writes "GL error <name> (0x<code>) after <call>" to standard
// error and ends the process with status 1; tests put a recorder here.
using GLErrorReport = void (*)(uint32_t error, const char* call);
void SetGLErrorReport(GLErrorReport report);  // null: the default
