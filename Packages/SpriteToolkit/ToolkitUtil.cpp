/*
 * Wraps the engine calls that create, destroy, activate and reparent objects, with a guard where a
 * bare call would fail or be wasted. The undo label and flag are static, shared by all callers,
 * and no helper here reads them. The class definitions at the end list the methods for the
 * scripting runtime.
 */
#include "Packages/SpriteToolkit/ToolkitUtil.h"

#include "Packages/SpriteToolkit/SpriteCollectionData.h"

using namespace VexilEngine;

namespace SpriteToolkit {

Transil::String* sk2dUtil::label = nullptr;
bool sk2dUtil::undoEnabled = false;

void sk2dUtil::BeginGroup(Transil::String* name)
{
    undoEnabled = true;
    label = name;
}

// Clears the label only; undoEnabled stays true until set_UndoEnabled or ResetStatics changes it.
void sk2dUtil::EndGroup() { label = Transil::String::New(""); }

void sk2dUtil::DestroyImmediate(VexilEngine::Object* obj)
{
    if (VexilEngine::Object::op_Implicit(obj))
        VexilEngine::Object::DestroyImmediate(obj);
}

GameObject* sk2dUtil::CreateGameObject(Transil::String* name) { return Transil::New<GameObject>(name); }

Mesh* sk2dUtil::CreateMesh()
{
    auto* mesh = Transil::New<Mesh>();
    mesh->MarkDynamic();
    return mesh;
}

void sk2dUtil::SetActive(GameObject* go, bool active)
{
    // Compares the object's own flag, so an object that is off only because its parent is off
    // counts as active.
    if (Transil::CheckNull(go)->get_activeSelf() != active)
        go->SetActive(active);
}

void sk2dUtil::SetTransformParent(Transform* t, Transform* parent) { Transil::CheckNull(t)->set_parent(parent); }

void sk2dUtil::ResetStatics()
{
    label = Transil::String::New("");
    undoEnabled = false;
}

TRANSIL_DEFINE_CLASS(sk2dUtil, "", "sk2dUtil", "Packages", Transil::Object)
{
    TRANSIL_METHOD(get_UndoEnabled);
    TRANSIL_METHOD(set_UndoEnabled);
    TRANSIL_METHOD(BeginGroup);
    TRANSIL_METHOD(EndGroup);
    TRANSIL_METHOD(DestroyImmediate);
    TRANSIL_METHOD(CreateGameObject);
    TRANSIL_METHOD(CreateMesh);
    TRANSIL_METHOD(SetActive);
    TRANSIL_METHOD(SetTransformParent);
}

TRANSIL_DEFINE_CLASS(sk2dEditorSpriteDataUnloader, "", "sk2dEditorSpriteDataUnloader", "Packages",
                     VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(Register);
    TRANSIL_METHOD(Unregister);
}

}  // namespace SpriteToolkit
