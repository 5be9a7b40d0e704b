/*
 * Gives a filter component one kit DSP unit, made on first need and released at main-thread
 * cleanup. Enabling creates the unit, pushes the parameters and lifts the bypass, while disabling
 * only bypasses it. Without a unit, parameter pushes are skipped.
 */
#include "Runtime/Audio/AudioFilter.h"

#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ObjectClassImplementation.h"
#include "Runtime/Objects/TransferKinds.h"

AudioFilter::AudioFilter(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}

AudioFilter::~AudioFilter() = default;

template <class TransferFunction>
void AudioFilter::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}

VEXIL_INSTANTIATE_TRANSFERS(AudioFilter)
VEXIL_IMPLEMENT_OBJECT_CLASS(AudioFilter, 181, true)

void AudioFilter::MainThreadCleanup()
{
    ReleaseDSP();
    Super::MainThreadCleanup();
}

void AudioFilter::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    UpdateParameters();
}

void AudioFilter::AddToManager()
{
    GetOrCreateDSP();
    UpdateParameters();
    // Comes after the parameter push, so the unit is not heard with old settings.
    if (m_DSP != nullptr)
        m_DSP->setBypass(false);
}

void AudioFilter::RemoveFromManager()
{
    if (m_DSP != nullptr)
        m_DSP->setBypass(true);
}

AudioKit::DSP* AudioFilter::GetOrCreateDSP()
{
    if (m_DSP != nullptr || m_DSPType == kNoDSP)
        return m_DSP;
    AudioManager* manager = GetAudioManagerPtr();
    AudioKit::System* system = manager != nullptr ? manager->GetAudioKitSystem() : nullptr;
    if (system == nullptr)
        return nullptr;
    // A failure leaves the filter without a unit: every push and bypass is then skipped.
    if (system->createDSPByType(m_DSPType, &m_DSP) != AudioKit::AUDIOKIT_OK) {
        m_DSP = nullptr;
        return nullptr;
    }
    // A unit requested while the filter is disabled starts bypassed.
    m_DSP->setBypass(!GetEnabled());
    return m_DSP;
}

void AudioFilter::ReleaseDSP()
{
    if (m_DSP != nullptr)
        m_DSP->release();
    m_DSP = nullptr;
}

void AudioFilter::SetParameters(int first, std::initializer_list<float> values)
{
    if (m_DSP == nullptr)
        return;
    // Values go to consecutive indices: first 2 with two values sets parameters 2 and 3.
    int index = first;
    for (float value : values)
        m_DSP->setParameter(index++, value);
}

AudioFilter* AudioFilter::AsAudioFilter(Vexil::Component* component)
{
    // Accepts classes derived from AudioFilter too; null or another class gives null.
    if (component == nullptr || !IsDerivedFromClassID(component->GetClassID(), GetClassIDStatic()))
        return nullptr;
    return static_cast<AudioFilter*>(component);
}
