#pragma once
// The physics module's services for other modules: the IRaycast object, the IPhysics object and the raycast
// seam, published at the class's initialisation and removed at its clean-up.
class IRaycast;
class PhysicsModule;

void InstallPhysicsServices();
void RemovePhysicsServices();
IRaycast* GetPhysicsKitRaycast();
PhysicsModule* GetPhysicsModuleImplementation();
