/*
 * Rewrites a graphic's vertex list in place to add shadows or outlines or to copy positions into
 * uv1. Switching an effect on or off, or changing a setting, marks the neighbouring graphic's
 * vertices dirty, and the rewrite happens when that graphic fills its list again. The effects
 * return without touching the list while inactive. Outline is built from four runs of Shadow's
 * ApplyShadow, which depends on the order in which that method leaves the list.
 */
#include "Packages/UI/Graphics/VertexEffects.h"

#include <cmath>

namespace VexilEngine::UI {

using EventSystems::IsLive;

namespace {
// Keeps a distance within 600 either way. Not-a-number fails both comparisons and comes back
// unchanged, which is why OnAfterDeserialize tests for finite values before calling this.
float ClampEffectDistance(float value)
{
    return value < -Shadow::kMaxEffectDistance
               ? -Shadow::kMaxEffectDistance
               : (value > Shadow::kMaxEffectDistance ? Shadow::kMaxEffectDistance : value);
}
}  // namespace

TRANSIL_DEFINE_RECORD(BaseVertexEffect, "VexilEngine.UI", "BaseVertexEffect", "Packages",
                      &Transil::ParentClassOf<EventSystems::UIBehaviour>, Reference,
                      Transil::kClassPublic | Transil::kClassAbstract)
{
    b.Interface<IVertexModifier>();
    b.Attribute<ExecuteInEditMode>();
    TRANSIL_METHOD(get_graphic);
    TRANSIL_METHOD_AS(ModifyVerticesImpl, "ModifyVertices").Virtual();
    TRANSIL_METHOD_AS(OnEnableImpl, "OnEnable");
    TRANSIL_METHOD_AS(OnDisableImpl, "OnDisable");
}

// The graphic is looked up once and kept, and looked up again when the kept one is no longer live.
// The result can be null or dead, so callers test it with IsLive.
Graphic* BaseVertexEffect::get_graphic()
{
    if (!IsLive(m_Graphic))
        m_Graphic = GetComponent<Graphic>();
    return m_Graphic;
}

void BaseVertexEffect::OnEnableImpl()
{
    EventSystems::UIBehaviour::OnEnableImpl();
    if (Graphic* g = get_graphic(); IsLive(g))
        g->SetVerticesDirty();
}

// The graphic is marked while the base class has not yet handled the disable; the refill that
// follows then leaves the effect out, because the component is inactive by that time.
void BaseVertexEffect::OnDisableImpl()
{
    if (Graphic* g = get_graphic(); IsLive(g))
        g->SetVerticesDirty();
    EventSystems::UIBehaviour::OnDisableImpl();
}

TRANSIL_DEFINE_CLASS(Shadow, "VexilEngine.UI", "Shadow", "Packages", BaseVertexEffect)
{
    b.Interface<ISerializationCallbackReceiver>();
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(get_effectColor);
    TRANSIL_METHOD(set_effectColor);
    TRANSIL_METHOD(get_effectDistance);
    TRANSIL_METHOD(set_effectDistance);
    TRANSIL_METHOD(get_useGraphicAlpha);
    TRANSIL_METHOD(set_useGraphicAlpha);
    TRANSIL_METHOD(ApplyShadow);
    TRANSIL_METHOD_AS(ModifyVerticesImpl, "ModifyVertices");
    TRANSIL_METHOD(OnBeforeSerialize);
    TRANSIL_METHOD(OnAfterDeserialize);
}

void Shadow::Ctor()
{
    m_EffectColor = Color{0.0f, 0.0f, 0.0f, 0.5f};
    m_EffectDistance = Vector2{1.0f, -1.0f};
    m_UseGraphicAlpha = true;
}

void Shadow::set_effectColor(Color value)
{
    m_EffectColor = value;
    if (Graphic* g = get_graphic(); IsLive(g))
        g->SetVerticesDirty();
}

void Shadow::set_effectDistance(Vector2 value)
{
    value.x = ClampEffectDistance(value.x);
    value.y = ClampEffectDistance(value.y);
    // Compared after clamping, so setting 900 when 600 is stored changes nothing and causes no
    // refill.
    if (m_EffectDistance.x == value.x && m_EffectDistance.y == value.y)
        return;
    m_EffectDistance = value;
    if (Graphic* g = get_graphic(); IsLive(g))
        g->SetVerticesDirty();
}

void Shadow::set_useGraphicAlpha(bool value)
{
    m_UseGraphicAlpha = value;
    if (Graphic* g = get_graphic(); IsLive(g))
        g->SetVerticesDirty();
}

// Each vertex of the range is copied to the end of the list and its own slot becomes the shadow: the shadow's
// triangles come first, so they are drawn beneath the graphic, and the graphic's vertices now sit past `end`.
void Shadow::ApplyShadow(VertexList* verts, Color32 color, int32_t start, int32_t end, float x, float y)
{
    // Room for twice the list is reserved up front, enough for the range's copies, so the loop's
    // Add calls need not grow it step by step.
    EnsureVertexCapacity(verts, verts->Count() * 2);
    for (int32_t i = start; i < end; ++i) {
        UIVertex vt = verts->get_Item(i);
        verts->Add(vt);
        vt.position = Vector3{vt.position.x + x, vt.position.y + y, vt.position.z};
        Color32 newColor = color;
        if (m_UseGraphicAlpha)
            newColor.a = uint8_t((int32_t(newColor.a) * int32_t(vt.color.a)) / 255);
        vt.color = newColor;
        // get_Item gave a copy, so the changed vertex has to be written back to its slot.
        verts->set_Item(i, vt);
    }
}

void Shadow::ModifyVerticesImpl(VertexList* verts)
{
    if (!IsActive())
        return;
    ApplyShadow(verts, Color32::op_ImplicitFromColor(m_EffectColor), 0, verts->Count(), m_EffectDistance.x,
                m_EffectDistance.y);
}

void Shadow::OnAfterDeserialize()
{
    // One bad component replaces the whole vector, so a half-valid offset is not kept.
    if (!std::isfinite(m_EffectDistance.x) || !std::isfinite(m_EffectDistance.y))
        m_EffectDistance = Vector2{1.0f, -1.0f};
    m_EffectDistance.x = ClampEffectDistance(m_EffectDistance.x);
    m_EffectDistance.y = ClampEffectDistance(m_EffectDistance.y);
}

TRANSIL_DEFINE_CLASS(Outline, "VexilEngine.UI", "Outline", "Packages", Shadow)
{
    TRANSIL_METHOD_AS(ModifyVerticesImpl, "ModifyVertices");
}

void Outline::ModifyVerticesImpl(VertexList* verts)
{
    if (!IsActive())
        return;
    // Each pass shadows the copies the pass before moved to the end, so the four corners' shadows stack beneath the
    // graphic, which ends the list once.
    const Color32 c = Color32::op_ImplicitFromColor(m_EffectColor);
    const Vector2 d = m_EffectDistance;
    int32_t start = 0;
    int32_t end = verts->Count();
    // With 4 vertices the list grows to 8, 12, 16 and 20, and the ranges shadowed are 0..4, 4..8,
    // 8..12 and 12..16. Both start and end must be moved on before each pass; repeating 0..4 would
    // shadow a shadow and leave the graphic below it.
    ApplyShadow(verts, c, start, end, d.x, d.y);
    start = end;
    end = verts->Count();
    ApplyShadow(verts, c, start, end, d.x, -d.y);
    start = end;
    end = verts->Count();
    ApplyShadow(verts, c, start, end, -d.x, d.y);
    start = end;
    end = verts->Count();
    ApplyShadow(verts, c, start, end, -d.x, -d.y);
}

TRANSIL_DEFINE_CLASS(PositionAsUV1, "VexilEngine.UI", "PositionAsUV1", "Packages", BaseVertexEffect)
{
    TRANSIL_METHOD_AS(ModifyVerticesImpl, "ModifyVertices");
}

void PositionAsUV1::ModifyVerticesImpl(VertexList* verts)
{
    if (!IsActive())
        return;
    // The list keeps its length here, so the count can be read on each turn. Other effects that
    // ran before have already moved or added vertices, and their final positions are what uv1
    // receives.
    for (int32_t i = 0; i < verts->Count(); ++i) {
        UIVertex vert = verts->get_Item(i);
        vert.uv1 = Vector2{vert.position.x, vert.position.y};
        verts->set_Item(i, vert);
    }
}

}  // namespace VexilEngine::UI
