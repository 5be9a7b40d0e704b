/*
 * Opens the sound file's bytes on a short-lived, silent engine system, reads their format and
 * copies it into the clip. The engine calls form a chain on one result code: a step runs only if
 * those before it succeeded, so sound and system are released in one place before the result is
 * judged. The clip's fields are written after the last check, so a failure leaves the clip as it
 * was.
 */
#include "Tools/DataBuilder/AudioClipData.h"

#include "Platform/AudioKit/AudioKit.h"
#include "Runtime/Audio/AudioClip.h"

using namespace AudioKit;

bool DescribeAudioClip(Object& object, const std::string& bytes, const std::string& resourceFile, uint64_t offset,
                       std::string& error)
{
    auto* clip = dynamic_cast<AudioClip*>(&object);
    if (clip == nullptr) {
        error = "is not an audio clip";
        return false;
    }
    // The engine takes the length as a 32-bit number: 0xFFFFFFFF bytes still pass, one more is
    // refused, so the cast to unsigned below loses nothing.
    if (bytes.empty() || bytes.size() > 0xFFFFFFFFu) {
        error = bytes.empty() ? "is empty" : "is larger than 4 GB";
        return false;
    }
    System* system = nullptr;
    if (System_Create(&system) != AUDIOKIT_OK) {
        error = "cannot be opened: the audio engine did not start";
        return false;
    }
    system->setOutput(AUDIOKIT_OUTPUTTYPE_NOSOUND);
    RESULT result = system->init(1, 0, nullptr);
    Sound* sound = nullptr;
    if (result == AUDIOKIT_OK) {
        AUDIOKIT_CREATESOUNDEXINFO info{};
        info.cbsize = sizeof info;
        info.length = unsigned(bytes.size());
        result = system->createSound(bytes.data(), AUDIOKIT_OPENMEMORY | AUDIOKIT_CREATESAMPLE | AUDIOKIT_SOFTWARE,
                                     &info, &sound);
    }
    SOUND_TYPE type = AUDIOKIT_SOUND_TYPE_UNKNOWN;
    SOUND_FORMAT format{};
    int channels = 0, bits = 0;
    float frequency = 0.0f;
    unsigned int frames = 0;
    if (result == AUDIOKIT_OK)
        result = sound->getFormat(&type, &format, &channels, &bits);
    if (result == AUDIOKIT_OK)
        result = sound->getDefaults(&frequency, nullptr, nullptr, nullptr);
    if (result == AUDIOKIT_OK)
        result = sound->getLength(&frames, AUDIOKIT_TIMEUNIT_PCM);
    // The sound belongs to the system, so it is released first; it is null when opening failed.
    if (sound != nullptr)
        sound->release();
    system->release();
    if (result != AUDIOKIT_OK) {
        error = std::string("is no sound the audio engine plays (") + ErrorString(result) + ")";
        return false;
    }
    if (type != AUDIOKIT_SOUND_TYPE_WAV && type != AUDIOKIT_SOUND_TYPE_OGGVORBIS) {
        error = "is neither a WAV nor an Ogg Vorbis file";
        return false;
    }
    if (channels < 1 || frequency <= 0.0f) {
        error = "holds no samples";
        return false;
    }
    clip->m_Channels = channels;
    clip->m_Frequency = int(frequency);
    clip->m_BitsPerSample = bits;
    // Divided in double from the unrounded frequency: 22050 frames at 44100 Hz give 0.5 seconds.
    clip->m_Length = float(double(frames) / double(frequency));
    clip->m_IsTrackerFormat = false;
    clip->m_CompressionFormat = type == AUDIOKIT_SOUND_TYPE_OGGVORBIS ? 1 : 0;
    clip->m_Resource.m_Source = LabeledString(resourceFile.c_str(), resourceFile.size());
    clip->m_Resource.m_Offset = offset;
    clip->m_Resource.m_Size = bytes.size();
    return true;
}
