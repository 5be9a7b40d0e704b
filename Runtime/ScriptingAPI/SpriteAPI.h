#pragma once
// The script side of sprites: Sprite (made from a rectangle of a texture, read through its render data) and the
// geometry queries of Sprites.DataUtility that sliced images use.
#include "Runtime/ScriptingAPI/EngineObjects.h"
#include "Runtime/ScriptingAPI/GeometryMath.h"
#include "Runtime/ScriptingAPI/VectorMath.h"

#include "Platform/Transil/ClassRecord.h"

#include <cstdint>

namespace VexilEngine {

struct Texture2D;

struct Sprite : Object {
    TRANSIL_CLASS(Sprite);
    static constexpr int32_t kMeshTypeTight = 1;

    // Null, without a message, for a null or destroyed texture. A tight mesh, no extrusion and no border.
    static Sprite* Create(Texture2D* texture, Rect rect, Vector2 pivot, float pixelsPerUnit);
    static Sprite* INTERNAL_CALL_Create(Texture2D* texture, Rect* rect, Vector2* pivot, float pixelsPerUnit,
                                        uint32_t extrude, int32_t meshType, Vector4* border);
    Bounds get_bounds();
    Rect get_rect();
    float get_pixelsPerUnit();
    Texture2D* get_texture();
    // Raises VexilException for a sprite packed tightly into an atlas.
    Rect get_textureRect();
    // Left, bottom, right, top.
    Vector4 get_border();
};

namespace Sprites {

struct DataUtility : Transil::Object {
    TRANSIL_CLASS(DataUtility);
    static Vector4 GetInnerUV(Sprite* sprite);
    static Vector4 GetOuterUV(Sprite* sprite);
    static Vector4 GetPadding(Sprite* sprite);
    // (border left + right, border bottom + top).
    static Vector2 GetMinSize(Sprite* sprite);
    static void Internal_GetMinSize(Sprite* sprite, Vector2* output);
};

}  // namespace Sprites

}  // namespace VexilEngine
