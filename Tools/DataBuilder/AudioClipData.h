#pragma once
// An audio clip's data from the bytes of a sound file: the file is opened by the audio engine kit (on a system of
// its own, without output) to learn its format, and the clip then names the bytes where the build stores them.
#include <cstdint>
#include <string>

class Object;

// Describes the clip (an object of class AudioClip) from the sound file's bytes: channels, frequency, bits per
// sample, length, compression (0 PCM, 1 Ogg Vorbis), and the resource that holds them: `resourceFile` at `offset`.
// False, with the reason, when the bytes are no sound the kit plays (WAV or Ogg Vorbis).
bool DescribeAudioClip(Object& clip, const std::string& bytes, const std::string& resourceFile, uint64_t offset,
                       std::string& error);
