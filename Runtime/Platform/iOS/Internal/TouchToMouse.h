#pragma once
// Mouse emulation on a device without a mouse: after each closed input frame the first three active touches
// hold mouse buttons 0-2 in the input manager, the average position of the touches scripts see becomes the
// mouse position, and the immediate-mode GUI gets the matching move, drag, press and release events.
#include "Runtime/Foundation/Vector2.h"
#include "Runtime/Serialization/SerializationTypes.h"

// The immediate-mode GUI's input event record, as far as the platform layer fills it; the GUI keeps the
// rest of its fields at the values Init gives them.
enum GUIEventType : SInt32 {
    kGUIEventMouseDown = 0,
    kGUIEventMouseUp = 1,
    kGUIEventMouseMove = 2,
    kGUIEventMouseDrag = 3,
    kGUIEventIgnore = 11,  // the queue drops it
};

struct GUIEventRecord {
    SInt32 m_Type;
    Vector2f m_MousePosition;  // pixels, origin top left
    Vector2f m_Delta;
    SInt32 m_Button;
    float m_Pressure;
    SInt32 m_ClickCount;

    // Type kGUIEventIgnore, every other field zero.
    void Init();
};

// Called by the touch table when it closes an input frame (main thread); nothing until installed.
void EmulateMouseWithTouches();
// Turns the emulation on (the platform layer at start-up).
void InstallTouchToMouseEmulation();
// The emulation back to process start: off, with no memory of a previous frame (tests).
void ResetTouchToMouseEmulation();
