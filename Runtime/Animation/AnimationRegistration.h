#pragma once
// The animation library's classes for the class registry: Motion, AnimationClip and the Animation component.
// The programs and the tests call it before the registry is built.
void RegisterAnimationClassLifecycles();
