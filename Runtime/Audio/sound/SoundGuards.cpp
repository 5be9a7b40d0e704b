/*
 * Supplies the checks that the sound code runs around its own work. A type name is hashed once
 * into a tag that marks kit user data. The loop guard stamps the time when it is built and
 * compares it on each Check, reading the replaceable clock through Now. Failed kit calls and
 * wrong-thread calls are logged, and the caller carries on with the answer.
 */
#include "Runtime/Audio/sound/SoundGuards.h"

#include "Runtime/Audio/sound/SoundUserData.h"
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Foundation/Thread.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <string>

namespace {

double SteadySeconds()
{
    using namespace std::chrono;
    // Set on the first call, so times count from then.
    static const steady_clock::time_point start = steady_clock::now();
    return duration<double>(steady_clock::now() - start).count();
}

SoundLoopGuard::Clock s_Clock = nullptr;

double Now() { return s_Clock != nullptr ? s_Clock() : SteadySeconds(); }

// Bitwise CRC-32 with the reflected polynomial; "123456789" gives 0xCBF43926.
uint32_t Crc32(const char* text)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p != 0; ++p) {
        crc ^= *p;
        // The mask is all ones when the low bit is set, else zero, which replaces a branch.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return crc ^ 0xFFFFFFFFu;
}

}  // namespace

const char* const kSoundInstanceTypeName = "SoundHandle::Instance";
const char* const kSoundChannelTypeName = "SoundChannelInstance";

uint32_t SoundUserDataTagOf(const char* typeName) { return Crc32(typeName); }

uint32_t SoundInstanceUserDataTag()
{
    static const uint32_t tag = SoundUserDataTagOf(kSoundInstanceTypeName);
    return tag;
}

uint32_t SoundChannelUserDataTag()
{
    static const uint32_t tag = SoundUserDataTagOf(kSoundChannelTypeName);
    return tag;
}

bool SoundCheckMainThread(const char* signature)
{
    if (CurrentThreadIsMainThread())
        return true;
    VEXIL_ERROR(("Function " + std::string(signature) + " may only be called from main thread!").c_str());
    return false;
}

SoundLoopGuard::SoundLoopGuard(const char* file, int line) : m_File(file), m_Line(line), m_Start(Now()) {}

void SoundLoopGuard::Check()
{
    // The limit covers the whole walk, not one step: started at 2.0, a Check at 17.0 passes and
    // one at 17.5 ends the process.
    if (Now() - m_Start <= 15.0)
        return;
    char text[512];
    // The file from "Runtime/" on, as the kit-failure reports name it.
    const char* file = std::strstr(m_File, "Runtime/") != nullptr ? std::strstr(m_File, "Runtime/") : m_File;
    std::snprintf(text, sizeof text, "Stuck in loop at %s line %d", file, m_Line);
    std::fprintf(stderr, "%s\n", text);
    VEXIL_ERROR(text);
    std::exit(1);
}

void SoundLoopGuard::SetClockForTests(Clock clock) { s_Clock = clock; }

AudioKit::RESULT ReportAudioKitFailure(AudioKit::RESULT result, const char* file, int line, const char* expression)
{
    // The result comes back unchanged either way, so a call can be wrapped inside a condition.
    if (result == AudioKit::AUDIOKIT_OK)
        return result;
    char text[1024];
    std::snprintf(text, sizeof text, "%s(%d) : Error executing %s (%s)", file, line, expression,
                  AudioKit::ErrorString(result));
    VEXIL_ERROR(text);
    return result;
}
