/*
 * Drives script coroutines through a simulated frame loop and logs each step they take. SetUp
 * creates the owner behaviour, the delayed-call manager and the time hooks; RunFrame then moves
 * the clock and runs the delayed calls phase by phase. The iterators in Steps write to g_Trace
 * through Note, which stamps each entry with the current phase. Clock, phase and current fixture
 * are file statics, so only one fixture can be active at a time.
 */
#include "Runtime/Transil/TestSupport/CoroutineTestSupport.h"

#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/InstanceIDMap.h"
#include "Runtime/Objects/TimeManagerHooks.h"
#include "Runtime/ScriptingAPI/YieldInstructions.h"

#include "Platform/Transil/Exception.h"

namespace CoroutineTest {

std::vector<std::string> g_Trace;

namespace {
// Set at the end of SetUp and cleared in TearDown. The iterators are static functions, so this is
// how they reach the owner.
CoroutineFixture* s_Fixture = nullptr;
std::string s_Phase = "none";
double s_FixedTime = 0.0, s_DynamicTime = 0.0;
bool s_InFixedStep = false;
SInt32 s_Frame = 0;

double FixedTime() { return s_FixedTime; }
double DynamicTime() { return s_DynamicTime; }
// Follows the fixed clock only while RunFrame is inside its fixed phase, and the frame clock
// otherwise.
double ActiveTime() { return s_InFixedStep ? s_FixedTime : s_DynamicTime; }
SInt32 FrameCount() { return s_Frame; }
}  // namespace

CoroutineFixture* CurrentFixture() { return s_Fixture; }
const std::string& CurrentPhase() { return s_Phase; }

void Note(int32_t id, const std::string& step) { g_Trace.push_back(std::to_string(id) + ":" + step + "@" + s_Phase); }

TRANSIL_DEFINE_CLASS(Steps, "Game", "CoroutineSteps", "TestScripts", Transil::Object)
{
    TRANSIL_METHOD(Named);
    TRANSIL_METHOD(Other);
}

Transil::Enumerator Steps::Nulls(int32_t id, int32_t count)
{
    // A count of 2 takes three resumes: notes 0 and 1, each followed by a yield, then "end". A
    // count of zero or less notes only "end".
    for (int32_t i = 0; i < count; ++i) {
        Note(id, std::to_string(i));
        co_yield nullptr;
    }
    Note(id, "end");
}

Transil::Enumerator Steps::Yields(int32_t id, Transil::Object* value, int32_t count)
{
    for (int32_t i = 0; i < count; ++i) {
        Note(id, std::to_string(i));
        co_yield value;
    }
    Note(id, "end");
}

Transil::Enumerator Steps::Throws(int32_t id)
{
    Note(id, "0");
    co_yield nullptr;
    // Noted before the raise, so the trace proves that the second step ran; no "end" follows.
    Note(id, "throw");
    Transil::Raise<Transil::InvalidOperationException>("step failed");
}

Transil::Enumerator Steps::Finishes(int32_t id)
{
    Note(id, "end");
    co_return;
}

Transil::Enumerator Steps::StopsAllLater(int32_t id, Transil::Object* value)
{
    Note(id, "0");
    co_yield value;
    Note(id, "1");
    co_yield nullptr;
    Note(id, "stop");
    CurrentFixture()->Owner()->StopAllCoroutines();
    // The stop happens while this iterator is still running, so it yields once more. An "end" in
    // the trace would mean that it was resumed after being stopped.
    co_yield nullptr;
    Note(id, "end");
}

Transil::Enumerator Steps::StartsChild(int32_t id, int32_t childSteps)
{
    Note(id, "0");
    Transil::Object* child =
        static_cast<Transil::Object*>(WrapCoroutineForScripts(CurrentFixture()->Start(Nulls(id + 1, childSteps))));
    co_yield child;
    Note(id, "end");
}

// Not a coroutine itself: it hands back the enumerator of Nulls, so Named and Other differ in the
// trace only by the id passed in.
Transil::Enumerator Steps::Named(int32_t id) { return Nulls(id, 3); }
Transil::Enumerator Steps::Other(int32_t id) { return Nulls(id, 3); }

void CoroutineFixture::SetUp()
{
    TransilEngineTest::SetUp();
    MakeManager();
    m_Calls = Make<DelayedCallManager>();
    Vexil::GameObject& gameObject = CreateGameObjectWithComponents("owner", "Transform", nullptr);
    m_GameObjectID = gameObject.GetInstanceID();
    m_Owner = static_cast<::TransilBehaviour*>(
        AddComponentUnchecked(gameObject, ::TransilBehaviour::GetClassIDStatic(), nullptr, nullptr));
    ASSERT_NE(m_Owner, nullptr);
    s_FixedTime = s_DynamicTime = 0.0;
    s_InFixedStep = false;
    s_Frame = 1;
    // Coroutines that a test starts before any RunFrame are logged as if started in the Update of
    // frame 1; the first RunFrame is frame 2.
    s_Phase = "f1.update";
    SetTimeManagerHooks(
        {.fixedTime = &FixedTime, .dynamicTime = &DynamicTime, .activeTime = &ActiveTime, .frameCount = &FrameCount});
    g_Trace.clear();
    s_Fixture = this;
    // Taken last, so LiveRecords leaves out whatever existed before the test body.
    m_LiveAtStart = long(NativeCoroutine::GetLiveCount());
}

void CoroutineFixture::TearDown()
{
    // Coroutines are stopped while the owner and the delayed-call manager both still exist; the
    // game object goes afterwards, looked up by its ID.
    m_Owner->StopAllCoroutines();
    m_Calls->ClearAll();
    DeleteObject(m_Calls);
    DestroyObjectImmediate(GetInstanceIDMap()->FindObject(m_GameObjectID));
    ResetTimeManagerHooks();
    s_Fixture = nullptr;
    TransilEngineTest::TearDown();
}

NativeCoroutine* CoroutineFixture::Start(Transil::Object* enumerator, ScriptingMethodPtr method)
{
    return NativeCoroutine::Create(m_Owner, Ring(), enumerator, method);
}

void CoroutineFixture::RunFrame(float deltaTime, bool timeStandsStill)
{
    auto phase = [&](const char* name, int mask) {
        // The phase name changes before m_AtPhase and the pass run, so notes from either carry the
        // new phase.
        s_Phase = "f" + std::to_string(s_Frame) + "." + name;
        if (m_AtPhase)
            m_AtPhase(name);
        m_Calls->Update(mask);
    };
    ++s_Frame;
    s_DynamicTime += deltaTime;
    phase("start", kDelayedCallPassFrameStart | (timeStandsStill ? kDelayedCallNextFrame : 0));
    s_InFixedStep = true;
    // Moves after the start pass, so during "start" the frame clock is already one step ahead of
    // the fixed clock.
    s_FixedTime += deltaTime;
    phase("fixed", kDelayedCallPassFixedStep);
    s_InFixedStep = false;
    phase("update", kDelayedCallPassDynamicFrame);
    // Uses the same mask as "update"; only the phase name tells the two passes apart in the trace.
    phase("late", kDelayedCallPassDynamicFrame);
    phase("end", kDelayedCallPassEndOfFrame);
}

void CoroutineFixture::RunFrames(int count)
{
    for (int i = 0; i < count; ++i)
        RunFrame();
}

std::vector<std::string> CoroutineFixture::TakeTrace()
{
    std::vector<std::string> trace;
    trace.swap(g_Trace);
    return trace;
}

Transil::Object* CoroutineFixture::WrapOperation(AsyncOperation& operation)
{
    VexilEngine::AsyncOperation* handle = Transil::New<VexilEngine::AsyncOperation>();
    handle->m_Ptr = &operation;
    return handle;
}

}  // namespace CoroutineTest
