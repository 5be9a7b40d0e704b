#pragma once
// Installed by the immediate-mode GUI module at start-up; until it is built the default runs.
// The GUI's input event queue, which the touch-to-mouse emulation feeds. The default drops the event. Main
// thread.

struct GUIEventRecord;

struct PlatformGUIInputHooks {
    void (*pushGUIInputEvent)(const GUIEventRecord& event) = [](const GUIEventRecord&) {};  // the record is copied in
};

const PlatformGUIInputHooks& GetPlatformGUIInputHooks();
// SetPlatformGUIInputHooks({.pushGUIInputEvent = &Push}): an omitted or null entry keeps what is installed.
void SetPlatformGUIInputHooks(const PlatformGUIInputHooks& hooks, const char* owner = __builtin_FILE());
