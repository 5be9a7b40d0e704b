// The screen-space GUI: a GUI texture's colour, texture and pixel inset, a GUI text's material and the GUI layer's
// hit test.
#include "Runtime/ScriptingBindings/Internal/BindingSupport.h"

#include "Runtime/Foundation/Rect.h"
#include "Runtime/Foundation/Vector3.h"
#include "Runtime/Rendering/GUILayer.h"
#include "Runtime/Rendering/GUITexture.h"
#include "Runtime/ScriptingAPI/GUIElements.h"
#include "Runtime/ScriptingAPI/RenderingObjects.h"
#include "Runtime/ShaderAssets/Material.h"
#include "Runtime/Text/GUIText.h"
#include "Runtime/Textures/Texture.h"

namespace VexilEngine::Bindings {

namespace {
::GUITexture& Self(GUITexture* self) { return GetNative<::GUITexture>(self); }
}  // namespace

void GUITexture_INTERNAL_get_color(GUITexture* self, Color* value)
{
    // The reference is only read here: the components are copied one by one into the caller's
    // struct, so scripts never hold on to the element's own colour.
    const ColorRGBAf& color = Self(self).GetColor();
    *value = Color{color.r, color.g, color.b, color.a};
}
void GUITexture_INTERNAL_set_color(GUITexture* self, Color* value)
{
    // The components are handed on as the script gave them; nothing is clamped to the 0 to 1 range
    // at this level.
    Self(self).SetColor(ColorRGBAf(value->r, value->g, value->b, value->a));
}
void GUITexture_set_texture(GUITexture* self, Texture* value)
{
    ::GUITexture& element = Self(self);
    element.SetTexture(static_cast<::Texture*>(GetNativeOrNull(value)));
}
void GUITexture_INTERNAL_get_pixelInset(GUITexture* self, Rect* value)
{
    // The inset travels as a position and a size, not as two corners: x 10, y 20, width 100,
    // height 50 comes back as exactly those four numbers, with no right edge of 110 worked out.
    const Rectf& inset = Self(self).GetPixelInset();
    *value = Rect{inset.x, inset.y, inset.width, inset.height};
}
void GUITexture_INTERNAL_set_pixelInset(GUITexture* self, Rect* value)
{
    // The minimum corner goes in as x and y, which mirrors the getter's order, so a rectangle read
    // and then set again keeps its values. Change the two together.
    Self(self).SetPixelInset(Rectf(value->m_XMin, value->m_YMin, value->m_Width, value->m_Height));
}

// Its font's material or the built-in "Font.mat", as this element's own instance.
Material* GUIText_get_material(GUIText* self)
{
    return WrapperOf<Material>(GetNative<TextRenderingPrivate::GUIText>(self).GetMaterialForScripts());
}

GUIElement* GUILayer_INTERNAL_CALL_HitTest(GUILayer* self, Vector3* screenPosition)
{
    ::GUILayer& layer = GetNative<::GUILayer>(self);
    // The hit is wrapped as the base GUIElement, because the layer can hold more than one kind of
    // element.
    return WrapperOf<GUIElement>(layer.HitTest(Vector3f(screenPosition->x, screenPosition->y, screenPosition->z)));
}

}  // namespace VexilEngine::Bindings
