#include "Runtime/Transil/ObjectServicesForScripts.h"

#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/DelayedCallManager.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/InstanceID.h"
#include "Runtime/Objects/Transform.h"

namespace {

bool IsOfClass(const Object& object, int classID) { return IsDerivedFromClassID(object.GetClassID(), classID); }

// The count is read again after each call: disabling a behaviour may add or remove components.
void DisableBehaviours(Vexil::GameObject& gameObject)
{
    for (int i = 0; i < gameObject.GetComponentCount(); ++i) {
        Vexil::Component& component = gameObject.GetComponentAtIndex(i);
        if (IsOfClass(component, Behaviour::GetClassIDStatic()))
            static_cast<Behaviour&>(component).SetEnabled(false);
    }
}

}  // namespace

void DestroyFromScript(SInt32 instanceID, float delay)
{
    if (!IsInPlayMode()) {
        ErrorString("Destroy may not be called from edit mode! Use DestroyImmediate instead.\nAlso think twice if you "
                    "really want to destroy something in edit mode. Since this will destroy objects permanently.");
        return;
    }
    Object* object = PPtrToObject(instanceID);
    if (object == nullptr)
        return;
    if (delay <= 0.0f) {
        if (IsOfClass(*object, Behaviour::GetClassIDStatic())) {
            static_cast<Behaviour*>(object)->SetEnabled(false);
        } else if (IsOfClass(*object, Vexil::GameObject::GetClassIDStatic())) {
            Vexil::GameObject& gameObject = static_cast<Vexil::GameObject&>(*object);
            DisableBehaviours(gameObject);
            // One level only: grandchildren stay enabled until the destruction reaches them. Children are
            // taken by instance ID, since disabling may change the hierarchy.
            if (Transform* transform = gameObject.GetTransformPtr()) {
                for (int i = 0; i < transform->GetChildrenCount(); ++i) {
                    const SInt32 childID = transform->GetChild(i).GetGameObjectPtr() != nullptr
                                               ? transform->GetChild(i).GetGameObjectPtr()->GetInstanceID()
                                               : 0;
                    if (Object* child = PPtrToObject(childID))
                        DisableBehaviours(static_cast<Vexil::GameObject&>(*child));
                    transform = gameObject.GetTransformPtr();
                    if (transform == nullptr)
                        break;
                }
            }
        }
        // Disabling ran script code, which may have destroyed the object.
        object = PPtrToObject(instanceID);
        if (object == nullptr)
            return;
    }
    DestroyObjectDelayed(object, delay);
}

void DestroyImmediateFromScript(Object* object, bool)
{
    // The script's flag is not honoured: deleting an asset from a running game would lose stored data.
    if (object != nullptr && object->IsPersistent()) {
        LogMessage("DestroyImmediate refused: the object is an asset. Assets are unloaded, never destroyed.", 0, "",
                   __LINE__, kLogModeError, object->GetInstanceID());
        return;
    }
    DestroyObjectImmediate(object);
}

void UnloadAssetFromScript(Object* object)
{
    if (object == nullptr)
        return;
    // A scene object deleted as if it were an asset would leave its game object with a dangling component.
    if (!object->IsPersistent()) {
        LogMessage("UnloadAsset can only unload assets: this object belongs to a scene. Use Destroy instead.", 0, "",
                   __LINE__, kLogModeError, object->GetInstanceID());
        return;
    }
    DeleteObjectLocked(object);
}
