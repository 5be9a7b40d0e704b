/*
 * Joins C++20 coroutines to the script iterator protocol. Calling an Enumerator function allocates
 * its frame on the collected heap and makes an Iterator that points at the still suspended body.
 * MoveNext resumes that frame, and the promise writes each yielded value into the iterator. The
 * frame is destroyed when the body ends, on Dispose or by the finalizer, and a null m_Frame marks
 * the iterator finished in all three cases.
 */
#include "Platform/Transil/Coroutine.h"

#include "Platform/Transil/Exception.h"
#include "Platform/Transil/Heap.h"
#include "Platform/Transil/Log.h"

namespace Transil {

TRANSIL_DEFINE_CLASS(Iterator, "Transil", "Iterator", "mscorlib", Object)
{
    b.Interface<IEnumerator>().Interface<IDisposable>().Flags(kClassSealed);
    TRANSIL_FIELD(m_Current).Flags(kFieldPrivate | kFieldNotSerialized);
    TRANSIL_FIELD(m_Frame).Flags(kFieldPrivate | kFieldNotSerialized);
    TRANSIL_FIELD(m_State).Flags(kFieldPrivate | kFieldNotSerialized);
    TRANSIL_METHOD(MoveNext);
    TRANSIL_METHOD(get_Current);
    TRANSIL_METHOD(Reset);
    TRANSIL_METHOD(Dispose);
}

namespace {

using Handle = std::coroutine_handle<Enumerator::promise_type>;

// An abandoned iterator: destroy its frame so the locals' destructors run. Unordered, since the
// frame and the iterator refer to each other.
void FinalizeIterator(void* object, void*)
{
    Iterator* iterator = static_cast<Iterator*>(object);
    if (iterator->m_Frame == nullptr)
        return;
    try {
        void* frame = iterator->m_Frame;
        // Cleared before destroy, so a destructor in the frame that reaches this iterator finds it
        // already finished.
        iterator->m_Frame = nullptr;
        Handle::from_address(frame).destroy();
    } catch (...) {
        LogError("Destroying an abandoned iterator threw");
    }
}

}  // namespace

void* Enumerator::promise_type::operator new(size_t size)
{
    void* frame = Heap::Allocate(size);
    if (frame == nullptr)
        ThrowOutOfMemory();
    return frame;
}

void Enumerator::promise_type::operator delete(void* frame) noexcept { Heap::FreeEarly(frame); }

Enumerator Enumerator::promise_type::get_return_object()
{
    Iterator* iterator = static_cast<Iterator*>(NewObject(Iterator::StaticClass()));
    iterator->m_Frame = Handle::from_promise(*this).address();
    m_Iterator = iterator;
    // The body has not started yet, so an iterator that is never stepped also gets its frame
    // destroyed.
    Heap::RegisterFinalizer(iterator, &FinalizeIterator, nullptr, true);
    return Enumerator(iterator);
}

bool Iterator::MoveNext()
{
    if (m_Frame == nullptr)
        return false;
    if (m_State == kRunning)
        ThrowInvalidOperation("The iterator is already running.");
    Handle handle = Handle::from_address(m_Frame);
    m_State = kRunning;
    handle.resume();
    // Reached even when the body throws, because unhandled_exception stores the exception and
    // resume returns normally.
    m_State = kSuspended;
    if (!handle.done())
        return true;
    // The promise lives inside the frame, so the exception must be moved out before destroy and
    // rethrown after it.
    std::exception_ptr exception = std::move(handle.promise().m_Exception);
    m_Frame = nullptr;
    m_Current = nullptr;
    handle.destroy();
    if (exception)
        std::rethrow_exception(exception);
    return false;
}

void Iterator::Reset() { ThrowNotSupported(); }

void Iterator::Dispose()
{
    if (m_Frame == nullptr)
        return;
    // Destroying a coroutine that is not suspended is undefined behaviour, so a body that disposes
    // its own iterator gets an exception.
    if (m_State == kRunning)
        ThrowInvalidOperation("The iterator is running.");
    void* frame = m_Frame;
    m_Frame = nullptr;
    m_Current = nullptr;
    Handle::from_address(frame).destroy();
}

}  // namespace Transil
