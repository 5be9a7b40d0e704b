// The operation handle: reference count, completion callbacks and the defaults of the virtual operations.
#include "Runtime/Objects/BaseObject.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Persistence/AsyncOperation.h"
#include "Runtime/Persistence/Internal/PreloadData.h"
#include "Runtime/Persistence/TestSupport/PreloadTestSupport.h"

#include <gtest/gtest.h>

using namespace PreloadTest;

namespace {

class BareOperation : public AsyncOperation {
public:
    explicit BareOperation(bool* destroyed) : m_Destroyed(destroyed) {}
    ~BareOperation() override { *m_Destroyed = true; }
    bool IsDone() const override { return false; }
    float GetProgress() const override { return 0.5f; }
    bool* m_Destroyed;
};

class BareLoad : public PreloadManagerOperation {
public:
    void RunOnLoadingThread() override {}
};

struct CallbackLog {
    int completions = 0;
    int cleanups = 0;
    Object* owner = nullptr;
};

void CountCompletion(Object* owner, void* userData)
{
    CallbackLog& log = *static_cast<CallbackLog*>(userData);
    ++log.completions;
    log.owner = owner;
}

void CountCleanup(void* userData) { ++static_cast<CallbackLog*>(userData)->cleanups; }

class AsyncOperationCallbacks : public PreloadSystemTest {
protected:
    static Object* MakeOwner()
    {
        return CreateObjectFromClassID(PreloadData::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault);
    }
};

}  // namespace

TEST(AsyncOperation, LastReleaseDeletesAndRetainKeepsAlive)
{
    bool destroyed = false;
    BareOperation* operation = new BareOperation(&destroyed);
    EXPECT_EQ(operation->GetReferenceCount(), 1);
    operation->Retain();  // handed to a second owner
    operation->Release();
    EXPECT_FALSE(destroyed);
    EXPECT_EQ(operation->GetReferenceCount(), 1);
    operation->Release();
    EXPECT_TRUE(destroyed);
}

TEST(AsyncOperation, DefaultsOfTheVirtualOperations)
{
    bool destroyed = false;
    BareOperation* bare = new BareOperation(&destroyed);
    bare->SetPriority(7);
    bare->SetAllowSceneActivation(false);
    EXPECT_EQ(bare->GetPriority(), 0);
    EXPECT_TRUE(bare->GetAllowSceneActivation());
    bare->Release();

    BareLoad* load = new BareLoad();
    EXPECT_EQ(load->GetStatus(), PreloadManagerOperation::kStatusQueued);
    EXPECT_FALSE(load->IsDone());
    EXPECT_EQ(load->GetProgress(), 0.0f);
    EXPECT_EQ(load->GetPriority(), 0);
    load->SetPriority(3);
    EXPECT_EQ(load->GetPriority(), 3);
    load->SetAllowSceneActivation(false);
    EXPECT_TRUE(load->GetAllowSceneActivation());
    EXPECT_TRUE(load->IntegrateWithBudget(0));
    EXPECT_FALSE(load->MustFinishNow());
    EXPECT_TRUE(load->CanContinueBeforeFinish());
    load->SetStatus(PreloadManagerOperation::kStatusLoaded);
    EXPECT_FALSE(load->IsDone());
    load->SetStatus(PreloadManagerOperation::kStatusDone);
    EXPECT_TRUE(load->IsDone());
    load->Release();
}

TEST_F(AsyncOperationCallbacks, CompletionRunsOnceForALiveOwnerThenCleanup)
{
    Object* owner = MakeOwner();
    ASSERT_NE(owner, nullptr);
    BareLoad* operation = new BareLoad();
    CallbackLog log;
    operation->SetCompletionCallback(&CountCompletion, owner, &log, &CountCleanup);
    operation->InvokeCompletionCallback();
    operation->InvokeCompletionCallback();
    EXPECT_EQ(log.completions, 1);
    EXPECT_EQ(log.owner, owner);
    EXPECT_EQ(log.cleanups, 1);
    EXPECT_FALSE(operation->HasCompletionCallback());
    operation->Release();
    DestroyObjectByInstanceID(owner->GetInstanceID());
}

TEST_F(AsyncOperationCallbacks, OwnerGoneOrAbsentRunsOnlyTheCleanup)
{
    struct Case {
        const char* name;
        bool withOwner;
    };
    const Case kCases[] = {{"owner destroyed before completion", true}, {"no owner", false}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Object* owner = c.withOwner ? MakeOwner() : nullptr;
        BareLoad* operation = new BareLoad();
        CallbackLog log;
        operation->SetCompletionCallback(&CountCompletion, owner, &log, &CountCleanup);
        if (owner != nullptr)
            DestroyObjectByInstanceID(owner->GetInstanceID());
        operation->InvokeCompletionCallback();
        EXPECT_EQ(log.completions, 0);
        EXPECT_EQ(log.cleanups, 1);
        operation->Release();
    }
}

TEST_F(AsyncOperationCallbacks, DiscardedOperationRunsCleanupAloneAndClearedCallbackNothing)
{
    Object* owner = MakeOwner();
    CallbackLog log;
    BareLoad* discarded = new BareLoad();
    discarded->SetCompletionCallback(&CountCompletion, owner, &log, &CountCleanup);
    discarded->CleanupCompletionCallback();
    discarded->InvokeCompletionCallback();  // nothing left to call
    EXPECT_EQ(log.completions, 0);
    EXPECT_EQ(log.cleanups, 1);
    discarded->Release();

    CallbackLog cleared;
    BareLoad* operation = new BareLoad();
    operation->SetCompletionCallback(&CountCompletion, owner, &cleared, &CountCleanup);
    operation->SetCompletionCallback(nullptr, nullptr, nullptr, nullptr);
    operation->InvokeCompletionCallback();
    operation->CleanupCompletionCallback();
    EXPECT_EQ(cleared.completions, 0);
    EXPECT_EQ(cleared.cleanups, 0);
    operation->Release();
    DestroyObjectByInstanceID(owner->GetInstanceID());
}
