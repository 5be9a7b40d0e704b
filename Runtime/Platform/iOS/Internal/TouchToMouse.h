#pragma once
// Mouse emulation on a device without a mouse: after each closed input frame the first three active touches
// hold mouse buttons 0-2 in the input manager, the average position of the touches scripts see becomes the
// mouse position, and the immediate-mode GUI gets the matching move, drag, press and release events.
#include "Runtime/Platform/iOS/GUIEventRecord.h"

// Called by the touch table when it closes an input frame (main thread); nothing until installed.
void EmulateMouseWithTouches();
// Turns the emulation on (the platform layer at start-up).
void InstallTouchToMouseEmulation();
// The emulation back to process start: off, with no memory of a previous frame (tests).
void ResetTouchToMouseEmulation();
