#include "Runtime/ScriptingAPI/EngineObjects.h"

namespace VexilEngine {

// Both header fields belong to the engine: never serialized as script fields.
TRANSIL_DEFINE_CLASS(Object, "VexilEngine", "Object", "VexilEngine", Transil::Object)
{
    TRANSIL_FIELD(m_InstanceID).Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized);
    TRANSIL_FIELD(m_CachedPtr).Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized);
}

TRANSIL_DEFINE_CLASS(GameObject, "VexilEngine", "GameObject", "VexilEngine", Object) {}
TRANSIL_DEFINE_CLASS(Component, "VexilEngine", "Component", "VexilEngine", Object) {}
TRANSIL_DEFINE_CLASS(Transform, "VexilEngine", "Transform", "VexilEngine", Component) {}
TRANSIL_DEFINE_CLASS(Behaviour, "VexilEngine", "Behaviour", "VexilEngine", Component) {}
TRANSIL_DEFINE_CLASS(TransilBehaviour, "VexilEngine", "TransilBehaviour", "VexilEngine", Behaviour) {}
TRANSIL_DEFINE_CLASS(ScriptableObject, "VexilEngine", "ScriptableObject", "VexilEngine", Object) {}
TRANSIL_DEFINE_RECORD(StateMachineBehaviour, "VexilEngine", "StateMachineBehaviour", "VexilEngine",
                      &Transil::ParentClassOf<ScriptableObject>, Reference,
                      Transil::kClassPublic | Transil::kClassAbstract)
{
}

TRANSIL_DEFINE_CLASS(Camera, "VexilEngine", "Camera", "VexilEngine", Behaviour)
{
    TRANSIL_METHOD(FireOnPreCull);
    TRANSIL_METHOD(FireOnPreRender);
    TRANSIL_METHOD(FireOnPostRender);
}

void Camera::FireOnPreCull(Camera*) {}
void Camera::FireOnPreRender(Camera*) {}
void Camera::FireOnPostRender(Camera*) {}

TRANSIL_DEFINE_CLASS(Texture, "VexilEngine", "Texture", "VexilEngine", Object) {}
TRANSIL_DEFINE_CLASS(RenderTexture, "VexilEngine", "RenderTexture", "VexilEngine", Texture) {}
TRANSIL_DEFINE_CLASS(Animator, "VexilEngine", "Animator", "VexilEngine", Behaviour) {}

TRANSIL_DEFINE_CLASS(Font, "VexilEngine", "Font", "VexilEngine", Object)
{
    TRANSIL_METHOD(InvokeTextureRebuilt_Internal);
}

void Font::InvokeTextureRebuilt_Internal(Font*) {}

TRANSIL_DEFINE_CLASS(Mesh, "VexilEngine", "Mesh", "VexilEngine", Object) {}
TRANSIL_DEFINE_CLASS(Collider, "VexilEngine", "Collider", "VexilEngine", Component) {}
TRANSIL_DEFINE_CLASS(Terrain, "VexilEngine", "Terrain", "VexilEngine", Behaviour) {}

}  // namespace VexilEngine
