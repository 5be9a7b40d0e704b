/*
 * Writes the shader values that change from object to object, each to the device's built-in
 * parameters and to the property block of the render loop's target. The setters that write to a
 * target flush its pending batch first, so draws already collected keep the old values. A state's
 * Init binds it to a target and applies defaults, so that state, device and block agree; it must
 * run before the lightmap functions, which use the stored target unchecked. The LOD fade and the
 * device-only scale-offset bypass the block and flush nothing.
 */
#include "Runtime/Renderers/PerObjectShaderProperties.h"

#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/Renderers/BaseRenderer.h"
#include "Runtime/Shaders/BuiltinShaderParams.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/MaterialPropertyBlock.h"
#include "Runtime/Shaders/ShaderKeywords.h"

#include <cmath>

namespace {

// The names written here, interned once (interned IDs never change for the process).
struct PerObjectNames {
    FastPropertyName lightmapST, dynamicLightmapST;
    FastPropertyName sh[7];  // SHAr, SHAg, SHAb, SHBr, SHBg, SHBb, SHC
    FastPropertyName specCube[2], specCubeHDR[2], specCubeBoxMax[2], specCubeBoxMin[2], specCubePosition[2];

    PerObjectNames()
    {
        lightmapST = FastPropertyName::FromString("vexil_LightmapST");
        dynamicLightmapST = FastPropertyName::FromString("vexil_DynamicLightmapST");
        const char* const shNames[7] = {"vexil_SHAr", "vexil_SHAg", "vexil_SHAb", "vexil_SHBr",
                                        "vexil_SHBg", "vexil_SHBb", "vexil_SHC"};
        for (int i = 0; i < 7; ++i)
            sh[i] = FastPropertyName::FromString(shNames[i]);
        specCube[0] = FastPropertyName::FromString("vexil_SpecCube0");
        specCube[1] = FastPropertyName::FromString("vexil_SpecCube1");
        specCubeHDR[0] = FastPropertyName::FromString("vexil_SpecCube0_HDR");
        specCubeHDR[1] = FastPropertyName::FromString("vexil_SpecCube1_HDR");
        specCubeBoxMax[0] = FastPropertyName::FromString("vexil_SpecCube0_BoxMax");
        specCubeBoxMax[1] = FastPropertyName::FromString("vexil_SpecCube1_BoxMax");
        specCubeBoxMin[0] = FastPropertyName::FromString("vexil_SpecCube0_BoxMin");
        specCubeBoxMin[1] = FastPropertyName::FromString("vexil_SpecCube1_BoxMin");
        specCubePosition[0] = FastPropertyName::FromString("vexil_SpecCube0_ProbePosition");
        specCubePosition[1] = FastPropertyName::FromString("vexil_SpecCube1_ProbePosition");
    }
};

const PerObjectNames& Names()
{
    // Built on the first call rather than during static initialisation, and only once even if
    // threads race to it.
    static const PerObjectNames names;
    return names;
}

// -1 means not registered yet. SetupLODFade tests only this one, so both must be registered
// together.
int s_LODFadeCrossfade = -1;
int s_LODFadePercentage = -1;

// Into the device's built-in vector (when there is a device) and the per-object block.
void WriteVector(PerObjectPropertyTarget& target, FastPropertyName name, const Vector4f& value)
{
    // A name that is not built in, or a run without a device, still reaches the block below.
    if (name.IsBuiltinVector() && IsGfxDevice())
        GetGfxDevice().GetBuiltinParamValues().SetVectorParam(name.BuiltinIndex(), value);
    MaterialPropertyBlock& block = target.GetPerObjectProperties();
    const float components[4] = {value.x, value.y, value.z, value.w};
    for (int i = 0; i < 4; ++i)
        block.SetVectorComponent(name, 4, i, components[i]);
}

void WriteCubemap(PerObjectPropertyTarget& target, FastPropertyName name, TextureID cubemap)
{
    if (name.IsBuiltinTexture() && IsGfxDevice())
        GetGfxDevice()
            .GetBuiltinParamValues()
            .GetTexEnvParam(name.BuiltinIndex())
            ->SetTexture(cubemap, kTexDimCUBE, nullptr, nullptr);
    // The cast through uint32_t keeps the upper 32 bits of the stored value zero.
    target.GetPerObjectProperties().AppendTexture(name, kTexDimCUBE, uint64_t(uint32_t(cubemap)));
}

}  // namespace

void LightProbeState::Init(PerObjectPropertyTarget& batchTarget, void* loopData)
{
    target = &batchTarget;
    data = loopData;
    for (int i = 0; i < kSHCoefficientCount; ++i) {
        applied[i] = 0.0f;
        compare[i] = 0.0f;
    }
    // Zero coefficients still leave one non-zero component, the fixed 1 in the w of SHC.
    SetupLightProbeProperties(batchTarget, applied);
}

void ReflectionProbeState::Init(PerObjectPropertyTarget& batchTarget, void* loopData)
{
    probes[0] = Probe();
    probes[1] = Probe();
    blend = 0.0f;
    data = loopData;
    target = &batchTarget;
    // Comes last because it reads the probes and blend cleared above.
    SetupReflectionProbeProperties(batchTarget, *this);
}

void LightmapSTState::Init(PerObjectPropertyTarget& batchTarget, void* loopData)
{
    target = &batchTarget;
    data = loopData;
    defaultsSet = false;
    // Writes whatever the flag says and then sets it, so the first draw without a lightmap finds
    // the defaults in place.
    ResetLightmapScaleOffset(*this);
}

void RegisterLODFadeKeywords()
{
    s_LODFadePercentage = GetOrCreateShaderKeyword("LOD_FADE_PERCENTAGE");
    s_LODFadeCrossfade = GetOrCreateShaderKeyword("LOD_FADE_CROSSFADE");
}

void SetupLODFade(GfxDevice& device, ShaderKeywordSet& keywords, float fade)
{
    if (s_LODFadeCrossfade < 0)
        RegisterLODFadeKeywords();
    // The sign only picks the keyword: -0.25 gives the device 0.25 and enables the percentage
    // keyword.
    device.SetLODFade(std::fabs(fade));
    // Both are cleared first, so the previous object's keyword cannot linger and the two are never
    // on together.
    keywords.Disable(s_LODFadeCrossfade);
    keywords.Disable(s_LODFadePercentage);
    if (fade > 0.0f)
        keywords.Enable(s_LODFadeCrossfade);
    else if (fade < 0.0f)
        keywords.Enable(s_LODFadePercentage);
}

void SetupLightProbeProperties(PerObjectPropertyTarget& target, const float s[kSHCoefficientCount])
{
    target.FlushPendingBatch();
    const PerObjectNames& names = Names();
    for (int c = 0; c < 3; ++c) {
        const float* k = s + 9 * c;
        // k[3], k[1], k[2] are the x, y and z terms. The quadratic term k[6] * (3z^2 - 1) is
        // split: its -k[6] joins the constant here and its 3 * k[6] goes into the second vector.
        // With k[0] = 1 and k[6] = 0.2, z = 1 gives 0.8 + 0.6 = 1.4, the same as 1 + 0.2 * 2.
        WriteVector(target, names.sh[c], Vector4f(k[3], k[1], k[2], k[0] - k[6]));
    }
    for (int c = 0; c < 3; ++c) {
        const float* k = s + 9 * c;
        WriteVector(target, names.sh[3 + c], Vector4f(k[4], k[5], 3.0f * k[6], k[7]));
    }
    // The last coefficient, x^2 - y^2, of each channel: 9c + 8 is 8, 17 and 26.
    WriteVector(target, names.sh[6], Vector4f(s[8], s[17], s[26], 1.0f));
}

void SetupReflectionProbeProperties(PerObjectPropertyTarget& target, const ReflectionProbeState& state)
{
    target.FlushPendingBatch();
    const PerObjectNames& names = Names();
    for (int p = 0; p < 2; ++p) {
        const ReflectionProbeState::Probe& probe = state.probes[p];
        const Vector3f min = probe.bounds.GetMin();
        const Vector3f max = probe.bounds.GetMax();
        WriteCubemap(target, names.specCube[p], probe.cubemap);
        WriteVector(target, names.specCubeHDR[p], probe.hdrDecode);
        // Probe 0's box minimum carries the blend value; probe 1's a 1.
        WriteVector(target, names.specCubeBoxMin[p], Vector4f(min.x, min.y, min.z, p == 0 ? state.blend : 1.0f));
        WriteVector(target, names.specCubeBoxMax[p], Vector4f(max.x, max.y, max.z, 1.0f));
        WriteVector(target, names.specCubePosition[p], probe.position);
    }
}

void ResetLightmapScaleOffset(LightmapSTState& state)
{
    state.target->FlushPendingBatch();
    const Vector4f defaults(1.0f, 1.0f, 0.0f, 0.0f);
    WriteVector(*state.target, Names().lightmapST, defaults);
    WriteVector(*state.target, Names().dynamicLightmapST, defaults);
    // True only while both vectors hold the defaults, so it is set after both writes.
    state.defaultsSet = true;
}

void WriteLightmapScaleOffset(LightmapSTState& state, const BaseRenderer& renderer, bool useDefaults)
{
    // When the defaults are already in place this returns without a flush, so a run of objects
    // without lightmaps can stay in one batch.
    if (useDefaults || !renderer.HasAnyLightmap()) {
        if (!state.defaultsSet)
            ResetLightmapScaleOffset(state);
        return;
    }
    state.target->FlushPendingBatch();
    WriteVector(*state.target, Names().lightmapST, renderer.GetLightmapST(0));
    WriteVector(*state.target, Names().dynamicLightmapST, renderer.GetLightmapST(1));
    // Makes the next object without a lightmap write the defaults again instead of inheriting
    // these values.
    state.defaultsSet = false;
}

void SetLightmapScaleOffsetOnDevice(GfxDevice& device, const BaseRenderer& renderer, bool useDefaults)
{
    // Keeps no state, so the vector is written on every call, defaults included.
    const bool defaults = useDefaults || !renderer.HasAnyLightmap();
    device.SetScaleOffsetVector(defaults ? Vector4f(1.0f, 1.0f, 0.0f, 0.0f) : renderer.GetLightmapST(0));
}
