/*
 * Tallies a frame's draws, batches and state changes, times the frame between BeginFrame and
 * EndFrame, and estimates the screen's memory. ResetFrame zeroes the tallies but not the running
 * total of ticks, which EndFrame adds to.
 */
#include "Runtime/GraphicsDevice/GfxDeviceStats.h"

#include "Runtime/Foundation/ProcessorTicks.h"

#include <algorithm>

void GfxBatchStats::Add(SInt32 batchCount, SInt32 objectCount, SInt32 primitiveCount, SInt32 vertexCount)
{
    batches += batchCount;
    objects += objectCount;
    primitives += primitiveCount;
    vertices += vertexCount;
}

GfxDeviceStats::GfxDeviceStats() = default;
GfxDeviceStats::~GfxDeviceStats() = default;

void GfxDeviceStats::SetScreenParams(SInt32 width, SInt32 height, SInt32 bytesA, SInt32 bytesB, SInt32 bytesC,
                                     SInt32 samples)
{
    m_ScreenWidth = width;
    m_ScreenHeight = height;
    if (bytesA >= 0)
        m_BytesA = bytesA;
    if (bytesB >= 0)
        m_BytesB = bytesB;
    if (bytesC >= 0)
        m_BytesC = bytesC;
    if (samples >= 0)
        m_Samples = samples;
    // B is counted once, A and C once per sample. With the defaults, 64 x 64 x (4 + 1 x (4 + 4)) =
    // 49152, the member's initial value. The cast comes first so that the product is worked out in
    // 64 bits.
    m_ScreenBytes = SInt64(width) * height * (m_BytesB + SInt64(std::max(m_Samples, 1)) * (m_BytesA + m_BytesC));
}

void GfxDeviceStats::ResetFrame()
{
    drawCalls = drawPrimitives = drawVertices = drawObjects = 0;
    dynamicBatching = GfxBatchStats();
    dynamicBatchingTicks = 0;
    batching = GfxBatchStats();
    renderTargetChanges = statCounter = stateChanges = renderTextureGrabs = 0;
}

void GfxDeviceStats::BeginFrame()
{
    insideFrame = true;
    frameStartTicks = GetProcessorTicks();
}

void GfxDeviceStats::EndFrame()
{
    insideFrame = false;
    // BeginFrame must have run first: the start mark is not cleared here.
    frameTicks += GetProcessorTicks() - frameStartTicks;
}

void GfxDeviceStats::CopyCountersFrom(const GfxDeviceStats& other)
{
    // A new counter has to be added by hand here and in ResetFrame. renderTextureBytes is not
    // copied, so the destination keeps its own.
    drawCalls = other.drawCalls;
    drawPrimitives = other.drawPrimitives;
    drawVertices = other.drawVertices;
    drawObjects = other.drawObjects;
    dynamicBatching = other.dynamicBatching;
    dynamicBatchingTicks = other.dynamicBatchingTicks;
    batching = other.batching;
    renderTargetChanges = other.renderTargetChanges;
    statCounter = other.statCounter;
    stateChanges = other.stateChanges;
    renderTextureGrabs = other.renderTextureGrabs;
    insideFrame = other.insideFrame;
    frameStartTicks = other.frameStartTicks;
    frameTicks = other.frameTicks;
}
