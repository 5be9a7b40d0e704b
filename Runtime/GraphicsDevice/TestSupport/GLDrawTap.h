#pragma once
// A tap on the device's clears and draws, for rigs that record what a frame submits: while a tap lives, every
// glClear, glDrawArrays and glDrawElements the device makes through its GL function table calls the listener
// first, on the device's thread with its context current, with the call's arguments; the call then goes on as it
// would. The listener may query GL (and must leave its state as it found it). One tap at a time; make it after
// the device is created.
#include <cstdint>

class GLDrawTapListener {
public:
    virtual ~GLDrawTapListener() = default;
    virtual void OnClear(uint32_t mask) = 0;
    virtual void OnDrawArrays(uint32_t mode, int32_t first, int32_t count) = 0;
    // indices: the offset into the bound element buffer, or the client's indices when none is bound.
    virtual void OnDrawElements(uint32_t mode, int32_t count, uint32_t type, const void* indices) = 0;
};

class GLDrawTap {
public:
    explicit GLDrawTap(GLDrawTapListener& listener);
    ~GLDrawTap();
    GLDrawTap(const GLDrawTap&) = delete;
    GLDrawTap& operator=(const GLDrawTap&) = delete;

    // False when another tap was live: this one then taps nothing.
    bool IsInstalled() const { return m_Installed; }

private:
    bool m_Installed = false;
};
