#pragma once
// The audio scenes' check: the headless player records a scene's sound (--audio-out, twice: the runs must be the
// same to the bit), and each tone the scene's Scene.json expects is looked for in the recording, window by window,
// with a DFT at its frequency: its level on each side, its phase (a sine started at its onset sample, so an onset a
// sample off shows), and silence of it before its onset and after its stop. Content/SceneTests/README.md
// describes the scenes.
#include <string>
#include <vector>

struct SceneCheckOptions;

// One tone of a scene: a sine of the frequency whose amplitude is `left` and `right` (0: absent on that side)
// from sample `from` (its phase 0) to sample `to` (exclusive; -1 to the end of the recording). Its levels may change
// while it sounds (a fader, a duck): from each change's `at` on, the change's levels hold. Within `settle` samples
// after its onset, its stop and each change (a ramp, an attack, a release) it is not looked at. `phaseDegrees` is
// its phase beside a sine started at `from` (a filter's shift).
struct ExpectedTone {
    std::string name;
    double frequency = 0.0;
    double left = 0.0, right = 0.0;
    long from = 0, to = -1;
    struct Change {
        long at = 0;
        double left = 0.0, right = 0.0;
    };
    std::vector<Change> changes;
    long settle = 0;
    double phaseDegrees = 0.0;
};

struct AudioExpectations {
    int rate = 48000;
    long window = 4800;        // samples per DFT window; the tones' frequencies are whole multiples of rate/window
    double toleranceDb = 0.1;  // of a level
    double silence = 1e-3;     // the amplitude below which a tone is absent
    std::vector<ExpectedTone> tones;
};

// Reads test.audio of a scene's Scene.json. False with why when it is missing or malformed.
bool ReadAudioExpectations(const std::string& sceneFile, AudioExpectations& expectations, std::string& why);

// A recording: interleaved 32-bit float samples.
struct SceneSound {
    int rate = 0;
    int channels = 0;
    std::vector<float> samples;
};

// Reads a WAV file of 32-bit floats. False with why when it is missing or of another kind.
bool ReadSceneSound(const std::string& path, SceneSound& sound, std::string& why);

// Checks the recording against the tones: the lines found (one per tone) go to report, each failure to the
// result (empty: passed).
std::vector<std::string> CheckSceneSound(const SceneSound& sound, const AudioExpectations& expectations,
                                         std::vector<std::string>& report);

// The whole check of an audio scene (options.audio names its Scene.json, options.program the headless player).
int RunAudioSceneCheck(const SceneCheckOptions& options);
