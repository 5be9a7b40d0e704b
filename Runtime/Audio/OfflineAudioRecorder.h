#pragma once
// The recording of a headless run's sound: the audio manager plays on the kit's offline output, and after each
// player loop the program pulls that loop's share of the mix (fractions of a frame carried to the next pull), then
// writes everything as a WAV file of 32-bit float samples at the output's rate and channel count. Main thread.
#include <string>
#include <vector>

class OfflineAudioRecorder {
public:
    // Asks the audio manager for the offline output; call before the engine starts.
    static void RequestOfflineOutput();
    // Mixes `seconds` of sound into the recording (nothing while there is no audio engine).
    void Pull(double seconds);
    // False, with the reason, when the file can not be written.
    bool WriteWAV(const std::string& path, std::string& error) const;

    const std::vector<float>& Samples() const { return m_Samples; }
    int GetSampleRate() const { return m_SampleRate; }
    int GetChannelCount() const { return m_Channels; }

private:
    std::vector<float> m_Samples;
    double m_PendingFrames = 0.0;
    int m_SampleRate = 0;
    int m_Channels = 2;
};
