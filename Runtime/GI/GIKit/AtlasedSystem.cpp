/*
 * Places a GI system's outputs inside shared atlas textures. BindOutput fetches an output's
 * address and row size from the provider once, the getters answer from these stored values, and
 * CommitUpdatedOutputs reports the changed outputs. Without a provider, binding and the getters
 * fall back to the base class.
 */
#include "Runtime/GI/GIKit/AtlasedSystem.h"

#include "Runtime/GI/GIKit/GITextures.h"

AtlasedSystem::AtlasedSystem(const gikit::RadSystemCore& core, GIOutputProvider* outputs)
    : gikit::CpuSystem(core), m_Outputs(outputs)
{
}

AtlasedSystem::~AtlasedSystem()
{
    for (int32_t i = 0; i < gikit::kOutputCount; ++i) {
        // A non-null pixel pointer stands for one reference taken, so exactly the bound outputs
        // give one back.
        if (m_AtlasTextures && m_OutputPixels[i])
            m_AtlasTextures->refCount.fetch_sub(1, std::memory_order_seq_cst);
        m_OutputPixels[i] = nullptr;
        m_OutputRowBytes[i] = 0;
        m_OutputUpdated[i] = 0;
    }
}

uint8_t* AtlasedSystem::BindOutput(int32_t output)
{
    CheckGITextureThread();
    if (!m_Outputs)
        return gikit::CpuSystem::BindOutput(output);
    // A bound output returns its stored address; asking the provider again would take a second
    // reference.
    if (output < 0 || output >= gikit::kOutputCount || m_OutputPixels[output])
        return output >= 0 && output < gikit::kOutputCount ? m_OutputPixels[output] : nullptr;
    AtlasTextureSet* set = nullptr;
    uint8_t* pixels = m_Outputs->GetSystemOutputPixels(GetGuid(), set, output, GetOutputWidth(), GetOutputHeight());
    if (!pixels)
        return nullptr;
    // Stored only on success: a refusal leaves set null, and outputs bound earlier still need the
    // old pointer for their release.
    m_AtlasTextures = set;
    m_OutputRowBytes[output] = m_Outputs->GetSystemOutputRowBytes(GetGuid());
    m_OutputPixels[output] = pixels;
    return pixels;
}

uint8_t* AtlasedSystem::GetOutputPixels(int32_t output) const
{
    if (!m_Outputs)
        return gikit::CpuSystem::GetOutputPixels(output);
    return output >= 0 && output < gikit::kOutputCount ? m_OutputPixels[output] : nullptr;
}

int32_t AtlasedSystem::GetOutputRowBytes(int32_t output) const
{
    if (!m_Outputs)
        return gikit::CpuSystem::GetOutputRowBytes(output);
    return output >= 0 && output < gikit::kOutputCount ? m_OutputRowBytes[output] : 0;
}

void AtlasedSystem::CommitUpdatedOutputs()
{
    CheckGITextureThread();
    for (int32_t i = 0; i < gikit::kOutputCount; ++i) {
        if (m_OutputUpdated[i] == 0)
            continue;
        m_OutputUpdated[i] = 0;
        if (m_Outputs)
            m_Outputs->MarkSystemOutputDirty(GetGuid(), i);
    }
}
