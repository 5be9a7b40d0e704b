#pragma once
// Vertex effects: components beside a graphic that rewrite its vertex list after the graphic filled it. Shadow adds
// an offset copy of every vertex underneath, Outline four of them, PositionAsUV1 copies each position into uv1.
#include "Packages/UI/Core/Graphic.h"

#include "Runtime/ScriptingAPI/ScriptAttributes.h"

#include "Platform/Transil/ClassRecord.h"

namespace VexilEngine::UI {

struct BaseVertexEffect : EventSystems::UIBehaviour {
    TRANSIL_CLASS(BaseVertexEffect);
    TRANSIL_DECLARE_FIELD(Graphic*, m_Graphic, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));

    Graphic* get_graphic();
    void ModifyVertices(VertexList* verts) { Transil::CallVirtual<&BaseVertexEffect::ModifyVerticesImpl>(this, verts); }
    void ModifyVerticesImpl(VertexList*) {}
    void OnEnableImpl();
    void OnDisableImpl();
};

struct Shadow : BaseVertexEffect {
    TRANSIL_CLASS(Shadow);
    static constexpr float kMaxEffectDistance = 600.0f;
    TRANSIL_DECLARE_FIELD(Color, m_EffectColor,
                          .Flags(Transil::kFieldPrivate).Attribute<VexilEngine::SerializeField>());
    TRANSIL_DECLARE_FIELD(Vector2, m_EffectDistance,
                          .Flags(Transil::kFieldPrivate).Attribute<VexilEngine::SerializeField>());
    TRANSIL_DECLARE_FIELD(bool, m_UseGraphicAlpha,
                          .Flags(Transil::kFieldPrivate).Attribute<VexilEngine::SerializeField>());

    void Ctor();
    Color get_effectColor() { return m_EffectColor; }
    void set_effectColor(Color value);
    Vector2 get_effectDistance() { return m_EffectDistance; }
    void set_effectDistance(Vector2 value);
    bool get_useGraphicAlpha() { return m_UseGraphicAlpha; }
    void set_useGraphicAlpha(bool value);
    // The vertices start..end appended unchanged, their places taken by copies moved by (x, y) in the colour.
    void ApplyShadow(VertexList* verts, Color32 color, int32_t start, int32_t end, float x, float y);
    void ModifyVerticesImpl(VertexList* verts);
    // Loaded values: a distance that is not finite becomes (1, -1), one outside the limits is clamped to them.
    void OnAfterDeserialize();
    void OnBeforeSerialize() {}
};

struct Outline : Shadow {
    TRANSIL_CLASS(Outline);
    void ModifyVerticesImpl(VertexList* verts);
};

struct PositionAsUV1 : BaseVertexEffect {
    TRANSIL_CLASS(PositionAsUV1);
    void ModifyVerticesImpl(VertexList* verts);
};

}  // namespace VexilEngine::UI
