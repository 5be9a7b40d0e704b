#pragma once
// Makes the threaded front reachable from device creation (GfxDeviceFrontHooks). Programs that may select the
// front call this at start-up; nothing in this system's creation selects it.
void RegisterThreadedDeviceModule();
