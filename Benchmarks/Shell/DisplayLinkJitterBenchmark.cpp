// How far from the refresh schedule the display link's ticks land, on the run loop's 60 Hz refresh of the
// monotonic clock: in a window of a private X server when the machine has Xvfb, else on the headless timed run
// loop. Counter p99_ms: the 99th percentile of |tick time - (first tick + k x interval)| (goal: under 2 ms).
// The baseline sleeps until each due time itself, with no run loop in between.
#include "Platform/iOS/Application.h"
#include "Platform/iOS/DisplayLink.h"
#include "Platform/iOS/RunLoop.h"
#include "Platform/iOS/TestSupport/Xvfb.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr double kInterval = 1.0 / 60.0;
constexpr int kTicks = 180;  // three seconds

double Percentile99Ms(std::vector<double> errors)
{
    if (errors.empty())
        return 0;
    std::sort(errors.begin(), errors.end());
    const size_t index = std::min(errors.size() - 1, static_cast<size_t>(std::ceil(errors.size() * 0.99)) - 1);
    return errors[index] * 1000.0;
}

// Tick times against the schedule that starts at the first tick.
std::vector<double> ScheduleErrors(const std::vector<double>& ticks)
{
    std::vector<double> errors;
    for (size_t k = 1; k < ticks.size(); ++k)
        errors.push_back(std::fabs(ticks[k] - (ticks[0] + double(k) * kInterval)));
    return errors;
}

class IdleDelegate : public iOS::ApplicationDelegate {};

void BM_DisplayLink_Jitter(benchmark::State& state)
{
    std::string why;
    const bool windowed = iOS::Testing::XvfbInstalled() && iOS::Testing::StartXvfb(why);
    IdleDelegate delegate;
    iOS::ApplicationConfig config;
    config.display = windowed ? iOS::DisplayMode::Windowed : iOS::DisplayMode::Headless;
    config.screenWidth = 320;
    config.screenHeight = 240;
    config.refreshInterval = kInterval;
    if (!iOS::Application::Launch(delegate, config)) {
        state.SkipWithError("the application did not launch");
        return;
    }
    if (!windowed) {
        iOS::RunLoopConfig loop;
        loop.mode = iOS::RefreshMode::Timed;
        loop.refreshInterval = kInterval;
        iOS::RunLoop::Main().Reset(loop);
    }
    std::vector<double> errors;
    for (auto _ : state) {
        std::vector<double> ticks;
        ticks.reserve(kTicks);
        iOS::DisplayLink link([&ticks](iOS::DisplayLink&) {
            ticks.push_back(iOS::MonotonicSeconds());
            if (ticks.size() >= size_t(kTicks))
                iOS::RunLoop::Main().Stop();
        });
        link.AddToRunLoop(iOS::RunLoop::Main());
        iOS::RunLoop::Main().Run();
        link.Invalidate();
        const std::vector<double> run = ScheduleErrors(ticks);
        errors.insert(errors.end(), run.begin(), run.end());
        // Run again on the next iteration.
        iOS::RunLoopConfig again = iOS::RunLoop::Main().Config();
        iOS::RunLoop::Main().Reset(again);
    }
    iOS::Application::Shutdown();
    if (windowed)
        iOS::Testing::StopXvfb();
    state.counters["p99_ms"] = Percentile99Ms(errors);
    state.counters["windowed"] = windowed ? 1 : 0;
}
BENCHMARK(BM_DisplayLink_Jitter)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SleepUntil_Jitter(benchmark::State& state)
{
    std::vector<double> errors;
    for (auto _ : state) {
        std::vector<double> ticks;
        const auto start = std::chrono::steady_clock::now();
        for (int k = 0; k < kTicks; ++k) {
            std::this_thread::sleep_until(start + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                      std::chrono::duration<double>(k * kInterval)));
            ticks.push_back(iOS::MonotonicSeconds());
        }
        const std::vector<double> run = ScheduleErrors(ticks);
        errors.insert(errors.end(), run.begin(), run.end());
    }
    state.counters["p99_ms"] = Percentile99Ms(errors);
}
BENCHMARK(BM_SleepUntil_Jitter)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
