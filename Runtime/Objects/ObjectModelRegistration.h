#pragma once
// The class registration list of the object model: every class this library defines, for the engine's
// start-up to run before InitializeClassRegistry.

// The scene graph (GameObject, Component, Transform and their bases), RectTransform, Behaviour, the managers
// (TagManager, TransilManager) and DelayedCallManager. Once per start-up: a second call logs each class as
// already registered.
void RegisterObjectModelClassLifecycles();
