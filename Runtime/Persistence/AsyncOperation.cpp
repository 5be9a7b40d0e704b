#include "Runtime/Persistence/AsyncOperation.h"

#include "Runtime/Objects/BaseObject.h"
#include "Runtime/Objects/InstanceID.h"

AsyncOperation::AsyncOperation()
    : m_ReferenceCount(1),
      m_CompletionFunction(nullptr),
      m_CleanupFunction(nullptr),
      m_UserData(nullptr),
      m_OwnerInstanceID(0)
{
}

AsyncOperation::~AsyncOperation() = default;

int AsyncOperation::GetPriority() const { return 0; }
void AsyncOperation::SetPriority(int) {}
bool AsyncOperation::GetAllowSceneActivation() const { return true; }
void AsyncOperation::SetAllowSceneActivation(bool) {}

void AsyncOperation::Retain() { m_ReferenceCount.fetch_add(1, std::memory_order_seq_cst); }

void AsyncOperation::Release()
{
    if (m_ReferenceCount.fetch_sub(1, std::memory_order_seq_cst) == 1)
        delete this;
}

void AsyncOperation::SetCompletionCallback(CompletionFunction completion, Object* owner, void* userData,
                                           CleanupFunction cleanup)
{
    m_OwnerInstanceID = owner != nullptr ? owner->GetInstanceID() : 0;
    m_CompletionFunction = completion;
    m_CleanupFunction = cleanup;
    m_UserData = userData;
}

void AsyncOperation::InvokeCompletionCallback()
{
    if (m_CompletionFunction == nullptr)
        return;
    // The owner may have been destroyed while the operation ran: then only the clean-up runs.
    if (Object* owner = PPtrToObject(m_OwnerInstanceID))
        m_CompletionFunction(owner, m_UserData);
    if (m_CleanupFunction != nullptr)
        m_CleanupFunction(m_UserData);
    m_CompletionFunction = nullptr;
}

void AsyncOperation::CleanupCompletionCallback()
{
    if (m_CompletionFunction == nullptr)
        return;
    if (m_CleanupFunction != nullptr)
        m_CleanupFunction(m_UserData);
    m_CompletionFunction = nullptr;
}

PreloadManagerOperation::PreloadManagerOperation()
    : m_Status(kStatusQueued), m_IntegrationTicks(0), m_Priority(0), m_Progress(0.0f)
{
}

PreloadManagerOperation::~PreloadManagerOperation() = default;

bool PreloadManagerOperation::IsDone() const { return GetStatus() == kStatusDone; }
float PreloadManagerOperation::GetProgress() const { return m_Progress; }
int PreloadManagerOperation::GetPriority() const { return m_Priority.load(std::memory_order_relaxed); }
void PreloadManagerOperation::SetPriority(int priority) { m_Priority.store(priority, std::memory_order_relaxed); }

bool PreloadManagerOperation::IntegrateWithBudget(int) { return true; }
void PreloadManagerOperation::FinishOnMainThread() {}
bool PreloadManagerOperation::MustFinishNow() { return false; }
bool PreloadManagerOperation::CanContinueBeforeFinish() { return true; }
