#pragma once
// The internal-call table: native functions of the engine that script methods call, keyed by
// "Namespace.Class::method". The engine fills it before the runtime starts; a script method
// resolves its function on first use (full name with its parameter list first, then the short
// form) and keeps it in a static slot.
#include <atomic>
#include <cstddef>
#include <type_traits>

namespace Transil {

// Adds or replaces the function registered under the name (no parameter list).
void RegisterInternalCall(const char* name, const void* function) noexcept;
// The function registered under exactly `name`, else under its text before "("; null when neither.
const void* ResolveInternalCall(const char* name) noexcept;
size_t InternalCallCount() noexcept;

// For call sites: resolves into the slot, or logs an error and raises MissingMethodException
// (never a call through null).
void* ResolveInternalCallOrThrow(const char* name, std::atomic<void*>& slot);

}  // namespace Transil

// The native function of an internal call, as a function pointer of the given signature:
//   int32_t id = TRANSIL_INTERNAL_CALL(int32_t(Object*), "VexilEngine.Object::GetInstanceID()")(self);
#define TRANSIL_INTERNAL_CALL(Signature, name)                              \
    ([]() -> std::add_pointer_t<Signature> {                                \
        static std::atomic<void*> s_Slot{nullptr};                          \
        void* function = s_Slot.load(std::memory_order_relaxed);            \
        if (function == nullptr)                                            \
            function = ::Transil::ResolveInternalCallOrThrow(name, s_Slot); \
        return reinterpret_cast<std::add_pointer_t<Signature>>(function);   \
    }())
