/*
 * Builds what the distance-field text tests stand on: an engine with scripting started, a small
 * font with round metrics, and text objects laid out on demand. SetUp starts the engine, registers
 * the script manager and makes the font; a test can then call MakeText and Lay and read the
 * outcome through RecordText, InputText or BufferText. TearDown works in the opposite direction,
 * from scene objects down to the engine, and both ends reset the global material calls.
 */
#include "Packages/DistanceFieldText/TestSupport/SdfTextTestSupport.h"

#include "Packages/DistanceFieldText/Internal/SdfMaterialCalls.h"

#include "Runtime/Mesh/TestSupport/MeshTestModule.h"
#include "Runtime/Objects/BehaviourManager.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/TestSupport/ObjectTestSupport.h"
#include "Runtime/Objects/TestSupport/ObjectsTestModule.h"
#include "Runtime/Objects/TransilManager.h"
#include "Runtime/Player/HeadlessKeyboard.h"
#include "Runtime/Player/TestSupport/PlayerTestModule.h"
#include "Runtime/Rendering/TestSupport/RenderingTestModule.h"
#include "Runtime/ScriptingBindings/TestSupport/ScriptingBindingsTestModule.h"
#include "Runtime/TextureObjects/TestSupport/TextureObjectsTestModule.h"
#include "Runtime/Transil/TestSupport/ScriptingTestModule.h"

#include "Platform/Transil/String.h"

namespace SdfTextTest {

using namespace SdfText;

namespace {

// T's own class id is passed, which is what makes the static_cast valid. The object is noted in
// made, and TearDown deletes SetUp's objects from that list.
template <class T>
T* SupportMake(std::vector<::Object*>& made)
{
    auto* object =
        static_cast<T*>(CreateObjectFromClassID(T::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
    made.push_back(object);
    return object;
}

GlyphInfo* SupportGlyph(int32_t id, float x, float width, float height, float yOffset, float advance)
{
    auto* glyph = Transil::New<GlyphInfo>();
    glyph->id = id;
    glyph->x = x;
    glyph->y = 10;
    glyph->width = width;
    glyph->height = height;
    glyph->xOffset = 0;
    glyph->yOffset = yOffset;
    glyph->xAdvance = advance;
    return glyph;
}

}  // namespace

SdfTextMeshFont* MakeFixtureFont()
{
    auto* font = VexilEngine::ScriptableObject::CreateInstance<SdfTextMeshFont>();
    auto* face = Transil::New<FaceInfo>();
    face->Name = Transil::String::New("Fixture");
    face->PointSize = 10;
    face->Padding = 0;
    face->LineHeight = 12;
    face->Ascender = 8;
    face->Descender = -2;
    face->Underline = -1;
    face->UnderlineThickness = 1;
    face->SubSize = 0.5f;
    face->SuperscriptOffset = 4;
    face->SubscriptOffset = -2;
    face->AtlasWidth = 100;
    face->AtlasHeight = 100;
    std::vector<GlyphInfo*> glyphs;
    // These thirteen characters share one shape, 4 wide, 6 high and 5 of advance, in cells 10
    // apart; x runs on after the loop, so W starts at 130.
    const char16_t small[] = u"abcdeAB12,<()";
    float x = 0;
    for (int i = 0; small[i] != 0; ++i, x += 10)
        glyphs.push_back(SupportGlyph(small[i], x, 4, 6, 6, 5));
    glyphs.push_back(SupportGlyph('W', x, 10, 8, 8, 10));
    x += 10;
    glyphs.push_back(SupportGlyph('X', x, 6, 8, 8, 7));
    x += 10;
    glyphs.push_back(SupportGlyph('_', x, 6, 1, 0, 7));
    x += 10;
    glyphs.push_back(SupportGlyph(8230, x, 4, 1, 1, 5));
    face->CharacterCount = static_cast<int32_t>(glyphs.size());
    font->AddFaceInfo(face);
    auto* array = Transil::Array<GlyphInfo*>::New(face->CharacterCount);
    for (int32_t i = 0; i < face->CharacterCount; ++i)
        array->Set(i, glyphs[static_cast<size_t>(i)]);
    font->AddGlyphInfo(array);
    auto* kerning = Transil::New<KerningTable>();
    // Makes the pair differ from the plain sum: A and B advance 5 each, and the pair carries an
    // adjustment of -1.
    kerning->AddKerningPair('A', 'B', -1);
    font->AddKerningInfo(kerning);
    font->ReadFontDefinition();
    return font;
}

void SdfTextEngineTest::SetUp()
{
    RegisterHeadlessKeyboardInternalCalls();
    m_Engine.Start({Module::Objects, Module::Scripting, Module::ScriptingBindings, Module::Player, Module::Renderers,
                    Module::Meshes, Module::MeshRenderers, Module::Textures, Module::TextureObjects, Module::Rendering,
                    Module::ScreenEffects});
    // A fatal test failure returns only from the function it occurs in, so SetUp has to stop by
    // itself before it builds on an engine that did not start.
    if (HasFatalFailure())
        return;
    m_Scripts = SupportMake<TransilManager>(m_Made);
    GetManagerContext().SetManager(ManagerContext::kTransilManager, m_Scripts);
    m_Scripts->GetAssemblyNames().push_back("VexilEngine.dll");
    m_Scripts->GetAssemblyNames().push_back("Packages.dll");
    m_Scripts->AwakeFromLoad(kDidLoadFromDisk);
    if (!BehaviourManagersExist())
        CreateBehaviourManagers();
    ResetSdfMaterialCalls();
    m_Font = MakeFixtureFont();
}

void SdfTextEngineTest::TearDown()
{
    ResetSdfMaterialCalls();
    // The scene's objects, the test's and those the code under it made, go as a scene unload takes them.
    ObjectTest::DestroyEveryGameObject();
    // The context lets go of its managers before they are deleted, so it does not hold a pointer
    // to a deleted object.
    GetManagerContext() = ManagerContext();
    for (auto it = m_Made.rbegin(); it != m_Made.rend(); ++it)
        DeleteObject(*it);
    m_Made.clear();
    // Then the assets they left (the textures, materials and meshes made by script), as the player's shutdown does.
    ObjectTest::DeleteEveryObject();
    m_Engine.Stop();
}

// A width or height of 0 keeps the container's own value, and a null font means m_Font. The font
// size of 10 equals the fixture's PointSize.
SdfTextMesh* SdfTextEngineTest::MakeText(float width, float height, SdfTextMeshFont* font)
{
    auto* owner = Transil::New<VexilEngine::GameObject>(Transil::String::New("Text"));
    auto* box = owner->AddComponent<TextContainer>();
    box->set_anchorPosition(TextContainerAnchors::TopLeft);
    if (width != 0)
        box->set_width(width);
    if (height != 0)
        box->set_height(height);
    box->set_isAutoFitting(false);
    auto* text = owner->AddComponent<SdfTextMesh>();
    text->set_font(font != nullptr ? font : m_Font);
    text->set_isOrthographic(true);
    text->set_fontSize(10);
    return text;
}

// Forces the update at once, so the records can be read as soon as this returns.
void SdfTextEngineTest::Lay(SdfTextMesh* text, const char* utf8)
{
    text->set_text(Transil::String::New(utf8));
    text->ForceMeshUpdate();
}

// Gathers the units first and converts them together, so a surrogate pair spread over two records
// comes out as one character.
std::string RecordText(SdfTextMesh* text)
{
    std::u16string units;
    TextInfo* info = text->get_textInfo();
    for (int32_t i = 0; i < info->characterCount; ++i)
        units.push_back((*info->characterInfo)[i].character);
    return Transil::Utf16ToUtf8(units.data(), units.size());
}

// Takes m_charArray_Length units and not the array's whole size.
std::string InputText(SdfTextMesh* text)
{
    return Transil::Utf16ToUtf8(text->m_input_CharArray->Data(), static_cast<size_t>(text->m_charArray_Length));
}

// Ends at the first 0 or, without one, at the array's end.
std::string BufferText(SdfTextMesh* text)
{
    std::u16string units;
    for (int32_t c : *text->m_char_buffer) {
        if (c == 0)
            break;
        units.push_back(static_cast<char16_t>(c));
    }
    return Transil::Utf16ToUtf8(units.data(), units.size());
}

}  // namespace SdfTextTest
