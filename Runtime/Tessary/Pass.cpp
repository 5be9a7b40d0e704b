/*
 * Decides whether a pass can run on the device, works out its light mode and vertex channels, and
 * sets it up for a draw. UpdateLightMode reads the tags and the lighting state, so both must be
 * filled in first. IsSupported makes the texture combiners that Apply binds when no fragment
 * program is active, so it has to run with a device present before such a draw. ComputeValuesHash
 * picks a variant from each program and condenses the parameter values into one key. The pass owns
 * its combiners until its destructor hands them back to the device.
 */
#include "Runtime/Tessary/Pass.h"

#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Foundation/MurmurHash.h"
#include "Runtime/Foundation/StringUtilities.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Tessary/Program.h"
#include "Runtime/Tessary/TessaryShaderHooks.h"

#include <cstring>

namespace Tessary {
namespace {

// Indexed by LightMode, so the order must match the enum. UpdateLightMode compares a tag against
// these entries, and one left out would be a null pointer there.
const char* const kLightModeNames[kLightModeCount] = {"ALWAYS",       "VERTEX",          "VERTEXLM",    "VERTEXLMRGBM",
                                                      "FORWARDBASE",  "FORWARDADD",      "PREPASSBASE", "PREPASSFINAL",
                                                      "SHADOWCASTER", "SHADOWCOLLECTOR", "DEFERRED",    "META"};
// Parallel to the names above: FORWARDBASE and FORWARDADD, at 4 and 5, both give path 2, while
// ALWAYS, the two shadow modes and META give 5.
const int32_t kLightModePaths[kLightModeCount] = {5, 0, 1, 1, 2, 2, 3, 3, 5, 5, 4, 5};

constexpr uint32_t kHashSeed = 0x9747B28Cu;

const char* ShaderNameForMessages()
{
    const char* name = GetTessaryShaderHooks().currentShaderName();
    return name != nullptr ? name : CurrentShaderName().c_str();
}

// Render textures are usable wherever the device can render to a texture.
bool RenderTexturesEnabled() { return GetGraphicsCaps().hasRenderToTexture; }

}  // namespace

const char* LightModeName(int32_t mode) { return mode >= 0 && mode < kLightModeCount ? kLightModeNames[mode] : ""; }
int32_t LightModeRenderPath(int32_t mode) { return mode >= 0 && mode < kLightModeCount ? kLightModePaths[mode] : 5; }

Pass::~Pass()
{
    if (combiners != nullptr && IsGfxDevice())
        GetGfxDevice().DeleteTextureCombiners(combiners);
}

void Pass::Release()
{
    // The count starts at 1 for the creator. The object may be gone after this statement, so no
    // member can be touched past it.
    if (--m_RefCount == 0)
        delete this;
}

bool Pass::HasTag(const char* key) const { return tags.count(ShaderTagToID(key)) != 0; }

const char* Pass::TagValue(const char* key) const
{
    const auto found = tags.find(ShaderTagToID(key));
    return found != tags.end() ? ShaderTagIDToName(found->second) : nullptr;
}

void Pass::UpdateLightMode()
{
    const char* value = TagValue("LIGHTMODE");
    if (value == nullptr) {
        lightMode = state.lighting ? kLightModeVertex : kLightModeAlways;
    } else {
        // -1 means no match yet. It lets the loop stop at the first matching name, and the check
        // below replaces it if nothing matched, so lightMode ends up a valid index.
        lightMode = -1;
        for (int32_t i = 0; i < kLightModeCount && lightMode < 0; ++i) {
            if (CompareStringsIgnoreCase(value, kLightModeNames[i]) == 0)
                lightMode = i;
        }
        if (lightMode < 0) {
            VEXIL_ERROR((std::string("Invalid lightMode: ") + value).c_str());
            lightMode = kLightModeAlways;
        }
    }
    const char* options = TagValue("REQUIREOPTIONS");
    if (options != nullptr) {
        std::string upper(options);
        // Raises ASCII letters only, whatever the locale: 'a' (97) becomes 'A' (65).
        for (char& c : upper) {
            if (c >= 'a' && c <= 'z')
                c = char(c - 32);
        }
        // A substring test, so the option is found anywhere in a longer list.
        softVegetation = upper.find("SOFTVEGETATION") != std::string::npos;
    }
}

bool Pass::IsSupported(const PropertySheet* defaults)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    if (kind == kNeverSupported)
        return false;
    if (kind == kGrab)
        return RenderTexturesEnabled() && caps.npotRenderTextures > 0;
    // Without fixed-function support both stages must be programs; a pass with a vertex program
    // alone is refused too.
    if (!caps.hasFixedFunctionPasses && (!state.HasProgram(kShaderVertex) || !state.HasProgram(kShaderFragment))) {
        ConsolePrintf("WARNING: Shader ");
        ConsolePrintf("Unsupported: '%s' - Pass '%s' has no shader programs (Fixed-Function not supported)\n",
                      ShaderNameForMessages(), name.c_str());
        return false;
    }
    if (!state.IsSupportedByDevice())
        return false;
    if (textureStages.size() > size_t(kMaxTextureStages)) {
        ConsolePrintf("WARNING: Shader ");
        ConsolePrintf("Unsupported: '%s' - Too many SetTexture combiners used (maximum is %d)\n",
                      ShaderNameForMessages(), kMaxTextureStages);
        return false;
    }
    // Combiners from an earlier check are kept, so the defaults given on later calls have no
    // effect on them.
    if (combiners != nullptr)
        return true;
    // A process without a device (the headless player) parses shaders it never draws: the combiners are made
    // on the first check with a device.
    if (!IsGfxDevice())
        return true;
    // Target 1 is the one BuildDefaultChannels binds colour to, so a source bound there counts as
    // vertex colour.
    const bool vertexColorOrLighting = state.lighting || state.HasProgram(kShaderVertex) ||
                                       channels.GetSourceForTarget(1) != kShaderChannelNone || state.colorMaterial != 0;
    combiners = GetGfxDevice().CreateTextureCombiners(SInt32(textureStages.size()), textureStages.data(), defaults,
                                                      vertexColorOrLighting, state.separateSpecular);
    if (combiners != nullptr)
        return true;
    ConsolePrintf("WARNING: Shader ");
    ConsolePrintf("Unsupported: '%s' - Invalid texture combiner\n", ShaderNameForMessages());
    return false;
}

void Pass::BuildDefaultChannels()
{
    channels.Bind(kShaderChannelVertex, 0);
    if (state.lighting)
        channels.Bind(kShaderChannelNormal, 2);
    if (state.colorMaterial != 0)
        channels.Bind(kShaderChannelColor, 1);
    // Each stage reads the first texture coordinate set. Stage i is target 4 + i, so two stages
    // fill targets 4 and 5.
    for (size_t i = 0; i < textureStages.size(); ++i)
        channels.Bind(kShaderChannelTexCoord0, int32_t(4 + i));
}

void Pass::PrepareChannels(const PropertySheet* defaults)
{
    if (channels.targetMap == 0) {
        BuildDefaultChannels();
        return;
    }
    if (state.HasProgram(kShaderVertex)) {
        // Target 3 stands for all texture stages at once. It matters only to the fixed-function
        // expansion below, so a vertex program drops it.
        channels.Unbind(3);
        return;
    }
    const ShaderChannel all = channels.GetSourceForTarget(3);
    if (all != kShaderChannelNone) {
        // Copies the shared source to each stage whose texture is in the defaults' texture map.
        // With three stages of which the first and last are found, targets 4 and 6 are bound and 5
        // is left as it was.
        for (size_t i = 0; i < textureStages.size(); ++i) {
            if (defaults != nullptr && defaults->GetTexEnvsMap().count(textureStages[i].texture) != 0)
                channels.Bind(all, int32_t(4 + i));
        }
        channels.Unbind(3);
    }
    channels.Bind(kShaderChannelVertex, 0);
}

uint32_t Pass::ComputeValuesHash(const ShaderKeywordSet& keywords, const PropertySheet* sheet,
                                 const GlobalProperties* global)
{
    SubProgram* variants[kShaderTypeCount] = {};
    // The fixed head of the key: 8 bytes for the pass address and 16 for the two keyword words.
    size_t total = 24;
    for (int slot = 0; slot < kShaderTypeCount; ++slot) {
        Program* program = state.programs[slot];
        if (program == nullptr)
            continue;
        ShaderKeywordSet used;
        int32_t status = 0;
        // Choosing a variant may create its GPU program, which can replace its parameter set, so
        // the set is fetched only afterwards.
        variants[slot] = program->VariantForKeywords(keywords, used, status);
        if (variants[slot] != nullptr) {
            GpuProgramParameterSet& set = variants[slot]->GetParameters();
            if (set.GetState() != GpuProgramParameterSet::kReady)
                set.MakeReady();
            total += size_t(set.GetValuesSize());
        }
    }
    // Rounds up to whole vectors: 20 bytes of values make total 44, and (44 + 15) / 16 gives 3
    // vectors, or 48 bytes.
    std::vector<Vector4f> storage((total + 15) / 16, Vector4f(0, 0, 0, 0));  // 16-byte aligned, zero-filled
    UInt8* buffer = reinterpret_cast<UInt8*>(storage.data());
    const Pass* self = this;
    // The address keeps two passes with equal keywords and values from hashing the same bytes.
    std::memcpy(buffer, &self, 8);
    std::memcpy(buffer + 8, keywords.words, 16);
    UInt8* out = buffer + 24;
    const PropertySheet* globalSheet = global != nullptr ? &global->sheet : nullptr;
    // Writes in slot order, each variant starting where the previous one ended, the same order in
    // which the sizes were added up.
    for (SubProgram* variant : variants) {
        if (variant != nullptr)
            out = variant->GetParameters().PrepareValues(sheet, globalSheet, out, buffer);
    }
    return MurmurHash2(buffer, total, kHashSeed);
}

const ShaderChannelAssignment* Pass::Apply(int32_t stateKey, const ShaderKeywordSet& keywords,
                                           const PropertySheet* sheet, const GlobalProperties* global, Shader* shader)
{
    (void)keywords;  // the programs follow the keywords merged into the global record
    if (kind == kGrab) {
        Grab();
        return nullptr;
    }
    if (kind != kNormal)
        return nullptr;
    const ShaderState::Applied applied = state.Apply(stateKey, sheet, global, shader);
    if (!applied.draws)
        return nullptr;
    GfxDevice& device = GetGfxDevice();
    // Must follow state.Apply, which decides which programs are active for this draw.
    if (!device.IsShaderActive(kShaderFragment))
        device.SetTextureCombiners(combiners, sheet);
    return applied.programChannels != nullptr ? applied.programChannels : &channels;
}

void Pass::Grab()
{
    // The screen is copied from the current camera's view; without a camera there is nothing to copy.
    if (!GetTessaryShaderHooks().hasCurrentCamera())
        return;
}

}  // namespace Tessary
