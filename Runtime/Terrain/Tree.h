#pragma once
// The component a tree prefab's game object carries (class "Tree"): whenever one of the object's renderers is
// about to be drawn, the first renderer's property block is refilled with the scene's wind at its bounds, in
// the tree's own axes ("_Wind"). It also keeps a reference to a wind asset of the tree kit, stored and written
// back unchanged (no such asset class is registered, so it never resolves). Main thread.
#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/PPtr.h"

namespace Vexil {

// The stored reference's target class: only its name is known here.
struct TreeKitWindAssetClass {
    static const char* GetClassStringStatic() { return "TreeKitWindAsset"; }
    static int GetClassIDStatic() { return -1; }
};

class Tree : public Component {
    VEXIL_DECLARE_OBJECT_CLASS(Tree, Component)
public:
    Tree(MemoryLabel label, ObjectCreationMode mode);
    ~Tree() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Asks for the will-render message of the object's renderers.
    UInt32 GetMessageMask() override;
    // The mesh renderer's property block goes with the tree.
    void WillDestroyComponent() override;

    // The wind into the first renderer's emptied property block.
    void OnWillRenderObject();

    static void InitializeClass();

    SInt32 GetTreeKitWindAssetID() const { return m_TreeKitWindAsset.GetInstanceID(); }

private:
    PPtr<TreeKitWindAssetClass> m_TreeKitWindAsset;
};

}  // namespace Vexil
