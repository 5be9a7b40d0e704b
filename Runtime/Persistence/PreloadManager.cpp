#include "Runtime/Persistence/PreloadManager.h"

#include "Platform/Transil/RuntimeApi.h"
#include "Runtime/Foundation/MemorySystem.h"
#include "Runtime/Foundation/ProcessorTicks.h"
#include "Runtime/Persistence/AsyncOperation.h"
#include "Runtime/Persistence/TextureLoadHooks.h"

#include <chrono>

namespace {

PreloadManager* gInstance = nullptr;

constexpr size_t kLoadingThreadTempAllocatorSize = 0x40000;
constexpr size_t kLoadingThreadStackSize = 0x20000;
constexpr int kLoadingThreadProcessorMask = 1;
constexpr int kCompleteAllThreadPriority = 4;
constexpr int kDefaultBudgetMilliseconds = 4;
// Only for waits no signal of the loading thread can end (an operation held back from activating).
constexpr double kCompleteAllPollSeconds = 0.011;
constexpr double kStopPollSeconds = 0.01;
// A frame-locked settle polls the loading thread's progress on real time (the game clock stands still meanwhile).
constexpr double kSettlePollSeconds = 0.0002;
constexpr std::chrono::seconds kSettleGiveUp(60);

}  // namespace

PreloadManager& PreloadManager::Instance()
{
    if (gInstance == nullptr)
        gInstance = new PreloadManager();
    return *gInstance;
}

void PreloadManager::StopInstance()
{
    if (gInstance != nullptr)
        gInstance->Stop();
}

void PreloadManager::DestroyInstance()
{
    PreloadManager* instance = gInstance;
    gInstance = nullptr;
    delete instance;
}

PreloadManager::PreloadManager()
    : m_LoadQueue(kMemDynamicArray), m_InProgressQueue(kMemDynamicArray), m_ScriptDomain(nullptr)
{
    m_Thread.SetName("VexilPreload");
    m_Thread.SetPriority(kLoadingThreadPriority);
}

PreloadManager::~PreloadManager() { Stop(); }

int PreloadManager::GetBudgetForPriority(int priority)
{
    if (priority < 0 || priority > 4)
        return kDefaultBudgetMilliseconds;
    return kBudgetMilliseconds[priority];
}

void PreloadManager::AddToQueue(PreloadManagerOperation* operation)
{
    AutoLock lock(m_QueueMutex);
    operation->Retain();
    m_LoadQueue.push_back(operation);
    m_WorkSemaphore.Signal();
}

bool PreloadManager::IsLoadingOrQueued()
{
    AutoLock lock(m_QueueMutex);
    return !m_LoadQueue.empty() || !m_InProgressQueue.empty();
}

size_t PreloadManager::GetLoadQueueSize()
{
    AutoLock lock(m_QueueMutex);
    return m_LoadQueue.size();
}

size_t PreloadManager::GetInProgressQueueSize()
{
    AutoLock lock(m_QueueMutex);
    return m_InProgressQueue.size();
}

PreloadManagerOperation* PreloadManager::GetQueuedOperation(size_t index)
{
    AutoLock lock(m_QueueMutex);
    return index < m_LoadQueue.size() ? m_LoadQueue[index] : nullptr;
}

PreloadManagerOperation* PreloadManager::GetInProgressOperation(size_t index)
{
    AutoLock lock(m_QueueMutex);
    return index < m_InProgressQueue.size() ? m_InProgressQueue[index] : nullptr;
}

PreloadManager::WaitCounts PreloadManager::GetWaitCounts() const
{
    WaitCounts counts;
    counts.signalled = m_SignalledWaits.load(std::memory_order_relaxed);
    counts.slept = m_SleptWaits.load(std::memory_order_relaxed);
    return counts;
}

void* PreloadManager::Run(void* userData)
{
    PreloadManager& manager = *static_cast<PreloadManager*>(userData);
    MemorySystem::Get().SetThreadTempAllocatorSize(kLoadingThreadTempAllocatorSize);
    // Loading code may touch script objects; the collector sees them only on attached threads.
    RuntimeApi::Thread* scriptThread = nullptr;
    if (RuntimeApi::Domain* domain = manager.m_ScriptDomain.exchange(nullptr))
        scriptThread = RuntimeApi::AttachCurrentThread(domain);
    for (;;) {
        manager.m_WorkSemaphore.WaitForSignal();
        if (manager.m_Thread.IsQuitSignaled()) {
            if (scriptThread != nullptr)
                RuntimeApi::DetachThread(scriptThread);
            // Stop waits for the flag; the signal wakes it should it be waiting already.
            manager.m_ThreadLooping.store(false, std::memory_order_release);
            manager.m_ProgressSemaphore.Signal();
            return nullptr;
        }
        manager.ProcessSingleOperation();
        MemorySystem::Get().ThreadEndOfFrame();
    }
}

void PreloadManager::ProcessSingleOperation()
{
    PreloadManagerOperation* operation = TakeNextOperation();
    if (operation == nullptr) {
        m_ProgressSemaphore.Signal();
        return;
    }
    operation->RunOnLoadingThread();
    const bool canContinue = operation->CanContinueBeforeFinish();
    operation->SetStatus(PreloadManagerOperation::kStatusLoaded);
    // After the status, so that a main thread woken by it finds the operation loaded.
    m_ProgressSemaphore.Signal();
    if (!canContinue)
        m_FinishSemaphore.WaitForSignal();
}

PreloadManagerOperation* PreloadManager::TakeNextOperation()
{
    AutoLock lock(m_QueueMutex);
    if (m_LoadQueue.empty())
        return nullptr;
    // Strictly greater replaces the candidate: among equal priorities the earliest queued wins.
    size_t best = 0;
    int bestPriority = m_LoadQueue[0]->GetPriority();
    for (size_t i = 1; i < m_LoadQueue.size(); ++i) {
        const int priority = m_LoadQueue[i]->GetPriority();
        if (priority > bestPriority) {
            best = i;
            bestPriority = priority;
        }
    }
    PreloadManagerOperation* operation = m_LoadQueue[best];
    for (size_t i = best + 1; i < m_LoadQueue.size(); ++i)
        m_LoadQueue[i - 1] = m_LoadQueue[i];
    m_LoadQueue.pop_back();
    m_InProgressQueue.push_back(operation);
    return operation;
}

void PreloadManager::StartThreadIfNeeded(bool stopping)
{
    if (m_Thread.IsRunning() || stopping)
        return;
    {
        AutoLock lock(m_QueueMutex);
        if (m_LoadQueue.empty())
            return;
    }
    // A thread that ran before and returned is joined before it is started again.
    if (m_Thread.HasHandle())
        m_Thread.WaitForExit(0);
    m_ScriptDomain.store(RuntimeApi::IsInitialized() ? RuntimeApi::GetRootDomain() : nullptr);
    m_ThreadLooping.store(true, std::memory_order_release);
    if (!m_Thread.Run(&PreloadManager::Run, this, kLoadingThreadStackSize, kLoadingThreadProcessorMask))
        m_ThreadLooping.store(false, std::memory_order_release);
}

void PreloadManager::UpdateStep(bool stopping) { Step(stopping); }

PreloadManager::StepResult PreloadManager::Step(bool stopping)
{
    StartThreadIfNeeded(stopping);

    const TextureLoadHooks& textures = GetTextureLoadHooks();
    textures.uploadPendingTextures();
    bool materialsBusy = false;
    if (ProceduralMaterialQueue* materials = textures.getProceduralMaterialQueue()) {
        if (!textures.isBatchFinished(materials)) {
            textures.updateProceduralMaterialQueue(materials, stopping);
            materialsBusy = true;
        }
    }
    // The procedural materials advance only in steps, so while they have work the wait must not block.
    const StepResult waitForThread = materialsBusy ? kStepBlocked : kStepNeedsLoadingThread;

    PreloadManagerOperation* operation;
    {
        AutoLock lock(m_QueueMutex);
        if (m_InProgressQueue.empty()) {
            // Something queued and a thread to take it: its signal comes once it has run the operation.
            const bool threadWillTake = !m_LoadQueue.empty() && m_ThreadLooping.load(std::memory_order_acquire);
            return threadWillTake || stopping ? waitForThread : kStepBlocked;
        }
        operation = m_InProgressQueue[0];
    }
    // Finished only in a step that began after the loading-thread part was complete, although integration
    // runs in every step from the moment the thread took the operation.
    const SInt32 statusBefore = operation->GetStatus();

    const int budget = GetBudgetForPriority(m_Thread.GetPriority());
    const UInt64 start = GetProcessorTicks();
    const bool integrated = operation->IntegrateWithBudget(budget);
    operation->AddIntegrationTicks(GetProcessorTicks() - start);
    if (!integrated)
        return kStepMoreWork;
    const bool allowActivation = operation->GetAllowSceneActivation();
    if (statusBefore != PreloadManagerOperation::kStatusLoaded)
        return operation->GetStatus() == PreloadManagerOperation::kStatusQueued ? waitForThread : kStepMoreWork;
    if (!allowActivation && !stopping)
        return kStepBlocked;

    {
        AutoLock lock(m_QueueMutex);
        for (size_t i = 1; i < m_InProgressQueue.size(); ++i)
            m_InProgressQueue[i - 1] = m_InProgressQueue[i];
        m_InProgressQueue.pop_back();
    }
    operation->FinishOnMainThread();
    if (!operation->CanContinueBeforeFinish())
        m_FinishSemaphore.Signal();
    operation->SetStatus(PreloadManagerOperation::kStatusDone);
    operation->InvokeCompletionCallback();
    operation->Release();
    return kStepMoreWork;
}

void PreloadManager::WaitAfterStep(StepResult result, double pollSeconds)
{
    if (result == kStepMoreWork)
        return;
    if (result == kStepNeedsLoadingThread) {
        m_SignalledWaits.fetch_add(1, std::memory_order_relaxed);
        m_ProgressSemaphore.WaitForSignal();
        return;
    }
    m_SleptWaits.fetch_add(1, std::memory_order_relaxed);
    SleepSeconds(pollSeconds);
}

namespace {
std::atomic<bool> s_FrameLockedLoading{false};
}

void PreloadManager::SetFrameLockedLoading(bool locked) { s_FrameLockedLoading.store(locked); }

bool PreloadManager::IsFrameLockedLoading() { return s_FrameLockedLoading.load(); }

void PreloadManager::SettleForFrame(bool finish)
{
    if (!IsLoadingOrQueued())
        return;
    auto loaded = [&] {
        if (GetLoadQueueSize() > 0)
            return false;
        for (size_t i = 0;; ++i) {
            PreloadManagerOperation* operation = GetInProgressOperation(i);
            if (operation == nullptr)
                return true;
            if (operation->GetStatus() == PreloadManagerOperation::kStatusQueued)
                return false;
        }
    };
    // The loading thread is started by a step; a wait with no thread to end it gives up after a minute.
    StartThreadIfNeeded(false);
    const auto started = std::chrono::steady_clock::now();
    while (!loaded() && std::chrono::steady_clock::now() - started < kSettleGiveUp)
        SleepSeconds(kSettlePollSeconds);
    if (!finish)
        return;
    for (size_t i = 0;; ++i) {
        PreloadManagerOperation* operation = GetInProgressOperation(i);
        if (operation == nullptr)
            break;
        if (!operation->GetAllowSceneActivation())
            return;
    }
    CompleteAll();
}

void PreloadManager::Update()
{
    if (IsFrameLockedLoading()) {
        SettleForFrame(false);
        UpdateStep(false);
        SettleForFrame(true);
        return;
    }
    bool mustFinish = false;
    {
        AutoLock lock(m_QueueMutex);
        for (PreloadManagerOperation* operation : m_LoadQueue)
            mustFinish = operation->MustFinishNow() || mustFinish;
        for (PreloadManagerOperation* operation : m_InProgressQueue)
            mustFinish = operation->MustFinishNow() || mustFinish;
    }
    if (mustFinish)
        CompleteAll();
    else
        UpdateStep(false);
}

void PreloadManager::CompleteAll()
{
    const int priority = m_Thread.GetPriority();
    m_Thread.SetPriority(kCompleteAllThreadPriority);
    // Signals from before this call are reflected in what the first step sees; a later one may wake a wait
    // early, which costs one more step and never a missed wake.
    m_ProgressSemaphore.Reset();
    while (IsLoadingOrQueued())
        WaitAfterStep(Step(false), kCompleteAllPollSeconds);
    m_Thread.SetPriority(priority);
}

void PreloadManager::Stop()
{
    m_ProgressSemaphore.Reset();
    m_Thread.SignalQuit();
    m_WorkSemaphore.Signal();
    for (;;) {
        bool inProgress;
        {
            AutoLock lock(m_QueueMutex);
            inProgress = !m_InProgressQueue.empty();
        }
        // The thread clears its flag just before its last progress signal, so a wait begun while the flag
        // was still set is woken by that signal.
        if (!m_ThreadLooping.load(std::memory_order_acquire) && !inProgress)
            break;
        WaitAfterStep(Step(true), kStopPollSeconds);
    }
    m_Thread.WaitForExit(1);
    m_WorkSemaphore.Reset();

    AutoLock lock(m_QueueMutex);
    for (PreloadManagerOperation* operation : m_LoadQueue) {
        operation->CleanupCompletionCallback();
        operation->Release();
    }
    m_LoadQueue.release();
    m_ScriptDomain.store(nullptr);
}
