/*
 * Keeps the settings of one text, lays it out into a mesh and redoes as little as a change needs.
 * Most setters store into data, mark stale parts in updateFlags and queue the object;
 * DoNotUse__CommitInternal later does the pending work. It wraps the string, lets sk2dTextGeomGen
 * fill the arrays, multiplies the colours by the tint and hands the arrays to the mesh, while Init
 * does the same with newly allocated arrays. UpgradeData has to run before data is relied on, and
 * InitInstance before glyphs are looked up.
 */
#include "Packages/SpriteToolkit/Text/TextMesh.h"

#include "Packages/SpriteToolkit/ToolkitCamera.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"
#include "Runtime/ScriptingAPI/MeshAPI.h"

#include "Platform/Transil/CoreClasses.h"
#include "Platform/Transil/String.h"

#include <string>

using namespace VexilEngine;

// The values are bits that add up in updateFlags: 3 means that text and colours are both pending.
TRANSIL_DEFINE_ENUM(SpriteToolkit::TextMeshUpdateFlags, "", "sk2dTextMesh/UpdateFlags", "Packages")
{
    b.Value("UpdateNone", 0);
    b.Value("UpdateText", 1);
    b.Value("UpdateColors", 2);
    b.Value("UpdateBuffers", 4);
}

namespace SpriteToolkit {

namespace {
constexpr int32_t kTextMeshDontSave = 52;

// Zero counts as positive, so MakePixelPerfect can give a zero scale component a size again.
float TextMeshSign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }

// Multiplies channel by channel with 255 as one: 255 tinted with 128 gives 128. Premultiplying
// then uses the already tinted alpha, so a colour of 128 with alpha 128 becomes 128 * 128 / 255 =
// 64.
Color32 TextMeshTint(Color32 untinted, Color32 tint, bool premultiplied)
{
    Color32 c{};
    c.Ctor(uint8_t(untinted.r * tint.r / 255), uint8_t(untinted.g * tint.g / 255), uint8_t(untinted.b * tint.b / 255),
           uint8_t(untinted.a * tint.a / 255));
    if (premultiplied) {
        c.r = uint8_t(c.r * c.a / 255);
        c.g = uint8_t(c.g * c.a / 255);
        c.b = uint8_t(c.b * c.a / 255);
    }
    return c;
}
}  // namespace

void sk2dTextMesh::Ctor()
{
    _formattedText = Transil::String::New("");
    _text = Transil::String::New("");
    _color = Color{1, 1, 1, 1};
    _color2 = Color{1, 1, 1, 1};
    _anchor = TextAnchor::LowerLeft;
    _scale = Vector3{1, 1, 1};
    _maxChars = 16;
    data = Transil::New<sk2dTextMeshData>();
    updateFlags = int32_t(TextMeshUpdateFlags::UpdateBuffers);
}

// Copies the settings from the component's own fields into data while its version is not 1. After
// that those fields are no longer copied, so later changes must go to data. A null data is created
// here, so callers can dereference it afterwards.
void sk2dTextMesh::UpgradeData()
{
    if (data == nullptr)
        data = Transil::New<sk2dTextMeshData>();
    if (data->version != 1) {
        data->font = _font;
        data->text = _text;
        data->color = _color;
        data->color2 = _color2;
        data->useGradient = _useGradient;
        data->textureGradient = _textureGradient;
        data->anchor = _anchor;
        data->scale = _scale;
        data->kerning = _kerning;
        data->maxChars = _maxChars;
        data->inlineStyling = _inlineStyling;
        data->formatting = _formatting;
        data->wordWrapWidth = _wordWrapWidth;
        data->spacing = spacing;
        data->lineSpacing = lineSpacing;
    }
    data->version = 1;
}

// Leaves _fontInst as it was when there is no live font, so callers still have to test it for
// null. The dictionary is prepared here for the glyph lookups that follow.
void sk2dTextMesh::InitInstance()
{
    if (data != nullptr && Alive(data->font)) {
        _fontInst = data->font->get_inst();
        if (_fontInst != nullptr)
            _fontInst->InitDictionary();
    }
}

// ---- settings ----

sk2dFontData* sk2dTextMesh::get_font()
{
    UpgradeData();
    return data->font;
}

// Without a live font _fontInst becomes null, UpdateMaterial does nothing and the commit returns
// early with its flags kept, so the mesh holds its old content until a font is set.
void sk2dTextMesh::set_font(sk2dFontData* value)
{
    UpgradeData();
    data->font = value;
    _fontInst = Alive(value) ? value->get_inst() : nullptr;
    SetNeedUpdate(int32_t(TextMeshUpdateFlags::UpdateText));
    UpdateMaterial();
}

Transil::String* sk2dTextMesh::get_text()
{
    UpgradeData();
    return data->text;
}

void sk2dTextMesh::set_text(Transil::String* value)
{
    UpgradeData();
    data->text = value;
    SetNeedUpdate(int32_t(TextMeshUpdateFlags::UpdateText));
}

// The flag says how much a change costs: UpdateColors a new tint, UpdateText a new layout,
// UpdateBuffers new arrays. These setters queue without comparing, whereas those of the second
// macro queue just when the value differs.
#define SK2D_TEXT_SETTING(TYPE, NAME, FLAG)                \
    TYPE sk2dTextMesh::get_##NAME()                        \
    {                                                      \
        UpgradeData();                                     \
        return data->NAME;                                 \
    }                                                      \
    void sk2dTextMesh::set_##NAME(TYPE value)              \
    {                                                      \
        UpgradeData();                                     \
        data->NAME = value;                                \
        SetNeedUpdate(int32_t(TextMeshUpdateFlags::FLAG)); \
    }

SK2D_TEXT_SETTING(Color, color, UpdateColors)
SK2D_TEXT_SETTING(Color, color2, UpdateColors)
SK2D_TEXT_SETTING(bool, useGradient, UpdateColors)
SK2D_TEXT_SETTING(TextAnchor, anchor, UpdateText)
SK2D_TEXT_SETTING(Vector3, scale, UpdateText)
SK2D_TEXT_SETTING(bool, kerning, UpdateText)
SK2D_TEXT_SETTING(bool, inlineStyling, UpdateText)
SK2D_TEXT_SETTING(int32_t, maxChars, UpdateBuffers)

#define SK2D_TEXT_CHANGED_SETTING(TYPE, NAME, FIELD)                 \
    TYPE sk2dTextMesh::get_##NAME()                                  \
    {                                                                \
        UpgradeData();                                               \
        return data->FIELD;                                          \
    }                                                                \
    void sk2dTextMesh::set_##NAME(TYPE value)                        \
    {                                                                \
        UpgradeData();                                               \
        if (data->FIELD != value) {                                  \
            data->FIELD = value;                                     \
            SetNeedUpdate(int32_t(TextMeshUpdateFlags::UpdateText)); \
        }                                                            \
    }

SK2D_TEXT_CHANGED_SETTING(bool, formatting, formatting)
SK2D_TEXT_CHANGED_SETTING(int32_t, wordWrapWidth, wordWrapWidth)
SK2D_TEXT_CHANGED_SETTING(float, Spacing, spacing)
SK2D_TEXT_CHANGED_SETTING(float, LineSpacing, lineSpacing)

int32_t sk2dTextMesh::get_textureGradient()
{
    UpgradeData();
    return data->textureGradient;
}

void sk2dTextMesh::set_textureGradient(int32_t value)
{
    UpgradeData();
    // Wraps the index into the font's gradients: with 4 of them, 5 is stored as 1. A count of 0,
    // also used without a live font, keeps the value as given and avoids a modulo by zero.
    int32_t count = Alive(data->font) ? data->font->gradientCount : 0;
    data->textureGradient = count == 0 ? value : (count == -1 ? 0 : value % count);  // INT_MIN % -1 overflows
    SetNeedUpdate(int32_t(TextMeshUpdateFlags::UpdateText));
}

Renderer* sk2dTextMesh::get_CachedRenderer()
{
    if (!Alive(_cachedRenderer))
        _cachedRenderer = GetComponent<Renderer>();
    return _cachedRenderer;
}

int32_t sk2dTextMesh::get_SortingOrder() { return Transil::CheckNull(get_CachedRenderer())->get_sortingOrder(); }

void sk2dTextMesh::set_SortingOrder(int32_t value)
{
    // The order is also kept in renderLayer, from which AssignBounds derives the depth of the
    // bounds. Nothing is queued here, so the bounds follow at the next layout.
    Renderer* renderer = Transil::CheckNull(get_CachedRenderer());
    if (renderer->get_sortingOrder() != value) {
        data->renderLayer = value;
        renderer->set_sortingOrder(value);
    }
}

// Also asks for a font instance with gradients, unlike the plain inlineStyling setting, which is
// what the layout tests.
bool sk2dTextMesh::get_useInlineStyling()
{
    UpgradeData();
    return data->inlineStyling && _fontInst != nullptr && _fontInst->textureGradients;
}

// ---- queue and commit ----

void sk2dTextMesh::SetNeedUpdate(int32_t flags)
{
    updateFlags |= flags;
    // Queued whenever it does not wait in the queue, so a commit that found no font, or a change made while the
    // queue flushes, is committed by a later flush.
    sk2dUpdateManager* manager = sk2dUpdateManager::get_Instance();
    if (!queuedForCommit || queuedWith != manager) {
        queuedForCommit = true;
        queuedWith = manager;
        manager->QueueCommitInternal(this);
    }
}

void sk2dTextMesh::Commit() { sk2dUpdateManager::FlushQueues(); }

void sk2dTextMesh::DoNotUse__CommitInternal()
{
    // Cleared before the work starts, so a change made during the commit queues the object again.
    queuedForCommit = false;
    InitInstance();
    // The flags stay set on this return, so the work is still pending when a font arrives.
    if (_fontInst == nullptr)
        return;
    _fontInst->InitDictionary();
    // Buffers of another size than the settings ask (maxChars written past its setter) are made again.
    int32_t quads = sk2dTextGeomGen::QuadCount(data);
    // SetTextMeshGeom writes up to the full quad limit, so the arrays must have exactly that size.
    // uv2 is null if they were made for a font without gradients, and a gradient font then needs
    // new ones.
    bool buffersFit =
        vertices != nullptr && vertices->Length() == 4 * quads && (uv2 != nullptr || !_fontInst->textureGradients);
    if (!buffersFit)
        updateFlags |= int32_t(TextMeshUpdateFlags::UpdateBuffers);
    if (Pending(TextMeshUpdateFlags::UpdateBuffers) || !Alive(mesh)) {
        Init();
        updateFlags = int32_t(TextMeshUpdateFlags::UpdateNone);
        return;
    }
    // Lays out into the existing arrays. The triangles are not sent again, because they depend on
    // the quad limit and that has not changed here.
    if (Pending(TextMeshUpdateFlags::UpdateText)) {
        FormatText();
        sk2dTextGeomGen::GeomData* geom = sk2dTextGeomGen::Data(data, _fontInst, _formattedText);
        int32_t drawn = sk2dTextGeomGen::SetTextMeshGeom(vertices, uvs, uv2, untintedColors, 0, geom);
        for (int32_t i = drawn * 4; i < vertices->Length(); ++i)
            (*vertices)[i] = Vector3{0, 0, 0};
        mesh->set_vertices(vertices);
        mesh->set_uv(uvs);
        if (_fontInst->textureGradients && uv2 != nullptr)
            mesh->set_uv2(uv2);
        // A packed font selects its channel by vertex colour, so the colours go to the mesh
        // without a tint.
        if (_fontInst->isPacked) {
            colors = untintedColors;
            mesh->set_colors32(colors);
        }
        // The tint is redone below, in this same commit.
        if (data->inlineStyling)
            updateFlags |= int32_t(TextMeshUpdateFlags::UpdateColors);
        AssignBounds();
    }
    if (!Alive(data->font) || !data->font->isPacked) {
        if (Pending(TextMeshUpdateFlags::UpdateColors)) {
            TintColors();
            mesh->set_colors32(colors);
        }
    }
    updateFlags = int32_t(TextMeshUpdateFlags::UpdateNone);
}

void sk2dTextMesh::TintColors()
{
    if (_fontInst->isPacked) {
        colors = untintedColors;
        return;
    }
    Color32 top = Color32::op_ImplicitFromColor(data->color);
    Color32 bottom = Color32::op_ImplicitFromColor(data->useGradient ? data->color2 : data->color);
    // The tint must not be written into untintedColors, which colors can share after a packed
    // font. The next tint would start from tinted values: 255 at a tint of 128 would fall to 128
    // and then to 64.
    if (colors == nullptr || colors == untintedColors || colors->Length() != untintedColors->Length())
        colors = Transil::Array<Color32>::New(untintedColors->Length());
    // Corners 0 and 1 of a quad take color, corners 2 and 3 take color2 when useGradient is set.
    // Multiplying preserves the differences that inline commands put into untintedColors.
    for (int32_t k = 0; k < untintedColors->Length(); ++k)
        (*colors)[k] = TextMeshTint((*untintedColors)[k], k % 4 < 2 ? top : bottom, _fontInst->premultipliedAlpha);
}

void sk2dTextMesh::AssignBounds()
{
    // The recalculated bounds keep their size and get a new centre depth: a renderLayer of 5 gives
    // z -0.05. The vertices themselves stay at z 0.
    mesh->RecalculateBounds();
    Bounds bounds = mesh->get_bounds();
    Vector3 centre = bounds.get_center();
    centre.z = -float(data->renderLayer) * 0.01f;
    bounds.set_center(centre);
    mesh->set_bounds(bounds);
}

void sk2dTextMesh::Init()
{
    // With a live mesh, this runs just when UpdateBuffers is pending; a caller that wants a
    // rebuild has to set that flag first, as InitForce does.
    if (_fontInst == nullptr || !(Pending(TextMeshUpdateFlags::UpdateBuffers) || !Alive(mesh)))
        return;
    _fontInst->InitDictionary();
    // Logged once per object. The text is still built, cut off at the limit by QuadCount.
    if (data->maxChars > sk2dTextGeomGen::kMaxQuads && !maxCharsLogged) {
        maxCharsLogged = true;
        Debug::LogError(
            Transil::String::New(("sk2dTextMesh '" + Transil::String::ToUtf8(get_gameObject()->get_name()) +
                                  "': maxChars " + std::to_string(data->maxChars) + " is more than a mesh holds; " +
                                  std::to_string(sk2dTextGeomGen::kMaxQuads) + " characters are drawn at most.")
                                     .c_str()));
    }
    FormatText();
    sk2dTextGeomGen::GeomData* geom = sk2dTextGeomGen::Data(data, _fontInst, _formattedText);
    int32_t numVertices = 0, numIndices = 0;
    sk2dTextGeomGen::GetTextMeshGeomDesc(numVertices, numIndices, geom);
    vertices = Transil::Array<Vector3>::New(numVertices);
    uvs = Transil::Array<Vector2>::New(numVertices);
    colors = Transil::Array<Color32>::New(numVertices);
    untintedColors = Transil::Array<Color32>::New(numVertices);
    uv2 = _fontInst->textureGradients ? Transil::Array<Vector2>::New(numVertices) : nullptr;
    auto* indices = Transil::Array<int32_t>::New(numIndices);
    int32_t drawn = sk2dTextGeomGen::SetTextMeshGeom(vertices, uvs, uv2, untintedColors, 0, geom);
    TintColors();
    sk2dTextGeomGen::SetTextMeshIndices(indices, 0, 0, geom, drawn);
    // The mesh is created when first needed and then reused. A MeshFilter is required at this
    // point, and OnDestroy later finds the mesh through it.
    if (!Alive(mesh)) {
        if (!Alive(meshFilter))
            meshFilter = GetComponent<MeshFilter>();
        mesh = Transil::New<Mesh>();
        mesh->MarkDynamic();
        mesh->set_hideFlags(kTextMeshDontSave);
        Transil::CheckNull(meshFilter)->set_mesh(mesh);
    } else {
        // Old triangles must go before a shorter vertex array arrives: when maxChars falls from 16
        // to 8, they still name vertices up to 63 while the new array ends at 31.
        mesh->Clear();
    }
    mesh->set_vertices(vertices);
    mesh->set_uv(uvs);
    if (Alive(data->font) && data->font->textureGradients && uv2 != nullptr)
        mesh->set_uv2(uv2);
    mesh->set_triangles(indices);
    mesh->set_colors32(colors);
    AssignBounds();
    updateFlags = int32_t(TextMeshUpdateFlags::UpdateNone);
}

void sk2dTextMesh::InitForce(bool force)
{
    // This also queues the object. If Init succeeds it clears the flags, and the later commit
    // finds nothing left to do unless a setting has changed since.
    if (force)
        SetNeedUpdate(int32_t(TextMeshUpdateFlags::UpdateBuffers));
    Init();
}

void sk2dTextMesh::ForceBuild()
{
    // Fetches the font instance anew, so the build does not go on with one cached from an earlier
    // state of the font.
    UpgradeData();
    if (Alive(data->font)) {
        _fontInst = data->font->get_inst();
        UpdateMaterial();
    }
    InitForce(true);
}

bool sk2dTextMesh::UsesSpriteCollection(sk2dSpriteCollectionData* spriteCollection)
{
    UpgradeData();
    // Without a font or a collection to compare, the answer is true, so the unknown case counts as
    // a use.
    if (Alive(data->font) && Alive(data->font->spriteCollection))
        return Object::CompareBaseObjects(data->font->spriteCollection, spriteCollection);
    return true;
}

void sk2dTextMesh::UpdateMaterial()
{
    Renderer* renderer = get_CachedRenderer();
    if (!Alive(renderer) || _fontInst == nullptr)
        return;
    if (!Object::CompareBaseObjects(renderer->get_sharedMaterial(), _fontInst->materialInst))
        renderer->set_material(_fontInst->materialInst);
}

void sk2dTextMesh::Awake()
{
    UpgradeData();
    if (Alive(data->font))
        _fontInst = data->font->get_inst();
    updateFlags = int32_t(TextMeshUpdateFlags::UpdateBuffers);
    if (Alive(data->font)) {
        Init();
        UpdateMaterial();
    }
    // Cleared even when there was no font. A font set later still gets a full build, because a
    // null vertices array makes the commit ask for buffers.
    updateFlags = int32_t(TextMeshUpdateFlags::UpdateNone);
}

void sk2dTextMesh::OnDestroy()
{
    // The filter may not be cached yet, since Init looks it up just when it makes a mesh. After
    // the mesh is destroyed it is taken off the filter, which would otherwise refer to a dead
    // object.
    if (!Alive(meshFilter))
        meshFilter = GetComponent<MeshFilter>();
    if (Alive(meshFilter)) {
        Mesh* shared = meshFilter->get_sharedMesh();
        if (Alive(shared)) {
            Object::DestroyImmediate(shared, true);
            meshFilter->set_mesh(nullptr);
        }
    }
}

// ---- wrapping and measuring ----

Transil::String* sk2dTextMesh::FormatTextString(Transil::String* source)
{
    // Wraps greedily: copies characters while adding up their width and, when one does not fit,
    // returns to the last space or breaks inside the word. The limit is wordWrapWidth in texels:
    // 200 at a texel of 0.05 is 10 units. With a limit of 5 and glyphs 1 wide, "abc defg" becomes
    // "abc " and "defg" on two lines. When wrapping is off, the source string itself is returned.
    InitInstance();
    UpgradeData();
    if (source == nullptr)
        source = Transil::String::New("");
    if (_fontInst == nullptr || !data->formatting || data->wordWrapWidth == 0 || _fontInst->texelSize == Vector2{0, 0})
        return source;
    std::u16string_view src = source->View();
    float lineWidth = _fontInst->texelSize.x * float(data->wordWrapWidth);
    float sx = data->scale.x;
    std::u16string out;
    out.reserve(src.size());
    float widthSoFar = 0.0f, wordStartWidth = 0.0f;
    // Positions of the last space or newline in the output and in the source, kept for rewinding;
    // -1 means none yet.
    int64_t outWordStart = -1, srcWordStart = -1;
    bool skipNext = false;
    for (int64_t i = 0; i < int64_t(src.size()); ++i) {
        char16_t raw = src[size_t(i)];
        int32_t code = raw;
        sk2dFontChar* glyph = _fontInst->Glyph(code);
        if (raw == u'^')
            code = u'^';
        if (skipNext) {
            skipNext = false;
            continue;
        }
        bool escapedHat = false;
        if (data->inlineStyling && code == u'^' && i + 1 < int64_t(src.size())) {
            if (src[size_t(i + 1)] == u'^') {
                escapedHat = true;
            } else {
                // A command is copied whole and adds no width, and the end is capped in case the
                // text stops inside it. For ^cf00f at 0, end is 6 and i becomes 5, so the loop
                // continues after it.
                int64_t length = sk2dTextGeomGen::CommandLength(src[size_t(i + 1)]);
                int64_t end = std::min<int64_t>(int64_t(src.size()), i + 1 + length);
                out.append(src.substr(size_t(i), size_t(end - i)));
                i = end - 1;
                continue;
            }
        }
        float advance = glyph == nullptr ? 0.0f : (glyph->advance + data->spacing) * sx;
        // A space does not trigger a break itself: it stays on its line, even past the limit, and
        // marks where the next break can go.
        if (code == u' ') {
            widthSoFar += advance;
            wordStartWidth = widthSoFar;
            outWordStart = int64_t(out.size());
            srcWordStart = i;
            out.push_back(u' ');
            continue;
        }
        if (code == u'\n') {
            widthSoFar = 0.0f;
            wordStartWidth = 0.0f;
            outWordStart = int64_t(out.size());
            srcWordStart = i;
            out.push_back(u'\n');
            continue;
        }
        float right = glyph == nullptr ? 0.0f : glyph->p1.x * sx;
        // Compares the glyph's right edge and not its advance, so the spacing after the last glyph
        // does not force a break.
        if (widthSoFar + right > lineWidth) {
            // Cuts the output just after the last space, adds the newline and scans the word again
            // from the source, so commands inside it are copied again. Zeroing wordStartWidth
            // keeps the loop finite: if the word alone is too long, the next overflow breaks
            // inside it instead of rewinding once more.
            if (wordStartWidth > 0.0f && srcWordStart >= 0) {
                out.resize(size_t(outWordStart + 1));
                out.push_back(u'\n');
                widthSoFar = 0.0f;
                wordStartWidth = 0.0f;
                skipNext = false;
                i = srcWordStart;
                continue;
            }
            // There is no space to return to on this line, so the break falls before this
            // character: abcdefg at a limit of 5 becomes abcde and fg.
            out.push_back(u'\n');
            widthSoFar = advance;
        } else {
            widthSoFar += advance;
        }
        // Both hats are written, so the layout still reads an escape and draws one hat; the second
        // source hat is then skipped.
        if (escapedHat) {
            out.append(u"^^");
            skipNext = true;
        } else {
            out.push_back(char16_t(code));
        }
    }
    return Transil::String::NewUtf16(out.data(), int32_t(out.size()));
}

void sk2dTextMesh::FormatText()
{
    UpgradeData();
    _formattedText = FormatTextString(data->text);
}

int32_t sk2dTextMesh::NumTotalCharacters()
{
    // An escaped hat counts as one character, a newline as none, so "a^^b", a newline and "c" give
    // 4. Characters without a glyph are counted too.
    InitInstance();
    if (_fontInst == nullptr)
        return 0;
    // A pending change has not reached _formattedText yet, so it is formatted now. The flags stay
    // set for the commit.
    if (Pending(TextMeshUpdateFlags::UpdateText) || Pending(TextMeshUpdateFlags::UpdateBuffers))
        FormatText();
    std::u16string_view text = _formattedText == nullptr ? std::u16string_view{} : _formattedText->View();
    int32_t count = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        int32_t code = text[i];
        _fontInst->Glyph(code);
        if (code == u'\n')
            continue;
        if (data->inlineStyling && text[i] == u'^' && i + 1 < text.size()) {
            if (text[i + 1] == u'^') {
                ++count;
                ++i;
                continue;
            }
            i += size_t(sk2dTextGeomGen::CommandLength(text[i + 1]));
            continue;
        }
        ++count;
    }
    return count;
}

int32_t sk2dTextMesh::NumDrawnCharacters()
{
    int32_t total = NumTotalCharacters();
    int32_t quads = sk2dTextGeomGen::QuadCount(data);
    return total > quads ? quads : total;
}

Vector2 sk2dTextMesh::GetMeshDimensionsForString(Transil::String* str)
{
    UpgradeData();
    InitInstance();
    // str is measured as it stands, without wrapping; the _formattedText passed along is not read
    // for this.
    sk2dTextGeomGen::GeomData* geom = sk2dTextGeomGen::Data(data, Transil::CheckNull(_fontInst), _formattedText);
    return sk2dTextGeomGen::GetMeshDimensionsForString(str, geom);
}

Bounds sk2dTextMesh::GetEstimatedMeshBoundsForString(Transil::String* str)
{
    UpgradeData();
    InitInstance();
    Transil::String* wrapped = FormatTextString(str);
    sk2dTextGeomGen::GeomData* geom = sk2dTextGeomGen::Data(data, Transil::CheckNull(_fontInst), _formattedText);
    Vector2 dims = sk2dTextGeomGen::GetMeshDimensionsForString(wrapped, geom);
    float y0 = sk2dTextGeomGen::GetYAnchorForHeight(geom, dims.y);
    float x0 = sk2dTextGeomGen::GetXAnchorForWidth(geom, dims.x);
    float line = (_fontInst->lineHeight + data->lineSpacing) * data->scale.y;
    Bounds bounds{};
    // y0 is the first baseline, so one line is added to reach the top of the block, and -dims.y
    // makes the height positive. For dims of (6, -4), a line step of 2 and an anchor in row 0 and
    // column 0, y0 is -2 and the centre is (3, -2), which covers y from -4 to 0.
    bounds.Ctor(Vector3{x0 + dims.x * 0.5f, y0 + dims.y * 0.5f + line, 0}, Vector3{dims.x, -dims.y, 0});
    return bounds;
}

void sk2dTextMesh::MakePixelPerfect()
{
    UpgradeData();
    InitInstance();
    float s = 1.0f;
    sk2dCamera* camera = sk2dCamera::CameraForLayer(get_gameObject()->get_layer());
    // A toolkit camera for the object's layer comes first, then the main camera; with neither, or
    // without a font instance, s stays 1.
    if (camera != nullptr && _fontInst != nullptr) {
        if (_fontInst->version < 1)
            Debug::LogError(Transil::String::New("Need to rebuild font."));
        float d = get_transform()->get_position().z - camera->get_transform()->get_position().z;
        s = camera->GetSizeAtDistance(d) * _fontInst->invOrthoSize * _fontInst->halfTargetHeight;
    } else if (Camera* main = Camera::get_main(); Alive(main) && _fontInst != nullptr) {
        if (main->get_orthographic()) {
            s = main->get_orthographicSize();
        } else {
            float d = get_transform()->get_position().z - main->get_transform()->get_position().z;
            s = sk2dPixelPerfectHelper::CalculateScaleForPerspectiveCamera(main->get_fieldOfView(), d);
        }
        s *= _fontInst->invOrthoSize;
    }
    // The signs are kept so that mirrored text stays mirrored: -2 with an s of 0.5 becomes -0.5.
    // The old magnitude is dropped, and set_scale queues a new layout.
    Vector3 current = data->scale;
    set_scale(Vector3{TextMeshSign(current.x) * s, TextMeshSign(current.y) * s, TextMeshSign(current.z) * s});
}

// The accessors produced by the two setting macros are listed by hand like the others, so a
// setting added there needs its getter and setter added here too.
TRANSIL_DEFINE_CLASS(sk2dTextMesh, "", "sk2dTextMesh", "Packages", VexilEngine::TransilBehaviour)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(Awake);
    TRANSIL_METHOD(OnDestroy);
    TRANSIL_METHOD(get_font);
    TRANSIL_METHOD(set_font);
    TRANSIL_METHOD(get_text);
    TRANSIL_METHOD(set_text);
    TRANSIL_METHOD(get_color);
    TRANSIL_METHOD(set_color);
    TRANSIL_METHOD(get_color2);
    TRANSIL_METHOD(set_color2);
    TRANSIL_METHOD(get_useGradient);
    TRANSIL_METHOD(set_useGradient);
    TRANSIL_METHOD(get_anchor);
    TRANSIL_METHOD(set_anchor);
    TRANSIL_METHOD(get_scale);
    TRANSIL_METHOD(set_scale);
    TRANSIL_METHOD(get_kerning);
    TRANSIL_METHOD(set_kerning);
    TRANSIL_METHOD(get_inlineStyling);
    TRANSIL_METHOD(set_inlineStyling);
    TRANSIL_METHOD(get_textureGradient);
    TRANSIL_METHOD(set_textureGradient);
    TRANSIL_METHOD(get_maxChars);
    TRANSIL_METHOD(set_maxChars);
    TRANSIL_METHOD(get_formatting);
    TRANSIL_METHOD(set_formatting);
    TRANSIL_METHOD(get_wordWrapWidth);
    TRANSIL_METHOD(set_wordWrapWidth);
    TRANSIL_METHOD(get_Spacing);
    TRANSIL_METHOD(set_Spacing);
    TRANSIL_METHOD(get_LineSpacing);
    TRANSIL_METHOD(set_LineSpacing);
    TRANSIL_METHOD(get_SortingOrder);
    TRANSIL_METHOD(set_SortingOrder);
    TRANSIL_METHOD(get_FormattedText);
    TRANSIL_METHOD(get_useInlineStyling);
    TRANSIL_METHOD(get_CachedRenderer);
    TRANSIL_METHOD(SetNeedUpdate);
    TRANSIL_METHOD(Commit);
    TRANSIL_METHOD(DoNotUse__CommitInternal);
    TRANSIL_METHOD(Init);
    TRANSIL_METHOD(InitForce);
    TRANSIL_METHOD(ForceBuild);
    TRANSIL_METHOD(UsesSpriteCollection);
    TRANSIL_METHOD(UpdateMaterial);
    TRANSIL_METHOD(FormatTextString);
    TRANSIL_METHOD(FormatText);
    TRANSIL_METHOD(NumTotalCharacters);
    TRANSIL_METHOD(NumDrawnCharacters);
    TRANSIL_METHOD(GetMeshDimensionsForString);
    TRANSIL_METHOD(GetEstimatedMeshBoundsForString);
    TRANSIL_METHOD(MakePixelPerfect);
}

}  // namespace SpriteToolkit
