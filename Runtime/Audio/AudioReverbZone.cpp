/*
 * Keeps one kit reverb in step with a zone's game object, distances and reverb values.
 * GetReverbProperties picks the table's record or builds one from the fields; ApplyPreset copies
 * that record into the fields, and UpdateReverb sends it to the kit. AddToManager creates or
 * reactivates the reverb, Update moves it, RemoveFromManager silences it but keeps it, and
 * ReleaseReverb gives it back. A null m_AudioKitReverb means there is no reverb, and the methods
 * that use it check for that first.
 */
#include "Runtime/Audio/AudioReverbZone.h"

#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioReverbPresets.h"
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectClassImplementation.h"
#include "Runtime/Objects/TransferKinds.h"
#include "Runtime/Objects/Transform.h"

#include <algorithm>

using namespace AudioKit;

AudioReverbZone::AudioReverbZone(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode), m_Node(this)
{
    // The field initialisers leave most reverb values at 0; this fills them from preset 1, which
    // makes m_Room -1000, for example.
    ApplyPreset();
}

AudioReverbZone::~AudioReverbZone() = default;

template <class TransferFunction>
void AudioReverbZone::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_MinDistance, "m_MinDistance");
    transfer.Transfer(m_MaxDistance, "m_MaxDistance");
    // The preset is stored beside the values it governs. For 0..26 the values read below are
    // overwritten by ApplyPreset in AwakeFromLoad; for other indexes they stand.
    transfer.Transfer(m_ReverbPreset, "m_ReverbPreset");
    transfer.Transfer(m_Room, "m_Room");
    transfer.Transfer(m_RoomHF, "m_RoomHF");
    transfer.Transfer(m_DecayTime, "m_DecayTime");
    transfer.Transfer(m_DecayHFRatio, "m_DecayHFRatio");
    transfer.Transfer(m_Reflections, "m_Reflections");
    transfer.Transfer(m_ReflectionsDelay, "m_ReflectionsDelay");
    transfer.Transfer(m_Reverb, "m_Reverb");
    transfer.Transfer(m_ReverbDelay, "m_ReverbDelay");
    transfer.Transfer(m_HFReference, "m_HFReference");
    transfer.Transfer(m_RoomRolloffFactor, "m_RoomRolloffFactor");
    transfer.Transfer(m_Diffusion, "m_Diffusion");
    transfer.Transfer(m_Density, "m_Density");
    transfer.Transfer(m_LFReference, "m_LFReference");
    transfer.Transfer(m_RoomLF, "m_RoomLF");
}

VEXIL_INSTANTIATE_TRANSFERS(AudioReverbZone)
VEXIL_IMPLEMENT_OBJECT_CLASS(AudioReverbZone, 167, false)

AUDIOKIT_REVERB_PROPERTIES AudioReverbZone::GetReverbProperties(int preset) const
{
    // Only 0..26 index the table: a negative index is the user's preset like 27 and above.
    if (const AUDIOKIT_REVERB_PROPERTIES* record = FindReverbPreset(preset))
        return *record;
    // The constants below fill members that have no matching field in the zone, and the braces
    // zero whatever is not assigned.
    AUDIOKIT_REVERB_PROPERTIES user{};
    user.Instance = 0;
    user.Environment = -1;
    user.EnvDiffusion = 1.0f;
    user.Room = m_Room;
    user.RoomHF = m_RoomHF;
    user.RoomLF = m_RoomLF;
    user.DecayTime = m_DecayTime;
    user.DecayHFRatio = m_DecayHFRatio;
    user.DecayLFRatio = 1.0f;
    user.Reflections = m_Reflections;
    user.ReflectionsDelay = m_ReflectionsDelay;
    user.Reverb = m_Reverb;
    user.ReverbDelay = m_ReverbDelay;
    user.ModulationTime = 0.25f;
    user.ModulationDepth = 0.0f;
    user.HFReference = m_HFReference;
    user.LFReference = m_LFReference;
    user.Diffusion = m_Diffusion;
    user.Density = m_Density;
    user.Flags = 0x33f;
    return user;
}

void AudioReverbZone::ApplyPreset()
{
    // The record is a full copy taken before the first field is written, so the user preset can
    // read and write the same fields without mixing old and new values.
    const AUDIOKIT_REVERB_PROPERTIES p = GetReverbProperties(m_ReverbPreset);
    m_Room = p.Room;
    m_RoomHF = p.RoomHF;
    m_RoomLF = p.RoomLF;
    m_DecayTime = p.DecayTime;
    m_DecayHFRatio = p.DecayHFRatio;
    m_Reflections = p.Reflections;
    m_ReflectionsDelay = p.ReflectionsDelay;
    m_Reverb = p.Reverb;
    m_ReverbDelay = p.ReverbDelay;
    m_HFReference = p.HFReference;
    m_LFReference = p.LFReference;
    m_Diffusion = p.Diffusion;
    m_Density = p.Density;
    m_RoomRolloffFactor = 0.0f;
}

AUDIOKIT_VECTOR AudioReverbZone::WorldPosition() const
{
    // A zone without a game object or a transform is placed at the origin. The pointer is tested
    // first because GetGameObject returns a reference.
    const Transform* transform = GetGameObjectPtr() != nullptr ? GetGameObject().GetTransformPtr() : nullptr;
    if (transform == nullptr)
        return AUDIOKIT_VECTOR{0.0f, 0.0f, 0.0f};
    const Vector3f position = transform->GetPosition();
    return AUDIOKIT_VECTOR{position.x, position.y, position.z};
}

void AudioReverbZone::UpdateReverb()
{
    if (m_AudioKitReverb == nullptr)
        return;
    const AUDIOKIT_VECTOR position = WorldPosition();
    m_AudioKitReverb->set3DAttributes(&position, m_MinDistance, m_MaxDistance);
    // For 0..26 the table's record is sent, not the fields: with preset 5, an edited m_Room does
    // not reach the kit. With preset 27 it does.
    const AUDIOKIT_REVERB_PROPERTIES properties = GetReverbProperties(m_ReverbPreset);
    m_AudioKitReverb->setProperties(&properties);
}

void AudioReverbZone::InitReverb()
{
    AudioManager* manager = GetAudioManagerPtr();
    System* system = manager != nullptr ? manager->GetAudioKitSystem() : nullptr;
    if (system == nullptr)
        return;
    // A reverb kept from an earlier enable is reused and only needs activating.
    if (m_AudioKitReverb == nullptr) {
        const RESULT result = system->createReverb(&m_AudioKitReverb);
        if (result != AUDIOKIT_OK) {
            // Null again after a failure, since the other methods take a non-null pointer for a
            // usable reverb.
            m_AudioKitReverb = nullptr;
            VEXIL_ERROR_OBJECT(ErrorString(result), GetInstanceID());
            return;
        }
    }
    m_AudioKitReverb->setActive(true);
    UpdateReverb();
    system->update();
}

void AudioReverbZone::ReleaseReverb()
{
    if (m_AudioKitReverb != nullptr)
        m_AudioKitReverb->release();
    // Cleared so that a second release does nothing and InitReverb creates a new reverb.
    m_AudioKitReverb = nullptr;
}

void AudioReverbZone::Reset()
{
    Super::Reset();
    m_MinDistance = 10.0f;
    m_MaxDistance = 15.0f;
    m_ReverbPreset = 1;
    // Must follow the preset's assignment, which it reads.
    ApplyPreset();
}

void AudioReverbZone::CheckConsistency()
{
    Super::CheckConsistency();
    m_MinDistance = std::max(m_MinDistance, 0.0f);
    // The minimum is corrected first because it is the lower bound here: a minimum of 10 with a
    // maximum of 5 gives 10 and 10. The preset index needs no clamp, as GetReverbProperties takes
    // any int.
    m_MaxDistance = std::max(m_MaxDistance, m_MinDistance);
    m_Room = std::clamp(m_Room, -10000, 0);
    m_RoomHF = std::clamp(m_RoomHF, -10000, 0);
    m_DecayTime = std::clamp(m_DecayTime, 0.1f, 20.0f);
    m_DecayHFRatio = std::clamp(m_DecayHFRatio, 0.1f, 2.0f);
    m_Reflections = std::clamp(m_Reflections, -10000, 1000);
    m_ReflectionsDelay = std::clamp(m_ReflectionsDelay, 0.0f, 0.3f);
    m_Reverb = std::clamp(m_Reverb, -10000, 2000);
    m_ReverbDelay = std::clamp(m_ReverbDelay, 0.0f, 0.1f);
    m_HFReference = std::clamp(m_HFReference, 1000.0f, 20000.0f);
    m_RoomRolloffFactor = std::clamp(m_RoomRolloffFactor, 0.0f, 10.0f);
    m_Diffusion = std::clamp(m_Diffusion, 0.0f, 100.0f);
    m_Density = std::clamp(m_Density, 0.0f, 100.0f);
    m_LFReference = std::clamp(m_LFReference, 20.0f, 1000.0f);
    m_RoomLF = std::clamp(m_RoomLF, -10000, 0);
}

void AudioReverbZone::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    ApplyPreset();
    UpdateReverb();
}

void AudioReverbZone::AddToManager()
{
    // The zone joins the manager's list even when no reverb could be made; Update skips it in that
    // state.
    InitReverb();
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->AddAudioReverbZone(this);
}

void AudioReverbZone::RemoveFromManager()
{
    if (m_AudioKitReverb != nullptr)
        m_AudioKitReverb->setActive(false);
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->RemoveAudioReverbZone(this);
}

void AudioReverbZone::Update()
{
    if (m_AudioKitReverb == nullptr)
        return;
    const AUDIOKIT_VECTOR position = WorldPosition();
    // Only position and distances are sent per frame. Changed reverb values need UpdateReverb.
    m_AudioKitReverb->set3DAttributes(&position, m_MinDistance, m_MaxDistance);
}

void AudioReverbZone::MainThreadCleanup()
{
    ReleaseReverb();
    // Unlinked here so that the manager's list does not keep a zone that is being taken down.
    m_Node.RemoveFromList();
    Super::MainThreadCleanup();
}
