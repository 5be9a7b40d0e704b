#pragma once
// The seams through which script behaviours reach the subsystems above them: the cameras (image effects and
// the render-object pass), the GUI manager's behaviour list, the audio module (the script audio filter), the
// animation runtime (property bindings) and the two physics modules (collision messages as script objects).
//
// Each subsystem installs its table at start-up; until then, and after a reset, the getter answers null and
// the behaviour acts as if the subsystem were absent: no filters, no lists, no collision argument.
#include "Runtime/Objects/ListNode.h"
#include "Runtime/Objects/ScriptingTypes.h"

class Object;
class TransilBehaviour;
class RenderTexture;
class IAnimationBinding;  // how animation curves read and write properties owned by another module
class AudioCustomFilter;  // the audio module's filter of one behaviour, calling its OnAudioFilterRead
class AudioFilterDSP;     // that filter's DSP unit
struct MessageData;
namespace Vexil {
class Component;
}

// ---- Cameras ----

// The camera's image-effect pass: (behaviour, source render texture, destination render texture).
typedef void (*RenderImageFilterCallback)(TransilBehaviour& behaviour, RenderTexture* source,
                                          RenderTexture* destination);

struct ImageFilter {
    TransilBehaviour* behaviour;
    RenderImageFilterCallback callback;
    bool transformsToLDR;
    bool opaque;
};

struct CameraServices {
    // Adds the filter to the camera (a component of class 20); the camera calls it after rendering.
    void (*addImageFilter)(Vexil::Component& camera, const ImageFilter& filter);
    // Removes the filter whose behaviour and callback match.
    void (*removeImageFilter)(Vexil::Component& camera, const ImageFilter& filter);
    // The head of the camera manager's render-object list; its pass survives removals while it walks.
    ListNode<TransilBehaviour>* (*renderObjectList)();
};

// ---- GUI ----

class ObjectGUIState;  // the GUI module's per-behaviour state

struct GUIServices {
    // The head of the GUI manager's behaviour list, walked by its event dispatch.
    ListNode<TransilBehaviour>* (*behaviourList)();
    ObjectGUIState* (*createObjectGUIState)();
    void (*destroyObjectGUIState)(ObjectGUIState* state);
    // Before a behaviour's OnGUI: the clip stack reset with the current event's top clip pushed, and the
    // behaviour's state made current.
    void (*beginBehaviourGUI)(ObjectGUIState& state);
    // After it: the current state cleared and the top clip popped (reporting unbalanced clips), or, after an
    // exception, the clip stack emptied without a balance check.
    void (*endBehaviourGUI)(bool afterException);
    // Whether the current event's type is "used".
    bool (*isCurrentEventUsed)();
};

// ---- Audio ----

struct AudioModuleServices {
    // A custom filter whose mixer callback runs the behaviour's OnAudioFilterRead (on the mixer thread).
    AudioCustomFilter* (*createCustomFilter)(TransilBehaviour& behaviour);
    // The filter's DSP, made on first request.
    AudioFilterDSP* (*getOrCreateDSP)(AudioCustomFilter& filter);
    // The filter's DSP, null when none was made.
    AudioFilterDSP* (*getDSP)(AudioCustomFilter& filter);
    // Null is allowed.
    void (*destroyFilter)(AudioCustomFilter* filter);
    void (*setBypass)(AudioFilterDSP& dsp, bool bypass);
};

// ---- Animation runtime ----

struct AnimationRuntimeServices {
    // Keeps the binding for curves of that class ID and custom binding type.
    void (*registerBinding)(int classID, int customBindingType, IAnimationBinding* binding);
};

// ---- Physics ----

struct PhysicsCollisionServices {
    // The script object (Collision or Collision2D) of a collision message's value; null when none.
    ScriptingObjectPtr (*collisionToScript)(const MessageData& data);
};

// Null while the subsystem has not installed its table.
const CameraServices* GetCameraServices();
const GUIServices* GetGUIServices();
const AudioModuleServices* GetAudioFilterServices();
const AnimationRuntimeServices* GetAnimationScriptServices();
const PhysicsCollisionServices* GetPhysicsCollisionServices();    // 3D: message parameter 100004
const PhysicsCollisionServices* GetPhysics2DCollisionServices();  // 2D: message parameter 100007

// Installs a table (kept by pointer: it must outlive its use); null removes it.
void SetCameraServices(const CameraServices* services);
void SetGUIServices(const GUIServices* services);
void SetAudioFilterServices(const AudioModuleServices* services);
void SetAnimationScriptServices(const AnimationRuntimeServices* services);
void SetPhysicsCollisionServices(const PhysicsCollisionServices* services);
void SetPhysics2DCollisionServices(const PhysicsCollisionServices* services);
// Removes every table (test tear-down, engine shutdown).
void ResetTransilBehaviourServices();
