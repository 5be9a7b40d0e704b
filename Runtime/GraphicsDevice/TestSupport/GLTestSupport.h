#pragma once
// The OpenGL ES side of the device tests: a synchronous KHR_debug callback that fails the running test on any
// GL error, scoped expectations for errors a test provokes on purpose, and a counting layer over every entry
// of the device's GL function table.
#include <cstddef>
#include <cstdint>
#include <string>

// Installs the debug callback on the current context (KHR_debug, synchronous output); errors fail the test
// unless an expectation is open. Uninstall before the context goes.
void InstallGLErrorCallback();
void UninstallGLErrorCallback();

// While it lives, the next count GL errors are expected instead of failing the test; fewer or more fail it.
class ExpectGLErrors {
public:
    explicit ExpectGLErrors(int count = 1);
    ~ExpectGLErrors();
    ExpectGLErrors(const ExpectGLErrors&) = delete;
    ExpectGLErrors& operator=(const ExpectGLErrors&) = delete;

    int Seen() const;

private:
    int m_Expected;
    int m_Previous;
    int m_PreviousSeen;
};

// Wraps every non-null entry of the GL function table with a counter while it lives (the table must be
// filled: install after the device is created). Counts are per entry name.
class GLCallCounter {
public:
    GLCallCounter();
    ~GLCallCounter();
    GLCallCounter(const GLCallCounter&) = delete;
    GLCallCounter& operator=(const GLCallCounter&) = delete;

    uint64_t Count(const char* name) const;  // 0 for an unknown name
    uint64_t Total() const;
    // "name count" of every entry called, one a line: for failure messages.
    std::string Summary() const;
    void Reset();
};
