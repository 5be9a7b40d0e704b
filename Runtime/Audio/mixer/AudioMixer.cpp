/*
 * Gives a stored mixer description, the constant, a live runtime in the audio system and routes
 * its output. The runtime is built on demand: most operations call EnsureRuntime first, which
 * creates the memory, applies mutes and bypass and connects the output. Routing may lead into
 * another mixer's group, so building one mixer can build the mixers further down its chain. The
 * runtime depends on the constant it was built from, so ReleaseRuntime has to run before that
 * constant is replaced or dropped. Groups and snapshots are small named objects that refer back to
 * their mixer and carry an identifier.
 */
#include "Runtime/Audio/mixer/AudioMixer.h"

#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/mixer/AudioMixerRuntime.h"
#include "Runtime/Foundation/GUID.h"
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ObjectClassImplementation.h"
#include "Runtime/Objects/TransferKinds.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace MR = AudioMixerRuntime;

namespace {

// The format must hold exactly one %s, which name fills. A text longer than 511 characters is cut
// off, and context must not be null because its instance id is read.
void MixerWarning(const char* format, const char* name, const Object* context)
{
    char text[512];
    std::snprintf(text, sizeof text, format, name);
    VEXIL_WARNING_OBJECT(text, context->GetInstanceID());
}

void MixerError(const char* format, const char* name, const Object* context)
{
    char text[512];
    std::snprintf(text, sizeof text, format, name);
    VEXIL_ERROR_OBJECT(text, context->GetInstanceID());
}

// A copy made at run time names a group or snapshot of its own: a fresh identifier.
void GiveFreshGUID(AudioMixerGUID& id, int awakeMode)
{
    // An object that is merely loaded keeps the identifier it was stored with.
    if ((awakeMode & kInstantiateAwakeFromLoad) == 0)
        return;
    GUID fresh{};
    GenerateGUID(fresh);
    for (int i = 0; i < 4; ++i)
        id.data[i] = fresh.data[i];
}

}  // namespace

// ---- AudioMixerGroup ----

AudioMixerGroup::AudioMixerGroup(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode) {}
AudioMixerGroup::~AudioMixerGroup() = default;

template <class TransferFunction>
void AudioMixerGroup::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_AudioMixer, "m_AudioMixer");
    // ResolveOutput looks a group up in its mixer's constant by this identifier, not by the
    // group's name.
    transfer.Transfer(m_GroupID, "m_GroupID");
    transfer.Transfer(m_Children, "m_Children");
}

// The template's body is in this source file, so its instantiations have to be made here.
VEXIL_INSTANTIATE_TRANSFERS(AudioMixerGroup)
VEXIL_IMPLEMENT_OBJECT_CLASS(AudioMixerGroup, 273, false)

void AudioMixerGroup::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    // Runs after the base's awake and after the transfer, so the fresh identifier replaces the one
    // that was read.
    GiveFreshGUID(m_GroupID, awakeMode);
}

// ---- AudioMixerSnapshot ----

AudioMixerSnapshot::AudioMixerSnapshot(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode) {}
AudioMixerSnapshot::~AudioMixerSnapshot() = default;

template <class TransferFunction>
void AudioMixerSnapshot::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_AudioMixer, "m_AudioMixer");
    transfer.Transfer(m_SnapshotID, "m_SnapshotID");
}

VEXIL_INSTANTIATE_TRANSFERS(AudioMixerSnapshot)
VEXIL_IMPLEMENT_OBJECT_CLASS(AudioMixerSnapshot, 272, false)

void AudioMixerSnapshot::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    GiveFreshGUID(m_SnapshotID, awakeMode);
}

// ---- AudioMixer ----

AudioMixer::AudioMixer(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode), m_Node(this) {}

// The members outlive the destructor's body, so the constant is still there for ReleaseRuntime.
// After MainThreadCleanup there is no runtime left and the call returns at once.
AudioMixer::~AudioMixer() { ReleaseRuntime(); }

template <class TransferFunction>
void AudioMixer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_OutputGroup, "m_OutputGroup");
    transfer.Transfer(m_MasterGroup, "m_MasterGroup");
    transfer.Transfer(m_Snapshots, "m_Snapshots");
    transfer.Transfer(m_StartSnapshot, "m_StartSnapshot");
    transfer.Transfer(m_SuspendThreshold, "m_SuspendThreshold");
    transfer.Transfer(m_EnableSuspend, "m_EnableSuspend");
    // Pads after the suspend flag so that the constant begins on a four-byte boundary.
    transfer.AlignTo4();
    if constexpr (kIsRemapKind<TransferFunction>) {
        return;  // the constant holds no references
    } else if constexpr (kIsTypeTreeKind<TransferFunction>) {
        // Describing the layout needs no data, so a default constant stands in and m_Constant,
        // which may be null, is left alone.
        AudioMixerConstant shape;
        transfer.Transfer(shape, "m_MixerConstant");
    } else if constexpr (TransferFunction::kIsReading) {
        // A new constant: the runtime built from the former one goes.
        ReleaseRuntime();
        // Read into a separate object and moved into place only when complete; the former constant
        // stays in m_Constant until then.
        auto constant = std::make_unique<AudioMixerConstant>();
        transfer.Transfer(*constant, "m_MixerConstant");
        m_Constant = std::move(constant);
    } else {
        if (m_Constant == nullptr) {
            // A player cannot build constants: the stored form gets an empty one.
            MixerError("Unable to generate valid runtime data for serialization of AudioMixer: %s.", GetName(), this);
            AudioMixerConstant empty;
            transfer.Transfer(empty, "m_MixerConstant");
        } else {
            transfer.Transfer(*m_Constant, "m_MixerConstant");
        }
    }
}

VEXIL_INSTANTIATE_TRANSFERS(AudioMixer)
VEXIL_IMPLEMENT_OBJECT_CLASS(AudioMixer, 240, false)

void AudioMixer::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->AddAudioMixer(this);
}

void AudioMixer::CheckConsistency()
{
    // With an empty snapshot list the start snapshot stays null, and GetStartSnapshotIndex then
    // answers 0.
    Super::CheckConsistency();
    if (static_cast<AudioMixerSnapshot*>(m_StartSnapshot) == nullptr && !m_Snapshots.empty())
        m_StartSnapshot = m_Snapshots[0];
}

void AudioMixer::MainThreadCleanup()
{
    // The order matters: ReleaseRuntime dereferences the constant, so the constant goes second.
    // From then on EnsureRuntime answers false for this mixer, and another mixer whose output
    // leads here falls back to the manager's channel group.
    ReleaseRuntime();
    m_Constant.reset();
    m_Node.RemoveFromList();
    // The sources and mixers that played into it find their destinations again.
    if (AudioManager* manager = GetAudioManagerPtr(); manager != nullptr && manager->GetAudioKitSystem() != nullptr)
        manager->UpdateAllRouting();
    Super::MainThreadCleanup();
}

void AudioMixer::SetConstant(const AudioMixerConstant& constant)
{
    // The old runtime is destroyed together with the constant it was built from. The new one is
    // not built here but at the next call that needs it.
    ReleaseRuntime();
    m_Constant = std::make_unique<AudioMixerConstant>(constant);
}

// Returns true at once when a runtime exists. Otherwise it needs a constant, an audio system and
// the manager's FX channel group, and answers false without a message if one is missing; callers
// report that themselves.
bool AudioMixer::EnsureRuntime()
{
    if (m_Runtime != nullptr)
        return true;
    if (m_Constant == nullptr)
        return false;
    AudioManager* manager = GetAudioManagerPtr();
    AudioKit::System* system = manager != nullptr ? manager->GetAudioKitSystem() : nullptr;
    if (system == nullptr || manager->GetChannelGroup_FX_UseVolume() == nullptr)
        return false;
    m_Runtime = MR::CreateMemory(*m_Constant, system, GetStartSnapshotIndex(), m_EnableSuspend);
    if (m_Runtime == nullptr)
        return false;
    // Kept so that ReleaseRuntime destroys the memory with the system that created it, without
    // asking the manager again.
    m_RuntimeSystem = system;
    for (size_t g = 0; g < m_Constant->groups.size(); ++g) {
        // Muted: the group or an ancestor mutes, or (with any solo) neither it nor an ancestor solos.
        bool anySolo = false;
        // One solo anywhere in the mixer switches all groups to the solo rule, and the mute flags
        // no longer count: a group with both flags set is not muted.
        for (const AudioMixerGroupConstant& group : m_Constant->groups)
            anySolo = anySolo || group.solo;
        bool flagged = false;
        // Walks from the group up through its parents and ends at a negative index, so the parent
        // links must not form a loop. If Music solos, its child Drums is flagged through it and
        // stays audible, while a Voice group outside Music is not flagged and is muted.
        for (int32_t at = int32_t(g); at >= 0; at = m_Constant->groups[size_t(at)].parentConstantIndex)
            flagged = flagged || (anySolo ? m_Constant->groups[size_t(at)].solo : m_Constant->groups[size_t(at)].mute);
        MR::SetGroupMuted(*m_Constant, *m_Runtime, int(g), anySolo ? !flagged : flagged);
    }
    MR::ApplyBypass(*m_Constant, *m_Runtime);
    // m_Runtime must be set by now: UpdateOutputRouting calls EnsureRuntime again, and only the
    // early return there keeps the two from calling each other without end.
    UpdateOutputRouting();
    // The sources playing into its groups, and the mixers routed into it, move under the new groups.
    manager->UpdateAllRouting();
    return true;
}

// Must run while m_Constant is still the one the runtime was built from, because DestroyMemory
// takes both. Values set through SetFloat are held in the runtime and go with it.
void AudioMixer::ReleaseRuntime()
{
    if (m_Runtime == nullptr)
        return;
    // Cleared first: a chain of outputs that comes back here finds nothing more to release.
    MR::Memory* runtime = m_Runtime;
    AudioKit::System* system = m_RuntimeSystem;
    m_Runtime = nullptr;
    m_RuntimeSystem = nullptr;
    // The mixers playing into this one's groups lose their destination: their runtimes go first.
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->UnloadMixersRoutedTo(*this);
    MR::DestroyMemory(runtime, *m_Constant, system);
}

// Returns the channel group of the output group, or null when the chain is broken or loops. The
// whole chain is checked, but only its first mixer becomes the target. With A into B, B into C and
// C into A, the walk from A meets A again and gives null.
AudioKit::ChannelGroup* AudioMixer::ResolveOutput()
{
    // Follow the outputs from mixer to mixer: every link must resolve, and no mixer may come back.
    std::vector<const AudioMixer*> visited{this};
    AudioMixerGroup* group = m_OutputGroup;
    AudioMixer* target = nullptr;
    for (AudioMixerGroup* link = group; link != nullptr;) {
        AudioMixer* owner = link->m_AudioMixer;
        if (owner == nullptr)
            return nullptr;
        for (const AudioMixer* seen : visited)
            if (seen == owner)
                return nullptr;
        visited.push_back(owner);
        if (target == nullptr)
            target = owner;
        link = owner->m_OutputGroup;
        // A null link with a non-zero instance id is an output that was set but does not resolve,
        // which breaks the chain. An id of 0 means that no output was set and ends the chain
        // normally.
        if (link == nullptr && owner->m_OutputGroup.GetInstanceID() != 0)
            return nullptr;
    }
    // The target may build its own runtime here and resolve its own output in turn. This recursion
    // ends because the walk above has already ruled out a loop.
    if (target == nullptr || !target->EnsureRuntime())
        return nullptr;
    return MR::GetGroupChannelGroup(*target->m_Constant, *target->m_Runtime, group->m_GroupID);
}

// The manager's channel group is the default destination. It is also the fallback when an output
// is set but cannot be resolved, so the mixer stays connected and the error is only reported.
void AudioMixer::UpdateOutputRouting()
{
    VEXIL_FAIL_IF_OBJECT(!EnsureRuntime(), GetInstanceID(), "Mixer is not initialized");
    AudioKit::ChannelGroup* destination = GetAudioManager().GetChannelGroup_FX_UseVolume();
    if (m_OutputGroup.GetInstanceID() != 0) {
        if (AudioKit::ChannelGroup* output = ResolveOutput())
            destination = output;
        else
            MixerError("Invalid AudioMixerGroup output for mixer: %s, routing directly to device output.", GetName(),
                       this);
    }
    MR::ConnectOutput(*m_Constant, *m_Runtime, destination);
}

AudioKit::ChannelGroup* AudioMixer::GetGroupChannelGroup(const AudioMixerGUID& guid)
{
    // A lookup can therefore build the whole runtime as a side effect; null comes back when that
    // fails.
    VEXIL_FAIL_IF_OBJECT_V(!EnsureRuntime(), GetInstanceID(), nullptr, "Mixer is not initialized");
    return MR::GetGroupChannelGroup(*m_Constant, *m_Runtime, guid);
}

int AudioMixer::GetStartSnapshotIndex() const
{
    // A start snapshot that no longer resolves gives way to the first of the list (as the consistency check sets
    // it, for a mixer loaded without that check).
    const AudioMixerSnapshot* start = m_StartSnapshot;
    if (start == nullptr && !m_Snapshots.empty())
        start = m_Snapshots[0];
    if (start == nullptr || m_Constant == nullptr)
        return 0;
    // Matched by name against the constant, not by position in m_Snapshots, so the order of the
    // two lists may differ. An unknown name is reported and gives index 0.
    const int index = MR::FindSnapshotIndex(*m_Constant, start->GetName());
    if (index < 0) {
        MixerError("Snapshot name does not exist: %s", start->GetName(), this);
        return 0;
    }
    return index;
}

// Turns the threshold into a power by way of an exponent of two: -20 gives an exponent of about
// -6.65 and a power of about 0.01, and 0 gives about 1. With suspension off the result is 0.
float AudioMixer::GetSuspendThresholdPower() const
{
    return m_EnableSuspend ? MR::FastExp2(m_SuspendThreshold * 0.1f * 3.3229959f) : 0.0f;
}

void AudioMixer::Update(float deltaTime)
{
    VEXIL_FAIL_IF_OBJECT(!EnsureRuntime(), GetInstanceID(), "Mixer is not initialized");
    // The threshold is worked out again at each update, so a changed m_SuspendThreshold takes
    // effect without a rebuild.
    MR::Update(*m_Constant, *m_Runtime, deltaTime, GetSuspendThresholdPower());
}

// Wakes this mixer first and then each one its output leads to. The walk ends at a mixer without a
// resolvable output, at one already visited, or with an error at one whose runtime cannot be
// built; those woken before it stay awake.
void AudioMixer::WakeOutputChain()
{
    // Outputs may be stored in a loop: each mixer is woken once.
    std::vector<const AudioMixer*> visited;
    for (AudioMixer* mixer = this; mixer != nullptr;) {
        if (std::find(visited.begin(), visited.end(), mixer) != visited.end())
            return;
        visited.push_back(mixer);
        VEXIL_FAIL_IF_OBJECT(!mixer->EnsureRuntime(), mixer->GetInstanceID(), "Mixer is not initialized");
        MR::SetSuspended(*mixer->m_Runtime, false);
        AudioMixerGroup* output = mixer->m_OutputGroup;
        mixer = output != nullptr ? static_cast<AudioMixer*>(output->m_AudioMixer) : nullptr;
    }
}

// Only asks: a mixer without a runtime counts as not suspended, and none is built to find out.
bool AudioMixer::IsSuspended() const { return m_Runtime != nullptr && MR::IsSuspended(*m_Runtime); }

// The constant maps the exposed name to an index, and the runtime holds the value under that
// index. An unknown name gives a warning and false, and changes no value.
bool AudioMixer::SetFloat(const char* name, float value)
{
    VEXIL_FAIL_IF_OBJECT_V(!EnsureRuntime(), GetInstanceID(), false, "Mixer is not initialized");
    const int index = MR::FindExposedParameterIndex(*m_Constant, name);
    if (index < 0) {
        MixerWarning("Exposed name does not exist: %s", name, this);
        return false;
    }
    MR::SetExposedValue(*m_Runtime, index, value);
    return true;
}

bool AudioMixer::ClearFloat(const char* name)
{
    VEXIL_FAIL_IF_OBJECT_V(!EnsureRuntime(), GetInstanceID(), false, "Mixer is not initialized");
    const int index = MR::FindExposedParameterIndex(*m_Constant, name);
    if (index < 0) {
        MixerWarning("Exposed name does not exist: %s", name, this);
        return false;
    }
    MR::ClearExposedValue(*m_Runtime, index);
    return true;
}

// Unlike ClearFloat, this builds no runtime, since without one there are no set values to clear.
void AudioMixer::ClearAllFloats()
{
    if (m_Runtime != nullptr)
        MR::ClearExposedValues(*m_Runtime);
}

// The name is looked up in the constant, so m_Snapshots plays no part. If the name is unknown, no
// transition is begun; the duration is passed on as given.
bool AudioMixer::TransitionToSnapshot(const char* name, float duration)
{
    VEXIL_FAIL_IF_OBJECT_V(!EnsureRuntime(), GetInstanceID(), false, "Mixer is not initialized");
    const int index = MR::FindSnapshotIndex(*m_Constant, name);
    if (index < 0) {
        MixerError("Snapshot name does not exist: %s", name, this);
        return false;
    }
    MR::TransitionToSnapshot(*m_Runtime, index, duration);
    return true;
}

// Each of the three classes supplies only its RegisterClass function; the other callback slots
// stay null.
void RegisterAudioMixerClassLifecycles()
{
    SetClassLifecycleCallbacks(AudioMixer::GetClassIDStatic(), &AudioMixer::RegisterClass, nullptr, nullptr, nullptr);
    SetClassLifecycleCallbacks(AudioMixerGroup::GetClassIDStatic(), &AudioMixerGroup::RegisterClass, nullptr, nullptr,
                               nullptr);
    SetClassLifecycleCallbacks(AudioMixerSnapshot::GetClassIDStatic(), &AudioMixerSnapshot::RegisterClass, nullptr,
                               nullptr, nullptr);
}
