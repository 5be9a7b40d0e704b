#pragma once
// UnloadUnusedAssetsOperation: closes the files nothing needs on the loading thread, then sweeps the
// unused assets on the main thread. The loading thread waits for the sweep before it reads anything else,
// so an operation queued behind it never loads objects the sweep is about to destroy.
#include "Runtime/Persistence/AsyncOperation.h"

class UnloadUnusedAssetsOperation : public PreloadManagerOperation {
public:
    // Queues a new operation; the result carries the creator's reference.
    static UnloadUnusedAssetsOperation* Create(bool includeScripts);

    explicit UnloadUnusedAssetsOperation(bool includeScripts);

    void RunOnLoadingThread() override;
    void FinishOnMainThread() override;
    bool CanContinueBeforeFinish() override;

    bool GetIncludeScripts() const { return m_IncludeScripts; }

private:
    bool m_IncludeScripts;
};
