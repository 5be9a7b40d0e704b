/*
 * Runs a behaviour's script method as a unit in the kit's signal path and publishes the table of
 * services through which behaviours reach their filters. On the main thread a filter makes its
 * unit, releases it and can make it again, carrying the bypass state over. On the mixer thread
 * ReadCallback first settles a valid output block, then Read lends a copy to the script and takes
 * it back only if the call succeeded. The two threads share the enabled and in-callback flags as
 * atomics. Units can be made only while the audio manager has a kit system.
 */
#include "Runtime/Audio/AudioCustomFilter.h"

#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Audio/sound/SoundGuards.h"
#include "Runtime/Objects/AudioModule.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/InstanceID.h"
#include "Runtime/Objects/InstanceIDMap.h"
#include "Runtime/Objects/ModuleInterfaces.h"
#include "Runtime/Objects/ScriptingBackendApi.h"
#include "Runtime/Transil/ScriptingInvocation.h"
#include "Runtime/Transil/TransilBehaviour.h"
#include "Runtime/Transil/TransilBehaviourServices.h"
#include "Runtime/Transil/TransilScript.h"

#include <algorithm>
#include <cstring>
#include <mutex>

using namespace AudioKit;

namespace {

constexpr const char* kCustomFilterFile = "Runtime/Audio/AudioCustomFilter";

// The behaviours' services go through the audio module interface; with no module they find no filter.
AudioCustomFilter* CreateFilterService(TransilBehaviour& behaviour)
{
    // The interface is looked up on each call and not cached, so the table stays usable when the
    // module is installed or removed later.
    AudioModule* audio = GetAudioModuleInterface();
    return audio != nullptr ? audio->CreateAudioCustomFilter(behaviour) : nullptr;
}

AudioFilterDSP* GetOrCreateDSPService(AudioCustomFilter& filter)
{
    AudioModule* audio = GetAudioModuleInterface();
    return audio != nullptr ? audio->GetOrCreateDSP(filter) : nullptr;
}

AudioFilterDSP* GetDSPService(AudioCustomFilter& filter)
{
    AudioModule* audio = GetAudioModuleInterface();
    return audio != nullptr ? audio->GetDSP(filter) : nullptr;
}

void DestroyFilterService(AudioCustomFilter* filter)
{
    // The filter is the audio module's object: it goes even when the interface was removed first.
    if (AudioModule* audio = GetAudioModuleInterface())
        audio->DestroyAudioCustomFilter(filter);
    else
        delete filter;
}

void SetBypassService(AudioFilterDSP& dsp, bool bypass)
{
    if (AudioModule* audio = GetAudioModuleInterface())
        audio->SetBypass(dsp, bypass);
}

// The entries are matched by position, so their order must follow the fields of
// AudioModuleServices. The table's address also serves as its identity when the services are
// removed.
const AudioModuleServices kServices = {
    &CreateFilterService, &GetOrCreateDSPService, &GetDSPService, &DestroyFilterService, &SetBypassService,
};

}  // namespace

AudioCustomFilter::AudioCustomFilter(TransilBehaviour& behaviour)
    : m_Behaviour(behaviour), m_BehaviourInstanceID(behaviour.GetInstanceID())
{
    // The flag is set before the unit exists, so the first block already reads the behaviour's
    // real state and not the default false.
    RefreshEnabledState();
    InitDSP();
}

AudioCustomFilter::~AudioCustomFilter()
{
    if (m_DSP == nullptr)
        return;
    if (AudioSource* source = m_PlayingSource)
        source->Stop(true);
    m_PlayingSource = nullptr;
    SOUND_REPORT(kCustomFilterFile, m_DSP->release());
    m_DSP = nullptr;
}

// Does nothing when a unit exists. With no manager or kit system it leaves m_DSP null, so a later
// GetOrCreateDSP tries again.
void AudioCustomFilter::InitDSP()
{
    if (m_DSP != nullptr)
        return;
    AudioManager* manager = GetAudioManagerPtr();
    if (manager == nullptr || manager->GetAudioKitSystem() == nullptr)
        return;
    // The pooled arrays exist before the first block can ask for them.
    manager->GetScriptBuffers();
    AUDIOKIT_DSP_DESCRIPTION dspdesc{};
    dspdesc.read = &AudioCustomFilter::ReadCallback;
    // The unit keeps this raw pointer, so the filter must stay at its address and release the unit
    // before it goes away.
    dspdesc.userdata = this;
    if (SOUND_REPORT(kCustomFilterFile, GetAudioManager().GetAudioKitSystem()->createDSP(&dspdesc, &m_DSP)) !=
        AUDIOKIT_OK) {
        m_DSP = nullptr;
        return;
    }
    // A new filter is silent-neutral until its behaviour's state is applied; a remade one keeps its old state.
    m_DSP->setBypass(m_HadDSP ? m_SavedBypassState : true);
    // Set only after a successful creation: if the first attempt fails, the next one still counts
    // as new and starts bypassed.
    m_HadDSP = true;
    // Read passes blocks through untouched while this is null.
    m_Domain = ScriptingGetRootDomain();
}

// Can still return null when creation fails, so callers have to check.
AudioKit::DSP* AudioCustomFilter::GetOrCreateDSP()
{
    if (m_DSP == nullptr)
        InitDSP();
    return m_DSP;
}

void AudioCustomFilter::ReleaseDSP()
{
    if (m_DSP == nullptr)
        return;
    // The source that plays the unit as its voice stops first: it must not keep a released unit.
    if (AudioSource* source = m_PlayingSource)
        source->Stop(true);
    m_PlayingSource = nullptr;
    // The state must be read before the release, after which the handle is no longer valid;
    // InitDSP applies it to the next unit.
    m_DSP->getBypass(&m_SavedBypassState);
    m_DSP->release();
    m_DSP = nullptr;
}

AudioListener* AudioCustomFilter::GetListener() const
{
    if (m_ListenerInstanceID == 0)
        return nullptr;
    // The lookup by ID gives null once the listener is gone. The class ID must match exactly,
    // which is what makes the static_cast valid.
    Object* object = GetInstanceIDMap()->FindObject(m_ListenerInstanceID);
    return object != nullptr && object->GetClassID() == AudioListener::GetClassIDStatic()
               ? static_cast<AudioListener*>(object)
               : nullptr;
}

void AudioCustomFilter::SetListener(AudioListener* listener)
{
    m_ListenerInstanceID = listener != nullptr ? listener->GetInstanceID() : 0;
}

void AudioCustomFilter::RefreshEnabledState()
{
    // Pairs with the acquire load in ReadCallback. A change of the behaviour's enabled flag
    // reaches the mixer only through this call.
    m_BehaviourEnabled.store(m_Behaviour.GetEnabled(), std::memory_order_release);
}

RESULT AudioCustomFilter::ReadCallback(AUDIOKIT_DSP_STATE* state, float* inBuffer, float* outBuffer,
                                       unsigned int length, int inChannels, int outChannels)
{
    if (outBuffer == nullptr || outChannels <= 0)
        return AUDIOKIT_OK;
    // Whatever happens below, the block leaves at least as it came in.
    const size_t count = size_t(length) * size_t(outChannels);
    // Counts are in samples over all channels: 1024 frames of 2 channels are 2048 floats. memmove
    // allows the buffers to overlap, and identical buffers need no copy. With unequal channel
    // counts, say 2 in and 6 out, the samples do not line up, so the output becomes silence.
    if (inBuffer != nullptr && inChannels == outChannels) {
        if (inBuffer != outBuffer)
            std::memmove(outBuffer, inBuffer, count * sizeof(float));
    } else {
        std::fill(outBuffer, outBuffer + count, 0.0f);
    }
    void* userData = nullptr;
    if (state == nullptr || state->instance == nullptr || state->instance->getUserData(&userData) != AUDIOKIT_OK ||
        userData == nullptr)
        return AUDIOKIT_OK;
    auto* filter = static_cast<AudioCustomFilter*>(userData);
    if (!filter->m_BehaviourEnabled.load(std::memory_order_acquire))
        return AUDIOKIT_OK;
    filter->m_InCallback.store(true, std::memory_order_release);
    // outBuffer is passed as the input too, since it already holds the copied or silent block.
    // Read writes to it only after a successful call.
    const RESULT result = filter->Read(outBuffer, outBuffer, length, outChannels);
    filter->m_InCallback.store(false, std::memory_order_release);
    return result;
}

RESULT AudioCustomFilter::Read(const float* inBuffer, float* outBuffer, unsigned int length, int channels)
{
    if (m_Domain == nullptr)
        return AUDIOKIT_OK;
    // The mixer thread must be attached before it touches script objects. From here on there is no
    // early return, so the detach at the end is always reached; a new return in between would have
    // to detach first.
    ScriptingThreadPtr thread = ScriptingThreadAttach();
    if (thread == nullptr)
        return AUDIOKIT_OK;
    AudioManager* manager = GetAudioManagerPtr();
    ScriptAudioBuffers* buffers = manager != nullptr ? &manager->GetScriptBuffers() : nullptr;
    if (buffers != nullptr) {
        // The pooled array is shared through the manager, so the lock is held from taking it until
        // the result is copied back, the script call included.
        std::lock_guard<std::mutex> guard(buffers->dspMutex);
        const size_t count = size_t(length) * size_t(channels);
        ScriptingArrayPtr array = buffers->TakeDSPBuffer(SInt32(count));
        float* data =
            array != nullptr ? static_cast<float*>(ScriptingArrayElementAddress(array, 0, sizeof(float))) : nullptr;
        // Instance and method are fetched for each block; when either is missing, the block simply
        // passes through.
        ScriptingObjectPtr instance = m_Behaviour.GetInstance();
        const ScriptMethodSlot& slot = m_Behaviour.GetMethod(kScriptOnAudioFilterRead);
        if (data != nullptr && instance != nullptr && !slot.IsEmpty()) {
            std::memcpy(data, inBuffer, count * sizeof(float));
            ScriptingInvocation invocation(slot.method);
            invocation.object = instance;
            // Uses the ID recorded at construction.
            invocation.objectInstanceID = m_BehaviourInstanceID;
            invocation.arguments.AddArray(array);
            invocation.arguments.AddInt(channels);
            ScriptingExceptionPtr exception = nullptr;
            invocation.Invoke(&exception);
            // After an exception (logged with the behaviour's instance ID) the block keeps its input.
            if (exception == nullptr)
                std::memcpy(outBuffer, data, count * sizeof(float));
        }
    }
    ScriptingThreadDetach(thread);
    return AUDIOKIT_OK;
}

AudioCustomFilter* GetAudioCustomFilter(Object* component)
{
    // Classes derived from TransilBehaviour count as well. The result is null when the behaviour
    // has no filter; none is made here.
    if (component == nullptr || !IsDerivedFromClassID(component->GetClassID(), TransilBehaviour::GetClassIDStatic()))
        return nullptr;
    return static_cast<TransilBehaviour*>(component)->m_AudioCustomFilter;
}

void InstallAudioFilterServices() { SetAudioFilterServices(&kServices); }

void UninstallAudioFilterServices()
{
    // Removes the table only if it is this one, so services installed by someone else stay in
    // place.
    if (GetAudioFilterServices() == &kServices)
        SetAudioFilterServices(nullptr);
}
