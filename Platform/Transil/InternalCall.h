#pragma once
// The internal-call table: native functions of the engine that script methods call, keyed by
// "Namespace.Class::method". The engine fills it before the runtime starts; a script method
// resolves its function on first use (full name with its parameter list first, then the short
// form) and keeps it in a static slot.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

namespace Transil {

// Adds or replaces the function registered under the name (no parameter list).
void RegisterInternalCall(const char* name, const void* function) noexcept;
// The function registered under exactly `name`, else under its text before "("; null when neither.
const void* ResolveInternalCall(const char* name) noexcept;
size_t InternalCallCount() noexcept;
// Grows with every registration: a table whose version has not moved holds what it held.
uint64_t InternalCallTableVersion() noexcept;

// For call sites: resolves into the slot, or logs an error and raises MissingMethodException
// (never a call through null).
void* ResolveInternalCallOrThrow(const char* name, std::atomic<void*>& slot);

// Every call site of the program names itself at static initialisation, so the names can be
// checked against the table at start-up, before any is called.
struct InternalCallSite {
    explicit InternalCallSite(const char* name) noexcept;
    const char* m_Name;
    std::atomic<void*> m_Slot{nullptr};
};
// The names of the program's call sites that resolve to no function, in name order.
std::vector<std::string> UnresolvedInternalCalls();
// Logs one error listing every unresolved call site; true when there is none. RuntimeApi's
// Initialize runs it.
bool CheckInternalCalls() noexcept;

// A call-site name as a template argument: one site object per distinct name.
template <size_t N>
struct InternalCallName {
    char m_Text[N];
    constexpr InternalCallName(const char (&text)[N]) noexcept
    {
        for (size_t i = 0; i < N; ++i)
            m_Text[i] = text[i];
    }
};
template <InternalCallName Name>
struct InternalCallSiteOf {
    static inline InternalCallSite s_Site{Name.m_Text};
};

}  // namespace Transil

// The native function of an internal call, as a function pointer of the given signature (the
// name must be a string literal):
//   int32_t id = TRANSIL_INTERNAL_CALL(int32_t(Object*), "VexilEngine.Object::GetInstanceID()")(self);
#define TRANSIL_INTERNAL_CALL(Signature, name)                                           \
    ([]() -> std::add_pointer_t<Signature> {                                             \
        ::Transil::InternalCallSite& site = ::Transil::InternalCallSiteOf<name>::s_Site; \
        void* function = site.m_Slot.load(std::memory_order_relaxed);                    \
        if (function == nullptr)                                                         \
            function = ::Transil::ResolveInternalCallOrThrow(site.m_Name, site.m_Slot);  \
        return reinterpret_cast<std::add_pointer_t<Signature>>(function);                \
    }())
