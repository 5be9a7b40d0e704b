/*
 * Stores a material's saved properties and moves them to and from the shader runtime's property
 * sheet. For storage, each map is copied into a list of name and value pairs, because names must
 * be kept as text, and is rebuilt from that list after a read. Defaults and other sheets only fill
 * gaps and never replace a saved value. When values are assigned, the runtime sheet decides which
 * names count, and gamma values are converted on the way, so the saved ones stay as they were
 * entered.
 */
#include "Runtime/ShaderAssets/VexilPropertySheet.h"

#include "Runtime/Foundation/ColorSpace.h"
#include "Runtime/Objects/TransferKinds.h"
#include "Runtime/Shaders/ColorSpaceConversion.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Textures/Texture.h"

#include <set>
#include <string>
#include <vector>

namespace {

// A property name as stored: its text, since IDs are handed out per run.
struct SavedPropertyName {
    std::string name;

    static const char* GetTypeString() { return "FastPropertyName"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(name, "name");
    }
};

// The stored form of a colour: four named floats, in the order r, g, b, a.
struct SavedColor {
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 0.0f;

    static const char* GetTypeString() { return "ColorRGBA"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(r, "r");
        transfer.Transfer(g, "g");
        transfer.Transfer(b, "b");
        transfer.Transfer(a, "a");
    }
};

// These plain overloads win over the templates below for colours, since a non-template function is
// preferred on an equal match. Floats and texture entries take the templates and pass through
// unchanged.
SavedColor ToSaved(const ColorRGBAf& color) { return {color.r, color.g, color.b, color.a}; }
ColorRGBAf FromSaved(const SavedColor& color) { return ColorRGBAf(color.r, color.g, color.b, color.a); }
template <class T>
const T& ToSaved(const T& value)
{
    return value;
}
template <class T>
const T& FromSaved(const T& value)
{
    return value;
}

template <class Stored>
struct SavedEntry {
    SavedPropertyName first;
    Stored second{};

    static const char* GetTypeString() { return CommonString(kCommonStringPair); }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(first, "first");
        transfer.Transfer(second, "second");
    }
};

// A stored "map": an "Array" of "pair" entries straight under the map node. The array walks refuse a stored
// count the remaining bytes cannot hold before anything grows.
template <class Stored>
struct SavedMap {
    // A reference, not a copy: a read fills the caller's list through it, so that list must
    // outlive the wrapper.
    std::vector<SavedEntry<Stored>>& entries;

    static const char* GetTypeString() { return CommonString(kCommonStringMap); }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        if constexpr (kIsTypeTreeKind<TransferFunction>) {
            // This kind describes the layout, not the data, so one default entry stands for the
            // element and the list is not touched.
            transfer.EnterArray(CommonString(kCommonStringArray), CommonString(kCommonStringArray), nullptr, 0);
            SavedEntry<Stored> entry;
            transfer.Transfer(entry, CommonString(kCommonStringData));
            transfer.LeaveArray();
        } else {
            transfer.TransferSTLArray(entries);
        }
    }
};

template <class TransferFunction, class Map>
void TransferSavedMap(TransferFunction& transfer, Map& map, const char* name)
{
    // Decay strips the const reference that ToSaved returns: a map of floats gives float, a map of
    // colours gives SavedColor.
    typedef std::decay_t<decltype(ToSaved(map.begin()->second))> Stored;
    std::vector<SavedEntry<Stored>> entries;
    // Written, or kept when a checked read finds no such field.
    if constexpr (!TransferFunction::kIsReading || kIsCheckedReadKind<TransferFunction>) {
        entries.reserve(map.size());
        for (const auto& [key, value] : map)
            entries.push_back({{key.GetName()}, ToSaved(value)});
    }
    SavedMap<Stored> saved{entries};
    if constexpr (kIsTypeTreeKind<TransferFunction>) {
        // Entered by hand so the node carries the map's offset, not the wrapper's.
        transfer.EnterField(name, SavedMap<Stored>::GetTypeString(), &map, 0);
        saved.Transfer(transfer);
        transfer.LeaveField();
    } else {
        transfer.Transfer(saved, name);
    }
    if constexpr (TransferFunction::kIsReading) {
        // Safe to empty only now, because the list already holds the whole result: the stored
        // pairs, or the old contents copied above when the field was absent.
        map.clear();
        // emplace keeps the first entry of a name stored twice.
        for (const SavedEntry<Stored>& entry : entries)
            map.emplace(FastPropertyName::FromString(entry.first.name.c_str()), FromSaved(entry.second));
    }
}

// Both conditions must hold: the sheet marks the property as gamma and the active colour space is
// linear. Otherwise the value goes over as saved.
bool ConvertsToLinear(const Tessary::PropertySheet& sheet, int32_t name)
{
    return sheet.IsGammaProperty(FastPropertyName(name)) && GetActiveColorSpace() == kLinearColorSpace;
}

// For each name of the sheet's map that the saved map holds too: assign(name, saved value). The names are copied
// first (into `names`, reused): writing a vector or a texture may add companion entries to the sheet's maps.
template <class SheetMap, class SavedMap, class Assign>
void ForEachSavedName(const SheetMap& entries, const SavedMap& saved, std::vector<int32_t>& names, Assign assign)
{
    // Clearing keeps the capacity, so the three passes of AssignToSheet can share one buffer.
    names.clear();
    for (const auto& entry : entries)
        names.push_back(entry.first);
    for (int32_t name : names) {
        // The walk follows the sheet's names, so a saved value the sheet has no entry for is
        // passed over and stays saved.
        auto found = saved.find(FastPropertyName(name));
        if (found != saved.end())
            assign(name, found->second);
    }
}

}  // namespace

template <class TransferFunction>
void VexilTexEnv::Transfer(TransferFunction& transfer)
{
    // Reading and writing share this function, so the names and their order here are the layout of
    // the saved data.
    transfer.Transfer(m_Texture, "m_Texture");
    transfer.Transfer(m_Scale, "m_Scale");
    transfer.Transfer(m_Offset, "m_Offset");
}

template <class TransferFunction>
void VexilPropertySheet::Transfer(TransferFunction& transfer)
{
    if constexpr (kIsRemapKind<TransferFunction>) {
        // Only the textures are references.
        for (auto& entry : m_TexEnvs)
            transfer.Transfer(entry.second.m_Texture, CommonString(kCommonStringData));
    } else {
        TransferSavedMap(transfer, m_TexEnvs, "m_TexEnvs");
        TransferSavedMap(transfer, m_Floats, "m_Floats");
        TransferSavedMap(transfer, m_Colors, "m_Colors");
    }
}

// The Transfer templates are defined in this file, so the kinds used elsewhere have to be
// instantiated here.
VEXIL_INSTANTIATE_TRANSFERS(VexilPropertySheet)

bool VexilPropertySheet::AddMissingFromDefaults(const Tessary::PropertySheet& defaults)
{
    // Becomes true once any emplace inserts something. `|=` does not short-circuit, so the later
    // insertions still run after the first success.
    bool added = false;
    for (const auto& [name, value] : defaults.GetFloatsMap())
        added |= m_Floats.emplace(FastPropertyName(name), value).second;

    // The vectors a texture property publishes follow its texture; they are no colour of their own.
    std::set<const Vector4f*> companions;
    // Companions are recognised by address, not by name or value. A null pointer in the set does
    // no harm, since no map element has a null address.
    for (const auto& [name, property] : defaults.GetTexEnvsMap())
        companions.insert({property.scaleOffsetValue, property.texelSizeValue, property.hdrDecodeValue});
    // The value must be bound by reference: a copy would have an address of its own, and no
    // companion would be recognised.
    for (const auto& [name, value] : defaults.GetVectorsMap()) {
        if (companions.count(&value) != 0)
            continue;
        // A vector is saved as a colour component by component, so (1, 2, 3, 4) becomes r 1, g 2,
        // b 3, a 4 with no conversion.
        added |= m_Colors.emplace(FastPropertyName(name), ColorRGBAf(value.x, value.y, value.z, value.w)).second;
    }

    for (const auto& [name, property] : defaults.GetTexEnvsMap()) {
        // Only scale and offset are taken from the default; the texture reference keeps its
        // initial value. With no texEnv the whole entry stays as constructed.
        VexilTexEnv env;
        if (property.texEnv != nullptr) {
            env.m_Scale = Vector2f(property.texEnv->GetScaleX(), property.texEnv->GetScaleY());
            env.m_Offset = Vector2f(property.texEnv->GetOffsetX(), property.texEnv->GetOffsetY());
        }
        added |= m_TexEnvs.emplace(FastPropertyName(name), env).second;
    }
    return added;
}

// Makes three passes, for floats, vectors and textures, each writing only names the sheet already
// lists. The saved maps are not changed, so assigning again starts from the same values and never
// converts one twice.
void VexilPropertySheet::AssignToSheet(Tessary::PropertySheet& sheet) const
{
    std::vector<int32_t> names;
    names.reserve(sheet.GetFloatsMap().size());
    ForEachSavedName(sheet.GetFloatsMap(), m_Floats, names, [&sheet](int32_t name, float value) {
        sheet.SetFloat(FastPropertyName(name), ConvertsToLinear(sheet, name) ? GammaToLinearSpace(value) : value);
    });
    ForEachSavedName(sheet.GetVectorsMap(), m_Colors, names, [&sheet](int32_t name, ColorRGBAf color) {
        // The colour arrives by value, so converting it leaves the saved one alone. Alpha is left
        // out, as it is not a gamma-encoded component.
        if (ConvertsToLinear(sheet, name)) {
            color.r = GammaToLinearSpace(color.r);
            color.g = GammaToLinearSpace(color.g);
            color.b = GammaToLinearSpace(color.b);
        }
        sheet.SetVector(FastPropertyName(name), Vector4f(color.r, color.g, color.b, color.a));
    });
    ForEachSavedName(sheet.GetTexEnvsMap(), m_TexEnvs, names, [&sheet](int32_t name, const VexilTexEnv& env) {
        Texture* texture = env.m_Texture;
        sheet.SetTextureWithPlacement(FastPropertyName(name), texture, env.m_Scale.x, env.m_Scale.y, env.m_Offset.x,
                                      env.m_Offset.y);
    });
}

void VexilPropertySheet::AddMissingFrom(const VexilPropertySheet& other)
{
    // Inserting a range skips keys that are present: if this sheet holds 1 for a name and the
    // other holds 2, the 1 stays. The same goes for the two maps below.
    m_Floats.insert(other.m_Floats.begin(), other.m_Floats.end());
    m_Colors.insert(other.m_Colors.begin(), other.m_Colors.end());
    m_TexEnvs.insert(other.m_TexEnvs.begin(), other.m_TexEnvs.end());
}

void VexilPropertySheet::Clear()
{
    m_TexEnvs.clear();
    m_Floats.clear();
    m_Colors.clear();
}
