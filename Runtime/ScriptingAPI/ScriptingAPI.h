#pragma once
// The engine's script classes. Their records live in a static library: a program names them once through
// RegisterScriptingAPIClasses, so that every record is linked and found by name. It also adds the record check of
// the internal calls to the script runtime's start-up checks (RuntimeApi::AddStartupCheck).
#include <string>
#include <vector>

void RegisterScriptingAPIClasses();

namespace VexilEngine {
// Every member of the internal-call list without its method record, one text each: a B line whose class's record
// body lacks VEXIL_RECORD_BOUND_MEMBERS, a script member an X line names that its class does not record.
std::vector<std::string> UnrecordedInternalCallMembers();
}  // namespace VexilEngine
