/*
 * Exercises the block through its public calls: the layout that appending produces, replacement in
 * place, rejected shapes, colour conversion, hashing and borrowed storage. Most tests build a
 * block, read it back by name and compare the entry list or the raw buffer with worked-out
 * numbers. Linear colour space is switched on through a scoped hook, and reported errors are read
 * from a log capture.
 */
#include "Runtime/Shaders/MaterialPropertyBlock.h"

#include "Runtime/Foundation/ColorSpace.h"
#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Interning the same text again gives the same ID, so tests call this freely both to store and to
// look up.
FastPropertyName Name(const char* text) { return FastPropertyName::FromString(text); }

// Must equal the message in the implementation word for word, because the captured log is searched
// for it.
const char kShapeMismatch[] = "The material property is different from already stored property.";

int LinearColorSpace() { return kLinearColorSpace; }

// Makes linear colour space active for its lifetime, and the destructor ends that even when an
// ASSERT leaves the test early. It clears the hook rather than restoring an earlier one, so these
// scopes must not be nested.
class LinearColorSpaceScope {
public:
    LinearColorSpaceScope() { SetActiveColorSpaceHook(&LinearColorSpace); }
    ~LinearColorSpaceScope() { SetActiveColorSpaceHook(nullptr); }
};

TEST(MaterialPropertyBlock, EntriesAndValuesAreLaidOutInInsertionOrder)
{
    MaterialPropertyBlock block;
    Matrix4x4f matrix;
    // Each element equals its own index, so reading 15 at position 15 later shows that the whole
    // matrix arrived.
    for (int i = 0; i < 16; ++i)
        matrix[i] = float(i);
    block.AddFloat(Name("_Cutoff"), 0.5f);
    block.AddVector(Name("_Tint"), Vector4f(1, 2, 3, 4));
    block.AddMatrix(Name("_Warp"), matrix);
    block.AppendTexture(Name("_MainTex"), 4, 0x123456789ABCDEF0ull);

    struct Expected {
        const char* name;
        int rows, cols, dimension, arraySize, offset;
    };
    // Offsets are running sums of the value sizes: 0, then 0 + 1 = 1, 1 + 4 = 5 and 5 + 16 = 21.
    // The handle takes two more floats, which makes the 23 checked below.
    const Expected kExpected[] = {
        {"_Cutoff", 1, 1, 0, 1, 0},
        {"_Tint", 1, 4, 0, 1, 1},
        {"_Warp", 4, 4, 0, 1, 5},
        {"_MainTex", 1, 1, 4, 2, 21},
    };
    const dynamic_array<MaterialPropertyBlock::Property>& properties = block.GetProperties();
    // An ASSERT, since the loop and the later checks index four entries.
    ASSERT_EQ(properties.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(kExpected[i].name);
        EXPECT_EQ(properties[i].nameIndex, Name(kExpected[i].name).index);
        EXPECT_EQ(properties[i].rows, kExpected[i].rows);
        EXPECT_EQ(properties[i].cols, kExpected[i].cols);
        EXPECT_EQ(properties[i].texDim, kExpected[i].dimension);
        EXPECT_EQ(properties[i].arraySize, kExpected[i].arraySize);
        EXPECT_EQ(properties[i].offset, kExpected[i].offset);
    }
    // Entries double from one; the buffer is exactly as long as the values.
    EXPECT_EQ(properties.capacity(), 4u);
    EXPECT_EQ(block.GetBuffer().size(), 23u);
    EXPECT_EQ(block.GetBuffer().capacity(), 23u);
    EXPECT_EQ(*block.GetFloat(Name("_Cutoff")), 0.5f);
    EXPECT_EQ(block.GetVector(Name("_Tint"))[3], 4.0f);
    EXPECT_EQ(block.FindProperty(Name("_Warp"), 4, 4)[15], 15.0f);
    EXPECT_EQ(MaterialPropertyBlock::GetTextureHandle(properties[3], block.GetBuffer().data()), 0x123456789ABCDEF0ull);
    // Replaces the handle in the same two floats, so entry 3 keeps its place and only its
    // dimension changes.
    block.SetTexture(Name("_MainTex"), 2, 77);
    EXPECT_EQ(MaterialPropertyBlock::GetTextureHandle(properties[3], block.GetBuffer().data()), 77u);
    EXPECT_EQ(properties[3].texDim, 2);
}

TEST(MaterialPropertyBlock, SettersReplaceTheFirstEntryOfTheSameShapeOrAppend)
{
    MaterialPropertyBlock block;
    // The name is new, so a vector of zeros is appended with only component 2 set.
    block.SetVectorComponent(Name("_Offsets"), 4, 2, 9.0f);
    const float* offsets = block.GetVector(Name("_Offsets"));
    ASSERT_NE(offsets, nullptr);
    EXPECT_EQ(Vector4f(offsets[0], offsets[1], offsets[2], offsets[3]), Vector4f(0, 0, 9, 0));
    // This time the entry exists with the same shape, so one float is overwritten and the count
    // stays at 1.
    block.SetVectorComponent(Name("_Offsets"), 4, 0, 1.0f);
    EXPECT_EQ(block.GetVector(Name("_Offsets"))[0], 1.0f);
    EXPECT_EQ(block.GetProperties().size(), 1u);

    block.SetFloat(Name("_Gloss"), 0.25f);
    block.SetFloat(Name("_Gloss"), 0.75f);
    EXPECT_EQ(*block.GetFloat(Name("_Gloss")), 0.75f);
    block.SetTexture(Name("_Detail"), 2, 5);
    // One entry each for _Offsets, _Gloss and _Detail: the second SetFloat added none.
    EXPECT_EQ(block.GetProperties().size(), 3u);

    // The same name twice: both kept, lookups answer the first; another shape of the name is skipped.
    block.AddVector(Name("_Offsets"), Vector4f(5, 5, 5, 5));
    block.AddFloat(Name("_Offsets"), 3.0f);
    EXPECT_EQ(block.GetVector(Name("_Offsets"))[0], 1.0f);
    EXPECT_EQ(*block.GetFloat(Name("_Offsets")), 3.0f);
    EXPECT_EQ(block.GetFloat(Name("_NotThere")), nullptr);
}

TEST(MaterialPropertyBlock, AShapeMismatchIsReportedAndChangesNothing)
{
    MaterialPropertyBlock block;
    block.AddVector(Name("_Tint"), Vector4f(1, 2, 3, 4));
    block.AddFloat(Name("_Cutoff"), 0.5f);
    // A copy, because the setters work in place and would change a mere reference along with the
    // block.
    const std::vector<float> before(block.GetBuffer().begin(), block.GetBuffer().end());

    struct Case {
        const char* what;
        void (*set)(MaterialPropertyBlock&);
    };
    // The first, second and fourth cases fail on the column count (1 against 4, 2 against 4, 4
    // against 1). The third has matching rows and columns and is caught by arraySize alone, 1
    // against 2.
    const Case kCases[] = {
        {"float on a vector", [](MaterialPropertyBlock& b) { b.SetFloat(Name("_Tint"), 7.0f); }},
        {"two columns on four", [](MaterialPropertyBlock& b) { b.SetVectorComponent(Name("_Tint"), 2, 0, 7.0f); }},
        {"texture on a float", [](MaterialPropertyBlock& b) { b.SetTexture(Name("_Cutoff"), 2, 7); }},
        {"texture on a vector", [](MaterialPropertyBlock& b) { b.SetTexture(Name("_Tint"), 2, 7); }},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        // A fresh capture for each case, so the count of one belongs to that case.
        LogCapture capture;
        c.set(block);
        EXPECT_EQ(LogCapture::CountOccurrences(capture.Stop(), kShapeMismatch), 1);
        EXPECT_EQ(std::vector<float>(block.GetBuffer().begin(), block.GetBuffer().end()), before);
        EXPECT_EQ(block.GetProperties().size(), 2u);
    }
}

TEST(MaterialPropertyBlock, ColoursGoLinearInLinearColorSpaceAndComeBack)
{
    const ColorRGBAf color(0.5f, 0.02f, 1.0f, 0.5f);
    {
        // Runs before the hook is installed, so the colour is stored unconverted.
        MaterialPropertyBlock gamma;
        gamma.AddColor(Name("_Color"), color);
        EXPECT_EQ(gamma.GetVector(Name("_Color"))[0], 0.5f);
    }
    LinearColorSpaceScope linear;
    MaterialPropertyBlock block;
    block.AddColor(Name("_Color"), color);
    const float* stored = block.GetVector(Name("_Color"));
    // The sRGB curve gives ((0.5 + 0.055) / 1.055)^2.4, about 0.214. The next component, 0.02, is
    // below the curve's threshold and takes the straight part, a division by 12.92.
    EXPECT_NEAR(stored[0], 0.21404114f, 1e-6f);
    EXPECT_NEAR(stored[1], 0.02f / 12.92f, 1e-7f);
    EXPECT_EQ(stored[2], 1.0f);
    EXPECT_EQ(stored[3], 0.5f);

    ColorRGBAf back;
    ASSERT_TRUE(block.GetColor(Name("_Color"), back));
    // The tolerance is wider than above because the value has been through both conversions.
    EXPECT_NEAR(back.r, color.r, 1e-4f);
    EXPECT_NEAR(back.g, color.g, 1e-4f);
    EXPECT_NEAR(back.b, color.b, 1e-4f);
    EXPECT_EQ(back.a, color.a);
    EXPECT_FALSE(block.GetColor(Name("_NoColor"), back));

    // Every component converts, alpha too.
    block.SetColorComponent(Name("_Fade"), 4, 3, 0.5f);
    EXPECT_NEAR(block.GetVector(Name("_Fade"))[3], 0.21404114f, 1e-6f);
}

TEST(MaterialPropertyBlock, TheHashCoversValuesOnly)
{
    MaterialPropertyBlock empty;
    EXPECT_EQ(empty.ComputeHash(), 0xe37c4f59u);
    EXPECT_EQ(MaterialPropertyBlock::GetEmptyHash(), 0xe37c4f59u);

    MaterialPropertyBlock a, b;
    a.AddVector(Name("_Tint"), Vector4f(1, 2, 3, 4));
    b.AddFloat(Name("_X"), 1.0f);
    b.AddFloat(Name("_Y"), 2.0f);
    // The first four floats equal those of the other block, so the hashes differ only through the
    // two trailing zeros and the length.
    b.AddVector(Name("_Z"), Vector4f(3, 4, 0, 0));  // six floats: a different buffer
    EXPECT_EQ(a.ComputeHash(), 0xea49f8a0u);
    EXPECT_EQ(a.GetHash(), 0xea49f8a0u);
    EXPECT_NE(b.ComputeHash(), a.GetHash());

    MaterialPropertyBlock renamed;
    renamed.AddVector(Name("_Other"), Vector4f(1, 2, 3, 4));
    // Equal hashes therefore do not prove that two blocks set the same properties.
    EXPECT_EQ(renamed.ComputeHash(), a.GetHash());

    a.Clear();
    // Clear stores the empty hash itself; no ComputeHash call is needed.
    EXPECT_EQ(a.GetHash(), 0xe37c4f59u);
    EXPECT_TRUE(a.GetProperties().empty());
}

TEST(MaterialPropertyBlock, BorrowedArraysAreReadInPlaceAndNeverFreed)
{
    // The last number of each entry is its offset: the float takes values[0] and the vector
    // values[1] to values[4].
    MaterialPropertyBlock::Property properties[2] = {
        {Name("_A").index, 1, 1, 0, 0, 1, 0},
        {Name("_B").index, 1, 4, 0, 0, 1, 1},
    };
    float values[5] = {0.5f, 1, 2, 3, 4};
    {
        MaterialPropertyBlock block(properties, 2, values, 5);
        EXPECT_FALSE(block.GetProperties().owns_data());
        // Comparing addresses, not contents, shows that the block made no copy.
        EXPECT_EQ(block.GetVector(Name("_B")), values + 1);
        block.SetFloat(Name("_A"), 0.75f);  // writes through
        EXPECT_EQ(values[0], 0.75f);
    }
    {
        // Growing copies into the block's own storage; the caller's arrays keep their contents.
        MaterialPropertyBlock block(properties, 2, values, 5);
        // A sixth float does not fit in the five borrowed ones, which forces the copy.
        block.AddFloat(Name("_C"), 9.0f);
        EXPECT_TRUE(block.GetBuffer().owns_data());
        EXPECT_EQ(*block.GetFloat(Name("_C")), 9.0f);
        EXPECT_EQ(block.GetVector(Name("_B"))[3], 4.0f);
    }
    // Read after both blocks are destroyed, so it also covers what their destructors do to
    // borrowed arrays.
    EXPECT_EQ(values[4], 4.0f);
    EXPECT_EQ(properties[1].offset, 1);
}

}  // namespace
