#pragma once
// The script wrappers of engine objects. Every one starts with the two fields the engine reads at fixed
// offsets (m_InstanceID at 16, m_CachedPtr at 24); user fields of script classes follow from 32. A wrapper
// whose native object is gone counts as null for Ref<T>.
#include "Platform/Transil/ClassRecord.h"

namespace VexilEngine {

// VexilEngine.Object.
struct Object : Transil::EngineObjectLayout {
    TRANSIL_CLASS(Object);
};

struct GameObject : Object {
    TRANSIL_CLASS(GameObject);
};

struct Component : Object {
    TRANSIL_CLASS(Component);
};

struct Transform : Component {
    TRANSIL_CLASS(Transform);
};

struct Behaviour : Component {
    TRANSIL_CLASS(Behaviour);
};

// The base of script behaviours (engine class 114).
struct TransilBehaviour : Behaviour {
    TRANSIL_CLASS(TransilBehaviour);
};

// The base of script assets; their engine objects are TransilBehaviours too.
struct ScriptableObject : Object {
    TRANSIL_CLASS(ScriptableObject);
};

// Script behaviours of animator states: their methods are looked up below this class.
struct StateMachineBehaviour : ScriptableObject {
    TRANSIL_CLASS(StateMachineBehaviour);
};

struct Camera;
// The three static camera callbacks the renderer fires; no handlers are attached yet.
struct Camera : Behaviour {
    TRANSIL_CLASS(Camera);
    static void FireOnPreCull(Camera* camera);
    static void FireOnPreRender(Camera* camera);
    static void FireOnPostRender(Camera* camera);
};

struct Texture : Object {
    TRANSIL_CLASS(Texture);
};

struct RenderTexture : Texture {
    TRANSIL_CLASS(RenderTexture);
};

struct Animator : Behaviour {
    TRANSIL_CLASS(Animator);
};

struct Font : Object {
    TRANSIL_CLASS(Font);
    static void InvokeTextureRebuilt_Internal(Font* font);
};

struct Mesh : Object {
    TRANSIL_CLASS(Mesh);
};

struct Collider : Component {
    TRANSIL_CLASS(Collider);
};

struct Terrain : Behaviour {
    TRANSIL_CLASS(Terrain);
};

}  // namespace VexilEngine
