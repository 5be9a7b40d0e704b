#pragma once
// The sound layer's guards: the main-thread check every entry runs, the loop guard of its list walks, and the
// kit-failure report.
#include "Platform/AudioKit/AudioKit.h"

// False (after logging "Function %s may only be called from main thread!" with the signature) off the main thread.
bool SoundCheckMainThread(const char* signature);

// A list walk that runs longer than 15 seconds prints and logs "Stuck in loop at %s line %d" and ends the process
// with exit code 1. The clock is seconds since start-up; tests may replace it.
class SoundLoopGuard {
public:
    SoundLoopGuard(const char* file, int line);
    void Check();

    using Clock = double (*)();
    static void SetClockForTests(Clock clock);  // null: the steady clock

private:
    const char* m_File;
    int m_Line;
    double m_Start;
};
#define SOUND_LOOP_GUARD(name) SoundLoopGuard name(__FILE__, __LINE__)

// Logs "%s(%d) : Error executing %s (%s)" for a failed kit call (file from "Runtime/" on); answers the result.
AudioKit::RESULT ReportAudioKitFailure(AudioKit::RESULT result, const char* file, int line, const char* expression);
#define SOUND_REPORT(file, expression) ReportAudioKitFailure((expression), (file), __LINE__, #expression)
