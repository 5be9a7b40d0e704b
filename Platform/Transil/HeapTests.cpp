#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include <unistd.h>

#include "Platform/Transil/Heap.h"
#include "Platform/Transil/TestSupport/LogRecorder.h"
#include "Platform/Transil/TestSupport/TestClasses.h"
#include "Platform/Transil/TestSupport/Unreachable.h"

using namespace Transil;
using namespace TestScripts;

namespace {

struct Finalized : Object {
    TRANSIL_CLASS(Finalized);
    int32_t m_Tag;
    static std::atomic<int32_t> s_Count;
    static std::atomic<int32_t> s_OffMainThread;
    void Finalize()
    {
        ++s_Count;
        if (!Heap::IsMainThread())
            ++s_OffMainThread;
    }
};
std::atomic<int32_t> Finalized::s_Count{0};
std::atomic<int32_t> Finalized::s_OffMainThread{0};

TRANSIL_DEFINE_CLASS(Finalized, "TestScripts", "Finalized", "TestScripts", Object)
{
    b.Finalizer<&Finalized::Finalize>();
    TRANSIL_FIELD(m_Tag);
}

}  // namespace

TEST(GCHandle, StrongKeepsAliveWeakClears)
{
    constexpr int kCount = 200;
    std::vector<uint32_t> strong, weak;
    TestSupport::OnFreshThread([&] {
        for (int i = 0; i < kCount; ++i) {
            Base* kept = static_cast<Base*>(NewObject(Base::StaticClass()));
            kept->m_Health = i;
            strong.push_back(GCHandleNew(kept, HandleKind::Strong));
            weak.push_back(GCHandleNew(NewObject(Base::StaticClass()), HandleKind::Weak));
        }
    });
    TestSupport::CollectFully();
    int cleared = 0;
    for (int i = 0; i < kCount; ++i) {
        Base* kept = static_cast<Base*>(GCHandleTarget(strong[i]));
        ASSERT_NE(nullptr, kept);
        EXPECT_EQ(i, kept->m_Health);
        cleared += GCHandleTarget(weak[i]) == nullptr;
    }
    EXPECT_EQ(kCount, cleared);
    for (uint32_t h : strong)
        GCHandleFree(h);
    for (uint32_t h : weak)
        GCHandleFree(h);
}

TEST(GCHandle, WeakSeesLiveObjectAndHandlesAreValidatedOnFree)
{
    Base* live = static_cast<Base*>(NewObject(Base::StaticClass()));
    uint32_t weak = GCHandleNew(live, HandleKind::Weak);
    uint32_t strong = GCHandleNew(live, HandleKind::Strong);
    EXPECT_NE(0u, weak);
    EXPECT_NE(weak, strong);
    Heap::Collect();
    EXPECT_EQ(live, GCHandleTarget(weak));
    EXPECT_TRUE(GCHandleIsValid(strong));
    uint32_t count = GCHandleCount();
    GCHandleFree(strong);
    GCHandleFree(weak);
    EXPECT_EQ(count - 2, GCHandleCount());
    EXPECT_FALSE(GCHandleIsValid(strong));
    EXPECT_EQ(nullptr, GCHandleTarget(strong));
    EXPECT_EQ(nullptr, GCHandleTarget(0));
    EXPECT_EQ(nullptr, GCHandleTarget(0xFFFFFFF3u));

    TestSupport::LogRecorder log;
    GCHandleFree(strong);  // twice
    GCHandleFree(12345u << 2);
    GCHandleFree(0);  // silently nothing
    const std::vector<std::string> logged = log.Stop();
    ASSERT_EQ(2u, logged.size());
    EXPECT_NE(std::string::npos, logged[0].find("already freed"));
    EXPECT_EQ(count - 2, GCHandleCount());
    uint32_t nullHandle = GCHandleNew(nullptr);
    EXPECT_TRUE(GCHandleIsValid(nullHandle));
    EXPECT_EQ(nullptr, GCHandleTarget(nullHandle));
    GCHandleFree(nullHandle);
}

TEST(Finalizers, RunOnTheMainThreadOnly)
{
    int32_t before = Finalized::s_Count;
    TestSupport::OnFreshThread([] {
        for (int i = 0; i < 50; ++i)
            NewObject(Finalized::StaticClass());
        Heap::Collect();  // a collection on another thread queues them
        EXPECT_EQ(0, Heap::RunPendingFinalizers());
    });
    TestSupport::CollectFully();
    Heap::RunPendingFinalizers();
    EXPECT_EQ(before + 50, Finalized::s_Count);
    EXPECT_EQ(0, Finalized::s_OffMainThread);
}

TEST(Finalizers, ObjectsReachableFromAFinalizableObjectSurviveUntilItRuns)
{
    // The finalizer may still read what its object refers to.
    struct Holder {
        static void Check(void* object, void* flag)
        {
            Derived* derived = static_cast<Derived*>(object);
            *static_cast<bool*>(flag) = derived->m_Target != nullptr && derived->m_Target->m_Health == 42;
        }
    };
    static bool intact = false;
    TestSupport::OnFreshThread([] {
        Derived* derived = static_cast<Derived*>(NewObject(Derived::StaticClass()));
        derived->m_Target = static_cast<Base*>(NewObject(Base::StaticClass()));
        derived->m_Target->m_Health = 42;
        Heap::RegisterFinalizer(derived, &Holder::Check, &intact);
    });
    TestSupport::CollectFully();
    EXPECT_TRUE(intact);
}

// What a static still reaches is never collected (the scripts' singletons keep their last scene's objects),
// and the finalizers free engine memory: at the process's end they run, each once. In a child process: the
// finalizers of every object of the process run.
TEST(Finalizers, ThoseOfObjectsStaticsStillReachRunOnceAtTheProcesssEnd)
{
    struct Kept {
        static void Report(void* object, void*)
        {
            ++Finalized::s_Count;
            std::fprintf(stderr, "finalized tag %d\n", static_cast<Finalized*>(object)->m_Tag);
        }
    };
    static Finalized* s_First = nullptr;
    static Finalized* s_Last = nullptr;
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            s_First = static_cast<Finalized*>(NewObject(Finalized::StaticClass()));
            s_First->m_Tag = 1;
            Heap::RegisterFinalizer(s_First, &Kept::Report, nullptr);
            const int32_t before = Finalized::s_Count;
            TestSupport::CollectFully();
            if (Finalized::s_Count != before)
                std::_Exit(1);
            Heap::FinalizeAll();
            if (Finalized::s_Count != before + 1 || s_First->m_Tag != 1)
                std::_Exit(2);
            TestSupport::CollectFully();
            Heap::FinalizeAll();
            if (Finalized::s_Count != before + 1)
                std::_Exit(3);
            s_Last = static_cast<Finalized*>(NewObject(Finalized::StaticClass()));
            s_Last->m_Tag = 2;
            Heap::RegisterFinalizer(s_Last, &Kept::Report, nullptr);
            std::exit(0);
        },
        testing::ExitedWithCode(0), "finalized tag 1\nfinalized tag 2\n");
}

TEST(Threads, AttachIsCountedAndObjectsOnAttachedStacksSurvive)
{
    std::atomic<bool> ok{true};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&ok, t] {
            EXPECT_FALSE(Heap::IsThreadAttached());
            Heap::AttachThread();
            Heap::AttachThread();
            EXPECT_EQ(2u, Heap::ThreadAttachCount());
            // Objects referenced only from this thread's stack survive collections made elsewhere.
            std::vector<Base*> locals;  // the vector's buffer is malloc memory: keep raw pointers on the stack too
            Base* chain = nullptr;
            for (int i = 0; i < 2000; ++i) {
                Derived* d = static_cast<Derived*>(NewObject(Derived::StaticClass()));
                d->m_Target = chain;
                d->m_Health = t * 10000 + i;
                chain = d;
                if (i % 500 == 0)
                    Heap::Collect();
            }
            int count = 0;
            for (Base* b = chain; b; b = static_cast<Derived*>(b)->m_Target, ++count)
                if (b->m_Health != t * 10000 + 1999 - count)
                    ok = false;
            if (count != 2000)
                ok = false;
            EXPECT_TRUE(Heap::DetachThread());
            EXPECT_TRUE(Heap::IsThreadAttached());
            EXPECT_TRUE(Heap::DetachThread());
            EXPECT_FALSE(Heap::IsThreadAttached());
            EXPECT_FALSE(Heap::DetachThread());
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_TRUE(ok);
    EXPECT_TRUE(Heap::IsMainThread());
    EXPECT_TRUE(Heap::IsThreadAttached());
}

namespace {
thread_local Object* t_HeapTestsKept = nullptr;
}  // namespace

// An object only a thread-local refers to lives on, on the first thread as on another attached thread (made on a
// fresh thread each, so no stack keeps it).
TEST(Threads, ObjectsHeldByThreadLocalsSurvive)
{
    const auto keptThroughThreadLocal = [] {
        Object** slot = &t_HeapTestsKept;
        uint32_t weak = 0;
        TestSupport::OnFreshThread([&] {
            *slot = NewObject(Base::StaticClass());
            weak = GCHandleNew(*slot, HandleKind::Weak);
        });
        TestSupport::CollectFully();
        const bool alive = GCHandleTarget(weak) != nullptr;
        t_HeapTestsKept = nullptr;
        GCHandleFree(weak);
        return alive;
    };
    ASSERT_EQ(getpid(), gettid()) << "the tests run on the first thread";
    EXPECT_TRUE(keptThroughThreadLocal()) << "the first thread";
    bool aliveOnAnother = false;
    TestSupport::OnFreshThread([&] { aliveOnAnother = keptThroughThreadLocal(); });
    EXPECT_TRUE(aliveOnAnother) << "an attached thread";
}

TEST(Threads, AThreadEndingAttachedIsDetached)
{
    TestSupport::LogRecorder log;
    std::thread forgetful([] {
        Heap::AttachThread();
        NewObject(Base::StaticClass());
    });
    forgetful.join();
    const std::vector<std::string> logged = log.Stop();
    Heap::Collect();  // would stop a thread that is gone if it were still registered
    ASSERT_EQ(1u, logged.size());
    EXPECT_NE(std::string::npos, logged[0].find("ended while attached"));
}

// Kept objects spread one in sixteen over the blocks of those dropped: the blocks stay in use whole, the reachable
// bytes are the kept objects' only. The blocks in use are never fewer bytes than the objects in them, after free
// blocks went back to the system too.
TEST(HeapBytes, BlocksGivenBackToTheSystemLeaveTheBytesInUseAtLeastTheReachableOnes)
{
    // Blocks free for some collections go back to the system: the bytes in use take them off once. (Whether the
    // dropped block itself stays, held by a stale word somewhere, does not matter here.)
    uint32_t kept = 0;
    TestSupport::OnFreshThread([&] {
        kept = GCHandleNew(NewObject(Base::StaticClass()), HandleKind::Strong);
        Heap::AllocateAtomic(size_t(16) << 20);
    });
    for (int i = 0; i < 4; ++i)
        TestSupport::CollectFully();
    EXPECT_GT(Heap::ReachableBytes(), 0u);
    EXPECT_LE(Heap::ReachableBytes(), Heap::LiveBytes());
    GCHandleFree(kept);
}

TEST(HeapBytes, ReachableBytesAreTheKeptObjectsNotTheBlocksTheyStandIn)
{
    constexpr int kMade = 32000;
    constexpr int kKeptEvery = 16;
    std::vector<uint32_t> kept;
    size_t objectBytes = 0;
    TestSupport::OnFreshThread([&] {
        for (int i = 0; i < kMade; ++i) {
            Object* object = NewObject(Base::StaticClass());
            if (i % kKeptEvery == 0)
                kept.push_back(GCHandleNew(object, HandleKind::Strong));
        }
        objectBytes = Heap::BlockSize(Heap::BlockStart(GCHandleTarget(kept[0])));
    });
    TestSupport::CollectFully();
    const size_t reachableWithKept = Heap::ReachableBytes();
    EXPECT_LE(reachableWithKept, Heap::LiveBytes());
    const double keptBytes = double(kept.size() * objectBytes);
    for (uint32_t handle : kept)
        GCHandleFree(handle);
    TestSupport::CollectFully();
    const size_t reachableWithout = Heap::ReachableBytes();
    ASSERT_GT(reachableWithKept, reachableWithout);
    const double counted = double(reachableWithKept - reachableWithout);
    EXPECT_GT(counted, keptBytes * 0.9) << objectBytes << "-byte objects";
    EXPECT_LT(counted, keptBytes * 1.1) << objectBytes << "-byte objects";
}
