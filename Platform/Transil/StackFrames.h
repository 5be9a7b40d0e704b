#pragma once
// The per-thread record of script frames that stack traces are made from. Invoke thunks push the
// method they call; script code may push its own frames with FrameScope. A frame must not span a
// coroutine suspension (push and pop within one resumption).
#include <cstdint>
#include <string>
#include <vector>

namespace Transil {

struct Method;
struct Object;

constexpr int32_t kMaxRecordedFrames = 512;  // deeper frames are counted, not recorded

struct FrameStack {
    const Method* m_Frames[kMaxRecordedFrames];
    int32_t m_Depth;
};
extern constinit thread_local FrameStack t_ScriptFrames;

class FrameScope {
public:
    explicit FrameScope(const Method* method) noexcept
    {
        FrameStack& stack = t_ScriptFrames;
        m_Depth = stack.m_Depth++;
        if (m_Depth < kMaxRecordedFrames)
            stack.m_Frames[m_Depth] = method;
    }
    ~FrameScope() { t_ScriptFrames.m_Depth = m_Depth; }
    FrameScope(const FrameScope&) = delete;
    FrameScope& operator=(const FrameScope&) = delete;
    int32_t Depth() const noexcept { return m_Depth; }

private:
    int32_t m_Depth;
};

// The current frames, innermost first, skipping the `skip` innermost ones.
std::vector<const Method*> CurrentStackFrames(int32_t skip = 0);
int32_t CurrentStackDepth() noexcept;

// One line per frame: "Namespace.Class:Method(ParamType, ParamType)\n" (no namespace: no dot).
std::string FormatStackFrames(const std::vector<const Method*>& frames);
std::string FormatStackFrame(const Method* method);

// Inside a catch block of an invoke thunk: the script exception object for the exception in
// flight (C++ exceptions that are not script exceptions are turned into one), its stack trace cut
// to the frames from the throw up to the catching frame at `catchDepth`.
Object* ExceptionObjectFromCurrent(int32_t catchDepth) noexcept;

}  // namespace Transil
