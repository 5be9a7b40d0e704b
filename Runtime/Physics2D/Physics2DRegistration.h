#pragma once
// The 2D physics module for the engine's start-up: its classes (the settings, whose class initialise makes the
// world and fills the player's 2D frame slots; the material, the rigid body, the collider base and the box,
// circle, edge and polygon colliders), and the module's creation and destruction of the 2D physics manager in the
// module callbacks. RegisterPhysics2DModule: once, before the engine starts.
void RegisterPhysics2DClassLifecycles();
void RegisterPhysics2DModule();
