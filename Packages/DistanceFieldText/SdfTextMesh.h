/*
 * Declares one text object that keeps its settings, input buffers, layout records and mesh arrays
 * together as fields. Text comes in as a string or a char16_t array, is held as int32_t
 * characters, and goes through the layout steps towards TextInfo and the vertex arrays.
 * GenerateTextMeshPass drives the private Layout steps, which share a LayoutPass by reference next
 * to the object's own fields. A step can ask for the pass to start over, so positions and counts
 * read in the middle of a layout may still change. Plain getters return the stored value and start
 * no layout, so they show the state as it was last written.
 */
#pragma once
// SdfTextMesh: a text drawn as distance-field glyph quads. Setters only mark it dirty; the render-time check
// (OnWillRenderObject, or ForceMeshUpdate) refills the character buffer from the last input and runs the layout
// pass once: tags, kerning, styles, wrapping, overflow, pages, auto-size, alignment, underlines and the mesh.
#include "Packages/DistanceFieldText/SdfTextMeshFont.h"
#include "Packages/DistanceFieldText/SdfTextRecords.h"
#include "Packages/DistanceFieldText/TextContainer.h"

#include "Runtime/ScriptingAPI/EngineObjects.h"
#include "Runtime/ScriptingAPI/MeshAPI.h"
#include "Runtime/ScriptingAPI/RenderingObjects.h"

#include "Platform/Transil/Array.h"
#include "Platform/Transil/Collections.h"
#include "Platform/Transil/String.h"

namespace SdfText {

using MaterialList = Transil::List<VexilEngine::Material*>;
using CharList = Transil::List<char16_t>;

// A struct, so the fields and methods above the private label are open to other code, and a direct
// write to a field bypasses its setter. The steps below that label depend on the order in which
// the pass calls them and are kept from outside callers.
struct SdfTextMesh : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(SdfTextMesh);
    // The most quads one text lays out: vertex indices of its characters are 16-bit.
    static constexpr int32_t kMaxVisibleQuads = 8191;
    // The most passes one layout runs (restarts included) before it keeps what it has.
    static constexpr int32_t kMaxPasses = 2048;

    // None of the fields from here on has an initialiser in its declaration, so a new field needs
    // its starting value set elsewhere, before the first layout reads it.
    Transil::String* m_text;
    SdfTextMeshFont* m_fontAsset;
    VexilEngine::Material* m_fontMaterial;
    VexilEngine::Material* m_sharedMaterial;
    FontStyles m_fontStyle;
    // Separate from m_fontStyle, which is the field the fontStyle property returns; a change to
    // m_style does not show in get_fontStyle.
    FontStyles m_style;
    bool m_isOverlay;
    VexilEngine::Color m_fontColor;
    // A second form of the text colour with 8-bit channels. get_color returns m_fontColor, so a
    // value written here alone is not seen by callers of the property.
    VexilEngine::Color32 m_fontColor32;
    VertexGradient m_fontColorGradient;
    bool m_enableVertexGradient;
    VexilEngine::Color32 m_faceColor;
    VexilEngine::Color32 m_outlineColor;
    float m_outlineWidth;
    float m_fontSize;
    float m_fontSizeMin;
    float m_fontSizeMax;
    float m_fontSizeBase;
    float m_charSpacingMax;
    float m_lineSpacingMax;
    // Not the value get_fontSize returns: that getter reads m_fontSize, so a size held here stays
    // apart from the one the property reports.
    float m_currentFontSize;
    float m_characterSpacing;
    float m_cSpacing;
    float m_monoSpacing;
    VexilEngine::Vector4 m_textRectangle;
    float m_lineSpacing;
    float m_lineSpacingDelta;
    float m_lineHeight;
    float m_paragraphSpacing;
    TextAlignmentOptions m_textAlignment;
    // Held apart from m_textAlignment, so a value for one line can differ from the alignment that
    // get_alignment returns.
    TextAlignmentOptions m_lineJustification;
    bool m_enableKerning;
    bool m_anchorDampening;
    float m_baseDampeningWidth;
    bool m_overrideHtmlColors;
    bool m_enableExtraPadding;
    bool checkPaddingRequired;
    bool m_enableWordWrapping;
    bool m_isCharacterWrappingEnabled;
    TextOverflowModes m_overflowMode;
    float m_wordWrappingRatios;
    TextureMappingOptions m_horizontalMapping;
    TextureMappingOptions m_verticalMapping;
    VexilEngine::Vector2 m_uvOffset;
    float m_uvLineOffset;
    bool isInputParsingRequired;
    // One flag stands for a change to any property, so it tells that something changed but not
    // what. Clearing it drops the pending mark whichever setting raised it.
    bool havePropertiesChanged;
    bool hasFontAssetChanged;
    bool m_isRichText;
    TextInputSources m_inputSource;
    Transil::String* old_text;
    float old_arg0;
    float old_arg1;
    float old_arg2;
    int32_t m_fontIndex;
    float m_fontScale;
    bool m_isRecalculateScaleRequired;
    VexilEngine::Vector3 m_lossyScale;
    float m_xAdvance;
    float m_indent;
    float m_maxXAdvance;
    VexilEngine::Vector3 m_anchorOffset;
    // Shared with callers through get_textInfo and read by LayoutLines, which follows it to
    // lineInfo without a null check; both must exist before a step asks for the lines.
    TextInfo* m_textInfo;
    Transil::Array<char16_t>* m_htmlTag;
    VexilEngine::Renderer* m_renderer;
    VexilEngine::MeshFilter* m_meshFilter;
    VexilEngine::Mesh* m_mesh;
    VexilEngine::Transform* m_transform;
    VexilEngine::Color32 m_htmlColor;
    float m_tabSpacing;
    float m_spacing;
    Transil::Array<VexilEngine::Vector2>* m_spacePositions;
    float m_baselineOffset;
    float m_padding;
    VexilEngine::Vector4 m_alignmentPadding;
    bool m_isUsingBold;
    VexilEngine::Vector2 k_InfinityVector;
    bool m_isFirstAllocation;
    int32_t m_max_characters;
    int32_t m_max_numberOfLines;
    // Elements are int32_t while m_input_CharArray holds char16_t, so the two cannot be swapped or
    // block-copied: 100 characters take 400 bytes here and 200 there.
    Transil::Array<int32_t>* m_char_buffer;
    Transil::Array<char16_t>* m_input_CharArray;
    int32_t m_charArray_Length;
    CharList* m_VisibleCharacters;
    // Despite the prefix it shares with the static constants, this is a pointer held by each
    // object, so it has to be set for each one before use.
    Transil::Array<float>* k_Power;
    GlyphInfo* m_cached_GlyphInfo;
    GlyphInfo* m_cached_Underline_GlyphInfo;
    WordWrapState m_SavedWordWrapState;
    // A snapshot separate from m_SavedWordWrapState. Both are held by value, so saving into one
    // leaves the other intact and a step can choose which point to return to.
    WordWrapState m_SavedLineState;
    int32_t m_characterCount;
    int32_t m_visibleCharacterCount;
    int32_t m_lastVisibleCharacterOfLine;
    int32_t m_lineNumber;
    int32_t m_pageNumber;
    float m_maxAscender;
    float m_maxDescender;
    float m_maxFontScale;
    float m_lineOffset;
    Extents m_meshExtents;
    float m_preferredWidth;
    float m_preferredHeight;
    // The arrays from here to m_vertColors run in parallel: element n of each describes vertex n.
    // They have to be resized together, because a mesh expects its per-vertex arrays to match in
    // length.
    Transil::Array<VexilEngine::Vector3>* m_vertices;
    Transil::Array<VexilEngine::Vector3>* m_normals;
    Transil::Array<VexilEngine::Vector4>* m_tangents;
    Transil::Array<VexilEngine::Vector2>* m_uvs;
    Transil::Array<VexilEngine::Vector2>* m_uv2s;
    Transil::Array<VexilEngine::Color32>* m_vertColors;
    // Holds indices into the vertex arrays, so its length follows another count. A quad with 4
    // corners drawn as two triangles takes 6 indices: 10 quads need 40 vertices and 60 indices. At
    // the limit of 8191 quads there are 32764 vertices, and the highest index, 32763, still fits a
    // signed 16-bit number.
    Transil::Array<int32_t>* m_triangles;
    VexilEngine::Bounds m_default_bounds;
    bool m_ignoreCulling;
    bool m_isOrthographic;
    bool m_isCullingEnabled;
    int32_t m_sortingLayerID;
    int32_t m_maxVisibleCharacters;
    int32_t m_maxVisibleLines;
    int32_t m_pageToDisplay;
    bool m_isNewPage;
    bool m_isTextTruncated;
    Transil::Array<SdfTextMeshFont*>* m_fontAssetArray;
    MaterialList* m_sharedMaterials;
    int32_t m_selectedFontAsset;
    VexilEngine::MaterialPropertyBlock* m_maskingPropertyBlock;
    bool m_isMaskingEnabled;
    bool isMaskUpdateRequired;
    bool m_isMaterialBlockSet;
    MaskingTypes m_maskType;
    VexilEngine::Matrix4x4 m_EnvMapMatrix;
    TextRenderFlags m_renderMode;
    bool m_isNewTextObject;
    TextContainer* m_textContainer;
    bool m_enableAutoSizing;
    // Distinct from m_fontSizeMax, despite the similar name; the fontSizeMax property reads and
    // writes that other field. The same holds for m_minFontSize and m_fontSizeMin.
    float m_maxFontSize;
    float m_minFontSize;
    bool isDebugOutputDone;
    int32_t loopCountA;
    int32_t loopCountB;
    int32_t loopCountC;
    int32_t loopCountD;
    int32_t loopCountE;
    VexilEngine::GameObject* m_prefabParent;
    // The last input position whose missing glyph this layout reported: a restart lays the same characters again
    // and reports only those beyond it.
    int32_t m_missingGlyphReportedTo;

    // An ordinary method rather than a C++ constructor, so creating the struct in C++ does not run
    // it by itself; it needs an explicit call.
    void Ctor();

    // Properties (Part of the game's interface: text, color, colorGradient, fontSize).
    Transil::String* get_text() { return m_text; }
    void set_text(Transil::String* value);
    SdfTextMeshFont* get_font() { return m_fontAsset; }
    void set_font(SdfTextMeshFont* value);
    VexilEngine::Material* get_fontMaterial();
    void set_fontMaterial(VexilEngine::Material* value);
    VexilEngine::Material* get_fontSharedMaterial();
    void set_fontSharedMaterial(VexilEngine::Material* value);
    bool get_isOverlay() { return m_isOverlay; }
    void set_isOverlay(bool value);
    VexilEngine::Color get_color() { return m_fontColor; }
    void set_color(VexilEngine::Color value);
    VertexGradient get_colorGradient() { return m_fontColorGradient; }
    void set_colorGradient(VertexGradient value);
    bool get_enableVertexGradient() { return m_enableVertexGradient; }
    void set_enableVertexGradient(bool value);
    VexilEngine::Color32 get_faceColor() { return m_faceColor; }
    void set_faceColor(VexilEngine::Color32 value);
    VexilEngine::Color32 get_outlineColor() { return m_outlineColor; }
    void set_outlineColor(VexilEngine::Color32 value);
    float get_outlineWidth() { return m_outlineWidth; }
    void set_outlineWidth(float value);
    float get_fontSize() { return m_fontSize; }
    void set_fontSize(float value);
    float get_fontScale() { return m_fontScale; }
    FontStyles get_fontStyle() { return m_fontStyle; }
    void set_fontStyle(FontStyles value);
    float get_characterSpacing() { return m_characterSpacing; }
    void set_characterSpacing(float value);
    bool get_richText() { return m_isRichText; }
    void set_richText(bool value);
    TextOverflowModes get_OverflowMode() { return m_overflowMode; }
    void set_OverflowMode(TextOverflowModes value);
    float get_lineSpacing() { return m_lineSpacing; }
    void set_lineSpacing(float value);
    float get_paragraphSpacing() { return m_paragraphSpacing; }
    void set_paragraphSpacing(float value);
    TextAlignmentOptions get_alignment() { return m_textAlignment; }
    void set_alignment(TextAlignmentOptions value);
    bool get_enableKerning() { return m_enableKerning; }
    void set_enableKerning(bool value);
    bool get_overrideColorTags() { return m_overrideHtmlColors; }
    void set_overrideColorTags(bool value);
    bool get_extraPadding() { return m_enableExtraPadding; }
    void set_extraPadding(bool value);
    TextureMappingOptions get_horizontalMapping() { return m_horizontalMapping; }
    void set_horizontalMapping(TextureMappingOptions value);
    TextureMappingOptions get_verticalMapping() { return m_verticalMapping; }
    void set_verticalMapping(TextureMappingOptions value);
    bool get_isOrthographic() { return m_isOrthographic; }
    void set_isOrthographic(bool value);
    bool get_enableCulling() { return m_isCullingEnabled; }
    void set_enableCulling(bool value);
    bool get_hasChanged() { return havePropertiesChanged; }
    // Writes the dirty flag directly in either direction: true marks the text for the render-time
    // check, false withdraws a mark that is still pending.
    void set_hasChanged(bool value) { havePropertiesChanged = value; }
    TextRenderFlags get_renderMode() { return m_renderMode; }
    void set_renderMode(TextRenderFlags value);
    TextContainer* get_textContainer() { return m_textContainer; }
    int32_t get_maxVisibleCharacters() { return m_maxVisibleCharacters; }
    void set_maxVisibleCharacters(int32_t value);
    int32_t get_maxVisibleLines() { return m_maxVisibleLines; }
    void set_maxVisibleLines(int32_t value);
    int32_t get_pageToDisplay() { return m_pageToDisplay; }
    // Kept within the 16 page records, 0 to 15.
    void set_pageToDisplay(int32_t value);
    // Returns the stored width without measuring. After a change of text it keeps the earlier
    // result until a layout has run, so call ForceMeshUpdate first when the new width is needed at
    // once.
    float get_preferredWidth() { return m_preferredWidth; }
    bool get_enableAutoSizing() { return m_enableAutoSizing; }
    // Stores the switch and leaves havePropertiesChanged as it was, so this call alone does not
    // mark the text dirty. The same is true of set_fontSizeMin and set_fontSizeMax.
    void set_enableAutoSizing(bool value) { m_enableAutoSizing = value; }
    float get_fontSizeMin() { return m_fontSizeMin; }
    // Stored as given, without a comparison with m_fontSizeMax; keeping the minimum at or below
    // the maximum is up to the caller.
    void set_fontSizeMin(float value) { m_fontSizeMin = value; }
    float get_fontSizeMax() { return m_fontSizeMax; }
    void set_fontSizeMax(float value) { m_fontSizeMax = value; }
    MaskingTypes get_maskType() { return m_maskType; }
    void set_maskType(MaskingTypes value);
    bool get_enableWordWrapping() { return m_enableWordWrapping; }
    void set_enableWordWrapping(bool value);
    // Hands out the object's own records, not a copy, so a write through the pointer reaches the
    // data the layout steps use.
    TextInfo* get_textInfo() { return m_textInfo; }
    VexilEngine::Mesh* get_mesh() { return m_mesh; }
    VexilEngine::Bounds get_bounds();

    // Life cycle and the render-time check.
    void Awake();
    void OnEnable();
    void OnDisable();
    void OnDestroy();
    void OnWillRenderObject();
    void OnDidApplyAnimationProperties();
    void ForceMeshUpdate();
    TextInfo* GetTextInfo(Transil::String* text);
    void UpdateMeshPadding();
    void UpdateFontAsset() { LoadFontAsset(); }
    void LoadFontAsset();

    // Text input and buffers.
    void SetText1(Transil::String* text, float arg0) { SetText(text, arg0, 255.0f, 255.0f); }
    // Fills the third argument with 255, as SetText1 does for the last two. SetText2(t, 3, 7)
    // becomes SetText(t, 3, 7, 255), so a format that also names the third argument receives 255
    // for it.
    void SetText2(Transil::String* text, float arg0, float arg1) { SetText(text, arg0, arg1, 255.0f); }
    // Formats into the 255-character input without allocating; a placeholder cut by the end of the format is
    // copied as text, numbers beyond the 32-bit range saturate (NaN as 0) and the output stops at 255.
    void SetText(Transil::String* text, float arg0, float arg1, float arg2);
    void SetCharArray(Transil::Array<char16_t>* charArray);
    // The array pointer is passed by reference, so the call can put another array in its place.
    // Use the caller's variable afterwards, not a copy of the pointer taken before.
    void StringToCharArray(Transil::String* text, Transil::Array<int32_t>*& chars);
    void SetTextArrayToCharArray(Transil::Array<char16_t>* charArray, Transil::Array<int32_t>*& charBuffer);
    // The write position is passed by reference, so the caller's index can move on with the digits
    // and the next piece of text can continue from it.
    void AddIntToCharArray(int32_t number, int32_t& index, int32_t precision);
    void AddFloatToCharArray(float number, int32_t& index, int32_t precision);
    int32_t GetArraySizes(Transil::Array<int32_t>* chars);
    int32_t SetArraySizes(Transil::Array<int32_t>* chars);
    void SetMeshArrays(int32_t size);

    // Rich-text tags.
    bool ValidateHtmlTag(Transil::Array<int32_t>* chars, int32_t startIndex, int32_t& endIndex);
    // Static like the two hex helpers below, so it works from its arguments and has no object
    // whose tag buffer it could read; the caller passes the characters and the range.
    static float ConvertToFloat(Transil::Array<char16_t>* chars, int32_t startIndex, int32_t endIndex,
                                int32_t decimalPointIndex);
    static VexilEngine::Color32 HexCharsToColor(Transil::Array<char16_t>* hexChars, int32_t tagCount);
    static int32_t HexToInt(char16_t hex);

    // Materials.
    void SetFontMaterial(VexilEngine::Material* mat);
    void SetSharedFontMaterial(VexilEngine::Material* mat);
    void SetOutlineThickness(float thickness);
    void SetFaceColor(VexilEngine::Color32 color);
    void SetOutlineColor(VexilEngine::Color32 color);
    void SetShaderType();
    void SetCulling();
    void SetPerspectiveCorrection();
    void EnableMasking();
    void DisableMasking();
    void UpdateMask();
    // The centre and half-size of the area inside the container's margins, enlarged by the softness.
    VexilEngine::Vector4 GetMaskCoordinates(float& softX, float& softY);

    // The layout pass.
    void GenerateTextMesh();
    // Receives no LayoutPass, so it can save the object's fields and the two numbers passed in. A
    // new per-pass value that must rewind with a wrap has to be a field, or the caller must
    // restore it.
    void SaveWordWrappingState(WordWrapState& state, int32_t index, int32_t count);
    int32_t RestoreWordWrappingState(WordWrapState& state);
    void ResizeLineExtents(int32_t size);
    void AdjustLineOffset(int32_t startIndex, int32_t endIndex, float offset);
    static VexilEngine::Vector2 PackUV(float x, float y, float scale);
    // Returns false when the arrays had to grow (the pass then starts over).
    bool DrawUnderlineMesh(VexilEngine::Vector3 start, VexilEngine::Vector3 end, int32_t& index);

    // This and the next two methods have empty bodies: calling them is allowed and has no effect,
    // so no update may rely on them.
    void ScheduleUpdate() {}
    void OnPreRenderObject() {}
    void UpdateMeshData() {}

private:
    // One pass; true when it asks to start over (a restart of the pass).
    bool GenerateTextMeshPass();
    // The pass's steps, called in order by GenerateTextMeshPass over one pass's state (SdfTextMeshLayout.cpp).
    struct LayoutPass;
    // What a step of the character loop leaves to the loop: go on with this character, go on with the next one,
    // end the loop, or start the pass over.
    enum class LayoutFlow : int32_t { Go, NextCharacter, EndCharacters, Restart };
    // Takes no LayoutPass, so what it prepares reaches the later steps through the object's fields
    // and its return value.
    int32_t LayoutStartBuffer();
    void LayoutResetState(LayoutPass& p);
    void LayoutReadMaterials(LayoutPass& p);
    void LayoutReadContainer(LayoutPass& p);
    void LayoutResetRecords(LayoutPass& p);
    bool LayoutCharacters(LayoutPass& p);
    // Returns a LayoutFlow because one character can end in four ways. Steps of the loop that
    // return void cannot redirect it, so a new reason to skip, stop or restart belongs in a step
    // that returns this type.
    LayoutFlow LayoutCharacter(LayoutPass& p);
    bool LayoutTag(LayoutPass& p);
    void LayoutCase(LayoutPass& p);
    LayoutFlow LayoutGlyph(LayoutPass& p);
    void LayoutQuad(LayoutPass& p);
    LayoutFlow LayoutVisibleQuad(LayoutPass& p);
    LayoutFlow LayoutHorizontalOverflow(LayoutPass& p);
    void LayoutColours(LayoutPass& p);
    void LayoutAtlasCoordinates(LayoutPass& p);
    void LayoutLineRecord(LayoutPass& p);
    LayoutFlow LayoutVerticalOverflow(LayoutPass& p);
    void LayoutAdvance(LayoutPass& p);
    void LayoutLineEnd(LayoutPass& p);
    // The variant is a plain char, so the compiler does not check it as it would an enum; pass a
    // value that the body handles.
    void LayoutCloseLine(LayoutPass& p, char variant);
    void LayoutMetrics(LayoutPass& p);
    void LayoutBreakCandidates(LayoutPass& p);
    bool LayoutGrowAutoSize(LayoutPass& p);
    bool LayoutStartFinish(LayoutPass& p);
    void LayoutAnchor(LayoutPass& p);
    bool LayoutFinishCharacters(LayoutPass& p);
    void LayoutSpread(LayoutPass& p, int32_t i);
    // The offset is a copy, so changes made to it here do not reach the caller or
    // LayoutPlaceRecord, which takes its own.
    void LayoutFaceCoordinates(LayoutPass& p, int32_t i, VexilEngine::Vector3 offset);
    void LayoutPlaceRecord(LayoutPass& p, int32_t i, VexilEngine::Vector3 offset);
    void LayoutWords(LayoutPass& p, int32_t i);
    // Mind the opposite meanings around underlines: DrawUnderlineMesh reports grown arrays with
    // false, while GenerateTextMeshPass asks for a restart with true. The result has to be
    // inverted somewhere on the way up.
    bool LayoutUnderline(LayoutPass& p, int32_t i);
    void LayoutTotals(LayoutPass& p);
    void LayoutHandOver();
    bool LayoutAutoFit(LayoutPass& p);
    // Has no access to the pass's local state, so a new size has to be left in the object's
    // fields, where it outlasts the current pass.
    void LayoutShrink();
    void LayoutResetPreferred();
    // Returns a reference to the array that lineInfo points to at this moment. If lineInfo is
    // later given another array, a reference kept from before still names the old one, so fetch it
    // again after a resize.
    Transil::Array<LineInfo>& LayoutLines() { return *m_textInfo->lineInfo; }
    void ClearMeshVertices();
    // Returns an Array, whereas m_sharedMaterials is a List, so the result is a different object
    // from that field and adding to the list does not lengthen an array fetched earlier.
    Transil::Array<VexilEngine::Material*>* SharedMaterials();
    float TransformScaleZ();
};

}  // namespace SdfText
