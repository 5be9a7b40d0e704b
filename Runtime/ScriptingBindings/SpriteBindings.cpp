// Sprites behind their script wrappers: creation from a rectangle of a texture, and the rectangles, bounds and
// UV sets of the sprite's render data.
#include "Runtime/ScriptingBindings/Internal/BindingSupport.h"

#include "Runtime/Foundation/AABB.h"
#include "Runtime/Foundation/Rect.h"
#include "Runtime/Foundation/Vector4.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/ScriptingAPI/SpriteAPI.h"
#include "Runtime/ScriptingAPI/TextureAPI.h"
#include "Runtime/ScriptingBindings/Internal/ValueConversions.h"
#include "Runtime/TextureObjects/Sprite.h"
#include "Runtime/TextureObjects/Texture2D.h"

namespace VexilEngine::Bindings {

namespace {

::Sprite& NativeSprite(VexilEngine::Sprite* self) { return GetNative<::Sprite>(self); }

}  // namespace

VexilEngine::Sprite* Sprite_INTERNAL_CALL_Create(VexilEngine::Texture2D* texture, Rect* rect, Vector2* pivot,
                                                 float pixelsPerUnit, uint32_t extrude, int32_t meshType,
                                                 Vector4* border)
{
    auto* nativeTexture = static_cast<::Texture2D*>(GetNativeOrNull(texture));
    if (nativeTexture == nullptr)
        return nullptr;
    auto* sprite = static_cast<::Sprite*>(
        CreateObjectFromClassID(::Sprite::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
    sprite->Reset();
    sprite->AwakeFromLoad(kDefaultAwakeFromLoad);
    sprite->Initialize(nativeTexture, Rectf(rect->m_XMin, rect->m_YMin, rect->m_Width, rect->m_Height),
                       Vector2f(pivot->x, pivot->y), pixelsPerUnit, extrude, SpriteMeshType(meshType),
                       Vector4f(border->x, border->y, border->z, border->w));
    sprite->AwakeFromLoad(kDefaultAwakeFromLoad);
    return WrapperOf<VexilEngine::Sprite>(sprite);
}

void Sprite_INTERNAL_get_bounds(VexilEngine::Sprite* self, Bounds* value)
{
    const AABB bounds = NativeSprite(self).GetBounds();
    value->m_Center = Vector3{bounds.m_Center.x, bounds.m_Center.y, bounds.m_Center.z};
    value->m_Extents = Vector3{bounds.m_Extent.x, bounds.m_Extent.y, bounds.m_Extent.z};
}

void Sprite_INTERNAL_get_rect(VexilEngine::Sprite* self, Rect* value)
{
    *value = ToScript(NativeSprite(self).GetRect());
}
float Sprite_get_pixelsPerUnit(VexilEngine::Sprite* self) { return NativeSprite(self).GetPixelsToUnits(); }

VexilEngine::Texture2D* Sprite_get_texture(VexilEngine::Sprite* self)
{
    return WrapperOf<VexilEngine::Texture2D>(static_cast<::Texture2D*>(NativeSprite(self).GetRenderData().texture));
}

void Sprite_INTERNAL_get_textureRect(VexilEngine::Sprite* self, Rect* value)
{
    const SpriteRenderData& data = NativeSprite(self).GetRenderData();
    const bool packed = (data.settingsRaw & SpriteRenderData::kSettingPacked) != 0;
    const bool rectanglePacked = (data.settingsRaw & SpriteRenderData::kSettingPackingMode) != 0;
    if (packed && !rectanglePacked)
        RaiseVexilException("Sprite is not rectangle-packed. TextureRect is invalid.");
    *value = ToScript(data.textureRect);
}

void Sprite_INTERNAL_get_border(VexilEngine::Sprite* self, Vector4* value)
{
    *value = ToScript(NativeSprite(self).GetBorder());
}

Vector4 Sprites_DataUtility_GetInnerUV(VexilEngine::Sprite* sprite)
{
    return ToScript(NativeSprite(sprite).GetInnerUV());
}
Vector4 Sprites_DataUtility_GetOuterUV(VexilEngine::Sprite* sprite)
{
    return ToScript(NativeSprite(sprite).GetOuterUV());
}
Vector4 Sprites_DataUtility_GetPadding(VexilEngine::Sprite* sprite)
{
    return ToScript(NativeSprite(sprite).GetPadding());
}

void Sprites_DataUtility_Internal_GetMinSize(VexilEngine::Sprite* sprite, Vector2* output)
{
    const Vector4f& border = NativeSprite(sprite).GetBorder();
    *output = Vector2{border.x + border.z, border.y + border.w};
}

}  // namespace VexilEngine::Bindings
