/*
 * Declares the raw image element, whose two serialized fields, texture and uv rectangle, decide
 * both what is drawn and its native size.
 */
#pragma once
// RawImage: a texture, or a rectangle of it, stretched over the element as one quad.
#include "Packages/UI/Core/Graphic.h"

#include "Runtime/ScriptingAPI/GeometryMath.h"
#include "Runtime/ScriptingAPI/ScriptAttributes.h"

#include "Platform/Transil/ClassRecord.h"

namespace VexilEngine::UI {

struct RawImage : MaskableGraphic {
    TRANSIL_CLASS(RawImage);
    // Data saved under the older name still loads through the attribute.
    TRANSIL_DECLARE_FIELD(Texture*, m_Texture,
                          .Flags(Transil::kFieldPrivate)
                              .Attribute<VexilEngine::SerializeField>()
                              .Attribute<VexilEngine::FormerlySerializedAsAttribute>("m_Tex"));
    // In shares of the texture, not pixels: (0, 0, 0.5, 1) shows its left half.
    TRANSIL_DECLARE_FIELD(Rect, m_UVRect, .Flags(Transil::kFieldPrivate).Attribute<VexilEngine::SerializeField>());

    void Ctor();
    Texture* get_texture() { return m_Texture; }
    void set_texture(Texture* value);
    Rect get_uvRect() { return m_UVRect; }
    void set_uvRect(Rect value);

    Texture* get_mainTextureImpl();
    void OnFillVBOImpl(VertexList* vbo);
    void SetNativeSizeImpl();
};

}  // namespace VexilEngine::UI
