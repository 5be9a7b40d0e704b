/*
 * Keeps a distance-field text component's mesh in step with its settings. Setters store a value
 * and raise flags: havePropertiesChanged for a new layout, isInputParsingRequired for a fresh
 * character buffer, isMaskUpdateRequired for the mask. The layout work waits for
 * OnWillRenderObject, which turns the flags into a font reload, a mask update, a text conversion
 * and a GenerateTextMesh call, in that order. Material changes act at once on the renderer's
 * material. Awake has to run before a layout, since it finds or creates the components, the mesh
 * and the buffers that the layout fills.
 */
#include "Packages/DistanceFieldText/SdfTextMesh.h"

#include "Packages/DistanceFieldText/SdfTextHelpers.h"
#include "Packages/DistanceFieldText/ShaderUtilities.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"
#include "Runtime/ScriptingAPI/ScriptAttributes.h"
#include "Runtime/ScriptingAPI/TextureAPI.h"

#include "Platform/Transil/CoreClasses.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

// The text's serialized fields (what a scene or prefab gives) and its working state (never serialized).
#define SDF_SAVED(name) TRANSIL_FIELD(name).Flags(Transil::kFieldPrivate).Attribute<VexilEngine::SerializeField>()
#define SDF_STATE(name) TRANSIL_FIELD(name).Flags(Transil::kFieldPrivate)

namespace SdfText {

using VexilEngine::Color;
using VexilEngine::Color32;
using VexilEngine::Material;
using VexilEngine::Vector2;
using VexilEngine::Vector3;

// Tells the runtime which fields and methods the class has. Moving a field between the two macros
// changes what scenes and prefabs store, so a field that can be rebuilt from others belongs with
// the state.
TRANSIL_DEFINE_CLASS(SdfTextMesh, "SdfText", "SdfTextMesh", "Packages", VexilEngine::TransilBehaviour)
{
    SDF_SAVED(m_text);
    SDF_SAVED(m_fontAsset);
    SDF_STATE(m_fontMaterial);
    SDF_STATE(m_sharedMaterial);
    SDF_SAVED(m_fontStyle);
    SDF_STATE(m_style);
    SDF_SAVED(m_isOverlay);
    SDF_SAVED(m_fontColor);
    SDF_STATE(m_fontColor32);
    SDF_SAVED(m_fontColorGradient);
    SDF_SAVED(m_enableVertexGradient);
    SDF_SAVED(m_faceColor);
    SDF_SAVED(m_outlineColor);
    SDF_SAVED(m_outlineWidth);
    SDF_SAVED(m_fontSize);
    SDF_SAVED(m_fontSizeMin);
    SDF_SAVED(m_fontSizeMax);
    SDF_SAVED(m_fontSizeBase);
    SDF_STATE(m_charSpacingMax);
    SDF_SAVED(m_lineSpacingMax);
    SDF_STATE(m_currentFontSize);
    SDF_SAVED(m_characterSpacing);
    SDF_STATE(m_cSpacing);
    SDF_STATE(m_monoSpacing);
    SDF_SAVED(m_textRectangle);
    SDF_SAVED(m_lineSpacing);
    SDF_STATE(m_lineSpacingDelta);
    SDF_STATE(m_lineHeight);
    SDF_SAVED(m_paragraphSpacing);
    SDF_SAVED(m_textAlignment);
    SDF_STATE(m_lineJustification);
    SDF_SAVED(m_enableKerning);
    SDF_SAVED(m_anchorDampening);
    SDF_STATE(m_baseDampeningWidth);
    SDF_SAVED(m_overrideHtmlColors);
    SDF_SAVED(m_enableExtraPadding);
    SDF_STATE(checkPaddingRequired);
    SDF_SAVED(m_enableWordWrapping);
    SDF_STATE(m_isCharacterWrappingEnabled);
    SDF_SAVED(m_overflowMode);
    SDF_SAVED(m_wordWrappingRatios);
    SDF_SAVED(m_horizontalMapping);
    SDF_SAVED(m_verticalMapping);
    SDF_SAVED(m_uvOffset);
    SDF_SAVED(m_uvLineOffset);
    // The change flags are not saved, so a freshly loaded text has to raise them itself; Awake
    // does so before its first layout.
    SDF_STATE(isInputParsingRequired);
    SDF_STATE(havePropertiesChanged);
    SDF_STATE(hasFontAssetChanged);
    SDF_SAVED(m_isRichText);
    SDF_SAVED(m_inputSource);
    SDF_STATE(old_text);
    SDF_STATE(old_arg0);
    SDF_STATE(old_arg1);
    SDF_STATE(old_arg2);
    SDF_STATE(m_fontIndex);
    SDF_STATE(m_fontScale);
    SDF_STATE(m_isRecalculateScaleRequired);
    SDF_STATE(m_lossyScale);
    SDF_STATE(m_xAdvance);
    SDF_STATE(m_indent);
    SDF_STATE(m_maxXAdvance);
    SDF_STATE(m_anchorOffset);
    SDF_STATE(m_textInfo);
    SDF_STATE(m_htmlTag);
    SDF_STATE(m_renderer);
    SDF_STATE(m_meshFilter);
    SDF_STATE(m_mesh);
    SDF_STATE(m_transform);
    SDF_STATE(m_htmlColor);
    SDF_STATE(m_tabSpacing);
    SDF_STATE(m_spacing);
    SDF_STATE(m_spacePositions);
    SDF_STATE(m_baselineOffset);
    SDF_STATE(m_padding);
    SDF_STATE(m_alignmentPadding);
    SDF_STATE(m_isUsingBold);
    SDF_STATE(k_InfinityVector);
    SDF_STATE(m_isFirstAllocation);
    SDF_STATE(m_max_characters);
    SDF_STATE(m_max_numberOfLines);
    // The converted characters that the layout reads. They are rebuilt from m_text or
    // m_input_CharArray, whichever m_inputSource names, and the layout's cuts and ellipses write
    // into them, so they are not a faithful copy of the source.
    SDF_STATE(m_char_buffer);
    // Saved together with m_inputSource: when the source is SetText the characters come from this
    // array and not from m_text, so a loaded text could not be rebuilt without it.
    SDF_SAVED(m_input_CharArray);
    SDF_SAVED(m_charArray_Length);
    SDF_STATE(m_VisibleCharacters);
    SDF_STATE(k_Power);
    SDF_STATE(m_cached_GlyphInfo);
    SDF_STATE(m_cached_Underline_GlyphInfo);
    SDF_STATE(m_SavedWordWrapState);
    SDF_STATE(m_SavedLineState);
    SDF_STATE(m_characterCount);
    SDF_STATE(m_visibleCharacterCount);
    SDF_STATE(m_lastVisibleCharacterOfLine);
    SDF_STATE(m_lineNumber);
    SDF_STATE(m_pageNumber);
    SDF_STATE(m_maxAscender);
    SDF_STATE(m_maxDescender);
    SDF_STATE(m_maxFontScale);
    SDF_STATE(m_lineOffset);
    SDF_STATE(m_meshExtents);
    SDF_STATE(m_preferredWidth);
    SDF_STATE(m_preferredHeight);
    SDF_STATE(m_vertices);
    SDF_STATE(m_normals);
    SDF_STATE(m_tangents);
    SDF_STATE(m_uvs);
    SDF_STATE(m_uv2s);
    SDF_STATE(m_vertColors);
    SDF_STATE(m_triangles);
    SDF_STATE(m_default_bounds);
    SDF_SAVED(m_ignoreCulling);
    SDF_SAVED(m_isOrthographic);
    SDF_SAVED(m_isCullingEnabled);
    SDF_SAVED(m_sortingLayerID);
    SDF_SAVED(m_maxVisibleCharacters);
    SDF_SAVED(m_maxVisibleLines);
    SDF_SAVED(m_pageToDisplay);
    SDF_STATE(m_isNewPage);
    SDF_STATE(m_isTextTruncated);
    SDF_STATE(m_fontAssetArray);
    SDF_STATE(m_sharedMaterials);
    SDF_STATE(m_selectedFontAsset);
    SDF_STATE(m_maskingPropertyBlock);
    SDF_STATE(m_isMaskingEnabled);
    SDF_STATE(isMaskUpdateRequired);
    SDF_STATE(m_isMaterialBlockSet);
    SDF_SAVED(m_maskType);
    SDF_STATE(m_EnvMapMatrix);
    SDF_STATE(m_renderMode);
    SDF_STATE(m_isNewTextObject);
    SDF_STATE(m_textContainer);
    SDF_SAVED(m_enableAutoSizing);
    // The bounds between which auto-size searches. Each pass of OnWillRenderObject resets them
    // from the saved m_fontSizeMax and m_fontSizeMin, which the search itself must leave alone.
    SDF_STATE(m_maxFontSize);
    SDF_STATE(m_minFontSize);
    SDF_STATE(isDebugOutputDone);
    SDF_STATE(loopCountA);
    SDF_STATE(loopCountB);
    SDF_STATE(loopCountC);
    SDF_STATE(loopCountD);
    SDF_STATE(loopCountE);
    SDF_STATE(m_prefabParent);
    SDF_STATE(m_missingGlyphReportedTo);

    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(get_text);
    TRANSIL_METHOD(set_text);
    TRANSIL_METHOD(get_font);
    TRANSIL_METHOD(set_font);
    TRANSIL_METHOD(get_color);
    TRANSIL_METHOD(set_color);
    TRANSIL_METHOD(get_colorGradient);
    TRANSIL_METHOD(set_colorGradient);
    TRANSIL_METHOD(get_fontSize);
    TRANSIL_METHOD(set_fontSize);
    TRANSIL_METHOD(get_textInfo);
    TRANSIL_METHOD(Awake);
    TRANSIL_METHOD(OnEnable);
    TRANSIL_METHOD(OnDisable);
    TRANSIL_METHOD(OnDestroy);
    TRANSIL_METHOD(OnWillRenderObject);
    TRANSIL_METHOD(OnDidApplyAnimationProperties);
    TRANSIL_METHOD(ForceMeshUpdate);
    TRANSIL_METHOD(GetTextInfo);
    // SetText1, SetText2 and SetText are overloads under one script name; the C++ names differ
    // only so that each can be registered by itself.
    TRANSIL_METHOD_AS(SetText1, "SetText");
    TRANSIL_METHOD_AS(SetText2, "SetText");
    TRANSIL_METHOD(SetText);
    TRANSIL_METHOD(SetCharArray);
    TRANSIL_METHOD(OnPreRenderObject);
}

namespace {

bool SameColor32(Color32 a, Color32 b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

void LogText(const std::string& text) { VexilEngine::Debug::Log(Transil::String::New(text)); }
void WarnText(const std::string& text) { VexilEngine::Debug::LogWarning(Transil::String::New(text)); }

// Gives an empty string for a null object as well as for a null name, so a warning can be put
// together whatever has been found so far.
std::string NameOf(VexilEngine::Object* object)
{
    if (object == nullptr)
        return "";
    Transil::String* name = object->get_name();
    return name != nullptr ? name->ToUtf8() : std::string();
}

}  // namespace

// Sets the defaults a new text starts from. Fields not named here and left at zero may have a
// meaning of their own: Awake reads a zero minimum or maximum font size as not given.
void SdfTextMesh::Ctor()
{
    m_fontColor = Color{1, 1, 1, 1};
    m_fontColor32 = Color32{255, 255, 255, 255};
    m_fontColorGradient.Ctor(Color{1, 1, 1, 1});
    m_faceColor = Color32{255, 255, 255, 255};
    m_outlineColor = Color32{0, 0, 0, 255};
    m_fontSize = 36.0f;
    m_fontSizeBase = 36.0f;
    m_wordWrappingRatios = 0.4f;
    m_uvLineOffset = 0.3f;
    m_isRichText = true;
    m_htmlTag = Transil::Array<char16_t>::New(16);
    m_htmlColor = Color32{255, 255, 255, 255};
    m_spacePositions = Transil::Array<Vector2>::New(8);
    float infinity = std::numeric_limits<float>::infinity();
    k_InfinityVector = Vector2{infinity, infinity};
    // These two are first capacities, not limits on the text: Awake sizes the character buffer and
    // the line records with them.
    m_max_characters = 8;
    m_max_numberOfLines = 4;
    m_input_CharArray = Transil::Array<char16_t>::New(256);
    m_VisibleCharacters = CharList::New();
    k_Power = Transil::Array<float>::New(10);
    // Entry i is half of ten to the power of minus i: entry 0 is 0.5, half of 1, and entry 2 is
    // 0.005, half of 0.01.
    static const float kPowers[10] = {5e-1f, 5e-2f, 5e-3f, 5e-4f, 5e-5f, 5e-6f, 5e-7f, 5e-8f, 5e-9f, 5e-10f};
    for (int32_t i = 0; i < 10; ++i)
        (*k_Power)[i] = kPowers[i];
    m_default_bounds.m_Center = Vector3{0, 0, 0};
    m_default_bounds.m_Extents = Vector3{500, 500, 0};
    m_ignoreCulling = true;
    m_maxVisibleCharacters = -1;
    m_maxVisibleLines = -1;
    m_sharedMaterials = MaterialList::New(16);
}

// ---- Properties ----------------------------------------------------------------------------------------------

void SdfTextMesh::set_text(Transil::String* value)
{
    // The value is not compared with the old one, so setting an equal string still costs a
    // conversion and a layout. Switching the source matters after a SetText call: without it the
    // next pass would convert the old character array again.
    m_text = value;
    m_inputSource = TextInputSources::Text;
    havePropertiesChanged = true;
    isInputParsingRequired = true;
}

// Loads the font at once instead of waiting for the next pass. Replacing a font by null makes
// LoadFontAsset look for the default font, so the field does not stay null if that one loads.
void SdfTextMesh::set_font(SdfTextMeshFont* value)
{
    if (m_fontAsset == value)
        return;
    m_fontAsset = value;
    LoadFontAsset();
    havePropertiesChanged = true;
}

Material* SdfTextMesh::get_fontMaterial()
{
    // While m_fontMaterial is null, SetFontMaterial hands the shared material to the renderer and
    // reads back the renderer's own material. It stores that in m_sharedMaterial too, which is why
    // the return below gives the new one.
    if (m_fontMaterial == nullptr)
        SetFontMaterial(m_sharedMaterial);
    return m_sharedMaterial;
}

void SdfTextMesh::set_fontMaterial(Material* value)
{
    SetFontMaterial(value);
    havePropertiesChanged = true;
}

Material* SdfTextMesh::get_fontSharedMaterial()
{
    // Asks the renderer and not m_sharedMaterial, so a material assigned to the renderer from
    // outside is seen here.
    return m_renderer != nullptr ? m_renderer->get_sharedMaterial() : nullptr;
}

void SdfTextMesh::set_fontSharedMaterial(Material* value)
{
    if (value != m_sharedMaterial) {
        SetSharedFontMaterial(value);
        havePropertiesChanged = true;
    }
}

void SdfTextMesh::set_isOverlay(bool value)
{
    // SetShaderType reads the field, so it has to be stored before the call.
    m_isOverlay = value;
    SetShaderType();
    havePropertiesChanged = true;
}

void SdfTextMesh::set_color(Color value)
{
    // An exact comparison of the four channels, so that writing the same colour every frame does
    // not rebuild the mesh.
    if (value.r != m_fontColor.r || value.g != m_fontColor.g || value.b != m_fontColor.b || value.a != m_fontColor.a) {
        havePropertiesChanged = true;
        m_fontColor = value;
    }
}

void SdfTextMesh::set_colorGradient(VertexGradient value)
{
    havePropertiesChanged = true;
    m_fontColorGradient = value;
}

void SdfTextMesh::set_enableVertexGradient(bool value)
{
    havePropertiesChanged = true;
    m_enableVertexGradient = value;
}

void SdfTextMesh::set_faceColor(Color32 value)
{
    // Returning early also keeps the call from asking the renderer for its own material when the
    // colour is already set.
    if (SameColor32(value, m_faceColor))
        return;
    SetFaceColor(value);
    havePropertiesChanged = true;
    m_faceColor = value;
}

void SdfTextMesh::set_outlineColor(Color32 value)
{
    if (SameColor32(value, m_outlineColor))
        return;
    SetOutlineColor(value);
    havePropertiesChanged = true;
    m_outlineColor = value;
}

void SdfTextMesh::set_outlineWidth(float value)
{
    SetOutlineThickness(value);
    havePropertiesChanged = true;
    // The padding around each quad is worked out from the materials, and the outline width has
    // just changed one of them.
    checkPaddingRequired = true;
    m_outlineWidth = value;
}

void SdfTextMesh::set_fontSize(float value)
{
    if (value == m_fontSize)
        return;
    havePropertiesChanged = true;
    m_fontSize = value;
}

void SdfTextMesh::set_fontStyle(FontStyles value)
{
    m_fontStyle = value;
    havePropertiesChanged = true;
    // ShaderUtilities::GetPadding takes bold use into account, so a new style can need another
    // padding as well as another layout.
    checkPaddingRequired = true;
}

void SdfTextMesh::set_characterSpacing(float value)
{
    if (value == m_characterSpacing)
        return;
    havePropertiesChanged = true;
    m_characterSpacing = value;
}

void SdfTextMesh::set_richText(bool value)
{
    m_isRichText = value;
    // Makes the next pass refill the character buffer from the source before the layout runs under
    // the new setting.
    isInputParsingRequired = true;
    havePropertiesChanged = true;
}

void SdfTextMesh::set_OverflowMode(TextOverflowModes value)
{
    m_overflowMode = value;
    havePropertiesChanged = true;
}

void SdfTextMesh::set_lineSpacing(float value)
{
    if (value == m_lineSpacing)
        return;
    havePropertiesChanged = true;
    m_lineSpacing = value;
}

void SdfTextMesh::set_paragraphSpacing(float value)
{
    if (value == m_paragraphSpacing)
        return;
    havePropertiesChanged = true;
    m_paragraphSpacing = value;
}

void SdfTextMesh::set_alignment(TextAlignmentOptions value)
{
    if (value == m_textAlignment)
        return;
    havePropertiesChanged = true;
    m_textAlignment = value;
}

void SdfTextMesh::set_enableKerning(bool value)
{
    if (value == m_enableKerning)
        return;
    havePropertiesChanged = true;
    m_enableKerning = value;
}

void SdfTextMesh::set_overrideColorTags(bool value)
{
    if (value == m_overrideHtmlColors)
        return;
    havePropertiesChanged = true;
    m_overrideHtmlColors = value;
}

void SdfTextMesh::set_extraPadding(bool value)
{
    if (value == m_enableExtraPadding)
        return;
    havePropertiesChanged = true;
    checkPaddingRequired = true;
    m_enableExtraPadding = value;
}

void SdfTextMesh::set_horizontalMapping(TextureMappingOptions value)
{
    if (value == m_horizontalMapping)
        return;
    havePropertiesChanged = true;
    m_horizontalMapping = value;
}

void SdfTextMesh::set_verticalMapping(TextureMappingOptions value)
{
    if (value == m_verticalMapping)
        return;
    havePropertiesChanged = true;
    m_verticalMapping = value;
}

void SdfTextMesh::set_ignoreVisibility(bool value)
{
    if (value == m_ignoreCulling)
        return;
    havePropertiesChanged = true;
    m_ignoreCulling = value;
}

void SdfTextMesh::set_isOrthographic(bool value)
{
    havePropertiesChanged = true;
    m_isOrthographic = value;
}

void SdfTextMesh::set_enableCulling(bool value)
{
    m_isCullingEnabled = value;
    SetCulling();
    havePropertiesChanged = true;
}

void SdfTextMesh::set_renderMode(TextRenderFlags value)
{
    m_renderMode = value;
    havePropertiesChanged = true;
}

void SdfTextMesh::set_maxVisibleCharacters(int32_t value)
{
    if (value == m_maxVisibleCharacters)
        return;
    havePropertiesChanged = true;
    m_maxVisibleCharacters = value;
}

void SdfTextMesh::set_maxVisibleLines(int32_t value)
{
    if (value == m_maxVisibleLines)
        return;
    havePropertiesChanged = true;
    // An earlier layout may have written a cut into the character buffer; converting the source
    // again brings back the characters it removed.
    isInputParsingRequired = true;
    m_maxVisibleLines = value;
}

void SdfTextMesh::set_pageToDisplay(int32_t value)
{
    havePropertiesChanged = true;
    // Page numbers start at 0 and Awake allocates 16 page records, so 15 is the last valid index:
    // 99 becomes 15 and -3 becomes 0.
    m_pageToDisplay = std::clamp(value, 0, 15);
}

void SdfTextMesh::set_maskType(MaskingTypes value)
{
    m_maskType = value;
    havePropertiesChanged = true;
    // The mask values go to the renderer in UpdateMask, which the next OnWillRenderObject calls
    // before it lays the text out.
    isMaskUpdateRequired = true;
}

void SdfTextMesh::set_enableWordWrapping(bool value)
{
    if (value == m_enableWordWrapping)
        return;
    havePropertiesChanged = true;
    // Wrapping can bring back text that a cut removed from the character buffer, so the buffer is
    // filled from the source again.
    isInputParsingRequired = true;
    m_enableWordWrapping = value;
}

VexilEngine::Bounds SdfTextMesh::get_bounds()
{
    // Before Awake has made the mesh there is nothing to measure, and the caller gets zero bounds
    // instead of a null access.
    if (m_mesh != nullptr)
        return m_mesh->get_bounds();
    return VexilEngine::Bounds{};
}

// ---- Life cycle ----------------------------------------------------------------------------------------------

void SdfTextMesh::Awake()
{
    // Components already on the object are kept and only those not found are added. The renderer
    // has to be known before LoadFontAsset, which assigns it a material, and the buffers further
    // down have to exist before OnWillRenderObject starts the first layout.
    VexilEngine::GameObject* owner = get_gameObject();
    m_textContainer = owner->GetComponent<TextContainer>();
    if (m_textContainer == nullptr)
        m_textContainer = owner->AddComponent<TextContainer>();
    m_renderer = owner->GetComponent<VexilEngine::Renderer>();
    if (m_renderer == nullptr)
        m_renderer = owner->AddComponent<VexilEngine::MeshRenderer>();
    m_transform = get_transform();
    m_meshFilter = owner->GetComponent<VexilEngine::MeshFilter>();
    if (m_meshFilter == nullptr)
        m_meshFilter = owner->AddComponent<VexilEngine::MeshFilter>();
    // A mesh that is already held is kept. This object creates the mesh and owns it; OnDestroy
    // destroys it.
    if (m_mesh == nullptr) {
        m_mesh = Transil::New<VexilEngine::Mesh>();
        m_mesh->set_hideFlags(61);
        if (m_meshFilter != nullptr)
            m_meshFilter->set_mesh(m_mesh);
    }
    if (m_meshFilter != nullptr)
        m_meshFilter->set_hideFlags(2);
    LoadFontAsset();
    m_char_buffer = Transil::Array<int32_t>::New(m_max_characters);
    m_cached_GlyphInfo = Transil::New<GlyphInfo>();
    m_vertices = Transil::Array<Vector3>::New(0);
    m_isFirstAllocation = true;
    m_textInfo = Transil::New<TextInfo>();
    m_textInfo->wordInfo = WordInfoList::New();
    m_textInfo->lineInfo = Transil::Array<LineInfo>::New(m_max_numberOfLines);
    m_textInfo->pageInfo = Transil::Array<PageInfo>::New(16);
    m_fontAssetArray = Transil::Array<SdfTextMeshFont*>::New(16);
    // LoadFontAsset has tried the default font by now, so a null here means that no font could be
    // found at all, and the text stays without a layout.
    if (m_fontAsset != nullptr) {
        // Zero stands for a bound that was not given. At the default size of 36 the bounds become
        // 18 and 72; a bound saved with the scene is kept.
        if (m_fontSizeMin == 0.0f)
            m_fontSizeMin = m_fontSize * 0.5f;
        if (m_fontSizeMax == 0.0f)
            m_fontSizeMax = m_fontSize * 2.0f;
        // Both flags are needed: without the second OnWillRenderObject can return early, and
        // without the first it would lay out an unfilled character buffer.
        isInputParsingRequired = true;
        havePropertiesChanged = true;
        OnWillRenderObject();
    } else {
        WarnText("Please assign a Font Asset to this " + NameOf(m_transform) + " gameobject.");
    }
}

void SdfTextMesh::OnEnable()
{
    // Attaches the mesh again when the filter has lost it, so that an enabled text has something
    // to draw into.
    if (m_meshFilter != nullptr && m_meshFilter->get_sharedMesh() == nullptr)
        m_meshFilter->set_mesh(m_mesh);
    SdfText_EventManager::add_OnPreRenderObject_Event(
        Transil::NewDelegate<SdfTextHandlers::OnPreRenderObject_Event_Handler, &SdfTextMesh::OnPreRenderObject>(this));
}

void SdfTextMesh::OnDisable()
{
    // This is a new delegate, not the one OnEnable added, so it has to name the same method on the
    // same object to match it. Changing one of the two calls alone would leave the handler
    // subscribed.
    SdfText_EventManager::remove_OnPreRenderObject_Event(
        Transil::NewDelegate<SdfTextHandlers::OnPreRenderObject_Event_Handler, &SdfTextMesh::OnPreRenderObject>(this));
}

void SdfTextMesh::OnDestroy()
{
    if (m_mesh != nullptr)
        VexilEngine::Object::DestroyImmediate(m_mesh, false);
}

void SdfTextMesh::OnDidApplyAnimationProperties()
{
    // Animation writes the fields directly and passes by the setters, so no flag tells which one
    // changed. Layout and mask are both assumed to be out of date.
    havePropertiesChanged = true;
    isMaskUpdateRequired = true;
}

// Settles the font, then the material, then the values derived from the two: padding, font extent,
// masking state and the underline glyph. Runs from Awake, from set_font and from
// OnWillRenderObject when a font has changed.
void SdfTextMesh::LoadFontAsset()
{
    ShaderUtilities::GetShaderPropertyIDs();
    if (m_fontAsset == nullptr) {
        m_fontAsset = Transil::As<SdfTextMeshFont>(VexilEngine::Resources::LoadOfType(
            Transil::String::New("Fonts & Materials/ARIAL SDF"), Transil::TypeObjectOf<SdfTextMeshFont>()));
        // With no font at all the method stops before the derived values, which keep what they
        // held. Callers have to check m_fontAsset after the call.
        if (m_fontAsset == nullptr) {
            WarnText("There is no Font Asset assigned to " + NameOf(get_gameObject()) + ".");
            return;
        }
        if (m_fontAsset->m_characterDictionary == nullptr)
            LogText("Dictionary is Null!");
        if (m_renderer != nullptr)
            m_renderer->set_sharedMaterial(m_fontAsset->material);
        m_sharedMaterial = m_fontAsset->material;
        ShaderUtilities::Set(m_sharedMaterial, VexilEngine::Shader::PropertyToID(Transil::String::New("_CullMode")), 0);
        ShaderUtilities::Set(m_sharedMaterial, VexilEngine::Shader::PropertyToID(Transil::String::New("_ZTestMode")),
                             4);
        if (m_renderer != nullptr)
            m_renderer->set_castShadows(false);
    } else {
        // The glyph table is built on first use; a font that already has one is not read again.
        if (m_fontAsset->m_characterDictionary == nullptr)
            m_fontAsset->ReadFontDefinition();
        // A material already on the renderer is kept if its main texture is this font's atlas, so
        // a text with its own material for the same font does not lose it on a reload. One that
        // points at another atlas would draw the wrong glyphs and is replaced by the font's
        // material.
        Material* current = m_renderer != nullptr ? m_renderer->get_sharedMaterial() : nullptr;
        bool keep = false;
        if (current != nullptr && m_fontAsset->atlas != nullptr) {
            VexilEngine::Texture* texture = current->GetTexture(ShaderUtilities::ID_MainTex);
            keep = texture != nullptr && texture->GetInstanceID() == m_fontAsset->atlas->GetInstanceID();
        }
        if (!keep) {
            current = m_fontAsset->material;
            if (m_renderer != nullptr)
                m_renderer->set_sharedMaterial(current);
        }
        m_sharedMaterial = current;
        ShaderUtilities::Set(m_sharedMaterial, VexilEngine::Shader::PropertyToID(Transil::String::New("_ZTestMode")),
                             4);
        // Shadows are cast only when the material has more than one pass; with a single pass, or
        // no material, they are turned off.
        if (m_renderer != nullptr)
            m_renderer->set_castShadows(m_sharedMaterial != nullptr && m_sharedMaterial->get_passCount() > 1);
    }
    if (m_renderer != nullptr)
        m_renderer->set_receiveShadows(false);
    // Has to come after the renderer got its material, because SharedMaterials reads the list from
    // the renderer.
    m_padding = ShaderUtilities::GetPadding(SharedMaterials(), m_enableExtraPadding, m_isUsingBold);
    m_alignmentPadding = ShaderUtilities::GetFontExtent(m_sharedMaterial);
    m_isMaskingEnabled = ShaderUtilities::IsMaskingEnabled(m_sharedMaterial);
    // Cleared before the lookup so that a font without an underscore (character 95) does not go on
    // using the previous font's glyph.
    m_cached_Underline_GlyphInfo = nullptr;
    if (m_fontAsset->m_characterDictionary != nullptr)
        m_fontAsset->m_characterDictionary->TryGetValue(95, m_cached_Underline_GlyphInfo);
    if (m_cached_Underline_GlyphInfo == nullptr)
        WarnText("Underscore character wasn't found in the current Font Asset. No characters assigned for Underline.");
    // One entry per material: a reload adds the material only when it is not held yet.
    if (m_sharedMaterial != nullptr && !m_sharedMaterials->Contains(m_sharedMaterial))
        m_sharedMaterials->Add(m_sharedMaterial);
}

Transil::Array<Material*>* SdfTextMesh::SharedMaterials()
{
    // Without a renderer the result is null, and the callers here pass it straight on to
    // ShaderUtilities::GetPadding.
    if (m_renderer == nullptr)
        return nullptr;
    return m_renderer->get_sharedMaterials();
}

// Falls back to a scale of 1, which changes nothing in a product, while Awake has not yet stored
// the transform.
float SdfTextMesh::TransformScaleZ() { return m_transform != nullptr ? m_transform->get_lossyScale().z : 1.0f; }

// The one place where the flags turn into work. It returns early when neither this text nor its
// font has changed, so calling it every frame is cheap. The order of the steps matters, because
// each one reads what the step before has settled.
void SdfTextMesh::OnWillRenderObject()
{
    if (m_transform != nullptr && m_transform->get_hasChanged()) {
        m_transform->set_hasChanged(false);
        Vector3 scale = m_transform->get_lossyScale();
        // A transform change that leaves the world scale as it was, such as a plain move, asks for
        // no new layout.
        if (scale.x != m_lossyScale.x || scale.y != m_lossyScale.y || scale.z != m_lossyScale.z) {
            havePropertiesChanged = true;
            m_lossyScale = scale;
        }
        if (m_textContainer != nullptr && m_textContainer->m_hasChanged) {
            isMaskUpdateRequired = true;
            // A truncated layout has left its cut in the character buffer. If the box then grows,
            // laying out that buffer would show the shortened text, so the full source is
            // converted again.
            if (m_isTextTruncated) {
                isInputParsingRequired = true;
                m_isTextTruncated = false;
            }
            m_textContainer->m_hasChanged = false;
            havePropertiesChanged = true;
        }
    }
    if (m_fontAsset == nullptr)
        return;
    if (!havePropertiesChanged && !m_fontAsset->propertiesChanged)
        return;
    if (hasFontAssetChanged || m_fontAsset->propertiesChanged) {
        LoadFontAsset();
        hasFontAssetChanged = false;
        // Leaving here does not touch havePropertiesChanged or the font's own flag, so whichever
        // brought the pass this far makes the next call try again.
        if (m_fontAsset == nullptr || m_renderer == nullptr || m_renderer->get_sharedMaterial() == nullptr)
            return;
        m_fontAsset->propertiesChanged = false;
    }
    // Comes after the font reload, because LoadFontAsset reads m_isMaskingEnabled from the new
    // material and UpdateMask acts on it.
    if (isMaskUpdateRequired) {
        UpdateMask();
        isMaskUpdateRequired = false;
    }
    if (isInputParsingRequired) {
        isInputParsingRequired = false;
        // A source other than these two leaves the character buffer with what it already holds.
        if (m_inputSource == TextInputSources::SetText)
            SetTextArrayToCharArray(m_input_CharArray, m_char_buffer);
        else if (m_inputSource == TextInputSources::Text)
            StringToCharArray(m_text, m_char_buffer);
    }
    // The upper bound is raised to the lower one if needed, since std::clamp is undefined when its
    // bounds are reversed. With a minimum of 20 and a maximum of 12 both bounds are 20, and the
    // size becomes 20.
    if (m_enableAutoSizing)
        m_fontSize = std::clamp(m_fontSize, m_fontSizeMin, std::max(m_fontSizeMin, m_fontSizeMax));
    // The auto-size search narrows these bounds as it runs. Without the reset it would start from
    // the last narrow interval, and a text that got shorter could not grow back.
    m_maxFontSize = m_fontSizeMax;
    m_minFontSize = m_fontSizeMin;
    m_lineSpacingDelta = 0;
    m_preferredWidth = 0;
    m_preferredHeight = 0;
    GenerateTextMesh();
    // Cleared only after the mesh is built, so none of the early returns above can drop a pending
    // change.
    havePropertiesChanged = false;
}

void SdfTextMesh::ForceMeshUpdate()
{
    // Forces a layout but not a conversion: the characters are read again only if
    // isInputParsingRequired is set too. A text without a font still returns early.
    havePropertiesChanged = true;
    OnWillRenderObject();
}

// Lays out a given string without drawing it, to measure it. The string goes straight into the
// character buffer while m_text keeps its value. The result is this object's own m_textInfo and
// not a copy, so read it before the next layout.
TextInfo* SdfTextMesh::GetTextInfo(Transil::String* text)
{
    StringToCharArray(text, m_char_buffer);
    m_renderMode = TextRenderFlags::DontRender;
    GenerateTextMesh();
    m_renderMode = TextRenderFlags::Render;
    return m_textInfo;
}

void SdfTextMesh::UpdateMeshPadding()
{
    // For use after a material was edited directly, which raises no flag here: the padding is
    // worked out again and the mesh is marked for a rebuild.
    m_padding = ShaderUtilities::GetPadding(SharedMaterials(), m_enableExtraPadding, m_isUsingBold);
    havePropertiesChanged = true;
}

// ---- Materials -----------------------------------------------------------------------------------------------

void SdfTextMesh::SetFontMaterial(Material* mat)
{
    // Looks the renderer up itself, so that a material can be set before Awake has run. With no
    // renderer on the object the call does nothing.
    if (m_renderer == nullptr)
        m_renderer = get_gameObject()->GetComponent<VexilEngine::Renderer>();
    if (m_renderer == nullptr)
        return;
    m_renderer->set_material(mat);
    // Read back from the renderer instead of keeping mat, since the renderer may hold a material
    // of its own. Both fields then point at the one that is really drawn.
    m_fontMaterial = m_renderer->get_material();
    m_sharedMaterial = m_fontMaterial;
    m_padding = ShaderUtilities::GetPadding(SharedMaterials(), m_enableExtraPadding, m_isUsingBold);
    m_alignmentPadding = ShaderUtilities::GetFontExtent(m_sharedMaterial);
}

void SdfTextMesh::SetSharedFontMaterial(Material* mat)
{
    if (m_renderer == nullptr)
        m_renderer = get_gameObject()->GetComponent<VexilEngine::Renderer>();
    if (m_renderer == nullptr)
        return;
    // Unlike SetFontMaterial this assigns the shared material and leaves m_fontMaterial alone. The
    // padding and the extent follow the assignment because they are read from what the renderer
    // now holds.
    m_renderer->set_sharedMaterial(mat);
    m_sharedMaterial = m_renderer->get_sharedMaterial();
    m_padding = ShaderUtilities::GetPadding(SharedMaterials(), m_enableExtraPadding, m_isUsingBold);
    m_alignmentPadding = ShaderUtilities::GetFontExtent(m_sharedMaterial);
}

void SdfTextMesh::SetOutlineThickness(float thickness)
{
    // A width of 1.5 reaches the material as 1 and a negative one as 0.
    thickness = std::clamp(thickness, 0.0f, 1.0f);
    Material* instance = m_renderer != nullptr ? m_renderer->get_material() : nullptr;
    ShaderUtilities::Set(instance, ShaderUtilities::ID_OutlineWidth, thickness);
    m_fontMaterial = instance;
}

void SdfTextMesh::SetFaceColor(Color32 color)
{
    Material* instance = m_renderer != nullptr ? m_renderer->get_material() : nullptr;
    if (instance != nullptr)
        instance->SetColor(ShaderUtilities::ID_FaceColor, Color32::op_ImplicitToColor(color));
    // Remembering the material tells get_fontMaterial that the renderer's own one is already in
    // use, so it does not assign the shared material over it.
    if (m_fontMaterial == nullptr)
        m_fontMaterial = instance;
}

void SdfTextMesh::SetOutlineColor(Color32 color)
{
    Material* instance = m_renderer != nullptr ? m_renderer->get_material() : nullptr;
    if (instance != nullptr)
        instance->SetColor(ShaderUtilities::ID_OutlineColor, Color32::op_ImplicitToColor(color));
    if (m_fontMaterial == nullptr)
        m_fontMaterial = instance;
}

void SdfTextMesh::SetShaderType()
{
    Material* instance = m_renderer != nullptr ? m_renderer->get_material() : nullptr;
    int32_t zTest = VexilEngine::Shader::PropertyToID(Transil::String::New("_ZTestMode"));
    // The depth test and the render queue change as a pair: 8 with 4000 for an overlay, 4 with -1
    // otherwise. LoadFontAsset writes the same 4 whenever it runs.
    ShaderUtilities::Set(instance, zTest, m_isOverlay ? 8.0f : 4.0f);
    if (instance != nullptr)
        instance->set_renderQueue(m_isOverlay ? 4000 : -1);
    // From here on the layout, mask and padding code works with the renderer's own material, the
    // one that was just changed.
    m_sharedMaterial = instance;
}

void SdfTextMesh::SetCulling()
{
    Material* instance = m_renderer != nullptr ? m_renderer->get_material() : nullptr;
    ShaderUtilities::Set(instance, VexilEngine::Shader::PropertyToID(Transil::String::New("_CullMode")),
                         m_isCullingEnabled ? 2.0f : 0.0f);
}

void SdfTextMesh::SetPerspectiveCorrection()
{
    // Written to m_sharedMaterial, so other text drawn with the same material takes the value too.
    ShaderUtilities::Set(m_sharedMaterial, ShaderUtilities::ID_PerspectiveFilter, m_isOrthographic ? 0.0f : 0.875f);
}

void SdfTextMesh::UpdateEnvMapMatrix()
{
    // A material without an environment map, in its shader or as an assigned texture, has no use
    // for the matrix and is left unchanged.
    if (!ShaderUtilities::Has(m_sharedMaterial, ShaderUtilities::ID_EnvMap) ||
        !ShaderUtilities::HasTexture(m_sharedMaterial, ShaderUtilities::ID_EnvMap))
        return;
    const VexilEngine::Vector4 rotation =
        ShaderUtilities::GetVector(m_sharedMaterial, ShaderUtilities::ID_EnvMatrixRotation);
    // A pure rotation, with no offset and a scale of 1, built from the first three components of
    // the material's rotation vector.
    m_EnvMapMatrix = VexilEngine::Matrix4x4::TRS(
        Vector3{0, 0, 0}, VexilEngine::Quaternion::Euler(rotation.x, rotation.y, rotation.z), Vector3{1, 1, 1});
    ShaderUtilities::SetMatrix(m_sharedMaterial, ShaderUtilities::ID_EnvMatrix, m_EnvMapMatrix);
}

void SdfTextMesh::EnableMasking()
{
    if (!ShaderUtilities::Has(m_sharedMaterial, ShaderUtilities::ID_MaskCoord))
        return;
    // The three keywords stand for alternatives, so switching one on goes with switching the other
    // two off.
    m_sharedMaterial->EnableKeyword(Transil::String::New("MASK_SOFT"));
    m_sharedMaterial->DisableKeyword(Transil::String::New("MASK_HARD"));
    m_sharedMaterial->DisableKeyword(Transil::String::New("MASK_OFF"));
    // Set before UpdateMask, which checks this flag first and would otherwise remove the mask
    // instead of writing it.
    m_isMaskingEnabled = true;
    UpdateMask();
}

void SdfTextMesh::DisableMasking()
{
    if (!ShaderUtilities::Has(m_sharedMaterial, ShaderUtilities::ID_MaskCoord))
        return;
    m_sharedMaterial->EnableKeyword(Transil::String::New("MASK_OFF"));
    m_sharedMaterial->DisableKeyword(Transil::String::New("MASK_HARD"));
    m_sharedMaterial->DisableKeyword(Transil::String::New("MASK_SOFT"));
    // With the flag down UpdateMask takes its other branch and removes the property block from the
    // renderer.
    m_isMaskingEnabled = false;
    UpdateMask();
}

// Gives the mask's centre relative to the pivot in x and y, and its half size including the soft
// edge in z and w. Reads m_textContainer unchecked, so the caller tests it. Example: a 100 by 50
// box, pivot (0, 1), margins (10, 5, 20, 5) and material softness 4 and 8 give softX 4, softY 5
// and the result (45, -25, 39, 25).
VexilEngine::Vector4 SdfTextMesh::GetMaskCoordinates(float& softX, float& softY)
{
    float w = m_textContainer->m_rect.m_Width;
    float h = m_textContainer->m_rect.m_Height;
    Vector2 pivot = m_textContainer->m_pivot;
    VexilEngine::Vector4 margins = m_textContainer->m_margins;
    float mx = margins.x, my = margins.y, mz = margins.z, mw = margins.w;
    // The soft edge may not be wider than the smaller margin on its axis. A negative margin makes
    // the minimum negative, and the lines below turn that into no softness.
    softX = std::min(std::min(mx, mz), ShaderUtilities::Get(m_sharedMaterial, ShaderUtilities::ID_MaskSoftnessX));
    softY = std::min(std::min(my, mw), ShaderUtilities::Get(m_sharedMaterial, ShaderUtilities::ID_MaskSoftnessY));
    softX = softX > 0 ? softX : 0;
    softY = softY > 0 ? softY : 0;
    // Unequal margins move the centre away from the larger one: 10 and 20 shift it by -5. Negative
    // margins count as 0 here, so the masked area does not grow past the box.
    float centreX = (0.5f - pivot.x) * w + (std::max(mx, 0.0f) - std::max(mz, 0.0f)) * 0.5f;
    float centreY = (0.5f - pivot.y) * h + (std::max(mw, 0.0f) - std::max(my, 0.0f)) * 0.5f;
    return VexilEngine::Vector4{centreX, centreY, softX + (w - std::max(mx, 0.0f) - std::max(mz, 0.0f)) * 0.5f,
                                softY + (h - std::max(my, 0.0f) - std::max(mw, 0.0f)) * 0.5f};
}

void SdfTextMesh::UpdateMask()
{
    if (!m_isMaskingEnabled) {
        // A block that was never created was never given to the renderer, so there is nothing to
        // take off.
        if (m_maskingPropertyBlock != nullptr && m_renderer != nullptr)
            m_renderer->SetPropertyBlock(nullptr);
        return;
    }
    if (m_textContainer == nullptr)
        return;
    float softX = 0.0f;
    float softY = 0.0f;
    VexilEngine::Vector4 mask = GetMaskCoordinates(softX, softY);
    if (m_maskingPropertyBlock == nullptr)
        m_maskingPropertyBlock = Transil::New<VexilEngine::MaterialPropertyBlock>();
    if (m_renderer == nullptr)
        return;
    // The values go into a property block on this renderer and not into the material, so texts
    // that share a material can each have a mask of their own.
    m_maskingPropertyBlock->AddFloat(ShaderUtilities::ID_MaskID, static_cast<float>(m_renderer->GetInstanceID()));
    m_maskingPropertyBlock->AddVector(ShaderUtilities::ID_MaskCoord, mask);
    m_maskingPropertyBlock->AddFloat(ShaderUtilities::ID_MaskSoftnessX, softX);
    m_maskingPropertyBlock->AddFloat(ShaderUtilities::ID_MaskSoftnessY, softY);
    m_renderer->SetPropertyBlock(m_maskingPropertyBlock);
}

}  // namespace SdfText
