#pragma once
// The platform layer's seams to the shell and the modules built after it are one table each, in a header named
// after the table (PlatformRenderingHooks.h, PlatformKeyboardHooks.h, ...) whose first line names who installs
// it; the graphics device's are in PlatformGfxDeviceHooks.h and PlatformCameraHooks.h. This puts every table
// of the platform layer but those two back to its defaults, the idle timer's own flag included (tests).

void ResetPlatformLayerHooks();
