/*
 * Passes event lines to the engine's debug log behind one process-wide switch, which starts off;
 * lines arriving while it is off are dropped.
 */
#include "Game/Run/Controller/RunEventLog.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"

namespace Game::RunEventLog {

namespace {
bool s_Enabled = false;
}  // namespace

void SetEnabled(bool enabled) { s_Enabled = enabled; }

bool Enabled() { return s_Enabled; }

void Line(Transil::String* line)
{
    if (s_Enabled)
        VexilEngine::Debug::Log(Transil::String::Concat(Transil::String::New("RunEvent: "), line));
}

}  // namespace Game::RunEventLog
