#pragma once
// The toolkit's creation and destruction helpers (sk2dUtil), through which the tile map makes and removes its
// objects, meshes and components; and the sprite data unloader, whose registrations do nothing in the running
// game (sk2dEditorSpriteDataUnloader).
#include "Runtime/ScriptingAPI/EngineObjects.h"
#include "Runtime/ScriptingAPI/MeshAPI.h"

#include "Platform/Transil/ClassRecord.h"
#include "Platform/Transil/String.h"

namespace SpriteToolkit {

struct sk2dSpriteCollectionData;

struct sk2dUtil : Transil::Object {
    TRANSIL_CLASS(sk2dUtil);
    // The undo group of the editor's operations; the running game only keeps it.
    static Transil::String* label;
    static bool undoEnabled;

    static bool get_UndoEnabled() { return undoEnabled; }
    static void set_UndoEnabled(bool value) { undoEnabled = value; }
    static void BeginGroup(Transil::String* name);
    static void EndGroup();
    // Nothing for a null or destroyed object.
    static void DestroyImmediate(VexilEngine::Object* obj);
    static VexilEngine::GameObject* CreateGameObject(Transil::String* name);
    // A mesh marked dynamic.
    static VexilEngine::Mesh* CreateMesh();
    // Calls the engine only when the object's own state differs.
    static void SetActive(VexilEngine::GameObject* go, bool active);
    static void SetTransformParent(VexilEngine::Transform* t, VexilEngine::Transform* parent);
    template <class T>
    static T* AddComponent(VexilEngine::GameObject* go)
    {
        return go->AddComponent<T>();
    }
    static void ResetStatics();
};

struct sk2dEditorSpriteDataUnloader : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(sk2dEditorSpriteDataUnloader);
    static void Register(sk2dSpriteCollectionData*) {}
    static void Unregister(sk2dSpriteCollectionData*) {}
};

}  // namespace SpriteToolkit
