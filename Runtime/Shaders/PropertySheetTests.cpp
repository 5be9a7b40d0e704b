/*
 * Checks how a property sheet stores its values and how the program lookups choose between a
 * built-in value, the sheet, the global sheet and a default. The lookup tests fill both sheets
 * through the writers, ask the static functions by raw ID, and compare the value found with the
 * reported source. The texture tests follow a binding from the writer into the environment, its
 * companion vectors and the texture's user list, then out again by unbinding, detaching or
 * releasing. They share a fixture whose member order matters, because environments stay registered
 * with textures until they are unbound or their sheet goes.
 */
#include "Runtime/Shaders/PropertySheet.h"

#include "Runtime/Foundation/MemoryLabel.h"
#include "Runtime/Shaders/TestSupport/ShaderTestSupport.h"
#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>

namespace PropertySheetTestsFile {

namespace {

using Tessary::PropertySheet;
using Tessary::TexEnv;

// Goes through the same text-to-name step for writers and lookups; writers take the result whole,
// while the program lookups need its index.
FastPropertyName Name(const char* text) { return FastPropertyName::FromString(text); }

// Element i holds first + i, so the first two elements are enough to tell one filled matrix from
// another and from the identity. Filled(10) starts 10, 11 and Filled(1) ends with 16.
Matrix4x4f Filled(float first)
{
    Matrix4x4f m;
    for (int i = 0; i < 16; ++i)
        m[i] = first + float(i);
    return m;
}

// googletest builds a new fixture object for each test, so m_Sheet starts empty every time.
class PropertySheetTest : public testing::Test {
protected:
    // Dereferences the record without a check, so it may be called only while the global record
    // exists.
    PropertySheet& Global() { return Tessary::GetGlobalProperties()->sheet; }
    // Outlives the sheets, which leave the textures' user lists when they go.
    FakeTexture& MakeTexture(int32_t id, int32_t dimension, int32_t width, int32_t height)
    {
        // A deque does not move its elements when it grows at the end. References handed out
        // earlier, and the texture pointers that environments keep, therefore stay valid when a
        // test makes another texture.
        return m_Textures.emplace_back(id, dimension, width, height);
    }

    // Members are destroyed in reverse order: the sheet first, which takes its environments off
    // the textures' lists, then the textures, then the scope with the built-in values. Moving
    // m_Sheet above m_Textures would make it leave the lists of textures already destroyed.
    ShaderPropertyTestScope m_Scope;
    std::deque<FakeTexture> m_Textures;
    PropertySheet m_Sheet;
};

TEST_F(PropertySheetTest, ValuesResolveBuiltinThenSheetThenFallbackThenDefault)
{
    // Four different components, so that the float lookup can be seen to take x, which is 3.
    m_Scope.Builtins().SetVectorParam(kShaderVecTime, Vector4f(3.0f, 4.0f, 5.0f, 6.0f));
    m_Scope.Builtins().SetMatrixParam(kShaderMatView, Filled(100.0f));
    // The sheets' values of built-in names are never read.
    m_Sheet.SetFloat(Name("_Time"), -1.0f);
    // With -1 under the built-in name as both float and vector, a lookup that consulted the sheet
    // first would return -1 instead of 3.
    m_Sheet.SetVector(Name("_Time"), Vector4f(-1, -1, -1, -1));
    m_Sheet.SetFloat(Name("_SheetOnly"), 1.5f);
    // Each kind of value has its own map, so one name can hold a float, a vector and a matrix side
    // by side without one replacing another.
    m_Sheet.SetVector(Name("_SheetOnly"), Vector4f(1, 2, 3, 4));
    m_Sheet.SetMatrix(Name("_SheetOnly"), Filled(10.0f));
    m_Sheet.SetFloat(Name("_BothSheets"), 2.5f);
    Global().SetFloat(Name("_BothSheets"), -2.5f);
    Global().SetFloat(Name("_GlobalOnly"), 7.5f);
    Global().SetVector(Name("_GlobalOnly"), Vector4f(5, 6, 7, 8));
    Global().SetMatrix(Name("_GlobalOnly"), Filled(20.0f));

    // One row gives the expected answers of three lookups for the same name, which must agree on
    // the source. Where a lookup is skipped for a row, its expected value is a mere filler.
    struct Case {
        const char* name;  // null: -1
        int32_t source;
        float value;
        Vector4f vector;
        float matrixFirst;  // 1 reads as the identity
    };
    // The last two rows return the same default values and differ only in the source: a valid name
    // that nobody set, against the ID -1.
    const Case kCases[] = {
        {"_Time", Tessary::kPropertySourceBuiltin, 3.0f, Vector4f(3, 4, 5, 6), 0.0f},
        {"vexil_MatrixV", Tessary::kPropertySourceBuiltin, 0.0f, Vector4f(0, 0, 0, 0), 100.0f},
        {"_SheetOnly", Tessary::kPropertySourceSheet, 1.5f, Vector4f(1, 2, 3, 4), 10.0f},
        {"_GlobalOnly", Tessary::kPropertySourceFallback, 7.5f, Vector4f(5, 6, 7, 8), 20.0f},
        {"_NowhereSet", Tessary::kPropertySourceDefault, 0.0f, Vector4f(0, 0, 0, 0), 1.0f},
        {nullptr, Tessary::kPropertySourceNoName, 0.0f, Vector4f(0, 0, 0, 0), 1.0f},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name != nullptr ? c.name : "-1");
        const int32_t id = c.name != nullptr ? Name(c.name).index : -1;
        // -7 is not a PropertySource value, so a lookup that forgot to write the source would fail
        // the comparison. It is put back before each further lookup for the same reason.
        int32_t source = -7;
        // This built-in name stands for a matrix, so it is not asked for as a float or vector.
        if (c.name == nullptr || std::string(c.name) != "vexil_MatrixV") {
            EXPECT_EQ(*PropertySheet::FindFloatForProgram(&m_Sheet, &Global(), id, source), c.value);
            EXPECT_EQ(source, c.source);
            source = -7;
            EXPECT_EQ(*PropertySheet::FindVectorForProgram(&m_Sheet, &Global(), id, source), c.vector);
            EXPECT_EQ(source, c.source);
        }
        // The reverse case: _Time is a built-in vector and is not asked for as a matrix.
        if (c.name == nullptr || std::string(c.name) != "_Time") {
            source = -7;
            const Matrix4x4f& m = *PropertySheet::FindMatrixForProgram(&m_Sheet, &Global(), id, source);
            EXPECT_EQ(source, c.source);
            EXPECT_EQ(m[0], c.matrixFirst);
            // The second element separates the identity, where it is 0, from a filled matrix,
            // where it is one more than the first. For _SheetOnly that is 11.
            EXPECT_EQ(m[1], c.matrixFirst == 1.0f ? 0.0f : c.matrixFirst + 1.0f);
        }
    }
    int32_t source = -1;
    // The two sheets hold opposite signs, so the value alone shows that the material's sheet wins
    // over the global one.
    EXPECT_EQ(*PropertySheet::FindFloatForProgram(&m_Sheet, &Global(), Name("_BothSheets").index, source), 2.5f);
    // With both sheets null the lookup still returns a pointer that can be read, here to the
    // default 0.
    EXPECT_EQ(*PropertySheet::FindFloatForProgram(nullptr, nullptr, Name("_BothSheets").index, source), 0.0f);
    EXPECT_EQ(source, Tessary::kPropertySourceDefault);
}

TEST_F(PropertySheetTest, EveryVectorIsFoundWhateverItsInsertionOrder)
{
    // Names out of ID order, inserted through each writer, with gaps between them that must not be found.
    const int kCount = 13;
    // The raw IDs are kept because the lookups take them directly, and the missing odd names need
    // valid IDs too.
    int32_t ids[kCount];
    for (int i = 0; i < kCount; ++i)
        ids[i] = Name(("_OrderVector" + std::to_string(i)).c_str()).index;
    // A permutation of 0 to 12. Leaving out the odd numbers, the insertions run 2, 0, 12, 4, 10,
    // 8, 6, so new entries do not simply arrive in ascending or descending order.
    const int kOrder[kCount] = {7, 2, 11, 0, 5, 12, 9, 1, 4, 10, 3, 8, 6};
    for (int n = 0; n < kCount; ++n) {
        const int i = kOrder[n];
        if (i % 2 == 1)
            continue;  // the odd ones stay missing
        // Multiples of four go through SetVector and 2, 6 and 10 through SetVectorComponent, so
        // both ways of creating an entry must keep the sorted index in order.
        if (i % 4 == 0)
            m_Sheet.SetVector(FastPropertyName(ids[i]), Vector4f(float(i), 0, 0, 0));
        else
            m_Sheet.SetVectorComponent(FastPropertyName(ids[i]), 0, float(i));
        // Searching for all 13 names after each insertion catches an entry that the insertion
        // displaced or hid, at the step where it happened.
        for (int j = 0; j < kCount; ++j) {
            int32_t source = -1;
            const Vector4f* found = PropertySheet::FindVectorForProgram(&m_Sheet, nullptr, ids[j], source);
            bool present = false;
            // A name is expected once its turn in kOrder has come and it is even. After n = 3, for
            // example, only 2 and 0 are present.
            for (int m = 0; m <= n; ++m)
                present = present || (kOrder[m] == j && j % 2 == 0);
            // The source check is needed for name 0, whose stored x of 0 equals the default and
            // would not reveal a failed search.
            EXPECT_EQ(source, present ? Tessary::kPropertySourceSheet : Tessary::kPropertySourceDefault) << n << j;
            EXPECT_EQ(found->x, present ? float(j) : 0.0f) << n << " " << j;
        }
    }
    int32_t source = -1;
    // The sorted index holds pointers into the map, so a copy has to build an index over its own
    // entries. The right value at a different address shows that it does not point into the
    // original.
    PropertySheet copy(m_Sheet);
    EXPECT_EQ(PropertySheet::FindVectorForProgram(&copy, nullptr, ids[12], source)->x, 12.0f);
    EXPECT_NE(PropertySheet::FindVectorForProgram(&copy, nullptr, ids[12], source),
              PropertySheet::FindVectorForProgram(&m_Sheet, nullptr, ids[12], source));
}

TEST_F(PropertySheetTest, BuffersSkipNullHandlesAndIgnoreBuiltinNames)
{
    // A stored handle of 0 counts as missing: the entry exists, yet the lookup moves on to the
    // global sheet and finds 42.
    m_Sheet.SetBuffer(Name("_Points"), 0);
    Global().SetBuffer(Name("_Points"), 42);
    m_Sheet.SetBuffer(Name("_Time"), 9);
    int32_t source = -1;
    EXPECT_EQ(*PropertySheet::FindBufferForProgram(&m_Sheet, &Global(), Name("_Points").index, source), 42u);
    EXPECT_EQ(source, Tessary::kPropertySourceFallback);
    EXPECT_EQ(*PropertySheet::FindBufferForProgram(&m_Sheet, &Global(), Name("_Time").index, source), 9u);
    EXPECT_EQ(source, Tessary::kPropertySourceSheet);
    // Now both sheets hold 0, so the search ends at the default, and the answer still points at a
    // readable 0.
    Global().SetBuffer(Name("_Points"), 0);
    EXPECT_EQ(*PropertySheet::FindBufferForProgram(&m_Sheet, &Global(), Name("_Points").index, source), 0u);
    EXPECT_EQ(source, Tessary::kPropertySourceDefault);
    EXPECT_EQ(*PropertySheet::FindBufferForProgram(&m_Sheet, &Global(), -1, source), 0u);
    EXPECT_EQ(source, Tessary::kPropertySourceNoName);
}

TEST_F(PropertySheetTest, TexturesResolveThroughBuiltinsDefaultsAndTheGlobalSheet)
{
    // Binds the device's own environment for "white" directly, so the lookups below have a
    // built-in texture with a known ID to find.
    TexEnv* white = m_Scope.Builtins().GetTexEnvParam(Name("white").BuiltinIndex());
    white->BindTexture(501, Tessary::kTexEnvDim2D, nullptr, nullptr);

    // Unbound, with the built-in default "white".
    m_Sheet.GetOrCreateTextureProperty(Name("_MainTex")).texEnv->Init("white", Tessary::kTexEnvDim2D);
    // Unbound, with another property of the global sheet as its default.
    m_Sheet.GetOrCreateTextureProperty(Name("_Detail")).texEnv->Init("_GlobalDetail", Tessary::kTexEnvDim2D);
    Global().SetRawTexture(Name("_GlobalDetail"), 502, 4, 4, 0.25f, 0.25f, 1.0f, 1.0f);
    // Only in the global sheet.
    Global().SetRawTexture(Name("_GlobalOnlyTex"), 503, 8, 8, 0.125f, 0.125f, 1.0f, 1.0f);
    // A cube map in the material, a 2D texture of the same name in the global sheet.
    FakeTexture& cube = MakeTexture(504, Tessary::kTexEnvDimCube, 16, 16);
    // The names match but the dimensions do not, so the dimension asked for decides which sheet
    // answers: 504 for a cube, 505 for 2D.
    m_Sheet.SetTexture(Name("_Reflection"), cube.AsTexture());
    Global().SetRawTexture(Name("_Reflection"), 505, 2, 2, 0.5f, 0.5f, 1.0f, 1.0f);
    m_Sheet.SetTexture(Name("_CubeOnly"), cube.AsTexture());
    // A sheet overrides a built-in texture that has nothing bound.
    m_Sheet.SetRawTexture(Name("black"), 506, 1, 1, 1.0f, 1.0f, 1.0f, 1.0f);

    struct Case {
        const char* name;
        int32_t dimension;
        int32_t source;
        TextureID bound;  // of the answer; 0 for a default environment
    };
    // The source tells where the texture was finally found. _MainTex is in the sheet but unbound,
    // so its default "white" answers as built-in with 501; _Detail likewise reaches 502 through
    // the global sheet. A dimension that does not fit makes the search go on: "white" asked for as
    // a cube, or _CubeOnly as 2D, ends at the default environment.
    const Case kCases[] = {
        {"white", Tessary::kTexEnvDim2D, Tessary::kPropertySourceBuiltin, 501},
        {"white", Tessary::kTexEnvDimCube, Tessary::kPropertySourceDefault, 0},
        {"black", Tessary::kTexEnvDimAny, Tessary::kPropertySourceSheet, 506},
        {"_MainTex", Tessary::kTexEnvDim2D, Tessary::kPropertySourceBuiltin, 501},
        {"_Detail", Tessary::kTexEnvDim2D, Tessary::kPropertySourceFallback, 502},
        {"_GlobalOnlyTex", Tessary::kTexEnvDimAny, Tessary::kPropertySourceFallback, 503},
        {"_Reflection", Tessary::kTexEnvDimCube, Tessary::kPropertySourceSheet, 504},
        {"_Reflection", Tessary::kTexEnvDim2D, Tessary::kPropertySourceFallback, 505},
        {"_CubeOnly", Tessary::kTexEnvDim2D, Tessary::kPropertySourceDefault, 0},
        {"_NoSuchTex", Tessary::kTexEnvDim3D, Tessary::kPropertySourceDefault, 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.name) + " " + Tessary::GetTextureDimensionName(c.dimension));
        int32_t source = -1;
        TexEnv* env = PropertySheet::FindForProgram(&m_Sheet, &Global(), Name(c.name).index, c.dimension, source);
        ASSERT_NE(env, nullptr);
        EXPECT_EQ(source, c.source);
        EXPECT_EQ(env->GetTexture(), c.bound);
        if (c.source == Tessary::kPropertySourceDefault) {
            // The default is compared by address: the lookup must hand out the very environment
            // that GetDefaultTexEnv returns for that dimension.
            EXPECT_EQ(env, Tessary::GetDefaultTexEnv(c.dimension));
            EXPECT_EQ(env->GetPropertyDimension(), c.dimension);
        }
    }

    // No dimension is asked for here, so the sheet's cube wins over the global 2D texture. A name
    // found nowhere gives -1, not the dimension of a default environment.
    EXPECT_EQ(PropertySheet::FindTextureDimension(&m_Sheet, &Global(), Name("_Reflection").index),
              Tessary::kTexEnvDimCube);
    EXPECT_EQ(PropertySheet::FindTextureDimension(&m_Sheet, &Global(), Name("_GlobalOnlyTex").index),
              Tessary::kTexEnvDim2D);
    EXPECT_EQ(PropertySheet::FindTextureDimension(&m_Sheet, &Global(), Name("white").index), Tessary::kTexEnvDim2D);
    EXPECT_EQ(PropertySheet::FindTextureDimension(&m_Sheet, &Global(), Name("_NoSuchTex").index), -1);
}

TEST_F(PropertySheetTest, TexturePropertiesGetCompanionVectors)
{
    // The reference stays valid while more properties are added, because std::map does not move
    // its entries.
    PropertySheet::TextureProperty& main = m_Sheet.GetOrCreateTextureProperty(Name("_MainTex"));
    const PropertySheet::Vectors& vectors = m_Sheet.GetVectorsMap();
    ASSERT_EQ(vectors.count(Name("_MainTex_ST").index), 1u);
    ASSERT_EQ(vectors.count(Name("_MainTex_TexelSize").index), 1u);
    ASSERT_EQ(vectors.count(Name("_MainTex_HDR").index), 1u);
    // The address matters as much as the value: the companion must be the map's own entry, so that
    // a write through either is seen by both.
    EXPECT_EQ(main.scaleOffsetValue, &vectors.at(Name("_MainTex_ST").index));
    EXPECT_EQ(*main.scaleOffsetValue, Vector4f(1, 1, 0, 0));
    EXPECT_EQ(*main.texelSizeValue, Vector4f(1, 1, 1, 1));
    EXPECT_EQ(*main.hdrDecodeValue, Vector4f(1, 0, 1, 7));  // the table's plain-texture values
    EXPECT_EQ(main.texEnv->GetOwnerSheet(), &m_Sheet);
    // No Init call has restricted this property, so a newly created one accepts any dimension.
    EXPECT_EQ(main.texEnv->GetPropertyDimension(), Tessary::kTexEnvDimAny);

    // "white_TexelSize" and "white_HDR" are built-in vectors: no sheet entries for them.
    PropertySheet::TextureProperty& white = m_Sheet.GetOrCreateTextureProperty(Name("white"));
    // These companions point at the device's vectors, so a write through them changes the built-in
    // value itself. "white_ST" is not a built-in name and therefore gets an entry in the sheet.
    EXPECT_EQ(white.texelSizeValue, &m_Scope.Builtins().GetWritableVectorParam(kShaderVecWhiteTexelSize));
    EXPECT_EQ(white.hdrDecodeValue, &m_Scope.Builtins().GetWritableVectorParam(kShaderVecWhiteHDR));
    EXPECT_EQ(vectors.count(Name("white_TexelSize").index), 0u);
    EXPECT_EQ(vectors.count(Name("white_ST").index), 1u);

    // A companion set before the texture keeps its value.
    m_Sheet.SetVector(Name("_BumpMap_ST"), Vector4f(2, 3, 4, 5));
    // Creating the companions inserts a starting value only where the name is missing; otherwise
    // this would read (1, 1, 0, 0).
    EXPECT_EQ(*m_Sheet.GetOrCreateTextureProperty(Name("_BumpMap")).scaleOffsetValue, Vector4f(2, 3, 4, 5));
}

TEST_F(PropertySheetTest, HasPropertyLooksAtEveryKind)
{
    m_Sheet.SetBuffer(Name("_BufferOnly"), 3);
    m_Sheet.SetMatrix(Name("_MatrixOnly"), Filled(0.0f));
    m_Sheet.SetVectorComponent(Name("_VectorOnly"), 2, 4.0f);
    // Setting null still creates the property and its three companions, which is why the size
    // below counts four vectors.
    m_Sheet.SetTexture(Name("_TextureOnly"), nullptr);
    for (const char* name : {"_BufferOnly", "_MatrixOnly", "_VectorOnly", "_TextureOnly"})
        EXPECT_TRUE(m_Sheet.HasProperty(Name(name))) << name;
    EXPECT_FALSE(m_Sheet.HasProperty(Name("_NeverSet")));
    // Writing one component of a missing vector leaves the other three at 0.
    EXPECT_EQ(m_Sheet.GetVectorsMap().at(Name("_VectorOnly").index), Vector4f(0, 0, 4, 0));
    // 3 companions of the texture + the vector; 1 matrix, 1 texture, 1 buffer.
    EXPECT_EQ(m_Sheet.GetMemoryUsage(), 168 + 20 * 4 + 68 + 36 + 12);
    m_Sheet.SetFloat(Name("_Gloss"), 1.0f);
    m_Sheet.AddGammaProperty(Name("_Gloss"));
    EXPECT_TRUE(m_Sheet.IsGammaProperty(Name("_Gloss")));
    EXPECT_FALSE(m_Sheet.IsGammaProperty(Name("_MatrixOnly")));
    // The float and its gamma mark together add 16 to the earlier 364, which makes 380.
    EXPECT_EQ(m_Sheet.GetMemoryUsage(), 168 + 8 * 2 + 20 * 4 + 68 + 36 + 12);
}

TEST_F(PropertySheetTest, SetTextureFillsCompanionsAndRegistersWithTheTexture)
{
    FakeTexture& texture = MakeTexture(77, Tessary::kTexEnvDim2D, 64, 32);
    // The texture's UV scale multiplies the property's own scale but not its offset: (2 * 0.5, 3 *
    // 0.25) gives (1, 0.75), while (0.1, 0.2) passes through unchanged.
    texture.desc.uvScaleX = 0.5f;
    texture.desc.uvScaleY = 0.25f;
    texture.desc.mipBias = -0.5f;
    // Differs from the width of 64 to show which is used where: the texel size keeps 1/64 in x and
    // reports 60 in z.
    texture.desc.dataWidth = 60;
    texture.desc.usageMode = 2;
    texture.desc.colorSpace = 1;

    m_Sheet.SetTextureWithPlacement(Name("_MainTex"), texture.AsTexture(), 2.0f, 3.0f, 0.1f, 0.2f);
    const PropertySheet::TextureProperty& main = m_Sheet.GetTexEnvsMap().at(Name("_MainTex").index);
    const TexEnv& env = *main.texEnv;
    EXPECT_EQ(env.GetTexture(), 77);
    EXPECT_EQ(env.GetBindTexture(), 77);
    EXPECT_EQ(env.GetTextureDimension(), Tessary::kTexEnvDim2D);
    EXPECT_EQ(env.GetMipBias(), -0.5f);
    EXPECT_EQ(*main.texelSizeValue, Vector4f(1.0f / 64, 1.0f / 32, 60, 32));
    // Gamma colour space: the colour-space mode does not reach the decode values.
    EXPECT_EQ(*main.hdrDecodeValue, Vector4f(3, 0, 1, 7));
    EXPECT_EQ(*main.scaleOffsetValue, Vector4f(1.0f, 0.75f, 0.1f, 0.2f));
    ASSERT_EQ(texture.users.size(), 1u);
    EXPECT_EQ(texture.users[0], &env);
    EXPECT_EQ(env.GetRegisteredTexture(), texture.AsTexture());

    // The texture's UV scale changes: the "_ST" companion follows and the sheet is marked changed.
    const uint32_t changes = m_Sheet.GetChangeCount();
    // Calls the environment through the texture's user list, the path by which a texture can reach
    // the sheets that use it. The scale is worked out again from the property's own (2, 3), not
    // from the earlier product.
    texture.users[0]->SetTextureScale(1.0f, 1.0f);
    EXPECT_EQ(*main.scaleOffsetValue, Vector4f(2.0f, 3.0f, 0.1f, 0.2f));
    // Only growth is required, since holders compare counts and one change may be marked more than
    // once.
    EXPECT_GT(m_Sheet.GetChangeCount(), changes);

    // Unbinding leaves the texture's list and resets the companions.
    m_Sheet.SetTexture(Name("_MainTex"), nullptr);
    EXPECT_TRUE(texture.users.empty());
    EXPECT_EQ(env.GetTexture(), 0);
    EXPECT_EQ(*main.texelSizeValue, Vector4f(1, 1, 1, 1));
    EXPECT_EQ(*main.hdrDecodeValue, Vector4f(1, 0, 1, 7));
    // The property's own scale and offset survive unbinding; the texel size and decode values go
    // back to their starting values.
    EXPECT_EQ(*main.scaleOffsetValue, Vector4f(2.0f, 3.0f, 0.1f, 0.2f));
}

TEST_F(PropertySheetTest, DimensionMismatchIsReportedOnceAndTheBindingStays)
{
    FakeTexture& cube = MakeTexture(90, Tessary::kTexEnvDimCube, 8, 8);
    // Restricts the property to 2D before the cube map is assigned; without this it would accept
    // any dimension and report nothing.
    m_Sheet.GetOrCreateTextureProperty(Name("_Albedo")).texEnv->Init(nullptr, Tessary::kTexEnvDim2D);
    LogCapture capture;
    m_Sheet.SetTexture(Name("_Albedo"), cube.AsTexture());
    const std::string log = capture.Stop();
    EXPECT_EQ(LogCapture::CountOccurrences(
                  log, "Error assigning cubemap texture to 2D texture property '_Albedo': Dimensions must match"),
              1);
    // Counting the shorter phrase as well catches a second report that names the property or
    // dimensions differently.
    EXPECT_EQ(LogCapture::CountOccurrences(log, "Dimensions must match"), 1);
    int32_t source = -1;
    // The mismatch is reported, but the cube is bound all the same: a lookup for a cube finds
    // texture 90 although the property was declared as 2D.
    EXPECT_EQ(PropertySheet::FindForProgram(&m_Sheet, nullptr, Name("_Albedo").index, Tessary::kTexEnvDimCube, source)
                  ->GetTexture(),
              90);

    // A property of any dimension takes every texture silently.
    LogCapture quiet;
    m_Sheet.SetTexture(Name("_Anything"), cube.AsTexture());
    EXPECT_EQ(quiet.Stop().find("Dimensions"), std::string::npos);
}

TEST_F(PropertySheetTest, ScaleAndOffsetWritersUpdateTheirHalfOfTheCompanion)
{
    m_Sheet.SetRawTexture(Name("_Grab"), 12, 256, 128, 1.0f / 256, 1.0f / 128, 0.5f, 2.0f);
    const PropertySheet::TextureProperty& grab = m_Sheet.GetTexEnvsMap().at(Name("_Grab").index);
    EXPECT_EQ(grab.texEnv->GetTextureDimension(), Tessary::kTexEnvDim2D);
    EXPECT_EQ(*grab.texelSizeValue, Vector4f(1.0f / 256, 1.0f / 128, 256, 128));
    // The last two arguments above scale the property's own scale, still at its initial 1, so the
    // companion holds (0.5, 2) and the offset stays 0.
    EXPECT_EQ(*grab.scaleOffsetValue, Vector4f(0.5f, 2.0f, 0, 0));

    m_Sheet.SetTextureScale(Name("_Grab"), 3.0f, 4.0f);
    // The new scale replaces the old one and is multiplied by the same texel scale again: 3 * 0.5
    // and 4 * 2.
    EXPECT_EQ(*grab.scaleOffsetValue, Vector4f(1.5f, 8.0f, 0, 0));
    m_Sheet.SetTextureOffset(Name("_Grab"), 0.25f, 0.75f);
    EXPECT_EQ(*grab.scaleOffsetValue, Vector4f(1.5f, 8.0f, 0.25f, 0.75f));
    // Component 1 is the y scale, so 1 becomes 2 in the companion. Component 2 is the x offset and
    // is stored as given.
    m_Sheet.SetTextureScaleOffsetComponent(Name("_Grab"), 1, 1.0f);
    m_Sheet.SetTextureScaleOffsetComponent(Name("_Grab"), 2, -1.0f);
    EXPECT_EQ(*grab.scaleOffsetValue, Vector4f(1.5f, 2.0f, -1.0f, 0.75f));
    // The environment keeps the scale as it was set, 1, while the companion holds the product, 2.
    EXPECT_EQ(grab.texEnv->GetScaleY(), 1.0f);
    EXPECT_EQ(grab.texEnv->GetOffsetX(), -1.0f);

    m_Sheet.SetRawTexture(Name("_Grab"), 0, 0, 0, 0, 0, 1, 1);
    EXPECT_EQ(grab.texEnv->GetTexture(), 0);
    EXPECT_EQ(*grab.texelSizeValue, Vector4f(1, 1, 1, 1));
}

TEST_F(PropertySheetTest, CopiesOwnTheirEnvironmentsAndCompanions)
{
    FakeTexture& texture = MakeTexture(5, Tessary::kTexEnvDim2D, 4, 4);
    m_Sheet.SetFloat(Name("_Cutoff"), 0.5f);
    m_Sheet.SetMatrix(Name("_Warp"), Filled(1.0f));
    m_Sheet.SetBuffer(Name("_Points"), 8);
    m_Sheet.AddGammaProperty(Name("_Cutoff"));
    m_Sheet.SetTextureWithPlacement(Name("_MainTex"), texture.AsTexture(), 2.0f, 2.0f, 0.5f, 0.0f);

    // Made on the heap because the test drops it with Release, which must be given the same memory
    // label.
    PropertySheet* copy = VexilNew<PropertySheet>(kMemShader, m_Sheet);
    EXPECT_EQ(copy->GetFloatsMap(), m_Sheet.GetFloatsMap());
    EXPECT_EQ(copy->GetBuffersMap(), m_Sheet.GetBuffersMap());
    EXPECT_TRUE(copy->IsGammaProperty(Name("_Cutoff")));
    EXPECT_EQ(copy->GetMatricesMap().at(Name("_Warp").index)[15], 16.0f);

    const PropertySheet::TextureProperty& original = m_Sheet.GetTexEnvsMap().at(Name("_MainTex").index);
    const PropertySheet::TextureProperty& cloned = copy->GetTexEnvsMap().at(Name("_MainTex").index);
    // A sheet owns its environments, so a shared pointer here would have two owners; the test
    // stops before relying on it.
    ASSERT_NE(cloned.texEnv, original.texEnv);
    EXPECT_EQ(cloned.texEnv->GetOwnerSheet(), copy);
    EXPECT_EQ(cloned.texEnv->GetTexture(), 5);
    EXPECT_EQ(cloned.texEnv->GetScaleX(), 2.0f);
    EXPECT_EQ(cloned.scaleOffsetValue, &copy->GetVectorsMap().at(Name("_MainTex_ST").index));
    // The environment writes its scale and offset to this target. Were it still the original's
    // vector, changing the copy would alter the original sheet.
    EXPECT_EQ(cloned.texEnv->GetScaleOffsetTarget(), cloned.scaleOffsetValue);
    EXPECT_EQ(*cloned.scaleOffsetValue, Vector4f(2.0f, 2.0f, 0.5f, 0.0f));
    // The clone registers with the texture in its own right, so both environments hear of texture
    // changes.
    EXPECT_EQ(texture.users.size(), 2u);

    // The copy's companions are its own.
    m_Sheet.SetTextureOffset(Name("_MainTex"), 0.0f, 0.0f);
    EXPECT_EQ(*cloned.scaleOffsetValue, Vector4f(2.0f, 2.0f, 0.5f, 0.0f));

    // Dropping the copy takes its environment off the texture's list and keeps the original's index right.
    copy->Release(kMemShader);
    ASSERT_EQ(texture.users.size(), 1u);
    EXPECT_EQ(texture.users[0], original.texEnv);
    // The index is the environment's place in the texture's list, so it must still match once
    // another user has left. The detach that follows then empties the list.
    EXPECT_EQ(original.texEnv->GetRegistrationIndex(), 0);
    m_Sheet.DetachTextures();
    EXPECT_TRUE(texture.users.empty());
    // Detaching ends the registration but does not delete the environment, which can still be read
    // here.
    EXPECT_EQ(original.texEnv->GetRegisteredTexture(), nullptr);
}

}  // namespace

}  // namespace PropertySheetTestsFile
