// Coroutine records on a test player loop: when each wait resumes, waiting for other coroutines and for
// operations, stops, the script handle's finalizer, and the reference counts that free every record.
#include "Runtime/Transil/TestSupport/CoroutineTestSupport.h"

#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ScriptingBackendApi.h"
#include "Runtime/Objects/TransilManager.h"
#include "Runtime/Objects/WWW.h"
#include "Runtime/ScriptingAPI/WebRequestAPI.h"
#include "Runtime/ScriptingAPI/YieldInstructions.h"
#include "Runtime/Transil/TestSupport/ScriptFieldTestSupport.h"

#include "Platform/Transil/Heap.h"

namespace CoroutineTestsFile {

using namespace CoroutineTest;
using Trace = std::vector<std::string>;
using Transil::New;

namespace {

class NativeCoroutineTest : public CoroutineFixture {};

// A script's release of a handle, as the binding and the handle's finalizer do it: the record taken out of the
// handle first, so that the handle's finalizer, when the handle is collected later, finds none.
void ReleaseHandle(ScriptingObjectPtr handle)
{
    NativeCoroutine* record = GetNativeCoroutine(handle);
    static_cast<VexilEngine::Coroutine*>(handle)->m_Ptr = nullptr;
    NativeCoroutine::ReleaseFromScripts(record);
}

TEST_F(NativeCoroutineTest, FirstStepRunsInsideTheStartAndNullResumesNextFrameAfterUpdate)
{
    // Started before Update (at frame start) and during Update: both resume in the next frame's Update pass.
    m_AtPhase = [&](const std::string& phase) {
        if (CurrentPhase() == "f2.start")
            Start(Steps::Nulls(1, 2));
        if (CurrentPhase() == "f2.update")
            Start(Steps::Nulls(2, 1));
    };
    RunFrames(3);
    EXPECT_EQ(TakeTrace(),
              (Trace{"1:0@f2.start", "2:0@f2.update", "1:1@f3.update", "2:end@f3.update", "1:end@f4.update"}));
    EXPECT_EQ(LiveRecords(), 0);
    EXPECT_TRUE(Ring().IsListEmpty());
}

TEST_F(NativeCoroutineTest, FinishedInTheFirstStepGivesNullAndLeavesNoRecord)
{
    EXPECT_EQ(Start(Steps::Finishes(1)), nullptr);
    EXPECT_EQ(TakeTrace(), (Trace{"1:end@f1.update"}));
    EXPECT_EQ(LiveRecords(), 0);
    EXPECT_TRUE(Ring().IsListEmpty());
}

TEST_F(NativeCoroutineTest, EachWaitResumesAtItsPass)
{
    struct Case {
        const char* name;
        Transil::Object* value;
        Trace trace;
    };
    const Case cases[] = {
        {"seconds 0", New<VexilEngine::WaitForSeconds>(0.0f), {"1:0@f1.update", "1:end@f2.update"}},
        // Frames of 0.1 s: 0.25 s have passed in the Update pass of frame 4 (time 0.3).
        {"seconds 0.25", New<VexilEngine::WaitForSeconds>(0.25f), {"1:0@f1.update", "1:end@f4.update"}},
        {"fixed step", New<VexilEngine::WaitForFixedUpdate>(), {"1:0@f1.update", "1:end@f2.fixed"}},
        // Started outside the loop: the next end-of-frame pass.
        {"end of frame", New<VexilEngine::WaitForEndOfFrame>(), {"1:0@f1.update", "1:end@f2.end"}},
        {"any other value", Transil::BoxValue(int32_t(5)), {"1:0@f1.update", "1:end@f2.update"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        ASSERT_NE(Start(Steps::Yields(1, c.value, 1)), nullptr);
        RunFrames(4);
        EXPECT_EQ(TakeTrace(), c.trace);
        EXPECT_EQ(LiveRecords(), 0);
    }
}

TEST_F(NativeCoroutineTest, EndOfFrameYieldedDuringUpdateResumesTheSameFrame)
{
    m_AtPhase = [&](const std::string& phase) {
        if (CurrentPhase() == "f2.update")
            Start(Steps::Yields(1, New<VexilEngine::WaitForEndOfFrame>(), 2));
    };
    RunFrames(2);
    EXPECT_EQ(TakeTrace(), (Trace{"1:0@f2.update", "1:1@f2.end", "1:end@f3.end"}));
}

TEST_F(NativeCoroutineTest, WhileTimeStandsStillTheFrameStartPassRunsNextFrameWaits)
{
    Start(Steps::Nulls(1, 1));
    RunFrame(0.0f, true);
    EXPECT_EQ(TakeTrace(), (Trace{"1:0@f1.update", "1:end@f2.start"}));
}

TEST_F(NativeCoroutineTest, WaitingForAnotherCoroutineResumesInsideItsLastStep)
{
    ASSERT_NE(Start(Steps::StartsChild(1, 2)), nullptr);
    RunFrames(3);
    EXPECT_EQ(TakeTrace(),
              (Trace{"1:0@f1.update", "2:0@f1.update", "2:1@f2.update", "2:end@f3.update", "1:end@f3.update"}));
    // The child's record stays until its handle is finalized; nothing else does.
    EXPECT_LE(LiveRecords(), 1);
    EXPECT_TRUE(Ring().IsListEmpty());
}

TEST_F(NativeCoroutineTest, ASecondWaiterIsRefusedAndNeverResumes)
{
    NativeCoroutine* child = Start(Steps::Nulls(9, 2));
    Transil::Object* handle = static_cast<Transil::Object*>(WrapCoroutineForScripts(child));
    Start(Steps::Yields(1, handle, 1));
    LogCapture log;
    Start(Steps::Yields(2, handle, 1));
    const std::string text = log.Stop();
    EXPECT_TRUE(TransilTest::Contains(text,
                                      "Another coroutine is already waiting for this coroutine!\nCurrently only "
                                      "one coroutine can wait for another coroutine!"));
    RunFrames(4);
    EXPECT_EQ(TakeTrace(), (Trace{"9:0@f1.update", "1:0@f1.update", "2:0@f1.update", "9:1@f2.update", "9:end@f3.update",
                                  "1:end@f3.update"}));
    EXPECT_TRUE(Ring().IsListEmpty());
}

TEST_F(NativeCoroutineTest, AWaiterForgetsACoroutineStoppedUnderIt)
{
    NativeCoroutine* child = Start(Steps::Nulls(9, 5));
    ScriptingObjectPtr childHandle = WrapCoroutineForScripts(child);
    NativeCoroutine* waiter = Start(Steps::Yields(1, static_cast<Transil::Object*>(childHandle), 1));
    ScriptingObjectPtr waiterHandle = WrapCoroutineForScripts(waiter);
    m_Owner->StopCoroutine(child);
    // The child's finalization released its waiter, which never resumes and no longer points at the child.
    EXPECT_TRUE(waiter->m_DoneRunning);
    EXPECT_EQ(waiter->m_WaitingFor, nullptr);
    ReleaseHandle(childHandle);      // the child is freed
    m_Owner->StopCoroutine(waiter);  // must not reach the freed child
    ReleaseHandle(waiterHandle);
    EXPECT_EQ(LiveRecords(), 0);
    RunFrame();
    EXPECT_EQ(TakeTrace(), (Trace{"9:0@f1.update", "1:0@f1.update"}));
}

TEST_F(NativeCoroutineTest, YieldingAFinishedCoroutineContinuesAtOnceWithoutDeepening)
{
    NativeCoroutine* child = Start(Steps::Nulls(9, 1));
    Transil::Object* handle = static_cast<Transil::Object*>(WrapCoroutineForScripts(child));
    RunFrame();
    ASSERT_TRUE(child->m_DoneRunning);
    TakeTrace();
    // A hundred thousand yields of a finished coroutine run in the starting step, one loop round each.
    EXPECT_EQ(Start(Steps::Yields(1, handle, 100000)), nullptr);
    const Trace trace = TakeTrace();
    ASSERT_EQ(trace.size(), 100001u);
    EXPECT_EQ(trace.back(), "1:end@f2.end");
}

TEST_F(NativeCoroutineTest, AsyncOperationWaits)
{
    TestOperation* pending = new TestOperation();
    TestOperation* done = new TestOperation();
    done->m_Done = true;
    Start(Steps::Yields(1, WrapOperation(*pending), 1));
    EXPECT_EQ(pending->GetReferenceCount(), 2);  // the record keeps it
    Start(Steps::Yields(2, WrapOperation(*done), 1));
    LogCapture log;
    Start(Steps::Yields(3, WrapOperation(*pending), 1));
    EXPECT_TRUE(TransilTest::Contains(log.Stop(),
                                      "This asynchronous operation is already being yielded from another "
                                      "coroutine. An asynchronous operation can only be yielded once."));
    RunFrame();
    EXPECT_EQ(TakeTrace(),
              (Trace{"1:0@f1.update", "2:0@f1.update", "3:0@f1.update", "2:end@f2.update", "3:end@f2.update"}));
    pending->Finish();
    EXPECT_EQ(TakeTrace(), (Trace{"1:end@f2.end"}));
    EXPECT_EQ(pending->GetReferenceCount(), 1);
    EXPECT_FALSE(pending->HasCompletionCallback());
    EXPECT_EQ(LiveRecords(), 0);
    pending->Release();
    done->Release();
}

TEST_F(NativeCoroutineTest, StoppingAWaitOnAnOperationClearsItsCallback)
{
    TestOperation* pending = new TestOperation();
    NativeCoroutine* record = Start(Steps::Yields(1, WrapOperation(*pending), 1));
    ASSERT_NE(record, nullptr);
    m_Owner->StopAllCoroutines();
    EXPECT_FALSE(pending->HasCompletionCallback());
    EXPECT_EQ(pending->GetReferenceCount(), 1);
    pending->Finish();
    EXPECT_EQ(TakeTrace(), (Trace{"1:0@f1.update"}));
    EXPECT_EQ(LiveRecords(), 0);
    pending->Release();
}

TEST_F(NativeCoroutineTest, AnOperationWaitThatCompletedHoldsNoReferenceWhenTheCoroutineIsStoppedLater)
{
    // The record keeps its operation after the wait completed; a stop from inside a later step must not drop
    // a reference for that finished wait (the running delayed call's clean-up would then meet a freed record).
    TestOperation* operation = new TestOperation();
    Start(Steps::StopsAllLater(1, WrapOperation(*operation)));
    operation->Finish();
    LogCapture log;
    RunFrames(3);
    EXPECT_FALSE(TransilTest::Contains(log.Stop(), "released again"));
    EXPECT_EQ(TakeTrace(), (Trace{"1:0@f1.update", "1:1@f1.update", "1:stop@f2.update"}));
    EXPECT_EQ(LiveRecords(), 0);
    EXPECT_EQ(operation->GetReferenceCount(), 1);
    operation->Release();
}

TEST_F(NativeCoroutineTest, AnExceptionEndsTheCoroutineAndDropsItsReferences)
{
    LogCapture log;
    Start(Steps::Throws(1));
    RunFrames(2);
    EXPECT_TRUE(TransilTest::Contains(log.Stop(), "step failed"));
    EXPECT_EQ(TakeTrace(), (Trace{"1:0@f1.update", "1:throw@f2.update"}));
    EXPECT_EQ(LiveRecords(), 0);
    EXPECT_EQ(m_Calls->GetCallCount(), 0u);
}

TEST_F(NativeCoroutineTest, AnObjectThatIsNoIteratorIsRefused)
{
    LogCapture log;
    EXPECT_EQ(Start(Transil::BoxValue(int32_t(1))), nullptr);
    ScriptingMethodPtr named = FindScriptingMethod(Transil::ClassOf<Steps>(), "Named");
    EXPECT_EQ(Start(Transil::BoxValue(int32_t(1)), named), nullptr);
    const std::string text = log.Stop();
    EXPECT_TRUE(TransilTest::Contains(text, "Coroutine couldn't be started!"));
    EXPECT_TRUE(TransilTest::Contains(text, "Coroutine 'Named' couldn't be started!"));
    EXPECT_EQ(LiveRecords(), 0);
}

TEST_F(NativeCoroutineTest, StopByNameCancelsEveryContinuationOfThatNameAndStopsTheOldestRemaining)
{
    Steps* steps = New<Steps>();
    ScriptingMethodPtr named = FindScriptingMethod(Transil::ClassOf<Steps>(), "Named");
    ScriptingMethodPtr other = FindScriptingMethod(Transil::ClassOf<Steps>(), "Other");
    // Two of that name wait for a frame, a third waits for a coroutine: only the third is left to stop.
    Start(steps->Named(1), named);
    Start(steps->Named(2), named);
    NativeCoroutine* child = Start(Steps::Nulls(9, 5));
    NativeCoroutine* waiting =
        Start(Steps::Yields(3, static_cast<Transil::Object*>(WrapCoroutineForScripts(child)), 1), named);
    Start(steps->Other(4), other);
    ASSERT_NE(waiting, nullptr);
    m_Owner->StopCoroutineByName("Named");
    EXPECT_EQ(child->m_Waiter, nullptr);
    RunFrames(2);
    const Trace trace = TakeTrace();
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "4:1@f2.update"), 1);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "9:1@f2.update"), 1);
    for (const std::string& step : trace)
        EXPECT_TRUE(step[0] == '4' || step[0] == '9' || step.find("@f1.") != std::string::npos) << step;
}

TEST_F(NativeCoroutineTest, StopAllUnlinksEverythingAndDropsEveryReference)
{
    NativeCoroutine* child = Start(Steps::Nulls(9, 5));
    Transil::Object* handle = static_cast<Transil::Object*>(WrapCoroutineForScripts(child));
    Start(Steps::Yields(1, handle, 1));
    Start(Steps::Yields(2, New<VexilEngine::WaitForSeconds>(3.0f), 1));
    Start(Steps::StartsChild(3, 4));
    m_Owner->StopAllCoroutines();
    EXPECT_TRUE(Ring().IsListEmpty());
    EXPECT_EQ(m_Calls->GetCallCount(), 0u);
    // Only records a script handle still points at remain, finished.
    EXPECT_TRUE(child->m_DoneRunning);
    EXPECT_EQ(child->m_Waiter, nullptr);
    EXPECT_EQ(LiveRecords(), 2);
    RunFrames(2);
    EXPECT_EQ(TakeTrace().size(), 5u);  // only the first steps ran
    // Stopping through a handle that outlived its record only unlinks and cancels.
    m_Owner->StopCoroutine(GetNativeCoroutine(handle));
    ReleaseHandle(handle);
    EXPECT_EQ(LiveRecords(), 1);
}

TEST_F(NativeCoroutineTest, ScriptReleaseOfARunningRecordLeavesTheFreeToItsLastReference)
{
    NativeCoroutine* record = Start(Steps::Nulls(1, 2));
    ReleaseHandle(WrapCoroutineForScripts(record));
    EXPECT_EQ(record->m_IsReferencedByScript, 0);
    EXPECT_EQ(LiveRecords(), 1);
    RunFrames(2);
    EXPECT_EQ(LiveRecords(), 0);
}

TEST_F(NativeCoroutineTest, ALinkedRecordReleasedByScriptIsUnlinkedBeforeItIsFreed)
{
    // A record whose count reached 0 while it was still linked: only a fault elsewhere leaves one, and the
    // ring must not keep a freed node.
    NativeCoroutine* record = Start(Steps::Nulls(1, 2));
    ScriptingObjectPtr handle = WrapCoroutineForScripts(record);
    m_Calls->ClearAll();  // the continuation's clean-up drops the last reference; the record is unlinked then
    ASSERT_TRUE(record->m_DoneRunning);
    record->m_CoroutineListNode.InsertBefore(Ring());
    LogCapture log;
    ReleaseHandle(handle);
    EXPECT_TRUE(TransilTest::Contains(log.Stop(), "coroutine->IsInList()"));
    EXPECT_TRUE(Ring().IsListEmpty());
    EXPECT_EQ(LiveRecords(), 0);
}

TEST_F(NativeCoroutineTest, ContinuationForAStoppedRecordLogsTheFailure)
{
    NativeCoroutine* record = Start(Steps::Nulls(1, 2));
    ScriptingObjectPtr handle = WrapCoroutineForScripts(record);
    NativeCoroutine::Stop(record);  // stopped without cancelling, as for a web-request wait
    LogCapture log;
    RunFrame();
    EXPECT_TRUE(TransilTest::Contains(log.Stop(), "Coroutine continue failure"));
    EXPECT_TRUE(record->m_DoneRunning);
    ReleaseHandle(handle);
    EXPECT_EQ(LiveRecords(), 0);
}

TEST_F(NativeCoroutineTest, TheBehaviourStartsOnlyOnAnActiveGameObjectAndStopsByIterator)
{
    Transil::Object* first = Steps::Nulls(1, 3);
    ScriptingObjectPtr handle = m_Owner->StartCoroutineAuto(first);
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(GetNativeCoroutine(handle)->m_Behaviour, m_Owner);
    m_Owner->StartCoroutineAuto(Steps::Nulls(2, 3));
    int visited = 0;
    m_Owner->VisitCoroutineScriptObjects([](ScriptingObjectPtr, void* count) { ++*static_cast<int*>(count); },
                                         &visited);
    EXPECT_EQ(visited, 2);
    m_Owner->StopCoroutineViaEnumerator(first);
    m_Owner->StopCoroutineViaEnumerator(nullptr);
    RunFrame();
    EXPECT_EQ(TakeTrace(), (Trace{"1:0@f1.update", "2:0@f1.update", "2:1@f2.update"}));
    EXPECT_TRUE(GetNativeCoroutine(handle)->m_DoneRunning);

    m_Owner->GetGameObject().SetActive(false);
    LogCapture log;
    EXPECT_EQ(m_Owner->StartCoroutineAuto(Steps::Nulls(3, 1)), nullptr);
    EXPECT_TRUE(TransilTest::Contains(log.Stop(),
                                      "Coroutine couldn't be started because the the game object 'owner' "
                                      "is inactive!"));
    EXPECT_TRUE(TakeTrace().empty());
}

__attribute__((noinline)) void WrapManyFinished(CoroutineFixture& fixture, int count)
{
    for (int i = 0; i < count; ++i) {
        NativeCoroutine* record = fixture.Start(Steps::Nulls(1, 1));
        WrapCoroutineForScripts(record);
    }
}

TEST_F(NativeCoroutineTest, HandleFinalizersFreeFinishedRecordsOnTheMainThread)
{
    WrapManyFinished(*this, 200);
    RunFrames(2);
    EXPECT_EQ(LiveRecords(), 200);  // finished, kept for their handles
    for (int i = 0; i < 3; ++i) {
        Transil::Heap::Collect();
        Transil::Heap::RunPendingFinalizers();
    }
    // The collector is conservative: a stray word may keep a handle or two.
    EXPECT_LT(LiveRecords(), 20);
}

// At the runtime's shutdown (and the process's end) the script manager is gone before the handles are finalized:
// they still free their records.
TEST_F(NativeCoroutineTest, HandleFinalizersFreeFinishedRecordsOnceTheScriptManagerIsGone)
{
    WrapManyFinished(*this, 200);
    RunFrames(2);
    EXPECT_EQ(LiveRecords(), 200);
    DropManager();
    for (int i = 0; i < 3; ++i) {
        Transil::Heap::Collect();
        Transil::Heap::RunPendingFinalizers();
    }
    EXPECT_LT(LiveRecords(), 20);
}

TEST_F(NativeCoroutineTest, AMillionStartsAndStopsLeakNothing)
{
    const int kCycles = 1000000;
    const uint32_t handlesBefore = Transil::GCHandleCount();
    Steps* steps = New<Steps>();
    ScriptingMethodPtr named = FindScriptingMethod(Transil::ClassOf<Steps>(), "Named");
    for (int i = 0; i < kCycles; ++i) {
        NativeCoroutine* record = Start(Steps::Nulls(1, 2), i % 2 == 0 ? named : nullptr);
        if (i % 3 == 0)
            m_Owner->StopCoroutine(record);
        else if (i % 3 == 1)
            m_Owner->StopCoroutineByName("Named");
        m_Owner->StopAllCoroutines();
        // As the engine does once a frame: unfinished iterator frames are destroyed by finalizers.
        if (i % 1024 == 0) {
            g_Trace.clear();
            Transil::Heap::RunPendingFinalizers();
        }
    }
    (void)steps;
    EXPECT_EQ(LiveRecords(), 0);
    EXPECT_EQ(Transil::GCHandleCount(), handlesBefore);
    EXPECT_EQ(m_Calls->GetCallCount(), 0u);
    EXPECT_TRUE(Ring().IsListEmpty());
}

}  // namespace

TEST_F(NativeCoroutineTest, DeletingAnOwnerThatWasNeverDeactivatedStopsItsCoroutines)
{
    auto* owner = static_cast<::TransilBehaviour*>(
        CreateObjectFromClassID(::TransilBehaviour::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
    ASSERT_NE(owner, nullptr);
    Transil::Object* steps = Steps::Nulls(1, 3);
    ASSERT_NE(NativeCoroutine::Create(owner, owner->m_Coroutines, steps, nullptr), nullptr);
    EXPECT_EQ(LiveRecords(), 1);
    DeleteObject(owner);
    EXPECT_EQ(LiveRecords(), 0);
    RunFrames(3);  // the deleted owner's waits are gone with it
    EXPECT_EQ(TakeTrace(), (Trace{"1:0@f1.update"}));
}

namespace {

// A web request the test finishes by hand.
class TestRequest : public WWW {
public:
    TestRequest() : WWW(false, 0, 0, 0) {}
    const UInt8* GetData() override { return nullptr; }
    const UInt8* GetPartialData() override { return nullptr; }
    SInt32 GetSize() override { return 0; }
    SInt32 GetPartialSize() override { return 0; }
    double GetEstimatedRemainingSeconds() override { return 0.0; }
    void LockPartialData() override {}
    void UnlockPartialData() override {}
    void Cancel() override {}
    float GetProgress() override { return m_Done ? 1.0f : 0.0f; }
    float GetUploadProgress() override { return 1.0f; }
    const char* GetUrl() override { return "http://127.0.0.1/"; }
    bool IsDownloadFinished() override { return m_Done; }
    void WaitForStreamDecompression() override {}
    SInt32 GetRequestKind() override { return 1; }
    bool IsTransferDone() override { return m_Done; }
    bool m_Done = false;
};

// The handle lends the test's reference: the test clears it before the request goes.
VexilEngine::WWW* WrapRequest(WWW* request)
{
    VexilEngine::WWW* handle = Transil::New<VexilEngine::WWW>();
    handle->m_Ptr = request;
    return handle;
}

}  // namespace

// A yielded request resumes its coroutine in the first Update pass after it is done, holding a reference only
// while it waits; a request object without a request (disposed) ends the coroutine.
TEST_F(NativeCoroutineTest, AYieldedWebRequestResumesOnceItIsDone)
{
    ASSERT_NE(GetTransilManager()->GetCommonClasses().m_WWW, nullptr);
    auto* request = new TestRequest();
    VexilEngine::WWW* handle = WrapRequest(request);
    Start(Steps::Yields(1, handle, 1));
    Start(Steps::Yields(2, WrapRequest(nullptr), 1));
    EXPECT_EQ(request->GetReferenceCount(), 2);
    RunFrames(2);
    EXPECT_EQ(TakeTrace(), (Trace{"1:0@f1.update", "2:0@f1.update"}));
    request->m_Done = true;
    RunFrames(2);
    EXPECT_EQ(TakeTrace(), (Trace{"1:end@f4.update"}));
    EXPECT_EQ(request->GetReferenceCount(), 1);
    EXPECT_EQ(LiveRecords(), 0);

    // Stopped while it waits: the wait lets the request go.
    request->m_Done = false;
    Start(Steps::Yields(3, handle, 1));
    EXPECT_EQ(request->GetReferenceCount(), 2);
    m_Owner->StopAllCoroutines();
    EXPECT_EQ(request->GetReferenceCount(), 1);
    EXPECT_EQ(LiveRecords(), 0);
    handle->m_Ptr = nullptr;
    request->Release();
}

}  // namespace CoroutineTestsFile
