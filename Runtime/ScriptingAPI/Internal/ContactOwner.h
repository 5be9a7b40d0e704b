#pragma once
// What a 3D or 2D collision or ray hit answers for its transform and game object: those of its rigid body while
// that is alive, else those of its collider while that is, else null.
#include "Runtime/ScriptingAPI/EngineObjects.h"

namespace VexilEngine {

inline Component* ContactOwner(Component* rigidbody, Component* collider)
{
    if (Object::op_Implicit(rigidbody))
        return rigidbody;
    if (Object::op_Implicit(collider))
        return collider;
    return nullptr;
}

inline Transform* ContactTransform(Component* rigidbody, Component* collider)
{
    Component* owner = ContactOwner(rigidbody, collider);
    return owner != nullptr ? owner->get_transform() : nullptr;
}

inline GameObject* ContactGameObject(Component* rigidbody, Component* collider)
{
    Component* owner = ContactOwner(rigidbody, collider);
    return owner != nullptr ? owner->get_gameObject() : nullptr;
}

}  // namespace VexilEngine
