// Fonts as scripts see them: the default material, whether a character is there, dynamic or not, the size.
#include "Runtime/ScriptingBindings/Internal/BindingSupport.h"

#include "Runtime/ScriptingAPI/EngineObjects.h"
#include "Runtime/ScriptingAPI/RenderingObjects.h"
#include "Runtime/ShaderAssets/Material.h"
#include "Runtime/Text/Font.h"

namespace VexilEngine::Bindings {

namespace {
TextRenderingPrivate::Font& FontSelf(Font* self) { return GetNative<TextRenderingPrivate::Font>(self); }
}  // namespace

Material* Font_get_material(Font* self)
{
    return WrapperOf<Material>(static_cast<Vexil::Material*>(FontSelf(self).m_DefaultMaterial));
}

int32_t Font_HasCharacter(Font* self, char16_t c) { return FontSelf(self).HasCharacter(c, 0, 0) ? 1 : 0; }

int32_t Font_get_dynamic(Font* self) { return FontSelf(self).IsDynamic() ? 1 : 0; }

int32_t Font_get_fontSize(Font* self) { return FontSelf(self).m_FontSize; }

}  // namespace VexilEngine::Bindings
