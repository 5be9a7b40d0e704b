/*
 * Records copies of an avatar's memory in slots and finds them again by time. Start, stop and
 * current are slot indices that move together through Next, which wraps in a ring and counts on in
 * a sequence; -1 means nothing is recorded. Storage has to be prepared before recording.
 */
#include "Runtime/Animator/AvatarPlayback.h"

#include "Runtime/Foundation/LogAssert.h"

AvatarPlayback::AvatarPlayback(MemoryLabel label) : m_Allocator(label) {}

// Frames hold bare pointers, so the blocks must be freed by hand while m_Allocator still exists.
AvatarPlayback::~AvatarPlayback() { Clear(); }

void AvatarPlayback::Release(Frame& frame)
{
    if (frame.frame != nullptr)
        kinetra::FreeBlock(frame.frame, m_Allocator);
    frame.frame = nullptr;
}

void AvatarPlayback::Clear()
{
    for (Frame& frame : m_Frames)
        Release(frame);
    m_Frames.clear();
    m_Start = m_Stop = m_Current = -1;
}

void AvatarPlayback::PrepareFrames(SInt32 capacity)
{
    Clear();
    // -1 is kept for "not prepared", so a request for -1 is stored as 0, which also means a
    // growing sequence.
    m_Capacity = capacity == -1 ? 0 : capacity;
    if (m_Capacity >= 1)
        m_Frames.resize(size_t(m_Capacity));
}

void AvatarPlayback::RecordFrame(const kinetra::AvatarMemory& memory, float step)
{
    static const char kFailed[] = "Could not record Animator. Frame allocation has failed.";
    if (m_Capacity == -1) {
        VEXIL_WARNING(kFailed);
        return;
    }
    const float time = m_Start == -1 ? 0.0f : m_Frames[size_t(m_Current)].time + step;
    size_t size = 0;
    kinetra::AvatarMemory* copy = kinetra::CopyAvatarMemory(memory, m_Allocator, size);
    if (copy == nullptr)
        VEXIL_WARNING(kFailed);
    m_Current = Next(m_Current);
    // In a full ring the new frame lands on the oldest, so the start moves on: with 3 slots the
    // fourth frame takes slot 0 and the start becomes 1.
    if (m_Start == m_Current || m_Start == -1)
        m_Start = Next(m_Start);
    m_Stop = m_Current;
    if (m_Capacity >= 1) {
        Frame& slot = m_Frames[size_t(m_Current)];
        Release(slot);
        slot = {copy, time};
    } else {
        m_Frames.push_back({copy, time});
    }
}

const kinetra::AvatarMemory* AvatarPlayback::SeekFrame(float time, float& frameTime)
{
    if (m_Start == -1)
        return nullptr;
    SInt32 result = m_Stop;
    SInt32 previous = m_Start;
    // The step count bounds the walk round the ring.
    for (SInt32 i = m_Start, steps = 0; steps <= SInt32(m_Frames.size()); i = Next(i), ++steps) {
        if (m_Frames[size_t(i)].time > time) {
            result = previous;
            break;
        }
        previous = i;
        if (i == m_Stop)
            break;
    }
    m_Current = result;
    frameTime = m_Frames[size_t(result)].time;
    return m_Frames[size_t(result)].frame;
}

float AvatarPlayback::GetCurrentTime() const { return m_Current == -1 ? -1.0f : m_Frames[size_t(m_Current)].time; }

float AvatarPlayback::GetStopTime() const { return m_Current == -1 ? -1.0f : m_Frames[size_t(m_Stop)].time; }
