#pragma once
// The object model as a test brings it up (TestSupport/EngineTestScope.h): first in every list, since the class
// registry it builds is what the other modules' classes join.
#include "TestSupport/EngineTestScope.h"

#include "Runtime/Objects/BaseObject.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/InstanceID.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/ObjectModelRegistration.h"
#include "Runtime/Objects/PersistentManagerHooks.h"
#include "Runtime/Serialization/SerializationHooks.h"

namespace Module {

// The object system (instance IDs, the class registry's tables, the event pool) and an empty manager context;
// the object model's classes as the player registers them (game objects, components, transforms, rect
// transforms, behaviours, the tag, script and delayed-call managers). Its install builds the class registry
// from every class registered so far and starts the classes as the player's two start-up stages do: the
// message handlers, the manager context's class IDs, the initialise and post-initialise callbacks, the
// message handler table. Stop runs the classes' clean-up callbacks and frees all of it; the seams the
// persistent manager and the serialization fill are at their defaults before and after.
inline constexpr EngineTestModule Objects{
    .name = "Objects",
    .start =
        [] {
            ResetPersistentManagerHooks();
            ResetSerializationHooks();
            GetManagerContext() = ManagerContext();
            InitializeObjectSystem();
            InitializeObjectEventPool();
        },
    .registerClasses = &RegisterObjectModelClassLifecycles,
    .install =
        [] {
            InitializeClassRegistry();
            InitializeMessageHandlers();
            GetManagerContext().InitializeClassIDs();
            RunClassInitializeCallbacks();
            RunClassPostInitializeCallbacks();
            BuildMessageHandlerTable();
        },
    .stop =
        [] {
            GetManagerContext() = ManagerContext();
            RunClassCleanupCallbacks();
            CleanupMessageHandlerTable();
            CleanupObjectEventPool();
            CleanupObjectSystem();
            ResetPersistentManagerHooks();
            ResetSerializationHooks();
        },
};

}  // namespace Module
