#pragma once
// The run's development log: a line per event of a run that a whole-game check follows (a match's action, the
// board's refills, a monster's hit with its source and damage, a payout and the currency it adds, a kill with the
// monster's hits, the run's end and its end screen), each "RunEvent: " and the event. Off unless a harness switches
// it on before the run; the game's behaviour never depends on it, and while it is off nothing is formatted.
#include "Platform/Transil/String.h"

namespace Game::RunEventLog {

void SetEnabled(bool enabled);
bool Enabled();
void Line(Transil::String* line);

// The event in composite format ("Mob.Hit({0}, {1})"; enums print their names), logged when the log is on.
template <class... A>
void Event(const char* format, const A&... arguments)
{
    if (Enabled())
        Line(Transil::String::Format(format, arguments...));
}

}  // namespace Game::RunEventLog
