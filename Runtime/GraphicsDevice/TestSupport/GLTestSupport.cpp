/*
 * Turns GL errors into test failures and counts the calls made through g_GL. The debug callback
 * either uses up an open expectation or fails the running test, and ExpectGLErrors sets and
 * restores the two counters it works with. The call counter replaces each non-null table entry
 * with a wrapper that raises that entry's count and forwards to the saved original. All of this is
 * file-wide state: expectations nest by saving the outer values, while call counters must not
 * overlap.
 */
#include "Runtime/GraphicsDevice/TestSupport/GLTestSupport.h"

#include "Runtime/GraphicsDevice/GLES/Internal/GLFunctionTable.h"

#include <EGL/egl.h>
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstring>

namespace {

// ---- Errors ----

int s_ExpectedErrors = 0;  // open expectations still to be met
int s_SeenExpected = 0;

void GL_APIENTRY OnDebugMessage(GLenum source, GLenum type, GLuint id, GLenum severity, GLsizei length,
                                const GLchar* message, const void*)
{
    if (type != GL_DEBUG_TYPE_ERROR_KHR)
        return;
    // With one error expected and two raised, the first is absorbed here and the second reaches
    // the failure below.
    if (s_ExpectedErrors > 0) {
        --s_ExpectedErrors;
        ++s_SeenExpected;
        return;
    }
    ADD_FAILURE() << "GL error (source " << source << ", id " << id << ", severity " << severity
                  << "): " << std::string(message, length > 0 ? size_t(length) : std::strlen(message));
}

// ---- Counting ----

constexpr size_t kEntries = kGLFunctionTableEntryCount;
std::array<void*, kEntries> s_Originals{};
std::array<std::atomic<uint64_t>, kEntries> s_Counts{};
const char* s_Names[kEntries] = {};
bool s_Counting = false;

template <size_t Index, class Function>
struct CountingEntry;
// Matching on the pointer type recovers the result and argument types, so Call has the signature
// of the entry it replaces. Index gives entries of the same signature separate functions and
// counts.
template <size_t Index, class Result, class... Args>
struct CountingEntry<Index, Result (*)(Args...)> {
    static Result Call(Args... args)
    {
        s_Counts[Index].fetch_add(1, std::memory_order_relaxed);
        return reinterpret_cast<Result (*)(Args...)>(s_Originals[Index])(args...);
    }
};

// Views the table as an array of pointers, which requires it to hold nothing but pointers of this
// size.
void** Entries() { return reinterpret_cast<void**>(&g_GL); }

template <size_t Index, class Function>
void Wrap(const char* name)
{
    s_Names[Index] = name;
    void*& entry = Entries()[Index];
    s_Originals[Index] = entry;
    // A null entry stays null, so code that tests for an entry's presence still gets the same
    // answer.
    if (entry != nullptr)
        entry = reinterpret_cast<void*>(&CountingEntry<Index, Function>::Call);
}

}  // namespace

void InstallGLErrorCallback()
{
    auto callback = reinterpret_cast<PFNGLDEBUGMESSAGECALLBACKKHRPROC>(eglGetProcAddress("glDebugMessageCallbackKHR"));
    ASSERT_NE(callback, nullptr);
    glEnable(GL_DEBUG_OUTPUT_KHR);
    // Synchronous output runs the callback inside the GL call that failed, so the error is
    // reported in the test that made it.
    glEnable(GL_DEBUG_OUTPUT_SYNCHRONOUS_KHR);
    callback(&OnDebugMessage, nullptr);
}

void UninstallGLErrorCallback()
{
    auto callback = reinterpret_cast<PFNGLDEBUGMESSAGECALLBACKKHRPROC>(eglGetProcAddress("glDebugMessageCallbackKHR"));
    if (callback != nullptr)
        callback(nullptr, nullptr);
    glDisable(GL_DEBUG_OUTPUT_SYNCHRONOUS_KHR);
    glDisable(GL_DEBUG_OUTPUT_KHR);
}

ExpectGLErrors::ExpectGLErrors(int count)
    : m_Expected(count), m_Previous(s_ExpectedErrors), m_PreviousSeen(s_SeenExpected)
{
    s_ExpectedErrors = count;
    s_SeenExpected = 0;
}

ExpectGLErrors::~ExpectGLErrors()
{
    // Catches too few errors; one too many has already failed in the callback.
    EXPECT_EQ(s_SeenExpected, m_Expected) << "GL errors provoked on purpose";
    s_ExpectedErrors = m_Previous;
    s_SeenExpected = m_PreviousSeen;
}

int ExpectGLErrors::Seen() const { return s_SeenExpected; }

GLCallCounter::GLCallCounter()
{
    EXPECT_FALSE(s_Counting) << "one counting layer at a time";
    s_Counting = true;
    // The counts are statics and would otherwise carry over from an earlier counter.
    Reset();
// The byte offset over the pointer size is the entry's index: with 8-byte pointers, offset 24 is
// entry 3.
#define VEXIL_WRAP_CORE(name) Wrap<offsetof(GLFunctionTable, name) / sizeof(void*), decltype(g_GL.name)>(#name);
#define VEXIL_WRAP_VERSION(name, type) VEXIL_WRAP_CORE(name)
    VEXIL_GL_CORE_ENTRIES(VEXIL_WRAP_CORE)
    VEXIL_WRAP_CORE(glMapBuffer)
    VEXIL_GL_VERSION_ENTRIES(VEXIL_WRAP_VERSION)
#undef VEXIL_WRAP_CORE
#undef VEXIL_WRAP_VERSION
}

GLCallCounter::~GLCallCounter()
{
    for (size_t i = 0; i < kEntries; ++i)
        if (s_Originals[i] != nullptr)
            Entries()[i] = s_Originals[i];
    s_Counting = false;
}

uint64_t GLCallCounter::Count(const char* name) const
{
    for (size_t i = 0; i < kEntries; ++i)
        if (s_Names[i] != nullptr && std::strcmp(s_Names[i], name) == 0)
            return s_Counts[i].load(std::memory_order_relaxed);
    return 0;
}

std::string GLCallCounter::Summary() const
{
    std::string text;
    for (size_t i = 0; i < kEntries; ++i) {
        const uint64_t count = s_Counts[i].load(std::memory_order_relaxed);
        if (s_Names[i] != nullptr && count != 0)
            text += std::string(s_Names[i]) + " " + std::to_string(count) + "\n";
    }
    return text;
}

uint64_t GLCallCounter::Total() const
{
    uint64_t total = 0;
    for (const auto& count : s_Counts)
        total += count.load(std::memory_order_relaxed);
    return total;
}

void GLCallCounter::Reset()
{
    for (auto& count : s_Counts)
        count.store(0, std::memory_order_relaxed);
}
