/*
 * Pulls mixed sound from the kit into a growing buffer of interleaved float samples and turns that
 * buffer into a WAV file. The first pull that reaches a working engine fixes the rate and channel
 * count; later pulls must match them and the header repeats them. The recording's length follows
 * the sum of the requested times, not the number of pulls.
 */
#include "Runtime/Audio/OfflineAudioRecorder.h"

#include "Runtime/Audio/AudioManager.h"

#include <cerrno>
#include <cstdint>
#include <cmath>
#include <cstdio>
#include <cstring>

using namespace AudioKit;

void OfflineAudioRecorder::RequestOfflineOutput() { AudioManager::SetRequestedOutput(AUDIOKIT_OUTPUTTYPE_OFFLINE); }

void OfflineAudioRecorder::Pull(double seconds)
{
    AudioManager* manager = GetAudioManagerPtr();
    System* system = manager != nullptr ? manager->GetAudioKitSystem() : nullptr;
    if (system == nullptr || seconds <= 0.0)
        return;
    int rate = 0, channels = 0;
    if (system->getSoftwareFormat(&rate, nullptr, &channels, nullptr, nullptr, nullptr) != AUDIOKIT_OK || rate <= 0 ||
        channels <= 0)
        return;
    if (m_SampleRate == 0) {
        m_SampleRate = rate;
        m_Channels = channels;
    }
    // A change of format mid-run (an engine rebuild) would make the file unreadable: such pulls are skipped.
    if (rate != m_SampleRate || channels != m_Channels)
        return;
    // At 48000 Hz a pull of 0.01001 s is 480.48 frames: 480 are mixed and 0.48 is kept, and the
    // third such pull reaches 481.44 and mixes 481.
    m_PendingFrames += seconds * rate;
    const double whole = std::floor(m_PendingFrames);
    m_PendingFrames -= whole;
    const size_t frames = size_t(whole);
    const size_t start = m_Samples.size();
    m_Samples.resize(start + frames * size_t(channels));
    // The kit writes straight into the grown tail, so a failed mix has to cut the tail off again
    // or it would stay as silence.
    if (system->mixOffline(m_Samples.data() + start, unsigned(frames)) != AUDIOKIT_OK)
        m_Samples.resize(start);
}

bool OfflineAudioRecorder::WriteWAV(const std::string& path, std::string& error) const
{
    // Before a usable pull the rate is still 0, so the header gets this default, the initial two
    // channels and no samples.
    const int rate = m_SampleRate != 0 ? m_SampleRate : 48000;
    const uint32_t dataBytes = uint32_t(m_Samples.size() * sizeof(float));
    // The 58-byte header of a float WAV: "fmt " of 18 bytes, a "fact" chunk, then the data.
    uint8_t header[58] = {};
    size_t at = 0;
    auto put16 = [&](uint16_t v) {
        header[at++] = uint8_t(v);
        header[at++] = uint8_t(v >> 8);
    };
    auto put32 = [&](uint32_t v) {
        put16(uint16_t(v));
        put16(uint16_t(v >> 16));
    };
    auto tag = [&](const char(&text)[5]) {
        std::memcpy(header + at, text, 4);
        at += 4;
    };
    tag("RIFF");
    // The size leaves out its own 8-byte chunk header: 4 for "WAVE", 26 for "fmt ", 12 for "fact"
    // and 8 for the "data" header make 50, which is 58 - 8.
    put32(4 + 26 + 12 + 8 + dataBytes);
    tag("WAVE");
    tag("fmt ");
    put32(18);
    put16(3);  // IEEE float
    put16(uint16_t(m_Channels));
    put32(uint32_t(rate));
    put32(uint32_t(rate) * uint32_t(m_Channels) * 4u);
    put16(uint16_t(m_Channels * 4));
    put16(32);
    put16(0);
    tag("fact");
    put32(4);
    put32(uint32_t(m_Samples.size() / size_t(m_Channels)));
    tag("data");
    put32(dataBytes);

    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        error = "can not write \"" + path + "\": " + std::strerror(errno);
        return false;
    }
    // Samples in the machine's order: this build runs on little-endian machines only, as WAV stores them.
    bool ok = std::fwrite(header, 1, sizeof header, file) == sizeof header &&
              std::fwrite(m_Samples.data(), sizeof(float), m_Samples.size(), file) == m_Samples.size();
    // The close comes first in the expression so that it happens even after a failed write; it
    // also flushes, so its failure counts.
    ok = std::fclose(file) == 0 && ok;
    if (!ok)
        error = "can not write \"" + path + "\": " + std::strerror(errno);
    return ok;
}
