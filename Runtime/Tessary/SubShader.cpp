/*
 * Turns parsed passes into the runtime passes of a subshader, then filters and sums them up for
 * the device at hand. CreateSubShader walks the parser's list in order and appends what each entry
 * yields. RemoveUnsupportedPasses drops what the device cannot run and refreshes the light modes
 * that AnalyzePasses reads to derive the path mask, shadow caster index and queue. Passes are
 * reference counted: an entry in passes stands for one reference, given back in RemovePassAt or
 * the destructor. passCount can be lower than the length of the list.
 */
#include "Runtime/Tessary/SubShader.h"

#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Foundation/StringUtilities.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Tessary/ParsedShader.h"
#include "Runtime/Tessary/Pass.h"
#include "Runtime/Tessary/Program.h"
#include "Runtime/Tessary/ShaderErrors.h"
#include "Runtime/Tessary/TessaryShaderHooks.h"

#include <cstring>

namespace Tessary {
namespace {

const char* SubShaderNameForMessages()
{
    const char* name = GetTessaryShaderHooks().currentShaderName();
    return name != nullptr ? name : CurrentShaderName().c_str();
}

bool SubShaderTagEquals(const ShaderTagMap& tags, const char* key, const char* value)
{
    // Keys and values are compared as tag IDs, and a missing tag counts as not equal.
    const auto found = tags.find(ShaderTagToID(key));
    return found != tags.end() && found->second == ShaderTagToID(value);
}

bool IsShadowPass(const Pass& pass)
{
    // Matches both shadow modes, while the search in AnalyzePasses takes SHADOWCASTER alone.
    const char* mode = pass.TagValue("LIGHTMODE");
    return mode != nullptr && (CompareStringsIgnoreCase(mode, "SHADOWCASTER") == 0 ||
                               CompareStringsIgnoreCase(mode, "SHADOWCOLLECTOR") == 0);
}

bool UsesShadowKeywords(const Pass& pass)
{
    // One variant of one program with keyword 6, 7 or 8 enabled is enough; empty program slots are
    // passed over.
    for (const Program* program : pass.state.programs) {
        if (program == nullptr)
            continue;
        for (size_t i = 0; i < program->VariantCount(); ++i) {
            const ShaderKeywordSet& keywords = program->Variant(i)->GetKeywords();
            if (keywords.IsEnabled(6) || keywords.IsEnabled(7) || keywords.IsEnabled(8))
                return true;
        }
    }
    return false;
}

}  // namespace

SubShader::~SubShader()
{
    for (Pass* pass : passes)
        pass->Release();
}

std::unique_ptr<SubShader> SubShader::Clone(const SubShader& source)
{
    auto copy = std::make_unique<SubShader>();
    copy->passes = source.passes;
    for (Pass* pass : copy->passes)
        pass->AddRef();
    // Counts the whole list, not source.passCount, so a pass the source keeps listed without
    // drawing counts again in the copy.
    copy->passCount = int32_t(source.passes.size());
    copy->tags = source.tags;
    copy->lod = source.lod;
    copy->castsShadows = source.castsShadows;
    copy->shadowCasterPass = source.shadowCasterPass;
    return copy;
}

void SubShader::FindPassesByName(const std::string& passName, std::vector<Pass*>& out) const
{
    for (Pass* pass : passes) {
        if (pass->name == passName) {
            pass->AddRef();
            out.push_back(pass);
        }
    }
}

void SubShader::AddPass(Pass* pass)
{
    pass->AddRef();
    // Inserting in front shifts the index of each pass already listed, so shadowCasterPass is out
    // of date until AnalyzePasses runs again.
    passes.insert(passes.begin(), pass);
    ++passCount;
}

void SubShader::AppendPass(Pass* pass)
{
    passes.push_back(pass);
    ++passCount;
}

void SubShader::RemovePassAt(size_t index)
{
    // Later passes move down one place, so a loop that removes must not advance its index.
    passes[index]->Release();
    passes.erase(passes.begin() + ptrdiff_t(index));
    --passCount;
}

void SubShader::AnalyzePasses()
{
    renderPathMask = 0;
    hasLightingPathPass = false;
    forwardAddShadows = false;
    bool hasAlwaysPass = false;
    for (Pass* pass : passes) {
        // Bit n of the mask stands for render path n: passes on paths 0 and 2 give binary 101,
        // that is 5. A path of 5 or higher sets no bit.
        const int32_t path = LightModeRenderPath(pass->lightMode);
        if (path < 5)
            renderPathMask |= 1 << path;
        if (pass->lightMode == kLightModeAlways)
            hasAlwaysPass = true;
        if (pass->lightMode == kLightModeForwardAdd) {
            hasForwardAddPass = true;
            forwardAddShadows = forwardAddShadows || UsesShadowKeywords(*pass) || pass->HasTag("SHADOWSUPPORT");
        }
    }
    // 13 is binary 1101, so paths 0, 2 and 3 count and paths 1 and 4 do not. This must come before
    // the next step, or a mask that comes from an always pass would count as a lighting path.
    hasLightingPathPass = (renderPathMask & 13) != 0;
    if (renderPathMask == 0 && hasAlwaysPass)
        renderPathMask = 5;
    shadowCasterPass = -1;
    // The first match wins, and the search stops at passCount as well as at the end of the list.
    for (int32_t i = 0; i < passCount && i < int32_t(passes.size()); ++i) {
        const char* mode = passes[size_t(i)]->TagValue("LIGHTMODE");
        if (mode != nullptr && CompareStringsIgnoreCase(mode, "SHADOWCASTER") == 0) {
            shadowCasterPass = i;
            break;
        }
    }
    // The tag can only switch casting off; without it the current value stands, such as the one
    // Clone copied.
    if (SubShaderTagEquals(tags, "ForceNoShadowCasting", "true"))
        castsShadows = false;
    queue = -1;
    const auto queueTag = tags.find(ShaderTagToID("QUEUE"));
    if (queueTag != tags.end()) {
        const char* text = ShaderTagIDToName(queueTag->second);
        if (!ParseQueueName(text, queue))
            VEXIL_ERROR((std::string("Undefined Queue: '") + text + "'").c_str());
    }
}

bool SubShader::RemoveUnsupportedPasses(const PropertySheet* defaults, bool& hasShadowPass)
{
    uint32_t removedPaths = 0;
    bool removedWithWarning = false;
    for (size_t i = 0; i < passes.size();) {
        Pass& pass = *passes[i];
        // The light mode must be fresh before LightModeRenderPath reads it, here and in the second
        // loop.
        pass.UpdateLightMode();
        const bool shadow = IsShadowPass(pass);
        if (pass.IsSupported(defaults)) {
            hasShadowPass = hasShadowPass || shadow;
            ++i;
            continue;
        }
        // An unsupported shadow pass is tolerated while no shadow pass is known: it stays listed,
        // lowers passCount and sets the flag. Once one is known, the whole subshader is refused.
        if (shadow) {
            if (hasShadowPass)
                return false;
            --passCount;  // the pass stays listed but no longer draws
            hasShadowPass = true;
            ++i;
            continue;
        }
        const char* mode = pass.TagValue("LIGHTMODE");
        // Dropped without a message and without marking its render path, so other passes of that
        // path stay.
        if (mode != nullptr && CompareStringsIgnoreCase(mode, "VertexLMRGBM") == 0) {
            RemovePassAt(i);
            continue;
        }
        // With no light mode or a plain vertex one, the subshader is refused where the device has
        // fixed function passes. Elsewhere the pass goes with a warning, which the check at the
        // end takes into account.
        if (mode == nullptr || CompareStringsIgnoreCase(mode, "Vertex") == 0 ||
            CompareStringsIgnoreCase(mode, "VertexLM") == 0) {
            if (GetGraphicsCaps().hasFixedFunctionPasses)
                return false;
            ConsolePrintf("WARNING: Shader ");
            ConsolePrintf("Unsupported: '%s' - Pass '%s' removed.\n", SubShaderNameForMessages(), pass.name.c_str());
            RemovePassAt(i);
            removedWithWarning = true;
            continue;
        }
        const int32_t path = LightModeRenderPath(pass.lightMode);
        // Only noted here, because passes of the same path may already have been accepted earlier
        // in the list.
        removedPaths |= 1u << path;
        RemovePassAt(i);
    }
    // One failing pass of a render path takes the whole path with it.
    for (size_t i = 0; i < passes.size();) {
        // With passes on paths 2, 2 and 3 where the second fails, removedPaths is 4: the first
        // goes as well, and the one on path 3 stays.
        if ((removedPaths >> LightModeRenderPath(passes[i]->lightMode)) & 1u)
            RemovePassAt(i);
        else
            ++i;
    }
    if (passes.empty()) {
        ConsolePrintf("WARNING: Shader ");
        ConsolePrintf("Unsupported: '%s' - All passes removed\n", SubShaderNameForMessages());
        return false;
    }
    // Passes lost with their path do not bar the subshader. A pass dropped with a warning does,
    // unless just shadow passes remain.
    if (!removedWithWarning)
        return true;
    // The list is not empty here, so a true result rests on at least one pass.
    bool allShadow = true;
    for (const Pass* pass : passes)
        allShadow = allShadow && IsShadowPass(*pass);
    if (allShadow) {
        onlyShadowPassesLeft = true;
        return true;
    }
    ConsolePrintf("WARNING: Shader ");
    ConsolePrintf("Unsupported: '%s' - Has unsupported passes\n", SubShaderNameForMessages());
    return false;
}

Pass* CreatePass(const ParserPass& parsed, Shader* owner)
{
    if (!GetGraphicsCaps().renderPath3Usable && SubShaderTagEquals(parsed.tags, "LightMode", "Deferred"))
        return nullptr;
    Pass* pass = new Pass(Pass::kNormal);
    // Set first, since FromParserState and CreateFromVariants both receive it.
    pass->dependencies = ReferencedPropertyNames();
    pass->state.FromParserState(parsed.state, parsed.tags, pass->dependencies);
    const ChannelBindings& bindings = parsed.state.channelBindings;
    pass->channels.targetMap = bindings.targetMask;
    pass->channels.sourceMap = bindings.sourceMask;
    // A negative source is stored as 0xFF; source 3 stays 3.
    for (int32_t target = 0; target < kVertexAttributeCount; ++target)
        pass->channels.channels[target] = bindings.sources[target] < 0 ? 0xFF : uint8_t(bindings.sources[target]);
    pass->tags = parsed.tags;
    pass->name = parsed.name;
    for (int32_t slot = 0; slot < kShaderTypeCount; ++slot) {
        if (parsed.programs[slot] == nullptr)
            continue;
        Program* program = Program::CreateFromVariants(*parsed.programs[slot], slot, parsed.state.gpuProgramID,
                                                       pass->dependencies, owner);
        pass->state.SetProgram(slot, program);
        // Gives up the creation reference now that the pass state has the program.
        program->Release(kMemShader);
    }
    pass->textureStages = parsed.textureStages;
    return pass;
}

Pass* CreateGrabPass(const ParserGrabPass& parsed)
{
    Pass* pass = new Pass(Pass::kGrab);
    pass->name = parsed.name;
    pass->tags = parsed.tags;
    if (!parsed.textureName.empty())
        pass->grabTextureName = FastPropertyName::FromString(parsed.textureName.c_str()).index;
    return pass;
}

std::unique_ptr<SubShader> CreateSubShader(const ParserSubShader& parsed, std::vector<int32_t>& dependencyIDs,
                                           bool shaderIsBaked, ShaderErrors& errors, Shader* owner)
{
    auto subShader = std::make_unique<SubShader>();
    subShader->passes.reserve(parsed.passes.size());
    // The loop runs on after a drop, so later bad references are reported too and their
    // dependencies still reach dependencyIDs.
    bool dropped = false;  // a use-pass that found nothing drops the subshader
    for (const std::unique_ptr<ParserBasePass>& base : parsed.passes) {
        switch (base->kind) {
        case ParserBasePass::kNormal:
            // A null pass is left out without dropping the subshader.
            if (Pass* pass = CreatePass(static_cast<const ParserPass&>(*base), owner))
                subShader->AppendPass(pass);
            break;
        case ParserBasePass::kUsePass: {
            const std::string& reference = static_cast<const ParserUsePass&>(*base).passName;
            // Splits at the last slash, as shader names can hold slashes themselves:
            // "Custom/Lit/FORWARD" gives shader "Custom/Lit" and pass "FORWARD". With no slash, or
            // just one at the very start, there is no shader name.
            const size_t slash = reference.rfind('/');
            if (slash == std::string::npos || slash == 0) {
                errors.AddError("UsePass: unable to separate shader/passname part in '" + reference + "'", -1, false);
                dropped = true;
                break;
            }
            const std::string shaderName = reference.substr(0, slash);
            const std::string passName = reference.substr(slash + 1);
            const ShaderReference found =
                GetTessaryShaderHooks().findShaderForReference(shaderName.c_str(), dependencyIDs, shaderIsBaked);
            std::vector<Pass*> used;
            // Just the first subshader of the found shader is searched. A shader that failed to
            // build has no parsed form and so gives no match.
            if (found.parsed != nullptr && !found.parsed->subShaders.empty())
                found.parsed->subShaders.front()->FindPassesByName(passName, used);
            dropped = dropped || used.empty();
            // FindPassesByName has taken a reference for each entry and AppendPass takes it over,
            // so none is added here.
            for (Pass* pass : used)
                subShader->AppendPass(pass);
            break;
        }
        case ParserBasePass::kGrabPass:
            subShader->AppendPass(CreateGrabPass(static_cast<const ParserGrabPass&>(*base)));
            break;
        default:
            break;
        }
    }
    // The passes gathered so far are released by the subshader's destructor.
    if (dropped)
        return nullptr;
    subShader->tags.insert(parsed.tags.begin(), parsed.tags.end());
    subShader->lod = parsed.lod;
    return subShader;
}

}  // namespace Tessary
