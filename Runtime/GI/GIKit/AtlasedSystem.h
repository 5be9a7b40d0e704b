#pragma once
// The engine's GI kit system: the kit writes each output straight into the engine texture of the system's
// lightmap atlas, at the system's rectangle, and the outputs it changed are marked for upload. Several systems of
// one atlas share one AtlasTextureSet, counted by refCount. Without an output provider (tests of the update
// manager alone) a system writes into pixels of its own, as the kit's.
#include "Platform/GIKit/GIKitUpdateManager.h"

#include <atomic>
#include <cstdint>

// The three textures of one atlas (instance IDs, 0 when absent: irradiance, directional irradiance,
// directionality), their dirty bytes and the number of system outputs bound to the set.
struct AtlasTextureSet {
    int32_t textures[3] = {0, 0, 0};
    std::atomic<uint8_t> dirty[3] = {};
    std::atomic<int32_t> refCount{0};
};

// What a system asks of the runtime manager for its outputs.
class GIOutputProvider {
public:
    // The address of the system's first texel of the output in its atlas texture, with one reference taken on the
    // set (stored in set); null and set null when the system has no atlas or its rectangle does not fit.
    virtual uint8_t* GetSystemOutputPixels(const gikit::Guid& system, AtlasTextureSet*& set, int32_t output,
                                           int32_t width, int32_t height) = 0;
    virtual int32_t GetSystemOutputRowBytes(const gikit::Guid& system) = 0;
    virtual void MarkSystemOutputDirty(const gikit::Guid& system, int32_t output) = 0;

protected:
    ~GIOutputProvider() = default;
};

class AtlasedSystem : public gikit::CpuSystem {
public:
    AtlasedSystem(const gikit::RadSystemCore& core, GIOutputProvider* outputs);
    // Releases every bound output: one reference of the set each.
    ~AtlasedSystem() override;

    uint8_t* BindOutput(int32_t output) override;
    uint8_t* GetOutputPixels(int32_t output) const override;
    int32_t GetOutputRowBytes(int32_t output) const override;
    // Every output whose updated flag is set: the flag cleared and the output marked dirty.
    void CommitUpdatedOutputs() override;

    AtlasTextureSet* GetAtlasTextures() const { return m_AtlasTextures; }

private:
    GIOutputProvider* m_Outputs;
    AtlasTextureSet* m_AtlasTextures = nullptr;
    uint8_t* m_OutputPixels[gikit::kOutputCount] = {};
    int32_t m_OutputRowBytes[gikit::kOutputCount] = {};
};
