#pragma once
// The engine's internal calls: every entry of InternalCallKeys.h with its native function. The programs
// install the registration list before the script runtime starts:
//   SetInternalCallRegistrationList(&RegisterScriptingBindings);

// Registers each binding under its key's text before "(", behind the main-thread gate (the value types' math,
// which touches no engine state, without it).
void RegisterScriptingBindings();
