/*
 * Start draws from the engine's generator, an unseeded Transil::Random and Guid.NewGuid, logs the
 * results and keeps the clock readings that Update measures against. Update then reports once, in
 * frame m_ClockFrame. The draws are the logged output, so their number and order must stay as they
 * are for logs to remain comparable.
 */
#include "Content/SceneTests/Scripts/SeedProbe.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"
#include "Runtime/ScriptingAPI/InputClasses.h"

#include "Platform/Transil/DateTime.h"
#include "Platform/Transil/Guid.h"
#include "Platform/Transil/Object.h"
#include "Platform/Transil/Random.h"
#include "Platform/Transil/String.h"

#include <cstdio>
#include <string>

namespace SceneTests {

TRANSIL_DEFINE_CLASS(SeedProbe, "SceneTests", "SeedProbe", "SceneTests", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(Update);
}

namespace {

void LogSeeded(const std::string& text) { VexilEngine::Debug::Log(Transil::String::New(("[seeded] " + text).c_str())); }

// "2024-05-01 10:00:00": the date and the time of day to the second.
std::string CalendarText(const Transil::DateTime& time)
{
    char text[64];
    std::snprintf(text, sizeof(text), "%04d-%02d-%02d %02d:%02d:%02d", time.get_Year(), time.get_Month(),
                  time.get_Day(), time.get_Hour(), time.get_Minute(), time.get_Second());
    return text;
}

}  // namespace

void SeedProbe::Start()
{
    std::string draws;
    for (int i = 0; i < 4; ++i)
        draws += " " + std::to_string(VexilEngine::Random::Range(0, 1000000));
    // The value is logged in whole millionths with the rest cut off: 0.25 gives 250000.
    LogSeeded("Random.Range:" + draws + ", value " + std::to_string(int(VexilEngine::Random::get_value() * 1e6f)));
    auto* system = static_cast<Transil::Random*>(Transil::NewObject(Transil::Random::StaticClass()));
    system->Ctor();
    // Each draw is its own statement: the operands of one expression are evaluated in no set order, so two
    // compilers printed the same two draws the other way round.
    const int32_t firstDraw = system->Next();
    const int32_t secondDraw = system->Next();
    LogSeeded("new System.Random(): " + std::to_string(firstDraw) + " " + std::to_string(secondDraw));
    const std::string firstGuid = Transil::Guid::NewGuid().ToStringImpl()->ToUtf8();
    const std::string secondGuid = Transil::Guid::NewGuid().ToStringImpl()->ToUtf8();
    LogSeeded("Guid.NewGuid: " + firstGuid + " " + secondGuid);
    // One reading serves both the logged text and m_StartTicks, so Update measures from the time
    // printed here.
    const Transil::DateTime now = Transil::DateTime::get_UtcNow();
    m_StartTicks = now.get_Ticks();
    m_StartRealtime = VexilEngine::Time::get_realtimeSinceStartup();
    LogSeeded("start: UtcNow " + CalendarText(now) + ", Now " + CalendarText(Transil::DateTime::get_Now()));
}

void SeedProbe::Update()
{
    // Equality, not a threshold: a run that ends before this frame logs no clock line.
    if (VexilEngine::Time::get_frameCount() != m_ClockFrame)
        return;
    char moved[96];
    // A tick is 100 ns, so 5000000 ticks print as +0.5000000 s. The integers are subtracted before
    // the conversion to double, which keeps the difference exact.
    std::snprintf(moved, sizeof(moved), "UtcNow +%.7f s, realtimeSinceStartup +%.4f s",
                  double(Transil::DateTime::get_UtcNow().get_Ticks() - m_StartTicks) / 1e7,
                  double(VexilEngine::Time::get_realtimeSinceStartup() - m_StartRealtime));
    // Start is taken to have run in frame 1: an m_ClockFrame of 31 prints 30.
    LogSeeded("frame " + std::to_string(m_ClockFrame) + " (" + std::to_string(m_ClockFrame - 1) +
              " frames after Start): " + moved);
}

}  // namespace SceneTests
