// The preload manager's scheduling, driven with operations that record what they are made to do: the order
// operations are taken in, when they are finished, the main-thread budget, completing everything, stopping,
// and an operation that parks the loading thread.
#include "Runtime/Objects/BaseObject.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Persistence/Internal/PreloadData.h"
#include "Runtime/Persistence/PreloadManager.h"
#include "Runtime/Persistence/TestSupport/PreloadTestSupport.h"
#include "Runtime/Persistence/TextureLoadHooks.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

using namespace PreloadTest;

namespace {

typedef std::vector<std::string> Entries;

class PreloadManagerTest : public PreloadSystemTest {
protected:
    void SetUp() override
    {
        PreloadSystemTest::SetUp();
        m_Manager = &PreloadManager::Instance();
    }
    // The gate is set before the operation is queued: a running loading thread may take it at once.
    RecordingOperation* Queue(const char* name, bool* destroyed = nullptr, bool (*runGate)() = nullptr)
    {
        RecordingOperation* operation = new RecordingOperation(name, m_Journal, destroyed);
        operation->m_RunGate = runGate;
        m_Manager->AddToQueue(operation);
        return operation;
    }
    // Steps until the operation is done (bounded).
    void UpdateUntilDone(PreloadManagerOperation* operation)
    {
        for (int i = 0; i < 2000 && !operation->IsDone(); ++i) {
            m_Manager->Update();
            SleepSeconds(0.001);
        }
        ASSERT_TRUE(operation->IsDone());
    }
    static bool IsLoaded(void* operation)
    {
        return static_cast<PreloadManagerOperation*>(operation)->GetStatus() == PreloadManagerOperation::kStatusLoaded;
    }
    static bool OneTaken(void* manager) { return static_cast<PreloadManager*>(manager)->GetInProgressQueueSize() == 1; }
    // For operations no step finishes yet: the first step starts the thread, which then runs their part.
    void StartAndWaitUntilLoaded(PreloadManagerOperation* operation)
    {
        m_Manager->UpdateStep(false);
        ASSERT_TRUE(WaitFor(&IsLoaded, operation));
    }

    PreloadManager* m_Manager = nullptr;
    Journal m_Journal;
};

}  // namespace

TEST_F(PreloadManagerTest, TakesHighestPriorityFirstAndTheEarliestAmongEquals)
{
    struct Case {
        const char* name;
        int priorityOfB;
        Entries runs;
    };
    const Case kCases[] = {{"equal priorities", 0, {"run A", "run B"}},
                           {"B raised before taken", 1, {"run B", "run A"}}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // A fresh manager: a running loading thread could take A before B is queued.
        PreloadManager::DestroyInstance();
        m_Manager = &PreloadManager::Instance();
        Journal journal;
        RecordingOperation* a = new RecordingOperation("A", journal);
        RecordingOperation* b = new RecordingOperation("B", journal);
        m_Manager->AddToQueue(a);
        m_Manager->AddToQueue(b);
        b->SetPriority(c.priorityOfB);
        m_Manager->CompleteAll();
        Entries runs;
        for (const std::string& entry : journal.Entries()) {
            if (entry.rfind("run ", 0) == 0)
                runs.push_back(entry);
        }
        EXPECT_EQ(runs, c.runs);
        EXPECT_TRUE(a->IsDone());
        EXPECT_TRUE(b->IsDone());
        a->Release();
        b->Release();
    }
}

TEST_F(PreloadManagerTest, FinishingRunsTheCompletionOnceAndDropsTheManagersReference)
{
    Object* owner = CreateObjectFromClassID(PreloadData::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault);
    RecordingOperation* a = Queue("A");
    a->AttachJournalCallback(owner);
    EXPECT_EQ(a->GetReferenceCount(), 2);
    UpdateUntilDone(a);
    EXPECT_EQ(m_Journal.Entries(), (Entries{"run A", "finish A", "complete A", "cleanup A"}));
    EXPECT_EQ(a->GetReferenceCount(), 1);
    EXPECT_FALSE(m_Manager->IsLoadingOrQueued());
    // An operation whose creator let go first is freed by the manager.
    bool destroyed = false;
    Queue("B", &destroyed)->Release();
    m_Manager->CompleteAll();
    EXPECT_TRUE(destroyed);
    a->Release();
    DestroyObjectByInstanceID(owner->GetInstanceID());
}

TEST_F(PreloadManagerTest, DisallowedSceneActivationHoldsTheOperationAndEverythingBehindIt)
{
    RecordingOperation* level = Queue("level");
    level->SetAllowSceneActivation(false);
    RecordingOperation* next = Queue("next");
    StartAndWaitUntilLoaded(level);
    ASSERT_TRUE(WaitFor(&IsLoaded, next));
    for (int i = 0; i < 5; ++i)
        m_Manager->Update();
    EXPECT_FALSE(level->IsDone());
    EXPECT_FALSE(next->IsDone());
    EXPECT_FALSE(m_Journal.Contains("finish level"));
    EXPECT_FALSE(m_Journal.Contains("finish next"));
    EXPECT_FALSE(level->m_Budgets.empty());  // integration still runs every step

    level->SetAllowSceneActivation(true);
    m_Manager->Update();
    EXPECT_TRUE(level->IsDone());
    EXPECT_FALSE(next->IsDone());  // one finish per step
    m_Manager->Update();
    EXPECT_TRUE(next->IsDone());
    level->Release();
    next->Release();
}

TEST_F(PreloadManagerTest, AnOperationThatMustFinishNowMakesUpdateCompleteBothQueues)
{
    struct Case {
        const char* name;
        int mustFinishIndex;
    };
    const Case kCases[] = {{"first queued", 0}, {"last queued", 2}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        RecordingOperation* operations[3] = {Queue("A"), Queue("B"), Queue("C")};
        operations[c.mustFinishIndex]->m_MustFinishNow = true;
        m_Manager->Update();
        EXPECT_FALSE(m_Manager->IsLoadingOrQueued());
        for (RecordingOperation* operation : operations) {
            EXPECT_TRUE(operation->IsDone());
            operation->Release();
        }
    }
}

namespace {
// Opens once the main thread has gone to sleep waiting for the loading thread, so only the loading thread's
// signal can wake it.
std::atomic<PreloadManager*> gWaitingManager{nullptr};
std::atomic<uint64_t> gWaitsBefore{0};
std::atomic<bool> gFirstStepOver{false};
bool FirstStepOver() { return gFirstStepOver.load(); }
bool MainThreadWaitsForTheLoadingThread()
{
    return gWaitingManager.load()->GetWaitCounts().signalled > gWaitsBefore.load();
}
}  // namespace

TEST_F(PreloadManagerTest, CompleteAllAndStopSleepOnTheLoadingThreadsSignalNotOnAClock)
{
    gWaitingManager.store(m_Manager);
    // An operation that parks the loading thread until it is finished, then one the thread runs only while
    // the main thread waits on it.
    RecordingOperation* unload = Queue("unload");
    unload->m_CanContinue = false;
    // Held until the step that starts the thread is over, so that step cannot finish it.
    gFirstStepOver.store(false);
    unload->m_RunGate = &FirstStepOver;
    RecordingOperation* level = Queue("level");
    level->m_RunGate = &MainThreadWaitsForTheLoadingThread;
    m_Manager->UpdateStep(false);
    gFirstStepOver.store(true);
    ASSERT_TRUE(WaitFor(&IsLoaded, unload));
    gWaitsBefore.store(m_Manager->GetWaitCounts().signalled);

    m_Manager->CompleteAll();
    EXPECT_TRUE(unload->IsDone());
    EXPECT_TRUE(level->IsDone());
    EXPECT_EQ(m_Journal.Entries(), (Entries{"run unload", "finish unload", "run level", "finish level"}));
    EXPECT_EQ(m_Manager->GetWaitCounts().slept, 0u);

    // Stopping while the thread is inside an operation waits for that operation, then for the thread to leave.
    // The thread is running, so the gate is set before the operation is queued.
    gWaitsBefore.store(m_Manager->GetWaitCounts().signalled);
    RecordingOperation* taken = new RecordingOperation("taken", m_Journal);
    taken->m_RunGate = &MainThreadWaitsForTheLoadingThread;
    m_Manager->AddToQueue(taken);
    ASSERT_TRUE(WaitFor(&OneTaken, m_Manager));
    m_Manager->Stop();
    EXPECT_TRUE(taken->IsDone());
    EXPECT_FALSE(m_Manager->GetLoadingThread().IsRunning());
    EXPECT_EQ(m_Manager->GetWaitCounts().slept, 0u);
    unload->Release();
    level->Release();
    taken->Release();
}

TEST_F(PreloadManagerTest, BudgetFollowsTheLoadingThreadsPriority)
{
    struct Case {
        int priority;
        int budget;
    };
    const Case kCases[] = {{0, 2}, {1, 4}, {2, 10}, {3, 4}, {4, 50}, {-1, 4}, {5, 4}};
    for (const Case& c : kCases)
        EXPECT_EQ(PreloadManager::GetBudgetForPriority(c.priority), c.budget) << "priority " << c.priority;

    // Per frame 4 ms at the usual priority, 50 ms while everything must complete.
    RecordingOperation* frame = Queue("frame");
    UpdateUntilDone(frame);
    EXPECT_EQ(frame->m_Budgets.back(), 4);
    RecordingOperation* complete = Queue("complete");
    m_Manager->CompleteAll();
    ASSERT_TRUE(complete->IsDone());
    EXPECT_EQ(complete->m_Budgets.back(), 50);
    EXPECT_EQ(m_Manager->GetLoadingThread().GetPriority(), PreloadManager::kLoadingThreadPriority);

    for (int priority : {3, 0}) {
        m_Manager->GetLoadingThread().SetPriority(priority);
        RecordingOperation* operation = Queue("at priority");
        UpdateUntilDone(operation);
        EXPECT_EQ(operation->m_Budgets.back(), PreloadManager::GetBudgetForPriority(priority));
        operation->Release();
    }
    frame->Release();
    complete->Release();
}

namespace {
std::atomic<PreloadManager*> gStoppingManager{nullptr};
bool QuitSignaled() { return gStoppingManager.load()->GetLoadingThread().IsQuitSignaled(); }
}  // namespace

TEST_F(PreloadManagerTest, StopFinishesTakenOperationsAndOnlyCleansUpQueuedOnes)
{
    Object* owner = CreateObjectFromClassID(PreloadData::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault);
    gStoppingManager.store(m_Manager);
    // The taken operation is still on the loading thread when Stop begins, and may not activate.
    RecordingOperation* taken = Queue("taken");
    taken->m_RunGate = &QuitSignaled;
    taken->SetAllowSceneActivation(false);
    taken->AttachJournalCallback(owner);
    bool firstDestroyed = false;
    bool secondDestroyed = false;
    RecordingOperation* queued[2] = {Queue("queued1", &firstDestroyed), Queue("queued2", &secondDestroyed)};
    for (RecordingOperation* operation : queued) {
        operation->AttachJournalCallback(owner);
        operation->Release();  // the manager holds the last reference
    }
    m_Manager->UpdateStep(false);
    ASSERT_TRUE(WaitFor(&OneTaken, m_Manager));

    m_Manager->Stop();
    EXPECT_TRUE(taken->IsDone());
    EXPECT_FALSE(m_Manager->IsLoadingOrQueued());
    EXPECT_FALSE(m_Manager->GetLoadingThread().IsRunning());
    const Entries entries = m_Journal.Entries();
    EXPECT_EQ(entries, (Entries{"run taken", "finish taken", "complete taken", "cleanup taken", "cleanup queued1",
                                "cleanup queued2"}));
    EXPECT_TRUE(firstDestroyed);
    EXPECT_TRUE(secondDestroyed);
    taken->Release();
    DestroyObjectByInstanceID(owner->GetInstanceID());
}

namespace {
std::atomic<bool> gGateOpen{false};
bool GateOpen() { return gGateOpen.load(); }
}  // namespace

TEST_F(PreloadManagerTest, AnOperationThatCannotContinueParksTheLoadingThreadUntilItIsFinished)
{
    RecordingOperation* unload = Queue("unload");
    unload->m_CanContinue = false;
    // Held on the loading thread until the step that started the thread is over, so no step finishes it
    // before the test looks.
    gGateOpen.store(false);
    unload->m_RunGate = &GateOpen;
    RecordingOperation* level = Queue("level");
    m_Manager->UpdateStep(false);
    gGateOpen.store(true);
    ASSERT_TRUE(WaitFor(&IsLoaded, unload));
    // Time for the loading thread to take the level if it were not parked.
    SleepSeconds(0.02);
    EXPECT_EQ(m_Manager->GetLoadQueueSize(), 1u);
    EXPECT_FALSE(m_Journal.Contains("run level"));

    m_Manager->UpdateStep(false);
    EXPECT_TRUE(unload->IsDone());
    UpdateUntilDone(level);
    EXPECT_EQ(m_Journal.Entries(), (Entries{"run unload", "finish unload", "run level", "finish level"}));
    unload->Release();
    level->Release();
}

TEST_F(PreloadManagerTest, StepDrivesTheTextureUploadsAndTheProceduralMaterialQueue)
{
    static int uploads;
    static int updates;
    static bool batchFinished;
    uploads = 0;
    updates = 0;
    batchFinished = false;
    SetTextureLoadHooks({
        .uploadPendingTextures = [] { ++uploads; },
        .getProceduralMaterialQueue = [] { return reinterpret_cast<ProceduralMaterialQueue*>(&updates); },
        .isBatchFinished = [](ProceduralMaterialQueue*) { return batchFinished; },
        .updateProceduralMaterialQueue = [](ProceduralMaterialQueue*, bool) { ++updates; },
    });
    m_Manager->UpdateStep(false);
    batchFinished = true;
    m_Manager->UpdateStep(false);
    EXPECT_EQ(uploads, 2);
    EXPECT_EQ(updates, 1);  // only while the current batch still has work
}

TEST_F(PreloadManagerTest, FrameLockedLoadsFinishInTheFrameTheyWereQueuedBeforeWhateverTheThreadsSpeed)
{
    struct FrameLock {
        FrameLock() { PreloadManager::SetFrameLockedLoading(true); }
        ~FrameLock() { PreloadManager::SetFrameLockedLoading(false); }
    } lock;
    // A slow loading thread: each operation's loading part takes 30 ms, longer than any integration budget.
    bool (*slow)() = [] {
        SleepSeconds(0.03);
        return true;
    };
    RecordingOperation* first = Queue("first", nullptr, slow);
    RecordingOperation* second = Queue("second", nullptr, slow);
    m_Manager->Update();
    EXPECT_TRUE(first->IsDone());
    EXPECT_TRUE(second->IsDone());
    EXPECT_TRUE(m_Journal.Contains("finish second"));

    // A held-back scene waits loaded, with everything behind it, for as many frames as it is held; the frame it
    // is let go finishes both.
    RecordingOperation* level = Queue("level", nullptr, slow);
    level->SetAllowSceneActivation(false);
    RecordingOperation* next = Queue("next");
    for (int frame = 0; frame < 3; ++frame) {
        m_Manager->Update();
        EXPECT_EQ(PreloadManagerOperation::kStatusLoaded, level->GetStatus());
        EXPECT_FALSE(next->IsDone());
    }
    level->SetAllowSceneActivation(true);
    m_Manager->Update();
    EXPECT_TRUE(level->IsDone());
    EXPECT_TRUE(next->IsDone());
    for (RecordingOperation* operation : {first, second, level, next})
        operation->Release();
}
