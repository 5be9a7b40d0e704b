#include "Runtime/Objects/TestSupport/TagManagerTestSupport.h"

#include "Runtime/Objects/TestSupport/ObjectTestSupport.h"
#include "Runtime/Serialization/BinaryWriteTransfer.h"
#include "Runtime/Serialization/CacheWriter.h"
#include "Runtime/Serialization/TypeTree.h"
#include "Runtime/Serialization/TypeTreeTransfer.h"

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
    StoredSortingLayers stored{layers};
    TypeTree tree;
    {
        TypeTreeTransfer declare(tree, 0, nullptr, 0);
        declare.TransferRoot(stored, "TagManager");
    }
    std::vector<UInt8> bytes;
    {
        MemoryCacheWriter writer(bytes);
        BinaryWriteTransfer transfer(0, -2);
        transfer.GetCache().Attach(writer);
        transfer.TransferRoot(stored, "TagManager");
        transfer.GetCache().CompleteWriting();
    }
    ReadObjectChecked(tags, bytes, tree);
}

}  // namespace ObjectTest
