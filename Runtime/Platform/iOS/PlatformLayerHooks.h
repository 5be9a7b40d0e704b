#pragma once
// The seams through which the touch table and the small platform services reach the parts of the platform
// layer and the shell built after them: the touch-to-mouse emulation, the shell's gamepad poll, the game view,
// the bundle's Info.plist, the device table, the application's idle timer, the device's orientation
// notifications, the notification records and the GUI's input event queue. Each entry defaults to "nothing
// there" (no view, no key, no device, nothing to do, the event dropped); the owners install theirs at
// start-up. SetPlatformLayerHooks copies the table; null entries keep the defaults. Main thread.
#include "Runtime/Serialization/SerializationTypes.h"

#include <cstddef>

struct GUIEventRecord;
class TouchView;
struct VexilFrameStats;
namespace iOS {
class GLESContext;
}

struct PlatformLayerHooks {
    // Closing an input frame: the first three active touches as mouse buttons, then the gamepads.
    void (*emulateMouseFromTouches)();
    void (*pollGamepads)();
    // The game view touches of the main-view set are measured in; null before the shell made it.
    TouchView* (*getMainView)();
    // A string value of the bundle's Info.plist, or null when the key is absent.
    const char* (*getInfoPlistString)(const char* key);
    // The device table's generation code of this device (0: unknown).
    SInt32 (*getDeviceGeneration)();
    // The application's idle timer (the default keeps a flag of its own, initially enabled).
    bool (*isIdleTimerDisabled)();
    void (*setIdleTimerDisabled)(bool disabled);
    // Ends the device's orientation notifications when they are being generated.
    void (*endOrientationNotifications)();
    // The shell's notification events, for the notification records: a copy of the local notification; a
    // copy of the remote notification's dictionary; the device token bytes; the registration error's
    // localized description ("unknown error" when it had none).
    void (*addLocalNotification)(const void* notification);
    void (*addRemoteNotification)(const void* dictionary);
    void (*setDeviceToken)(const void* bytes, size_t length);
    void (*setRegistrationError)(const char* description);
    // The engine's process-level preparation, run first by VexilPreInitialize.
    void (*enginePreInit)();
    // The immediate-mode GUI's input event queue: the record is copied in (the default drops it).
    void (*pushGUIInputEvent)(const GUIEventRecord& event);
    // The shell's three rendering callbacks: the graphics device exists (before engine graphics start); a
    // frame is presented, with the engine's frame statistics; scripts set the target frame rate.
    void (*callbackGfxInited)();
    void (*callbackPresent)(const VexilFrameStats* stats);
    void (*callbackFramerateChange)(SInt32 rate);
    // The shell's motion sensors: start them at graphics start (the accelerometer at the player setting's
    // frequency), and take one sample per input step.
    void (*startMotionSensors)();
    void (*sampleMotion)();
    // The rendering API the shell selected at launch: 2 OpenGL ES 2.0, 3 OpenGL ES 3.0, 4 Metal, 0 none yet.
    SInt32 (*getSelectedRenderingAPI)();
    // The shell's device texts and user folders, computed once and kept for the process. The device texts
    // default to ""; the folders to the application folders' Documents and Caches.
    const char* (*getDeviceModel)();
    const char* (*getDeviceUniqueIdentifier)();
    const char* (*getSystemName)();
    const char* (*getSystemVersion)();
    const char* (*getDocumentsDirectory)();
    const char* (*getCachesDirectory)();
    // The shell's rendering set-up, for the OpenGL ES device's start: the context made when OpenGL ES was
    // selected (null: none); the main display's rendering started, with its size in pixels (the default
    // answers 0 x 0); the context of the main display's surface (null while it has none).
    iOS::GLESContext* (*getStartupEAGLContext)();
    void (*initMainDisplayRendering)(SInt32* width, SInt32* height);
    iOS::GLESContext* (*getMainDisplayContextGLES)();
    // The device's screen density in dots per inch; -1 when unknown.
    float (*getDeviceDPI)();
    // The enabled orientations changed: the shell asks the platform to re-evaluate the device orientation.
    void (*attemptRotationToDeviceOrientation)();
    // The shell's on-screen keyboard (the default: none; never active, done or cancelled, text "").
    void (*keyboardShow)(SInt32 type, bool autocorrection, bool multiline, bool secure, bool alert, const char* text,
                         const char* placeholder);
    void (*keyboardHide)();
    const char* (*keyboardGetText)();  // valid until the next keyboard call
    void (*keyboardSetText)(const char* text);
    void (*keyboardSetInputHidden)(bool hidden);
    bool (*keyboardIsActive)();
    bool (*keyboardIsDone)();
    bool (*keyboardWasCanceled)();
};

const PlatformLayerHooks& GetPlatformLayerHooks();
void SetPlatformLayerHooks(const PlatformLayerHooks& hooks);
void ResetPlatformLayerHooks();
