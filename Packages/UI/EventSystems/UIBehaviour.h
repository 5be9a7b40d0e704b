#pragma once
// UIBehaviour: the base of every UI component. Its life-cycle hooks are virtual and empty; the engine's messages
// reach the override of the most derived class that records one (a derived class records its own Impl under the
// hook's name).
#include "Runtime/ScriptingAPI/EngineObjects.h"

#include "Platform/Transil/ClassRecord.h"

namespace VexilEngine::EventSystems {

// The engine-object tests of the library: a destroyed object counts as null.
inline bool IsLive(const VexilEngine::Object* object)
{
    return object != nullptr && VexilEngine::Object::IsNativeObjectAlive(const_cast<VexilEngine::Object*>(object));
}
inline bool SameObject(const VexilEngine::Object* a, const VexilEngine::Object* b)
{
    return VexilEngine::Object::CompareBaseObjects(a, b);
}

struct UIBehaviour : TransilBehaviour {
    TRANSIL_CLASS(UIBehaviour);

    void Awake() { Transil::CallVirtual<&UIBehaviour::AwakeImpl>(this); }
    void OnEnable() { Transil::CallVirtual<&UIBehaviour::OnEnableImpl>(this); }
    void Start() { Transil::CallVirtual<&UIBehaviour::StartImpl>(this); }
    void OnDisable() { Transil::CallVirtual<&UIBehaviour::OnDisableImpl>(this); }
    void OnDestroy() { Transil::CallVirtual<&UIBehaviour::OnDestroyImpl>(this); }
    bool IsActive() { return Transil::CallVirtual<&UIBehaviour::IsActiveImpl>(this); }
    void OnRectTransformDimensionsChange()
    {
        Transil::CallVirtual<&UIBehaviour::OnRectTransformDimensionsChangeImpl>(this);
    }
    void OnBeforeTransformParentChanged()
    {
        Transil::CallVirtual<&UIBehaviour::OnBeforeTransformParentChangedImpl>(this);
    }
    void OnTransformParentChanged() { Transil::CallVirtual<&UIBehaviour::OnTransformParentChangedImpl>(this); }
    void OnDidApplyAnimationProperties()
    {
        Transil::CallVirtual<&UIBehaviour::OnDidApplyAnimationPropertiesImpl>(this);
    }
    void OnCanvasGroupChanged() { Transil::CallVirtual<&UIBehaviour::OnCanvasGroupChangedImpl>(this); }
    // True once the component itself is gone (it compares equal to null).
    bool IsDestroyed();

    // The slots; all empty but IsActive (enabled, active and enabled, its game object active in the hierarchy).
    void AwakeImpl() {}
    void OnEnableImpl() {}
    void StartImpl() {}
    void OnDisableImpl() {}
    void OnDestroyImpl() {}
    bool IsActiveImpl();
    void OnRectTransformDimensionsChangeImpl() {}
    void OnBeforeTransformParentChangedImpl() {}
    void OnTransformParentChangedImpl() {}
    void OnDidApplyAnimationPropertiesImpl() {}
    void OnCanvasGroupChangedImpl() {}
};

}  // namespace VexilEngine::EventSystems
