/*
 * Tests iterator coroutines both by direct C++ calls and through the method records used by
 * Invoke. Walker supplies small bodies that yield, throw, hold a guard or step themselves, while
 * Hoard keeps a linked chain alive from its frame alone. The cases check the order of yielded
 * values, how an exception ends an iterator, when frames are destroyed, and that objects held in a
 * frame survive collections. g_Destroyed is shared by the guards, so a test that counts
 * destructions resets it first.
 */
#include <gtest/gtest.h>

#include "Platform/Transil/Coroutine.h"
#include "Platform/Transil/Invoke.h"
#include "Platform/Transil/TestSupport/ExceptionTestSupport.h"
#include "Platform/Transil/TestSupport/TestClasses.h"
#include "Platform/Transil/TestSupport/Unreachable.h"

using namespace Transil;
using namespace TestScripts;
using TestSupport::ThrownClass;

namespace {

int g_Destroyed = 0;
struct CountsDestruction {
    ~CountsDestruction() { ++g_Destroyed; }
};

struct Walker : Object {
    TRANSIL_CLASS(Walker);
    int32_t m_Steps;

    // Yields null, then 0 to count - 1 boxed, then "done". Walk(2) therefore yields four times,
    // and the fifth MoveNext returns false.
    Enumerator Walk(int32_t count)
    {
        co_yield nullptr;
        for (int32_t i = 0; i < count; ++i) {
            ++m_Steps;
            co_yield i;
        }
        co_yield static_cast<Object*>(String::New("done"));
    }
    Enumerator FailAfterOne()
    {
        co_yield nullptr;
        Raise<InvalidOperationException>("walk failed");
    }
    Enumerator Guarded()
    {
        // Lives in the coroutine frame, so its destructor runs when the frame is destroyed, even
        // if the body stops at either yield.
        CountsDestruction guard;
        co_yield nullptr;
        co_yield nullptr;
    }
    // Takes the address of the caller's pointer because the iterator does not exist until this
    // call returns. The body reads it at the first MoveNext, when the caller has assigned it.
    Enumerator ReEnter(Iterator** self)
    {
        (*self)->MoveNext();
        // Makes this function a coroutine; without a co_ keyword it would run at once as a plain
        // function.
        co_return;
    }
};
TRANSIL_DEFINE_CLASS(Walker, "TestScripts", "Walker", "TestScripts", Object)
{
    TRANSIL_FIELD(m_Steps);
    TRANSIL_METHOD(Walk);
    TRANSIL_METHOD(FailAfterOne);
}

// Holds values made inside the coroutine, referenced from its frame only.
Enumerator Hoard(int32_t count)
{
    // Each link points to the one made before it, so the head carries count - 1 and the tail 0.
    // This local is the sole way to reach the chain.
    Derived* chain = nullptr;
    for (int32_t i = 0; i < count; ++i) {
        Derived* link = static_cast<Derived*>(NewObject(Derived::StaticClass()));
        link->m_Health = i;
        link->m_Target = chain;
        chain = link;
    }
    co_yield nullptr;
    int32_t expected = count - 1;
    for (Base* b = chain; b; b = static_cast<Derived*>(b)->m_Target, --expected)
        if (b->m_Health != expected)
            co_yield static_cast<Object*>(String::New("corrupted"));
    // An intact chain of 500 starts at 499 and is decremented 500 times, which gives -1.
    co_yield BoxValue(expected);
}

Walker* NewWalker() { return static_cast<Walker*>(NewObject(Walker::StaticClass())); }

}  // namespace

TEST(Coroutine, YieldsNullObjectsAndBoxedValuesThenFinishes)
{
    Walker* walker = NewWalker();
    Iterator* it = walker->Walk(2);
    EXPECT_EQ(Iterator::StaticClass(), it->m_Class);
    EXPECT_EQ(0, walker->m_Steps);  // nothing runs before the first MoveNext
    ASSERT_TRUE(it->MoveNext());
    EXPECT_EQ(nullptr, it->get_Current());
    ASSERT_TRUE(it->MoveNext());
    EXPECT_EQ(0, UnboxValue<int32_t>(it->get_Current()));
    ASSERT_TRUE(it->MoveNext());
    EXPECT_EQ(1, UnboxValue<int32_t>(it->get_Current()));
    ASSERT_TRUE(it->MoveNext());
    EXPECT_EQ("done", String::ToUtf8(static_cast<String*>(it->get_Current())));
    EXPECT_FALSE(it->MoveNext());
    EXPECT_TRUE(it->IsFinished());
    // Stepping a finished iterator again is harmless and keeps returning false.
    EXPECT_FALSE(it->MoveNext());
    EXPECT_EQ(2, walker->m_Steps);
    EXPECT_THROW(it->Reset(), ScriptException);
    // Through the IEnumerator interface from C++.
    IEnumerator* e = walker->Walk(0);
    // With a count of 0 the loop is skipped, leaving the null and "done".
    EXPECT_TRUE(e->MoveNext());
    EXPECT_TRUE(e->MoveNext());
    EXPECT_EQ("done", String::ToUtf8(static_cast<String*>(e->get_Current())));
    EXPECT_FALSE(e->MoveNext());
}

TEST(Coroutine, TheEngineStepsItThroughRecords)
{
    Walker* walker = NewWalker();
    Method* walk = Walker::StaticClass()->FindMethod("Walk");
    ASSERT_NE(nullptr, walk);
    EXPECT_EQ(IEnumerator::StaticClass(), walk->m_ReturnType->m_Class);
    int32_t count = 1;
    void* args[] = {&count};
    Object* exception = nullptr;
    Object* it = Invoke(walk, walker, args, &exception);
    ASSERT_NE(nullptr, it);
    EXPECT_TRUE(it->m_Class->IsSubclassOf(IEnumerator::StaticClass()));
    EXPECT_TRUE(it->m_Class->IsSubclassOf(IDisposable::StaticClass()));
    // The interface method is resolved to the one the object's class implements, since the static
    // type here is just Object.
    const Method* moveNext = GetVirtualMethod(it, IEnumerator::StaticClass()->FindMethod("MoveNext"));
    const Method* current = GetVirtualMethod(it, IEnumerator::StaticClass()->FindMethod("get_Current"));
    ASSERT_NE(nullptr, moveNext->m_Thunk);
    std::vector<Object*> seen;
    bool more = false;
    // The comma makes `more`, filled in by Invoke, the loop condition. Walk(1) gives null, 0 and
    // "done", hence three entries.
    while (Invoke(moveNext, it, nullptr, &exception, kInvokePointers, &more), more)
        seen.push_back(Invoke(current, it, nullptr, &exception));
    ASSERT_EQ(3u, seen.size());
    EXPECT_EQ(nullptr, seen[0]);
    EXPECT_EQ(0, UnboxValue<int32_t>(seen[1]));

    // An exception in the body comes back from the step as an object and finishes the iterator.
    Object* failing = Invoke(Walker::StaticClass()->FindMethod("FailAfterOne"), walker, nullptr, &exception);
    Invoke(moveNext, failing, nullptr, &exception, kInvokePointers, &more);
    EXPECT_TRUE(more);
    Invoke(moveNext, failing, nullptr, &exception, kInvokePointers, &more);
    ASSERT_NE(nullptr, exception);
    EXPECT_EQ(InvalidOperationException::StaticClass(), exception->m_Class);
    EXPECT_EQ("walk failed", String::ToUtf8(static_cast<Exception*>(exception)->m_Message));
    // The iterator is finished now, so this step reports no exception and the old one must be gone
    // from the out parameter.
    Invoke(moveNext, failing, nullptr, &exception, kInvokePointers, &more);
    EXPECT_EQ(nullptr, exception);
    EXPECT_FALSE(more);
}

TEST(Coroutine, DisposeAbandonAndReEntry)
{
    Walker* walker = NewWalker();
    g_Destroyed = 0;
    Iterator* guarded = walker->Guarded();
    guarded->MoveNext();
    guarded->Dispose();
    EXPECT_EQ(1, g_Destroyed);
    EXPECT_FALSE(guarded->MoveNext());
    guarded->Dispose();  // twice: nothing

    // Abandoned mid-way: the finalizer destroys the frame on the main thread.
    TestSupport::OnFreshThread([&] {
        // The pointer stays on the other thread's stack, so this test holds no reference that
        // would keep the iterator alive.
        Iterator* abandoned = walker->Guarded();
        abandoned->MoveNext();
    });
    TestSupport::CollectFully();
    // One destruction came from Dispose above and the second from the finalizer.
    EXPECT_EQ(2, g_Destroyed);

    Iterator* self = nullptr;
    self = walker->ReEnter(&self);
    // The inner MoveNext throws inside the body, the promise stores that exception, and the outer
    // MoveNext rethrows it to the caller.
    EXPECT_EQ(InvalidOperationException::StaticClass(), ThrownClass([&] { self->MoveNext(); }));
}

TEST(Coroutine, FramesKeepTheirObjectsAcrossCollections)
{
    uint32_t handle = 0;
    TestSupport::OnFreshThread([&] {
        Iterator* it = Hoard(500);
        it->MoveNext();  // builds the chain, referenced from the frame only
        // The handle keeps the iterator reachable, but the chain is still reachable through the
        // frame alone.
        handle = GCHandleNew(it);
    });
    TestSupport::CollectFully();
    // New objects of the same class would tend to reuse and overwrite the links if they had been
    // freed, which makes a lost chain show up in the walk.
    for (int i = 0; i < 5000; ++i)
        NewObject(Derived::StaticClass());
    Iterator* it = static_cast<Iterator*>(GCHandleTarget(handle));
    ASSERT_TRUE(it->MoveNext());
    // A damaged link makes Hoard yield a string instead, so the class is checked before unboxing.
    ASSERT_EQ(ClassOf<int32_t>(), it->get_Current()->m_Class);
    EXPECT_EQ(-1, UnboxValue<int32_t>(it->get_Current()));
    GCHandleFree(handle);
}
