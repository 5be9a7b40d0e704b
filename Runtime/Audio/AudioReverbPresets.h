#pragma once
// The 27 reverb presets (0 "off" through 26 "psychotic") in the kit's reverb-properties layout, shared by the
// reverb zones and the reverb filter. Index 27 and every index outside 0..26 name the user's own values.
#include "Platform/AudioKit/AudioKit.h"

constexpr int kReverbPresetCount = 27;
constexpr int kReverbPresetUser = 27;

// The preset's record when 0 <= index <= 26, else null (only those indexes read the table).
const AudioKit::AUDIOKIT_REVERB_PROPERTIES* FindReverbPreset(int index);
