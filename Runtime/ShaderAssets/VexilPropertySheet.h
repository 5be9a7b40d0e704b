#pragma once
// The saved half of a material's property values: texture environments, floats and colours keyed by property
// name, which the material stores in its asset and scripts edit. It knows nothing of shaders; the material fills
// it from its shader's defaults and writes it into the built sheet that drawing reads. Main thread.
#include "Runtime/Foundation/Color.h"
#include "Runtime/Foundation/Vector2.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Shaders/FastPropertyName.h"

#include <map>

class Texture;
namespace Tessary {
class PropertySheet;
}

// A saved texture property: its tiling, its offset and the texture.
struct VexilTexEnv {
    Vector2f m_Scale = Vector2f(1.0f, 1.0f);
    Vector2f m_Offset = Vector2f(0.0f, 0.0f);
    PPtr<Texture> m_Texture;

    static const char* GetTypeString() { return "VexilTexEnv"; }
    // Stored texture first, then scale and offset.
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

class VexilPropertySheet {
public:
    // Keyed by the signed property ID, one entry per name. Inserting a name already present keeps its entry.
    typedef std::map<FastPropertyName, VexilTexEnv> TexEnvMap;
    typedef std::map<FastPropertyName, float> FloatMap;
    typedef std::map<FastPropertyName, ColorRGBAf> ColorMap;

    // The shader's declared defaults the saved values lack: floats, then vectors as colours (the companion
    // vectors of texture properties excluded), then textures with their default tiling and no texture. True
    // when anything was added.
    bool AddMissingFromDefaults(const Tessary::PropertySheet& defaults);
    // Every saved value the sheet has a slot for overwrites the sheet's, gamma properties converted to linear
    // when the player renders in linear space. Saved values without a slot are left alone.
    void AssignToSheet(Tessary::PropertySheet& sheet) const;
    // Every entry of other whose name is absent here: floats, colours, then texture environments.
    void AddMissingFrom(const VexilPropertySheet& other);
    void Clear();

    static const char* GetTypeString() { return "VexilPropertySheet"; }
    // "m_TexEnvs", "m_Floats", "m_Colors", each a map of (name, value) in ascending ID order. A read clears each
    // map first; a name stored twice keeps its first value.
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    TexEnvMap m_TexEnvs;
    FloatMap m_Floats;
    ColorMap m_Colors;
};
