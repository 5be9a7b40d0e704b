#pragma once
// The device's per-frame counters: draws, the two batching groups, render-target and state changes, and the
// frame's timing. Two per device: the current one and a saved copy.
#include "Runtime/Serialization/SerializationTypes.h"

// Batches with the objects, primitives and vertices drawn through them.
struct GfxBatchStats {
    SInt32 batches = 0;
    SInt32 objects = 0;
    SInt32 primitives = 0;
    SInt32 vertices = 0;

    void Add(SInt32 batchCount, SInt32 objectCount, SInt32 primitiveCount, SInt32 vertexCount);
};

class GfxDeviceStats {
public:
    GfxDeviceStats();
    // A negative byte count or sample count leaves the stored one unchanged. Also stores the screen-memory
    // estimate width x height x (B + max(samples, 1) x (A + C)).
    virtual void SetScreenParams(SInt32 width, SInt32 height, SInt32 bytesA, SInt32 bytesB, SInt32 bytesC,
                                 SInt32 samples);
    virtual ~GfxDeviceStats();

    // Zeroes the per-frame counters; the screen parameters and the accumulated time stay.
    void ResetFrame();
    void BeginFrame();
    void EndFrame();
    // Counters and times, without the screen parameters.
    void CopyCountersFrom(const GfxDeviceStats& other);

    // Draws: calls with the primitives and vertices they drew, and the objects behind them.
    SInt32 drawCalls = 0;
    SInt32 drawPrimitives = 0;
    SInt32 drawVertices = 0;
    SInt32 drawObjects = 0;
    GfxBatchStats dynamicBatching;  // also where particle systems report (AddStaticBatchingStats)
    UInt64 dynamicBatchingTicks = 0;
    GfxBatchStats batching;  // AddBatchingStats
    SInt32 renderTargetChanges = 0;
    SInt32 statCounter = 0;  // IncrementStatCounter
    SInt32 stateChanges = 0;
    SInt32 renderTextureGrabs = 0;  // copies of the current target into render textures
    bool insideFrame = false;
    UInt64 frameStartTicks = 0;
    UInt64 frameTicks = 0;  // accumulated over the frames between resets of the time
    // Bytes of the render textures whose surfaces exist: kept across frames.
    SInt64 renderTextureBytes = 0;

    SInt32 GetScreenWidth() const { return m_ScreenWidth; }
    SInt32 GetScreenHeight() const { return m_ScreenHeight; }
    SInt64 GetScreenBytes() const { return m_ScreenBytes; }

private:
    SInt32 m_ScreenWidth = 64;
    SInt32 m_ScreenHeight = 64;
    SInt32 m_BytesA = 4;
    SInt32 m_BytesB = 4;
    SInt32 m_BytesC = 4;
    SInt32 m_Samples = 0;
    SInt64 m_ScreenBytes = 49152;
};
