/*
 * Turns an engine-format effect definition into a kit DSP description and runs the units made from
 * it. Creating an instance copies that description, attaches a fresh effect state as user data and
 * asks the kit for a unit; the kit's callbacks then find the state through the user data and hand
 * the call to the definition. A unit's state is freed in the kit's release callback, so destroying
 * a plug-in only releases units and drops references. A mutex-guarded set of live states lets a
 * lookup recognise these units, and a registry matches offered definitions to plug-ins by name.
 */
#include "Runtime/Audio/AudioEffectPlugin.h"

#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Player/NativePluginRegistry.h"

#include <cstdio>
#include <cstring>
#include <mutex>
#include <set>
#include <string>
#include <vector>

using namespace AudioKit;

// Shared by the plug-in and every instance made from it; freed with the last reference.
struct AudioEffectDescription {
    // Template copied for each instance. Its paramdesc points into descriptors below, which is one
    // reason a unit holds a reference to this record.
    AUDIOKIT_DSP_DESCRIPTION kit{};
    AudioEffectDefinition definition{};
    // Owned copy to which definition.parameters is redirected. Its storage, like that of
    // descriptors, must not move after creation because raw pointers into it are kept.
    std::vector<AudioEffectParameterDefinition> parameters;
    std::vector<AUDIOKIT_DSP_PARAMETERDESC> descriptors;
    std::vector<std::string> descriptions;
    // One for the plug-in, one for the sentinel if there is a list, and one for each instance: a
    // listed plug-in with two instances holds 4.
    int references = 0;
};

struct AudioEffectPlugin {
    AudioEffectDescription* description = nullptr;
    // Mark for the sweep in GetAudioEffectPlugins: cleared at its start and set when the name is
    // offered again. Entries still unmarked are destroyed.
    bool seen = false;
    AudioEffectState* instances = nullptr;  // the sentinel of the instance list, or null
};

namespace {

// Holds a state from just before createDSP until its release or refusal. Lookups compare addresses
// only, so a pointer of unknown origin can be tested without reading through it.
std::set<AudioEffectState*>& LiveEffectStates()
{
    static std::set<AudioEffectState*> s_States;
    return s_States;
}

std::mutex& LiveEffectStatesMutex()
{
    static std::mutex s_Mutex;
    return s_Mutex;
}

void ForgetEffectState(AudioEffectState* state)
{
    std::lock_guard<std::mutex> lock(LiveEffectStatesMutex());
    LiveEffectStates().erase(state);
}

RESULT EffectResult(int32_t answer) { return answer == 0 ? AUDIOKIT_OK : AUDIOKIT_ERR_UNSUPPORTED; }

void ReleaseEffectDescription(AudioEffectDescription* description)
{
    if (description != nullptr && --description->references == 0)
        delete description;
}

// Needs no special case for the first entry, whose previous is the sentinel. A state from a
// plug-in without a list has two null links, and nothing happens.
void UnlinkEffectState(AudioEffectState& state)
{
    if (state.previous != nullptr)
        state.previous->next = state.next;
    if (state.next != nullptr)
        state.next->previous = state.previous;
    state.previous = state.next = nullptr;
}

// The state behind a kit call: the unit's user data.
AudioEffectState* EffectStateOf(AUDIOKIT_DSP_STATE* kit, RESULT* failure)
{
    void* data = nullptr;
    *failure = kit->instance->getUserData(&data);
    if (*failure != AUDIOKIT_OK)
        return nullptr;
    // Null user data gets a failure code of its own, so callers can return *failure whenever they
    // get a null state.
    if (data == nullptr)
        *failure = AUDIOKIT_ERR_INVALID_HANDLE;
    return static_cast<AudioEffectState*>(data);
}

void RefreshFromClock(AudioEffectState& state)
{
    const AudioDSPClock& clock = *state.clock;
    // Only the running and paused bits follow the clock; muted and side-chain are kept. Flags 13
    // with clock flags 2 become 12 | 2 = 14.
    state.flags = (state.flags & ~3u) | (clock.flags.load(std::memory_order_relaxed) & 3u);
    state.currentTick = clock.dspTick.load(std::memory_order_relaxed);
    state.sampleRate = clock.sampleRate.load(std::memory_order_relaxed);
}

RESULT ForwardCreate(AUDIOKIT_DSP_STATE* kit)
{
    RESULT failure = AUDIOKIT_OK;
    AudioEffectState* state = EffectStateOf(kit, &failure);
    if (state == nullptr)
        return failure;
    // The definition's create callback already sees the current tick and sample rate.
    RefreshFromClock(*state);
    const AudioEffectDefinition& definition = state->description->definition;
    const RESULT result = definition.create != nullptr ? EffectResult(definition.create(state)) : AUDIOKIT_OK;
    kit->plugindata = state;
    return result;
}

RESULT ForwardRelease(AUDIOKIT_DSP_STATE* kit)
{
    RESULT failure = AUDIOKIT_OK;
    AudioEffectState* state = EffectStateOf(kit, &failure);
    if (state == nullptr)
        return failure;
    // Cleared first, so a lookup of this unit from inside the definition's release callback finds
    // no state.
    kit->instance->setUserData(nullptr);
    const AudioEffectDefinition& definition = state->description->definition;
    // The answer is taken before anything is freed, since the definition lives in the description,
    // which may go with this state's reference. A failing answer is returned but does not stop the
    // cleanup.
    const RESULT result = definition.release != nullptr ? EffectResult(definition.release(state)) : AUDIOKIT_OK;
    ForgetEffectState(state);
    UnlinkEffectState(*state);
    ReleaseEffectDescription(state->description);
    delete state;
    return result;
}

// A kit call handed to one of the plug-in's optional callbacks: the kit's failure when the unit has no state,
// OK when the plug-in leaves the callback out, else the callback's answer.
template <auto kCallback, class... Arguments>
RESULT ForwardToCallback(AUDIOKIT_DSP_STATE* kit, Arguments... arguments)
{
    RESULT failure = AUDIOKIT_OK;
    AudioEffectState* state = EffectStateOf(kit, &failure);
    if (state == nullptr)
        return failure;
    const auto callback = state->description->definition.*kCallback;
    return callback != nullptr ? EffectResult(callback(state, arguments...)) : AUDIOKIT_OK;
}

RESULT ForwardReset(AUDIOKIT_DSP_STATE* kit) { return ForwardToCallback<&AudioEffectDefinition::reset>(kit); }

RESULT ForwardSetPosition(AUDIOKIT_DSP_STATE* kit, unsigned int position)
{
    return ForwardToCallback<&AudioEffectDefinition::setPosition>(kit, position);
}

RESULT ForwardSetParameter(AUDIOKIT_DSP_STATE* kit, int index, float value)
{
    return ForwardToCallback<&AudioEffectDefinition::setFloatParameter>(kit, index, value);
}

RESULT ForwardGetParameter(AUDIOKIT_DSP_STATE* kit, int index, float* value, char* text)
{
    return ForwardToCallback<&AudioEffectDefinition::getFloatParameter>(kit, index, value, text);
}

RESULT ForwardRead(AUDIOKIT_DSP_STATE* kit, float* in, float* out, unsigned int length, int inChannels, int outChannels)
{
    RESULT failure = AUDIOKIT_OK;
    AudioEffectState* state = EffectStateOf(kit, &failure);
    if (state == nullptr)
        return failure;
    RefreshFromClock(*state);
    const bool sideChain = state->sideChainBuffer != nullptr && (state->flags & kAudioEffectSideChain) != 0;
    // Size of one block in the buffer: 512 frames of 2 channels are 1024 floats. A negative
    // channel count gives 0.
    const size_t sideChainFloats = size_t(length) * size_t(inChannels > 0 ? inChannels : 0);
    // A gap since the previous block leaves stale sums in the buffer: cleared before this block.
    const bool stale = state->currentTick - state->previousTick != length;
    if (sideChain && stale)
        std::memset(state->sideChainBuffer, 0, sideChainFloats * sizeof(float));
    const AudioEffectDefinition& definition = state->description->definition;
    RESULT result = AUDIOKIT_OK;
    if (definition.process != nullptr)
        result = EffectResult(definition.process(state, in, out, length, inChannels, outChannels));
    // After a consecutive block the sums have been used, so the senders start the next block from
    // silence.
    if (sideChain && !stale)
        std::memset(state->sideChainBuffer, 0, sideChainFloats * sizeof(float));
    // Updated whatever the callback answered, so one failed block does not make the next one look
    // like a gap.
    state->previousTick = state->currentTick;
    return result;
}

std::vector<AudioEffectPlugin*>& EffectPluginRegistry()
{
    static std::vector<AudioEffectPlugin*> s_Registry = [] {
        std::vector<AudioEffectPlugin*> registry;
        // Room for 1024 entries up front keeps the array handed out by GetAudioEffectPlugins in
        // place while the registry grows to that size.
        registry.reserve(1024);
        return registry;
    }();
    return s_Registry;
}

}  // namespace

AudioEffectPlugin* CreateAudioEffectPlugin(const AudioEffectDefinition& definition, bool withInstanceList)
{
    // The definition is copied whole, so its size must match this layout exactly. More than 1024
    // parameters are refused too.
    if (definition.structSize != sizeof(AudioEffectDefinition) ||
        (definition.parameterCount > 0 && definition.parameters == nullptr) || definition.parameterCount > 1024)
        return nullptr;
    auto* description = new AudioEffectDescription();
    description->definition = definition;
    description->parameters.assign(definition.parameters, definition.parameters + definition.parameterCount);
    // Redirected to the owned copy, so the caller's parameter array need not outlive this call.
    description->definition.parameters = description->parameters.data();
    description->definition.name[sizeof definition.name - 1] = '\0';
    AUDIOKIT_DSP_DESCRIPTION& kit = description->kit;
    std::snprintf(kit.name, sizeof kit.name, "%s", description->definition.name);
    kit.create = ForwardCreate;
    kit.release = ForwardRelease;
    kit.reset = ForwardReset;
    kit.read = ForwardRead;
    kit.setposition = ForwardSetPosition;
    kit.setparameter = ForwardSetParameter;
    kit.getparameter = ForwardGetParameter;
    kit.numparameters = int(definition.parameterCount);
    description->descriptors.resize(definition.parameterCount);
    description->descriptions.resize(definition.parameterCount);
    for (uint32_t i = 0; i < definition.parameterCount; ++i) {
        const AudioEffectParameterDefinition& parameter = description->parameters[i];
        AUDIOKIT_DSP_PARAMETERDESC& descriptor = description->descriptors[i];
        // The 16-byte name and unit fields may be filled to the last byte without a terminator;
        // the precision stops the read there.
        std::snprintf(descriptor.name, sizeof descriptor.name, "%.*s", int(sizeof parameter.name), parameter.name);
        std::snprintf(descriptor.label, sizeof descriptor.label, "%.*s", int(sizeof parameter.unit), parameter.unit);
        descriptor.min = parameter.min;
        descriptor.max = parameter.max;
        descriptor.defaultval = parameter.defaultValue;
        description->descriptions[i] = parameter.description != nullptr ? parameter.description : "";
    }
    kit.paramdesc = description->descriptors.empty() ? nullptr : description->descriptors.data();
    auto* plugin = new AudioEffectPlugin();
    plugin->description = description;
    description->references = 1;
    // The sentinel is a blank state that has no unit and never enters the live set. It holds its
    // own reference, returned in DestroyAudioEffectPlugin.
    if (withInstanceList) {
        plugin->instances = new AudioEffectState();
        plugin->instances->description = description;
        ++description->references;
    }
    return plugin;
}

AudioKit::DSP* CreateAudioEffectInstance(AudioEffectPlugin& plugin, AudioKit::System& system, void* effectData,
                                         float* sideChainBuffer)
{
    auto* state = new AudioEffectState();
    // Size of the part that callbacks may see, not of the whole record with the adapter's fields.
    state->structSize = 64;
    state->effectData = effectData;
    state->sideChainBuffer = sideChainBuffer;
    state->clock = &GetAudioDSPClock();
    state->description = plugin.description;
    ++plugin.description->references;
    // Translates the definition's flag (bit 0) into the state's flag (bit 3), which ForwardRead
    // tests on each block.
    if (plugin.description->definition.flags & kAudioEffectSideChainTarget)
        state->flags |= kAudioEffectSideChain;
    if (AudioEffectState* list = plugin.instances) {
        // Inserted right after the sentinel, so the list runs from newest to oldest.
        state->next = list->next;
        state->previous = list;
        if (list->next != nullptr)
            list->next->previous = state;
        list->next = state;
    }
    // A local copy, because the user data differs for each instance while the plug-in's
    // description is shared.
    AUDIOKIT_DSP_DESCRIPTION kit = plugin.description->kit;
    kit.userdata = state;
    {
        // The lock ends before createDSP: the mutex is not recursive, and a callback run by the
        // kit may take it again through GetAudioEffectState.
        std::lock_guard<std::mutex> lock(LiveEffectStatesMutex());
        LiveEffectStates().insert(state);
    }
    DSP* unit = nullptr;
    const RESULT result = system.createDSP(&kit, &unit);
    if (result != AUDIOKIT_OK || unit == nullptr) {
        // No unit: a refused create never reaches the release callback, so the state goes here.
        ForgetEffectState(state);
        UnlinkEffectState(*state);
        ReleaseEffectDescription(state->description);
        delete state;
        return nullptr;
    }
    // Until this is set, GetAudioEffectState answers null for the unit, even from the create
    // callback, because it compares this field as well.
    state->unit = unit;
    return unit;
}

void DestroyAudioEffectPlugin(AudioEffectPlugin* plugin)
{
    if (plugin == nullptr)
        return;
    if (AudioEffectState* list = plugin->instances) {
        while (list->next != nullptr)
            list->next->unit->release();  // its release callback unlinks and frees the state
        // By now the list is empty; this returns the sentinel's reference, and the one below
        // returns the plug-in's. Units made without a list keep the description alive beyond both.
        ReleaseEffectDescription(list->description);
        delete list;
    }
    ReleaseEffectDescription(plugin->description);
    delete plugin;
}

const AudioEffectDefinition& GetAudioEffectPluginDefinition(const AudioEffectPlugin& plugin)
{
    return plugin.description->definition;
}

int CountAudioEffectInstances(const AudioEffectPlugin& plugin)
{
    // Stays 0 for a plug-in without a list, however many units it has made.
    int count = 0;
    for (const AudioEffectState* at = plugin.instances != nullptr ? plugin.instances->next : nullptr; at != nullptr;
         at = at->next)
        ++count;
    return count;
}

AudioEffectState* GetAudioEffectState(AudioKit::DSP* unit)
{
    void* data = nullptr;
    if (unit == nullptr || unit->getUserData(&data) != AUDIOKIT_OK || data == nullptr)
        return nullptr;
    // Only a state the adapter made and has not freed: other units carry user data of their own.
    auto* state = static_cast<AudioEffectState*>(data);
    std::lock_guard<std::mutex> lock(LiveEffectStatesMutex());
    // Membership is tested first, so the unit field is read only from a state known to be alive.
    // The returned pointer lasts only as long as the unit.
    return LiveEffectStates().count(state) != 0 && state->unit == unit ? state : nullptr;
}

AudioEffectPlugin** GetAudioEffectPlugins(int* count)
{
    std::vector<AudioEffectPlugin*>& registry = EffectPluginRegistry();
    // Mark and sweep: all marks are cleared, offered names set them again, and the last loop
    // destroys what stayed unmarked.
    for (AudioEffectPlugin* plugin : registry)
        plugin->seen = false;
    for (unsigned p = 0; p < GetPluginCount(); ++p) {
        void* array = nullptr;
        const int32_t n = GetPluginAudioEffectDefinitions(p, &array);
        auto* const* definitions = static_cast<AudioEffectDefinition* const*>(array);
        // A negative count or a null array offers nothing.
        for (int32_t d = 0; d < n && definitions != nullptr; ++d) {
            const AudioEffectDefinition* definition = definitions[d];
            if (definition == nullptr)
                continue;
            bool known = false;
            // Matching is by name alone: a known entry keeps the definition it was created with,
            // and two offers of one name share an entry.
            for (AudioEffectPlugin* plugin : registry)
                if (std::strncmp(plugin->description->definition.name, definition->name, sizeof definition->name) ==
                    0) {
                    plugin->seen = known = true;
                    break;
                }
            // A definition that CreateAudioEffectPlugin refuses adds no entry.
            if (!known)
                if (AudioEffectPlugin* plugin = CreateAudioEffectPlugin(*definition, true)) {
                    plugin->seen = true;
                    registry.push_back(plugin);
                }
        }
    }
    for (size_t i = 0; i < registry.size();) {
        if (registry[i]->seen) {
            ++i;
            continue;
        }
        DestroyAudioEffectPlugin(registry[i]);
        // The index stays put, so the entry moved here is checked next. With A, B, C and only A
        // unmarked, C moves to the front and the result is C, B.
        registry[i] = registry.back();
        registry.pop_back();
    }
    if (count != nullptr)
        *count = int(registry.size());
    // The array belongs to the registry, and a later call may reorder or shrink it.
    return registry.empty() ? nullptr : registry.data();
}

void ClearAudioEffectPlugins()
{
    std::vector<AudioEffectPlugin*>& registry = EffectPluginRegistry();
    for (AudioEffectPlugin* plugin : registry)
        DestroyAudioEffectPlugin(plugin);
    registry.clear();
}

namespace {

// Counts every block on the audio clock and passes the mix through.
int32_t MasterDSPProcess(AudioEffectState* state, float* in, float* out, uint32_t length, int32_t inChannels,
                         int32_t outChannels)
{
    auto* clock = static_cast<AudioDSPClock*>(state->effectData);
    // ForwardRead copied the tick into the state before this call, so the state's currentTick is
    // the block's start, not its end.
    clock->dspTick.fetch_add(length, std::memory_order_relaxed);
    // When the kit mixes in place there is nothing to copy, and memcpy must not be given
    // overlapping buffers.
    if (in != out && inChannels == outChannels && inChannels > 0)
        std::memcpy(out, in, size_t(length) * size_t(inChannels) * sizeof(float));
    return 0;
}

}  // namespace

AudioKit::DSP* CreateMasterDSP(AudioKit::System& system)
{
    AudioEffectDefinition master{};
    master.structSize = sizeof(AudioEffectDefinition);
    master.parameterSize = sizeof(AudioEffectParameterDefinition);
    std::snprintf(master.name, sizeof master.name, "MasterDSP");
    master.process = MasterDSPProcess;
    // Made without an instance list on purpose: with one, destroying the wrapper below would
    // release the new unit.
    AudioEffectPlugin* wrapper = CreateAudioEffectPlugin(master, false);
    if (wrapper == nullptr)
        return nullptr;
    DSP* unit = CreateAudioEffectInstance(*wrapper, system, &GetAudioDSPClock(), nullptr);
    // The count goes from 2 to 1 when the unit exists. After a refused create it goes from 1 to 0,
    // which frees the description, and null is returned.
    DestroyAudioEffectPlugin(wrapper);  // the unit keeps the description
    return unit;
}
