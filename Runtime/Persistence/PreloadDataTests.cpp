// PreloadData: its class record and its stored form through the six transfer kinds.
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/TestSupport/ObjectTestSupport.h"
#include "Runtime/Objects/TypeTreeGeneration.h"
#include "Runtime/Serialization/BinaryReadTransfer.h"
#include "Runtime/Serialization/BinaryWriteTransfer.h"
#include "Runtime/Serialization/CacheReader.h"
#include "Runtime/Serialization/CacheWriter.h"
#include "Runtime/Serialization/CheckedReadTransfer.h"
#include "Runtime/Serialization/PPtrRemapTransfer.h"
#include "Runtime/Serialization/TypeTree.h"
#include "Runtime/Serialization/TestSupport/SerializationTestSupport.h"
#include "Runtime/Serialization/TypeTreeTransfer.h"
#include "Runtime/Persistence/Internal/PreloadData.h"
#include "Runtime/Persistence/TestSupport/PreloadTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace PreloadTest;

namespace {

// Keeps a list of the objects each test makes, so that they can be destroyed even when an
// assertion ends the test early.
class PreloadDataTest : public PreloadSystemTest {
protected:
    void TearDown() override
    {
        // The IDs are read from the objects themselves, so a test must not destroy an object it
        // got from Make. The objects go before the base class tears down what they were created
        // in.
        for (PreloadData* data : m_Made)
            DestroyObjectByInstanceID(data->GetInstanceID());
        PreloadSystemTest::TearDown();
    }
    PreloadData* Make()
    {
        PreloadData* data = static_cast<PreloadData*>(
            CreateObjectFromClassID(PreloadData::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
        m_Made.push_back(data);
        return data;
    }
    // Covers the awkward values: a negative, a positive and a null reference, and names of 7, 10
    // and 3 characters, none a multiple of four, so that padding is exercised.
    PreloadData* MakeFilled()
    {
        PreloadData* data = Make();
        data->SetName("preload");
        for (SInt32 id : {-40, 12, 0})
            data->m_Assets.push_back(PPtr<Object>::FromInstanceID(id));
        data->m_Dependencies.emplace_back("bundle-one", kMemString);
        data->m_Dependencies.emplace_back("two", kMemString);
        return data;
    }
    // The size checks use ASSERT so that the loops never index past the shorter list. ASSERT
    // leaves just this helper; the calling test goes on.
    static void ExpectSameContents(const PreloadData& a, const PreloadData& b)
    {
        EXPECT_STREQ(a.GetName(), b.GetName());
        ASSERT_EQ(a.m_Assets.size(), b.m_Assets.size());
        for (size_t i = 0; i < a.m_Assets.size(); ++i)
            EXPECT_EQ(a.m_Assets[i], b.m_Assets[i]) << "asset " << i;
        ASSERT_EQ(a.m_Dependencies.size(), b.m_Dependencies.size());
        for (size_t i = 0; i < a.m_Dependencies.size(); ++i)
            EXPECT_STREQ(a.m_Dependencies[i].c_str(), b.m_Dependencies[i].c_str()) << "dependency " << i;
    }

    std::vector<PreloadData*> m_Made;
};

// "depth name type" for every node, depth first.
void Flatten(TypeTreeCursor node, int depth, std::vector<std::string>& out)
{
    // A line looks like "4 m_FileID int", so nesting, names and types can be compared as one flat
    // list.
    std::string line = std::to_string(depth) + " " + node.GetName() + " " + node.GetTypeName();
    // Children inherit the flag; only the arrays declare it.
    if (std::string(node.GetName()) == "Array" && (node.GetNode().m_MetaFlag & 1))
        line += " meta1";
    out.push_back(line);
    for (TypeTreeCursor child = node.FirstChild(); !child.IsNull(); child = child.NextSibling())
        Flatten(child, depth + 1, out);
}

// An older layout that had only the name and the assets, the assets stored under another type name.
struct OlderPreloadLayout {
    std::string m_Name;
    std::vector<PPtr<Object>> m_Assets;
    const char* m_AssetsType = "vector";

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Name, "m_Name");
        // The type tree is declared by hand so that the assets can carry a type name of the test's
        // choosing. The name affects the declared tree alone: the written bytes are the same
        // whatever m_AssetsType says.
        if constexpr (std::is_same_v<TransferFunction, TypeTreeTransfer>) {
            transfer.EnterField("m_Assets", m_AssetsType, nullptr, 0);
            transfer.EnterArray("Array", "Array", nullptr, 0);
            PPtr<Object> element;
            transfer.Transfer(element, "data");
            transfer.LeaveArray();
            transfer.LeaveField();
        } else {
            transfer.Transfer(m_Assets, "m_Assets");
        }
    }
};

}  // namespace

TEST_F(PreloadDataTest, ClassRecordAndQueries)
{
    EXPECT_STREQ(ClassIDToName(150), "PreloadData");
    EXPECT_EQ(GetBaseClassID(150), NamedObject::GetClassIDStatic());
    EXPECT_TRUE(IsDerivedFromClassID(150, NamedObject::GetClassIDStatic()));
    PreloadData* data = Make();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->ClassIDQuery(), 150);
    EXPECT_TRUE(data->ClassFlagQuery());
    EXPECT_TRUE(data->m_Assets.empty());
    EXPECT_EQ(data->m_Assets.get_memory_label(), kMemDynamicArray);
}

TEST_F(PreloadDataTest, TypeTreeDeclaresTheStoredForm)
{
    PreloadData* data = MakeFilled();
    TypeTree tree;
    GenerateTypeTreeForObject(*data, tree, 0);
    std::vector<std::string> nodes;
    Flatten(tree.Root(), 0, nodes);
    // The numbers show the nesting: the references at depth 3 hold a file ID and a path ID at
    // depth 4, and each dependency is a string with a character array of its own. Reordering the
    // transfers in PreloadData changes this list. The character arrays carry the flag, the two
    // outer arrays do not.
    const std::vector<std::string> expected = {
        "0 Base PreloadData",  "1 m_Name string",   "2 Array Array meta1", "3 size int",
        "3 data char",         "1 m_Assets vector", "2 Array Array",       "3 size int",
        "3 data PPtr<Object>", "4 m_FileID int",    "4 m_PathID SInt64",   "1 m_Dependencies vector",
        "2 Array Array",       "3 size int",        "3 data string",       "4 Array Array meta1",
        "5 size int",          "5 data char",
    };
    EXPECT_EQ(nodes, expected);
}

TEST_F(PreloadDataTest, RoundTripThroughBinaryAndCheckedReads)
{
    PreloadData* source = MakeFilled();
    // Traced through: the name takes 4 + 8 = 12 bytes, with 7 characters padded to 8. The
    // references take 4 + 3 * 12 = 40. The names take 4 + (4 + 12) + (4 + 4) = 28, with 10
    // characters padded to 12 and 3 to 4. That makes 80 bytes.
    const std::vector<UInt8> bytes = ObjectTest::WriteObject(*source);
    // Name "preload" + pad, three 12-byte references and their count, two names with their count.
    EXPECT_EQ(bytes.size(), size_t(4 + 8 + 4 + 36 + 4 + (4 + 12) + (4 + 4)));

    PreloadData* binary = Make();
    // The read answers how many bytes it consumed, so equality shows that it ended exactly at the
    // end of the data.
    EXPECT_EQ(ObjectTest::ReadObject<BinaryReadTransfer>(*binary, bytes), SInt64(bytes.size()));
    ExpectSameContents(*source, *binary);

    // The checked read takes the stored layout as a separate tree. Here it is generated from the
    // same class, so the fields match and no conversion is needed.
    TypeTree stored;
    GenerateTypeTreeForObject(*source, stored, kTypeTreeForComparison);
    PreloadData* checked = Make();
    ObjectTest::ReadObjectChecked(*checked, bytes, stored);
    ExpectSameContents(*source, *checked);
}

TEST_F(PreloadDataTest, CheckedReadKeepsFieldsTheStoredLayoutLacksOrStoresAsAnotherType)
{
    struct Case {
        const char* name;
        const char* assetsType;
        std::vector<SInt32> expectedAssets;
    };
    const Case kCases[] = {{"assets stored as a vector", "vector", {7, 8}},
                           {"assets of another type, no converter", "staticvector", {5}}};
    // The object starts with asset 5 and one dependency, so a field that is skipped shows up as
    // the old value still being there. With a matching type, 7 and 8 replace the 5; under the
    // other type name the 5 stays. The older layout has no dependencies at all, so "kept" survives
    // in both cases.
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        OlderPreloadLayout older;
        older.m_Name = "old";
        older.m_Assets = {PPtr<Object>::FromInstanceID(7), PPtr<Object>::FromInstanceID(8)};
        older.m_AssetsType = c.assetsType;
        const std::vector<UInt8> bytes = SerializationTest::WriteToBytes(older, "PreloadData");
        TypeTree stored;
        SerializationTest::DeclareStoredTypeTree(older, "PreloadData", stored);

        PreloadData* current = Make();
        current->m_Assets.push_back(PPtr<Object>::FromInstanceID(5));
        current->m_Dependencies.emplace_back("kept", kMemString);
        ObjectTest::ReadObjectChecked(*current, bytes, stored);

        EXPECT_STREQ(current->GetName(), "old");
        std::vector<SInt32> assets;
        for (const PPtr<Object>& asset : current->m_Assets)
            assets.push_back(asset.GetInstanceID());
        EXPECT_EQ(assets, c.expectedAssets);
        ASSERT_EQ(current->m_Dependencies.size(), 1u);
        EXPECT_STREQ(current->m_Dependencies[0].c_str(), "kept");
    }
}

namespace {
// Records each ID it is asked about and answers it plus 1000, so that both the visiting order and
// the written result can be checked.
class OffsetFunctor : public GenerateIDFunctor {
public:
    SInt32 GenerateInstanceID(SInt32 oldInstanceID, UInt32) override
    {
        visited.push_back(oldInstanceID);
        return oldInstanceID + 1000;
    }
    std::vector<SInt32> visited;
};
}  // namespace

TEST_F(PreloadDataTest, RemapVisitsEveryAssetAndWritesBack)
{
    PreloadData* data = MakeFilled();
    OffsetFunctor functor;
    PPtrRemapTransfer transfer(0, true);
    transfer.SetGenerateIDFunctor(&functor);
    static_cast<Object*>(data)->VirtualRedirectTransfer(transfer);
    // The null reference is visited too, and the order is that of the list.
    EXPECT_EQ(functor.visited, (std::vector<SInt32>{-40, 12, 0}));
    ASSERT_EQ(data->m_Assets.size(), 3u);
    // -40 + 1000 = 960, read from the object itself, so the new ID was stored and not merely
    // computed.
    EXPECT_EQ(data->m_Assets[0].GetInstanceID(), 960);
    EXPECT_EQ(data->m_Assets[1].GetInstanceID(), 1012);
    ASSERT_EQ(data->m_Dependencies.size(), 2u);  // names are not references
}
