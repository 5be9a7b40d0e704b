#pragma once
// Iterator coroutines: a method returning Enumerator is a C++20 coroutine and its IEnumerator.
// Each `co_yield` sets Current and suspends; MoveNext resumes. The coroutine frame is allocated on
// the collected heap, so script objects held in its locals and parameters survive collections.
//
//   Transil::Enumerator Player::Blink(int32_t times) {
//       for (int32_t i = 0; i < times; ++i) {
//           co_yield Transil::New<WaitForSeconds>(0.5f);   // any object, or nullptr
//           co_yield i;                                    // values are boxed
//       }
//   }
//
// Locals should be script objects or plain data: a frame that is never finished is destroyed by a
// finalizer on the main thread, so other destructors run late. A FrameScope must not span a
// co_yield.
#include <coroutine>
#include <exception>

#include "Platform/Transil/CoreClasses.h"

namespace Transil {

// The IEnumerator object of an iterator coroutine (System.Collections.IEnumerator, IDisposable).
struct Iterator : IEnumerator {
    TRANSIL_CLASS(Iterator);
    Object* m_Current;  // 16
    void* m_Frame;      // 24: the coroutine frame; null once finished or disposed
    int32_t m_State;    // 32: kSuspended, kRunning

    enum : int32_t { kSuspended = 0, kRunning = 1 };

    // Runs to the next co_yield: true when it yielded, false when the body finished. An exception
    // of the body finishes the iterator and propagates. Re-entering a running iterator raises
    // InvalidOperationException.
    bool MoveNext();
    Object* get_Current() { return m_Current; }
    [[noreturn]] void Reset();  // NotSupportedException, as for compiler-made iterators
    void Dispose();             // finishes the iterator, destroying the frame's locals
    bool IsFinished() const noexcept { return m_Frame == nullptr; }
};

class Enumerator {
public:
    struct promise_type {
        Iterator* m_Iterator = nullptr;
        std::exception_ptr m_Exception;

        static void* operator new(size_t size);
        static void operator delete(void* frame) noexcept;
        Enumerator get_return_object();
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        std::suspend_always yield_value(std::nullptr_t) noexcept
        {
            m_Iterator->m_Current = nullptr;
            return {};
        }
        template <class T>
        std::suspend_always yield_value(T* object) noexcept
        {
            static_assert(std::is_base_of_v<Object, T>, "yield script objects, null or values");
            m_Iterator->m_Current = object;
            return {};
        }
        template <class T>
        std::suspend_always yield_value(const Ref<T>& object) noexcept
        {
            m_Iterator->m_Current = object.Get();
            return {};
        }
        template <class T, class = std::enable_if_t<!std::is_pointer_v<T>>>
        std::suspend_always yield_value(const T& value)
        {
            m_Iterator->m_Current = BoxValue(value);
            return {};
        }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { m_Exception = std::current_exception(); }
    };

    explicit Enumerator(Iterator* iterator) noexcept : m_Iterator(iterator) {}
    Iterator* Get() const noexcept { return m_Iterator; }
    operator Iterator*() const noexcept { return m_Iterator; }
    operator IEnumerator*() const noexcept { return m_Iterator; }
    operator Object*() const noexcept { return m_Iterator; }

    // A recorded iterator method's declared return type is exactly IEnumerator.
    static Class* StaticClass() noexcept { return IEnumerator::StaticClass(); }
    Object* TransilToObject() const noexcept { return m_Iterator; }

private:
    Iterator* m_Iterator;
};

}  // namespace Transil
