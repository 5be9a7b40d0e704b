/*
 * Holds one pointer per service table, installed through the setters and read through the getters.
 * Each pointer starts null and is null again after a reset, so a getter's result has to be tested
 * before use. The tables themselves stay with whoever installed them.
 */
#include "Runtime/Transil/TransilBehaviourServices.h"

namespace {
const CameraServices* s_Camera = nullptr;
const GUIServices* s_GUI = nullptr;
const AudioModuleServices* s_Audio = nullptr;
const AnimationRuntimeServices* s_Animation = nullptr;
const PhysicsCollisionServices* s_Physics = nullptr;
// Same table type as for 3D but a separate slot, so either physics module can be present without
// the other.
const PhysicsCollisionServices* s_Physics2D = nullptr;
}  // namespace

const CameraServices* GetCameraServices() { return s_Camera; }
const GUIServices* GetGUIServices() { return s_GUI; }
const AudioModuleServices* GetAudioFilterServices() { return s_Audio; }
const AnimationRuntimeServices* GetAnimationScriptServices() { return s_Animation; }
const PhysicsCollisionServices* GetPhysicsCollisionServices() { return s_Physics; }
const PhysicsCollisionServices* GetPhysics2DCollisionServices() { return s_Physics2D; }

void SetCameraServices(const CameraServices* services) { s_Camera = services; }
void SetGUIServices(const GUIServices* services) { s_GUI = services; }
void SetAudioFilterServices(const AudioModuleServices* services) { s_Audio = services; }
void SetAnimationScriptServices(const AnimationRuntimeServices* services) { s_Animation = services; }
void SetPhysicsCollisionServices(const PhysicsCollisionServices* services) { s_Physics = services; }
void SetPhysics2DCollisionServices(const PhysicsCollisionServices* services) { s_Physics2D = services; }

void ResetTransilBehaviourServices()
{
    // A newly added table needs its line here too, or it would survive the reset.
    s_Camera = nullptr;
    s_GUI = nullptr;
    s_Audio = nullptr;
    s_Animation = nullptr;
    s_Physics = nullptr;
    s_Physics2D = nullptr;
}
