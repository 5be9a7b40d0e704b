// Feeds arbitrary bytes to the WAV and Ogg Vorbis decoders and to a memory sound: none may crash, read out of
// bounds or allocate past the decoders' limits.
#include "Platform/AudioKit/Internal/AudioKitInternal.h"

#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    AudioKit::Internal::PCMData pcm;
    AudioKit::Internal::DecodeWAV(data, size, pcm);
    AudioKit::Internal::DecodeOggVorbis(data, size, pcm);
    if (size > 0 && size < (1u << 20)) {
        static AudioKit::System* system = [] {
            AudioKit::System* created = nullptr;
            AudioKit::System_Create(&created);
            created->setOutput(AudioKit::AUDIOKIT_OUTPUTTYPE_OFFLINE);
            created->init(4, 0, nullptr);
            return created;
        }();
        AudioKit::AUDIOKIT_CREATESOUNDEXINFO info{};
        info.cbsize = sizeof info;
        info.length = unsigned(size);
        AudioKit::Sound* sound = nullptr;
        if (system->createSound(reinterpret_cast<const char*>(data), AudioKit::AUDIOKIT_OPENMEMORY, &info, &sound) ==
            AudioKit::AUDIOKIT_OK) {
            AudioKit::Channel* channel = nullptr;
            system->playSound(AudioKit::AUDIOKIT_CHANNEL_FREE, sound, false, &channel);
            float block[2 * 256];
            system->mixOffline(block, 256);
            sound->release();
        }
    }
    return 0;
}
