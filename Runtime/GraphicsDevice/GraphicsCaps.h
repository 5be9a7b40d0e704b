#pragma once
// What the graphics hardware and API can do: filled once when the device is created, read-only afterwards.
#include "Runtime/Serialization/SerializationTypes.h"

#include <string>

// The OpenGL ES part of the record.
struct GraphicsCapsGLES {
    SInt32 maxSamples = 1;    // MSAA sample limit
    SInt32 majorVersion = 0;  // from the version text
    bool hasMultiSample = false;
    bool hasDiscardFramebuffer = false;
    bool hasAnisoFilter = false;
    float maxAnisotropy = 1.0f;
};

struct GraphicsCaps {
    std::string renderer;
    std::string vendor;
    std::string version;
    std::string fullVersion;    // the version text including the driver part
    std::string driverVersion;  // "n/a" unless the version text names one
    float videoMemoryMB = 16.0f;
    bool hasDepthTexture = false;
    bool hasNativeShadowMap = false;  // shadow-comparison samplers
    bool hasShadowMaps = true;
    GraphicsCapsGLES gles;
};

GraphicsCaps& GetGraphicsCaps();

// Fills the record from the current OpenGL ES context for device type 8 (2.0) or 11 (3.0).
void InitGLESCaps(SInt32 deviceType, GraphicsCaps& caps);
// Splits a GL_VERSION text: the major version after the words "OpenGL ES" (0 without them) and the driver
// text, the remainder after the third word ("n/a" when none).
void ParseGLESVersion(const std::string& version, SInt32& majorVersion, std::string& driverVersion);
// Whether the extension list read at creation names the extension exactly.
bool IsGLExtensionSupported(const char* name);
// The text that explains why this GPU cannot run the player: always empty here.
const char* GetGpuCapabilityErrorText();
