/*
 * Answers the small questions of shell and engine by asking the hook tables, the loaded player
 * settings or the fixed rules of a single display. Answers are made usable on the way out: null
 * texts become empty, missing settings become defaults, and sample counts and frame rates are
 * clamped. No state is kept here, so an answer can change between two calls when a hook or a
 * setting does.
 */
#include "Runtime/Platform/iOS/EntryPointQueries.h"

#include "Runtime/Foundation/ColorSpace.h"
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Platform/iOS/PlatformDeviceInfoHooks.h"
#include "Runtime/Platform/iOS/PlatformGfxDeviceHooks.h"
#include "Runtime/Platform/iOS/PlatformRenderingHooks.h"
#include "Runtime/Player/PlayerQualityHooks.h"
#include "Runtime/Platform/iOS/Internal/PlatformStrings.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Player/PlayerSettings.h"

namespace {

// The settings' own defaults answer while none are loaded (the shell may ask before the engine starts).
template <class Field>
Field SettingOr(Field PlayerSettings::*field, Field fallback)
{
    // Looked up on each call, so the answer changes from the fallback to the loaded value once
    // settings exist. The fallbacks are written out at the callers and have to be kept equal to
    // the defaults in PlayerSettings.
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    return settings != nullptr ? settings->*field : fallback;
}

}  // namespace

SInt32 VexilGetRenderingAPI() { return GetPlatformRenderingHooks().getSelectedRenderingAPI(); }

namespace {
// Also needed by the folder queries below: building a std::string from a null pointer is undefined
// behaviour.
const char* TextOrEmpty(const char* text) { return text != nullptr ? text : ""; }
}  // namespace

const char* VexilGetDeviceModel() { return TextOrEmpty(GetPlatformDeviceInfoHooks().getDeviceModel()); }

const char* VexilGetDeviceUniqueIdentifier()
{
    return TextOrEmpty(GetPlatformDeviceInfoHooks().getDeviceUniqueIdentifier());
}

const char* VexilGetSystemName() { return TextOrEmpty(GetPlatformDeviceInfoHooks().getSystemName()); }

const char* VexilGetSystemVersion() { return TextOrEmpty(GetPlatformDeviceInfoHooks().getSystemVersion()); }

std::string VexilGetDocumentsDirectory() { return TextOrEmpty(GetPlatformDeviceInfoHooks().getDocumentsDirectory()); }

std::string VexilGetCachesDirectory() { return TextOrEmpty(GetPlatformDeviceInfoHooks().getCachesDirectory()); }

RenderSurfaceBase* VexilGetTargetDisplaySurface() { return nullptr; }

bool VexilIsDisplayActive(SInt32 displayIndex) { return displayIndex == 0; }

void VexilActivateDisplay() {}

void VexilSetDisplayParams() {}

// The position has no influence on the answer. Either output may be null and is then skipped; the
// returned 0 is the display's index.
SInt32 VexilRelativeMouseAt(const Vector2f& position, float* outX, float* outY)
{
    if (outX != nullptr)
        *outX = 0.0f;
    if (outY != nullptr)
        *outY = 0.0f;
    return 0;
}

bool VexilPlatformInit() { return true; }

bool VexilDepthAndStencilDisabled() { return SettingOr(&PlayerSettings::disableDepthAndStencilBuffers, false); }

bool VexilUseOSAutorotation() { return SettingOr(&PlayerSettings::useOSAutorotation, true); }

// Field is deduced from both arguments, so the fallback must have exactly the member's type.
SInt32 VexilGetTargetResolution() { return SettingOr(&PlayerSettings::targetResolution, SInt32(0)); }

SInt32 VexilGetAccelerometerFrequency() { return SettingOr(&PlayerSettings::accelerometerFrequency, SInt32(60)); }

SInt32 VexilGetAppInBackgroundBehavior() { return SettingOr(&PlayerSettings::iosAppInBackgroundBehavior, SInt32(0)); }

SInt32 VexilGetAntiAliasingSamples(SInt32 requestedSamples)
{
    SInt32 samples = requestedSamples;
    SInt32 qualitySamples = 0;
    // The hook fills a variable of its own because it may write a value and still answer false;
    // the requested count must then survive. With a request of 2 and a quality value of 8, samples
    // becomes 8 and is cut to 4 below. Values within the range, such as 3, pass unrounded.
    if (GetPlayerQualityHooks().currentQualityAntiAliasing(qualitySamples))
        samples = qualitySamples;
    if (samples < 0)
        return 0;
    return samples > 4 ? 4 : samples;
}

bool VexilIsLinearColorSpace() { return GetActiveColorSpace() == kLinearColorSpace; }

SInt32 VexilGetDisplayLinkFrameRate()
{
    const SInt32 rate = GetTargetFrameRate();
    // Zero and negative targets name no usable rate: -1 gives 30, while 45 passes unchanged and
    // 120 gives 60.
    if (rate <= 0)
        return 30;
    return rate > 60 ? 60 : rate;
}

void VexilSetViewTouchPolicy(const TouchViewRef& view, SInt32 policy) { SetViewTouchPolicy(view, policy); }

void VexilClearViewTouchPolicy(const TouchViewRef& view) { ClearViewTouchPolicy(view); }

std::string VexilStringFromNSString(const std::string& platformString) { return StdStringFromNSString(platformString); }

PlatformStringDictionary VexilDictionaryFromHeaders(const std::map<std::string, std::string>& headers)
{
    PlatformStringDictionary dictionary;
    for (const auto& [key, value] : headers) {
        // A header that is no text would have no platform string to set: skipped rather than set as "" (which
        // could also replace another header's entry).
        if (!IsValidUTF8Text(key.data(), key.size()) || !IsValidUTF8Text(value.data(), value.size())) {
            // One warning for each entry skipped, even when both its key and its value are
            // invalid.
            VEXIL_WARNING("A web request header that is not valid UTF-8 was left out");
            continue;
        }
        dictionary[key] = value;
    }
    return dictionary;
}
