#pragma once
// Small queries between the engine and the shell: the rendering API the shell chose and the displays, as the
// engine asks them, and the project settings the shell reads while it sets up rendering and handles the
// application's life cycle. Plain functions, main thread only.
#include "Runtime/Foundation/Vector2.h"
#include "Runtime/Serialization/SerializationTypes.h"

#include "Runtime/Platform/iOS/TouchTable.h"

#include <map>
#include <string>

struct RenderSurfaceBase;

// 2 OpenGL ES 2.0, 3 OpenGL ES 3.0, 4 Metal: the shell's choice (0 before it made one).
SInt32 VexilGetRenderingAPI();

// The shell's device texts, kept for the process (never null).
const char* VexilGetDeviceModel();
const char* VexilGetDeviceUniqueIdentifier();
const char* VexilGetSystemName();
const char* VexilGetSystemVersion();
// The user's documents and caches folders.
std::string VexilGetDocumentsDirectory();
std::string VexilGetCachesDirectory();

// No display but the main one renders to a surface of its own: a camera aimed at another display takes the
// main screen's size.
RenderSurfaceBase* VexilGetTargetDisplaySurface();
// One display here: only display 0 is active, and a relative mouse position always falls on it at (0, 0).
bool VexilIsDisplayActive(SInt32 displayIndex);
void VexilActivateDisplay();
void VexilSetDisplayParams();
SInt32 VexilRelativeMouseAt(const Vector2f& position, float* outX, float* outY);
// The platform part of the engine's initialisation: nothing to do.
bool VexilPlatformInit();

// The player settings the shell reads (the settings' defaults before they are loaded).
bool VexilDepthAndStencilDisabled();
bool VexilUseOSAutorotation();
SInt32 VexilGetTargetResolution();
SInt32 VexilGetAccelerometerFrequency();  // Hz
SInt32 VexilGetAppInBackgroundBehavior();
// The current quality level's anti-aliasing replaces the requested samples when there are quality settings;
// the result is 0 to 4.
SInt32 VexilGetAntiAliasingSamples(SInt32 requestedSamples);
bool VexilIsLinearColorSpace();
// The target frame rate for the display link: 30 when it is 0 or below, at most 60.
SInt32 VexilGetDisplayLinkFrameRate();

// The engine string of a platform string (the on-screen keyboard's text): its UTF-8 text, "" when it has none.
std::string VexilStringFromNSString(const std::string& platformString);

// A platform dictionary of platform strings (the web request's header fields).
using PlatformStringDictionary = std::map<std::string, std::string>;
// A new platform dictionary holding every header, set in map order. An entry whose key or value is not valid
// UTF-8 has no platform string and is left out (logged).
PlatformStringDictionary VexilDictionaryFromHeaders(const std::map<std::string, std::string>& headers);

// Touches on the shell's own views: 0 ignored, 1 measured in the main view.
void VexilSetViewTouchPolicy(const TouchViewRef& view, SInt32 policy);
void VexilClearViewTouchPolicy(const TouchViewRef& view);
