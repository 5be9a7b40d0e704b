#pragma once
// A small player loop for the coroutine tests: a virtual clock behind the time seam and the delayed-call
// passes by mask in frame order (frame start, fixed steps, Update, LateUpdate, end of frame), script iterators
// that note every step with the loop phase it ran in, and an owner with its coroutine ring.
#include "Runtime/Objects/DelayedCallManager.h"
#include "Runtime/Persistence/AsyncOperation.h"
#include "Runtime/Transil/Coroutine.h"
#include "Runtime/Transil/TestSupport/TransilTestSupport.h"
#include "Runtime/Transil/TransilBehaviour.h"

#include "Platform/Transil/Coroutine.h"

#include <functional>
#include <string>
#include <vector>

namespace CoroutineTest {

// "<id>:<step>@<phase>" per step, phases "f<frame>.<start|fixed|update|late|end>".
extern std::vector<std::string> g_Trace;

// Iterators of the tests. Each notes "<id>:<i>" before its i-th yield and "<id>:end" when it finishes.
struct Steps : Transil::Object {
    TRANSIL_CLASS(Steps);
    // Yields null `count` times.
    static Transil::Enumerator Nulls(int32_t id, int32_t count);
    // Yields `value` `count` times.
    static Transil::Enumerator Yields(int32_t id, Transil::Object* value, int32_t count);
    // One null, then an exception.
    static Transil::Enumerator Throws(int32_t id);
    // Finishes in its first step.
    static Transil::Enumerator Finishes(int32_t id);
    // Yields `value`, then null, then stops every coroutine of the owner from inside its own step.
    static Transil::Enumerator StopsAllLater(int32_t id, Transil::Object* value);
    // Starts Nulls(id + 1, childSteps) on the test's owner and yields its handle.
    static Transil::Enumerator StartsChild(int32_t id, int32_t childSteps);
    // Instance iterators, recorded as methods so the stop by name finds them.
    Transil::Enumerator Named(int32_t id);
    Transil::Enumerator Other(int32_t id);
};

// An operation the test finishes by hand.
class TestOperation : public AsyncOperation {
public:
    bool IsDone() const override { return m_Done; }
    float GetProgress() const override { return m_Done ? 1.0f : 0.0f; }
    void Finish()
    {
        m_Done = true;
        InvokeCompletionCallback();
    }
    bool m_Done = false;
};

class CoroutineFixture : public TransilTest::TransilEngineTest {
public:
    // Starts a coroutine on the owner: the record, or null when nothing is pending after its first step.
    NativeCoroutine* Start(Transil::Object* enumerator, ScriptingMethodPtr method = nullptr);
    // One frame of `deltaTime` seconds, one fixed step of the same length; `atPhase` runs at the start of each
    // phase named ("start", "fixed", "update", "late", "end") before that phase's delayed-call pass.
    // With `timeStandsStill` (time scale about 0) the frame-start pass also runs the next-frame calls.
    void RunFrame(float deltaTime = 0.1f, bool timeStandsStill = false);
    void RunFrames(int count);
    std::vector<std::string> TakeTrace();
    ::TransilBehaviour* Owner() { return m_Owner; }
    // Records made since the test began and not freed.
    long LiveRecords() const { return long(NativeCoroutine::GetLiveCount()) - m_LiveAtStart; }
    // The script handle of an operation.
    Transil::Object* WrapOperation(AsyncOperation& operation);

protected:
    void SetUp() override;
    void TearDown() override;

    std::function<void(const std::string& phase)> m_AtPhase;
    DelayedCallManager* m_Calls = nullptr;
    // A script behaviour (without a script) on an active game object, and its coroutine ring.
    ::TransilBehaviour* m_Owner = nullptr;
    SInt32 m_GameObjectID = 0;
    ListNode<NativeCoroutine>& Ring() { return m_Owner->m_Coroutines; }
    long m_LiveAtStart = 0;
};

// The fixture running: the owner and ring the iterators start children on, the phase being run.
CoroutineFixture* CurrentFixture();
const std::string& CurrentPhase();
void Note(int32_t id, const std::string& step);

}  // namespace CoroutineTest
