#include "Runtime/Objects/TestSupport/TagManagerTestSupport.h"

#include "Runtime/Objects/TestSupport/ObjectTestSupport.h"
#include "Runtime/Serialization/TestSupport/SerializationTestSupport.h"
#include "Runtime/Serialization/TypeTree.h"

namespace ObjectTest {

namespace {

// Today's layout of the one field, under the tag manager's version.
struct StoredSortingLayers {
    std::vector<SortingLayerEntry> m_SortingLayers;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.DeclareVersion(2);
        transfer.Transfer(m_SortingLayers, "m_SortingLayers");
    }
};

}  // namespace

void ReadStoredSortingLayers(TagManager& tags, const std::vector<SortingLayerEntry>& layers)
{
    // Tree and bytes come from the same object, so the layout described is the layout written.
    StoredSortingLayers stored{layers};
    TypeTree tree;
    SerializationTest::GenerateTypeTree(stored, "TagManager", tree);
    ReadObjectChecked(tags, SerializationTest::WriteToBytes(stored, "TagManager"), tree);
}

}  // namespace ObjectTest
