// The script layer's clock: the time manager's values, as floats. Without a time manager every value is 0 and
// the setters change nothing.
#include "Runtime/ScriptingBindings/Internal/BindingSupport.h"

#include "Runtime/Player/TimeManager.h"

namespace VexilEngine::Bindings {

namespace {

template <class Read>
auto FromTime(Read read) -> decltype(read(std::declval<TimeManager&>()))
{
    TimeManager* time = GetTimeManagerPtr();
    return time != nullptr ? read(*time) : decltype(read(*time)){};
}

}  // namespace

float Time_get_time()
{
    return FromTime([](TimeManager& t) { return float(t.GetCurTime()); });
}
float Time_get_timeSinceLevelLoad()
{
    return FromTime([](TimeManager& t) { return float(t.GetTimeSinceLevelLoad()); });
}
float Time_get_deltaTime()
{
    return FromTime([](TimeManager& t) { return t.GetDeltaTime(); });
}
float Time_get_unscaledTime()
{
    return FromTime([](TimeManager& t) { return float(t.GetUnscaledTime()); });
}
float Time_get_unscaledDeltaTime()
{
    return FromTime([](TimeManager& t) { return float(t.GetUnscaledDeltaTime()); });
}
float Time_get_maximumDeltaTime()
{
    return FromTime([](TimeManager& t) { return t.GetMaximumDeltaTime(); });
}
float Time_get_timeScale()
{
    return FromTime([](TimeManager& t) { return t.GetTimeScale(); });
}
int32_t Time_get_frameCount()
{
    return FromTime([](TimeManager& t) { return int32_t(t.GetFrameCount()); });
}
float Time_get_realtimeSinceStartup()
{
    return FromTime([](TimeManager& t) { return float(t.GetRealtimeSinceStartup()); });
}

float Time_get_fixedDeltaTime()
{
    return FromTime([](TimeManager& t) { return t.GetFixedDeltaTime(); });
}

void Time_set_fixedDeltaTime(float value)
{
    if (TimeManager* time = GetTimeManagerPtr())
        time->SetFixedDeltaTime(value);
}

// Out of 0 to 100 the manager logs the range and keeps its scale.
void Time_set_timeScale(float value)
{
    if (TimeManager* time = GetTimeManagerPtr())
        time->SetTimeScale(value);
}

}  // namespace VexilEngine::Bindings
