/*
 * Packages the unused-asset sweep as a queued preload operation: the loading-thread step has the
 * persistent manager unload unused files, and the main-thread step runs the sweep, which must stay
 * on that thread.
 */
#include "Runtime/Persistence/Internal/UnloadUnusedAssetsOperation.h"

#include "Runtime/Persistence/PersistentManager.h"
#include "Runtime/Persistence/PreloadManager.h"
#include "Runtime/Persistence/UnloadUnusedAssets.h"

UnloadUnusedAssetsOperation* UnloadUnusedAssetsOperation::Create(bool includeScripts)
{
    UnloadUnusedAssetsOperation* operation = new UnloadUnusedAssetsOperation(includeScripts);
    PreloadManager::Instance().AddToQueue(operation);
    return operation;
}

UnloadUnusedAssetsOperation::UnloadUnusedAssetsOperation(bool includeScripts) : m_IncludeScripts(includeScripts) {}

void UnloadUnusedAssetsOperation::RunOnLoadingThread() { GetPersistentManager().UnloadUnusedFiles(); }

void UnloadUnusedAssetsOperation::FinishOnMainThread()
{
    UnloadUnusedAssets(m_IncludeScripts);
    // Set only once the sweep has returned, so this step never reports full progress while objects
    // are still being marked or destroyed.
    m_Progress = 1.0f;
}

bool UnloadUnusedAssetsOperation::CanContinueBeforeFinish() { return false; }
