/*
 * Registers Sprite and DataUtility with the script runtime and turns their by-value script calls
 * into engine calls that take structs by address.
 */
#include "Runtime/ScriptingAPI/SpriteAPI.h"

#include "Runtime/ScriptingAPI/BoundMembers.h"
#include "Runtime/ScriptingAPI/InternalCallKeys.h"
#include "Runtime/ScriptingAPI/TextureAPI.h"

namespace VexilEngine {

TRANSIL_DEFINE_CLASS(Sprite, "VexilEngine", "Sprite", "VexilEngine", Object)
{
    TRANSIL_METHOD(Create);
    VEXIL_RECORD_BOUND_MEMBERS(Sprite);
}

VEXIL_DEFINE_BOUND_MEMBERS(Sprite)

Sprite* Sprite::Create(Texture2D* texture, Rect rect, Vector2 pivot, float pixelsPerUnit)
{
    Vector4 border{0, 0, 0, 0};
    // The addresses are those of this call's own parameters and local, so they are valid only
    // until it returns.
    return INTERNAL_CALL_Create(texture, &rect, &pivot, pixelsPerUnit, 0, kMeshTypeTight, &border);
}

namespace Sprites {

TRANSIL_DEFINE_CLASS(DataUtility, "VexilEngine.Sprites", "DataUtility", "VexilEngine", Transil::Object)
{
    VEXIL_RECORD_BOUND_MEMBERS(DataUtility);
    TRANSIL_METHOD(GetMinSize);
}

VEXIL_DEFINE_BOUND_MEMBERS(DataUtility)

Vector2 DataUtility::GetMinSize(Sprite* sprite)
{
    Vector2 output{0, 0};
    // The engine call returns nothing; its answer arrives through the pointer.
    Internal_GetMinSize(sprite, &output);
    return output;
}

}  // namespace Sprites

}  // namespace VexilEngine
