// Feeds arbitrary bytes to the stored form of a mixer constant (the native read), then to the check every
// constant passes, and builds, updates, pulls and releases a runtime on the kit's offline output from each
// constant that passes: nothing may crash, read out of bounds or index past an array.
#include "Runtime/Audio/AudioEffectPlugin.h"
#include "Runtime/Audio/mixer/AudioMixerConstant.h"
#include "Runtime/Audio/mixer/AudioMixerRuntime.h"
#include "Runtime/Serialization/BinaryReadTransfer.h"
#include "Runtime/Serialization/CacheReader.h"

#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 16))
        return 0;
    const std::vector<UInt8> bytes(data, data + size);
    AudioMixerConstant constant;
    {
        MemoryCacheReader reader(bytes);
        BinaryReadTransfer transfer(0);
        transfer.GetCache().Attach(reader, 0, SInt64(bytes.size()));
        transfer.TransferRoot(constant, "AudioMixerConstant");
    }
    std::string why;
    if (!ValidateAudioMixerConstant(constant, &why))
        return 0;
    static AudioKit::System* system = [] {
        AudioKit::System* created = nullptr;
        AudioKit::System_Create(&created);
        created->setOutput(AudioKit::AUDIOKIT_OUTPUTTYPE_OFFLINE);
        created->init(4, 0, nullptr);
        AudioKit::ChannelGroup* top = nullptr;
        created->getMasterChannelGroup(&top);
        top->addDSP(CreateMasterDSP(*created), nullptr);
        return created;
    }();
    AudioKit::ChannelGroup* master = nullptr;
    system->getMasterChannelGroup(&master);
    // Every other input length builds the mixer that measures its level to suspend when silent.
    const bool suspend = size % 2 == 1;
    AudioMixerRuntime::Memory* memory = AudioMixerRuntime::CreateMemory(constant, system, 0, suspend);
    if (memory == nullptr)
        return 0;
    AudioMixerRuntime::ConnectOutput(constant, *memory, master);
    AudioMixerRuntime::TransitionToSnapshot(*memory, int(constant.snapshots.size()) - 1, 0.5f);
    float block[2 * 256];
    for (int i = 0; i < 3; ++i) {
        AudioMixerRuntime::Update(constant, *memory, 0.25f, suspend ? 1e-6f : 0.0f);
        system->mixOffline(block, 256);
    }
    AudioMixerRuntime::DestroyMemory(memory, constant, system);
    return 0;
}
