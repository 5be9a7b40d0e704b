// Bitmap fonts, the text geometry generator and the text mesh, over hand-made glyph tables so that positions
// compare exactly: glyph lookup and kerning, material instances, inline commands, anchors, wrapping and the
// once-a-frame commit.
#include "Packages/SpriteToolkit/StaticSpriteBatcher.h"
#include "Packages/SpriteToolkit/Text/TextMesh.h"
#include "Packages/SpriteToolkit/TestSupport/SpriteTestSupport.h"
#include "Packages/SpriteToolkit/ToolkitCamera.h"

#include "Runtime/ScriptingAPI/MeshAPI.h"

#include "TestSupport/LogCapture.h"

#include "Platform/Transil/String.h"

namespace TextTestsFile {

using namespace VexilEngine;
using namespace SpriteToolkit;
using namespace SpriteTest;
using VexilEngine::Mesh;

namespace {

// A glyph of width `width` and advance `advance`: corners (0, 0) and (width, 1), UVs (code, 0) to (code + 1, 1)
// so that a quad tells which glyph it draws.
sk2dFontChar* TextTestGlyph(int32_t code, float width, float advance)
{
    auto* glyph = Transil::New<sk2dFontChar>();
    glyph->p0 = Vector3{0, 0, 0};
    glyph->p1 = Vector3{width, 1, 0};
    glyph->uv0 = Vector3{float(code), 0, 0};
    glyph->uv1 = Vector3{float(code + 1), 1, 0};
    glyph->advance = advance;
    // Four equal corners at the origin leave only the gradient's own offset in uv2, which lets a
    // test read the chosen gradient straight from x.
    glyph->gradientUv = ArrayOf<Vector2>({{0, 0}, {0, 0}, {0, 0}, {0, 0}});
    return glyph;
}

Material* TextTestMaterial()
{
    // The tests compare materials by pointer or ask whether they are alive, so a null shader will
    // do.
    auto* material = static_cast<Material*>(Transil::NewObject(Material::StaticClass()));
    material->CtorShader(nullptr);
    return material;
}

bool SameColor(Color32 c, int r, int g, int b, int a) { return c.r == r && c.g == g && c.b == b && c.a == a; }

// Clears the update manager's statics on both sides of a test, so that no queue entry passes from
// one test to the next and Queued() counts only the test's own meshes.
class TextTest : public SpriteEngineTest {
protected:
    void SetUp() override
    {
        SpriteEngineTest::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so it has to be
        // checked here before going on.
        if (HasFatalFailure())
            return;
        sk2dUpdateManager::ResetStatics();
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse: the manager's statics go first, while what the base fixture set
        // up still stands.
        sk2dUpdateManager::ResetStatics();
        SpriteEngineTest::TearDown();
    }
    // 128 glyphs, each 1 wide with advance 1 (a space too), line height 2, one texel per unit.
    sk2dFontData* MakeFont(int32_t count = 128)
    {
        auto* font = MakeObject("Font")->AddComponent<sk2dFontData>();
        // Marks the font as up to date; with version 0 a text mesh asks for a rebuild when made
        // pixel perfect.
        font->version = sk2dFontData::CURRENT_VERSION;
        font->lineHeight = 2;
        font->texelSize = Vector2{1, 1};
        font->material = TextTestMaterial();
        // The index is the character code, so 'A' is entry 65. A count of 0 leaves the table empty
        // for the tests that give the font a dictionary.
        font->chars = Transil::Array<sk2dFontChar*>::New(count);
        for (int32_t c = 0; c < count; ++c)
            (*font->chars)[c] = TextTestGlyph(c, 1, 1);
        return font;
    }
    sk2dTextMeshData* Settings(sk2dFontData* font, int32_t maxChars = 16)
    {
        auto* data = Transil::New<sk2dTextMeshData>();
        data->font = font;
        data->maxChars = maxChars;
        // Without this the generator would not be asked to read '^' as the start of a command,
        // which many of these tests rely on.
        data->inlineStyling = true;
        return data;
    }
    // The arrays span maxChars quads, not just the drawn ones, so a test can also look at what the
    // unused quads hold. Quad i starts at index 4 * i.
    struct Laid {
        int32_t drawn;
        Transil::Array<Vector3>* pos;
        Transil::Array<Vector2>* uv;
        Transil::Array<Vector2>* uv2;
        Transil::Array<Color32>* col;
    };
    Laid Layout(sk2dTextMeshData* data, const char* text)
    {
        int32_t n = 4 * data->maxChars;
        Laid laid{0, Transil::Array<Vector3>::New(n), Transil::Array<Vector2>::New(n), Transil::Array<Vector2>::New(n),
                  Transil::Array<Color32>::New(n)};
        // Runs the generator directly, with no component, queue or mesh in between, so a wrong
        // position here is a layout error and not one of committing.
        auto* geom = sk2dTextGeomGen::Data(data, data->font->get_inst(), Transil::String::New(text));
        laid.drawn = sk2dTextGeomGen::SetTextMeshGeom(laid.pos, laid.uv, laid.uv2, laid.col, 0, geom);
        return laid;
    }
    sk2dTextMesh* MakeTextMesh(sk2dFontData* font, const char* text)
    {
        GameObject* go = MakeObject("Text", true);
        auto* mesh = go->AddComponent<sk2dTextMesh>();
        // With a null font the setter is skipped altogether, which leaves the component as if no
        // font had ever been assigned.
        if (font != nullptr)
            mesh->set_font(font);
        mesh->set_text(Transil::String::New(text));
        // Builds now, so the mesh can be read without a frame, but the entry queued by the setters
        // stays: Queued() is still 1 until Frame() runs.
        mesh->ForceBuild();
        return mesh;
    }
    // Reads the length of the manager's list, so a component queued twice would show as 2.
    int32_t Queued() { return sk2dUpdateManager::get_Instance()->textMeshes->get_Count(); }
};

// ---- font data ----

TEST_F(TextTest, AMissingCodeDrawsGlyphZeroInArrayAndDictionaryFontsAndTheFirstKerningPairApplies)
{
    sk2dFontData* font = MakeFont();
    int32_t code = 200;
    // Glyph takes the code by reference: 200 lies past the 128 entries, so it returns glyph 0 and
    // also sets the code to 0, and the caller goes on with the character really drawn.
    EXPECT_EQ(font->Glyph(code), (*font->chars)[0]);
    EXPECT_EQ(code, 0);
    code = 65;
    EXPECT_EQ(font->Glyph(code), (*font->chars)[65]);

    auto* dict = FontCharDictionary::New();
    // Entry 0 has to be there, since it is what a code missing from the dictionary falls back to.
    dict->set_Item(0, TextTestGlyph(0, 1, 1));
    dict->set_Item(65, TextTestGlyph(65, 1, 1));
    sk2dFontData* sparse = MakeFont(0);
    sparse->useDictionary = true;
    sparse->SetDictionary(dict);
    sparse->InitDictionary();
    // 10 is the code of a newline, which this dictionary lacks.
    code = 10;
    EXPECT_EQ(sparse->Glyph(code), dict->get_Item(0));
    EXPECT_EQ(code, 0);
    // A dictionary font without a newline draws it as glyph 0 on the same line.
    Laid laid = Layout(Settings(sparse), "A\nA");
    // Three quads mean the newline took one of its own, and vertex 8, the start of the second A,
    // keeps the height of the first.
    EXPECT_EQ(laid.drawn, 3);
    EXPECT_EQ((*laid.pos)[8].y, (*laid.pos)[0].y);

    auto* k1 = Transil::New<sk2dFontKerning>();
    k1->c0 = 'A', k1->c1 = 'V', k1->amount = -0.5f;
    auto* k2 = Transil::New<sk2dFontKerning>();
    k2->c0 = 'A', k2->c1 = 'V', k2->amount = -0.25f;
    font->kerning = ArrayOf<sk2dFontKerning*>({k1, k2});
    sk2dTextMeshData* data = Settings(font);
    // The font's pairs count only when the settings ask for kerning.
    data->kerning = true;
    Vector2 dims = sk2dTextGeomGen::GetMeshDimensionsForString(Transil::String::New("AV"),
                                                               sk2dTextGeomGen::Data(data, font, nullptr));
    // Two advances of 1 and the first pair's -0.5 make 1.5. The second pair alone would give 1.75,
    // and both together 1.25.
    EXPECT_FLOAT_EQ(dims.x, 1.5f);
}

TEST_F(TextTest, AFontResolvesItsMaterialOnceAndDestroysOnlyItsOwnCopy)
{
    sk2dFontData* font = MakeFont();
    sk2dFontData* first = font->get_inst();
    EXPECT_EQ(first, font);
    // With needMaterialInstance unset the font uses its material itself, not a copy.
    EXPECT_EQ(font->materialInst, font->material);
    // While the material instance lives, inst runs no second Init.
    Material* sentinel = TextTestMaterial();
    // A marker that another Init would overwrite with the font's material, so finding it again
    // after get_inst proves that none ran.
    font->materialInst = sentinel;
    EXPECT_EQ(font->get_inst(), first);
    EXPECT_EQ(font->materialInst, sentinel);

    // A font's own copy (no collection) goes with the font.
    font->needMaterialInstance = true;
    VexilEngine::Object::DestroyImmediate(font->get_gameObject());
    EXPECT_FALSE(Alive(sentinel));

    // Borrowed from a collection: the collection's instance, left alone by the font.
    sk2dSpriteCollectionData* atlas = MakeCollection(MakeObject("Atlas"), {QuadDefinition("a", 0, 0, 4, 4)});
    Material* shared = TextTestMaterial();
    atlas->materials = ArrayOf<Material*>({shared});
    sk2dFontData* borrowing = MakeFont();
    borrowing->needMaterialInstance = true;
    borrowing->spriteCollection = atlas;
    // The font's material has to be the very object in the collection's list: its place there,
    // index 0, picks the entry of materialInsts to borrow.
    borrowing->material = shared;
    borrowing->get_inst();
    Material* borrowed = borrowing->materialInst;
    EXPECT_EQ(borrowed, (*atlas->get_inst()->materialInsts)[0]);
    VexilEngine::Object::DestroyImmediate(borrowing->get_gameObject());
    EXPECT_TRUE(Alive(borrowed));

    sk2dFontData* stray = MakeFont();
    stray->needMaterialInstance = true;
    stray->spriteCollection = atlas;
    LogCapture log;
    // This font's material is not in the collection's list, so there is no instance to borrow;
    // Init logs the error and leaves materialInst null.
    stray->Init();
    EXPECT_NE(log.Stop().find("Fatal error - font from sprite collection is has an invalid material"),
              std::string::npos);
    EXPECT_EQ(stray->materialInst, nullptr);
}

TEST_F(TextTest, AVersionZeroSourceFontUpgradesItsLegacySizeAndADictionaryRoundTrips)
{
    auto* source = MakeObject("Source")->AddComponent<sk2dFont>();
    LogCapture log;
    // A component fresh from AddComponent still counts as version 0, so Upgrade has work to do; it
    // ends by raising the version to 1.
    source->Upgrade();
    EXPECT_NE(log.Stop().find("Font 'Source' - Upgraded from version 0"), std::string::npos);
    EXPECT_EQ(source->sizeDef->type, CollectionSizeType::Explicit);
    EXPECT_EQ(source->sizeDef->height, 640.0f);
    EXPECT_EQ(source->sizeDef->orthoSize, 1.0f);
    EXPECT_EQ(source->version, 1);

    sk2dFontData* font = MakeFont(0);
    font->useDictionary = true;
    auto* dict = FontCharDictionary::New();
    dict->set_Item(66, TextTestGlyph(66, 1, 1));
    dict->set_Item(7, TextTestGlyph(7, 1, 1));
    font->SetDictionary(dict);
    // Without the run-time dictionary InitDictionary has only what SetDictionary stored, so the
    // count and both glyph pointers show that the stored form is enough to rebuild it. The keys
    // went in unsorted, 66 before 7.
    font->charDict = nullptr;
    font->InitDictionary();
    ASSERT_NE(font->charDict, nullptr);
    EXPECT_EQ(font->charDict->get_Count(), 2);
    EXPECT_EQ(font->charDict->get_Item(66), dict->get_Item(66));
    EXPECT_EQ(font->charDict->get_Item(7), dict->get_Item(7));
}

// ---- the generator ----

TEST_F(TextTest, ColourCommandsTintTheFollowingGlyphsAndMalformedOnesShowTheErrorColour)
{
    sk2dFontData* font = MakeFont();
    // ^c and ^g read one hex digit a channel (f is 255), ^C and ^G two (80 is 128), in the order
    // red, green, blue, alpha. The g forms carry two colours, first top and then bottom, so they
    // take 8 and 16 digits where the c forms take 4 and 8.
    struct Case {
        const char* text;
        int32_t drawn;
        int top[4];
        int bottom[4];
    } cases[] = {
        {"^cf00fA", 1, {255, 0, 0, 255}, {255, 0, 0, 255}},
        {"^Cff000080A", 1, {255, 0, 0, 128}, {255, 0, 0, 128}},
        {"^gf00fff0fA", 1, {255, 0, 0, 255}, {255, 255, 0, 255}},
        {"^Gff0000ffffff00ffA", 1, {255, 0, 0, 255}, {255, 255, 0, 255}},
        {"^cx00fA", 1, {255, 0, 255, 255}, {255, 0, 255, 255}},    // a non-hex digit
        {"A^cf0", 1, {255, 255, 255, 255}, {255, 255, 255, 255}},  // short: consumes the rest
        {"^qA", 2, {255, 255, 255, 255}, {255, 255, 255, 255}},    // no command: "q" drawn
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Laid laid = Layout(Settings(font), c.text);
        ASSERT_EQ(laid.drawn, c.drawn);
        // Looks at the last quad drawn, the glyph after the command. For "^qA" two quads are
        // drawn, so this is 4 * (2 - 1) = 4, the A and not the q.
        int32_t q = 4 * (c.drawn - 1);
        EXPECT_TRUE(SameColor((*laid.col)[q], c.top[0], c.top[1], c.top[2], c.top[3]));
        EXPECT_TRUE(SameColor((*laid.col)[q + 1], c.top[0], c.top[1], c.top[2], c.top[3]));
        EXPECT_TRUE(SameColor((*laid.col)[q + 2], c.bottom[0], c.bottom[1], c.bottom[2], c.bottom[3]));
        EXPECT_TRUE(SameColor((*laid.col)[q + 3], c.bottom[0], c.bottom[1], c.bottom[2], c.bottom[3]));
    }
    // The short command's error colour is what the unused quads keep.
    Laid shortOne = Layout(Settings(font, 2), "A^cf0");
    // With room for two quads the A fills vertices 0 to 3 and vertex 4 opens the unused one. It is
    // magenta, the colour the non-hex row of the table expects too.
    EXPECT_TRUE(SameColor((*shortOne.col)[4], 255, 0, 255, 255));
}

TEST_F(TextTest, HatsAndDigitCommandsAreMeasuredAsGlyphsButDrawnAsCommands)
{
    sk2dFontData* font = MakeFont();
    font->textureGradients = true;
    // Four gradients make each a quarter wide, so ^3 shifts uv2 by 3 / 4 = 0.75. The A before the
    // command stays on gradient 0.
    font->gradientCount = 4;
    sk2dTextMeshData* data = Settings(font);
    Laid grad = Layout(data, "A^3B");
    ASSERT_EQ(grad.drawn, 2);
    EXPECT_FLOAT_EQ((*grad.uv2)[0].x, 0.0f);
    EXPECT_FLOAT_EQ((*grad.uv2)[4].x, 0.75f);
    // The string goes in as an argument of its own, so the text in Data can be null.
    auto measure = [&](const char* text) {
        return sk2dTextGeomGen::GetMeshDimensionsForString(Transil::String::New(text),
                                                           sk2dTextGeomGen::Data(data, font, nullptr))
            .x;
    };
    EXPECT_FLOAT_EQ(measure("^5A"), 2.0f);  // the digit measured as a glyph
    // The pair is one escaped hat: a single quad whose UV x is the code of '^', and a measured
    // width of 1.
    Laid hat = Layout(data, "^^");
    EXPECT_EQ(hat.drawn, 1);
    EXPECT_FLOAT_EQ((*hat.uv)[0].x, float('^'));
    EXPECT_FLOAT_EQ(measure("^^"), 1.0f);
    EXPECT_FLOAT_EQ(measure("A^"), 2.0f);    // a final hat widens the measure
    EXPECT_EQ(Layout(data, "A^").drawn, 1);  // but draws nothing
}

TEST_F(TextTest, LinesGrowDownFromTheAnchorAndMaxCharsCutsDrawingAndMeasuring)
{
    sk2dFontData* font = MakeFont();  // L = 2
    sk2dTextMeshData* data = Settings(font);
    data->anchor = TextAnchor::LowerLeft;
    Laid lower = Layout(data, "A\nB\nC");
    ASSERT_EQ(lower.drawn, 3);
    // From a lower anchor the last line sits at 0 and each line above it is 2 higher: 4, 2, 0.
    EXPECT_FLOAT_EQ((*lower.pos)[0].y, 4.0f);
    EXPECT_FLOAT_EQ((*lower.pos)[4].y, 2.0f);
    EXPECT_FLOAT_EQ((*lower.pos)[8].y, 0.0f);
    data->anchor = TextAnchor::UpperLeft;
    Laid upper = Layout(data, "A\nB\nC");
    // From an upper anchor the first line already sits one line height down: -2, -4, -6.
    EXPECT_FLOAT_EQ((*upper.pos)[0].y, -2.0f);
    EXPECT_FLOAT_EQ((*upper.pos)[4].y, -4.0f);
    EXPECT_FLOAT_EQ((*upper.pos)[8].y, -6.0f);
    data->anchor = TextAnchor::UpperRight;
    Laid right = Layout(data, "AB\nC");
    // Each line is aligned by its own width, 2 for AB and 1 for C. The newline takes no quad here,
    // so C is the third quad and starts at vertex 8.
    EXPECT_FLOAT_EQ((*right.pos)[0].x, -2.0f);
    EXPECT_FLOAT_EQ((*right.pos)[8].x, -1.0f);

    // Centred on a version-2 font: offsets on the texel grid (texel 0.5 x scale 1).
    font->texelSize = Vector2{0.5f, 0.5f};
    data->anchor = TextAnchor::MiddleCenter;
    Laid centred = Layout(data, "ABC");
    // ABC is 3 wide and one line of 2 high, so centring moves it by -1.5 and -1. Both are
    // multiples of the 0.5 texel, so snapping to the grid leaves them as they are.
    EXPECT_FLOAT_EQ((*centred.pos)[0].x, -1.5f);
    EXPECT_FLOAT_EQ((*centred.pos)[0].y, -1.0f);
    data->anchor = TextAnchor::LowerLeft;

    sk2dTextMeshData* four = Settings(font, 4);
    Laid cut = Layout(four, "ABCDEF");
    // Drawing and measuring must stop at the same glyph, or an anchored text that is cut short
    // would be aligned by a width it does not show.
    EXPECT_EQ(cut.drawn, 4);
    EXPECT_FLOAT_EQ(sk2dTextGeomGen::GetMeshDimensionsForString(Transil::String::New("ABCDEF"),
                                                                sk2dTextGeomGen::Data(four, font, nullptr))
                        .x,
                    4.0f);

    auto* indices = Transil::Array<int32_t>::New(12);
    sk2dTextGeomGen::SetTextMeshIndices(indices, 0, 10, sk2dTextGeomGen::Data(Settings(font, 2), font, nullptr), 0);
    // A quad's six indices are its first vertex plus 0, 1, 3 and 2, 0, 3. The first vertex is 10
    // for the first quad, the base passed in, and 14 for the second.
    int32_t expected[12] = {10, 11, 13, 12, 10, 13, 14, 15, 17, 16, 14, 17};
    for (int32_t i = 0; i < 12; ++i)
        EXPECT_EQ((*indices)[i], expected[i]) << i;
}

// ---- the text mesh ----

TEST_F(TextTest, ChangesInAFrameQueueOnceAndCommitOnceWithEveryFlag)
{
    sk2dFontData* font = MakeFont();
    sk2dTextMesh* text = MakeTextMesh(font, "AB");
    // Commits the entry left by MakeTextMesh, so the counts below start from an empty queue.
    Frame();
    EXPECT_EQ(Queued(), 0);
    text->set_Spacing(0);
    EXPECT_EQ(Queued(), 0);  // an equal value queues nothing
    text->set_text(Transil::String::New("AB"));
    EXPECT_EQ(Queued(), 1);  // the text queues even when equal
    text->set_color(Color{1, 0, 0, 1});
    // Colour and anchor make different parts of the mesh stale, yet the component must keep its
    // single place in the queue and gather both in updateFlags.
    text->set_anchor(TextAnchor::LowerRight);
    EXPECT_EQ(Queued(), 1);
    Frame();
    EXPECT_EQ(text->updateFlags, 0);
    Mesh* mesh = text->get_gameObject()->GetComponent<MeshFilter>()->get_sharedMesh();
    // AB is 2 wide, so a lower right anchor puts its first vertex at -2.
    EXPECT_FLOAT_EQ((*mesh->get_vertices())[0].x, -2.0f);                // the anchor applied
    EXPECT_TRUE(SameColor((*mesh->get_colors32())[0], 255, 0, 0, 255));  // and the colour
}

TEST_F(TextTest, BuffersHoldMaxCharsQuadsAndCountsTellTotalAndDrawn)
{
    sk2dTextMesh* text = MakeTextMesh(MakeFont(), "ABCDEFGHIJKLMNOPQRST");
    Mesh* mesh = text->get_gameObject()->GetComponent<MeshFilter>()->get_sharedMesh();
    // The buffers follow the default maxChars of 16, not the 20 letters: 4 * 16 = 64 vertices and
    // 6 * 16 = 96 indices.
    EXPECT_EQ(mesh->get_vertexCount(), 64);
    EXPECT_EQ(mesh->get_triangles()->Length(), 96);
    EXPECT_EQ(text->NumTotalCharacters(), 20);
    EXPECT_EQ(text->NumDrawnCharacters(), 16);
}

TEST_F(TextTest, WrappingKeepsTheSpaceBreaksLongWordsAndGoesBeforeBothHats)
{
    sk2dFontData* font = MakeFont();
    // Glyphs and spaces are 1 wide. In "ab cd" at width 4 the d would be the fifth unit, so the
    // line breaks after the last space and the c moves down with it. "abcdefg" has no space to go
    // back to and breaks inside the word.
    struct Case {
        int32_t width;
        const char* in;
        const char* out;
    } cases[] = {
        {4, "ab cd", "ab \ncd"},  // the space stays before the newline
        {5, "ab cdef", "ab \ncdef"},
        {3, "abcdefg", "abc\ndef\ng"},      // a long word breaks before the glyph passing the width
        {2, "ab^^", "ab\n^^"},              // before both hats
        {3, "a^cf00fbcd", "a^cf00fbc\nd"},  // commands take no width
        {0, "ab cd", "ab cd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        // The mesh's own text stays empty, since the string to wrap is handed to FormatTextString.
        sk2dTextMesh* text = MakeTextMesh(font, "");
        // Needed for the rows with hats: it makes a command free of width and "^^" one glyph,
        // which must not be split by a newline.
        text->set_inlineStyling(true);
        text->set_formatting(true);
        text->set_wordWrapWidth(c.width);
        EXPECT_EQ(Transil::String::ToUtf8(text->FormatTextString(Transil::String::New(c.in))), c.out);
    }
}

TEST_F(TextTest, APackedFontKeepsTheChannelColoursWhateverTheTint)
{
    sk2dFontData* font = MakeFont();
    font->isPacked = true;
    (*font->chars)['A']->channel = 2;
    sk2dTextMesh* text = MakeTextMesh(font, "A");
    // A tint with no red and half alpha would show at once if it were applied to the channel
    // colours.
    text->set_color(Color{0, 1, 0, 0.5f});
    text->Commit();
    Mesh* mesh = text->get_gameObject()->GetComponent<MeshFilter>()->get_sharedMesh();
    EXPECT_TRUE(SameColor((*mesh->get_colors32())[0], 255, 0, 0, 0));
    // Vertex 4 belongs to the first unused quad, which is all zero in a packed font.
    EXPECT_TRUE(SameColor((*mesh->get_colors32())[4], 0, 0, 0, 0));
}

TEST_F(TextTest, ACommitWithoutAFontStaysQueueableAndDrawsOnceAFontArrives)
{
    sk2dTextMesh* text = MakeTextMesh(nullptr, "AB");
    Frame();  // the commit finds no font; its flags stay
    // Clearing the flags here would lose the text, as nothing has been drawn yet.
    EXPECT_NE(text->updateFlags, 0);
    text->set_font(MakeFont());
    text->set_text(Transil::String::New("ABC"));
    // The failed commit took the component off the queue, so it can be queued again, and the two
    // setters add one entry between them.
    EXPECT_EQ(Queued(), 1);
    Frame();
    Mesh* mesh = text->get_gameObject()->GetComponent<MeshFilter>()->get_sharedMesh();
    ASSERT_TRUE(Alive(mesh));
    // Vertex 8 opens the third glyph, so the C is there, two advances from the start.
    EXPECT_FLOAT_EQ((*mesh->get_vertices())[8].x, 2.0f);
}

TEST_F(TextTest, AMeshQueuedWithADestroyedManagerIsQueuedWithTheNextOne)
{
    sk2dTextMesh* text = MakeTextMesh(MakeFont(), "A");
    EXPECT_EQ(Queued(), 1);
    // The component still believes it is queued. Only comparing the manager it waits with to the
    // current one tells that its entry is gone.
    VexilEngine::Object::DestroyImmediate(sk2dUpdateManager::get_Instance()->get_gameObject());
    text->set_text(Transil::String::New("AAA"));
    EXPECT_EQ(Queued(), 1);  // with the new manager
    Frame();
    Mesh* mesh = text->get_gameObject()->GetComponent<MeshFilter>()->get_sharedMesh();
    // The third A exists only in the text set after the old manager went, so the new manager's
    // commit must have run.
    EXPECT_FLOAT_EQ((*mesh->get_vertices())[8].x, 2.0f);
}

TEST_F(TextTest, AVersionZeroFontAsksForARebuildWhenMadePixelPerfect)
{
    GameObject* cameraObject = MakeObject("Camera");
    cameraObject->AddComponent<VexilEngine::Camera>();
    auto* camera = cameraObject->AddComponent<sk2dCamera>();
    camera->version = sk2dCamera::CURRENT_VERSION;
    camera->cameraSettings = Transil::New<sk2dCameraSettings>();
    sk2dFontData* font = MakeFont();
    font->version = 0;
    sk2dTextMesh* text = MakeTextMesh(font, "A");
    LogCapture log;
    text->MakePixelPerfect();
    EXPECT_NE(log.Stop().find("Need to rebuild font."), std::string::npos);
    // The camera's statics are not among those this fixture's own SetUp and TearDown reset, so the
    // test clears them itself.
    sk2dCamera::ResetStatics();
}

TEST_F(TextTest, AMaxCharsPastWhatAMeshHoldsIsCappedLoggedOnceAndBuffersFollowTheSettings)
{
    sk2dTextMesh* text = MakeTextMesh(MakeFont(), "AB");
    LogCapture log;
    // 4 * 2^30 is 2^32, past what an int32_t holds, so the cap has to come before the
    // multiplication.
    text->set_maxChars(1 << 30);  // 4 x maxChars would overflow
    text->Commit();
    text->set_text(Transil::String::New("ABC"));
    text->Commit();
    text->ForceBuild();
    // Two commits and a forced build meet the cap, but the message may appear only once.
    EXPECT_EQ(LogCapture::CountOccurrences(log.Stop(), "is more than a mesh holds"), 1);
    Mesh* mesh = text->get_gameObject()->GetComponent<MeshFilter>()->get_sharedMesh();
    EXPECT_EQ(mesh->get_vertexCount(), 4 * sk2dTextGeomGen::kMaxQuads);
    EXPECT_EQ(text->NumDrawnCharacters(), 3);

    // maxChars written past its setter: the next commit makes buffers of the new size.
    text->data->maxChars = 2;
    text->set_text(Transil::String::New("ABCD"));
    text->Commit();
    // Two quads make 8 vertices, though ABCD is longer. The mesh pointer was taken before the
    // change, so the same mesh object is refilled and not replaced.
    EXPECT_EQ(mesh->get_vertexCount(), 8);
}

TEST_F(TextTest, TheBatcherBakesATextEntryTintedWithItsFontsMaterial)
{
    sk2dFontData* font = MakeFont();
    sk2dTextMeshData* data = Settings(font, 2);
    data->color = Color{1, 0, 0, 1};
    auto* entry = Transil::New<sk2dBatchedSprite>();
    entry->type = BatchedSpriteType::TextMesh;
    // The entry finds its settings by this index into allTextMeshData, where the only element is
    // 0.
    entry->xRefId = 0;
    entry->formattedText = Transil::String::New("AB");
    entry->position = Vector3{10, 0, 0};
    // The matrix has to repeat the position, as the baked vertices must come out moved by 10.
    entry->relativeMatrix = Matrix4x4::TRS(entry->position, Quaternion::get_identity(), Vector3{1, 1, 1});
    GameObject* go = MakeObject("Batch", true);
    auto* batcher = go->AddComponent<sk2dStaticSpriteBatcher>();
    batcher->version = sk2dStaticSpriteBatcher::CURRENT_VERSION;
    batcher->flags = 0;
    batcher->batchedSprites = ArrayOf<sk2dBatchedSprite*>({entry});
    batcher->allTextMeshData = ArrayOf<sk2dTextMeshData*>({data});
    font->get_inst();
    batcher->Build();
    Mesh* mesh = go->GetComponent<MeshFilter>()->get_sharedMesh();
    ASSERT_EQ(mesh->get_vertexCount(), 8);
    // Vertex 4 opens the B: the entry's offset of 10 plus one advance of 1.
    EXPECT_FLOAT_EQ((*mesh->get_vertices())[4].x, 11.0f);
    EXPECT_TRUE(SameColor((*mesh->get_colors32())[0], 255, 0, 0, 255));
    // Two quads of six indices each, in the one submesh that goes with the single material.
    EXPECT_EQ(mesh->GetTriangles(0)->Length(), 12);
    auto* materials = go->GetComponent<Renderer>()->get_sharedMaterials();
    ASSERT_EQ(materials->Length(), 1);
    EXPECT_EQ(batcher->GetMaterial(entry), font->material);
}

}  // namespace

}  // namespace TextTestsFile
