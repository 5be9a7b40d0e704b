/*
 * Declares the state and entry points of a sprite graphic: what it stores, how its quads are built
 * and how it answers layout and hit queries. The type picks the shape of the mesh, and the fill
 * method, origin, amount and direction matter together when the type is Filled. The origin is a
 * bare number whose meaning depends on the method, so the method has to be set before it. The
 * override sprite and the alpha threshold are not serialized, while the other fields are and pass
 * through OnAfterDeserialize for repair.
 */
#pragma once
// Image: the graphic that draws a sprite, simple, nine-sliced, tiled or filled (a linear or radial share of it),
// keeping its aspect when asked, sizing itself to the sprite, telling the auto layout its sizes and refusing ray
// casts on the sprite's transparent pixels.
#include "Packages/UI/Core/Graphic.h"

#include "Runtime/ScriptingAPI/ScriptAttributes.h"
#include "Runtime/ScriptingAPI/SpriteAPI.h"

#include "Platform/Transil/ClassRecord.h"

#include <cstdint>

namespace VexilEngine::UI {

struct Image : MaskableGraphic {
    // m_Type can hold a number outside this list, such as 7 from damaged data; the image then
    // yields no vertices.
    enum class Type : int32_t { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
    enum class FillMethod : int32_t { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };
    enum class OriginHorizontal : int32_t { Left = 0, Right = 1 };
    enum class OriginVertical : int32_t { Bottom = 0, Top = 1 };
    // Clockwise from the bottom left, the same corner order that RadialCut uses.
    enum class Origin90 : int32_t { BottomLeft = 0, TopLeft = 1, TopRight = 2, BottomRight = 3 };
    enum class Origin180 : int32_t { Bottom = 0, Left = 1, Top = 2, Right = 3 };
    // Runs counterclockwise, whereas Origin180 runs clockwise: 1 means Right here but Left there.
    // A stored origin therefore cannot be carried from one method to another.
    enum class Origin360 : int32_t { Bottom = 0, Right = 1, Top = 2, Left = 3 };
    // At most this many tiles along each axis.
    static constexpr int32_t kMaxTilesPerAxis = 100;

    TRANSIL_CLASS(Image);
    // Data saved under the key m_Frame still loads into this field through the second attribute.
    TRANSIL_DECLARE_FIELD(Sprite*, m_Sprite,
                          .Flags(Transil::kFieldPrivate)
                              .Attribute<VexilEngine::SerializeField>()
                              .Attribute<VexilEngine::FormerlySerializedAsAttribute>("m_Frame"));
    TRANSIL_DECLARE_FIELD(Sprite*, m_OverrideSprite, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(Type, m_Type, .Flags(Transil::kFieldPrivate).Attribute<VexilEngine::SerializeField>());
    TRANSIL_DECLARE_FIELD(bool, m_PreserveAspect,
                          .Flags(Transil::kFieldPrivate).Attribute<VexilEngine::SerializeField>());
    TRANSIL_DECLARE_FIELD(bool, m_FillCenter, .Flags(Transil::kFieldPrivate).Attribute<VexilEngine::SerializeField>());
    TRANSIL_DECLARE_FIELD(FillMethod, m_FillMethod,
                          .Flags(Transil::kFieldPrivate).Attribute<VexilEngine::SerializeField>());
    // A share from 0 to 1. The setter clamps, so 1.5 becomes 1, and loading turns NaN into 0; a
    // direct write to the field skips both.
    TRANSIL_DECLARE_FIELD(float, m_FillAmount, .Flags(Transil::kFieldPrivate).Attribute<VexilEngine::SerializeField>());
    TRANSIL_DECLARE_FIELD(bool, m_FillClockwise,
                          .Flags(Transil::kFieldPrivate).Attribute<VexilEngine::SerializeField>());
    // Valid from 0 to 1 for the linear methods and from 0 to 3 for the radial ones. A change of
    // method resets it to 0, and loading does the same to a value out of range.
    TRANSIL_DECLARE_FIELD(int32_t, m_FillOrigin,
                          .Flags(Transil::kFieldPrivate).Attribute<VexilEngine::SerializeField>());
    // At 1 a hit is accepted without reading the texture, so only lower thresholds need a readable
    // one.
    TRANSIL_DECLARE_FIELD(float, m_EventAlphaThreshold, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));

    void Ctor();
    Sprite* get_sprite() { return m_Sprite; }
    void set_sprite(Sprite* value);
    Sprite* get_overrideSprite();
    void set_overrideSprite(Sprite* value);
    Type get_type() { return m_Type; }
    void set_type(Type value);
    bool get_preserveAspect() { return m_PreserveAspect; }
    void set_preserveAspect(bool value);
    bool get_fillCenter() { return m_FillCenter; }
    void set_fillCenter(bool value);
    FillMethod get_fillMethod() { return m_FillMethod; }
    void set_fillMethod(FillMethod value);
    float get_fillAmount() { return m_FillAmount; }
    void set_fillAmount(float value);
    bool get_fillClockwise() { return m_FillClockwise; }
    void set_fillClockwise(bool value);
    int32_t get_fillOrigin() { return m_FillOrigin; }
    void set_fillOrigin(int32_t value);
    float get_eventAlphaThreshold() { return m_EventAlphaThreshold; }
    void set_eventAlphaThreshold(float value) { m_EventAlphaThreshold = value; }
    bool get_hasBorder();
    float get_pixelsPerUnit();

    Texture* get_mainTextureImpl();
    void OnFillVBOImpl(VertexList* vbo);
    void SetNativeSizeImpl();

    void OnBeforeSerialize() {}
    void OnAfterDeserialize();
    void CalculateLayoutInputHorizontal() {}
    void CalculateLayoutInputVertical() {}
    float get_minWidth() { return 0.0f; }
    // A sliced sprite asks for the sum of its borders, so borders of 8 and 4 give 12 even when the
    // image is only 10 wide.
    float get_preferredWidth();
    float get_flexibleWidth() { return -1.0f; }
    float get_minHeight() { return 0.0f; }
    float get_preferredHeight();
    float get_flexibleHeight() { return -1.0f; }
    int32_t get_layoutPriority() { return 0; }
    bool IsRaycastLocationValid(Vector2 screenPoint, Camera* eventCamera);

    // The fill's cut of one quad (positions and uvs in the corner order bottom left, top left, top right, bottom
    // right); false when nothing of it remains.
    static bool RadialCut(Vector2* xy, Vector2* uv, float fill, bool invert, int32_t corner);
    // Cuts a single array of four corners in place.
    static void RadialCut(Vector2* xy, float cos, float sin, bool invert, int32_t corner);

private:
    Vector4 GetDrawingDimensions(bool shouldPreserveAspect);
    // Only the simple and filled shapes take the aspect flag; a sliced image stretches over its
    // whole rectangle even with m_PreserveAspect set.
    void GenerateSimpleSprite(VertexList* vbo, bool preserveAspect);
    void GenerateSlicedSprite(VertexList* vbo);
    void GenerateTiledSprite(VertexList* vbo);
    void GenerateFilledSprite(VertexList* vbo, bool preserveAspect);
    Vector2 MapCoordinate(Vector2 local, Rect rect);
    UIVertex TemplateVertex();
};

}  // namespace VexilEngine::UI

TRANSIL_DECLARE_ENUM(VexilEngine::UI::Image::Type);
TRANSIL_DECLARE_ENUM(VexilEngine::UI::Image::FillMethod);
TRANSIL_DECLARE_ENUM(VexilEngine::UI::Image::OriginHorizontal);
TRANSIL_DECLARE_ENUM(VexilEngine::UI::Image::OriginVertical);
TRANSIL_DECLARE_ENUM(VexilEngine::UI::Image::Origin90);
TRANSIL_DECLARE_ENUM(VexilEngine::UI::Image::Origin180);
TRANSIL_DECLARE_ENUM(VexilEngine::UI::Image::Origin360);
