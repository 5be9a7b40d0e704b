/*
 * Registers the text package's helper classes with the script runtime and implements its update
 * list, comparisons and curved layout. The static events and the update list are shared by the
 * whole process. Colours are compared exactly, vectors and rotations only to a given accuracy. The
 * layout component looks up its renderer, material and text in Awake, turns wrapping off in Update
 * when its flag is raised, and reshapes the text's own vertex arrays in DrawMesh. So Awake has to
 * run before DrawMesh, and the text must already be laid out.
 */
#include "Packages/DistanceFieldText/SdfTextHelpers.h"

#include "Packages/DistanceFieldText/ShaderUtilities.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"

#include <algorithm>
#include <cmath>

namespace SdfTextHandlers {

TRANSIL_DEFINE_CLASS(COMPUTE_DT_EVENT_HANDLER, "", "COMPUTE_DT_EVENT_HANDLER", "Packages", Transil::MulticastDelegate)
{
    TRANSIL_METHOD(Invoke);
}
TRANSIL_DEFINE_CLASS(MaterialProperty_Event_Handler, "", "MaterialProperty_Event_Handler", "Packages",
                     Transil::MulticastDelegate)
{
    TRANSIL_METHOD(Invoke);
}
TRANSIL_DEFINE_CLASS(FontProperty_Event_Handler, "", "FontProperty_Event_Handler", "Packages",
                     Transil::MulticastDelegate)
{
    TRANSIL_METHOD(Invoke);
}
TRANSIL_DEFINE_CLASS(SdfTextMeshProperty_Event_Handler, "", "SdfTextMeshProperty_Event_Handler", "Packages",
                     Transil::MulticastDelegate)
{
    TRANSIL_METHOD(Invoke);
}
TRANSIL_DEFINE_CLASS(DragAndDrop_Event_Handler, "", "DragAndDrop_Event_Handler", "Packages", Transil::MulticastDelegate)
{
    TRANSIL_METHOD(Invoke);
}
TRANSIL_DEFINE_CLASS(OnPreRenderObject_Event_Handler, "", "OnPreRenderObject_Event_Handler", "Packages",
                     Transil::MulticastDelegate)
{
    TRANSIL_METHOD(Invoke);
}

}  // namespace SdfTextHandlers

namespace SdfText {

using VexilEngine::Vector3;

TRANSIL_DEFINE_CLASS(Compute_DT_EventArgs, "SdfText", "Compute_DT_EventArgs", "Packages", Transil::Object)
{
    TRANSIL_CONSTRUCTOR(CtorProgress);
    TRANSIL_CONSTRUCTOR(CtorColors);
}
TRANSIL_DEFINE_CLASS(SdfText_EventManager, "SdfText", "SdfText_EventManager", "Packages", Transil::Object)
{
    TRANSIL_METHOD(add_OnPreRenderObject_Event);
    TRANSIL_METHOD(remove_OnPreRenderObject_Event);
    TRANSIL_METHOD(ON_COMPUTE_DT_EVENT);
    TRANSIL_METHOD(ON_MATERIAL_PROPERTY_CHANGED);
    TRANSIL_METHOD(ON_FONT_PROPERTY_CHANGED);
    TRANSIL_METHOD(ON_SDFTEXTMESH_PROPERTY_CHANGED);
    TRANSIL_METHOD(ON_DRAG_AND_DROP_MATERIAL_CHANGED);
    TRANSIL_METHOD(ON_PRE_RENDER_OBJECT_CHANGED);
}
TRANSIL_DEFINE_CLASS(SdfText_UpdateManager, "SdfText", "SdfText_UpdateManager", "Packages",
                     VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(ScheduleObjectForUpdate);
    TRANSIL_METHOD(Awake);
    TRANSIL_METHOD(OnPreRender);
}
TRANSIL_DEFINE_CLASS(SdfText_ExtensionMethods, "SdfText", "SdfText_ExtensionMethods", "Packages", Transil::Object)
{
    TRANSIL_METHOD(ArrayToString);
    // The C++ methods need names of their own, but scripts see overloads: four of the methods here
    // are called "Compare" there and two "CompareRGB".
    TRANSIL_METHOD_AS(Compare32, "Compare");
    TRANSIL_METHOD_AS(CompareRGB32, "CompareRGB");
    TRANSIL_METHOD(Compare);
    TRANSIL_METHOD(CompareRGB);
    TRANSIL_METHOD_AS(CompareVector, "Compare");
    TRANSIL_METHOD_AS(CompareQuaternion, "Compare");
}
TRANSIL_DEFINE_CLASS(SpriteAsset, "SdfText", "SpriteAsset", "Packages", VexilEngine::ScriptableObject)
{
    TRANSIL_METHOD(OnEnable);
    TRANSIL_METHOD(LoadSprites);
    TRANSIL_METHOD(AddSprites);
}
TRANSIL_DEFINE_CLASS(SdfText_AdvancedLayout, "SdfText", "SdfText_AdvancedLayout", "Packages",
                     VexilEngine::TransilBehaviour)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(get_isEnabled);
    TRANSIL_METHOD(Awake);
    TRANSIL_METHOD(OnDestroy);
    TRANSIL_METHOD(Update);
    TRANSIL_METHOD(DrawMesh);
}

Transil::Event<SdfTextHandlers::COMPUTE_DT_EVENT_HANDLER> SdfText_EventManager::COMPUTE_DT_EVENT;
Transil::Event<SdfTextHandlers::MaterialProperty_Event_Handler> SdfText_EventManager::MATERIAL_PROPERTY_EVENT;
Transil::Event<SdfTextHandlers::FontProperty_Event_Handler> SdfText_EventManager::FONT_PROPERTY_EVENT;
Transil::Event<SdfTextHandlers::SdfTextMeshProperty_Event_Handler> SdfText_EventManager::SDFTEXTMESH_PROPERTY_EVENT;
Transil::Event<SdfTextHandlers::DragAndDrop_Event_Handler> SdfText_EventManager::DRAG_AND_DROP_MATERIAL_EVENT;
Transil::Event<SdfTextHandlers::OnPreRenderObject_Event_Handler> SdfText_EventManager::OnPreRenderObject_Event;
// Stays null until the first object is scheduled.
TextMeshList* SdfText_UpdateManager::m_objectList = nullptr;

void SdfText_UpdateManager::ScheduleObjectForUpdate(SdfTextMesh* obj)
{
    if (m_objectList == nullptr)
        m_objectList = TextMeshList::New();
    m_objectList->Add(obj);
}

// Copies up to the first zero and leaves the zero out: 'a', 'b', 0, 'c' gives "ab". The array must
// contain a zero, because the scan has no other end.
Transil::String* SdfText_ExtensionMethods::ArrayToString(Transil::Array<char16_t>* chars)
{
    int32_t length = 0;
    while ((*Transil::CheckNull(chars))[length] != 0)
        ++length;
    return Transil::String::NewUtf16(chars->Data(), length);
}

bool SdfText_ExtensionMethods::Compare32(VexilEngine::Color32 a, VexilEngine::Color32 b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}
// Ignores alpha, so two colours that differ only in opacity count as equal.
bool SdfText_ExtensionMethods::CompareRGB32(VexilEngine::Color32 a, VexilEngine::Color32 b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b;
}
// Compares the floats exactly, without a tolerance; a NaN channel makes the colours unequal, even
// to themselves.
bool SdfText_ExtensionMethods::Compare(VexilEngine::Color a, VexilEngine::Color b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}
bool SdfText_ExtensionMethods::CompareRGB(VexilEngine::Color a, VexilEngine::Color b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

namespace {

// Scales and cuts toward zero, so it compares steps and not distance. With accuracy 100, 1.231 and
// 1.239 both become 123 and match, while 0.999 and 1.001 become 99 and 100 and don't. Values on
// either side of zero, such as -0.009 and 0.009, both become 0. The scaled values must fit into 64
// bits.
bool HelpersSameTruncated(float a, float b, int32_t accuracy)
{
    return static_cast<int64_t>(a * static_cast<float>(accuracy)) ==
           static_cast<int64_t>(b * static_cast<float>(accuracy));
}

}  // namespace

bool SdfText_ExtensionMethods::CompareVector(Vector3 v1, Vector3 v2, int32_t accuracy)
{
    return HelpersSameTruncated(v1.x, v2.x, accuracy) && HelpersSameTruncated(v1.y, v2.y, accuracy) &&
           HelpersSameTruncated(v1.z, v2.z, accuracy);
}

// Compares the components and not the rotation: q and -q turn an object the same way but generally
// compare as different.
bool SdfText_ExtensionMethods::CompareQuaternion(VexilEngine::Quaternion q1, VexilEngine::Quaternion q2,
                                                 int32_t accuracy)
{
    return HelpersSameTruncated(q1.x, q2.x, accuracy) && HelpersSameTruncated(q1.y, q2.y, accuracy) &&
           HelpersSameTruncated(q1.z, q2.z, accuracy) && HelpersSameTruncated(q1.w, q2.w, accuracy);
}

void SdfText_AdvancedLayout::Awake()
{
    VexilEngine::Debug::Log(Transil::String::New("Advanced Layout Component was added."));
    m_renderer = get_gameObject()->GetComponent<VexilEngine::Renderer>();
    // Looked up once, so a material put on the renderer later isn't noticed here. Without a
    // renderer it stays null.
    m_sharedMaterial = m_renderer != nullptr ? m_renderer->get_sharedMaterial() : nullptr;
    m_sdfTextMeshComponent = get_gameObject()->GetComponent<SdfTextMesh>();
}

void SdfText_AdvancedLayout::OnDestroy()
{
    VexilEngine::Debug::Log(Transil::String::New("Advanced Layout Component was removed."));
}

void SdfText_AdvancedLayout::Update()
{
    if (!propertiesChanged)
        return;
    if (m_isEnabled && m_sdfTextMeshComponent != nullptr) {
        // DrawMesh places all characters along one line starting at x = 0, which wrapped or
        // otherwise aligned text would not fit.
        m_sdfTextMeshComponent->set_enableWordWrapping(false);
        m_sdfTextMeshComponent->set_alignment(TextAlignmentOptions::Left);
    }
    // Lowered even when the component is disabled or has no text, so enabling it later takes
    // effect only once the flag is raised again.
    propertiesChanged = false;
}

// Works in two passes over the laid out quads: the first scales each character by ScaleCurve and
// sets them side by side, the second lifts and turns them along TranslationCurve. The arrays are
// changed in place and the scaling multiplies what is there, so each call needs a fresh layout.
void SdfText_AdvancedLayout::DrawMesh()
{
    SdfTextMesh* text = Transil::CheckNull(m_sdfTextMeshComponent);
    TextInfo* info = text->get_textInfo();
    int32_t n = info->characterCount;
    if (n < 1 || text->m_fontAsset == nullptr || text->m_fontAsset->m_characterDictionary == nullptr)
        return;
    Transil::Array<SdfText_CharacterInfo>& records = *info->characterInfo;
    Transil::Array<Vector3>& vertices = *info->meshInfo.vertices;
    Transil::Array<VexilEngine::Vector2>& uv2s = *info->meshInfo.uv2s;
    GlyphDictionary* glyphs = text->m_fontAsset->m_characterDictionary;
    // A missing curve counts as 0: without ScaleCurve the characters shrink to nothing, without
    // TranslationCurve the line stays flat at y = 0.
    auto evaluate = [](VexilEngine::AnimationCurve* curve, float t) {
        return curve != nullptr ? curve->Evaluate(t) : 0.0f;
    };

    float x = 0;
    // Kept outside the loop so that an invisible character, such as a space, advances with the
    // scale of the visible one before it. Before the first visible character the scale is 0.
    float s = 0;
    for (int32_t i = 0; i < n; ++i) {
        SdfText_CharacterInfo& r = records[i];
        GlyphInfo* g = nullptr;
        if (!glyphs->TryGetValue(r.character, g) || g == nullptr)
            continue;
        if (r.isVisible) {
            int32_t vi = r.vertexIndex;
            float mid = (r.bottomLeft.x + r.topRight.x) / 2.0f;
            // Spreads the characters over 0 to 1, invisible ones included: five get 0, 0.25, 0.5,
            // 0.75 and 1. A single character takes 0, which avoids dividing by zero.
            s = evaluate(ScaleCurve, n < 2 ? 0.0f : static_cast<float>(i) / static_cast<float>(n - 1));
            // Pen position plus the scaled offset and half the scaled width. With x 10, s 0.5,
            // xOffset 2, scale 1 and a quad from 4 to 12, the middle moves from 8 to 10 + 1 + 2 =
            // 13 and the edges land on 11 and 15.
            float newMid = x + s * g->xOffset * r.scale + s * (r.topRight.x - r.bottomLeft.x) / 2.0f;
            for (int32_t k = 0; k < 4; ++k) {
                Vector3& v = vertices[vi + k];
                v = Vector3{(v.x - mid) * s + newMid, v.y * s, v.z};
                // The y of the second coordinates carries the packed text scale, so it has to
                // shrink or grow together with the quad.
                uv2s[vi + k].y *= s;
            }
        }
        // The character spacing isn't scaled by the curve: spacing 1, advance 10, s 0.5 and scale
        // 1 move the pen by 6.
        x += text->m_characterSpacing + s * g->xAdvance * r.scale;
    }

    // Measured after the first pass, because the curve has to span the line as it now stands.
    // Vertex 0 is a left corner and vertex 2 of a quad the opposite right one.
    float x0 = vertices[0].x;
    int32_t last = records[n - 1].vertexIndex;
    float w = vertices[last + 2].x - x0;
    for (int32_t i = 0; i < n; ++i) {
        SdfText_CharacterInfo& r = records[i];
        if (!r.isVisible)
            continue;
        int32_t vi = r.vertexIndex;
        float midX = (vertices[vi].x + vertices[vi + 2].x) / 2.0f;
        // The character's middle as a fraction of the line's width; a line without width uses the
        // start of the curve.
        float t0 = w != 0.0f ? (midX - x0) / w : 0.0f;
        float y0 = evaluate(TranslationCurve, t0);
        // A second sample slightly further along gives the slope by difference.
        float t1 = t0 + 0.0001f;
        float y1 = evaluate(TranslationCurve, t1);
        float x1 = x0 + w * t1;
        VexilEngine::Debug::DrawLine(Vector3{midX, y0, 0}, Vector3{-(y1 - y0), x1 - midX, 0},
                                     VexilEngine::Color{0, 1, 0, 1}, 60.0f);
        Vector3 tangent{x1 - midX, y1 - y0, 0};
        float length = std::sqrt(tangent.x * tangent.x + tangent.y * tangent.y);
        // A tangent of no length counts as level, which avoids dividing by zero.
        float cosine = length > 0 ? tangent.x / length : 1.0f;
        // Rounding can push the cosine just past 1, where acos gives NaN, hence the clamp. The
        // factor turns radians into degrees.
        float angle = std::acos(std::clamp(cosine, -1.0f, 1.0f)) * 57.29578f;
        // acos can't tell up from down, so a falling tangent is mirrored: (1, 1) gives 45 and (1,
        // -1) gives 315. A level one gives 360, which is the same as no turn.
        if (!(tangent.y > 0))  // the z of (1, 0, 0) x tangent
            angle = 360.0f - angle;
        VexilEngine::Matrix4x4 turn = VexilEngine::Matrix4x4::TRS(
            Vector3{0, y0, 0}, VexilEngine::Quaternion::Euler(0, 0, angle), Vector3{1, 1, 1});
        for (int32_t k = 0; k < 4; ++k) {
            Vector3& v = vertices[vi + k];
            // The matrix turns about the origin, so the quad is moved there by its middle and back
            // afterwards. With midX 10, y0 2 and a quarter turn, (12, 0) becomes (2, 0), then (0,
            // 4), and ends at (10, 4).
            v = turn.MultiplyPoint3x4(Vector3{v.x - midX, v.y, v.z}) + Vector3{midX, 0, 0};
        }
    }

    VexilEngine::Mesh* mesh = text->get_mesh();
    // Without a mesh the arrays stay reshaped but nothing is uploaded.
    if (mesh == nullptr)
        return;
    mesh->set_vertices(info->meshInfo.vertices);
    mesh->set_uv(info->meshInfo.uv0s);
    mesh->set_uv2(info->meshInfo.uv2s);
    mesh->set_colors32(info->meshInfo.vertexColors);
    // Normals and tangents are uploaded only for a material that has the shininess property. The
    // test uses the material found in Awake.
    if (ShaderUtilities::Has(m_sharedMaterial, ShaderUtilities::ID_Shininess)) {
        mesh->set_normals(text->m_normals);
        mesh->set_tangents(text->m_tangents);
    }
    // The vertices have moved, and outdated bounds could get the text culled while it is still in
    // view.
    mesh->RecalculateBounds();
}

}  // namespace SdfText

// Names and values are listed by hand, so a new enumerator has to be added here as well.
TRANSIL_DEFINE_ENUM(SdfText::Compute_DistanceTransform_EventTypes, "SdfText", "Compute_DistanceTransform_EventTypes",
                    "Packages")
{
    b.Value("Processing", 0);
    b.Value("Completed", 1);
}
