/*
 * Hands the wind to a tree's shader just before drawing. The class registers a handler for the
 * will-render message and asks for it through its message mask; each message then empties the
 * property block of the object's first renderer, computes the wind at that renderer's world bounds
 * and stores it in the block. The component keeps no wind between draws, and when it is destroyed
 * the mesh renderer's block is cleared.
 */
#include "Runtime/Terrain/Tree.h"

#include "Runtime/Mesh/MeshRenderer.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/ObjectClassImplementation.h"
#include "Runtime/Objects/TransferKinds.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Rendering/WindZones.h"
#include "Runtime/Renderers/Renderer.h"
#include "Runtime/Shaders/MaterialPropertyBlock.h"

namespace Vexil {

namespace {

constexpr int kTreeClassID = 193;
constexpr UInt32 kTreeWillRenderMessageBit = 1u << 4;

void TreeOnWillRenderObject(Object* receiver, int, MessageData&) { static_cast<Tree*>(receiver)->OnWillRenderObject(); }

}  // namespace

Tree::Tree(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode) {}

Tree::~Tree() = default;

template <class TransferFunction>
void Tree::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_TreeKitWindAsset, "m_TreeKitWindAsset");
}

UInt32 Tree::GetMessageMask() { return Super::GetMessageMask() | kTreeWillRenderMessageBit; }

void Tree::WillDestroyComponent()
{
    Super::WillDestroyComponent();
    // An unattached component has no game object to search, so GetGameObject is reached only past
    // this test.
    if (!IsAttached())
        return;
    if (Component* found = GetGameObject().FindComponentDerivedFrom(MeshRenderer::GetClassIDStatic()))
        static_cast<MeshRenderer*>(found)->ClearPropertyBlock();
}

void Tree::OnWillRenderObject()
{
    if (!IsAttached())
        return;
    Component* found = GetGameObject().FindComponentDerivedFrom(::Renderer::GetClassIDStatic());
    if (found == nullptr)
        return;
    ::Renderer& renderer = *static_cast<::Renderer*>(found);
    MaterialPropertyBlock& block = renderer.GetOrCreatePropertyBlock();
    // Drops the vector of the last draw, and with it anything else that was put into this block.
    // In calm air a zero vector is still written below.
    block.Clear();
    Vector4f wind = ComputeWindForce(GetWindZoneList(), renderer.GetWorldAABB());
    if (wind.x != 0 || wind.y != 0 || wind.z != 0 || wind.w != 0) {
        // Only x, y and z form a direction and are turned into the tree's axes; w passes through
        // unchanged.
        if (Transform* transform = GetGameObject().GetTransformPtr()) {
            const Vector3f local = transform->InverseTransformDirection(Vector3f(wind.x, wind.y, wind.z));
            wind = Vector4f(local.x, local.y, local.z, wind.w);
        }
    }
    static const FastPropertyName windName = FastPropertyName::FromString("_Wind");
    block.AddVector(windName, wind);
    // Comes last so that the hash covers the vector just added.
    block.ComputeHash();
}

void Tree::InitializeClass()
{
    RegisterMessageHandler(GetClassIDStatic(), kOnWillRenderObject, &TreeOnWillRenderObject, kMessageParameterNone);
}

VEXIL_IMPLEMENT_OBJECT_CLASS(Tree, kTreeClassID, false)
VEXIL_INSTANTIATE_TRANSFERS(Tree)

}  // namespace Vexil
