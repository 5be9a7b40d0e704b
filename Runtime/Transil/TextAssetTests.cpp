// TextAsset: its stored layout in every transfer kind, bytes with zeros kept, and absent fields kept.
#include "Runtime/Transil/TextAsset.h"
#include "Runtime/Transil/TestSupport/TransilTestSupport.h"
#include "Runtime/Transil/TransilScript.h"

#include "Runtime/Objects/TypeTreeGeneration.h"
#include "Runtime/Serialization/TypeTree.h"

#include <gtest/gtest.h>

namespace TextAssetTestsFile {

using namespace TransilTest;
using ManagerTest::StreamBuilder;

namespace {
// The explicit length is needed: built from the bare literal, the string would end at the first
// zero and hold just "a".
const std::string kBytesWithZeros("a\0b\0c", 5);  // 5 bytes: 3 of padding follow
}

TEST_F(TransilEngineTest, TextAssetStoresItsTextThenItsPathEachAligned)
{
    TextAsset* asset = Make<TextAsset>();
    EXPECT_EQ(asset->GetClassID(), 49);
    EXPECT_EQ(GetBaseClassID(49), NamedObject::GetClassIDStatic());
    EXPECT_EQ(asset->GetScriptClassName(), "");
    asset->SetName("notes");
    EXPECT_TRUE(asset->SetScriptTextAndProcess(kBytesWithZeros));
    asset->SetPathName("abcdefgh");  // 8 bytes: no padding
    const std::vector<UInt8> bytes = ManagerTest::WriteObject(*asset);
    EXPECT_EQ(bytes, StreamBuilder(false).String("notes").String(kBytesWithZeros).String("abcdefgh").Bytes());
    // Each string is a 4-byte count plus its bytes padded to 4: "notes" takes 4 + 8, the 5 script
    // bytes 4 + 8 and the 8-byte path 4 + 8, 36 in all.
    EXPECT_EQ(bytes.size(), size_t(4 + 8 + 4 + 8 + 4 + 8));

    // Both byte orders must give the same object; the returned count shows that the read consumed
    // the whole input, the last string included.
    for (const bool swapped : {false, true}) {
        SCOPED_TRACE(swapped);
        TextAsset* read = Make<TextAsset>();
        const std::vector<UInt8> input =
            StreamBuilder(swapped).String("notes").String(kBytesWithZeros).String("abcdefgh").Bytes();
        EXPECT_EQ(ManagerTest::ReadObject(*read, input, swapped), SInt64(input.size()));
        EXPECT_STREQ(read->GetName(), "notes");
        // Compared by data and size, since a comparison through c_str() would stop at the first
        // zero and miss a cut text.
        EXPECT_EQ(std::string(read->GetScript().data(), read->GetScript().size()), kBytesWithZeros);
        EXPECT_EQ(std::string(read->GetPathName().c_str()), "abcdefgh");
        DeleteObject(read);
    }

    TypeTree tree;
    GenerateTypeTreeForObject(*asset, tree, 0);
    EXPECT_STREQ(tree.Root().GetName(), "Base");
    EXPECT_STREQ(tree.Root().GetTypeName(), "TextAsset");
    EXPECT_EQ(ManagerTest::ChildNames(tree, ""), (std::vector<std::string>{"m_Name", "m_Script", "m_PathName"}));
    // Both fields must describe themselves as a string node with one Array child whose data
    // elements are char.
    for (const char* path : {"m_Script", "m_PathName"}) {
        SCOPED_TRACE(path);
        TypeTreeCursor node = tree.Root().FindByPath(path);
        ASSERT_FALSE(node.IsNull());
        EXPECT_STREQ(node.GetTypeName(), "string");
        EXPECT_EQ(ManagerTest::ChildNames(tree, path), std::vector<std::string>{"Array"});
        EXPECT_STREQ(tree.Root().FindByPath((std::string(path) + ".Array.data").c_str()).GetTypeName(), "char");
    }
    // Masked, so that further flag bits on the node do not fail the test.
    EXPECT_EQ(tree.Root().FindByPath("m_Script").GetNode().m_MetaFlag & 0x4000001u, 0x4000001u);
    EXPECT_EQ(tree.Root().FindByPath("m_PathName").GetNode().m_MetaFlag & 1u, 1u);

    TextAsset* checked = Make<TextAsset>();
    // The tree comes from the same class, so each stored field finds its match, and writing the
    // object again must give identical bytes.
    ManagerTest::ReadObjectChecked(*checked, bytes, tree);
    EXPECT_EQ(std::string(checked->GetScript().data(), checked->GetScript().size()), kBytesWithZeros);
    EXPECT_EQ(ManagerTest::WriteObject(*checked), bytes);
    DeleteObject(checked);
    DeleteObject(asset);
}

// A checked read matches fields against the stored type tree, so a field absent from the tree must
// leave the member as it was.
TEST_F(TransilEngineTest, TextAssetCheckedReadKeepsFieldsTheStoredLayoutLacks)
{
    // A script's stored layout holds the name but neither text field.
    TransilScript* script = Make<TransilScript>();
    script->SetName("stored");
    TypeTree tree;
    GenerateTypeTreeForObject(*script, tree, 0);
    const std::vector<UInt8> bytes = ManagerTest::WriteObject(*script);

    TextAsset* asset = Make<TextAsset>();
    // Both fields get non-empty values first; on a fresh asset, a kept field and a cleared one
    // would look the same.
    asset->SetScriptText("kept text");
    asset->SetPathName("kept/path");
    ManagerTest::ReadObjectChecked(*asset, bytes, tree);
    // The changed name proves that the read took place, so the two kept values below are not the
    // result of a read that did nothing.
    EXPECT_STREQ(asset->GetName(), "stored");
    EXPECT_EQ(std::string(asset->GetScript().c_str()), "kept text");
    EXPECT_EQ(std::string(asset->GetPathName().c_str()), "kept/path");
    DeleteObject(asset);
    DeleteObject(script);
}

}  // namespace TextAssetTestsFile
