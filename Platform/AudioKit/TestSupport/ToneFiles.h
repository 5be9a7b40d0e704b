#pragma once
// Sound files made in memory for tests and benchmarks: 16-bit PCM WAV files of given samples, sines, and Ogg
// Vorbis files of a mono sine encoded with libvorbisenc.
#include <cstdint>
#include <vector>

namespace AudioKitTest {

// A 16-bit PCM WAV file of the samples (interleaved over the channels).
std::vector<uint8_t> MakeWAVFile(const std::vector<int16_t>& samples, int channels, int rate);
// A mono sine of the amplitude (0..1 of full scale), rounded to 16 bits.
std::vector<int16_t> SineSamples(float frequency, float amplitude, int frames, int rate);
// An Ogg Vorbis file of a mono sine at half of full scale.
std::vector<uint8_t> MakeOggFile(float frequency, int frames, int rate);

}  // namespace AudioKitTest
