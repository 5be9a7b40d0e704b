#include "Runtime/GraphicsDevice/GfxFrameFences.h"

#include <algorithm>
#include <atomic>

namespace {
std::atomic<size_t> s_FramesInFlightLimit{0};
}

void GfxFramePacer::EndFrame(GfxFrameFences& fences, size_t framesInFlight)
{
    m_Fences.push_back(fences.InsertFrameFence());
    // The frame just ended may still run on the GPU while the next one is issued: wait on the ones before it.
    while (m_Fences.size() >= std::max<size_t>(1, framesInFlight)) {
        fences.WaitOnFrameFence(m_Fences.front());
        m_Fences.pop_front();
    }
}

void SetGfxFramesInFlightLimit(size_t frames) { s_FramesInFlightLimit.store(frames, std::memory_order_relaxed); }

size_t GetGfxFramesInFlightLimit() { return s_FramesInFlightLimit.load(std::memory_order_relaxed); }
