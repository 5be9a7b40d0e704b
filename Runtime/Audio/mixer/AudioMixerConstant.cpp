/*
 * Hashes mixer names, reads entries out of packed name buffers and checks a mixer constant before
 * a runtime is built from it. The check first ties the parallel arrays together by length, takes
 * the value count from the first snapshot, then bounds the stored indices against those counts. It
 * stops at the first fault. The runtime build relies on its verdict and later indexes the arrays
 * unchecked.
 */
#include "Runtime/Audio/mixer/AudioMixerConstant.h"

#include "Runtime/Foundation/Crc32.h"

#include <cstring>

// Hashes the bytes before the terminator, so case counts and `name` must not be null.
uint32_t AudioMixerNameHash(const char* name) { return Crc32End(Crc32Update(Crc32Begin(), name, std::strlen(name))); }

// Walks the buffer from its start at each call. With "A", zero, "BC", zero, index 1 steps over the
// first zero to position 2 and returns "BC"; index 2 lands on the buffer's end and returns "".
std::string AudioMixerNameAt(const std::vector<char>& buffer, size_t index)
{
    size_t at = 0;
    for (size_t skipped = 0; skipped < index; ++skipped) {
        while (at < buffer.size() && buffer[at] != '\0')
            ++at;
        if (at >= buffer.size())
            return std::string();
        ++at;
    }
    std::string name;
    while (at < buffer.size() && buffer[at] != '\0')
        name.push_back(buffer[at++]);
    return name;
}

namespace {

bool MixerConstantFault(std::string* why, const std::string& text)
{
    if (why != nullptr)
        *why = text;
    return false;
}

}  // namespace

bool ValidateAudioMixerConstant(const AudioMixerConstant& c, std::string* why)
{
    const size_t groups = c.groups.size();
    if (groups == 0 || c.groups[0].parentConstantIndex != -1)
        return MixerConstantFault(why, "no master group");
    if (c.groupGUIDs.size() != groups)
        return MixerConstantFault(why, "group GUIDs do not match the groups");
    if (c.effectGUIDs.size() != c.effects.size())
        return MixerConstantFault(why, "effect GUIDs do not match the effects");
    // A buffer serves one side-chain target effect: more than there are effects only ask for memory.
    if (c.numSideChainBuffers > c.effects.size())
        return MixerConstantFault(why, "more side-chain buffers than effects");
    // The build clamps its start index to the last snapshot and reads snapshot 0, so one has to
    // exist.
    if (c.snapshots.empty())
        return MixerConstantFault(why, "no snapshot");
    if (c.snapshotGUIDs.size() != c.snapshots.size())
        return MixerConstantFault(why, "snapshot GUIDs do not match the snapshots");
    const size_t values = c.snapshots[0].values.size();
    for (const AudioMixerSnapshotConstant& snapshot : c.snapshots) {
        if (snapshot.values.size() != values)
            return MixerConstantFault(why, "snapshots of different value counts");
        // Entry k of one array is the curve for the value at entry k of the other.
        if (snapshot.transitionTypes.size() != snapshot.transitionIndices.size())
            return MixerConstantFault(why, "transition arrays of different counts");
        for (uint32_t index : snapshot.transitionIndices)
            if (index >= values)
                return MixerConstantFault(why, "transition index out of range");
    }
    for (size_t i = 0; i < groups; ++i) {
        const AudioMixerGroupConstant& group = c.groups[i];
        if (group.volumeIndex >= values || group.pitchIndex >= values)
            return MixerConstantFault(why, "group value index out of range");
        if (i == 0)
            continue;
        // Every parent chain reaches the master group within `groups` steps: no cycle, no missing group.
        int32_t parent = group.parentConstantIndex;
        size_t steps = 0;
        while (parent != 0) {
            // The range test comes before the lookup below. With parents -1, 2, 1 the walk from
            // group 1 goes 2, 1, 2, 1 and fails as the fourth step exceeds 3 groups; a second
            // group without a parent fails as negative.
            if (parent < 0 || size_t(parent) >= groups || ++steps > groups)
                return MixerConstantFault(why, "group parent out of range or in a cycle");
            parent = c.groups[size_t(parent)].parentConstantIndex;
        }
    }
    const size_t effects = c.effects.size();
    for (const AudioMixerEffectConstant& effect : c.effects) {
        if (effect.type == 0)
            return MixerConstantFault(why, "effect of type 0");
        if (effect.groupConstantIndex >= groups)
            return MixerConstantFault(why, "effect group out of range");
        // The no-index mark is a legal "none" and lies above any real count, so it is tested
        // first.
        if (effect.wetMixLevelIndex != kAudioMixerNoIndex && effect.wetMixLevelIndex >= values)
            return MixerConstantFault(why, "wet level index out of range");
        if (effect.prevEffectIndex != kAudioMixerNoIndex && effect.prevEffectIndex >= effects)
            return MixerConstantFault(why, "previous effect out of range");
        if (effect.sendTargetEffectIndex != kAudioMixerNoIndex && effect.sendTargetEffectIndex >= effects)
            return MixerConstantFault(why, "send target out of range");
        for (uint32_t index : effect.parameterIndices)
            if (index >= values)
                return MixerConstantFault(why, "parameter index out of range");
    }
    if (c.exposedParameterNames.size() != c.exposedParameterIndices.size())
        return MixerConstantFault(why, "exposed parameter arrays of different counts");
    for (uint32_t index : c.exposedParameterIndices)
        if (index >= values)
            return MixerConstantFault(why, "exposed parameter index out of range");
    return true;
}
