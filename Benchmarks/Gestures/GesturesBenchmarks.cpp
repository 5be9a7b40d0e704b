// The gesture package against plain code doing the same work, in the same run:
// - BM_GestureRigFrame/5: one player frame (TestSupport/TestFrameLoop.h) of the quick-setup rig (the manager, four
//   detectors, eleven recognizers) with 5 touches that move every frame and hit nothing, against
//   BM_EmptyBehaviourFrame/17, the player frame of 17 empty script behaviours with the 5 touches read once. Goal:
//   at most 6x, and no collected-heap bytes per frame.
// - BM_PointCloudMatch/10: a 64-sample stroke resampled, normalised and matched against 10 templates, against
//   BM_PlainGreedyCloudMatch/10, the same resampling and greedy match on std::array<Vector2f, 32>. Goal: at most
//   2x.
// bytes_allocated counts the collected-heap bytes per iteration.
#include "Runtime/ScriptingBindings/TestSupport/ScriptEngineStart.h"
#include "Benchmarks/Common/BenchmarkRatio.h"
#include "Benchmarks/Common/ScriptManagerSetup.h"

#include "Packages/Gestures/Recognizers/PointCloudRecognizer.h"
#include "Packages/Gestures/Toolbox/GestureToolbox.h"

#include "Runtime/Foundation/Thread.h"
#include "Runtime/Foundation/Vector2.h"
#include "Runtime/Objects/BehaviourManager.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/DelayedCallManager.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/ObjectModelRegistration.h"
#include "Runtime/Objects/ScriptingBridge.h"
#include "Runtime/Objects/TransilManager.h"
#include "Runtime/Platform/iOS/PlatformGamepadHooks.h"
#include "Runtime/Platform/iOS/PlatformMainViewHooks.h"
#include "Runtime/Platform/iOS/PlatformOrientationHooks.h"
#include "Runtime/Platform/iOS/TouchTable.h"
#include "Runtime/Player/HeadlessKeyboard.h"
#include "Runtime/Player/PlayerClockHooks.h"
#include "Runtime/Player/PlayerRegistration.h"
#include "Runtime/Player/PlayerScreenHooks.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/ScriptingAPI/EngineObjects.h"
#include "Runtime/ScriptingAPI/InputClasses.h"
#include "Runtime/ScriptingAPI/ScriptingAPI.h"
#include "Runtime/ScriptingBindings/ScriptingBindings.h"
#include "Runtime/Transil/TransilEngineRegistration.h"

#include "TestSupport/TestFrameLoop.h"

#include "Platform/Transil/Heap.h"
#include "Platform/Transil/String.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace GesturesBench {

// Its Update is registered under TRANSIL_DEFINE_CLASS below but does no work, so a frame over
// these behaviours costs what the engine spends on calling them.
struct Empty : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(Empty);
    void Update() {}
};
TRANSIL_DEFINE_CLASS(Empty, "GesturesBench", "Empty", "TestScripts", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(Update);
}

}  // namespace GesturesBench

namespace {

using namespace VexilEngine;
using namespace Packages;

// Seconds on the one clock this benchmark runs by: the player's clock hook, the touches'
// timestamps and s_Loop all use it, so finger times stay in step with frame times whatever the
// machine's speed.
double s_Clock = 1.0;
class BenchView;
// Declared ahead of its definition because StartEngineOnce needs its address before BenchView is
// defined.
TouchView* BenchMainView();
double BenchClock() { return s_Clock; }
// Serves as both width and height, and equals the bounds BenchView reports, so touch coordinates
// and screen pixels cover the same range.
int BenchScreenSide() { return 1000; }
TimeManager* s_Time = nullptr;

// The engine is process-wide and benchmark functions are entered repeatedly, so each benchmark
// that needs the engine calls this first and later calls return at once. The platform hooks go in
// before the engine starts, and input is initialised last, once the managers exist.
void StartEngineOnce()
{
    static bool started = false;
    if (started)
        return;
    started = true;
    SetPlayerClockHooks({.getTimeSinceStartup = &BenchClock});
    SetPlayerScreenHooks({.screenWidth = &BenchScreenSide, .screenHeight = &BenchScreenSide});
    SetPlatformMainViewHooks({.getMainView = &BenchMainView});
    // Empty hooks stand in for the device services: there is no gamepad to poll and no orientation
    // notification to end.
    SetPlatformGamepadHooks({.pollGamepads = [] {}});
    SetPlatformOrientationHooks({.endOrientationNotifications = [] {}});
    StartScriptEngine(&RegisterPlayerClassLifecycles);
    MakeBenchmarkManager<DelayedCallManager>();
    StartBenchmarkScriptManager({"VexilEngine.dll", "Packages.dll", "TestScripts.dll"});
    s_Time = MakeBenchmarkManager<TimeManager>();
    s_Time->AwakeFromLoad(kDidLoadFromDisk);
    GetManagerContext().SetManager(ManagerContext::kTimeManager, s_Time);
    // Creates the behaviour managers only if the steps above have not already done so.
    if (!BehaviourManagersExist())
        CreateBehaviourManagers();
    InitializeInput();
}

// Measures collected-heap growth between its construction and Report. Construct it after the
// setup, directly before the timed loop, and call Report before the teardown, or their allocations
// are counted as the loop's.
class AllocationCounter {
public:
    AllocationCounter() : m_Start(Transil::Heap::TotalBytesAllocated()) {}
    void Report(benchmark::State& state)
    {
        double bytes = double(Transil::Heap::TotalBytesAllocated() - m_Start);
        // Divided by hand into a plain counter: 4800 bytes over 100 iterations are reported as 48.
        state.counters["bytes_allocated"] = benchmark::Counter(bytes / double(state.iterations()));
    }

private:
    uint64_t m_Start;
};

// Fingers of the benchmark's own: each frame they move a pixel, as a finger sliding across the screen.
class BenchView : public TouchView {
public:
    Vector2f GetBoundsSize() const override { return Vector2f(1000.0f, 1000.0f); }
    // Several fingers are down on this view at the same time.
    bool IsMultipleTouchEnabled() const override { return true; }
};
BenchView s_BenchView;
TouchView* BenchMainView() { return &s_BenchView; }

// A touch whose state is plain data: BenchFingers writes phase and locations, then passes the
// touch to ProcessTouchEvent, which can read them through the getters. The view pointer is not
// owned; it points at the static s_BenchView, which outlives the touches.
class BenchTouch : public PlatformTouch {
public:
    explicit BenchTouch(TouchView* view) : m_View(view) {}
    TouchView* GetView() const override { return m_View; }
    ::TouchPhase GetPhase() const override { return m_Phase; }
    double GetTimestamp() const override { return s_Clock; }
    SInt32 GetTapCount() const override { return 1; }
    TouchPoint GetLocationInView(const TouchView&) const override { return m_Location; }
    TouchPoint GetPreviousLocationInView(const TouchView&) const override { return m_Previous; }
    TouchView* m_View;
    ::TouchPhase m_Phase = ::TouchPhase::Began;
    TouchPoint m_Location{0, 0};
    TouchPoint m_Previous{0, 0};
};

// Holds a row of fingers down for its own lifetime: the constructor begins the touches, Step moves
// them and the destructor ends them. Create it after StartEngineOnce, which initialises the input.
class BenchFingers {
public:
    explicit BenchFingers(int count)
    {
        for (int i = 0; i < count; ++i) {
            auto touch = std::make_shared<BenchTouch>(&s_BenchView);
            // Five fingers start at x = 100, 250, 400, 550 and 700, all at y = 500. Previous
            // equals current, so the first event carries no movement.
            touch->m_Location = touch->m_Previous = {100.0 + 150.0 * i, 500.0};
            m_Touches.push_back(touch);
            m_All.push_back(touch);
        }
        // The same list serves for both arguments because all the fingers change together.
        ProcessTouchEvent(m_All, m_All);
        AdvanceTouchFrame();
    }
    // The touch state lives outside this object, so the fingers are lifted here rather than left
    // down for the next benchmark. One input frame is closed on the Ended event and another with
    // no event after it.
    ~BenchFingers()
    {
        for (auto& touch : m_Touches)
            touch->m_Phase = ::TouchPhase::Ended;
        ProcessTouchEvent(m_All, m_All);
        AdvanceTouchFrame();
        AdvanceTouchFrame();
    }
    // Every finger a pixel further, then the input frame closes.
    void Step()
    {
        for (auto& touch : m_Touches) {
            touch->m_Phase = ::TouchPhase::Moved;
            touch->m_Previous = touch->m_Location;
            // The finger jumps back once it is past 900, so it stays on the screen however long
            // the loop runs: 900 goes to 901, then 901 goes to 101. The location changes on every
            // step, so the Moved phase holds each time.
            touch->m_Location.x += (touch->m_Location.x > 900 ? -800.0 : 1.0);
        }
        ProcessTouchEvent(m_All, m_All);
        AdvanceTouchFrame();
    }

private:
    // Both vectors share the same touch objects: this one keeps the concrete type so the fields
    // can be written, m_All has the type ProcessTouchEvent takes.
    std::vector<std::shared_ptr<BenchTouch>> m_Touches;
    std::vector<PlatformTouchRef> m_All;
};

// The player's frames, 1/60 s apart on the benchmark's clock; the fingers step before a frame while a benchmark
// sets the loop's hook.
TestFrameLoop s_Loop{s_Clock, 1.0 / 60.0};

// Runs the pending finalizers at once, so that they do not fall into the timed loop of a later
// benchmark.
void DestroyObject(GameObject* object)
{
    VexilEngine::Object::DestroyImmediate(object);
    Transil::Heap::RunPendingFinalizers();
}

void BM_GestureRigFrame(benchmark::State& state)
{
    StartEngineOnce();
    TouchGestures::set_ScreenDPI(96.0f);  // no screen manager here
    GameObject* providerObject = Transil::New<GameObject>(Transil::String::New("Provider"));
    auto* provider = providerObject->AddComponent<FGTouchInputProvider>();
    // Only a prefab for the rig below, so it is kept inactive itself.
    providerObject->SetActive(false);
    GameObject* rig = Transil::New<GameObject>(Transil::String::New("Rig"));
    // The rig is put together while inactive, so its input provider prefab is already set when the
    // rig is activated.
    rig->SetActive(false);
    rig->AddComponent<TouchGestures>()->touchInputProviderPrefab = provider;
    rig->AddComponent<TBQuickSetup>();
    rig->SetActive(true);
    BenchFingers fingers(int(state.range(0)));
    for (int i = 0; i < 3; ++i) {  // the rig's Start, then the fingers begin and move
        s_Loop.Frame();
        fingers.Step();
    }
    s_Loop.Frame();
    // A copy from before one more step. In view coordinates finger 0 began at 100 and has taken
    // three steps to 103; the next takes it to 104, so an unchanged x below means the rig missed
    // the move.
    const Vector2 before = TouchGestures::GetFinger(0)->get_Position();
    fingers.Step();
    s_Loop.Frame();
    // The rig is live: every recognizer registered, the fingers down and followed.
    if (TouchGestures::get_RegisteredGestureRecognizers()->get_Count() != 11 ||
        TouchGestures::get_Touches()->get_Count() != int32_t(state.range(0)) ||
        TouchGestures::GetFinger(0)->get_Position().x == before.x)
        state.SkipWithError("the rig does not follow the fingers");
    // Set only now, because the warm-up above steps the fingers by hand. The lambda refers to the
    // local fingers, so the hook has to be cleared before this function returns.
    s_Loop.beforeFrame = [&fingers] { fingers.Step(); };
    AllocationCounter counter;
    // After SkipWithError the body does not run, but the teardown below still does, so the hook
    // and the objects are cleaned up either way.
    for (auto _ : state)
        s_Loop.Frame();
    counter.Report(state);
    s_Loop.beforeFrame = nullptr;
    DestroyObject(rig);
    DestroyObject(providerObject);
    // The static would otherwise still refer to the destroyed manager when the library enters this
    // benchmark again.
    TouchGestures::instance = nullptr;
}
BENCHMARK(BM_GestureRigFrame)->Arg(5);

void BM_EmptyBehaviourFrame(benchmark::State& state)
{
    StartEngineOnce();
    GameObject* object = Transil::New<GameObject>(Transil::String::New("Empties"));
    for (int64_t i = 0; i < state.range(0); ++i)
        object->AddComponent<GesturesBench::Empty>();
    // Has to match the finger count given to BM_GestureRigFrame, so both sides pay for the same
    // touch input.
    BenchFingers fingers(5);
    s_Loop.Frame();
    s_Loop.beforeFrame = [&fingers] { fingers.Step(); };
    AllocationCounter counter;
    for (auto _ : state) {
        s_Loop.Frame();
        float sum = 0;
        const int32_t count = Input::get_touchCount();
        for (int32_t i = 0; i < count; ++i)
            sum += Input::GetTouch(i).get_position().x;
        // Keeps the compiler from dropping the touch reads, whose sum is used nowhere else.
        benchmark::DoNotOptimize(sum);
    }
    counter.Report(state);
    s_Loop.beforeFrame = nullptr;
    DestroyObject(object);
}
BENCHMARK(BM_EmptyBehaviourFrame)->Arg(17);

// ---- Point clouds ----

// The templates: ellipses of other proportions and turns, so that no two cost alike.
std::vector<std::vector<Vector2f>> BenchShapes(int count)
{
    std::vector<std::vector<Vector2f>> shapes;
    for (int t = 0; t < count; ++t) {
        std::vector<Vector2f> points;
        for (int i = 0; i < 48; ++i) {
            const float a = 6.2831853f * float(i) / 48.0f;
            // The turn is added to the angle of x alone, which tilts the ellipse instead of only
            // moving its starting point. The height factor runs from 0.3 for t = 0 to 0.93 for t =
            // 9.
            points.emplace_back(std::cos(a + 0.3f * float(t)), (0.3f + 0.07f * float(t)) * std::sin(a));
        }
        shapes.push_back(points);
    }
    return shapes;
}

// An ellipse 400 wide and 240 high around (300, 300). Its size and place do not affect the match,
// since clouds are scaled and centred first.
std::vector<Vector2f> BenchStroke()
{
    std::vector<Vector2f> stroke;
    for (int i = 0; i < 64; ++i) {
        const float a = 6.2831853f * float(i) / 64.0f;
        stroke.emplace_back(300 + 200 * std::cos(a), 300 + 120 * std::sin(a));
    }
    return stroke;
}

void BM_PointCloudMatch(benchmark::State& state)
{
    StartEngineOnce();
    GameObject* object = Transil::New<GameObject>(Transil::String::New("Shapes"));
    // Inactive until the templates are in its list.
    object->SetActive(false);
    auto* recognizer = object->AddComponent<PointCloudRegognizer>();
    for (const auto& shape : BenchShapes(int(state.range(0)))) {
        auto* shapeTemplate = ScriptableObject::CreateInstance<PointCloudGestureTemplate>();
        // The points go between BeginPoints and EndPoints, all with stroke index 0: each template
        // is a single stroke, like the gesture matched against it.
        shapeTemplate->BeginPoints();
        for (Vector2f p : shape)
            shapeTemplate->AddPoint(0, Vector2{p.x, p.y});
        shapeTemplate->EndPoints();
        recognizer->Templates->Add(shapeTemplate);
    }
    object->SetActive(true);
    // Built once and matched anew in each iteration, so filling RawPoints is not part of the time.
    auto* gesture = Transil::New<PointCloudGesture>();
    for (Vector2f p : BenchStroke())
        gesture->RawPoints->Add(MakePoint(0, Vector2{p.x, p.y}));
    AllocationCounter counter;
    for (auto _ : state)
        benchmark::DoNotOptimize(recognizer->RecognizePointCloud(gesture));
    counter.Report(state);
    DestroyObject(object);
}
BENCHMARK(BM_PointCloudMatch)->Arg(10);

using BenchCloud = std::array<Vector2f, 32>;

float BenchDistance(Vector2f a, Vector2f b) { return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y)); }

// One stroke resampled to 32 points, scaled into a unit box and centred.
BenchCloud BenchNormalize(const std::vector<Vector2f>& input)
{
    float length = 0;
    for (size_t i = 1; i < input.size(); ++i)
        length += BenchDistance(input[i - 1], input[i]);
    // 32 points have 31 gaps between them: a path of length 62 gives an interval of 2. The input
    // needs at least two distinct points, because the scaling below divides by the cloud's extent.
    const float interval = length / 31.0f;
    // A working copy, since the resampling inserts points into it.
    std::vector<Vector2f> points(input);
    BenchCloud cloud;
    size_t n = 0;
    cloud[n++] = points[0];
    float D = 0;
    for (size_t i = 0; i + 1 < points.size() && n < 32; ++i) {
        const float d = BenchDistance(points[i], points[i + 1]);
        // D is the path walked since the last emitted point and never exceeds the interval here,
        // so passing this test means d is above zero and the division is defined. With interval 2,
        // D = 1.5 and d = 1, t is 0.5: the new point lies halfway along the segment.
        if (D + d > interval) {
            const float t = (interval - D) / d;
            const Vector2f q(points[i].x + t * (points[i + 1].x - points[i].x),
                             points[i].y + t * (points[i + 1].y - points[i].y));
            cloud[n++] = q;
            // The new point becomes the start of the next segment, so a long segment can yield
            // several points.
            points.insert(points.begin() + std::ptrdiff_t(i) + 1, q);
            D = 0;
        } else {
            D += d;
        }
    }
    // Rounding can leave the walk just short of the last interval; the stroke's end point fills
    // what is missing.
    while (n < 32)
        cloud[n++] = points.back();
    Vector2f min(1e30f, 1e30f), max(-1e30f, -1e30f);
    for (Vector2f p : cloud) {
        min = Vector2f(std::min(min.x, p.x), std::min(min.y, p.y));
        max = Vector2f(std::max(max.x, p.x), std::max(max.y, p.y));
    }
    // Both axes are divided by the longer side, which keeps the proportions: 400 by 240 becomes 1
    // by 0.6.
    const float extent = std::max(max.x - min.x, max.y - min.y);
    Vector2f centroid(0, 0);
    for (Vector2f& p : cloud) {
        p = Vector2f((p.x - min.x) / extent, (p.y - min.y) / extent);
        centroid = Vector2f(centroid.x + p.x / 32.0f, centroid.y + p.y / 32.0f);
    }
    for (Vector2f& p : cloud)
        p = Vector2f(p.x - centroid.x, p.y - centroid.y);
    return cloud;
}

// Greedy match: from start onwards, each point of a takes the nearest point of b still free, and
// the distances are summed. Earlier points choose first, so the result depends on start and on
// which cloud is a; the caller therefore tries several starts and both directions.
float BenchCloudDistance(const BenchCloud& a, const BenchCloud& b, int start)
{
    std::array<bool, 32> matched{};
    float sum = 0;
    int i = start;
    do {
        int index = -1;
        float best = std::numeric_limits<float>::infinity();
        for (int j = 0; j < 32; ++j) {
            if (matched[size_t(j)])
                continue;
            const float d = BenchDistance(a[size_t(i)], b[size_t(j)]);
            if (d < best) {
                best = d;
                index = j;
            }
        }
        // A free point is always left, as 32 passes take one each. The index is valid as long as
        // the coordinates are finite, so that some distance beats infinity.
        matched[size_t(index)] = true;
        sum += best;
        // Wraps round: start 30 visits 30, 31, 0 and so on up to 29.
        i = (i + 1) % 32;
    } while (i != start);
    return sum;
}

void BM_PlainGreedyCloudMatch(benchmark::State& state)
{
    std::vector<BenchCloud> templates;
    // Templates are normalised once outside the timing, while the stroke is normalised in every
    // iteration.
    for (const auto& shape : BenchShapes(int(state.range(0))))
        templates.push_back(BenchNormalize(shape));
    const std::vector<Vector2f> stroke = BenchStroke();
    for (auto _ : state) {
        const BenchCloud cloud = BenchNormalize(stroke);
        float best = std::numeric_limits<float>::infinity();
        int chosen = -1;
        for (size_t t = 0; t < templates.size(); ++t) {
            float cost = std::numeric_limits<float>::infinity();
            // Starts 0, 5, 10, 15, 20, 25 and 30, each in both directions, make 14 greedy matches
            // per template and 140 for ten templates.
            for (int start = 0; start < 32; start += 5) {
                cost = std::min(cost, BenchCloudDistance(cloud, templates[t], start));
                cost = std::min(cost, BenchCloudDistance(templates[t], cloud, start));
            }
            // Strictly less, so the earlier template wins a tie.
            if (cost < best) {
                best = cost;
                chosen = int(t);
            }
        }
        benchmark::DoNotOptimize(chosen);
        benchmark::DoNotOptimize(best);
    }
}
BENCHMARK(BM_PlainGreedyCloudMatch)->Arg(10);

}  // namespace

// The names carry the Arg values, so changing an Arg above means changing it here too.
VEXIL_BENCHMARK_RATIO("BM_GestureRigFrame/5", "BM_EmptyBehaviourFrame/17", 6.0);
VEXIL_BENCHMARK_RATIO("BM_PointCloudMatch/10", "BM_PlainGreedyCloudMatch/10", 2.0);
