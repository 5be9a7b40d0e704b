#include "Runtime/ScriptingAPI/GUIElements.h"

#include "Runtime/ScriptingAPI/InternalCallKeys.h"

namespace VexilEngine {

TRANSIL_DEFINE_CLASS(GUIElement, "VexilEngine", "GUIElement", "VexilEngine", Behaviour) {}

TRANSIL_DEFINE_CLASS(GUITexture, "VexilEngine", "GUITexture", "VexilEngine", GUIElement)
{
    TRANSIL_METHOD(get_color);
    TRANSIL_METHOD(set_color);
    TRANSIL_METHOD(set_texture);
    TRANSIL_METHOD(get_pixelInset);
    TRANSIL_METHOD(set_pixelInset);
}

Color GUITexture::get_color()
{
    Color value{};
    VEXIL_INTERNAL_CALL(GUITexture_INTERNAL_get_color)(this, &value);
    return value;
}
void GUITexture::set_color(Color value) { VEXIL_INTERNAL_CALL(GUITexture_INTERNAL_set_color)(this, &value); }
void GUITexture::set_texture(Texture* value) { VEXIL_INTERNAL_CALL(GUITexture_set_texture)(this, value); }
Rect GUITexture::get_pixelInset()
{
    Rect value{};
    VEXIL_INTERNAL_CALL(GUITexture_INTERNAL_get_pixelInset)(this, &value);
    return value;
}
void GUITexture::set_pixelInset(Rect value) { VEXIL_INTERNAL_CALL(GUITexture_INTERNAL_set_pixelInset)(this, &value); }

TRANSIL_DEFINE_CLASS(GUILayer, "VexilEngine", "GUILayer", "VexilEngine", Behaviour) { TRANSIL_METHOD(HitTest); }

GUIElement* GUILayer::HitTest(Vector3 screenPosition)
{
    return VEXIL_INTERNAL_CALL(GUILayer_INTERNAL_CALL_HitTest)(this, &screenPosition);
}

}  // namespace VexilEngine
