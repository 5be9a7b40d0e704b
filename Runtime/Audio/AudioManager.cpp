/*
 * Owns the audio kit's system object and brings it up, reloads it when settings or the device
 * change, and closes it. Sources, listeners, reverb zones and mixers link themselves into
 * intrusive lists here, and Update walks these before letting the kit do its own update. A null
 * master channel group marks a closed or failed kit. Closing takes the kit's objects from their
 * holders but keeps the system object, so a reload can initialise it again; MainThreadCleanup
 * releases it for good. Pauses are tracked in DSP ticks, which scheduled starts are shifted by.
 */
#include "Runtime/Audio/AudioManager.h"

#include "Runtime/Audio/AudioEffectPlugin.h"

#include "Runtime/Audio/AudioCustomFilter.h"
#include "Runtime/Audio/AudioFilter.h"
#include "Runtime/Audio/AudioReverbZone.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Audio/mixer/AudioMixer.h"
#include "Runtime/Player/TimeManager.h"

#include "Runtime/Audio/sound/SoundGuards.h"
#include "Runtime/Audio/sound/SoundHandle.h"
#include "Runtime/Foundation/CommandLine.h"
#include "Runtime/Foundation/FileAccessor.h"
#include "Runtime/Foundation/FileSystem.h"
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/InstanceID.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ObjectClassImplementation.h"
#include "Runtime/Objects/ObjectsOfType.h"
#include "Runtime/Objects/ScriptingBackendApi.h"
#include "Runtime/Objects/TransilManager.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Transil/ScriptingInvocation.h"
#include "Runtime/Transil/TransilBehaviour.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

using namespace AudioKit;

namespace {

constexpr const char* kManagerFile = "Runtime/Audio/AudioManager";

// Its fields are atomics written with relaxed order, so a reader can't assume that a rate and a
// tick it loads belong to the same moment.
AudioDSPClock s_DSPClock;
// Read when the system object is created, so a change made later waits until MainThreadCleanup has
// released that object and a new one is made.
OUTPUTTYPE s_RequestedOutput = AUDIOKIT_OUTPUTTYPE_AUTODETECT;

// The iOS audio-session record the output is initialised with.
struct OutputDriverData {
    // The record's address goes to the kit's init as untyped driver data, so the order and sizes
    // of its fields are part of that contract.
    int32_t category;
    bool forceSpeakerOutput;
    bool forceMixWithOthers;
};

// The custom filter a script's unit carries as its user data; null when it carries none.
AudioCustomFilter* FilterOfManagedUnit(AudioKit::DSP* dsp)
{
    AudioCustomFilter* customFilter = nullptr;
    // A failed query is reported and treated like a unit without a filter.
    if (SOUND_REPORT(kManagerFile, dsp->getUserData((void**)&customFilter)) != AUDIOKIT_OK)
        return nullptr;
    return customFilter;
}

}  // namespace

AudioDSPClock& GetAudioDSPClock() { return s_DSPClock; }

// Each member's update may unlink it: the next node is taken first.
template <class T, class Function>
static void ForEachInList(ListNode<T>& head, Function function)
{
    for (ListNode<T>* node = head.next; node != &head;) {
        ListNode<T>* next = node->next;
        function(*node->owner);
        node = next;
    }
}

// ---- ScriptAudioBuffers ----

namespace {

// Null when there is no scripting manager to supply the class.
ScriptingClassPtr FloatClass()
{
    const TransilManager* manager = GetTransilManager();
    return manager != nullptr ? manager->GetCommonClasses().m_System_Single : nullptr;
}

// A length of 0 gives null, not an empty array, which is why the Take functions test for null
// first.
ScriptingArrayPtr NewFloatArray(int length) { return length > 0 ? ScriptingArrayNew(FloatClass(), length) : nullptr; }

}  // namespace

ScriptAudioBuffers::ScriptAudioBuffers(int dspLength)
{
    // Locks both mutexes together without risk of deadlock, so no user of either buffer sees it
    // half made.
    std::scoped_lock guard(dspMutex, pcmMutex);
    dspBuffer = NewFloatArray(dspLength);
    // The handle keeps the array from being collected, since the collector doesn't count a plain
    // native pointer as a reference.
    dspHandle = ScriptingGCHandleNew(dspBuffer);
    pcmBuffer = NewFloatArray(kPCMBufferLength);
    pcmHandle = ScriptingGCHandleNew(pcmBuffer);
}

ScriptAudioBuffers::~ScriptAudioBuffers()
{
    // Once the handles are freed the arrays may be collected, so nobody may still be using a
    // buffer when this runs.
    ScriptingGCHandleFree(dspHandle);
    ScriptingGCHandleFree(pcmHandle);
}

ScriptingArrayPtr ScriptAudioBuffers::TakeDSPBuffer(int length) const
{
    // Lends the shared array on an exact match of length and otherwise allocates. With a buffer of
    // 2048, a request for 2048 costs nothing, while 1024 makes a new array. The shared one is
    // handed to whoever asks, so two users at the same time would overwrite each other's samples.
    return dspBuffer != nullptr && ScriptingArrayLength(dspBuffer) == length ? dspBuffer : NewFloatArray(length);
}

ScriptingArrayPtr ScriptAudioBuffers::TakePCMBuffer(int length) const
{
    // As for the DSP buffer, matched against kPCMBufferLength.
    return pcmBuffer != nullptr && ScriptingArrayLength(pcmBuffer) == length ? pcmBuffer : NewFloatArray(length);
}

ScriptAudioBuffers& AudioManager::GetScriptBuffers()
{
    // The usual path takes no lock. Acquire pairs with the release store below, so a thread that
    // sees the pointer also sees the finished object.
    if (ScriptAudioBuffers* buffers = m_ScriptBuffers.load(std::memory_order_acquire))
        return *buffers;
    std::lock_guard<std::mutex> guard(m_ScriptBuffersCreation);
    // Another thread may have made the buffers while this one waited for the lock; without a
    // second look they would be made twice and one set lost.
    if (ScriptAudioBuffers* buffers = m_ScriptBuffers.load(std::memory_order_acquire))
        return *buffers;
    // Stays 0 without a kit, so the DSP buffer is null and TakeDSPBuffer allocates on request.
    unsigned int blockLength = 0;
    int numBuffers = 0, outputChannels = 0;
    if (m_System != nullptr) {
        m_System->getDSPBufferSize(&blockLength, &numBuffers);
        m_System->getSoftwareFormat(nullptr, nullptr, &outputChannels, nullptr, nullptr, nullptr);
    }
    // Samples of all channels in one block: 1024 frames of 2 channels make 2048. The size is fixed
    // here until MainThreadCleanup; if a reload changes the block length, TakeDSPBuffer falls back
    // to new arrays.
    auto* buffers = new ScriptAudioBuffers(int(blockLength) * std::max(outputChannels, 1));
    m_ScriptBuffers.store(buffers, std::memory_order_release);
    return *buffers;
}

void AudioManager::SetRequestedOutput(OUTPUTTYPE output) { s_RequestedOutput = output; }
OUTPUTTYPE AudioManager::GetRequestedOutput() { return s_RequestedOutput; }

AudioManager::AudioManager(MemoryLabel label, ObjectCreationMode mode) : GlobalGameManager(label, mode)
{
    // Heads must link to themselves before first use, because the list walks stop on reaching the
    // head again.
    m_Sources.InitAsListHead();
    m_ScheduledSources.InitAsListHead();
    m_Listeners.InitAsListHead();
    m_ReverbZones.InitAsListHead();
    m_Mixers.InitAsListHead();
}

namespace {
// The files the kit opens by name go through the engine's file systems: a relative name (a clip's resource file)
// is one of the current directory, the data folder.
RESULT OpenFile(const char* name, int, unsigned int* size, void** handle, void**)
{
    FileSystemRegistry* fileSystem = GetFileSystem();
    if (fileSystem == nullptr)
        return AUDIOKIT_ERR_FILE_NOTFOUND;
    auto* accessor = VexilNew<FileAccessor>(kMemAudio);
    if (accessor == nullptr)
        return AUDIOKIT_ERR_MEMORY;
    // Turns a relative name into a full path before the file is opened.
    const std::string path = fileSystem->ToAbsolutePath(name);
    if (!accessor->Open(path.c_str(), kFileModeRead)) {
        // The accessor becomes the kit's handle on success alone, so the failing paths free it
        // here and CloseFile does so for the handles given out.
        VexilDelete(accessor, kMemAudio);
        return AUDIOKIT_ERR_FILE_NOTFOUND;
    }
    const uint64_t bytes = accessor->Size();
    // The kit counts in 32 bits: a larger file would be read short.
    if (bytes > 0xFFFFFFFFu) {
        // Cut to 32 bits, a 5 GiB file would pass for one of 1 GiB.
        VexilDelete(accessor, kMemAudio);
        return AUDIOKIT_ERR_FILE_BAD;
    }
    *size = unsigned(bytes);
    *handle = accessor;
    return AUDIOKIT_OK;
}

RESULT CloseFile(void* handle, void*)
{
    if (handle == nullptr)
        return AUDIOKIT_ERR_FILE_BAD;
    auto* accessor = static_cast<FileAccessor*>(handle);
    // The accessor is deleted even when closing fails, so the handle is dead after this call
    // whatever it returns.
    const bool closed = accessor->Close();
    VexilDelete(accessor, kMemAudio);
    return closed ? AUDIOKIT_OK : AUDIOKIT_ERR_FILE_BAD;
}

RESULT ReadFile(void* handle, void* buffer, unsigned int size, unsigned int* read, void*)
{
    if (handle == nullptr)
        return AUDIOKIT_ERR_INTERNAL;
    uint64_t count = 0;
    if (!static_cast<FileAccessor*>(handle)->Read(size, buffer, &count))
        return AUDIOKIT_ERR_FILE_BAD;
    *read = unsigned(count);
    // A short read still hands over its bytes: asked for 4096 with 1000 left, it sets the count to
    // 1000 and returns end of file, which a caller mustn't take for a failed read.
    return count < size ? AUDIOKIT_ERR_FILE_EOF : AUDIOKIT_OK;
}

RESULT SeekFile(void* handle, unsigned int position, void*)
{
    if (handle == nullptr)
        return AUDIOKIT_ERR_INTERNAL;
    // Positions count from the start of the file. 32 bits are enough because OpenFile turns larger
    // files away.
    return static_cast<FileAccessor*>(handle)->Seek(int64_t(position), kFileSeekBegin) ? AUDIOKIT_OK
                                                                                       : AUDIOKIT_ERR_FILE_BAD;
}
}  // namespace

AudioManager::~AudioManager()
{
    // Members still linked leave the lists before the heads go.
    for (auto* head : {&m_Sources, &m_ScheduledSources})
        while (!head->IsListEmpty())
            head->next->RemoveFromList();
    while (!m_Listeners.IsListEmpty())
        m_Listeners.next->RemoveFromList();
    while (!m_ReverbZones.IsListEmpty())
        m_ReverbZones.next->RemoveFromList();
    while (!m_Mixers.IsListEmpty())
        m_Mixers.next->RemoveFromList();
    // Null if MainThreadCleanup has already freed the buffers, and deleting null does nothing.
    delete m_ScriptBuffers.exchange(nullptr);
}

template <class TransferFunction>
void AudioManager::Transfer(TransferFunction& transfer)
{
    // The strings are the names the fields are stored under, and the calls run in stored order;
    // changing either breaks the match with data already written.
    Super::Transfer(transfer);
    transfer.Transfer(m_Volume, "m_Volume");
    transfer.Transfer(m_RolloffScale, "Rolloff Scale");
    transfer.Transfer(m_DopplerFactor, "Doppler Factor");
    transfer.Transfer(m_DefaultSpeakerMode, "Default Speaker Mode");
    transfer.Transfer(m_SampleRate, "m_SampleRate");
    transfer.Transfer(m_DSPBufferSize, "m_DSPBufferSize");
    transfer.Transfer(m_VirtualVoiceCount, "m_VirtualVoiceCount");
    transfer.Transfer(m_RealVoiceCount, "m_RealVoiceCount");
    transfer.Transfer(m_DisableAudio, "m_DisableAudio");
    // The bool before it takes a single byte, so padding is needed to keep what follows on a
    // 4-byte boundary.
    transfer.AlignTo4();
}

VEXIL_IMPLEMENT_OBJECT_CLASS(AudioManager, 11, false)

void AudioManager::CheckConsistency()
{
    Super::CheckConsistency();
    // NaN fails every comparison: it becomes the lower bound.
    auto clampFloat = [](float value, float low, float high) { return value >= low ? std::min(value, high) : low; };
    m_Volume = clampFloat(m_Volume, 0.0f, 1.0f);
    m_RolloffScale = clampFloat(m_RolloffScale, 0.0f, 10.0f);
    m_DopplerFactor = clampFloat(m_DopplerFactor, 0.0f, 10.0f);
    m_DefaultSpeakerMode = std::clamp(m_DefaultSpeakerMode, 1, 7);
    // Zero stays allowed for the rate and the buffer size: InitOutput takes it to mean the
    // driver's rate and the kit's own block length.
    m_SampleRate = std::clamp(m_SampleRate, 0, 96000);
    m_DSPBufferSize = std::clamp(m_DSPBufferSize, 0, 8192);
    // At least one voice of both kinds remains, whatever was stored.
    m_VirtualVoiceCount = std::clamp(m_VirtualVoiceCount, 1, 4095);
    m_RealVoiceCount = std::clamp(m_RealVoiceCount, 1, 255);
}

AudioManager::Configuration AudioManager::SerializedConfiguration() const
{
    // Filled by position, so the values must follow the order of Configuration's members.
    return {m_DefaultSpeakerMode, m_SampleRate, m_DSPBufferSize, m_VirtualVoiceCount, m_RealVoiceCount};
}

bool AudioManager::ValidateAudioKitResult(RESULT result, const char* message)
{
    if (result == AUDIOKIT_OK)
        return true;
    // Keeps the last failure for later queries; a success leaves an earlier one standing.
    m_LastErrorString = ErrorString(result);
    m_LastErrorCode = result;
    VEXIL_ERROR((std::string(message) + m_LastErrorString).c_str());
    return false;
}

bool AudioManager::InitOutput()
{
    int drivers = 0;
    if (!ValidateAudioKitResult(m_System->getNumDrivers(&drivers), "AudioKit failed to get number of drivers ... "))
        return false;
    // With no device, or with audio disabled, the kit runs on a silent output, so the rest of the
    // engine needs no separate path.
    if (drivers == 0 || m_DisableAudio) {
        if (!ValidateAudioKitResult(m_System->setOutput(AUDIOKIT_OUTPUTTYPE_NOSOUND),
                                    "AudioKit failed to initialize nosound device ... "))
            return false;
    }
    int driver = 0;
    SPEAKERMODE panelMode = AUDIOKIT_SPEAKERMODE_STEREO;
    if (!ValidateAudioKitResult(m_System->getDriver(&driver), "AudioKit failed to get driver capabilities ... ") ||
        !ValidateAudioKitResult(m_System->getDriverCaps(driver, &m_DriverCaps, nullptr, &panelMode),
                                "AudioKit failed to get driver capabilities ... "))
        return false;
    m_DriverSpeakerMode = panelMode;

    // Starts as what was asked for, and the speaker mode is then lowered to what the driver can
    // do. With a driver mode of 2, a setting of 6 becomes 2 while 7 is left as it is.
    m_ActiveConfiguration = SerializedConfiguration();
    if (m_DriverSpeakerMode < m_ActiveConfiguration.speakerMode && m_ActiveConfiguration.speakerMode != 7)
        m_ActiveConfiguration.speakerMode = m_DriverSpeakerMode;
    m_ProfilerEnabled = HasCommandLineArgument("audiokitprofiler");

    // These values hold when there are no player settings.
    OutputDriverData driverData{1, false, true};
    if (const PlayerSettings* settings = GetPlayerSettingsPtr()) {
        // Recording wins over overriding the music: with both set the category is 4, though mixing
        // with others is still turned off by the override.
        driverData.category = settings->prepareIOSForRecording ? 4 : settings->overrideIPodMusic ? 2 : 1;
        driverData.forceMixWithOthers = !settings->overrideIPodMusic;
    }

    RESULT result = m_System->setSpeakerMode(SPEAKERMODE(m_ActiveConfiguration.speakerMode));
    if (result != AUDIOKIT_OK) {
        VEXIL_WARNING(
            "AudioKit could not set speaker mode to the one specified in the project settings. Falling "
            "back to stereo.");
        // The second result replaces the first, so initialisation fails only if stereo is refused
        // too, and the active mode changes only if stereo was accepted.
        result = m_System->setSpeakerMode(AUDIOKIT_SPEAKERMODE_STEREO);
        if (result == AUDIOKIT_OK)
            m_ActiveConfiguration.speakerMode = AUDIOKIT_SPEAKERMODE_STEREO;
    }
    if (!ValidateAudioKitResult(result, "AudioKit failed to set speaker mode ... "))
        return false;

    // Zero leaves the kit's block length alone. Otherwise the present buffer count is read first,
    // because the setter takes both and only the length is to change.
    if (m_ActiveConfiguration.dspBufferSize != 0) {
        unsigned int length = 0;
        int buffers = 0;
        if (!ValidateAudioKitResult(m_System->getDSPBufferSize(&length, &buffers),
                                    "AudioKit failed to get DSP Buffer size ... ") ||
            !ValidateAudioKitResult(m_System->setDSPBufferSize(unsigned(m_ActiveConfiguration.dspBufferSize), buffers),
                                    "AudioKit failed to set DSP Buffer size ... "))
            return false;
    }

    int driverRate = 0, maxInputChannels = 0, resampler = 0;
    SOUND_FORMAT format = AUDIOKIT_SOUND_FORMAT_PCM16;
    if (!ValidateAudioKitResult(
            m_System->getSoftwareFormat(&driverRate, &format, nullptr, &maxInputChannels, &resampler, nullptr),
            "AudioKit failed to get driver capabilities ... "))
        return false;
    // The driver's rate serves as the default for 0 and as the second try. If 96000 is refused on
    // a 48000 driver, the format is set again at 48000, while the active configuration keeps the
    // requested 96000.
    const int rate = m_ActiveConfiguration.sampleRate != 0 ? m_ActiveConfiguration.sampleRate : driverRate;
    result = m_System->setSoftwareFormat(rate, format, 0, 8, resampler);
    if (result == AUDIOKIT_ERR_INVALID_PARAM)
        result = m_System->setSoftwareFormat(driverRate, format, 0, 8, resampler);
    if (!ValidateAudioKitResult(result, "AudioKit failed to get driver capabilities ... "))
        return false;

    m_System->setSoftwareChannels(m_ActiveConfiguration.realVoiceCount);

    // Comes last, since the output is opened with the settings made above.
    result = m_System->init(m_ActiveConfiguration.virtualVoiceCount,
                            m_ProfilerEnabled ? uint32_t(AUDIOKIT_INIT_ENABLE_PROFILE) : 0u, &driverData);
    // The profiler needs a socket. If it can't have one, audio starts without profiling instead of
    // failing.
    if (result == AUDIOKIT_ERR_NET_SOCKET_ERROR && m_ProfilerEnabled)
        result = m_System->init(m_ActiveConfiguration.virtualVoiceCount, 0, &driverData);
    return ValidateAudioKitResult(result, "AudioKit failed to initialize ... ");
}

AudioKit::RESULT AudioManager::OnDeviceListChanged(AudioKit::System* system, AudioKit::SYSTEM_CALLBACKTYPE type, void*,
                                                   void*)
{
    // The kit reports other events through the same callback; those are accepted and ignored.
    if (type != AUDIOKIT_SYSTEM_CALLBACKTYPE_DEVICELISTCHANGED)
        return AUDIOKIT_OK;
    int drivers = 0;
    // With no device left there is nothing to switch to, and the present state is kept.
    if (system->getNumDrivers(&drivers) != AUDIOKIT_OK || drivers < 1)
        return AUDIOKIT_OK;
    const AudioKit::RESULT result = system->setDriver(0);
    AudioManager* manager = GetAudioManagerPtr();
    if (manager != nullptr) {
        // Flags alone are set here, and Update acts on them after the kit's own update has
        // returned. Reloading at this point would close the system from inside its own callback.
        manager->m_ConfigurationChanged = true;
        manager->m_DeviceWasChanged = true;
    }
    if (result != AUDIOKIT_OK) {
        VEXIL_WARNING(FormatString("Default audio device was changed, but the audio system failed to initialize it "
                                   "(%s). Attempting to reset sound system.",
                                   ErrorString(result))
                          .c_str());
        if (manager != nullptr)
            manager->m_ResetRequired = true;
    }
    return result;
}

bool AudioManager::InitAudioKit()
{
    const LabeledString level = GetFirstCommandLineValue("audiokitdebuglevel");
    // Without the argument, or with text that isn't a number, the level is 0.
    Debug_SetLevel(level.empty() ? 0u : uint32_t(std::strtoul(level.c_str(), nullptr, 10)));
    // Skipped on a reload, because CloseAudioKit keeps the system object along with its output
    // type and file callbacks.
    if (m_System == nullptr) {
        Memory_Initialize(nullptr, 0, nullptr, nullptr, nullptr, AUDIOKIT_MEMORY_ALL);
        if (!ValidateAudioKitResult(System_Create(&m_System), "AudioKit failed to initialize ... "))
            return false;
        m_System->setOutput(s_RequestedOutput);
        // Without the engine's file systems (a program or test that made none) the kit reads files itself.
        if (GetFileSystem() != nullptr)
            m_System->setFileSystem(&OpenFile, &CloseFile, &ReadFile, &SeekFile, -1);
    }
    // The conditions run in order and stop at the first failure. Closing then clears the master
    // group, by which AwakeFromLoad and Update know that audio is not running.
    if (!InitOutput() ||
        !ValidateAudioKitResult(m_System->setStreamBufferSize(64000, AUDIOKIT_TIMEUNIT_PCMBYTES),
                                "AudioKit failed to initialize ... ") ||
        !ValidateAudioKitResult(m_System->setCallback(&AudioManager::OnDeviceListChanged),
                                "AudioKit failed to setup system callbacks ... ") ||
        !ValidateAudioKitResult(m_System->getMasterChannelGroup(&m_ChannelGroup_AudioKitMaster),
                                "AudioKit failed to setup channel groups ... ")) {
        CloseAudioKit();
        return false;
    }

    int rate = 0;
    // Read back from the kit, as the rate may differ from the configured one after the fallback in
    // InitOutput.
    m_System->getSoftwareFormat(&rate, nullptr, nullptr, nullptr, nullptr, nullptr);
    s_DSPClock.sampleRate.store(uint32_t(rate), std::memory_order_relaxed);
    s_DSPClock.dspTick.store(GetDSPClock(), std::memory_order_relaxed);

    m_MasterDSP = CreateMasterDSP(*m_System);
    // The master unit is optional: if it can't be made or added, audio starts without it.
    if (m_MasterDSP != nullptr)
        SOUND_REPORT(kManagerFile, m_ChannelGroup_AudioKitMaster->addDSP(m_MasterDSP, NULL));

    const char* const names[] = {"FX_IgnoreVol", "FX_UseVol", "NoFX_IgnoreVol", "NoFX_UseVol"};
    // Must stay in step with the names above; the loop pairs them by index.
    AudioKit::ChannelGroup** const groups[] = {&m_ChannelGroup_FX_IgnoreVolume, &m_ChannelGroup_FX_UseVolume,
                                               &m_ChannelGroup_NoFX_IgnoreVolume, &m_ChannelGroup_NoFX_UseVolume};
    for (int i = 0; i < 4; ++i) {
        if (!ValidateAudioKitResult(m_System->createChannelGroup(names[i], groups[i]),
                                    "AudioKit failed to setup channel groups ... ")) {
            CloseAudioKit();
            return false;
        }
    }
    // Builds two chains under the master, with the UseVolume group inside the IgnoreVolume one in
    // both. A volume set on the inner group thus leaves sounds of the outer one alone, while
    // anything applied to the outer group covers both.
    if (!ValidateAudioKitResult(m_ChannelGroup_AudioKitMaster->addGroup(m_ChannelGroup_FX_IgnoreVolume),
                                "AudioKit failed to setup channel groups ... ") ||
        !ValidateAudioKitResult(m_ChannelGroup_FX_IgnoreVolume->addGroup(m_ChannelGroup_FX_UseVolume),
                                "AudioKit failed to setup channel groups ... ") ||
        !ValidateAudioKitResult(m_ChannelGroup_AudioKitMaster->addGroup(m_ChannelGroup_NoFX_IgnoreVolume),
                                "AudioKit failed to setup channel groups ... ") ||
        !ValidateAudioKitResult(m_ChannelGroup_NoFX_IgnoreVolume->addGroup(m_ChannelGroup_NoFX_UseVolume),
                                "AudioKit failed to setup channel groups ... ")) {
        CloseAudioKit();
        return false;
    }
    if (!ValidateAudioKitResult(m_System->set3DRolloffCallback(&AudioSource::RolloffCallback),
                                "AudioKit failed to setup channel callbacks ... ")) {
        CloseAudioKit();
        return false;
    }
    // Made last, so the global pointer is set only for a kit that came up completely.
    m_SoundManager = std::make_unique<SoundManager>(m_System);
    SetSoundManagerPointer(m_SoundManager.get());
    return true;
}

void AudioManager::CloseAudioKit()
{
    // Also reached from a half-finished InitAudioKit and from repeated calls, so the steps below
    // cope with members that are still null.
    if (m_System == nullptr)
        return;
    std::vector<Object*> behaviours;
    FindObjectsOfType(TransilBehaviour::GetClassIDStatic(), &behaviours, false);
    // The bypass states are saved while the units still exist; ReloadAudioKit puts them on the new
    // units.
    for (Object* object : behaviours) {
        AudioKit::DSP* dsp = ToAudioKitDSP(static_cast<TransilBehaviour*>(object)->GetAudioFilterDSP());
        if (dsp == nullptr)
            continue;
        if (AudioCustomFilter* customFilter = FilterOfManagedUnit(dsp))
            SOUND_REPORT(kManagerFile, dsp->getBypass(&customFilter->m_SavedBypassState));
    }
    ForEachObjectOfType<AudioSource>([](AudioSource& source) { source.Cleanup(); });
    // The kit's close frees every unit: no filter may keep one, wherever it sits (the listener's game object, or
    // one with neither a source nor a listener).
    ForEachObjectOfType<AudioFilter>([](AudioFilter& filter) { filter.ReleaseDSP(); });
    // Custom filters hang on script behaviours and are no AudioFilter components, so the walk
    // above misses them.
    for (Object* object : behaviours)
        if (AudioCustomFilter* customFilter = static_cast<TransilBehaviour*>(object)->m_AudioCustomFilter)
            customFilter->ReleaseDSP();
    ForEachObjectOfType<AudioMixer>([](AudioMixer& mixer) { mixer.ReleaseRuntime(); });
    ForEachObjectOfType<AudioReverbZone>([](AudioReverbZone& zone) { zone.ReleaseReverb(); });
    for (AudioKit::ChannelGroup** group : {&m_ChannelGroup_FX_IgnoreVolume, &m_ChannelGroup_NoFX_IgnoreVolume,
                                           &m_ChannelGroup_FX_UseVolume, &m_ChannelGroup_NoFX_UseVolume}) {
        if (*group != nullptr)
            (*group)->release();
        *group = nullptr;
    }
    // The master group belongs to the kit, so the pointer is dropped without a release.
    m_ChannelGroup_AudioKitMaster = nullptr;
    // Cleared before the sound manager dies, so nobody can fetch a dangling pointer. The manager
    // itself must go before the system it was built on is closed.
    SetSoundManagerPointer(nullptr);
    m_SoundManager.reset();
    m_MasterDSP = nullptr;
    m_System->close();
}

void AudioManager::ReloadAudioKit()
{
    // The kit's objects are new after these two calls, so the steps below have their holders make
    // or attach theirs again. Success is read from the master group, as AwakeFromLoad does.
    CloseAudioKit();
    InitAudioKit();
    ForEachObjectOfType<AudioSource>([](AudioSource& source) { source.AwakeFromLoad(0); });
    ForEachInList(m_Listeners, [](AudioListener& listener) { listener.ApplyFilters(); });
    ForEachInList(m_ReverbZones, [](AudioReverbZone& zone) { zone.InitReverb(); });
    std::vector<Object*> behaviours;
    FindObjectsOfType(TransilBehaviour::GetClassIDStatic(), &behaviours, false);
    for (Object* object : behaviours) {
        auto* behaviour = static_cast<TransilBehaviour*>(object);
        // Behaviours that never had a custom filter must not be given a unit here.
        if (behaviour->m_AudioCustomFilter == nullptr)
            continue;
        AudioKit::DSP* dsp = ToAudioKitDSP(behaviour->GetOrCreateAudioFilterDSP());
        if (dsp == nullptr)
            continue;
        // The state saved by CloseAudioKit is restored. A unit that names no filter follows the
        // behaviour's enabled flag instead.
        if (AudioCustomFilter* customFilter = FilterOfManagedUnit(dsp))
            SOUND_REPORT(kManagerFile, dsp->setBypass(customFilter->m_SavedBypassState));
        else
            SOUND_REPORT(kManagerFile, dsp->setBypass(!behaviour->GetEnabled()));
    }
    // Forced, because a reload caused by changed settings sets no flag of its own; the device flag
    // keeps its value, so scripts can tell the two causes apart.
    m_ConfigurationChanged = true;
    NotifyConfigurationChanged();
}

void AudioManager::NotifyConfigurationChanged()
{
    if (!m_ConfigurationChanged)
        return;
    // Both flags are cleared before the call, since the script may reconfigure audio and come back
    // here; it then raises them anew without a stale device change.
    m_ConfigurationChanged = false;
    const bool deviceWasChanged = m_DeviceWasChanged;
    m_DeviceWasChanged = false;
    // The script's handler can trigger a reload, which notifies again from inside. Depths 0 and 1
    // call the script; the third nested call, at depth 2, logs the error and ends the chain.
    if (m_NotificationDepth++ < 2) {
        ScriptingInvocation invocation = ScriptingInvocation::FromNames(
            "VexilEngine.dll", "VexilEngine", "AudioSettings", "InvokeOnAudioConfigurationChanged");
        if (invocation.method != nullptr) {
            invocation.arguments.AddBoolean(deviceWasChanged ? 1 : 0);
            invocation.Invoke();
        }
    } else {
        VEXIL_ERROR(
            "It appears that OnAudioConfigurationChanged is being called recursively and therefore the calls "
            "have been aborted after two recursions. Use the deviceWasChanged argument to only call "
            "AudioSettings.SetConfiguration in response to device changes.");
    }
    // Matches the increment in the condition above, which happens on both branches.
    --m_NotificationDepth;
}

void AudioManager::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    if (m_System == nullptr || m_ChannelGroup_AudioKitMaster == nullptr) {
        InitAudioKit();
        // A freshly started kit begins without a listener pause.
        m_ListenerPause = false;
        if (m_ChannelGroup_AudioKitMaster == nullptr)
            return;
    }
    // Rate, buffer size, speaker mode and voice counts are fixed when the output opens, so a
    // change to one of them needs a full reload.
    if (!(m_ActiveConfiguration == SerializedConfiguration())) {
        ReloadAudioKit();
        if (m_ChannelGroup_AudioKitMaster == nullptr)
            return;
    }
    // Follows the reload, which makes new groups. Just the two UseVolume groups get the volume;
    // sounds in the outer groups keep theirs.
    m_EffectiveVolume = m_Volume;
    SOUND_REPORT(kManagerFile, m_ChannelGroup_FX_UseVolume->setVolume(m_EffectiveVolume));
    SOUND_REPORT(kManagerFile, m_ChannelGroup_NoFX_UseVolume->setVolume(m_EffectiveVolume));
    SOUND_REPORT(kManagerFile, m_System->set3DSettings(m_DopplerFactor, 1.0f, m_RolloffScale));
}

void AudioManager::MainThreadCleanup()
{
    // Closing comes first, so that sources, filters and mixers let go of their kit objects while
    // the system still exists.
    CloseAudioKit();
    if (m_System != nullptr) {
        m_System->release();
        m_System = nullptr;
    }
    delete m_ScriptBuffers.exchange(nullptr);
    Super::MainThreadCleanup();
}

void AudioManager::Update()
{
    if (m_System == nullptr || m_ChannelGroup_AudioKitMaster == nullptr)
        return;
    // Goes first, so a source that starts now is in the main list and gets its update in the same
    // frame.
    ProcessScheduledSources();
    ForEachInList(m_Listeners, [](AudioListener& listener) { listener.Update(); });
    ForEachInList(m_Sources, [](AudioSource& source) { source.Update(); });
    ForEachInList(m_ReverbZones, [](AudioReverbZone& zone) { zone.Update(); });
    const TimeManager* time = GetTimeManagerPtr();
    // Without a time manager the mixers are updated with no time passed.
    const float delta = time != nullptr ? time->GetDeltaTime() : 0.0f;
    ForEachInList(m_Mixers, [delta](AudioMixer& mixer) { mixer.Update(delta); });
    int rate = 0;
    m_System->getSoftwareFormat(&rate, nullptr, nullptr, nullptr, nullptr, nullptr);
    s_DSPClock.sampleRate.store(uint32_t(rate), std::memory_order_relaxed);
    // Rewrites the two low bits and keeps the rest: bit 0 is set from the first update on, bit 1
    // follows the player's pause. Flags of 4 become 5, or 7 while paused.
    const uint32_t flags = (s_DSPClock.flags.load(std::memory_order_relaxed) & ~3u) | 1u | (m_PlayerPause ? 2u : 0u);
    s_DSPClock.flags.store(flags, std::memory_order_relaxed);
    SOUND_REPORT(kManagerFile, m_System->update());
    // Waits until the kit's update has returned, since the device callback may have asked for the
    // reset during it.
    if (m_ResetRequired) {
        m_ResetRequired = false;
        ReloadAudioKit();
    }
    // Tells scripts of a device change that needed no reload. After a reload the flag is normally
    // clear already and this returns at once.
    NotifyConfigurationChanged();
}

void AudioManager::FixedUpdate()
{
    if (m_System == nullptr)
        return;
    ForEachInList(m_Listeners, [](AudioListener& listener) { listener.FixedUpdate(); });
    ForEachInList(m_Sources, [](AudioSource& source) { source.FixedUpdate(); });
}

// Inserting before the head appends at the end of the ring, so members are visited in the order
// they came.
void AudioManager::AddAudioSource(AudioSource* source) { source->SourceNode().InsertBefore(m_Sources); }

void AudioManager::RemoveAudioSource(AudioSource* source)
{
    // A source has a separate node for each list and may be waiting in the scheduled one; left
    // there, it would be started after its removal.
    source->ScheduledNode().RemoveFromList();
    source->SourceNode().RemoveFromList();
}

void AudioManager::ScheduleSource(AudioSource* source, double time)
{
    // The sign carries the meaning: positive is a point on the pause-free DSP timeline, negative a
    // delay from now, and 0 starts at the next update. ProcessScheduledSources turns it into
    // ticks.
    source->SetScheduledTime(time);
    source->ScheduledNode().InsertBefore(m_ScheduledSources);
}

void AudioManager::UnscheduleSource(AudioSource* source) { source->ScheduledNode().RemoveFromList(); }

void AudioManager::AddAudioListener(AudioListener* listener) { listener->ManagerNode().InsertBefore(m_Listeners); }

void AudioManager::RemoveAudioListener(AudioListener* listener) { listener->ManagerNode().RemoveFromList(); }

void AudioManager::UpdateAllRouting()
{
    ForEachInList(m_Sources, [](AudioSource& source) { source.UpdateRouting(); });
    ForEachInList(m_Mixers, [](AudioMixer& mixer) {
        // A mixer without a runtime has no output to route.
        if (mixer.GetRuntime() != nullptr)
            mixer.UpdateOutputRouting();
    });
}

void AudioManager::UnloadMixersRoutedTo(AudioMixer& mixer)
{
    ForEachInList(m_Mixers, [&mixer](AudioMixer& other) {
        // Looks at direct outputs only. Mixers are compared by instance ID, and the one passed in
        // is skipped, so it keeps its own runtime.
        const AudioMixerGroup* output = other.m_OutputGroup;
        if (&other != &mixer && output != nullptr && output->m_AudioMixer.GetInstanceID() == mixer.GetInstanceID())
            other.ReleaseRuntime();
    });
}

void AudioManager::AddAudioMixer(AudioMixer* mixer) { mixer->ManagerNode().InsertBefore(m_Mixers); }

void AudioManager::RemoveAudioMixer(AudioMixer* mixer) { mixer->ManagerNode().RemoveFromList(); }

void AudioManager::AddAudioReverbZone(AudioReverbZone* zone) { zone->ManagerNode().InsertBefore(m_ReverbZones); }

void AudioManager::RemoveAudioReverbZone(AudioReverbZone* zone) { zone->ManagerNode().RemoveFromList(); }

AudioListener* AudioManager::GetAudioListener() const
{
    // New listeners go to the end, so the one before the head is the latest added and wins when
    // there are several.
    return m_Listeners.IsListEmpty() ? nullptr : m_Listeners.prev->owner;
}

void AudioManager::ProcessScheduledSources()
{
    int rate = 0;
    if (m_System != nullptr)
        m_System->getSoftwareFormat(&rate, nullptr, nullptr, nullptr, nullptr, nullptr);
    ForEachInList(m_ScheduledSources, [&](AudioSource& source) {
        const double time = source.GetScheduledTime();
        if (time != 0.0) {
            // At 48000 Hz with 4800 ticks of past pauses, a time of 2.5 starts at 120000 + 4800 =
            // 124800, while -0.5 starts 24000 ticks after the present clock.
            const uint64_t start = time > 0.0 ? uint64_t(std::floor(time * rate)) + m_AccumulatedPausedTicks
                                              : uint64_t(std::floor(-time * rate)) + GetDSPClock();
            source.ApplyScheduledStart(start);
        }
        // Moves the source from the scheduled list to the updated one. Its pause state comes last,
        // once the start tick is set.
        source.ScheduledNode().RemoveFromList();
        source.SourceNode().InsertBefore(m_Sources);
        source.UpdatePauseState();
    });
}

void AudioManager::SetPause(bool paused)
{
    // Repeated calls with the same value stop here, sparing the walk over the sources.
    if (paused == m_ListenerPause)
        return;
    m_ListenerPause = paused;
    UpdatePauseTracking();
}

void AudioManager::SetPausedByPlayer(bool paused)
{
    if (paused == m_PlayerPause)
        return;
    m_PlayerPause = paused;
    UpdatePauseTracking();
}

bool AudioManager::IsAudioPaused(bool ignoreListenerPause) const
{
    // A source may opt out of the listener's pause but not of the player's.
    return m_PlayerPause || (!ignoreListenerPause && m_ListenerPause);
}

void AudioManager::UpdatePauseTracking()
{
    const uint64_t now = GetDSPClock();
    if (m_ListenerPause || m_PlayerPause) {
        // Overlapping pauses count once. If the listener pauses at tick 1000 and the player at
        // 2000, and they resume at 3000 and 5000, the start stays 1000 and 4000 ticks are added at
        // the end.
        if (!m_PauseStarted) {
            m_PauseStartTicks = now;
            m_PauseStarted = true;
        }
    } else if (m_PauseStarted) {
        m_AccumulatedPausedTicks += now - m_PauseStartTicks;
        m_PauseStarted = false;
        m_PauseStartTicks = 0;
    }
    ForEachInList(m_Sources, [](AudioSource& source) { source.UpdatePauseState(); });
}

uint64_t AudioManager::GetDSPClock() const
{
    if (m_System == nullptr)
        return 0;
    unsigned int hi = 0, lo = 0;
    m_System->getDSPClock(&hi, &lo);
    // The high half is widened before the shift, as shifting a 32-bit value by 32 is undefined.
    // Halves of 1 and 5 give 4294967301.
    return (uint64_t(hi) << 32) | lo;
}

void AudioManager::UpdateListener(const AUDIOKIT_VECTOR& position, const AUDIOKIT_VECTOR& velocity,
                                  const AUDIOKIT_VECTOR& forward, const AUDIOKIT_VECTOR& up)
{
    if (m_System != nullptr)
        SOUND_REPORT(kManagerFile, m_System->set3DListenerAttributes(0, &position, &velocity, &forward, &up));
}

Sound* AudioManager::CreateAudioKitSoundFromQueue(SOUND_PCMREADCALLBACK reader, void* userData)
{
    if (m_System == nullptr)
        return nullptr;
    AUDIOKIT_CREATESOUNDEXINFO exinfo{};
    exinfo.cbsize = 216;
    // The largest length there is, since a queue has no known end: at 22050 mono 16-bit samples a
    // second it lasts about 27 hours.
    exinfo.length = 0xFFFFFFFFu;
    exinfo.numchannels = 1;
    exinfo.defaultfrequency = 22050;
    exinfo.format = AUDIOKIT_SOUND_FORMAT_PCM16;
    exinfo.decodebuffersize = 4096;
    // Samples come from the reader and not from a file, hence the null name below. The reader and
    // its user data must outlive the sound.
    exinfo.pcmreadcallback = reader;
    exinfo.userdata = userData;
    return CreateSound(nullptr, 0x020004D2u, exinfo);
}

Sound* AudioManager::CreateSound(const char* nameOrData, MODE mode, AUDIOKIT_CREATESOUNDEXINFO& exinfo)
{
    Sound* sound = nullptr;
    // Uses the system without a test, so callers must make sure the kit exists, as
    // CreateAudioKitSoundFromQueue does.
    const RESULT result = m_System->createSound(nameOrData, mode, &exinfo, &sound);
    if (result != AUDIOKIT_OK) {
        // The failure is recorded but not logged, unlike in ValidateAudioKitResult; the caller
        // gets null and decides what to report.
        m_LastErrorString = ErrorString(result);
        m_LastErrorCode = result;
        return nullptr;
    }
    // Sounds start out not looping, whatever the mode passed in says.
    sound->setMode(AUDIOKIT_LOOP_OFF);
    return sound;
}

AudioManager& GetAudioManager() { return GetLoadedManagerInSlot<AudioManager>(ManagerContext::kAudioManager); }

// May give null, which the device callback tests for before it sets its flags.
AudioManager* GetAudioManagerPtr() { return GetManagerInSlot<AudioManager>(ManagerContext::kAudioManager); }

void RegisterAudioManagerClassLifecycle()
{
    SetClassLifecycleCallbacks(AudioManager::GetClassIDStatic(), &AudioManager::RegisterClass, nullptr, nullptr,
                               nullptr);
}
