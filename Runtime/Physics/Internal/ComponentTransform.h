#pragma once
// The transform of a component's game object, or null while the component is not attached to one.
#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/GameObject.h"

inline Transform* TransformOf(const Vexil::Component& component)
{
    return component.IsAttached() ? component.GetGameObject().GetTransformPtr() : nullptr;
}
