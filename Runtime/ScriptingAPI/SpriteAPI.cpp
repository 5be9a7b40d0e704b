#include "Runtime/ScriptingAPI/SpriteAPI.h"

#include "Runtime/ScriptingAPI/InternalCallKeys.h"
#include "Runtime/ScriptingAPI/TextureAPI.h"

namespace VexilEngine {

TRANSIL_DEFINE_CLASS(Sprite, "VexilEngine", "Sprite", "VexilEngine", Object)
{
    TRANSIL_METHOD(Create);
    TRANSIL_METHOD(INTERNAL_CALL_Create);
    TRANSIL_METHOD(get_bounds);
    TRANSIL_METHOD(get_rect);
    TRANSIL_METHOD(get_pixelsPerUnit);
    TRANSIL_METHOD(get_texture);
    TRANSIL_METHOD(get_textureRect);
    TRANSIL_METHOD(get_border);
}

Sprite* Sprite::Create(Texture2D* texture, Rect rect, Vector2 pivot, float pixelsPerUnit)
{
    Vector4 border{0, 0, 0, 0};
    return INTERNAL_CALL_Create(texture, &rect, &pivot, pixelsPerUnit, 0, kMeshTypeTight, &border);
}

Sprite* Sprite::INTERNAL_CALL_Create(Texture2D* texture, Rect* rect, Vector2* pivot, float pixelsPerUnit,
                                     uint32_t extrude, int32_t meshType, Vector4* border)
{
    return VEXIL_INTERNAL_CALL(Sprite_INTERNAL_CALL_Create)(texture, rect, pivot, pixelsPerUnit, extrude, meshType,
                                                            border);
}

Bounds Sprite::get_bounds()
{
    Bounds value{};
    VEXIL_INTERNAL_CALL(Sprite_INTERNAL_get_bounds)(this, &value);
    return value;
}

Rect Sprite::get_rect()
{
    Rect value{};
    VEXIL_INTERNAL_CALL(Sprite_INTERNAL_get_rect)(this, &value);
    return value;
}

float Sprite::get_pixelsPerUnit() { return VEXIL_INTERNAL_CALL(Sprite_get_pixelsPerUnit)(this); }
Texture2D* Sprite::get_texture() { return VEXIL_INTERNAL_CALL(Sprite_get_texture)(this); }

Rect Sprite::get_textureRect()
{
    Rect value{};
    VEXIL_INTERNAL_CALL(Sprite_INTERNAL_get_textureRect)(this, &value);
    return value;
}

Vector4 Sprite::get_border()
{
    Vector4 value{};
    VEXIL_INTERNAL_CALL(Sprite_INTERNAL_get_border)(this, &value);
    return value;
}

namespace Sprites {

TRANSIL_DEFINE_CLASS(DataUtility, "VexilEngine.Sprites", "DataUtility", "VexilEngine", Transil::Object)
{
    TRANSIL_METHOD(GetInnerUV);
    TRANSIL_METHOD(GetOuterUV);
    TRANSIL_METHOD(GetPadding);
    TRANSIL_METHOD(GetMinSize);
    TRANSIL_METHOD(Internal_GetMinSize);
}

Vector4 DataUtility::GetInnerUV(Sprite* sprite) { return VEXIL_INTERNAL_CALL(Sprites_DataUtility_GetInnerUV)(sprite); }
Vector4 DataUtility::GetOuterUV(Sprite* sprite) { return VEXIL_INTERNAL_CALL(Sprites_DataUtility_GetOuterUV)(sprite); }
Vector4 DataUtility::GetPadding(Sprite* sprite) { return VEXIL_INTERNAL_CALL(Sprites_DataUtility_GetPadding)(sprite); }

Vector2 DataUtility::GetMinSize(Sprite* sprite)
{
    Vector2 output{0, 0};
    Internal_GetMinSize(sprite, &output);
    return output;
}

void DataUtility::Internal_GetMinSize(Sprite* sprite, Vector2* output)
{
    VEXIL_INTERNAL_CALL(Sprites_DataUtility_Internal_GetMinSize)(sprite, output);
}

}  // namespace Sprites

}  // namespace VexilEngine
