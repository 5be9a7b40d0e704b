#pragma once
// GPU fences over whole frames, and the pacing that a run whose present never waits keeps with them. A present
// that swaps waits for the GPU itself; one that only counts (a headless run on a virtual screen) does not, and
// while the GPU (the software rasteriser) is slower than the loop, every frame the loop issues piles up in its
// queue with the buffers it draws from. With a limit set, the OpenGL ES device ends each present with a fence and
// waits on the one before last, on the device's own thread (behind the threaded front too, whose worker presents).
// The fences stay out of GfxDevice's operations, whose slots the threaded front forwards by position.
#include "Runtime/Serialization/SerializationTypes.h"

#include <cstddef>
#include <deque>

class GfxFrameFences {
public:
    // A fence after every command issued so far; never 0.
    virtual UInt32 InsertFrameFence() = 0;
    // Returns once the GPU has passed the fence, and forgets it with every older one; at once for a fence already
    // passed or unknown. Raises no GL error.
    virtual void WaitOnFrameFence(UInt32 fence) = 0;

protected:
    ~GfxFrameFences() = default;
};

// A fence a frame, waiting on the one before last: once EndFrame returns, the GPU may still be on the frame just
// ended while the loop issues the next, never further behind. At most framesInFlight fences are outstanding at
// any time, the one just inserted counted.
class GfxFramePacer {
public:
    void EndFrame(GfxFrameFences& fences, size_t framesInFlight);
    // Forgets the fences without waiting (the context that made them is gone).
    void Reset() { m_Fences.clear(); }
    size_t GetOutstandingFenceCount() const { return m_Fences.size(); }

private:
    std::deque<UInt32> m_Fences;  // the oldest first
};

// The frames a present may leave the GPU behind (2 for a headless run, whose present only counts); 0, the
// default: no pacing. Set before the device presents; read on the device's thread.
void SetGfxFramesInFlightLimit(size_t frames);
size_t GetGfxFramesInFlightLimit();
