/*
 * Checks how shader property names become integer IDs and how IDs turn back into names. Built-in
 * names map to fixed IDs whose top bits give the group, other names take the next non-negative ID,
 * and a 28-bit hash finds names interned earlier. The tests share one static name table, so each
 * uses names of its own where it depends on a name being new.
 */
#include "Runtime/Shaders/FastPropertyName.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

TEST(FastPropertyName, BuiltinNamesCarryTheirGroupAndIndex)
{
    struct Case {
        const char* name;
        uint32_t id;
        const char* canonical;
    };
    // The top two bits pick the group: 01 is a vector, 10 a matrix, 11 a texture. The rest is the
    // index, so 0xC0000007 is texture 7. Aliases share an ID and one spelling comes back:
    // vexil_World2Shadow and vexil_World2Shadow0 both give 0x80000005, and vexil_World2Shadow3 is
    // 5 + 3 = 8.
    const Case kCases[] = {
        {"vexil_MatrixV", 0x80000000u, "vexil_MatrixV"},
        {"white", 0xC0000000u, "white"},
        {"bump", 0xC0000007u, "bump"},
        {"_Time", 0x40000044u, "_Time"},
        {"_glesFFColor", 0x4000009Bu, "_glesFFColor"},
        {"glstate_light2_position", 0x4000000Au, "vexil_LightPosition2"},
        {"glstate_light3_spotDirection", 0x40000013u, "vexil_SpotDirection3"},
        {"vexil_World2Shadow", 0x80000005u, "_World2Shadow"},
        {"vexil_World2Shadow0", 0x80000005u, "_World2Shadow"},
        {"vexil_World2Shadow3", 0x80000008u, "_World2Shadow3"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const FastPropertyName name = FastPropertyName::FromString(c.name);
        // Matrix and texture IDs are negative as int32_t while vector IDs are positive, so the
        // comparison is unsigned.
        EXPECT_EQ(uint32_t(name.index), c.id);
        EXPECT_TRUE(name.IsBuiltin());
        EXPECT_STREQ(FastPropertyName::NameOf(name.index), c.canonical);
    }
    EXPECT_TRUE(FastPropertyName::FromString("_Time").IsBuiltinVector());
    EXPECT_TRUE(FastPropertyName::FromString("vexil_MatrixV").IsBuiltinMatrix());
    EXPECT_TRUE(FastPropertyName::FromString("white").IsBuiltinTexture());
    EXPECT_EQ(FastPropertyName::FromString("blackCube").BuiltinIndex(), 8);
}

TEST(FastPropertyName, OtherNamesCountUpAndKeepTheirIDs)
{
    const FastPropertyName first = FastPropertyName::FromString("_SequentialTestA");
    const FastPropertyName second = FastPropertyName::FromString("_SequentialTestB");
    EXPECT_GE(first.index, 0);
    // Holds only if neither name was interned before this test.
    EXPECT_EQ(second.index, first.index + 1);
    EXPECT_EQ(FastPropertyName::FromString("_SequentialTestA"), first);
    EXPECT_FALSE(first.IsBuiltin());
    EXPECT_STREQ(first.GetName(), "_SequentialTestA");

    // Differs from a built-in only in case; instance matrices have no built-in form.
    for (const char* name : {"White", "glstate_matrix_mvp"}) {
        SCOPED_TRACE(name);
        const FastPropertyName other = FastPropertyName::FromString(name);
        EXPECT_GE(other.index, 0);
        EXPECT_FALSE(other.IsBuiltin());
        EXPECT_STREQ(other.GetName(), name);
    }
}

TEST(FastPropertyName, UnknownIDsNameThemselvesNoninit)
{
    EXPECT_STREQ(FastPropertyName::NameOf(-1), "<noninit>");
    const FastPropertyName last = FastPropertyName::FromString("_NoninitTestLast");
    // The name just interned has the highest ID so far, so the next one is unassigned.
    EXPECT_STREQ(FastPropertyName::NameOf(last.index + 1), "<noninit>");
    // Index 180 of the vector group has no name: group bits alone do not make an ID known.
    EXPECT_STREQ(FastPropertyName::NameOf(int32_t(0x40000000u | 180)), "<noninit>");
    EXPECT_FALSE(FastPropertyName().IsValid());
}

TEST(FastPropertyName, HashIsTheLow28BitsOfTheCRC32)
{
    EXPECT_EQ(FastPropertyName::HashName("_Color"), 0x0DAF8B71u);
    EXPECT_EQ(FastPropertyName::HashName("_MainTex"), 0x0D6A83C9u);
    EXPECT_EQ(FastPropertyName::HashName(""), 0u);
}

TEST(FastPropertyName, FromHashFindsOnlyInternedNames)
{
    const FastPropertyName color = FastPropertyName::FromString("_Color");
    EXPECT_EQ(FastPropertyName::FromHash(FastPropertyName::HashName("_Color")), color.index);
    // A built-in table entry is not found until something interned it.
    EXPECT_EQ(FastPropertyName::FromHash(FastPropertyName::HashName("vexil_SpecCube1_ProbePosition")), -1);
    const FastPropertyName probe = FastPropertyName::FromString("vexil_SpecCube1_ProbePosition");
    EXPECT_EQ(FastPropertyName::FromHash(FastPropertyName::HashName("vexil_SpecCube1_ProbePosition")), probe.index);
}

TEST(FastPropertyName, CleanupNeverReusesIDs)
{
    const FastPropertyName before = FastPropertyName::FromString("_CleanupTestBefore");
    FastPropertyName::Cleanup();
    EXPECT_EQ(FastPropertyName::FromHash(FastPropertyName::HashName("_CleanupTestBefore")), -1);
    const FastPropertyName after = FastPropertyName::FromString("_CleanupTestAfter");
    // Numbering continues across a cleanup, so an ID held from before cannot come to mean another
    // name.
    EXPECT_GT(after.index, before.index);
    EXPECT_STREQ(after.GetName(), "_CleanupTestAfter");
    EXPECT_EQ(uint32_t(FastPropertyName::FromString("_Time").index), 0x40000044u);
}

}  // namespace
