#pragma once
// The classes of the 3D physics module, for the engine's start-up: the physics manager (whose class
// initialise brings the kit up, fills the player's physics frame slots and publishes the physics
// interfaces), the physic material, the rigid body, the collider base and the box, sphere and capsule
// colliders, and the constant force. Run before InitializeClassRegistry.
void RegisterPhysicsClassLifecycles();
