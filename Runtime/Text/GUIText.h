#pragma once
// GUIText (class 132): a text drawn over a camera's image by its GUI layer, placed by its transform's position in
// viewport units (0 to 1), in whole pixels when pixel correct (plus a pixel offset) or scaled by the transform
// otherwise. Its layout and mesh come from the text mesh cache on every draw and hit test. Main thread.
#include "Runtime/Foundation/ColorRGBA32.h"
#include "Runtime/Foundation/Vector2.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Rendering/GUILayer.h"

#include <string>

namespace Vexil {
class Material;
}

namespace TextRenderingPrivate {

class Font;
struct TextMeshCacheEntry;

class GUIText : public GUIElement {
    VEXIL_DECLARE_OBJECT_CLASS(GUIText, GUIElement)
public:
    GUIText(MemoryLabel label, ObjectCreationMode mode);
    ~GUIText() override;

    void Reset() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // The font and material it draws with: its own, the font's default material, else the built-in font's
    // ("Couldn't load default font!" / "Couldn't load default font material!" and false when missing).
    bool GetFontAndMaterial(Font*& font, Vexil::Material*& material) const;
    // The material scripts see: GetFontAndMaterial's, or the built-in "Font.mat"; instantiated for this element,
    // the instance kept in m_Material.
    Vexil::Material* GetMaterialForScripts();

    void RenderGUIElement(const Rectf& cameraPixelRect) override;
    Rectf GetScreenRect(const Rectf& cameraPixelRect) override;

    std::string m_Text;
    int16_t m_Anchor = 0;
    int16_t m_Alignment = 0;
    Vector2f m_PixelOffset = Vector2f(0.0f, 0.0f);
    float m_LineSpacing = 1.0f;
    float m_TabSize = 4.0f;
    PPtr<Font> m_Font;
    PPtr<Vexil::Material> m_Material;
    int32_t m_FontSize = 0;
    int32_t m_FontStyle = 0;
    ColorRGBA32 m_Color = ColorRGBA32(255, 255, 255, 255);
    bool m_PixelCorrect = true;
    bool m_RichText = true;

private:
    TextMeshCacheEntry* GetCacheEntry(Font* font) const;
    // The offset (D, C) of the text's mesh from the element's position: the anchor point of the entry plus the
    // alignment's share of the width.
    Vector2f GetTextOffset(const TextMeshCacheEntry& entry) const;
};

}  // namespace TextRenderingPrivate
