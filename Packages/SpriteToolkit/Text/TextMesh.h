/*
 * Keeps a text's settings in serialized fields and what is built from them (formatted text, vertex
 * arrays, flags, cached components) in fields left out of serialization, so a loaded component has
 * to build the latter again. Setters record their change in updateFlags and in the queue fields,
 * and Commit works from these; ForceBuild builds at once instead of waiting for the frame. A
 * commit that finds no font leaves the flags set, so the work is still owed when a font arrives.
 */
#pragma once
// sk2dTextMesh: one string in one bitmap font as one dynamic mesh of quads on its own object. Setting changes
// only mark what is stale and queue the component once with the update manager, which commits every queued
// text mesh once late in the frame; word wrapping happens here, layout in the text geometry generator.
#include "Packages/SpriteToolkit/Text/TextGeomGen.h"

namespace SpriteToolkit {

// Each stage has a bit of its own, so several can be pending in one integer: text and colours
// together are 1 | 2 = 3.
enum class TextMeshUpdateFlags : int32_t { UpdateNone = 0, UpdateText = 1, UpdateColors = 2, UpdateBuffers = 4 };

struct sk2dTextMesh : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(sk2dTextMesh);
    // Unlike _font this is not serialized, so it is gone after a load and has to be fetched from
    // _font again.
    TRANSIL_DECLARE_FIELD(sk2dFontData*, _fontInst, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(Transil::String*, _formattedText,
                          .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(sk2dFontData*, _font,
                          .Flags(Transil::kFieldPrivate).Attribute<VexilEngine::SerializeField>());
    TRANSIL_DECLARE_FIELD(Transil::String*, _text,
                          .Flags(Transil::kFieldPrivate).Attribute<VexilEngine::SerializeField>());
    TRANSIL_DECLARE_FIELD(Color, _color, .Flags(Transil::kFieldPrivate).Attribute<VexilEngine::SerializeField>());
    TRANSIL_DECLARE_FIELD(Color, _color2, .Flags(Transil::kFieldPrivate).Attribute<VexilEngine::SerializeField>());
    TRANSIL_DECLARE_FIELD(bool, _useGradient, .Flags(Transil::kFieldPrivate).Attribute<VexilEngine::SerializeField>());
    TRANSIL_DECLARE_FIELD(int32_t, _textureGradient,
                          .Flags(Transil::kFieldPrivate).Attribute<VexilEngine::SerializeField>());
    TRANSIL_DECLARE_FIELD(VexilEngine::TextAnchor, _anchor,
                          .Flags(Transil::kFieldPrivate).Attribute<VexilEngine::SerializeField>());
    TRANSIL_DECLARE_FIELD(Vector3, _scale, .Flags(Transil::kFieldPrivate).Attribute<VexilEngine::SerializeField>());
    TRANSIL_DECLARE_FIELD(bool, _kerning, .Flags(Transil::kFieldPrivate).Attribute<VexilEngine::SerializeField>());
    // Caps the quads and so sizes the buffers: 16 characters take 64 vertices and 96 indices. Text
    // past the cap is kept but not drawn.
    TRANSIL_DECLARE_FIELD(int32_t, _maxChars, .Flags(Transil::kFieldPrivate).Attribute<VexilEngine::SerializeField>());
    TRANSIL_DECLARE_FIELD(bool, _inlineStyling,
                          .Flags(Transil::kFieldPrivate).Attribute<VexilEngine::SerializeField>());
    TRANSIL_DECLARE_FIELD(bool, _formatting, .Flags(Transil::kFieldPrivate).Attribute<VexilEngine::SerializeField>());
    // A width of 0 turns wrapping off and leaves the text as it is.
    TRANSIL_DECLARE_FIELD(int32_t, _wordWrapWidth,
                          .Flags(Transil::kFieldPrivate).Attribute<VexilEngine::SerializeField>());
    TRANSIL_DECLARE_FIELD(float, spacing, .Flags(Transil::kFieldPrivate).Attribute<VexilEngine::SerializeField>());
    TRANSIL_DECLARE_FIELD(float, lineSpacing, .Flags(Transil::kFieldPrivate).Attribute<VexilEngine::SerializeField>());
    // Its maxChars can be written without going through set_maxChars; the next commit still
    // resizes the buffers to it, so buffer sizes must not depend on the setter's flags alone.
    TRANSIL_DECLARE_FIELD(sk2dTextMeshData*, data,
                          .Flags(Transil::kFieldPrivate).Attribute<VexilEngine::SerializeField>());
    // Four entries a quad, so glyph i starts at index 4 * i; uvs, uv2 and colors use the same
    // numbering.
    TRANSIL_DECLARE_FIELD(Transil::Array<Vector3>*, vertices,
                          .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(Transil::Array<Vector2>*, uvs, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(Transil::Array<Vector2>*, uv2, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(Transil::Array<Color32>*, colors,
                          .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(Transil::Array<Color32>*, untintedColors,
                          .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    // An OR of TextMeshUpdateFlags values: 0 once a commit has succeeded, unchanged when the
    // commit had no font to draw with.
    TRANSIL_DECLARE_FIELD(int32_t, updateFlags, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    // The component waits in the update manager's queue (set on queuing, cleared by its commit).
    TRANSIL_DECLARE_FIELD(bool, queuedForCommit, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    // The update manager it waits with: a new manager (the old one destroyed) gets it queued again.
    TRANSIL_DECLARE_FIELD(VexilEngine::Object*, queuedWith,
                          .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    // Keeps the message about too large a maxChars to one per component, however many commits and
    // forced builds meet the same cap.
    TRANSIL_DECLARE_FIELD(bool, maxCharsLogged, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(VexilEngine::Mesh*, mesh, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(VexilEngine::MeshFilter*, meshFilter,
                          .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(VexilEngine::Renderer*, _cachedRenderer,
                          .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));

    void Ctor();
    void Awake();
    void OnDestroy();

    sk2dFontData* get_font();
    void set_font(sk2dFontData* value);
    Transil::String* get_text();
    // Queues the component even when the new text equals the old one, unlike set_Spacing, which
    // ignores an equal value.
    void set_text(Transil::String* value);
    Color get_color();
    void set_color(Color value);
    Color get_color2();
    void set_color2(Color value);
    bool get_useGradient();
    void set_useGradient(bool value);
    VexilEngine::TextAnchor get_anchor();
    void set_anchor(VexilEngine::TextAnchor value);
    Vector3 get_scale();
    void set_scale(Vector3 value);
    bool get_kerning();
    void set_kerning(bool value);
    bool get_inlineStyling();
    void set_inlineStyling(bool value);
    int32_t get_textureGradient();
    void set_textureGradient(int32_t value);
    int32_t get_maxChars();
    void set_maxChars(int32_t value);
    bool get_formatting();
    void set_formatting(bool value);
    int32_t get_wordWrapWidth();
    void set_wordWrapWidth(int32_t value);
    float get_Spacing();
    void set_Spacing(float value);
    float get_LineSpacing();
    void set_LineSpacing(float value);
    int32_t get_SortingOrder();
    void set_SortingOrder(int32_t value);
    // Returns the stored result without running FormatText, so it is only as fresh as the last
    // formatting.
    Transil::String* get_FormattedText() { return _formattedText; }
    bool get_useInlineStyling();
    VexilEngine::Renderer* get_CachedRenderer();

    // Takes a plain integer rather than the enum, so a caller can pass several bits in one call.
    void SetNeedUpdate(int32_t flags);
    void Commit();
    void DoNotUse__CommitInternal();
    void Init();
    void InitForce(bool force);
    // Does not take the component out of the queue: if a setter queued it before, it still waits
    // there afterwards and is committed in that frame too.
    void ForceBuild();
    bool UsesSpriteCollection(sk2dSpriteCollectionData* spriteCollection);
    void UpdateMaterial();
    // Wraps the string it is given and returns the result, so a text can be tried without becoming
    // the mesh's own. With glyphs 1 wide and a wrap width of 4, "ab cd" becomes "ab \ncd".
    Transil::String* FormatTextString(Transil::String* source);
    void FormatText();
    int32_t NumTotalCharacters();
    // Stops at maxChars where NumTotalCharacters does not: 20 letters with a cap of 16 give 16
    // here and 20 there.
    int32_t NumDrawnCharacters();
    Vector2 GetMeshDimensionsForString(Transil::String* str);
    VexilEngine::Bounds GetEstimatedMeshBoundsForString(Transil::String* str);
    void MakePixelPerfect();

private:
    void UpgradeData();
    void InitInstance();
    void TintColors();
    void AssignBounds();
    // With updateFlags at 3, UpdateColors gives 3 & 2 = 2, pending, and UpdateBuffers gives 3 & 4
    // = 0, not pending. UpdateNone has no bit and so is never pending.
    bool Pending(TextMeshUpdateFlags flag) const { return (updateFlags & int32_t(flag)) != 0; }
};

}  // namespace SpriteToolkit

TRANSIL_DECLARE_ENUM(SpriteToolkit::TextMeshUpdateFlags);
