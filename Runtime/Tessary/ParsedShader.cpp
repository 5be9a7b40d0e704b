/*
 * Turns shader source into a ParsedShader and answers queries about it. Building runs one way: the
 * source is parsed, its properties become a default sheet, its subshaders are created, the
 * fallback's are appended, and unsupported passes are then removed. SelectSubShaders is a
 * separate, repeatable step that picks subshaders by LOD and render path and reads the active
 * one's tags. Before applying passes, a caller computes a state key from the property values and
 * gives it to UpdatePassStates, which readies the pass states for that key.
 */
#include "Runtime/Tessary/ParsedShader.h"

#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Tessary/Pass.h"
#include "Runtime/Tessary/ShaderErrors.h"
#include "Runtime/Tessary/ShaderState.h"
#include "Runtime/Tessary/SubShader.h"
#include "Runtime/Tessary/TessaryShaderHooks.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace Tessary {
namespace {

// The default lets any LOD through. A new value takes effect at a shader's next SelectSubShaders
// call, and just for shaders whose lodLimit is -1.
int32_t s_GlobalMaximumLOD = INT32_MAX;

struct QueueEntry {
    const char* name;
    int32_t value;
};
const QueueEntry kQueues[] = {
    {"BACKGROUND", 1000}, {"GEOMETRY", 2000}, {"ALPHATEST", 2450}, {"TRANSPARENT", 3000}, {"OVERLAY", 4000}};

// Compares tag IDs rather than text. A missing tag gives false, the same as a tag with another
// value.
bool TagEquals(const ShaderTagMap& tags, const char* key, const char* value)
{
    const auto found = tags.find(ShaderTagToID(key));
    return found != tags.end() && found->second == ShaderTagToID(value);
}

}  // namespace

// Matches a queue name without regard to ASCII case, with an optional number after it:
// "Transparent+100" gives 3100 and "geometry-1" gives 1999. Null, an unknown name or a suffix
// without digits ("Overlay+") returns false and leaves value untouched.
bool ParseQueueName(const char* text, int32_t& value)
{
    std::string upper(text != nullptr ? text : "");
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z')
            c = char(c - 32);
    }
    for (const QueueEntry& entry : kQueues) {
        const size_t length = std::strlen(entry.name);
        // A prefix test, so text may follow the name. A string shorter than the name compares
        // unequal.
        if (upper.compare(0, length, entry.name) != 0)
            continue;
        if (upper.size() == length) {
            value = entry.value;
            return true;
        }
        const char* rest = upper.c_str() + length;
        char* end = nullptr;
        errno = 0;
        const long offset = std::strtol(rest, &end, 10);
        if (end == rest)
            continue;  // no digits: the next entry may still match
        const long long sum = (long long)entry.value + (long long)offset;
        value = int32_t(sum > INT32_MAX ? INT32_MAX : (sum < INT32_MIN ? INT32_MIN : sum));
        return true;
    }
    return false;
}

void SetGlobalMaximumLOD(int32_t lod) { s_GlobalMaximumLOD = lod; }
int32_t GetGlobalMaximumLOD() { return s_GlobalMaximumLOD; }

ParsedShader::ParsedShader() = default;

ParsedShader::~ParsedShader()
{
    // Drops the reference taken in CreateParsedShader. The sheet is null if the shader was
    // constructed but never filled in.
    if (defaultProperties != nullptr)
        defaultProperties->Release(kMemShader);
    subShaders.clear();
}

// Chooses one active subshader and at most one per render path, then derives the queue, projector
// and batching settings from the active one. It resets those results first, so it can run again
// after a LOD change.
void ParsedShader::SelectSubShaders()
{
    hasLightingPathPass = false;
    for (std::unique_ptr<SubShader>& subShader : subShaders) {
        subShader->AnalyzePasses();
        hasLightingPathPass = hasLightingPathPass || subShader->hasLightingPathPass;
    }
    // A limit of the shader's own replaces the global one even when it is higher: with lodLimit
    // 600 and a global 200, a subshader of LOD 300 still qualifies.
    const int32_t effectiveLOD = lodLimit != -1 ? lodLimit : s_GlobalMaximumLOD;
    auto qualifies = [&](const SubShader& subShader) {
        return !subShader.passes.empty() && subShader.lod <= effectiveLOD;
    };
    activeSubShader = -1;
    for (int32_t path = 0; path < kRenderPathCount; ++path) {
        renderPathSubShaders[path] = -1;
        for (size_t k = 0; k < subShaders.size(); ++k) {
            if (!qualifies(*subShaders[k]))
                continue;
            // Set before the path test, so the active subshader is the first that qualifies, even
            // if it serves none of the paths.
            if (activeSubShader == -1)
                activeSubShader = int32_t(k);
            if ((subShaders[k]->renderPathMask >> path) & 1) {
                renderPathSubShaders[path] = int32_t(k);
                break;
            }
        }
        // A path keeps a subshader of its own only when no earlier path already uses a preferred one; the
        // lightmapped vertex-lit path always keeps its own.
        if (path != 1 && renderPathSubShaders[path] != -1) {
            // If subshader 0 serves path 0 and subshader 1 serves path 2, path 2 is reset to -1
            // because 0 < 1. An equal index does not reset it, so two paths can share a subshader.
            for (int32_t earlier = 0; earlier < path; ++earlier) {
                const int32_t other = renderPathSubShaders[earlier];
                if (other != -1 && other < renderPathSubShaders[path]) {
                    renderPathSubShaders[path] = -1;
                    break;
                }
            }
        }
    }
    // Nothing qualified, so the first subshader is used whatever its LOD. The index is 0 for an
    // empty list too, hence the empty check before it is used below.
    if (activeSubShader == -1)
        activeSubShader = 0;

    renderQueue = 2000;
    ignoreProjector = 0;
    disableBatching = 0;
    if (subShaders.empty())
        return;
    const ShaderTagMap& tags = subShaders[size_t(activeSubShader)]->tags;
    const auto queue = tags.find(ShaderTagToID("QUEUE"));
    if (queue != tags.end()) {
        const char* text = ShaderTagIDToName(queue->second);
        if (!ParseQueueName(text, renderQueue)) {
            VEXIL_ERROR((std::string("Undefined Queue: '") + text + "'").c_str());
            renderQueue = 2000;
        }
    }
    ignoreProjector = TagEquals(tags, "IGNOREPROJECTOR", "true") ? 1 : 0;
    // Holds 1 for "true", 2 for "LodFading", and stays 0 for another value or no tag.
    if (TagEquals(tags, "DisableBatching", "true"))
        disableBatching = 1;
    else if (TagEquals(tags, "DisableBatching", "LodFading"))
        disableBatching = 2;
}

// Returns the tag's value ID, or -1 if there is none. Without activeSubShaderOnly the first
// subshader in list order that has the tag answers, whether or not it was selected.
int32_t ParsedShader::GetTag(int32_t tagID, bool activeSubShaderOnly) const
{
    if (activeSubShaderOnly) {
        // The range check matters because activeSubShader is 0 even when there are no subshaders.
        if (activeSubShader < 0 || size_t(activeSubShader) >= subShaders.size())
            return -1;
        const ShaderTagMap& tags = subShaders[size_t(activeSubShader)]->tags;
        const auto found = tags.find(tagID);
        return found != tags.end() ? found->second : -1;
    }
    for (const std::unique_ptr<SubShader>& subShader : subShaders) {
        const auto found = subShader->tags.find(tagID);
        if (found != subShader->tags.end())
            return found->second;
    }
    return -1;
}

// A subshader's queue of -1 means it sets none; then, or when the index is out of range, the queue
// found by SelectSubShaders is returned.
int32_t ParsedShader::GetRenderQueue(int32_t subShaderIndex) const
{
    if (subShaderIndex >= 0 && size_t(subShaderIndex) < subShaders.size() &&
        subShaders[size_t(subShaderIndex)]->queue != -1)
        return subShaders[size_t(subShaderIndex)]->queue;
    return renderQueue;
}

// Null if nothing matches; the first entry wins among duplicates. The text belongs to this
// shader's list, so the pointer must not outlive it.
const char* ParsedShader::FindDependency(const char* dependencyName) const
{
    for (const auto& dependency : dependencies) {
        if (dependency.first == dependencyName)
            return dependency.second.c_str();
    }
    return nullptr;
}

// The caller owns the new sheet and must release it. It starts from the defaults, or empty if
// there are none.
PropertySheet* ParsedShader::CreatePropertySheet() const
{
    if (defaultProperties == nullptr)
        return VexilNew<PropertySheet>(kMemShader);
    return VexilNew<PropertySheet>(kMemShader, *defaultProperties);
}

// A fallback that is missing or failed to build is logged and skipped, so the shader can still
// work with its own subshaders.
void ParsedShader::ResolveFallback(std::vector<int32_t>& dependencyIDs, bool shaderIsBaked)
{
    if (fallbackName.empty())
        return;
    const ShaderReference found =
        GetTessaryShaderHooks().findShaderForReference(fallbackName.c_str(), dependencyIDs, shaderIsBaked);
    if (!found.found) {
        ConsolePrintf("Shader '%s': fallback shader '%s' not found\n", name.c_str(), fallbackName.c_str());
        return;
    }
    if (found.parsed == nullptr) {
        ConsolePrintf("Shader '%s': failed to set fallback shader '%s'\n", name.c_str(), fallbackName.c_str());
        return;
    }
    // The fallback's own list already ends with its fallback's subshaders: chains flatten.
    for (const std::unique_ptr<SubShader>& subShader : found.parsed->subShaders)
        subShaders.push_back(SubShader::Clone(*subShader));
}

// Despite its name this also does the final clean-up of the subshader list. A missing dependency
// is just logged and does not stop the build.
void ParsedShader::ResolveDependencies(std::vector<int32_t>& dependencyIDs, bool shaderIsBaked)
{
    for (const auto& dependency : dependencies) {
        const ShaderReference found =
            GetTessaryShaderHooks().findShaderForReference(dependency.second.c_str(), dependencyIDs, shaderIsBaked);
        if (!found.found)
            ConsolePrintf("Shader '%s': dependency '%s' shader '%s' not found\n", name.c_str(),
                          dependency.first.c_str(), dependency.second.c_str());
    }
    bool hasShadowPass = false;
    // Runs back to front so that erasing entry i leaves the indices still to visit unchanged.
    // Testing before the decrement also ends the loop cleanly at zero with an unsigned index.
    for (size_t i = subShaders.size(); i-- > 0;) {
        if (!subShaders[i]->RemoveUnsupportedPasses(defaultProperties, hasShadowPass))
            subShaders.erase(subShaders.begin() + ptrdiff_t(i));
    }
    // Done after the removal, so dropped passes add nothing to propertyDependencies, the list
    // ComputeStateKey hashes.
    for (std::unique_ptr<SubShader>& subShader : subShaders) {
        for (Pass* pass : subShader->passes)
            pass->PrepareChannels(defaultProperties);
        for (Pass* pass : subShader->passes)
            pass->state.CollectPropertyDependencies(defaultProperties, propertyDependencies);
    }
}

// Hashes just the properties the pass states depend on, so changing another property leaves the
// key as it was. The globals may be null.
int32_t ParsedShader::ComputeStateKey(const PropertySheet* sheet, const GlobalProperties* global) const
{
    return HashPropertyFloats(propertyDependencies, sheet, global != nullptr ? &global->sheet : nullptr);
}

// Call with the key ComputeStateKey gave for the same sheet and globals, before the passes are
// applied with it.
void ParsedShader::UpdatePassStates(int32_t key, const PropertySheet* sheet, const GlobalProperties* global)
{
    const PropertySheet* globalSheet = global != nullptr ? &global->sheet : nullptr;
    for (std::unique_ptr<SubShader>& subShader : subShaders) {
        for (Pass* pass : subShader->passes)
            pass->state.GetDeviceStates(key, sheet, globalSheet);
    }
}

std::unique_ptr<ParsedShader> CreateParsedShader(const ParserShader& parsed, std::vector<int32_t>& dependencyIDs,
                                                 bool shaderIsBaked, ShaderErrors& errors, Shader* owner)
{
    // An unbaked build gathers its dependencies afresh; a baked one keeps the list the caller
    // passed in.
    if (!shaderIsBaked)
        dependencyIDs.clear();
    auto shader = std::make_unique<ParsedShader>();
    shader->name = parsed.name;
    // On a self-reference fallbackName stays empty, so ResolveFallback returns at once and the
    // build goes on with the error recorded.
    if (!parsed.fallbackName.empty() && parsed.fallbackName == parsed.name)
        errors.AddError("can't fallback to the same shader name '" + parsed.name + "'", 0, true);
    else
        shader->fallbackName = parsed.fallbackName;
    shader->customEditorName = parsed.customEditorName;
    shader->dependencies = parsed.dependencies;

    PropertySheet* sheet = VexilNew<PropertySheet>(kMemShader);
    for (const ParserProperty& property : parsed.properties) {
        const FastPropertyName id = FastPropertyName::FromString(property.name.c_str());
        // A colour counts as gamma whatever its flags; other types need the kGamma flag.
        if (property.type == ParserProperty::kColor || (property.flags & ParserProperty::kGamma) != 0)
            sheet->AddGammaProperty(id);
        const float* v = property.defaultValue;
        switch (property.type) {
        case ParserProperty::kTexture: {
            PropertySheet::TextureProperty& texture = sheet->GetOrCreateTextureProperty(id);
            texture.texEnv->Init(property.textureDefault.c_str(), property.textureDimension);
            break;
        }
        case ParserProperty::kFloat:
        // A range is stored like a float, from the first default value; the sheet receives no
        // limits here.
        case ParserProperty::kRange:
            sheet->SetFloat(id, v[0]);
            break;
        default:
            sheet->SetVector(id, Vector4f(v[0], v[1], v[2], v[3]));
            break;
        }
    }
    // The shader now owns the sheet. This has to come before ResolveDependencies, which passes the
    // defaults on to the subshaders and passes.
    shader->defaultProperties = sheet;

    shader->subShaders.reserve(parsed.subShaders.size());
    for (const std::unique_ptr<ParserSubShader>& subShader : parsed.subShaders) {
        // A subshader that cannot be created is left out, so indices here may differ from those in
        // the parsed source.
        if (std::unique_ptr<SubShader> built = CreateSubShader(*subShader, dependencyIDs, shaderIsBaked, errors, owner))
            shader->subShaders.push_back(std::move(built));
    }
    // The fallback comes first so that its cloned subshaders are filtered and prepared along with
    // the shader's own.
    shader->ResolveFallback(dependencyIDs, shaderIsBaked);
    shader->ResolveDependencies(dependencyIDs, shaderIsBaked);
    return shader;
}

// Returns null on failure, with the reason usually in errors. The parse result is handed back
// through parser, which a caller may still hold after a failed build.
std::unique_ptr<ParsedShader> ParseAndBuildShader(const char* source, size_t length,
                                                  std::vector<int32_t>& dependencyIDs, bool shaderIsBaked,
                                                  std::unique_ptr<ParserShader>& parser, ShaderErrors& errors,
                                                  int32_t rendererType, Shader* owner)
{
    // Clears an earlier parse's errors, which would otherwise make the HasErrors check below
    // refuse a good source.
    errors.RemoveParseErrors();
    parser = ParseShaderSource(source, length, rendererType, errors);
    if (parser == nullptr || errors.HasErrors())
        return nullptr;
    std::unique_ptr<ParsedShader> result = CreateParsedShader(*parser, dependencyIDs, shaderIsBaked, errors, owner);
    if (!result->subShaders.empty())
        return result;
    // A shader that turned its fallback off may end up with no subshaders without an error being
    // added; the result is null either way.
    if (!parser->noFallback)
        errors.AddError("No subshaders can run on this graphics card", -1, true);
    return nullptr;
}

}  // namespace Tessary
