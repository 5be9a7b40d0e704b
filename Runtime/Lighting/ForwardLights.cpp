/*
 * Decides for each object which lights reach it per pixel, per vertex or only through spherical
 * harmonics, and loads the outcome into the device's built-in shader values.
 * ComputeForwardLightsBlock finds the object's slice of the culled light list and passes it to
 * SelectForwardLights, which appends a block and its light pointers to a byte buffer.
 * SetupForwardBaseLights later reads that block, and SetupForwardAddLight loads one further light
 * at a time. The pointers lead into the ActiveLights records, which must stay where they are while
 * a block is in use. Shader values and keywords are shared state that carries over between draws.
 */
#include "Runtime/Lighting/ForwardLights.h"

#include "Runtime/Foundation/SphericalHarmonics.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/Lighting/Light.h"
#include "Runtime/Lighting/LightBuiltins.h"
#include "Runtime/Lighting/LightProbes.h"
#include "Runtime/Lighting/LightmapSettings.h"
#include "Runtime/Lighting/LightRegistry.h"
#include "Runtime/Lighting/RenderSettings.h"
#include "Runtime/Rendering/CameraCulling.h"
#include "Runtime/Shaders/BuiltinShaderParams.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/ShaderKeywords.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

namespace {

constexpr int kMaxForwardVertexLights = 4;

// Views 27 floats, nine coefficients for each of three colour channels, as the harmonics type. It
// relies on that type being laid out as just those floats.
SphericalHarmonicsL2& AsHarmonics(float sh[27]) { return *reinterpret_cast<SphericalHarmonicsL2*>(sh); }

// The light's direction of travel: its rotation applied to (0, 0, -1).
Vector3f ForwardLightDirection(const ActiveLight& light)
{
    const Matrix4x4f& w = light.worldToLight;
    // The rows of the world-to-light rotation are the light's axes in world space.
    return Vector3f(-w.Get(2, 0), -w.Get(2, 1), -w.Get(2, 2));
}

void SetForwardBuiltinVector(GfxDevice& device, BuiltinShaderVector index, const Vector4f& value)
{
    device.GetBuiltinParamValues().SetVectorParam(index, value);
}

void SetForwardLightTextureMatrix(GfxDevice& device, const Light& light)
{
    Matrix4x4f matrix;
    // When the light yields no matrix nothing is written, and the value set earlier stays in the
    // device.
    if (light.GetLightTextureMatrix(light.GetWorldToLightMatrix(), matrix))
        device.GetBuiltinParamValues().SetMatrixParam(LightBuiltins().lightMatrix, matrix);
}

// Switches the keyword directly in the global bit set, so it holds for later draws until it is
// switched again. The keyword is created on first use if it does not exist yet.
void SetVertexLightKeyword(bool on)
{
    Tessary::GlobalProperties* global = Tessary::GetGlobalProperties();
    const int keyword = GetVertexLightKeyword() != kNoShaderKeyword ? GetVertexLightKeyword()
                                                                    : GetOrCreateShaderKeyword("VERTEXLIGHT_ON");
    if (global == nullptr || keyword == kNoShaderKeyword)
        return;
    // The set is an array of 64-bit words: keyword 70 is bit 6 of word 1.
    const uint64_t bit = uint64_t(1) << (keyword & 63);
    if (on)
        global->globalKeywords[keyword >> 6] |= bit;
    else
        global->globalKeywords[keyword >> 6] &= ~bit;
}

// Tells where a sort key lies between its neighbours: 0 level with the one below, close to 1 level
// with the one above. Keys 10, 4 and 2 give 2 / 8.001, about 0.25. The 0.001 keeps the division
// defined when all three are equal.
float FadeBetween(float above, float at, float below)
{
    return std::clamp((at - below) / (above - below + 0.001f), 0.0f, 1.0f);
}

}  // namespace

// Folds a whole light into the object's harmonics. Harmonics hold only directions, so a light with
// a position is treated as a directional one seen from the centre of the bounds, with one
// attenuation for the entire object.
void AddLightToSH(const ForwardLightRenderer& renderer, const ActiveLight& light, float sh[27], float fade)
{
    const ColorRGBAf& finalColor = light.light->GetFinalColor();
    if (light.type == kLightTypeDirectional) {
        SHAddDirectionalLight(AsHarmonics(sh), ForwardLightDirection(light), finalColor * fade);
        return;
    }
    const Vector3f v = light.light->GetWorldPosition() - renderer.bounds.m_Center;
    const float length = Magnitude(v);
    // A light at the centre of the bounds has no direction; the zero vector avoids dividing by a
    // length near 0.
    const Vector3f direction = length > 1e-5f ? v / length : Vector3f(0, 0, 0);
    const float dist2 = length * length;
    const float ext2 = SqrMagnitude(renderer.bounds.m_Extent);
    const float range2 = light.light->GetRange() * light.light->GetRange();
    // The distance counts as no less than the object's extent, so a light close to or inside a
    // large object is not taken at its full strength for all of it.
    float attenuation = light.light->AttenuationAtSquaredDistance(std::max(dist2, ext2));
    // A light smaller than the object reaches only part of it and is weakened to match: range 2
    // against extent 4 scales by 4 / 16 = 0.25.
    if (ext2 > range2)
        attenuation *= range2 / ext2;
    SHAddDirectionalLight(AsHarmonics(sh), direction, finalColor * (attenuation * fade));
}

// Appends one ForwardLightsBlock to the buffer, followed by the pixel light pointers and then the
// vertex light pointers. The list is read in its order, strongest sort key first, as the budget
// and the fades both compare neighbours. What the buffer already holds is kept.
void SelectForwardLights(dynamic_array<uint8_t>& buffer, const PerObjectLight* list, size_t count,
                         const ActiveLights& activeLights, const ForwardLightRenderer& renderer,
                         const ForwardLightSelection& settings)
{
    const ActiveLight* records = activeLights.lights.data();
    // Without the vertex-lit pass an object lit through an off-screen light leaves those lights out: the lights
    // kept go to the stack, or for many lights to the heap (every object asks this, most of a few lights).
    constexpr size_t kKeptOnStack = 16;
    PerObjectLight keptOnStack[kKeptOnStack];
    std::optional<dynamic_array<PerObjectLight>> keptOnHeap;
    if ((settings.flags & kSelectVertexLit) == 0 && renderer.litByOffScreenLight) {
        PerObjectLight* kept = keptOnStack;
        // Room is made for the full count, since it may turn out that no light is left out.
        if (count > kKeptOnStack) {
            keptOnHeap.emplace(kMemTempAlloc);
            keptOnHeap->resize_uninitialized(count);
            kept = keptOnHeap->data();
        }
        size_t keptCount = 0;
        for (size_t j = 0; j < count; ++j)
            if (!records[list[j].activeLightIndex].offScreen)
                kept[keptCount++] = list[j];
        // From here on each position, budgetFilled and the fade neighbours included, refers to the
        // shortened list.
        list = kept;
        count = keptCount;
    }

    ForwardLightsBlock block;
    std::memset(block.sh, 0, sizeof(block.sh));
    block.mainLight = nullptr;
    block.addLightCount = 0;
    block.vertexLightCount = 0;
    block.lastPixelLightFade = 1.0f;
    block.lastVertexLightFade = 1.0f;
    const ActiveLight* pixel[64];
    std::optional<dynamic_array<const ActiveLight*>> morePixel;  // past 64 force-pixel lights
    const ActiveLight* vertex[kMaxForwardVertexLights + 1];
    int32_t vertexCount = 0;
    int32_t pixelCount = 0;
    // Important lights are accepted past the pixel budget, so the number has no fixed bound. The
    // first 64 stay on the stack and later ones go to a heap array, while pixelCount counts both.
    auto appendPixel = [&](const ActiveLight* light) {
        if (pixelCount < 64)
            pixel[pixelCount] = light;
        else {
            if (!morePixel)
                morePixel.emplace(kMemTempAlloc);
            morePixel->push_back(light);
        }
        ++pixelCount;
    };
    const ActiveLight* vertexLit[8];

    // A vertex-lit object gets its lights in list order with no split by kind: the main light
    // stays null, the harmonics stay zero and all the pointers count as vertex lights.
    if ((settings.flags & kSelectVertexLit) != 0) {
        const int32_t n = int32_t(std::min<size_t>(size_t(std::min(settings.deviceLightLimit, 8)), count));
        for (int32_t i = 0; i < n; ++i)
            vertexLit[i] = &records[list[i].activeLightIndex];
        block.vertexLightCount = n;
        const size_t at = buffer.size();
        buffer.resize_uninitialized(at + sizeof(block) + size_t(n) * sizeof(const ActiveLight*));
        std::memcpy(buffer.data() + at, &block, sizeof(block));
        std::memcpy(buffer.data() + at + sizeof(block), vertexLit, size_t(n) * sizeof(const ActiveLight*));
        return;
    }

    const uint32_t layerBit = 1u << (renderer.layer & 31);
    // The scene's main light is record 0 and need not be in the object's own list. It is passed
    // over when its culling mask leaves out the object's layer or when it has a cookie; a light of
    // mix class 1 on a probe-lit object also needs kSelectDirectionalLightmaps.
    if (activeLights.hasMainLight && !activeLights.lights.empty()) {
        const ActiveLight& main = records[0];
        if ((main.cullingMask & layerBit) != 0 && !main.hasCookie &&
            ((settings.flags & kSelectDirectionalLightmaps) != 0 || !settings.usesLightProbes ||
             main.lightMixClass != 1))
            block.mainLight = &main;
    }
    // The base is copied before any light is added, as the copy overwrites the coefficients. With
    // no base they stay at the zeros set above.
    if (const float* baseSH = settings.usesLightProbes ? settings.probeSH : settings.ambientSH)
        std::memcpy(block.sh, baseSH, sizeof(block.sh));

    const bool lightmapped = (settings.flags & kSelectLightmapped) != 0;
    // The position of the automatic light that used up the pixel budget, or size_t(-1) when none
    // did. With a budget of 2 and the list important, automatic, automatic, it becomes 1 and the
    // third light is no longer a pixel light.
    size_t budgetFilled = size_t(-1);
    for (size_t j = 0; j < count; ++j) {
        const ActiveLight& light = records[list[j].activeLightIndex];
        const bool realtimeOnLightmap = lightmapped && light.lightMixClass == 0;
        if (list[j].activeLightIndex == 0 && activeLights.hasMainLight && block.mainLight != nullptr &&
            !realtimeOnLightmap)
            continue;
        // With the main place still free, the first directional light that qualifies takes it and
        // uses up none of the pixel budget.
        if (block.mainLight == nullptr && light.type == kLightTypeDirectional &&
            light.renderMode != kLightRenderModeNotImportant && !light.hasCookie && !realtimeOnLightmap) {
            block.mainLight = &light;
            continue;
        }
        // An important light qualifies whatever the count, but still adds to it, leaving less of
        // the budget for automatic ones.
        const bool candidate = light.renderMode == kLightRenderModeImportant ||
                               (light.renderMode == kLightRenderModeAuto && pixelCount < settings.pixelLightCount);
        if (candidate && (settings.flags & kSelectNoPixelLights) == 0) {
            appendPixel(&light);
            if (pixelCount == settings.pixelLightCount && light.renderMode != kLightRenderModeImportant)
                budgetFilled = j;
            continue;
        }
        // For a lightmapped object the lights left over are dropped, with neither vertex lighting
        // nor harmonics in their place.
        if (lightmapped)
            continue;
        // The vertex slots carry positions, so a directional light goes into the harmonics, as
        // does any light once the four slots are taken.
        if (light.type == kLightTypeDirectional || vertexCount >= kMaxForwardVertexLights)
            AddLightToSH(renderer, light, block.sh, 1.0f);
        else
            vertex[vertexCount++] = &light;
    }

    // The vertex fade's position, taken before the faded pixel light may be repeated.
    int32_t lastVertex = pixelCount + vertexCount - 1;
    const size_t k = budgetFilled;
    // The fade needs a neighbour on both sides, and a spread of 1000 or more leaves it at 1. Level
    // with the next light it reaches 0, so the two can change places in the list without a jump.
    if (k != size_t(-1) && k > 0 && k + 1 < count && list[k - 1].sortKey - list[k + 1].sortKey < 1000.0f) {
        const float f = FadeBetween(list[k - 1].sortKey, list[k].sortKey, list[k + 1].sortKey);
        block.lastPixelLightFade = f;
        if (!lightmapped) {
            // The part taken from the pixel light comes back in cheaper form: a pixel fade of 0.25
            // leaves 0.75 for the harmonics or the vertex slot.
            const ActiveLight& faded = records[list[k].activeLightIndex];
            if (faded.type == kLightTypeDirectional) {
                AddLightToSH(renderer, faded, block.sh, 1.0f - f);
            } else {
                const bool full = vertexCount == kMaxForwardVertexLights;
                // The faded light needs slot 0, the slot SetupForwardBaseLights scales by one
                // minus the pixel fade. The others move up from the back so none is overwritten
                // too early; with four held, the last one falls out.
                for (int32_t i = std::min(vertexCount, kMaxForwardVertexLights - 1); i > 0; --i)
                    vertex[i] = vertex[i - 1];
                vertex[0] = &faded;
                if (full)
                    --lastVertex;
                else
                    ++vertexCount;
            }
        }
    }
    if (vertexCount > 0) {
        block.lastVertexLightFade = 1.0f;
        const int32_t v = lastVertex;
        if (v > 0 && size_t(v) + 1 < count && list[v - 1].sortKey - list[v + 1].sortKey < 1000.0f)
            block.lastVertexLightFade = FadeBetween(list[v - 1].sortKey, list[v].sortKey, list[v + 1].sortKey);
    }

    block.addLightCount = pixelCount;
    block.vertexLightCount = vertexCount;
    const size_t at = buffer.size();
    const size_t pointers = size_t(pixelCount + vertexCount);
    buffer.resize_uninitialized(at + sizeof(block) + pointers * sizeof(const ActiveLight*));
    // Taken after the resize, which may move the buffer's storage.
    uint8_t* out = buffer.data() + at;
    std::memcpy(out, &block, sizeof(block));
    out += sizeof(block);
    // Stack part first, then the heap part, so the pixel lights keep their list order. The vertex
    // lights must follow directly, as readers find them by skipping addLightCount pointers.
    const size_t firstPixels = size_t(std::min(pixelCount, 64));
    std::memcpy(out, pixel, firstPixels * sizeof(const ActiveLight*));
    out += firstPixels * sizeof(const ActiveLight*);
    if (morePixel) {
        std::memcpy(out, morePixel->data(), morePixel->size() * sizeof(const ActiveLight*));
        out += morePixel->size() * sizeof(const ActiveLight*);
    }
    std::memcpy(out, vertex, size_t(vertexCount) * sizeof(const ActiveLight*));
}

// Appends a smaller record than SelectForwardLights does: an int32 count and that many light
// pointers, with no block in front.
void AppendVertexLitLightList(dynamic_array<uint8_t>& buffer, const ActiveLights& activeLights,
                              const PerObjectLight* list, size_t count, int32_t deviceLightLimit)
{
    // Held between 0 and 8 and to the length of the list: a limit of 12 with 5 lights gives 5, and
    // a negative limit gives 0.
    const int32_t n = int32_t(std::min<size_t>(size_t(std::max(0, std::min(deviceLightLimit, 8))), count));
    const size_t at = buffer.size();
    buffer.resize_uninitialized(at + sizeof(int32_t) + size_t(n) * sizeof(const ActiveLight*));
    std::memcpy(buffer.data() + at, &n, sizeof(n));
    for (int32_t i = 0; i < n; ++i) {
        const ActiveLight* light = &activeLights.lights[list[i].activeLightIndex];
        // The pointers start four bytes after the count and may lie unaligned for their type, so
        // they are copied as bytes. A reader has to do the same.
        std::memcpy(buffer.data() + at + sizeof(int32_t) + size_t(i) * sizeof(light), &light, sizeof(light));
    }
}

void SetupFixedFunctionLights(GfxDevice& device, const ActiveLight* const* lights, int32_t count,
                              int32_t deviceLightLimit)
{
    const int32_t n = std::max(0, std::min(count, deviceLightLimit));
    for (int32_t i = 0; i < n; ++i)
        lights[i]->light->SetDeviceLight(device, i, lights[i]->fade);
    // Passes the first slot not filled here, so lights from an earlier draw do not linger behind a
    // shorter list. With no lights that is slot 0.
    device.DisableLights(n);
}

// Loads what the base pass needs: the vertex lights, then the main light. The harmonics in the
// block are not uploaded here.
void SetupForwardBaseLights(GfxDevice& device, const ForwardLightsBlock& block)
{
    const ActiveLight* const* vertexLights = block.GetLights() + block.addLightCount;
    if (block.vertexLightCount > 0) {
        float x[4], y[4], z[4], attenuation[4];
        BuiltinShaderParamValues& values = device.GetBuiltinParamValues();
        for (int i = 0; i < kMaxForwardVertexLights; ++i) {
            // All four slots are written whenever there is a vertex light, as the shader values
            // hold them side by side. A spare slot gets black, so it adds nothing, and an
            // attenuation of 1.
            if (i >= block.vertexLightCount) {
                x[i] = y[i] = z[i] = 0.0f;
                attenuation[i] = 1.0f;
                values.SetVectorParam(kShaderVecLightColor0 + i, Vector4f(0, 0, 0, 0));
                continue;
            }
            const Light& light = *vertexLights[i]->light;
            float fade = 1.0f;
            if (i == 0 && block.lastPixelLightFade != 1.0f)
                fade = 1.0f - block.lastPixelLightFade;
            else if (i == block.vertexLightCount - 1)
                fade = block.lastVertexLightFade;
            const Vector3f& p = light.GetWorldPosition();
            x[i] = p.x, y[i] = p.y, z[i] = p.z;
            attenuation[i] = LightQuadraticAttenuation(light.GetRange());
            const ColorRGBAf c = light.GetFinalColor() * fade;
            values.SetVectorParam(kShaderVecLightColor0 + i, Vector4f(c.r, c.g, c.b, c.a));
        }
        SetForwardBuiltinVector(device, LightBuiltins().positionsX, Vector4f(x[0], x[1], x[2], x[3]));
        SetForwardBuiltinVector(device, LightBuiltins().positionsY, Vector4f(y[0], y[1], y[2], y[3]));
        SetForwardBuiltinVector(device, LightBuiltins().positionsZ, Vector4f(z[0], z[1], z[2], z[3]));
        SetForwardBuiltinVector(device, LightBuiltins().attenuations,
                                Vector4f(attenuation[0], attenuation[1], attenuation[2], attenuation[3]));
    }
    // Set either way on each call. Without vertex lights the old positions remain in the device,
    // and it is the cleared keyword that tells the shader variant not to use them.
    SetVertexLightKeyword(block.vertexLightCount > 0);
    if (block.mainLight != nullptr) {
        const Light& light = *block.mainLight->light;
        const Vector3f direction = ForwardLightDirection(*block.mainLight);
        // The w of 0 marks a direction; SetupForwardAddLight passes 1 with a position.
        SetForwardBuiltinVector(device, LightBuiltins().lightPosition,
                                Vector4f(direction.x, direction.y, direction.z, 0));
        SetForwardLightTextureMatrix(device, light);
        light.SetLightKeyword();
        light.SetLightColorAndTexture(device, 1.0f);
    } else {
        // Black overwrites the colour left by the previous object's main light.
        SetForwardBuiltinVector(device, LightBuiltins().lightColor, Vector4f(0, 0, 0, 0));
    }
}

// Replaces the light position, colour and keyword that the base pass set, so the base pass has to
// be set up again before another base draw. The fade scales the light, as for the last pixel light
// of a block.
void SetupForwardAddLight(GfxDevice& device, const ActiveLight& activeLight, float fade)
{
    const Light& light = *activeLight.light;
    if (activeLight.type == kLightTypeDirectional) {
        const Vector3f direction = ForwardLightDirection(activeLight);
        SetForwardBuiltinVector(device, LightBuiltins().lightPosition,
                                Vector4f(direction.x, direction.y, direction.z, 0));
    } else {
        const Vector3f& p = light.GetWorldPosition();
        SetForwardBuiltinVector(device, LightBuiltins().lightPosition, Vector4f(p.x, p.y, p.z, 1));
    }
    SetForwardLightTextureMatrix(device, light);
    light.SetLightKeyword();
    light.SetLightColorAndTexture(device, fade);
}

// Gathers the inputs of SelectForwardLights for one visible renderer. Without cull results the
// block is still appended, with an empty light list and the ambient or probe harmonics.
void ComputeForwardLightsBlock(const ForwardLightsParams& params, const VisibleRendererEntry& entry,
                               dynamic_array<uint8_t>& buffer)
{
    static const ActiveLights kNoLights;
    const CullResults* scene = params.cullResults != nullptr ? &params.cullResults->scene : nullptr;
    const PerObjectLight* list = nullptr;
    size_t count = 0;
    if (scene != nullptr && !scene->visibleRenderers.empty()) {
        // The index comes from the entry's address, so the entry must be a reference into
        // visibleRenderers and not a copy.
        const size_t index = size_t(&entry - scene->visibleRenderers.data());
        if (index < scene->visibleRenderers.size() && index + 1 < scene->perObjectLightOffsets.size()) {
            // Each renderer's lights run from its own offset to the next one, so the table has one
            // more offset than renderers. Offsets 0, 3, 5 give renderer 1 the two lights at 3 and
            // 4.
            const int32_t first = scene->perObjectLightOffsets[index];
            list = scene->perObjectLights.data() + first;
            count = size_t(scene->perObjectLightOffsets[index + 1] - first);
        }
    }
    ForwardLightRenderer renderer;
    renderer.layer = entry.renderer != nullptr ? uint32_t(entry.renderer->GetLayer()) : 0u;
    renderer.bounds = entry.transformInfo.worldAABB;
    renderer.litByOffScreenLight = entry.hasAdditionalLights != 0;
    ForwardLightSelection settings;
    settings.flags = params.flags & (kSelectLightmapped | kSelectVertexLit | kSelectNoPixelLights);
    settings.pixelLightCount = params.pixelLightCount;
    const RenderSettings* renderSettings = GetRenderSettingsPtr();
    settings.ambientSH = renderSettings != nullptr ? renderSettings->GetAmbientProbe().sh : nullptr;
    settings.deviceLightLimit = GetGraphicsCaps().maxLights;
    // An object lit by light probes starts from their blend (the ambient when no cell holds it).
    SphericalHarmonicsL2 probe;
    const LightmapSettings* lightmaps = GetLightmapSettingsPtr();
    if (entry.renderer != nullptr && lightmaps != nullptr &&
        RendererUsesLightProbes(*entry.renderer, lightmaps->HasLightProbeTetrahedra(),
                                lightmaps->HasLightProbeRays())) {
        // Stays true even when no probe blend is found and the ambient stands in, so the main
        // light is still chosen as for a probe-lit object.
        settings.usesLightProbes = true;
        settings.probeSH =
            GetRendererLightProbeSH(*entry.renderer, renderer.bounds.m_Center, probe) ? probe.sh : settings.ambientSH;
    }
    SelectForwardLights(buffer, list, count, scene != nullptr ? scene->activeLights : kNoLights, renderer, settings);
}

// Reads neither argument and changes only the global light keyword, which is why
// ResetBuiltinLightValues can pass a default ActiveLight.
void FinishForwardAddLight(GfxDevice&, const ActiveLight&) { SetGlobalLightKeyword(-1); }

// Scales the importance by the light's attenuation at the point. A record without a Light has
// nothing to attenuate by and returns its importance unchanged.
float AttenuatedLightImportance(const ActiveLight& light, const Vector3f& point)
{
    if (light.light == nullptr)
        return light.importance;
    return light.importance * light.light->AttenuationAtSquaredDistance(SqrMagnitude(light.position - point));
}

// Puts the shared light state at neutral values: black light colour, a fixed direction along z,
// vertex slots at the origin with attenuation 1, and both keywords reset.
void ResetBuiltinLightValues(GfxDevice& device)
{
    device.DisableLights(0);
    SetForwardBuiltinVector(device, LightBuiltins().lightColor, Vector4f(0, 0, 0, 0));
    SetForwardBuiltinVector(device, LightBuiltins().lightPosition, Vector4f(0, 0, 1, 0));
    SetForwardBuiltinVector(device, LightBuiltins().positionsX, Vector4f(0, 0, 0, 0));
    SetForwardBuiltinVector(device, LightBuiltins().positionsY, Vector4f(0, 0, 0, 0));
    SetForwardBuiltinVector(device, LightBuiltins().positionsZ, Vector4f(0, 0, 0, 0));
    SetForwardBuiltinVector(device, LightBuiltins().attenuations, Vector4f(1, 1, 1, 1));
    SetVertexLightKeyword(false);
    FinishForwardAddLight(device, ActiveLight());
}

void InitializeLightingShaderState()
{
    // Without a device there is nothing to set, and the call does nothing.
    if (GfxDevice* device = GetUncheckedGfxDevice())
        ResetBuiltinLightValues(*device);
}

void SetupSceneAmbient(GfxDevice& device)
{
    // Without render settings the ambient already in the device stays as it is.
    if (const RenderSettings* settings = GetRenderSettingsPtr())
        settings->SetupAmbient(device);
}

// Returns the earlier setting so that a caller can put it back afterwards. Without render settings
// nothing changes, and the false returned looks the same as fog having been off.
bool SetSceneUseFog(bool fog)
{
    RenderSettings* settings = GetRenderSettingsPtr();
    if (settings == nullptr)
        return false;
    const bool was = settings->GetUseFog();
    settings->SetUseFog(fog);
    return was;
}
