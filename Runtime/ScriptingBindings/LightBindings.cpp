// A light: its colour as set; setting it refreshes the light's final colour, halo and flare.
#include "Runtime/ScriptingBindings/Internal/BindingSupport.h"

#include "Runtime/Lighting/Light.h"
#include "Runtime/ScriptingAPI/RenderingObjects.h"

namespace VexilEngine::Bindings {

void Light_INTERNAL_get_color(Light* self, Color* value)
{
    const ColorRGBAf& color = GetNative<::Light>(self).GetColor();
    *value = Color{color.r, color.g, color.b, color.a};
}
void Light_INTERNAL_set_color(Light* self, Color* value)
{
    GetNative<::Light>(self).SetColor(ColorRGBAf(value->r, value->g, value->b, value->a));
}

}  // namespace VexilEngine::Bindings
