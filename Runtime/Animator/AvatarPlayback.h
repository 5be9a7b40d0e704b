#pragma once
// AvatarPlayback: the recorder an animator keeps of its persistent memory. Each recorded frame is a copy of the
// avatar memory (and the controller memory below it) in one block, with its time; the frames are a ring of a
// fixed number of slots, or a sequence that grows, once frame storage is prepared. Seeking finds the frame for a
// time. Nothing in the engine turns recording on: an animator's recorder stays empty unless its owner prepares
// storage and records.
#include "Runtime/Kinetra/Allocator.h"
#include "Runtime/Kinetra/ControllerMemory.h"

#include <vector>

class AvatarPlayback {
public:
    explicit AvatarPlayback(MemoryLabel label);
    virtual ~AvatarPlayback();
    AvatarPlayback(const AvatarPlayback&) = delete;
    AvatarPlayback& operator=(const AvatarPlayback&) = delete;

    // capacity 1 or more: a ring of that many slots; 0 or less: a sequence without bound. Drops the frames.
    void PrepareFrames(SInt32 capacity);
    // A copy of memory, timed the current frame's time plus step (0 for the first); without storage, or when the
    // copy cannot be allocated, the warning "Could not record Animator. Frame allocation has failed.".
    void RecordFrame(const kinetra::AvatarMemory& memory, float step);
    // The frame before the first later than time (the first when none is earlier), or the stop frame when none
    // is later; it becomes the current frame. Null when nothing was recorded.
    const kinetra::AvatarMemory* SeekFrame(float time, float& frameTime);
    // -1 when nothing was recorded.
    float GetCurrentTime() const;
    float GetStopTime() const;
    void Clear();

    SInt32 GetStartIndex() const { return m_Start; }
    SInt32 GetStopIndex() const { return m_Stop; }
    SInt32 GetCurrentIndex() const { return m_Current; }
    SInt32 GetFrameCapacity() const { return m_Capacity; }
    size_t GetFrameCount() const { return m_Frames.size(); }
    const kinetra::AvatarMemory* GetFrame(size_t slot) const
    {
        return slot < m_Frames.size() ? m_Frames[slot].frame : nullptr;
    }
    float GetFrameTime(size_t slot) const { return slot < m_Frames.size() ? m_Frames[slot].time : -1.0f; }

private:
    struct Frame {
        kinetra::AvatarMemory* frame = nullptr;
        float time = 0;
    };
    SInt32 Next(SInt32 index) const { return m_Capacity >= 1 ? (index + 1) % m_Capacity : index + 1; }
    void Release(Frame& frame);

    std::vector<Frame> m_Frames;
    SInt32 m_Capacity = -1;
    SInt32 m_Start = -1;
    SInt32 m_Stop = -1;
    SInt32 m_Current = -1;
    kinetra::memory::KinetraAllocator m_Allocator;
};
