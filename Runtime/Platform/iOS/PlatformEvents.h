#pragma once
// The platform events the shell raises between frames for scripts (the display list changed, a banner was
// clicked or loaded, an interstitial loaded) and their delivery once per frame by the player loop. The
// shell's entry points only raise a flag; the frame's delivery calls each raised event's static script
// method once and clears the flag, so an event raised twice between two frames gives one call. Main thread:
// the flags are plain bytes.
#include "Runtime/Serialization/SerializationTypes.h"

// Each 0 or 1.
struct PlatformEventFlags {
    UInt8 displaysUpdated;
    UInt8 bannerClicked;
    UInt8 bannerLoaded;
    UInt8 interstitialLoaded;
};

PlatformEventFlags& GetPlatformEventFlags();

// In this order, for each raised flag: VexilEngine.Display.FireDisplaysUpdated,
// VexilEngine.iOS.ADBannerView.FireBannerWasClicked and .FireBannerWasLoaded,
// VexilEngine.iOS.ADInterstitialAd.FireInterstitialWasLoaded; then the flag is cleared. A script exception is
// logged by the call and the next flag still runs; a method the scripts lack means no call (logged once).
void ProcessPlatformEvents();
