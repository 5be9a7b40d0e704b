/*
 * Finds shaders by name through a map from instance ID to name, which is the part that gets saved,
 * and a name index derived from it. A look-up searches the index first and, on a miss, translates
 * the name through a fixed table and searches once more. Adding, clearing, reading and remapping
 * all update the index together with the map, so the two agree between calls. Transfers go through
 * a temporary list of pairs, because the shader references are the map's keys and a transfer may
 * change them.
 */
#include "Runtime/ShaderAssets/ScriptMapper.h"

#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ObjectClassImplementation.h"
#include "Runtime/Objects/TransferKinds.h"
#include "Runtime/ShaderAssets/Shader.h"

#include <cstring>
#include <vector>

namespace {

// One row of the rename table. Several old names may share a new one: both "Diffuse" and "
// Diffuse" lead to "Legacy Shaders/Diffuse".
struct LegacyShaderName {
    const char* oldName;
    const char* newName;
};

// Searched in order; the leading spaces of some old names are part of them.
const LegacyShaderName kLegacyShaderNames[] = {
    {"Diffuse", "Legacy Shaders/Diffuse"},
    {"Bumped Specular", "Legacy Shaders/Bumped Specular"},
    {"Bumped Diffuse", "Legacy Shaders/Bumped Diffuse"},
    {"VertexLit", "Legacy Shaders/VertexLit"},
    {"Parallax Specular", "Legacy Shaders/Parallax Specular"},
    {"Parallax Diffuse", "Legacy Shaders/Parallax Diffuse"},
    {"Specular", "Legacy Shaders/Specular"},
    {"Diffuse Detail", "Legacy Shaders/Diffuse Detail"},
    {"Decal", "Legacy Shaders/Decal"},
    {"Reflective/Bumped Diffuse", "Legacy Shaders/Reflective/Bumped Diffuse"},
    {"Reflective/VertexLit", "Legacy Shaders/Reflective/VertexLit"},
    {"Reflective/Parallax Specular", "Legacy Shaders/Reflective/Parallax Specular"},
    {"Reflective/Parallax Diffuse", "Legacy Shaders/Reflective/Parallax Diffuse"},
    {"Reflective/Specular", "Legacy Shaders/Reflective/Specular"},
    {"Reflective/Diffuse", "Legacy Shaders/Reflective/Diffuse"},
    {"Reflective/Bumped VertexLit", "Legacy Shaders/Reflective/Bumped VertexLit"},
    {"Reflective/Bumped Specular", "Legacy Shaders/Reflective/Bumped Specular"},
    {"Reflective/Bumped Unlit", "Legacy Shaders/Reflective/Bumped Unlit"},
    {"Self-Illumin/Bumped Diffuse", "Legacy Shaders/Self-Illumin/Bumped Diffuse"},
    {"Self-Illumin/Parallax Specular", "Legacy Shaders/Self-Illumin/Parallax Specular"},
    {"Self-Illumin/Parallax Diffuse", "Legacy Shaders/Self-Illumin/Parallax Diffuse"},
    {"Self-Illumin/Specular", "Legacy Shaders/Self-Illumin/Specular"},
    {"Self-Illumin/Diffuse", "Legacy Shaders/Self-Illumin/Diffuse"},
    {"Self-Illumin/Bumped Specular", "Legacy Shaders/Self-Illumin/Bumped Specular"},
    {"Self-Illumin/VertexLit", "Legacy Shaders/Self-Illumin/VertexLit"},
    {"Transparent/Bumped Diffuse", "Legacy Shaders/Transparent/Bumped Diffuse"},
    {"Transparent/VertexLit", "Legacy Shaders/Transparent/VertexLit"},
    {"Transparent/Parallax Specular", "Legacy Shaders/Transparent/Parallax Specular"},
    {"Transparent/Parallax Diffuse", "Legacy Shaders/Transparent/Parallax Diffuse"},
    {"Transparent/Specular", "Legacy Shaders/Transparent/Specular"},
    {"Transparent/Diffuse", "Legacy Shaders/Transparent/Diffuse"},
    {"Transparent/Bumped Specular", "Legacy Shaders/Transparent/Bumped Specular"},
    {"Transparent/Cutout/VertexLit", "Legacy Shaders/Transparent/Cutout/VertexLit"},
    {"Transparent/Cutout/Soft Edge Unlit", "Legacy Shaders/Transparent/Cutout/Soft Edge Unlit"},
    {"Transparent/Cutout/Specular", "Legacy Shaders/Transparent/Cutout/Specular"},
    {"Transparent/Cutout/Diffuse", "Legacy Shaders/Transparent/Cutout/Diffuse"},
    {"Transparent/Cutout/Bumped Specular", "Legacy Shaders/Transparent/Cutout/Bumped Specular"},
    {"Transparent/Cutout/Bumped Diffuse", "Legacy Shaders/Transparent/Cutout/Bumped Diffuse"},
    {"RenderFX/Skybox Cubed", "Skybox/Cubemap"},
    {"RenderFX/Skybox", "Skybox/6 Sided"},
    {" VertexLit", "Legacy Shaders/VertexLit"},
    {" Diffuse", "Legacy Shaders/Diffuse"},
    {" Glossy", "Legacy Shaders/Specular"},
    {" Bumped", "Legacy Shaders/Bumped Diffuse"},
    {" BumpedSpecular", "Legacy Shaders/Bumped Specular"},
    {"ParallaxBump/Diffuse", "Legacy Shaders/Parallax Diffuse"},
    {"ParallaxBump/Specular", "Legacy Shaders/Parallax Specular"},
    {"Alpha/VertexLit", "Legacy Shaders/Transparent/VertexLit"},
    {"Alpha/Diffuse", "Legacy Shaders/Transparent/Diffuse"},
    {"Alpha/Glossy", "Legacy Shaders/Transparent/Specular"},
    {"Alpha/Bumped", "Legacy Shaders/Transparent/Bumped Diffuse"},
    {"Alpha/BumpedSpecular", "Legacy Shaders/Transparent/Bumped Specular"},
    {"ParallaxBump/AlphaDiffuse", "Legacy Shaders/Transparent/Parallax Diffuse"},
    {"ParallaxBump/AlphaSpecular", "Legacy Shaders/Transparent/Parallax Specular"},
    {"Reflective/Glossy", "Legacy Shaders/Reflective/Specular"},
    {"Reflective/Bumped", "Legacy Shaders/Reflective/Bumped Diffuse"},
    {"Reflective/BumpedSpecular", "Legacy Shaders/Reflective/Bumped Specular"},
    {"ParallaxBump/ReflectDiffuse", "Legacy Shaders/Reflective/Parallax Diffuse"},
    {"ParallaxBump/ReflectSpecular", "Legacy Shaders/Reflective/Parallax Specular"},
    {"Lightmapped/Glossy", "Legacy Shaders/Lightmapped/Specular"},
    {"Lightmapped/Bumped", "Legacy Shaders/Lightmapped/Bumped Diffuse"},
    {"Lightmapped/BumpedSpecular", "Legacy Shaders/Lightmapped/Bumped Specular"},
    {"Lightmapped/VertexLit", "Legacy Shaders/Lightmapped/VertexLit"},
    {"Lightmapped/Diffuse", "Legacy Shaders/Lightmapped/Diffuse"},
    {"Lightmapped/Specular", "Legacy Shaders/Lightmapped/Specular"},
    {"Lightmapped/Bumped Diffuse", "Legacy Shaders/Lightmapped/Bumped Diffuse"},
    {"Lightmapped/Bumped Specular", "Legacy Shaders/Lightmapped/Bumped Specular"},
    {"Diffuse Fast", "Legacy Shaders/Diffuse Fast"},
    {"Self-Illumin/Glossy", "Legacy Shaders/Self-Illumin/Specular"},
    {"Self-Illumin/Bumped", "Legacy Shaders/Self-Illumin/Bumped Diffuse"},
    {"Self-Illumin/BumpedSpecular", "Legacy Shaders/Self-Illumin/Bumped Specular"},
    {"ParallaxBump/IlluminDiffuse", "Legacy Shaders/Self-Illumin/Parallax Diffuse"},
    {"ParallaxBump/IlluminSpecular", "Legacy Shaders/Self-Illumin/Parallax Specular"},
    {" DiffuseDetail", "Legacy Shaders/Diffuse Detail"},
    {" Diffuse (fast)", "Legacy Shaders/Diffuse Fast"},
    {" Decal", "Legacy Shaders/Decal"},
    {"Hidden/TerrainEngine/Splatmap/Lightmap-FirstPass", "Nature/Terrain/Diffuse"},
    {"Hidden/TerrainEngine/Splatmap/Lightmap-AddPass", "Hidden/TerrainEngine/Splatmap/Diffuse-AddPass"},
};
// Pins the row count at compile time, so adding or dropping a row fails the build until this
// number is changed too.
static_assert(sizeof(kLegacyShaderNames) / sizeof(kLegacyShaderNames[0]) == 78);

// One stored entry of the shader map.
struct ShaderNamePair {
    // The reference stands here as a plain member, not as a map key, so a transfer can overwrite
    // it in place.
    PPtr<Shader> first;
    std::string second;

    static const char* GetTypeString() { return "pair"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(first, "first");
        transfer.Transfer(second, "second");
        // A name can have any length, so the padding is what puts the next pair back on a 4-byte
        // boundary. Removing it would change the stored layout.
        transfer.AlignTo4();
    }
};

// The stored map: an array of pairs under a node of type "map".
struct StoredShaderMap {
    // Stays empty when only the type layout is being described; otherwise it starts out as a copy
    // of the live map.
    std::vector<ShaderNamePair> entries;

    static const char* GetTypeString() { return "map"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        // Describing the layout needs no data: one blank pair between EnterArray and LeaveArray
        // stands for the elements, however many the map holds.
        if constexpr (kIsTypeTreeKind<TransferFunction>) {
            transfer.EnterArray(CommonString(kCommonStringArray), CommonString(kCommonStringArray), nullptr, 0);
            ShaderNamePair element;
            transfer.Transfer(element, CommonString(kCommonStringData));
            transfer.LeaveArray();
        } else if constexpr (kIsRemapKind<TransferFunction>) {
            // A remap is concerned with references alone, so the names are passed over and stay
            // paired with their entries.
            for (ShaderNamePair& entry : entries)
                transfer.Transfer(entry.first, CommonString(kCommonStringData));
        } else {
            transfer.TransferSTLArray(entries);
        }
    }
};

// Hidden, not saved, not editable, not unloaded.
constexpr UInt32 kHiddenShaderFlags = 61;

}  // namespace

// Compares whole strings by case and spacing, so "diffuse" and "Diffuse " find nothing. The name
// must not be null, since strcmp reads it. The result points at a string literal, so it stays
// valid for the whole run and the caller must not free it.
const char* GetLegacyShaderName(const char* name)
{
    for (const LegacyShaderName& row : kLegacyShaderNames) {
        if (std::strcmp(row.oldName, name) == 0)
            return row.newName;
    }
    return nullptr;
}

// The map is keyed by instance ID, so adding a shader again replaces its name, and the full
// rebuild drops the old name from the index. A null shader is filed under ID 0, so all null
// additions share one entry and the latest name wins. Each call costs a pass over the whole map.
void NameToObjectMap::Add(Shader* shader, const std::string& name)
{
    m_ObjectToName[shader != nullptr ? shader->GetInstanceID() : 0] = name;
    RebuildNameIndex();
}

// Both containers are emptied together; clearing one alone would leave look-ups answering from
// stale entries.
void NameToObjectMap::Clear()
{
    m_ObjectToName.clear();
    m_NameToObject.clear();
}

void NameToObjectMap::RebuildNameIndex()
{
    m_NameToObject.clear();
    // The map is walked by ascending ID, and hinting at upper_bound places each entry behind those
    // with an equal name. With IDs 10 and 20 both named "Same", 10 comes first in the range.
    // FindShaderInMap depends on this order for its choice among duplicates.
    for (const auto& [id, name] : m_ObjectToName)
        m_NameToObject.emplace_hint(m_NameToObject.upper_bound(name), name, PPtr<Shader>::FromInstanceID(id));
}

// Copies the map into a list, transfers the list under the map's own name, and rebuilds the map
// from it where the references may have changed. Keys of a std::map are const, so they could not
// be altered in place. A write leaves both the map and the index untouched.
template <class TransferFunction>
void NameToObjectMap::Transfer(TransferFunction& transfer)
{
    StoredShaderMap stored;
    if constexpr (!kIsTypeTreeKind<TransferFunction>) {
        stored.entries.reserve(m_ObjectToName.size());
        for (const auto& [id, name] : m_ObjectToName)
            stored.entries.push_back({PPtr<Shader>::FromInstanceID(id), name});
    }
    transfer.Transfer(stored, "m_ObjectToName");
    // Reads and remaps may change the references, which order the map.
    if constexpr (TransferFunction::kIsReading || kIsRemapKind<TransferFunction>) {
        // The old entries go first, since an entry whose ID changed would otherwise remain under
        // its former key as well. If two references end up with the same ID, they collapse into
        // one entry that keeps the later name.
        m_ObjectToName.clear();
        for (ShaderNamePair& entry : stored.entries)
            m_ObjectToName[entry.first.GetInstanceID()] = std::move(entry.second);
        // The index holds references made from the old IDs, so it has to follow the map.
        RebuildNameIndex();
    }
}

ScriptMapper::ScriptMapper(MemoryLabel label, ObjectCreationMode mode) : GlobalGameManager(label, mode) {}

ScriptMapper::~ScriptMapper() = default;

ScriptMapper* ScriptMapper::Instance() { return GetManagerInSlot<ScriptMapper>(ManagerContext::kScriptMapper); }

// The given name has priority, so a shader listed under an old name hides the renamed one.
// Translation happens once: if "RenderFX/Skybox" is not found, "Skybox/6 Sided" is tried and that
// result is final. The table is also consulted when the name is listed but none of its references
// resolve.
Shader* ScriptMapper::ShaderByName(const char* name) const
{
    if (Shader* found = FindShaderInMap(name))
        return found;
    const char* newName = GetLegacyShaderName(name);
    return newName != nullptr ? FindShaderInMap(newName) : nullptr;
}

// Walks the range of equal names, which runs by ascending instance ID, and keeps the best
// candidate so far. The name must not be null, because a std::string is built from it for the
// search.
Shader* ScriptMapper::FindShaderInMap(const char* name) const
{
    Shader* answer = nullptr;
    const auto [first, last] = m_Shaders.GetNameToObject().equal_range(name);
    for (auto entry = first; entry != last; ++entry) {
        Shader* shader = entry->second;
        if (shader == nullptr)
            continue;
        // The first shader that resolves is taken whatever its flags; after that only a visible
        // one replaces it. Hidden means that all bits of 61 are set: flags 63 give 63 & 61 = 61
        // and count as hidden, while 60 gives 60 and counts as visible.
        if (answer == nullptr || (shader->GetHideFlags() & kHiddenShaderFlags) != kHiddenShaderFlags)
            answer = shader;
    }
    return answer;
}

template <class TransferFunction>
void ScriptMapper::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // The map is left out only when the option is set and m_PreloadShaders is false; in the other
    // three combinations it is transferred. The test uses the value held before this call, as
    // m_PreloadShaders is transferred afterwards. When the map is skipped, m_Shaders keeps its
    // contents.
    if (!((transfer.GetFlags() & kShaderMapNeedsPreloadFlag) != 0 && !m_PreloadShaders))
        transfer.Transfer(m_Shaders, "m_Shaders");
    transfer.Transfer(m_PreloadShaders, "m_PreloadShaders");
}

// The Transfer templates are defined in this source file alone, so code elsewhere can link only to
// instantiations made here, after the definitions.
VEXIL_IMPLEMENT_OBJECT_CLASS(ScriptMapper, 94, false)
VEXIL_INSTANTIATE_TRANSFERS(ScriptMapper)
