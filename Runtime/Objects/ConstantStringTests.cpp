#include "Runtime/Objects/ConstantString.h"
#include "Runtime/Serialization/CommonString.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

TEST(ConstantString, CommonNamesShareTheTableAndCostNothing)
{
    ConstantString name("m_Name", kMemBaseObject);
    EXPECT_FALSE(name.IsHeapString());
    EXPECT_TRUE(IsCommonStringPointer(name.c_str()));
    EXPECT_STREQ(name.c_str(), "m_Name");
    EXPECT_EQ(name.GetRefCount(), 0u);
    ConstantString copy(name);
    EXPECT_EQ(copy.c_str(), name.c_str());
    name.Release();
    name.Release();  // releasing a common string any number of times is harmless
    EXPECT_EQ(name.c_str(), nullptr);
    EXPECT_STREQ(copy.c_str(), "m_Name");

    // A text equal to a common name, lying elsewhere, still gets the common copy; a different case does not.
    const std::string heapInt = "int";
    EXPECT_EQ(FindCommonString(heapInt.c_str()), CommonString(kCommonStringInt));
    EXPECT_EQ(FindCommonString("Int"), nullptr);
    ConstantString type(heapInt.c_str(), kMemBaseObject);
    EXPECT_EQ(type.c_str(), CommonString(kCommonStringInt));

    ConstantString empty;
    EXPECT_STREQ(empty.c_str(), "");
    EXPECT_FALSE(empty.IsHeapString());
    type.InitEmpty();
    EXPECT_EQ(type.c_str(), empty.c_str());
    EXPECT_TRUE(type == "");
}

TEST(ConstantString, OtherTextsShareOneCountedBlock)
{
    ConstantString cube("Cube", kMemBaseObject);
    EXPECT_TRUE(cube.IsHeapString());
    EXPECT_EQ(cube.GetRefCount(), 1u);
    {
        ConstantString copy(cube);
        EXPECT_EQ(copy.c_str(), cube.c_str());
        EXPECT_EQ(cube.GetRefCount(), 2u);
        ConstantString assigned;
        assigned = copy;
        EXPECT_EQ(cube.GetRefCount(), 3u);
        ConstantString& alias = assigned;
        assigned = alias;  // self-assignment keeps the count
        EXPECT_EQ(cube.GetRefCount(), 3u);
    }
    EXPECT_EQ(cube.GetRefCount(), 1u);
    // Two equal texts assigned separately are two blocks, equal as texts.
    ConstantString other("Cube", kMemBaseObject);
    EXPECT_NE(other.c_str(), cube.c_str());
    EXPECT_TRUE(other == cube);
    EXPECT_FALSE(other == "cube");
    // Re-assigning drops the old block (leak-checked under the sanitizers).
    other.Assign("Sphere", kMemString);
    EXPECT_STREQ(other.c_str(), "Sphere");
    other.Copy(cube);
    EXPECT_EQ(cube.GetRefCount(), 2u);
}

// A 16-bit count sharing its word with the label would wrap after 65,535 copies and free the block (with a
// label corrupted by the carry) while copies still point at it.
TEST(ConstantString, ManyCopiesNeitherWrapTheCountNorCorruptTheBlock)
{
    ConstantString original("a name copied very often", kMemBaseObject);
    std::vector<ConstantString> copies(70000, original);
    EXPECT_EQ(original.GetRefCount(), 70001u);
    copies.clear();
    EXPECT_EQ(original.GetRefCount(), 1u);
    EXPECT_STREQ(original.c_str(), "a name copied very often");
}

TEST(ConstantString, CopiesAndReleasesOnManyThreads)
{
    ConstantString shared("shared between threads", kMemBaseObject);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&shared] {
            for (int i = 0; i < 20000; ++i) {
                ConstantString copy(shared);
                ConstantString second;
                second.Copy(copy);
                EXPECT_EQ(second.c_str()[0], 's');
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(shared.GetRefCount(), 1u);
}
