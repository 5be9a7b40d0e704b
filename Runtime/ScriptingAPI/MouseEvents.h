#pragma once
// The mouse (on this platform the first touch, which the input layer reports as mouse button 0 and the mouse
// position) turned into messages to scene objects: "OnMouseDown", "OnMouseDrag", "OnMouseUp",
// "OnMouseUpAsButton", "OnMouseEnter", "OnMouseOver" and "OnMouseExit". GUI elements (through a camera's GUI
// layer), colliders and 2D colliders are three independent slots of hits; per slot the press target is kept from
// the frame the button goes down until the frame it is no longer held, and hover changes are found against the
// previous frame's hit.
#include "Runtime/ScriptingAPI/EngineObjects.h"

#include "Platform/Transil/Array.h"
#include "Platform/Transil/ClassRecord.h"

#include <cstdint>

namespace VexilEngine {

struct Camera;

// What is under the mouse in one slot: the object hit and the camera it was seen through; both null by default.
struct HitInfo {
    TRANSIL_CLASS(HitInfo);
    TRANSIL_DECLARE_FIELD(GameObject*, target);
    TRANSIL_DECLARE_FIELD(Camera*, camera);

    // The message without an argument; an object without a receiver drops it.
    void SendMessage(Transil::String* name);
    // Both targets and both cameras equal as engine objects (a destroyed object equals null).
    static bool Compare(HitInfo lhs, HitInfo rhs);
    // Both target and camera are live engine objects.
    static bool op_Implicit(HitInfo exists);
};

struct SendMouseEvents : Transil::Object {
    TRANSIL_CLASS(SendMouseEvents);
    static constexpr int32_t m_HitIndexGUI = 0;
    static constexpr int32_t m_HitIndexPhysics3D = 1;
    static constexpr int32_t m_HitIndexPhysics2D = 2;
    // Per slot: the previous frame's hit, the hit the button went down on, this frame's hit.
    static Transil::Array<HitInfo>* m_LastHit;
    static Transil::Array<HitInfo>* m_MouseDownHit;
    static Transil::Array<HitInfo>* m_CurrentHit;
    // Reused between frames; made anew when the number of cameras changes.
    static Transil::Array<Camera*>* m_Cameras;

    static void StaticInit();
    // Once per frame before the scripts' Update. With `mouseUsed` non-zero (the immediate-mode GUI took the
    // mouse) no camera is examined; with `skipRTCameras` non-zero cameras that render into a texture are skipped.
    static void DoSendMouseEvents(int32_t mouseUsed, int32_t skipRTCameras);
    static void SendEvents(int32_t i, HitInfo hit);
};

}  // namespace VexilEngine
