#pragma once
// The animation library's classes for the class registry: Motion, AnimationClip and the Animation component.
// The programs and the tests call it before the registry is built.
#include "Runtime/Animation/KinetraAnimation.h"

void RegisterAnimationClassLifecycles();
// The programs' whole animation module: the classes, the module's start-up and clean-up in the engine's module
// lists (the binding cache and the KinetraAnimation object, created before any class starts), and the renderer's
// binding table with the program's emission entry (null: the default).
void RegisterAnimationModule(EmissionColorChangedFunction emissionColorChanged);
