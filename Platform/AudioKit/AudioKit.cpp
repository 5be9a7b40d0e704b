// The kit's system, sounds, channels, groups and units, and the software mixer.
#include "Platform/AudioKit/AudioKit.h"

#include "Platform/AudioKit/Internal/AudioKitInternal.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace AudioKit {

using namespace Internal;

namespace {

// A string's position is its RESULT value, as ErrorString indexes the table with the code itself.
// An entry put in or taken out in the middle shifts the text of all codes after it. Code 13, which
// ChannelGroup::addDSP returns, gives "The DSP unit is already connected." The array's length is
// kErrorStringCount, so entries left off the end would be null pointers.
const char* const kErrorStrings[kErrorStringCount] = {
    "No errors.",
    "Tried to call a kit function on a channel that is already playing a stream sound.",
    "Error trying to allocate a kit channel.",
    "The specified channel has been reused to play another sound.",
    "A call of the kit's channel functions was made while the system was busy.",
    "Error initializing the output device.",
    "The output device is already in use and cannot be reused.",
    "A buffer could not be set up for the output device.",
    "The output device is not ready.",
    "The output device refused the requested format.",
    "Error trying to allocate a channel.",
    "Error creating a hardware sound buffer.",
    "A Win32 COM function failed.",
    "The DSP unit is already connected.",
    "The DSP unit is not connected.",
    "A DSP unit's format does not match its connection.",
    "The DSP unit was not found.",
    "The DSP unit is running and cannot be changed.",
    "Too many DSP units are connected.",
    "Error loading file.",
    "Couldn't perform seek operation.",
    "Media was ejected while reading.",
    "End of file or of the reader's data reached unexpectedly.",
    "File not found.",
    "Unwanted file access occurred.",
    "Unsupported file or audio format.",
    "The kit's version does not match the caller's.",
    "The HTTP connection failed.",
    "The HTTP server refused access.",
    "The HTTP server needs a login.",
    "The HTTP server answered with a proxy error.",
    "The HTTP server could not be reached.",
    "The HTTP request timed out.",
    "The kit hit an internal error.",
    "The kit was initialized twice.",
    "This call is not supported by the output in use.",
    "An invalid object handle was used.",
    "An invalid parameter was passed to this function.",
    "An invalid seek position was passed to this function.",
    "An invalid speaker was passed to this function.",
    "The syncpoint did not come from this sound handle.",
    "The vectors passed in are not unit length, or perpendicular.",
    "The reverb instance does not exist.",
    "Not enough memory or resources.",
    "Can't use AUDIOKIT_OPENMEMORY_POINT on non-PCM source data.",
    "Not enough memory or resources on the audio device.",
    "The requested function needs 3D mode.",
    "The sound must be a plain sample for this call.",
    "The network could not connect.",
    "A network error occurred.",
    "The network resolved no address.",
    "A socket error occurred.",
    "The network timed out.",
    "The tag could not be found.",
    "Operation could not be performed because the sound is not ready yet.",
    "The output is busy: a sound could not be loaded.",
    "The output failed to start.",
    "The output's format is unsupported.",
    "The output failed to open its device.",
    "The output could not be initialized.",
    "The output device failed to initialize.",
    "The output refused the requested number of channels.",
    "Error creating the output's mixer.",
    "The output's driver call failed.",
    "The output ran out of memory.",
    "The output needs a different sample format.",
    "The output's buffer size is not supported.",
    "The output's recording failed.",
    "The output's device has been unplugged.",
    "The output is in use by another application.",
    "The plug-in is missing.",
    "The plug-in has no resources.",
    "The plug-in could not be loaded.",
    "The plug-in failed to initialize.",
    "The plug-in's description is invalid.",
    "The recording failed.",
    "The reverb's properties are out of range.",
    "The subsound is already in use.",
    "The subsound could not be found.",
    "The subsound allocation failed.",
    "The requested feature is not supported by this kit build.",
    "The kit has not been initialized.",
    "The kit is already initialized.",
    "The channel is virtual: it has no voice to change.",
    "The event could not be found.",
    "The event failed.",
    "The event has no more instances.",
    "The event's wave bank is missing.",
    "The event's project is missing.",
    "The event's bank is the wrong version.",
    "A music call failed.",
    "The music's entity could not be found.",
    "The music's sound could not be found.",
    "The music's data is invalid.",
    "The music system is not initialized.",
    "The file's data could not be decoded.",
};

// A voice counts as live from playSound or playDSP until FreeVoice resets it. That includes the
// time after its sound has ended, while it waits for System::update to run its end callback.
Voice* LiveVoice(Voice* voice) { return voice != nullptr && voice->inUse ? voice : nullptr; }

}  // namespace

const char* ErrorString(RESULT result)
{
    // Both bounds matter: a negative code would index before the table, and a code past its end
    // gets the fallback text instead.
    return result >= 0 && result < kErrorStringCount ? kErrorStrings[result] : "Unknown error.";
}

RESULT Debug_SetLevel(uint32_t) { return AUDIOKIT_ERR_UNSUPPORTED; }

namespace {
// One trace function for the whole process, shared by all systems. The pointer publishes no other
// data, so relaxed loads and stores are enough.
std::atomic<DEBUG_CALLTRACE> s_CallTrace{nullptr};
}  // namespace

RESULT Debug_SetCallTrace(DEBUG_CALLTRACE trace)
{
    s_CallTrace.store(trace, std::memory_order_relaxed);
    return AUDIOKIT_OK;
}

RESULT Debug_SimulateDeviceListChange(System* system, bool switchFails)
{
    if (system == nullptr)
        return AUDIOKIT_ERR_INVALID_PARAM;
    // Set before the flag below, whose release store pairs with the acquiring exchange in
    // System::update. A callback that answers the news by calling setDriver then finds this value
    // in place.
    system->m_Mixer->failNextDriverSwitch = switchFails;
    system->m_Mixer->deviceListChanged.store(true, std::memory_order_release);
    return AUDIOKIT_OK;
}

RESULT Memory_Initialize(void* pool, int poollen, MEMORY_ALLOCCALLBACK alloc, MEMORY_REALLOCCALLBACK,
                         MEMORY_FREECALLBACK free, uint32_t)
{
    // A fixed memory pool is refused, so a caller has to pass null and 0 here.
    if (pool != nullptr || poollen != 0)
        return AUDIOKIT_ERR_UNSUPPORTED;
    // The two callbacks come as a pair or not at all; one without the other is refused.
    if ((alloc == nullptr) != (free == nullptr))
        return AUDIOKIT_ERR_INVALID_PARAM;
    // The mixer's blocks come from the standard allocator; the callbacks are accepted for the caller's sake.
    return AUDIOKIT_OK;
}

RESULT System_Create(System** system)
{
    if (system == nullptr)
        return AUDIOKIT_ERR_INVALID_PARAM;
    *system = new System();
    return AUDIOKIT_OK;
}

namespace Internal {

// A null system gives a null mixer. The methods that dereference the result at once rely on their
// data block having been given its system when it was made.
Mixer* MixerOf(System* system) { return system != nullptr ? system->m_Mixer.get() : nullptr; }

Mixer::Mixer(System* owner) : system(owner) {}

// The SDL callback and the silent thread both work on this object's members, so the output has to
// stop before those members are destroyed. After an earlier System::close this finds nothing left
// to stop.
Mixer::~Mixer() { StopOutput(); }

// The groups list owns the new group through a unique_ptr, so the handle and head keep their
// addresses when the list grows. The group has no parent yet: createChannelGroup links it under
// the master group, while init keeps it as the root.
GroupData* Mixer::NewGroup(const char* name)
{
    auto group = std::make_unique<GroupData>();
    group->system = system;
    group->name = name != nullptr ? name : "";
    group->handle.m_Data = group.get();
    group->head.system = system;
    // The head is a member of the group and is not in the mixer's list of units. This mark makes
    // DSP::release and ChannelGroup::addDSP refuse it, since it lives and dies with its group.
    group->head.isGroupHead = true;
    group->head.handle.m_Data = &group->head;
    std::snprintf(group->head.description.name, sizeof group->head.description.name, "ChannelGroup");
    groups.push_back(std::move(group));
    return groups.back().get();
}

// Starts whatever drives MixBlock: SDL's callback, a timed thread, or nothing at all for the
// offline output, where mixOffline does the pulling. With automatic choice SDL is tried first and
// the silent thread takes over if it fails. The chosen type is written back to output, so
// getOutput reports what is really running.
RESULT Mixer::StartOutput()
{
    if (output == AUDIOKIT_OUTPUTTYPE_OFFLINE)
        return AUDIOKIT_OK;
    if (output == AUDIOKIT_OUTPUTTYPE_SDL || output == AUDIOKIT_OUTPUTTYPE_AUTODETECT) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
            SDL_AudioSpec want{}, have{};
            want.freq = outputRate;
            want.format = AUDIO_F32SYS;
            want.channels = Uint8(outputChannels);
            want.samples = Uint16(blockFrames);
            want.userdata = this;
            want.callback = [](void* user, Uint8* stream, int len) {
                Mixer& mixer = *static_cast<Mixer*>(user);
                // SDL gives the length in bytes: 8192 bytes in stereo are 8192 / (4 * 2) = 1024
                // frames.
                const unsigned int frames = unsigned(len) / (sizeof(float) * unsigned(mixer.outputChannels));
                mixer.MixBlock(reinterpret_cast<float*>(stream), frames);
            };
            // The last argument allows no changes to the requested format. SDL converts where the
            // device differs, so outputRate and outputChannels stay true for the mixer.
            sdlDevice = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
            if (sdlDevice != 0) {
                sdlAudio = true;
                // SDL opens a device paused; its callback is first called after this.
                SDL_PauseAudioDevice(sdlDevice, 0);
                output = AUDIOKIT_OUTPUTTYPE_SDL;
                return AUDIOKIT_OK;
            }
            // Balances the SDL_InitSubSystem above, as SDL counts the uses of a subsystem.
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
        // An explicit request for SDL fails here instead of falling back to silence. The same
        // holds when setDriver reopens an output that automatic choice had settled on SDL, because
        // output now names SDL.
        if (output == AUDIOKIT_OUTPUTTYPE_SDL)
            return AUDIOKIT_ERR_OUTPUT_INIT;
        output = AUDIOKIT_OUTPUTTYPE_NOSOUND;
    }
    // No sound: the mix runs at the output's pace and is dropped, so clocks, delays and end callbacks go on.
    running = true;
    // The running flag has to be true before the thread starts, or its loop could end at the first
    // test.
    thread = std::thread([this] {
        std::vector<float> block(size_t(blockFrames) * size_t(outputChannels));
        auto next = std::chrono::steady_clock::now();
        // The length of a block in microseconds, rounded down: 1024 frames at 48000 Hz give 21333.
        // The multiplication is done in 64 bits, and before the division, to keep the precision.
        const auto period = std::chrono::microseconds(int64_t(blockFrames) * 1000000 / outputRate);
        while (running) {
            MixBlock(block.data(), blockFrames);
            // The deadline advances from the previous deadline, not from the time of waking, so a
            // late wake-up shortens the next wait and the delays do not add up.
            next += period;
            std::this_thread::sleep_until(next);
        }
    });
    return AUDIOKIT_OK;
}

// Must be called without the mixer's lock. Closing the SDL device waits for its callback and join
// waits for the thread, and both take that lock inside MixBlock, so a caller holding it would wait
// forever. A second call does nothing, as both branches test for an output that is running.
void Mixer::StopOutput()
{
    if (sdlAudio) {
        SDL_CloseAudioDevice(sdlDevice);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        sdlAudio = false;
        sdlDevice = 0;
    }
    // The flag goes down before the join. The thread sees it after its current block and sleep, so
    // this can take about one block's time.
    if (thread.joinable()) {
        running = false;
        thread.join();
    }
}

// The one place that changes a voice's group, which keeps voiceCount equal to the number of voices
// pointing at the group. Null takes the voice out of its group, and giving the same group again
// leaves the count as it was.
void AssignVoiceGroup(Voice& voice, GroupData* group)
{
    if (voice.group != nullptr)
        --voice.group->voiceCount;
    voice.group = group;
    if (group != nullptr)
        ++group->voiceCount;
}

// Returns a voice to the pool. The group's count and the sound's playing count go down before the
// reset wipes the pointers they are reached through. A count left too high would make playSound
// refuse a user stream for good. No callback runs here; update and Channel::stop call it
// themselves first.
void Mixer::FreeVoice(Voice& voice)
{
    AssignVoiceGroup(voice, nullptr);
    if (voice.sound != nullptr)
        --voice.sound->playing;
    // The handle is the address callers hold, and its pointer back to the voice must survive the
    // reset. It belongs to the voice and not to one playback, so an old Channel pointer speaks for
    // whatever the voice plays next.
    Channel handle = voice.handle;
    voice = Voice();
    voice.handle = handle;
}

// Works out the distance gain and the left-right position from the listener, and leaves them in
// the voice for MixVoice to blend in. Callers hold the mixer's lock, so a rolloff callback runs
// under it too. A moved listener is picked up at the next System::update.
void Mixer::Update3D(Voice& voice)
{
    if (!voice.is3D) {
        voice.gain3D = 1.0f;
        voice.pan3D = 0.0f;
        return;
    }
    const float dx = voice.position3D.x - listenerPosition.x, dy = voice.position3D.y - listenerPosition.y,
                dz = voice.position3D.z - listenerPosition.z;
    // The distance is in units of distanceFactor: 10 apart with a factor of 2 counts as 5.
    const float distance = std::sqrt(dx * dx + dy * dy + dz * dz) / (distanceFactor > 0.0f ? distanceFactor : 1.0f);
    float gain;
    // A custom rolloff replaces the whole curve, the cut at the maximum distance included.
    if (rolloff != nullptr) {
        gain = rolloff(&voice.handle, distance);
    } else {
        // Inverse distance from the minimum, silent past the maximum.
        const float minimum = voice.minDistance > 0.0f ? voice.minDistance : 1e-6f;
        // With a minimum of 2, a scale of 1 and a distance of 6 the gain is 2 / (2 + 4) = 0.33. A
        // scale of 0 keeps full gain up to the maximum. The tiny minimum above replaces 0, which
        // would make the gain 0 at any distance but zero.
        gain = distance <= minimum ? 1.0f : minimum / (minimum + rolloffScale * (distance - minimum));
        if (distance > voice.maxDistance)
            gain = 0.0f;
    }
    // A callback may return anything, so NaN and infinities become silence and the rest is held
    // between 0 and 1.
    voice.gain3D = std::isfinite(gain) ? std::clamp(gain, 0.0f, 1.0f) : 0.0f;
    // The listener's right: up x forward (a left-handed frame, x right, y up, z forward).
    const AUDIOKIT_VECTOR& u = listenerUp;
    const AUDIOKIT_VECTOR& f = listenerForward;
    const float rx = u.y * f.z - u.z * f.y, ry = u.z * f.x - u.x * f.z, rz = u.x * f.y - u.y * f.x;
    // The listener's vectors need not be unit length, since the pan below divides by the length of
    // their cross product. Parallel or zero vectors give a length of 0, and the pan then stays in
    // the centre.
    const float rightLength = std::sqrt(rx * rx + ry * ry + rz * rz);
    // The undivided length is right here: the pan is a ratio, so the distance factor would cancel
    // out. With up (0, 1, 0) and forward (0, 0, 1) right is (1, 0, 0), and a source at (3, 0, 3)
    // from the listener pans to 3 / 4.24 = 0.71.
    const float length = std::sqrt(dx * dx + dy * dy + dz * dz);
    voice.pan3D = length > 1e-6f && rightLength > 1e-6f
                      ? std::clamp((dx * rx + dy * ry + dz * rz) / (length * rightLength), -1.0f, 1.0f)
                      : 0.0f;
}

// Adds frames from the caller's reader to the end of the stream's window. False tells MixVoice to
// end the voice. The reader runs on the mixing thread with the mixer's lock held, so a slow reader
// delays the whole block.
bool Mixer::PullUserStream(SoundData& sound, size_t frames)
{
    // Streams keep only the window the voice reads: the reader fills the next `frames` frames.
    const int bytes = BytesPerSample(sound.format);
    // The size in bytes the reader is asked for: 1024 frames of 16-bit stereo are 1024 * 2 * 2 =
    // 4096.
    const size_t want = frames * size_t(sound.pcm.channels) * size_t(bytes);
    sound.readBuffer.assign(want, 0);
    const RESULT result = sound.reader(&sound.handle, sound.readBuffer.data(), unsigned(want));
    // Any result other than these two, an end of data included, ends the voice, and the bytes
    // delivered with it are not used.
    if (result != AUDIOKIT_OK && result != AUDIOKIT_ERR_NOTREADY)
        return false;
    // A reader with nothing ready yet gives silence instead of an end. The buffer is cleared again
    // because the reader may have filled part of it before giving up.
    if (result == AUDIOKIT_ERR_NOTREADY)
        std::fill(sound.readBuffer.begin(), sound.readBuffer.end(), uint8_t(0));
    // The window holds floats whatever the stream's own format is, so the mixing loop has one
    // sample type to deal with.
    std::vector<float> converted;
    ConvertRawPCM(sound.readBuffer.data(), want, sound.format, sound.pcm.channels, converted);
    sound.pcm.samples.insert(sound.pcm.samples.end(), converted.begin(), converted.end());
    return true;
}

// Runs the units one after another over the same buffer, each taking the result of the one before,
// in the order addDSP put them in the list.
void Mixer::RunUnits(std::vector<DSPData*>& list, float* buffer, unsigned int frames)
{
    const size_t count = size_t(frames) * size_t(outputChannels);
    for (DSPData* unit : list) {
        // A skipped unit lets the signal pass unchanged; the same goes below for a unit with
        // neither a built-in effect nor a read callback.
        if (unit->bypass || !unit->active)
            continue;
        if (unit->effect == nullptr && unit->description.read == nullptr)
            continue;
        // The usual mix of wet 1 and dry 0 needs neither the copy nor the blend. Otherwise the
        // input is kept aside first, so that the blend does not depend on what the unit leaves in
        // its input buffer.
        const bool mixed = unit->wetMix != 1.0f || unit->dryMix != 0.0f;
        if (mixed)
            unit->dryCopy.assign(buffer, buffer + count);
        // Built-in effects get the unit's parameter values on each call. Custom units get a state
        // with their handle, and the same number of channels in and out.
        if (unit->effect != nullptr) {
            unit->scratch.resize(count);
            unit->effect->Process(unit->parameters, buffer, unit->scratch.data(), frames, outputChannels, outputRate);
        } else {
            unit->scratch.assign(buffer, buffer + count);  // the output arrives as a copy of the input
            AUDIOKIT_DSP_STATE state{&unit->handle, unit->description.userdata};
            unit->description.read(&state, buffer, unit->scratch.data(), frames, outputChannels, outputChannels);
        }
        // A wet level of 0.25 and a dry level of 0.75 turn an input of 0.4 and an output of 0.8
        // into 0.2 + 0.3 = 0.5. The two levels need not add up to 1.
        if (mixed)
            for (size_t i = 0; i < count; ++i)
                buffer[i] = unit->wetMix * unit->scratch[i] + unit->dryMix * unit->dryCopy[i];
        else
            std::copy(unit->scratch.begin(), unit->scratch.end(), buffer);
    }
}

// Adds one reverb to the finished mix. Zones are not blended: the active one with the greatest
// weight at the listener's position gives both the settings and the level.
void Mixer::RunReverbs(float* buffer, unsigned int frames)
{
    ReverbData* strongest = nullptr;
    float weight = 0.0f;
    for (auto& reverb : reverbs) {
        if (!reverb->active)
            continue;
        const float dx = reverb->position.x - listenerPosition.x;
        const float dy = reverb->position.y - listenerPosition.y;
        const float dz = reverb->position.z - listenerPosition.z;
        const float distance = std::sqrt(dx * dx + dy * dy + dz * dz);
        float w = 0.0f;
        // Full weight up to the minimum distance, then a straight fall to 0 at the maximum. With
        // 10 and 30, a listener at 15 gets (30 - 15) / (30 - 10) = 0.75. Equal distances cause no
        // division by zero, since the second test then cannot pass.
        if (distance <= reverb->minDistance)
            w = 1.0f;
        else if (distance < reverb->maxDistance)
            w = (reverb->maxDistance - distance) / (reverb->maxDistance - reverb->minDistance);
        // The strict comparison leaves out zones of weight 0 and lets the earlier zone win a tie.
        if (w > weight) {
            weight = w;
            strongest = reverb.get();
        }
    }
    // All zones share one unit, which createReverb makes along with the first zone. With no zone
    // in reach the unit is not run for this block.
    if (strongest == nullptr || reverbUnit == nullptr)
        return;
    const AUDIOKIT_REVERB_PROPERTIES& p = strongest->properties;
    // The order must follow the effect's parameter table, because the loop below pairs the two by
    // index. The table may not have more entries than this array.
    const float values[14] = {-10000.0f,       float(p.Room),        float(p.RoomHF),    p.DecayTime,
                              p.DecayHFRatio,  float(p.Reflections), p.ReflectionsDelay, float(p.Reverb),
                              p.ReverbDelay,   p.Diffusion,          p.Density,          p.HFReference,
                              float(p.RoomLF), p.LFReference};
    const EffectType& type = *reverbUnit->effectType;
    for (int i = 0; i < type.parameterCount; ++i) {
        // A property that is NaN or infinite falls back to the table's default. The clamp alone
        // would let NaN through.
        const float value = std::isfinite(values[i]) ? values[i] : type.parameters[i].defaultValue;
        reverbUnit->parameters[i] = std::clamp(value, type.parameters[i].min, type.parameters[i].max);
    }
    const size_t count = size_t(frames) * size_t(outputChannels);
    // The effect writes to a buffer of its own, as its result is added to the mix and does not
    // replace it.
    reverbScratch.resize(count);
    reverbUnit->effect->Process(reverbUnit->parameters, buffer, reverbScratch.data(), frames, outputChannels,
                                outputRate);
    for (size_t i = 0; i < count; ++i)
        buffer[i] += weight * reverbScratch[i];
}

// Adds one voice's part of the block to out, from first up to but not including last. Its delays
// are ticks of the DSP clock, so starts, ends and pauses fall on exact frames inside a block. It
// can mark the voice ended but does not free it: the end callback has to run outside the lock,
// which System::update sees to.
void Mixer::MixVoice(Voice& voice, float* out, unsigned int frames, uint64_t clock)
{
    if (voice.ended || voice.paused)
        return;
    unsigned int first = 0;
    const uint64_t start = voice.StartTick();
    // A start beyond this block leaves the voice untouched. One inside it skips the leading
    // frames: with the clock at 1000 and a start at 1200, first is 200.
    if (start > clock) {
        if (start >= clock + frames)
            return;
        first = unsigned(start - clock);
    }
    unsigned int last = frames;
    const uint64_t end = voice.Tick(AUDIOKIT_DELAYTYPE_DSPCLOCK_END);
    // The voice is marked ended now, but its frames before the end are still mixed below. With the
    // clock at 1000 and the end at 1300, last is 300. A tick of 0 means that no end is set.
    if (end != 0 && end < clock + frames) {
        last = end > clock ? unsigned(end - clock) : 0;
        voice.ended = true;
    }
    const uint64_t pauseAt = voice.Tick(AUDIOKIT_DELAYTYPE_DSPCLOCK_PAUSE);
    // Works like the end above, and whichever of the two comes first sets last.
    if (pauseAt != 0 && pauseAt < clock + frames) {
        last = std::min(last, pauseAt > clock ? unsigned(pauseAt - clock) : 0u);
        voice.paused = true;
        // The pause is used up. If it stayed set, the voice would be paused again in the first
        // block after it was resumed.
        voice.delayHi[AUDIOKIT_DELAYTYPE_DSPCLOCK_PAUSE] = voice.delayLo[AUDIOKIT_DELAYTYPE_DSPCLOCK_PAUSE] = 0;
    }
    // The 3D level blends between the voice's own pan at 0 and the computed one at 1. The outer
    // clamp keeps both side gains below from going negative.
    const float pan = std::clamp(
        voice.is3D ? voice.pan + (voice.pan3D - voice.pan) * std::clamp(voice.panLevel3D, 0.0f, 1.0f) : voice.pan,
        -1.0f, 1.0f);
    // The same blend for distance: a 3D gain of 0.2 at a level of 0.5 gives 1 + (0.2 - 1) * 0.5 =
    // 0.6. A 2D voice keeps 1.
    const float attenuation =
        voice.is3D ? 1.0f + (voice.gain3D - 1.0f) * std::clamp(voice.panLevel3D, 0.0f, 1.0f) : 1.0f;
    // A muted voice gets a gain of 0 but still runs through the loop, so its position moves on and
    // it can reach its end. A pause holds the position instead.
    const float gain = voice.mute ? 0.0f : voice.volume * attenuation;
    // Balance: the centre keeps both sides whole, a full pan silences the other side.
    const float leftGain = gain * std::min(1.0f, 1.0f - pan), rightGain = gain * std::min(1.0f, 1.0f + pan);
    const int outChannels = outputChannels;

    if (voice.dsp != nullptr) {
        // A unit played as a channel generates its own signal from silence.
        std::vector<float> generated(size_t(frames) * size_t(outChannels), 0.0f);
        // The unit is asked for the whole block, and the frames outside first and last are then
        // left out of the sum.
        DSPData& unit = *voice.dsp;
        if (unit.description.read != nullptr && !unit.bypass) {
            std::vector<float> silence(generated.size(), 0.0f);
            AUDIOKIT_DSP_STATE state{&unit.handle, unit.description.userdata};
            unit.description.read(&state, silence.data(), generated.data(), frames, outChannels, outChannels);
        }
        for (unsigned int i = first; i < last; ++i)
            for (int c = 0; c < outChannels; ++c)
                out[i * outChannels + c] += generated[i * outChannels + c] * (c == 0 ? leftGain : rightGain);
        return;
    }
    SoundData* sound = voice.sound;
    if (sound == nullptr)
        return;
    PCMData& pcm = sound->pcm;
    double groupPitch = 1.0;
    // Pitches multiply from the voice's group up to the root: a group at 1.5 inside one at 2 plays
    // three times as fast.
    for (const GroupData* group = voice.group; group != nullptr; group = group->parent)
        groupPitch *= double(group->pitch);
    // Source frames to advance for each output frame. A 44100 Hz sound on a 48000 Hz output moves
    // by 0.91875, with the samples in between interpolated. A negative frequency makes the step
    // negative.
    const double step = double(voice.frequency) * groupPitch / double(outputRate);
    const int channels = pcm.channels;
    // Each pass either mixes a whole run of frames in the fast part or one frame in the general
    // part below. The counter is moved by the part that did the work.
    for (unsigned int i = first; i < last;) {
        if (!sound->userStream) {
            // The run of frames whose next source frame lies inside the sound: no wrap, end or stream checks.
            const size_t length = pcm.Frames();
            const double limit = double(length) - 1.0;
            // The fast part reads the frame at the position and the one after it, so the position
            // must lie before the last frame. Streams and backward playback go to the general
            // part.
            if (length > 1 && step > 0.0 && voice.position >= 0.0 && voice.position < limit) {
                // The number of steps that start below the limit. With 5 frames the limit is 4;
                // from 1.5 in steps of 1 it is ceil(2.5) = 3, for the positions 1.5, 2.5 and 3.5.
                // It is also capped at what is left of the block.
                const unsigned int run =
                    unsigned(std::min<double>(double(last - i), std::ceil((limit - voice.position) / step)));
                const float* samples = pcm.samples.data();
                double position = voice.position;
                unsigned int k = 0;
                if (channels == 1 && outChannels == 2) {
                    // The common case, a mono sound into stereo: the position in 32.32 fixed point.
                    constexpr double kOne = 4294967296.0;
                    // The high 32 bits are the frame index and the low 32 bits the fraction: 1.5
                    // becomes index 1 with a fraction of 0.5.
                    uint64_t fixed = uint64_t(position * kOne);
                    const uint64_t fixedStep = uint64_t(step * kOne);
                    const uint64_t fixedLimit = uint64_t(length - 1) << 32;
                    float* to = out + size_t(i) * 2;
                    // The limit is tested again in fixed point because run was worked out in
                    // doubles, and the rounding may differ. An index below length - 1 keeps
                    // samples[index + 1] inside the sound.
                    for (; k < run && fixed < fixedLimit; ++k) {
                        const size_t index = size_t(fixed >> 32);
                        const float fraction = float(uint32_t(fixed)) * (1.0f / 4294967296.0f);
                        const float a = samples[index];
                        const float value = a + (samples[index + 1] - a) * fraction;
                        to[2 * k] += value * leftGain;
                        to[2 * k + 1] += value * rightGain;
                        fixed += fixedStep;
                    }
                    // Converted back so that the next run, the general part and getPosition all go
                    // on from the same place.
                    position = double(fixed) / kOne;
                } else {
                    for (; k < run; ++k) {
                        const size_t index = size_t(position);
                        if (index + 1 >= length)
                            break;  // rounding carried the position to the last frame: the general step takes it
                        const float fraction = float(position - double(index));
                        const float* a = samples + index * size_t(channels);
                        const float* b = a + channels;
                        const float left = a[0] + (b[0] - a[0]) * fraction;
                        // A mono sound feeds both sides. Of a sound with more than two channels,
                        // the first two are heard.
                        const float right = channels > 1 ? a[1] + (b[1] - a[1]) * fraction : left;
                        const unsigned int at = i + k;
                        if (outChannels == 1) {
                            // A mono output takes the average of the two sides after their gains,
                            // so a centred sound keeps its level.
                            out[at] += 0.5f * (left * leftGain + right * rightGain);
                        } else {
                            out[at * outChannels] += left * leftGain;
                            out[at * outChannels + 1] += right * rightGain;
                        }
                        position += step;
                    }
                }
                // Written back before the loop goes on, since the next pass reads the position
                // from the voice.
                voice.position = position;
                i += k;
                // With no frame mixed, the pass must fall through to the general part; going round
                // again would repeat the same test without end.
                if (k > 0)
                    continue;
            }
        }
        if (sound->userStream) {
            // Keep two frames ahead of the read position in the window.
            const size_t needed = size_t(voice.position) + 2;
            // At least a block of frames is pulled at a time, so that the reader is not called for
            // single frames. With blocks of 1024, one frame in the window and two needed, the pull
            // is for 1024 and not 1.
            if (pcm.Frames() < needed &&
                !PullUserStream(*sound, std::max<size_t>(needed - pcm.Frames(), blockFrames))) {
                voice.ended = true;
                break;
            }
        }
        const size_t length = pcm.Frames();
        // Nothing to read, and the wrap below would divide by a length of 0.
        if (length == 0) {
            voice.ended = true;
            break;
        }
        // Past either end (a negative frequency plays backwards): a loop wraps, anything else has ended.
        if (voice.position >= double(length) || voice.position < 0.0) {
            // A count of 0 plays to the end and stops, a positive one gives that many repeats, and
            // -1 repeats without end. User streams do not wrap, since the frames played are no
            // longer in the window.
            const bool loops = voice.loopMode == AUDIOKIT_LOOP_NORMAL && voice.loopCount != 0 && !sound->userStream;
            if (!loops) {
                voice.ended = true;
                break;
            }
            // Keeps the part that overshot, so a loop does not drift: with 100 frames, 100.5
            // becomes 0.5. The result of fmod takes the sign of its first argument, so -0.25 stays
            // negative and the length is added to give 99.75.
            voice.position = std::fmod(voice.position, double(length));
            if (voice.position < 0.0)
                voice.position += double(length);
            // A count of 2 wraps twice and then stands at 0, so the sound is heard three times.
            // The -1 of an endless loop is left as it is.
            if (voice.loopCount > 0)
                --voice.loopCount;
        }
        const size_t index = size_t(voice.position);
        const float fraction = float(voice.position - double(index));
        size_t nextIndex = index + 1;
        // At the last frame a looping sound blends towards its first frame, which avoids a click
        // at the seam. Any other sound holds its last frame.
        if (nextIndex >= length)
            nextIndex = voice.loopMode == AUDIOKIT_LOOP_NORMAL && !sound->userStream ? 0 : index;
        const float* a = &pcm.samples[index * size_t(channels)];
        const float* b = &pcm.samples[nextIndex * size_t(channels)];
        const float left = a[0] + (b[0] - a[0]) * fraction;
        const float right = channels > 1 ? a[1] + (b[1] - a[1]) * fraction : left;
        if (outChannels == 1) {
            out[i] += 0.5f * (left * leftGain + right * rightGain);
        } else {
            out[i * outChannels] += left * leftGain;
            out[i * outChannels + 1] += right * rightGain;
        }
        voice.position += step;
        ++i;
    }
    if (sound->userStream) {
        // Drop what has been played from the stream's window.
        const size_t played = std::min(size_t(voice.position), pcm.Frames());
        pcm.samples.erase(pcm.samples.begin(), pcm.samples.begin() + ptrdiff_t(played * size_t(channels)));
        voice.position -= double(played);
    }
}

// Marks the groups that have something to play in them or below them, so that MixGroup can skip
// silent branches. It also finds the depth of the tree, from which MixBlock sizes the scratch
// buffers. The root has depth 0.
bool Mixer::MarkAudible(GroupData& group, size_t depth, size_t& deepest)
{
    deepest = std::max(deepest, depth);
    // A group with units counts as audible even without voices, so an echo or reverb can ring out
    // after its input has stopped.
    bool audible = !group.blockVoices.empty() || !group.units.empty();
    // The recursive call stands on the left of the ||, so it runs for each child. The other way
    // round, the first audible child would stop the rest from being marked and measured.
    for (GroupData* sub : group.children)
        audible = MarkAudible(*sub, depth + 1, deepest) || audible;
    group.blockAudible = audible;
    return audible;
}

// Mixes a group and all below it into out. True means that out now holds this group's signal and
// nothing else; false means that out was not written and still holds old data. Callers must heed
// the result, which spares silent groups from clearing and summing buffers.
bool Mixer::MixGroup(GroupData& group, float* out, unsigned int frames, uint64_t clock, size_t depth)
{
    // A paused group is skipped with its whole branch. Its voices are not visited, so they keep
    // their positions and go on from there. An inactive head does the same.
    if (!group.blockAudible || group.paused || !group.head.active)
        return false;
    const size_t count = size_t(frames) * size_t(outputChannels);
    bool wrote = false;
    for (GroupData* sub : group.children) {
        // Handing out on is possible while nothing is in it. Later children need a buffer of their
        // own, because a child's units and volume work on the whole buffer and would change its
        // siblings' sound too.
        if (!wrote) {
            // The first sounding child mixes straight into the output; the others into this depth's scratch.
            wrote = MixGroup(*sub, out, frames, clock, depth + 1);
            continue;
        }
        // MixBlock sized every depth's buffer before the mix, so nothing below moves this one.
        float* child = groupScratch[depth + 1].data();
        if (MixGroup(*sub, child, frames, clock, depth + 1))
            for (size_t i = 0; i < count; ++i)
                out[i] += child[i];
    }
    // With no child heard the buffer still holds old data, and the voices below add to it, so it
    // is cleared first.
    if (!wrote && (!group.blockVoices.empty() || !group.units.empty())) {
        std::fill(out, out + count, 0.0f);
        wrote = true;
    }
    if (!wrote)
        return false;
    for (Voice* voice : group.blockVoices)
        MixVoice(*voice, out, frames, clock);
    // Units hear the children and the voices together, before the group's volume is applied.
    // Turning the group down therefore fades an echo's tail as well, without changing what the
    // units take in.
    RunUnits(group.units, out, frames);
    const float volume = group.mute ? 0.0f : group.volume;
    // A volume of 1 needs no pass over the buffer.
    if (volume != 1.0f)
        for (size_t i = 0; i < count; ++i)
            out[i] *= volume;
    return true;
}

// Makes one block of output: sort the voices into their groups, mix the tree from the master group
// down, add the reverb, move the clock on. It is reached from the SDL callback, the silent thread
// or mixOffline. The lock is held for the whole block, so a setter waits for the block to finish.
void Mixer::MixBlock(float* out, unsigned int frames)
{
    std::lock_guard<std::recursive_mutex> guard(lock);
    // The clock is read once, and the same value goes to all voices. Voices given the same start
    // tick therefore begin on the same frame.
    const uint64_t clock = dspClock.load(std::memory_order_relaxed);
    bool wrote = false;
    if (initialised && masterGroup != nullptr) {
        // Each group's voices, in voice order, for this block.
        for (auto& voice : voices)
            if (voice->inUse && voice->group != nullptr)
                voice->group->blockVoices.push_back(voice.get());
        // The depth starts again at 0 for each block, as groups may have been moved since the last
        // one.
        size_t deepest = 0;
        MarkAudible(*masterGroup, 0, deepest);
        // Every depth's buffer is sized here, never inside the mix: a nested group that grew the list of
        // buffers would move the one its parent is still summing from.
        if (groupScratch.size() < deepest + 1)
            groupScratch.resize(deepest + 1);
        for (std::vector<float>& scratch : groupScratch)
            scratch.resize(size_t(frames) * size_t(outputChannels));
        wrote = MixGroup(*masterGroup, out, frames, clock, 0);
        for (auto& voice : voices)
            if (voice->group != nullptr)
                voice->group->blockVoices.clear();
    }
    // Covers a system that is not initialised and a mix with nothing to play; otherwise the device
    // would get whatever was in its buffer.
    if (!wrote)
        std::fill(out, out + size_t(frames) * size_t(outputChannels), 0.0f);
    // Runs after the silence has been filled in, so a reverb's tail goes on when no voice is left.
    // It works on the finished mix, so it hears the master group's volume.
    if (initialised && !reverbs.empty())
        RunReverbs(out, frames);
    // The clock counts frames and moves on even through silence, which lets a delayed voice start
    // after a quiet stretch. The store comes last, so getDSPClock gives the start of the current
    // block while it is being mixed.
    dspClock.store(clock + frames, std::memory_order_relaxed);
}

// Reads a file, or the part of it that exinfo asks for, into out through the caller's callbacks or
// the C library. Once a callback has opened the file, the exits below close it again if there is a
// close callback.
RESULT Mixer::ReadWholeFile(const char* name, const AUDIOKIT_CREATESOUNDEXINFO* exinfo, std::vector<uint8_t>& out)
{
    // The presence of useropen decides for all four callbacks, so a handle opened by one set is
    // not passed to the other set.
    FILE_OPENCALLBACK open = exinfo != nullptr && exinfo->useropen != nullptr ? exinfo->useropen : fileOpen;
    FILE_CLOSECALLBACK close = exinfo != nullptr && exinfo->useropen != nullptr ? exinfo->userclose : fileClose;
    FILE_READCALLBACK read = exinfo != nullptr && exinfo->useropen != nullptr ? exinfo->userread : fileRead;
    FILE_SEEKCALLBACK seek = exinfo != nullptr && exinfo->useropen != nullptr ? exinfo->userseek : fileSeek;
    const unsigned int offset = exinfo != nullptr ? exinfo->fileoffset : 0;
    const unsigned int limit = exinfo != nullptr ? exinfo->length : 0;
    // Both open and read are needed for the callback route; without them the name is opened as a
    // plain file.
    if (open != nullptr && read != nullptr) {
        unsigned int size = 0;
        void* handle = nullptr;
        void* user = exinfo != nullptr ? exinfo->userdata : nullptr;
        // The open callback gets the address of user and may replace it; the later callbacks are
        // given the new value.
        RESULT result = open(name, 0, &size, &handle, &user);
        if (result != AUDIOKIT_OK)
            return result;
        // A seek callback is needed for an offset other than 0. An offset past the end is refused
        // before size - offset could wrap round.
        if (offset > size || (offset != 0 && (seek == nullptr || seek(handle, offset, user) != AUDIOKIT_OK))) {
            if (close != nullptr)
                close(handle, user);
            return AUDIOKIT_ERR_FILE_BAD;
        }
        size_t wanted = size - offset;
        // A limit of 0 means up to the end. A file of 1000 bytes with an offset of 200 gives 800
        // bytes, or 300 with a limit of 300.
        if (limit != 0 && limit < wanted)
            wanted = limit;
        out.resize(wanted);
        size_t done = 0;
        while (done < wanted) {
            unsigned int got = 0;
            result = read(handle, out.data() + done, unsigned(wanted - done), &got, user);
            done += got;
            // A successful read of no bytes counts as the end too, or the loop would never finish.
            // A short file is no error: out is cut to what arrived.
            if (result == AUDIOKIT_ERR_FILE_EOF || (result == AUDIOKIT_OK && got == 0))
                break;
            if (result != AUDIOKIT_OK) {
                if (close != nullptr)
                    close(handle, user);
                return result;
            }
        }
        out.resize(done);
        if (close != nullptr)
            close(handle, user);
        return AUDIOKIT_OK;
    }
    std::FILE* file = std::fopen(name, "rb");
    if (file == nullptr)
        return AUDIOKIT_ERR_FILE_NOTFOUND;
    std::fseek(file, 0, SEEK_END);
    const long size = std::ftell(file);
    if (size < 0 || unsigned(size) < offset) {
        std::fclose(file);
        return AUDIOKIT_ERR_FILE_BAD;
    }
    size_t wanted = size_t(size) - offset;
    if (limit != 0 && limit < wanted)
        wanted = limit;
    std::fseek(file, long(offset), SEEK_SET);
    out.resize(wanted);
    // Shrinks the buffer to the bytes really read, in case the file gave fewer than its size
    // promised.
    out.resize(std::fread(out.data(), 1, wanted, file));
    std::fclose(file);
    return AUDIOKIT_OK;
}

}  // namespace Internal

// ---- System ----

System::System() : m_Mixer(std::make_unique<Mixer>(this)) {}
// Stands here, where the mixer's full type is known. Destroying the mixer stops a running output.
System::~System() = default;

// Ends the object itself, so neither the pointer nor any handle it gave out may be used
// afterwards.
RESULT System::release()
{
    close();
    delete this;
    return AUDIOKIT_OK;
}

// Sets up the voices and the master group, then starts the output. Buffer size, rate, speaker mode
// and output type have to be chosen before this call, as their setters refuse once the system is
// initialised.
RESULT System::init(int maxchannels, uint32_t, void*)
{
    Mixer& mixer = *m_Mixer;
    std::unique_lock<std::recursive_mutex> guard(mixer.lock);
    if (mixer.initialised)
        return AUDIOKIT_ERR_ALREADY_INITIALIZED;
    if (maxchannels <= 0 || maxchannels > 4095)
        return AUDIOKIT_ERR_INVALID_PARAM;
    mixer.voices.clear();
    for (int i = 0; i < maxchannels; ++i) {
        auto voice = std::make_unique<Voice>();
        // The voices sit behind unique_ptrs and the list is not changed again before close, so the
        // Channel pointers handed out keep their addresses.
        voice->handle.m_Voice = voice.get();
        mixer.voices.push_back(std::move(voice));
    }
    mixer.masterGroup = mixer.NewGroup("ChannelGroup");
    mixer.masterGroup->master = true;
    mixer.outputChannels = mixer.speakerMode == AUDIOKIT_SPEAKERMODE_MONO ? 1 : 2;
    mixer.initialised = true;
    // The output may call MixBlock from another thread at once, and that needs the lock. A failure
    // leads into close, which must not be entered with the lock held, as it waits for the output
    // to stop.
    guard.unlock();
    const RESULT result = mixer.StartOutput();
    if (result != AUDIOKIT_OK) {
        close();
        return result;
    }
    return AUDIOKIT_OK;
}

// Stops the output first and without the lock, then drops all objects. Sound, group, channel and
// unit handles are dead afterwards. No end callbacks run for voices still playing. The system can
// be initialised again later.
RESULT System::close()
{
    Mixer& mixer = *m_Mixer;
    mixer.StopOutput();
    std::lock_guard<std::recursive_mutex> guard(mixer.lock);
    // Custom units still alive hear their release, as DSP::release would have them.
    for (auto& unit : mixer.units)
        if (unit->description.release != nullptr) {
            AUDIOKIT_DSP_STATE state{&unit->handle, unit->userData};
            unit->description.release(&state);
            // Cleared so that the release callback cannot be called a second time for this unit.
            unit->description.release = nullptr;
        }
    mixer.voices.clear();
    mixer.groups.clear();
    mixer.units.clear();
    mixer.reverbs.clear();
    mixer.reverbUnit.reset();
    mixer.sounds.clear();
    // With this null, getMasterChannelGroup answers that the system is not initialised.
    mixer.masterGroup = nullptr;
    mixer.initialised = false;
    return AUDIOKIT_OK;
}

// Meant to be called regularly from the program's own thread: it refreshes the 3D gains, runs the
// end callbacks and frees the ended voices. Without it ended voices stay in use, and playSound
// runs out of them in time.
RESULT System::update()
{
    Mixer& mixer = *m_Mixer;
    std::vector<Voice*> ended;
    {
        std::lock_guard<std::recursive_mutex> guard(mixer.lock);
        if (!mixer.initialised)
            return AUDIOKIT_ERR_UNINITIALIZED;
        for (auto& voice : mixer.voices) {
            if (!voice->inUse)
                continue;
            mixer.Update3D(*voice);
            // Collected now and called later, since a callback may take a while or start new
            // sounds, and the mixer should not wait for it.
            if (voice->ended)
                ended.push_back(voice.get());
        }
    }
    // End callbacks run outside the lock, in voice order; the voice is free again once its callback returned.
    for (Voice* voice : ended) {
        if (voice->callback != nullptr)
            voice->callback(&voice->handle, AUDIOKIT_CHANNEL_CALLBACKTYPE_END, nullptr, nullptr);
        std::lock_guard<std::recursive_mutex> guard(mixer.lock);
        // Checked again because the callback may have stopped the channel itself. If the voice has
        // been freed and given a new sound since, it is no longer ended and must be left alone.
        if (voice->inUse && voice->ended)
            mixer.FreeVoice(*voice);
    }
    // The device watcher's news, outside the lock too: the callback may switch the driver, which stops the output.
    if (mixer.deviceListChanged.exchange(false, std::memory_order_acq_rel) && mixer.systemCallback != nullptr)
        mixer.systemCallback(this, AUDIOKIT_SYSTEM_CALLBACKTYPE_DEVICELISTCHANGED, nullptr, nullptr);
    return AUDIOKIT_OK;
}

// Possible before init only, because the output type decides what StartOutput sets running.
RESULT System::setOutput(OUTPUTTYPE output)
{
    if (m_Mixer->initialised)
        return AUDIOKIT_ERR_ALREADY_INITIALIZED;
    if (output < AUDIOKIT_OUTPUTTYPE_AUTODETECT || output > AUDIOKIT_OUTPUTTYPE_OFFLINE)
        return AUDIOKIT_ERR_INVALID_PARAM;
    m_Mixer->output = output;
    return AUDIOKIT_OK;
}

RESULT System::getOutput(OUTPUTTYPE* output)
{
    if (output == nullptr)
        return AUDIOKIT_ERR_INVALID_PARAM;
    *output = m_Mixer->output;
    return AUDIOKIT_OK;
}

RESULT System::getNumDrivers(int* count)
{
    if (count == nullptr)
        return AUDIOKIT_ERR_INVALID_PARAM;
    const OUTPUTTYPE output = m_Mixer->output;
    // Neither of these outputs has a device, so they answer with one driver and SDL is not asked.
    if (output == AUDIOKIT_OUTPUTTYPE_NOSOUND || output == AUDIOKIT_OUTPUTTYPE_OFFLINE) {
        *count = 1;
        return AUDIOKIT_OK;
    }
    // SDL's playback devices; none (no audio driver at all, as on a build machine) counts 0.
    *count = 0;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        *count = std::max(0, SDL_GetNumAudioDevices(0));
        // Pairs with the SDL_InitSubSystem above. SDL counts the uses, so an output that is
        // playing is not shut down by this query.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    return AUDIOKIT_OK;
}

RESULT System::getDriver(int* driver)
{
    if (driver == nullptr)
        return AUDIOKIT_ERR_INVALID_PARAM;
    *driver = 0;
    return AUDIOKIT_OK;
}

// Driver 0, the system's default device, is the one accepted. On a running SDL output the call
// closes the device and opens it again, while voices, positions and the clock are kept.
RESULT System::setDriver(int driver)
{
    if (driver != 0)
        return AUDIOKIT_ERR_INVALID_PARAM;
    Mixer& mixer = *m_Mixer;
    // The failure set up by Debug_SimulateDeviceListChange is used once; the next call works as
    // usual.
    if (mixer.failNextDriverSwitch) {
        mixer.failNextDriverSwitch = false;
        return AUDIOKIT_ERR_OUTPUT_INIT;
    }
    // SDL's default device is the one opened with no name: closing and opening again follows the system's choice.
    // Not under the lock: closing the device waits for its callback, which mixes under it.
    if (mixer.initialised && mixer.sdlAudio) {
        mixer.StopOutput();
        return mixer.StartOutput();
    }
    return AUDIOKIT_OK;
}

RESULT System::getDriverCaps(int, uint32_t* caps, int* rate, SPEAKERMODE* speakerMode)
{
    if (caps != nullptr)
        *caps = 0;
    if (rate != nullptr)
        *rate = 48000;
    if (speakerMode != nullptr)
        *speakerMode = AUDIOKIT_SPEAKERMODE_STEREO;
    return AUDIOKIT_OK;
}

RESULT System::setSpeakerMode(SPEAKERMODE mode)
{
    if (m_Mixer->initialised)
        return AUDIOKIT_ERR_ALREADY_INITIALIZED;
    // The mixer writes mono or stereo only.
    if (mode != AUDIOKIT_SPEAKERMODE_MONO && mode != AUDIOKIT_SPEAKERMODE_STEREO)
        return AUDIOKIT_ERR_INVALID_PARAM;
    m_Mixer->speakerMode = mode;
    return AUDIOKIT_OK;
}

RESULT System::getSpeakerMode(SPEAKERMODE* mode)
{
    if (mode == nullptr)
        return AUDIOKIT_ERR_INVALID_PARAM;
    *mode = m_Mixer->speakerMode;
    return AUDIOKIT_OK;
}

RESULT System::setDSPBufferSize(unsigned int length, int numbuffers)
{
    if (m_Mixer->initialised)
        return AUDIOKIT_ERR_ALREADY_INITIALIZED;
    // A block holds 64 to 16384 frames. The size sets the delay of the output: 1024 frames at
    // 48000 Hz last about 21 ms.
    if (length < 64 || length > 16384 || numbuffers < 2 || numbuffers > 16)
        return AUDIOKIT_ERR_INVALID_PARAM;
    m_Mixer->blockFrames = length;
    m_Mixer->numBuffers = numbuffers;
    return AUDIOKIT_OK;
}

RESULT System::getDSPBufferSize(unsigned int* length, int* numbuffers)
{
    if (length != nullptr)
        *length = m_Mixer->blockFrames;
    if (numbuffers != nullptr)
        *numbuffers = m_Mixer->numBuffers;
    return AUDIOKIT_OK;
}

RESULT System::setSoftwareFormat(int samplerate, SOUND_FORMAT format, int, int maxinputchannels, int)
{
    if (m_Mixer->initialised)
        return AUDIOKIT_ERR_ALREADY_INITIALIZED;
    // Of these arguments the sample rate alone is kept. The format still has to be one with a
    // known sample size, although the mixer works in floats whatever is asked for.
    if (samplerate < 8000 || samplerate > 192000 || maxinputchannels < 0 || maxinputchannels > 8 ||
        BytesPerSample(format) == 0)
        return AUDIOKIT_ERR_INVALID_PARAM;
    m_Mixer->outputRate = samplerate;
    return AUDIOKIT_OK;
}

RESULT System::getSoftwareFormat(int* samplerate, SOUND_FORMAT* format, int* numoutputchannels, int* maxinputchannels,
                                 int* resamplemethod, int* bits)
{
    if (samplerate != nullptr)
        *samplerate = m_Mixer->outputRate;
    if (format != nullptr)
        *format = AUDIOKIT_SOUND_FORMAT_PCMFLOAT;
    if (numoutputchannels != nullptr)
        *numoutputchannels = m_Mixer->outputChannels;
    if (maxinputchannels != nullptr)
        *maxinputchannels = 8;
    if (resamplemethod != nullptr)
        *resamplemethod = 1;  // linear
    if (bits != nullptr)
        *bits = 32;
    return AUDIOKIT_OK;
}

RESULT System::setSoftwareChannels(int count)
{
    if (count < 0 || count > 4095)
        return AUDIOKIT_ERR_INVALID_PARAM;
    m_Mixer->softwareChannels = count;
    return AUDIOKIT_OK;
}

RESULT System::setStreamBufferSize(unsigned int size, TIMEUNIT)
{
    return size > 0 ? AUDIOKIT_OK : AUDIOKIT_ERR_INVALID_PARAM;
}

// These callbacks serve the sounds opened without a useropen of their own. Passing null for open
// or read goes back to plain files.
RESULT System::setFileSystem(FILE_OPENCALLBACK open, FILE_CLOSECALLBACK close, FILE_READCALLBACK read,
                             FILE_SEEKCALLBACK seek, int)
{
    std::lock_guard<std::recursive_mutex> guard(m_Mixer->lock);
    m_Mixer->fileOpen = open;
    m_Mixer->fileClose = close;
    m_Mixer->fileRead = read;
    m_Mixer->fileSeek = seek;
    return AUDIOKIT_OK;
}

RESULT System::setCallback(SYSTEM_CALLBACK callback)
{
    m_Mixer->systemCallback = callback;
    return AUDIOKIT_OK;
}

RESULT System::set3DRolloffCallback(CB_3D_ROLLOFFCALLBACK callback)
{
    std::lock_guard<std::recursive_mutex> guard(m_Mixer->lock);
    m_Mixer->rolloff = callback;
    return AUDIOKIT_OK;
}

RESULT System::set3DSettings(float dopplerscale, float distancefactor, float rolloffscale)
{
    // Written as negated comparisons so that NaN is refused too, since a comparison with NaN is
    // false.
    if (!(distancefactor > 0.0f) || !(rolloffscale >= 0.0f) || !(dopplerscale >= 0.0f))
        return AUDIOKIT_ERR_INVALID_PARAM;
    std::lock_guard<std::recursive_mutex> guard(m_Mixer->lock);
    m_Mixer->dopplerScale = dopplerscale;
    m_Mixer->distanceFactor = distancefactor;
    m_Mixer->rolloffScale = rolloffscale;
    return AUDIOKIT_OK;
}

RESULT System::set3DListenerAttributes(int listener, const AUDIOKIT_VECTOR* position, const AUDIOKIT_VECTOR* velocity,
                                       const AUDIOKIT_VECTOR* forward, const AUDIOKIT_VECTOR* up)
{
    if (listener != 0)
        return AUDIOKIT_ERR_INVALID_PARAM;
    // All the vectors change under one lock, so no block and no update sees a new position with an
    // old direction. A null pointer leaves that vector as it was.
    std::lock_guard<std::recursive_mutex> guard(m_Mixer->lock);
    if (position != nullptr)
        m_Mixer->listenerPosition = *position;
    if (velocity != nullptr)
        m_Mixer->listenerVelocity = *velocity;
    if (forward != nullptr)
        m_Mixer->listenerForward = *forward;
    if (up != nullptr)
        m_Mixer->listenerUp = *up;
    return AUDIOKIT_OK;
}

RESULT System::getMasterChannelGroup(ChannelGroup** group)
{
    if (group == nullptr)
        return AUDIOKIT_ERR_INVALID_PARAM;
    // The master group exists from init to close.
    if (m_Mixer->masterGroup == nullptr)
        return AUDIOKIT_ERR_UNINITIALIZED;
    *group = &m_Mixer->masterGroup->handle;
    return AUDIOKIT_OK;
}

RESULT System::createChannelGroup(const char* name, ChannelGroup** group)
{
    if (group == nullptr)
        return AUDIOKIT_ERR_INVALID_PARAM;
    std::lock_guard<std::recursive_mutex> guard(m_Mixer->lock);
    if (!m_Mixer->initialised)
        return AUDIOKIT_ERR_UNINITIALIZED;
    GroupData* created = m_Mixer->NewGroup(name);
    // A new group plays into the master group until it is added elsewhere.
    created->parent = m_Mixer->masterGroup;
    m_Mixer->masterGroup->children.push_back(created);
    *group = &created->handle;
    return AUDIOKIT_OK;
}

// Makes a sound from a file, a block of memory or a reader callback. Except for user streams, all
// its data is decoded here to floats, even with AUDIOKIT_CREATESTREAM. The mixer's lock is taken
// just for the last step, so a long decode does not hold up the output. Any failure leaves the
// caller's pointer null, and the unfinished sound is dropped.
RESULT System::createSound(const char* nameOrData, MODE mode, AUDIOKIT_CREATESOUNDEXINFO* exinfo, Sound** sound)
{
    if (sound == nullptr)
        return AUDIOKIT_ERR_INVALID_PARAM;
    *sound = nullptr;
    Mixer& mixer = *m_Mixer;
    if (!mixer.initialised)
        return AUDIOKIT_ERR_UNINITIALIZED;
    if (exinfo != nullptr && exinfo->cbsize != int(sizeof(AUDIOKIT_CREATESOUNDEXINFO)) && exinfo->cbsize != 216)
        return AUDIOKIT_ERR_INVALID_PARAM;
    auto data = std::make_unique<SoundData>();
    data->system = this;
    data->mode = mode;
    // The handle lies inside the data block, whose address does not change when ownership moves to
    // the mixer's list.
    data->handle.m_Data = data.get();
    if (exinfo != nullptr)
        data->userData = exinfo->userdata;

    // A user sound takes its format from exinfo, as there is no file header to read it from, so
    // each of these fields has to be valid.
    if ((mode & AUDIOKIT_OPENUSER) != 0) {
        if (exinfo == nullptr || exinfo->numchannels <= 0 || exinfo->numchannels > 8 || exinfo->defaultfrequency <= 0 ||
            BytesPerSample(exinfo->format) == 0 || exinfo->pcmreadcallback == nullptr)
            return AUDIOKIT_ERR_INVALID_PARAM;
        data->format = exinfo->format;
        data->bits = BytesPerSample(exinfo->format) * 8;
        data->type = AUDIOKIT_SOUND_TYPE_RAW;
        data->pcm.channels = exinfo->numchannels;
        data->pcm.frequency = exinfo->defaultfrequency;
        data->reader = exinfo->pcmreadcallback;
        data->setPosition = exinfo->pcmsetposcallback;
        data->lengthBytes = exinfo->length;
        // A stream reads nothing yet: PullUserStream calls the reader while the sound plays.
        if ((mode & AUDIOKIT_CREATESTREAM) != 0) {
            data->userStream = true;
        } else {
            // A user sample reads its whole length now.
            if (exinfo->length == 0 || exinfo->length == 0xFFFFFFFFu || exinfo->length > (1u << 30))
                return AUDIOKIT_ERR_INVALID_PARAM;
            std::vector<uint8_t> bytes(exinfo->length);
            // A reader that meets its end early is accepted. The bytes it did not fill stay 0 and
            // the sound keeps its full length.
            const RESULT result = data->reader(&data->handle, bytes.data(), exinfo->length);
            if (result != AUDIOKIT_OK && result != AUDIOKIT_ERR_FILE_EOF)
                return result;
            const RESULT converted =
                ConvertRawPCM(bytes.data(), bytes.size(), data->format, data->pcm.channels, data->pcm.samples);
            if (converted != AUDIOKIT_OK)
                return converted;
        }
    } else {
        std::vector<uint8_t> bytes;
        if ((mode & AUDIOKIT_OPENMEMORY) != 0) {
            if (nameOrData == nullptr || exinfo == nullptr || exinfo->length == 0)
                return AUDIOKIT_ERR_INVALID_PARAM;
            const auto* begin = reinterpret_cast<const uint8_t*>(nameOrData) + exinfo->fileoffset;
            // The bytes are copied, so the caller may free its memory once this returns. It must
            // really hold fileoffset + length bytes.
            bytes.assign(begin, begin + exinfo->length);
        } else {
            if (nameOrData == nullptr)
                return AUDIOKIT_ERR_INVALID_PARAM;
            const RESULT read = mixer.ReadWholeFile(nameOrData, exinfo, bytes);
            if (read != AUDIOKIT_OK)
                return read;
        }
        SOUND_TYPE type = exinfo != nullptr ? exinfo->suggestedsoundtype : AUDIOKIT_SOUND_TYPE_UNKNOWN;
        if ((mode & AUDIOKIT_OPENRAW) != 0)
            type = AUDIOKIT_SOUND_TYPE_RAW;
        // Without a hint from the caller the first four bytes decide. Data that is neither RIFF
        // nor OggS keeps the unknown type and ends in AUDIOKIT_ERR_FORMAT.
        if (type == AUDIOKIT_SOUND_TYPE_UNKNOWN) {
            if (bytes.size() >= 4 && std::memcmp(bytes.data(), "RIFF", 4) == 0)
                type = AUDIOKIT_SOUND_TYPE_WAV;
            else if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0)
                type = AUDIOKIT_SOUND_TYPE_OGGVORBIS;
        }
        RESULT decoded = AUDIOKIT_ERR_FORMAT;
        if (type == AUDIOKIT_SOUND_TYPE_WAV) {
            decoded = DecodeWAV(bytes.data(), bytes.size(), data->pcm);
            // The samples are held as floats, but the sound reports itself as 16-bit. Lengths and
            // positions in bytes are worked out from this format.
            data->format = AUDIOKIT_SOUND_FORMAT_PCM16;
        } else if (type == AUDIOKIT_SOUND_TYPE_OGGVORBIS) {
            decoded = DecodeOggVorbis(bytes.data(), bytes.size(), data->pcm);
            data->format = AUDIOKIT_SOUND_FORMAT_PCM16;
        } else if (type == AUDIOKIT_SOUND_TYPE_RAW) {
            // Raw data has no header, so the rate, channels and format must come from exinfo.
            if (exinfo == nullptr || exinfo->defaultfrequency <= 0)
                return AUDIOKIT_ERR_INVALID_PARAM;
            data->pcm.channels = exinfo->numchannels;
            data->pcm.frequency = exinfo->defaultfrequency;
            data->format = exinfo->format;
            decoded = ConvertRawPCM(bytes.data(), bytes.size(), exinfo->format, exinfo->numchannels, data->pcm.samples);
        }
        if (decoded != AUDIOKIT_OK)
            return decoded;
        data->type = type;
        data->bits = BytesPerSample(data->format) * 8;
    }
    std::lock_guard<std::recursive_mutex> guard(mixer.lock);
    *sound = &data->handle;
    mixer.sounds.push_back(std::move(data));
    return AUDIOKIT_OK;
}

// The stream flag changes something for user sounds alone, which are then read while they play.
RESULT System::createStream(const char* nameOrData, MODE mode, AUDIOKIT_CREATESOUNDEXINFO* exinfo, Sound** sound)
{
    return createSound(nameOrData, mode | AUDIOKIT_CREATESTREAM, exinfo, sound);
}

// Makes a unit from the caller's description. The description is copied, but what it points at,
// such as the user data, stays the caller's and has to outlive the unit.
RESULT System::createDSP(const AUDIOKIT_DSP_DESCRIPTION* description, DSP** dsp)
{
    if (description == nullptr || dsp == nullptr)
        return AUDIOKIT_ERR_INVALID_PARAM;
    std::lock_guard<std::recursive_mutex> guard(m_Mixer->lock);
    if (!m_Mixer->initialised)
        return AUDIOKIT_ERR_UNINITIALIZED;
    auto unit = std::make_unique<DSPData>();
    unit->system = this;
    unit->description = *description;
    // Ends the copied name whatever the caller filled in, so it can be printed as a string.
    unit->description.name[sizeof unit->description.name - 1] = '\0';
    // The description's user data is what getUserData answers (and the state's plugindata in the callback).
    unit->userData = description->userdata;
    unit->handle.m_Data = unit.get();
    DSPData* made = unit.get();
    m_Mixer->units.push_back(std::move(unit));
    if (made->description.create != nullptr) {
        AUDIOKIT_DSP_STATE state{&made->handle, made->userData};
        const RESULT result = made->description.create(&state);
        if (result != AUDIOKIT_OK) {
            made->description.release = nullptr;  // never created: nothing to release
            // Takes the unit out of the list again and destroys it. This locks the mixer a second
            // time on the same thread, which the recursive mutex allows.
            made->handle.release();
            return result;
        }
    }
    *dsp = &made->handle;
    return AUDIOKIT_OK;
}

// Makes one of the built-in units. It joins the same list as the custom ones, so addDSP, release
// and close treat both alike.
RESULT System::createDSPByType(int type, DSP** dsp)
{
    if (dsp == nullptr)
        return AUDIOKIT_ERR_INVALID_PARAM;
    *dsp = nullptr;
    // The mixer unit passes its input through; the effects start from their parameter tables' defaults.
    const EffectType* effect = FindEffectType(type);
    // The mixer type has no entry among the effects, and RunUnits passes over a unit with neither
    // effect nor read callback.
    if (type != AUDIOKIT_DSP_TYPE_MIXER && effect == nullptr)
        return AUDIOKIT_ERR_UNSUPPORTED;
    std::lock_guard<std::recursive_mutex> guard(m_Mixer->lock);
    if (!m_Mixer->initialised)
        return AUDIOKIT_ERR_UNINITIALIZED;
    auto unit = std::make_unique<DSPData>();
    unit->system = this;
    unit->type = type;
    std::snprintf(unit->description.name, sizeof unit->description.name, "%s",
                  effect != nullptr ? effect->name : "Mixer");
    if (effect != nullptr) {
        unit->effectType = effect;
        unit->effect = MakeBuiltinEffect(type);
        for (int i = 0; i < effect->parameterCount; ++i)
            unit->parameters[i] = effect->parameters[i].defaultValue;
    }
    unit->handle.m_Data = unit.get();
    DSPData* made = unit.get();
    m_Mixer->units.push_back(std::move(unit));
    if (made->description.create != nullptr) {
        AUDIOKIT_DSP_STATE state{&made->handle, made->userData};
        const RESULT result = made->description.create(&state);
        if (result != AUDIOKIT_OK) {
            made->description.release = nullptr;  // never created: nothing to release
            made->handle.release();
            return result;
        }
    }
    *dsp = &made->handle;
    return AUDIOKIT_OK;
}

RESULT System::createReverb(Reverb** reverb)
{
    if (reverb == nullptr)
        return AUDIOKIT_ERR_INVALID_PARAM;
    *reverb = nullptr;
    std::lock_guard<std::recursive_mutex> guard(m_Mixer->lock);
    if (!m_Mixer->initialised)
        return AUDIOKIT_ERR_UNINITIALIZED;
    // The shared unit is made once and kept until close, even when all zones have been released.
    // It is not in the units list; RunReverbs runs it directly and sets its parameters from the
    // strongest zone.
    if (m_Mixer->reverbUnit == nullptr) {
        auto unit = std::make_unique<DSPData>();
        unit->system = this;
        unit->type = AUDIOKIT_DSP_TYPE_SFXREVERB;
        unit->effectType = FindEffectType(AUDIOKIT_DSP_TYPE_SFXREVERB);
        unit->effect = MakeBuiltinEffect(AUDIOKIT_DSP_TYPE_SFXREVERB);
        std::snprintf(unit->description.name, sizeof unit->description.name, "SFX Reverb");
        unit->handle.m_Data = unit.get();
        m_Mixer->reverbUnit = std::move(unit);
    }
    auto data = std::make_unique<ReverbData>();
    data->system = this;
    data->handle.m_Data = data.get();
    *reverb = &data->handle;
    m_Mixer->reverbs.push_back(std::move(data));
    return AUDIOKIT_OK;
}

namespace {

// A given channel number must name a voice that is free: a busy one is refused and not taken over.
// Otherwise the first free voice is used. Null means that none could be had. Callers hold the
// lock, so the voice cannot be taken in between.
Voice* FreeVoiceOf(Mixer& mixer, int channelid)
{
    if (channelid != AUDIOKIT_CHANNEL_FREE)
        return channelid >= 0 && size_t(channelid) < mixer.voices.size() && !mixer.voices[size_t(channelid)]->inUse
                   ? mixer.voices[size_t(channelid)].get()
                   : nullptr;
    for (auto& voice : mixer.voices)
        if (!voice->inUse)
            return voice.get();
    return nullptr;
}

}  // namespace

// Takes a voice and sets it up from the sound. The fields not set here have their defaults,
// because FreeVoice resets the whole voice. Starting paused lets the caller set volume, delays or
// position before the first frame is heard.
RESULT System::playSound(int channelid, Sound* sound, bool paused, Channel** channel)
{
    if (sound == nullptr || sound->m_Data == nullptr || channel == nullptr)
        return AUDIOKIT_ERR_INVALID_PARAM;
    Mixer& mixer = *m_Mixer;
    std::lock_guard<std::recursive_mutex> guard(mixer.lock);
    if (!mixer.initialised)
        return AUDIOKIT_ERR_UNINITIALIZED;
    SoundData& data = *sound->m_Data;
    // A user stream has one read position: it plays on one channel at a time.
    if (data.userStream && data.playing > 0)
        return AUDIOKIT_ERR_NOTREADY;
    Voice* voice = FreeVoiceOf(mixer, channelid);
    if (voice == nullptr)
        return AUDIOKIT_ERR_CHANNEL_ALLOC;
    voice->inUse = true;
    voice->sound = &data;
    // Counted here and taken back in FreeVoice; this is the count that keeps a user stream to one
    // channel.
    ++data.playing;
    AssignVoiceGroup(*voice, mixer.masterGroup);
    voice->paused = paused;
    voice->frequency = float(data.pcm.frequency);
    // The mode is copied, so a later Sound::setMode affects new playbacks and not this voice.
    voice->loopMode = (data.mode & AUDIOKIT_LOOP_NORMAL) != 0 ? AUDIOKIT_LOOP_NORMAL : AUDIOKIT_LOOP_OFF;
    voice->is3D = (data.mode & AUDIOKIT_3D) != 0;
    // Worked out now, so the first block already has the right gain without waiting for an update.
    mixer.Update3D(*voice);
    *channel = &voice->handle;
    return AUDIOKIT_OK;
}

RESULT System::playDSP(int channelid, DSP* dsp, bool paused, Channel** channel)
{
    if (dsp == nullptr || dsp->m_Data == nullptr || channel == nullptr)
        return AUDIOKIT_ERR_INVALID_PARAM;
    Mixer& mixer = *m_Mixer;
    std::lock_guard<std::recursive_mutex> guard(mixer.lock);
    if (!mixer.initialised)
        return AUDIOKIT_ERR_UNINITIALIZED;
    Voice* voice = FreeVoiceOf(mixer, channelid);
    if (voice == nullptr)
        return AUDIOKIT_ERR_CHANNEL_ALLOC;
    voice->inUse = true;
    // A voice has either a sound or a unit. Code that needs the system takes the sound's if there
    // is one and the unit's otherwise.
    voice->dsp = dsp->m_Data;
    AssignVoiceGroup(*voice, mixer.masterGroup);
    voice->paused = paused;
    voice->frequency = float(mixer.outputRate);
    *channel = &voice->handle;
    return AUDIOKIT_OK;
}

RESULT System::getDSPClock(unsigned int* hi, unsigned int* lo)
{
    // One atomic load gives both halves, so they belong together. A clock of 4294967301 gives hi 1
    // and lo 5. The pair has the form that Channel::setDelay takes.
    const uint64_t clock = m_Mixer->dspClock.load(std::memory_order_relaxed);
    if (hi != nullptr)
        *hi = unsigned(clock >> 32);
    if (lo != nullptr)
        *lo = unsigned(clock & 0xFFFFFFFFu);
    return AUDIOKIT_OK;
}

RESULT System::getChannelsPlaying(int* channels)
{
    if (channels == nullptr)
        return AUDIOKIT_ERR_INVALID_PARAM;
    std::lock_guard<std::recursive_mutex> guard(m_Mixer->lock);
    int count = 0;
    // Ended voices that still wait for update are left out here, although FreeVoiceOf still treats
    // them as taken.
    for (auto& voice : m_Mixer->voices)
        count += voice->inUse && !voice->ended ? 1 : 0;
    *channels = count;
    return AUDIOKIT_OK;
}

// Lets the caller pull the mix as fast as it likes, on its own thread. Out must have room for
// frames times the number of output channels.
RESULT System::mixOffline(float* out, unsigned int frames)
{
    if (m_Mixer->output != AUDIOKIT_OUTPUTTYPE_OFFLINE)
        return AUDIOKIT_ERR_UNSUPPORTED;
    if (out == nullptr && frames != 0)
        return AUDIOKIT_ERR_INVALID_PARAM;
    // In blocks of the DSP buffer size, so a long pull keeps the same block boundaries as a live output.
    const unsigned int block = m_Mixer->blockFrames;
    for (unsigned int done = 0; done < frames;) {
        // With blocks of 1024, a pull of 2500 frames is mixed as 1024, 1024 and 452.
        const unsigned int now = std::min(block, frames - done);
        m_Mixer->MixBlock(out + size_t(done) * size_t(m_Mixer->outputChannels), now);
        done += now;
    }
    return AUDIOKIT_OK;
}

// ---- Sound ----

RESULT Sound::release()
{
    // Releasing destroys the data block and with it this handle, so nothing may read m_Data after
    // the erase below.
    if (m_Data == nullptr)
        return AUDIOKIT_ERR_INVALID_HANDLE;
    // The voices have to be freed before the sound goes, because MixVoice follows their pointer to
    // it. The lock belongs to the mixer, which outlives the sound.
    Mixer& mixer = *MixerOf(m_Data->system);
    std::lock_guard<std::recursive_mutex> guard(mixer.lock);
    // Its voices end at once (no end callback: the sound they played is gone).
    for (auto& voice : mixer.voices)
        if (voice->inUse && voice->sound == m_Data)
            mixer.FreeVoice(*voice);
    auto it = std::find_if(mixer.sounds.begin(), mixer.sounds.end(),
                           [this](const std::unique_ptr<SoundData>& s) { return s.get() == m_Data; });
    if (it != mixer.sounds.end())
        mixer.sounds.erase(it);
    return AUDIOKIT_OK;
}

RESULT Sound::getLength(unsigned int* length, TIMEUNIT unit)
{
    if (m_Data == nullptr || length == nullptr)
        return AUDIOKIT_ERR_INVALID_PARAM;
    const SoundData& data = *m_Data;
    // Held in 64 bits: the milliseconds below multiply by 1000, which would overflow 32 bits from
    // 4294968 frames on.
    uint64_t frames = data.pcm.Frames();
    // A stream's window is not its length, so the length given at creation is used: 400000 bytes
    // of 16-bit stereo are 100000 frames. 0xFFFFFFFF stands for a length that is not known and is
    // passed on as such.
    if (data.userStream) {
        const int frameBytes = BytesPerSample(data.format) * data.pcm.channels;
        frames =
            data.lengthBytes == 0xFFFFFFFFu || frameBytes == 0 ? 0xFFFFFFFFu : data.lengthBytes / unsigned(frameBytes);
    }
    switch (unit) {
    case AUDIOKIT_TIMEUNIT_PCM:
        *length = unsigned(std::min<uint64_t>(frames, 0xFFFFFFFFu));
        return AUDIOKIT_OK;
    case AUDIOKIT_TIMEUNIT_MS:
        *length = data.pcm.frequency > 0
                      ? unsigned(std::min<uint64_t>(frames * 1000 / unsigned(data.pcm.frequency), 0xFFFFFFFFu))
                      : 0;
        return AUDIOKIT_OK;
    case AUDIOKIT_TIMEUNIT_PCMBYTES:
        *length = unsigned(
            std::min<uint64_t>(frames * unsigned(BytesPerSample(data.format) * data.pcm.channels), 0xFFFFFFFFu));
        return AUDIOKIT_OK;
    }
    return AUDIOKIT_ERR_INVALID_PARAM;
}

RESULT Sound::getMode(MODE* mode)
{
    if (m_Data == nullptr || mode == nullptr)
        return AUDIOKIT_ERR_INVALID_PARAM;
    *mode = m_Data->mode;
    return AUDIOKIT_OK;
}

// Changes the mode that later playbacks copy. A pair of bits is cleared when the call names one of
// the two, and the other pair is left alone.
RESULT Sound::setMode(MODE mode)
{
    if (m_Data == nullptr)
        return AUDIOKIT_ERR_INVALID_HANDLE;
    // Only the loop and 2D/3D bits change after creation.
    constexpr MODE kChangeable = AUDIOKIT_LOOP_OFF | AUDIOKIT_LOOP_NORMAL | AUDIOKIT_2D | AUDIOKIT_3D;
    MODE next = m_Data->mode;
    if ((mode & (AUDIOKIT_LOOP_OFF | AUDIOKIT_LOOP_NORMAL)) != 0)
        next &= ~(AUDIOKIT_LOOP_OFF | AUDIOKIT_LOOP_NORMAL);
    if ((mode & (AUDIOKIT_2D | AUDIOKIT_3D)) != 0)
        next &= ~(AUDIOKIT_2D | AUDIOKIT_3D);
    // A sound with LOOP_OFF and 3D that is given LOOP_NORMAL becomes LOOP_NORMAL and 3D. Bits
    // outside the changeable ones are ignored, not refused.
    m_Data->mode = next | (mode & kChangeable);
    return AUDIOKIT_OK;
}

RESULT Sound::getOpenState(OPENSTATE* state, unsigned int* percentbuffered, bool* starving, bool* diskbusy)
{
    if (m_Data == nullptr)
        return AUDIOKIT_ERR_INVALID_HANDLE;
    // Sounds open completely inside createSound.
    if (state != nullptr)
        *state = AUDIOKIT_OPENSTATE_READY;
    if (percentbuffered != nullptr)
        *percentbuffered = 100;
    if (starving != nullptr)
        *starving = false;
    if (diskbusy != nullptr)
        *diskbusy = false;
    return AUDIOKIT_OK;
}

RESULT Sound::getNumSubSounds(int* count)
{
    if (m_Data == nullptr || count == nullptr)
        return AUDIOKIT_ERR_INVALID_PARAM;
    *count = 0;
    return AUDIOKIT_OK;
}

// Sounds here have no subsounds, so any index is out of range. The pointer is still cleared for
// callers that look at it first.
RESULT Sound::getSubSound(int, Sound** subsound)
{
    if (subsound != nullptr)
        *subsound = nullptr;
    return AUDIOKIT_ERR_INVALID_PARAM;
}

RESULT Sound::getFormat(SOUND_TYPE* type, SOUND_FORMAT* format, int* channels, int* bits)
{
    if (m_Data == nullptr)
        return AUDIOKIT_ERR_INVALID_HANDLE;
    if (type != nullptr)
        *type = m_Data->type;
    if (format != nullptr)
        *format = m_Data->format;
    if (channels != nullptr)
        *channels = m_Data->pcm.channels;
    if (bits != nullptr)
        *bits = m_Data->bits;
    return AUDIOKIT_OK;
}

RESULT Sound::getDefaults(float* frequency, float* volume, float* pan, int* priority)
{
    if (m_Data == nullptr)
        return AUDIOKIT_ERR_INVALID_HANDLE;
    // The rate a new voice starts with in playSound.
    if (frequency != nullptr)
        *frequency = float(m_Data->pcm.frequency);
    if (volume != nullptr)
        *volume = 1.0f;
    if (pan != nullptr)
        *pan = 0.0f;
    if (priority != nullptr)
        *priority = 128;
    return AUDIOKIT_OK;
}

RESULT Sound::setUserData(void* userdata)
{
    if (m_Data == nullptr)
        return AUDIOKIT_ERR_INVALID_HANDLE;
    m_Data->userData = userdata;
    return AUDIOKIT_OK;
}

RESULT Sound::getUserData(void** userdata)
{
    if (m_Data == nullptr || userdata == nullptr)
        return AUDIOKIT_ERR_INVALID_PARAM;
    *userdata = m_Data->userData;
    return AUDIOKIT_OK;
}

// ---- Channel ----
// Each setter runs under the mixer's lock, so a block never sees half a change.

#define AUDIOKIT_CHANNEL_BEGIN                                                                    \
    Voice* voice = LiveVoice(m_Voice);                                                            \
    if (voice == nullptr)                                                                         \
        return AUDIOKIT_ERR_INVALID_HANDLE;                                                       \
    if (DEBUG_CALLTRACE trace = s_CallTrace.load(std::memory_order_relaxed))                      \
        trace(__func__);                                                                          \
    Mixer& mixer = *MixerOf(voice->sound != nullptr ? voice->sound->system : voice->dsp->system); \
    std::lock_guard<std::recursive_mutex> guard(mixer.lock);                                      \
    (void)mixer

// Ends the playback at once and gives the voice back. It does not use the common opening of the
// other methods, because that holds the lock until the return and the callback here has to run
// without it.
RESULT Channel::stop()
{
    Voice* voice = LiveVoice(m_Voice);
    if (voice == nullptr)
        return AUDIOKIT_ERR_INVALID_HANDLE;
    Mixer& mixer = *MixerOf(voice->sound != nullptr ? voice->sound->system : voice->dsp->system);
    // The end callback runs inside stop, before the voice is free again.
    CHANNEL_CALLBACK callback;
    {
        std::lock_guard<std::recursive_mutex> guard(mixer.lock);
        // Marked as ended first, so the output adds nothing more from this voice while the
        // callback runs.
        voice->ended = true;
        callback = voice->callback;
    }
    if (callback != nullptr)
        callback(this, AUDIOKIT_CHANNEL_CALLBACKTYPE_END, nullptr, nullptr);
    std::lock_guard<std::recursive_mutex> guard(mixer.lock);
    // Tested again, as the callback ran without the lock and the voice may have been freed by
    // then.
    if (voice->inUse)
        mixer.FreeVoice(*voice);
    return AUDIOKIT_OK;
}

// A finished voice answers false with AUDIOKIT_OK until update frees it. After that the handle is
// not live, and the same false comes with AUDIOKIT_ERR_INVALID_HANDLE.
RESULT Channel::isPlaying(bool* playing)
{
    if (playing == nullptr)
        return AUDIOKIT_ERR_INVALID_PARAM;
    Voice* voice = LiveVoice(m_Voice);
    if (voice == nullptr) {
        *playing = false;
        return AUDIOKIT_ERR_INVALID_HANDLE;
    }
    // The mixer marks the end under the lock.
    Mixer& mixer = *MixerOf(voice->sound != nullptr ? voice->sound->system : voice->dsp->system);
    std::lock_guard<std::recursive_mutex> guard(mixer.lock);
    *playing = !voice->ended;
    return AUDIOKIT_OK;
}

RESULT Channel::setPaused(bool paused)
{
    // The opening shared by the channel methods below: it refuses a voice that is not in use,
    // reports the method's name to the trace function if one is set, and takes the mixer's lock
    // until the method returns. It also declares voice and mixer for the code that follows.
    AUDIOKIT_CHANNEL_BEGIN;
    voice->paused = paused;
    return AUDIOKIT_OK;
}

RESULT Channel::getPaused(bool* paused)
{
    AUDIOKIT_CHANNEL_BEGIN;
    if (paused == nullptr)
        return AUDIOKIT_ERR_INVALID_PARAM;
    *paused = voice->paused;
    return AUDIOKIT_OK;
}

RESULT Channel::setVolume(float volume)
{
    AUDIOKIT_CHANNEL_BEGIN;
    if (!std::isfinite(volume))
        return AUDIOKIT_ERR_INVALID_PARAM;
    // Values out of range are clamped, not refused; NaN and infinities are refused above.
    voice->volume = std::clamp(volume, 0.0f, 1.0f);
    return AUDIOKIT_OK;
}

RESULT Channel::getVolume(float* volume)
{
    AUDIOKIT_CHANNEL_BEGIN;
    if (volume == nullptr)
        return AUDIOKIT_ERR_INVALID_PARAM;
    *volume = voice->volume;
    return AUDIOKIT_OK;
}

RESULT Channel::setFrequency(float frequency)
{
    AUDIOKIT_CHANNEL_BEGIN;
    // Negative plays backwards.
    if (!std::isfinite(frequency))
        return AUDIOKIT_ERR_INVALID_PARAM;
    // In frames per second. The sign is kept, and MixVoice turns the value into a step by
    // multiplying in the groups' pitches and dividing by the output rate.
    voice->frequency = std::clamp(frequency, -1e6f, 1e6f);
    return AUDIOKIT_OK;
}

RESULT Channel::getFrequency(float* frequency)
{
    AUDIOKIT_CHANNEL_BEGIN;
    if (frequency == nullptr)
        return AUDIOKIT_ERR_INVALID_PARAM;
    *frequency = voice->frequency;
    return AUDIOKIT_OK;
}

RESULT Channel::setPan(float pan)
{
    AUDIOKIT_CHANNEL_BEGIN;
    if (!std::isfinite(pan))
        return AUDIOKIT_ERR_INVALID_PARAM;
    // From -1 for left to 1 for right. A pan of 0.25 leaves the right side whole and brings the
    // left down to 0.75.
    voice->pan = std::clamp(pan, -1.0f, 1.0f);
    return AUDIOKIT_OK;
}

RESULT Channel::setMute(bool mute)
{
    AUDIOKIT_CHANNEL_BEGIN;
    voice->mute = mute;
    return AUDIOKIT_OK;
}

RESULT Channel::setPriority(int priority)
{
    AUDIOKIT_CHANNEL_BEGIN;
    if (priority < 0 || priority > 256)
        return AUDIOKIT_ERR_INVALID_PARAM;
    voice->priority = priority;
    return AUDIOKIT_OK;
}

// Changes this playback and not the sound. Bits that are not named leave their setting alone, and
// looping or 3D wins if both of a pair are given.
RESULT Channel::setMode(MODE mode)
{
    AUDIOKIT_CHANNEL_BEGIN;
    if ((mode & AUDIOKIT_LOOP_NORMAL) != 0)
        voice->loopMode = AUDIOKIT_LOOP_NORMAL;
    else if ((mode & AUDIOKIT_LOOP_OFF) != 0)
        voice->loopMode = AUDIOKIT_LOOP_OFF;
    if ((mode & AUDIOKIT_3D) != 0)
        voice->is3D = true;
    else if ((mode & AUDIOKIT_2D) != 0)
        voice->is3D = false;
    return AUDIOKIT_OK;
}

RESULT Channel::setLoopCount(int loopcount)
{
    AUDIOKIT_CHANNEL_BEGIN;
    // -1 loops without end, 0 plays once and n plays n + 1 times. The count has an effect in the
    // looping mode alone.
    if (loopcount < -1)
        return AUDIOKIT_ERR_INVALID_PARAM;
    voice->loopCount = loopcount;
    return AUDIOKIT_OK;
}

RESULT Channel::setPosition(unsigned int position, TIMEUNIT unit)
{
    AUDIOKIT_CHANNEL_BEGIN;
    // A unit played as a channel makes its signal as it goes: it has no position to move.
    if (voice->dsp != nullptr)
        return AUDIOKIT_OK;
    if (voice->sound == nullptr)
        return AUDIOKIT_ERR_INVALID_PARAM;
    SoundData& sound = *voice->sound;
    double frames;
    switch (unit) {
    case AUDIOKIT_TIMEUNIT_PCM:
        frames = position;
        break;
    case AUDIOKIT_TIMEUNIT_MS:
        // 500 ms at 44100 Hz are 22050 frames. The result may have a fraction, which the
        // interpolation can use.
        frames = double(position) * sound.pcm.frequency / 1000.0;
        break;
    case AUDIOKIT_TIMEUNIT_PCMBYTES:
        // At least 1 as the divisor, so a format of unknown size cannot divide by zero.
        frames = double(position) / std::max(1, BytesPerSample(sound.format) * sound.pcm.channels);
        break;
    default:
        return AUDIOKIT_ERR_INVALID_PARAM;
    }
    if (sound.userStream) {
        if (sound.setPosition == nullptr)
            return AUDIOKIT_ERR_UNSUPPORTED;
        // The caller's source moves first. If it refuses, the window and position stay as they
        // were and the stream plays on.
        const RESULT result = sound.setPosition(&sound.handle, 0, unsigned(frames), AUDIOKIT_TIMEUNIT_PCM);
        if (result == AUDIOKIT_OK) {
            // The window holds frames from before the jump. With it empty, the next block pulls
            // from the new place.
            sound.pcm.samples.clear();
            voice->position = 0.0;
        }
        return result;
    }
    // The position must lie inside the sound, so an empty sound refuses even 0. A refused call
    // leaves the old position.
    if (frames >= double(sound.pcm.Frames()))
        return AUDIOKIT_ERR_INVALID_PARAM;
    voice->position = frames;
    return AUDIOKIT_OK;
}

RESULT Channel::getPosition(unsigned int* position, TIMEUNIT unit)
{
    AUDIOKIT_CHANNEL_BEGIN;
    if (position == nullptr)
        return AUDIOKIT_ERR_INVALID_PARAM;
    const double frames = voice->position;
    // A unit played as a channel has no rate of its own, so the output's is used.
    const int rate = voice->sound != nullptr ? voice->sound->pcm.frequency : mixer.outputRate;
    switch (unit) {
    case AUDIOKIT_TIMEUNIT_PCM:
        *position = unsigned(frames);
        return AUDIOKIT_OK;
    case AUDIOKIT_TIMEUNIT_MS:
        *position = rate > 0 ? unsigned(frames * 1000.0 / rate) : 0;
        return AUDIOKIT_OK;
    case AUDIOKIT_TIMEUNIT_PCMBYTES:
        *position = voice->sound != nullptr
                        ? unsigned(frames) * unsigned(BytesPerSample(voice->sound->format) * voice->sound->pcm.channels)
                        : 0;
        return AUDIOKIT_OK;
    }
    return AUDIOKIT_ERR_INVALID_PARAM;
}

// Stores the two halves of a tick on the clock that getDSPClock reads. MixVoice compares it with
// the block's range, so a delay set ahead of time takes effect on its exact frame. The pause delay
// is cleared once it has been used.
RESULT Channel::setDelay(DELAYTYPE type, unsigned int delayhi, unsigned int delaylo)
{
    AUDIOKIT_CHANNEL_BEGIN;
    if (type < AUDIOKIT_DELAYTYPE_END_MS || type >= AUDIOKIT_DELAYTYPE_MAX)
        return AUDIOKIT_ERR_INVALID_PARAM;
    voice->delayHi[type] = delayhi;
    voice->delayLo[type] = delaylo;
    return AUDIOKIT_OK;
}

RESULT Channel::getDelay(DELAYTYPE type, unsigned int* delayhi, unsigned int* delaylo)
{
    AUDIOKIT_CHANNEL_BEGIN;
    if (type < AUDIOKIT_DELAYTYPE_END_MS || type >= AUDIOKIT_DELAYTYPE_MAX)
        return AUDIOKIT_ERR_INVALID_PARAM;
    if (delayhi != nullptr)
        *delayhi = voice->delayHi[type];
    if (delaylo != nullptr)
        *delaylo = voice->delayLo[type];
    return AUDIOKIT_OK;
}

RESULT Channel::setChannelGroup(ChannelGroup* group)
{
    AUDIOKIT_CHANNEL_BEGIN;
    // A null group means the master group, so a live voice is not left without one, which would
    // keep it out of the mix.
    AssignVoiceGroup(*voice, group != nullptr && group->m_Data != nullptr ? group->m_Data : mixer.masterGroup);
    return AUDIOKIT_OK;
}

RESULT Channel::getChannelGroup(ChannelGroup** group)
{
    AUDIOKIT_CHANNEL_BEGIN;
    if (group == nullptr)
        return AUDIOKIT_ERR_INVALID_PARAM;
    *group = voice->group != nullptr ? &voice->group->handle : nullptr;
    return AUDIOKIT_OK;
}

RESULT Channel::set3DAttributes(const AUDIOKIT_VECTOR* position, const AUDIOKIT_VECTOR* velocity)
{
    AUDIOKIT_CHANNEL_BEGIN;
    if (position != nullptr)
        voice->position3D = *position;
    if (velocity != nullptr)
        voice->velocity3D = *velocity;
    // Applied at once, so the next block uses the new place. The calls in System::update see to a
    // moving listener.
    mixer.Update3D(*voice);
    return AUDIOKIT_OK;
}

RESULT Channel::set3DMinMaxDistance(float mindistance, float maxdistance)
{
    AUDIOKIT_CHANNEL_BEGIN;
    // Equal distances are allowed. The form of the tests refuses NaN for either value.
    if (!(mindistance >= 0.0f) || !(maxdistance >= mindistance))
        return AUDIOKIT_ERR_INVALID_PARAM;
    voice->minDistance = mindistance;
    voice->maxDistance = maxdistance;
    mixer.Update3D(*voice);
    return AUDIOKIT_OK;
}

RESULT Channel::set3DPanLevel(float level)
{
    AUDIOKIT_CHANNEL_BEGIN;
    if (!std::isfinite(level))
        return AUDIOKIT_ERR_INVALID_PARAM;
    // 0 plays the voice as if it were 2D, 1 gives the full distance gain and direction, and
    // MixVoice blends in between.
    voice->panLevel3D = std::clamp(level, 0.0f, 1.0f);
    return AUDIOKIT_OK;
}

RESULT Channel::set3DSpread(float angle)
{
    AUDIOKIT_CHANNEL_BEGIN;
    if (!(angle >= 0.0f && angle <= 360.0f))
        return AUDIOKIT_ERR_INVALID_PARAM;
    voice->spread = angle;
    return AUDIOKIT_OK;
}

RESULT Channel::set3DDopplerLevel(float level)
{
    AUDIOKIT_CHANNEL_BEGIN;
    if (!(level >= 0.0f && level <= 5.0f))
        return AUDIOKIT_ERR_INVALID_PARAM;
    voice->dopplerLevel = level;
    return AUDIOKIT_OK;
}

RESULT Channel::set3DConeOrientation(const AUDIOKIT_VECTOR* orientation)
{
    AUDIOKIT_CHANNEL_BEGIN;
    if (orientation == nullptr)
        return AUDIOKIT_ERR_INVALID_PARAM;
    voice->coneOrientation = *orientation;
    return AUDIOKIT_OK;
}

RESULT Channel::set3DConeSettings(float insideangle, float outsideangle, float outsidevolume)
{
    AUDIOKIT_CHANNEL_BEGIN;
    // The outside angle may not be smaller than the inside one; NaN fails all three tests.
    if (!(insideangle >= 0.0f && insideangle <= 360.0f) || !(outsideangle >= insideangle && outsideangle <= 360.0f) ||
        !(outsidevolume >= 0.0f && outsidevolume <= 1.0f))
        return AUDIOKIT_ERR_INVALID_PARAM;
    voice->coneInside = insideangle;
    voice->coneOutside = outsideangle;
    voice->coneOutsideVolume = outsidevolume;
    return AUDIOKIT_OK;
}

RESULT Channel::setReverbProperties(const AUDIOKIT_REVERB_CHANNELPROPERTIES* properties)
{
    AUDIOKIT_CHANNEL_BEGIN;
    if (properties == nullptr)
        return AUDIOKIT_ERR_INVALID_PARAM;
    voice->reverb = *properties;
    return AUDIOKIT_OK;
}

RESULT Channel::getReverbProperties(AUDIOKIT_REVERB_CHANNELPROPERTIES* properties)
{
    AUDIOKIT_CHANNEL_BEGIN;
    if (properties == nullptr)
        return AUDIOKIT_ERR_INVALID_PARAM;
    *properties = voice->reverb;
    return AUDIOKIT_OK;
}

RESULT Channel::setCallback(CHANNEL_CALLBACK callback)
{
    AUDIOKIT_CHANNEL_BEGIN;
    // Called from update when the sound has ended, or from stop, each time without the mixer's
    // lock. Freeing the voice clears it, so it has to be set again for each playback.
    voice->callback = callback;
    return AUDIOKIT_OK;
}

RESULT Channel::setUserData(void* userdata)
{
    AUDIOKIT_CHANNEL_BEGIN;
    voice->userData = userdata;
    return AUDIOKIT_OK;
}

RESULT Channel::getUserData(void** userdata)
{
    AUDIOKIT_CHANNEL_BEGIN;
    if (userdata == nullptr)
        return AUDIOKIT_ERR_INVALID_PARAM;
    *userdata = voice->userData;
    return AUDIOKIT_OK;
}

RESULT Channel::getCurrentSound(Sound** sound)
{
    AUDIOKIT_CHANNEL_BEGIN;
    if (sound == nullptr)
        return AUDIOKIT_ERR_INVALID_PARAM;
    *sound = voice->sound != nullptr ? &voice->sound->handle : nullptr;
    return AUDIOKIT_OK;
}

#undef AUDIOKIT_CHANNEL_BEGIN

// ---- ChannelGroup ----

namespace {

// Takes a group out of its parent's list and clears the link back, so the two agree. It frees
// nothing, as the mixer's groups list is the owner. The caller holds the lock and has to give the
// group a new parent or erase it.
void Unparent(GroupData& group)
{
    if (group.parent == nullptr)
        return;
    auto& siblings = group.parent->children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), &group), siblings.end());
    group.parent = nullptr;
}

}  // namespace

RESULT ChannelGroup::release()
{
    if (m_Data == nullptr)
        return AUDIOKIT_ERR_INVALID_HANDLE;
    Mixer& mixer = *MixerOf(m_Data->system);
    std::lock_guard<std::recursive_mutex> guard(mixer.lock);
    GroupData& group = *m_Data;
    // The master group is the root of the mix and the refuge for the voices and children of
    // released groups, so it stays until close.
    if (group.master)
        return AUDIOKIT_ERR_INVALID_PARAM;
    // Its children and voices move to the master group; its units leave it.
    for (GroupData* child : std::vector<GroupData*>(group.children)) {
        Unparent(*child);
        child->parent = mixer.masterGroup;
        mixer.masterGroup->children.push_back(child);
    }
    for (auto& voice : mixer.voices)
        if (voice->group == &group)
            AssignVoiceGroup(*voice, mixer.masterGroup);
    // The units live on in the mixer's list. Without this their link would point at a destroyed
    // group, and a later addDSP would refuse them as already connected.
    for (DSPData* unit : group.units)
        unit->group = nullptr;
    // The parent's list has to forget the group before the erase, or the next block would walk
    // into freed memory.
    Unparent(group);
    auto it = std::find_if(mixer.groups.begin(), mixer.groups.end(),
                           [&](const std::unique_ptr<GroupData>& g) { return g.get() == &group; });
    if (it != mixer.groups.end())
        mixer.groups.erase(it);
    return AUDIOKIT_OK;
}

// Moves a group with all below it under this one. The mixing, the marking and the pitch product
// all follow these links to their end, so the groups must stay a tree.
RESULT ChannelGroup::addGroup(ChannelGroup* child)
{
    if (m_Data == nullptr || child == nullptr || child->m_Data == nullptr || child->m_Data == m_Data ||
        child->m_Data->master)
        return AUDIOKIT_ERR_INVALID_PARAM;
    Mixer& mixer = *MixerOf(m_Data->system);
    std::lock_guard<std::recursive_mutex> guard(mixer.lock);
    // Refuse a cycle: the child may not be one of this group's ancestors.
    for (GroupData* up = m_Data; up != nullptr; up = up->parent)
        if (up == child->m_Data)
            return AUDIOKIT_ERR_INVALID_PARAM;
    // A group has one parent, so the old link goes before the new one is made; in two lists it
    // would be mixed twice. The checks come first, so a refused call leaves the tree unchanged.
    Unparent(*child->m_Data);
    child->m_Data->parent = m_Data;
    m_Data->children.push_back(child->m_Data);
    return AUDIOKIT_OK;
}

RESULT ChannelGroup::getParentGroup(ChannelGroup** group)
{
    if (m_Data == nullptr || group == nullptr)
        return AUDIOKIT_ERR_INVALID_PARAM;
    *group = m_Data->parent != nullptr ? &m_Data->parent->handle : nullptr;
    return AUDIOKIT_OK;
}

RESULT ChannelGroup::addDSP(DSP* dsp, void*)
{
    if (m_Data == nullptr || dsp == nullptr || dsp->m_Data == nullptr || dsp->m_Data->isGroupHead)
        return AUDIOKIT_ERR_INVALID_PARAM;
    Mixer& mixer = *MixerOf(m_Data->system);
    std::lock_guard<std::recursive_mutex> guard(mixer.lock);
    DSPData& unit = *dsp->m_Data;
    // A unit belongs to one group at a time, as its buffers and effect state hold one signal.
    // DSP::remove frees it for another group.
    if (unit.group != nullptr)
        return 13;  // already connected
    unit.group = m_Data;
    // Added at the end, so it hears the result of the units already there.
    m_Data->units.push_back(&unit);
    return AUDIOKIT_OK;
}

RESULT ChannelGroup::getDSPHead(DSP** dsp)
{
    if (m_Data == nullptr || dsp == nullptr)
        return AUDIOKIT_ERR_INVALID_PARAM;
    *dsp = &m_Data->head.handle;
    return AUDIOKIT_OK;
}

// Counts the voices assigned directly to this group and not those in its children. Ended voices
// count until they are freed.
RESULT ChannelGroup::getNumChannels(int* count)
{
    if (m_Data == nullptr || count == nullptr)
        return AUDIOKIT_ERR_INVALID_PARAM;
    std::lock_guard<std::recursive_mutex> guard(MixerOf(m_Data->system)->lock);
    *count = m_Data->voiceCount;
    return AUDIOKIT_OK;
}

RESULT ChannelGroup::getChannel(int index, Channel** channel)
{
    if (m_Data == nullptr || channel == nullptr)
        return AUDIOKIT_ERR_INVALID_PARAM;
    *channel = nullptr;
    std::lock_guard<std::recursive_mutex> guard(MixerOf(m_Data->system)->lock);
    // The index counts this group's voices in the order of the mixer's voices, so it shifts when
    // an earlier one is freed. An index that is negative or too large finds no match and ends in
    // the error below.
    int at = 0;
    for (const auto& voice : MixerOf(m_Data->system)->voices) {
        if (!voice->inUse || voice->group != m_Data)
            continue;
        if (at++ == index) {
            *channel = &voice->handle;
            return AUDIOKIT_OK;
        }
    }
    return AUDIOKIT_ERR_INVALID_PARAM;
}

RESULT ChannelGroup::getNumGroups(int* count)
{
    if (m_Data == nullptr || count == nullptr)
        return AUDIOKIT_ERR_INVALID_PARAM;
    std::lock_guard<std::recursive_mutex> guard(MixerOf(m_Data->system)->lock);
    *count = int(m_Data->children.size());
    return AUDIOKIT_OK;
}

RESULT ChannelGroup::getGroup(int index, ChannelGroup** group)
{
    if (m_Data == nullptr || group == nullptr)
        return AUDIOKIT_ERR_INVALID_PARAM;
    *group = nullptr;
    std::lock_guard<std::recursive_mutex> guard(MixerOf(m_Data->system)->lock);
    if (index < 0 || size_t(index) >= m_Data->children.size())
        return AUDIOKIT_ERR_INVALID_PARAM;
    *group = &m_Data->children[size_t(index)]->handle;
    return AUDIOKIT_OK;
}

RESULT ChannelGroup::setVolume(float volume)
{
    if (m_Data == nullptr || !std::isfinite(volume))
        return AUDIOKIT_ERR_INVALID_PARAM;
    std::lock_guard<std::recursive_mutex> guard(MixerOf(m_Data->system)->lock);
    // MixGroup applies the volume to the group's sum, so levels multiply down the tree: 0.5 inside
    // 0.5 is heard at 0.25.
    m_Data->volume = std::clamp(volume, 0.0f, 1.0f);
    return AUDIOKIT_OK;
}

RESULT ChannelGroup::getVolume(float* volume)
{
    if (m_Data == nullptr || volume == nullptr)
        return AUDIOKIT_ERR_INVALID_PARAM;
    *volume = m_Data->volume;
    return AUDIOKIT_OK;
}

RESULT ChannelGroup::setPitch(float pitch)
{
    if (m_Data == nullptr || !std::isfinite(pitch))
        return AUDIOKIT_ERR_INVALID_PARAM;
    std::lock_guard<std::recursive_mutex> guard(MixerOf(m_Data->system)->lock);
    // A pitch of 2 doubles the speed of all sounds in the group and below it. Units played as
    // channels are not affected, as MixVoice asks them for whole blocks.
    m_Data->pitch = std::clamp(pitch, 0.0f, 10.0f);
    return AUDIOKIT_OK;
}

RESULT ChannelGroup::getPitch(float* pitch)
{
    if (m_Data == nullptr || pitch == nullptr)
        return AUDIOKIT_ERR_INVALID_PARAM;
    *pitch = m_Data->pitch;
    return AUDIOKIT_OK;
}

// The voices' own pause flags are not touched, so a voice that was paused by itself stays so when
// the group goes on.
RESULT ChannelGroup::setPaused(bool paused)
{
    if (m_Data == nullptr)
        return AUDIOKIT_ERR_INVALID_HANDLE;
    std::lock_guard<std::recursive_mutex> guard(MixerOf(m_Data->system)->lock);
    m_Data->paused = paused;
    return AUDIOKIT_OK;
}

RESULT ChannelGroup::setMute(bool mute)
{
    if (m_Data == nullptr)
        return AUDIOKIT_ERR_INVALID_HANDLE;
    std::lock_guard<std::recursive_mutex> guard(MixerOf(m_Data->system)->lock);
    // A muted group is still mixed and then scaled by 0, so its voices move on and end as usual.
    m_Data->mute = mute;
    return AUDIOKIT_OK;
}

RESULT ChannelGroup::getName(char* name, int namelen)
{
    if (m_Data == nullptr || name == nullptr || namelen <= 0)
        return AUDIOKIT_ERR_INVALID_PARAM;
    // Cuts a long name and still ends it: "Music" with a length of 5 gives "Musi".
    std::snprintf(name, size_t(namelen), "%s", m_Data->name.c_str());
    return AUDIOKIT_OK;
}

// ---- DSP ----

RESULT DSP::release()
{
    // A group's head is part of its group and cannot be released by itself.
    if (m_Data == nullptr || m_Data->isGroupHead)
        return AUDIOKIT_ERR_INVALID_PARAM;
    Mixer& mixer = *MixerOf(m_Data->system);
    std::lock_guard<std::recursive_mutex> guard(mixer.lock);
    // The callback runs first, while the unit is still whole, and with the mixer's lock held.
    if (m_Data->description.release != nullptr) {
        AUDIOKIT_DSP_STATE state{this, m_Data->userData};
        m_Data->description.release(&state);
    }
    // From here on all links to the unit are undone before it is destroyed: its group, the voices
    // playing it, and the input lists of other units and group heads. Those are plain pointers,
    // which would otherwise point at freed memory.
    remove();
    for (auto& voice : mixer.voices)
        if (voice->inUse && voice->dsp == m_Data)
            mixer.FreeVoice(*voice);
    for (auto& unit : mixer.units)
        unit->inputs.erase(std::remove(unit->inputs.begin(), unit->inputs.end(), m_Data), unit->inputs.end());
    for (auto& group : mixer.groups)
        group->head.inputs.erase(std::remove(group->head.inputs.begin(), group->head.inputs.end(), m_Data),
                                 group->head.inputs.end());
    auto it = std::find_if(mixer.units.begin(), mixer.units.end(),
                           [this](const std::unique_ptr<DSPData>& u) { return u.get() == m_Data; });
    // Destroys the unit, and this handle with it, so it has to be the last use.
    if (it != mixer.units.end())
        mixer.units.erase(it);
    return AUDIOKIT_OK;
}

// Takes the unit out of its group and leaves it alive for another addDSP. A unit in no group is no
// error.
RESULT DSP::remove()
{
    if (m_Data == nullptr)
        return AUDIOKIT_ERR_INVALID_HANDLE;
    std::lock_guard<std::recursive_mutex> guard(MixerOf(m_Data->system)->lock);
    if (GroupData* group = m_Data->group) {
        group->units.erase(std::remove(group->units.begin(), group->units.end(), m_Data), group->units.end());
        m_Data->group = nullptr;
    }
    return AUDIOKIT_OK;
}

RESULT DSP::setBypass(bool bypass)
{
    if (m_Data == nullptr)
        return AUDIOKIT_ERR_INVALID_HANDLE;
    std::lock_guard<std::recursive_mutex> guard(MixerOf(m_Data->system)->lock);
    // A bypassed unit in a group lets the signal through unchanged, while one played as a channel
    // falls silent.
    m_Data->bypass = bypass;
    return AUDIOKIT_OK;
}

RESULT DSP::getBypass(bool* bypass)
{
    if (m_Data == nullptr || bypass == nullptr)
        return AUDIOKIT_ERR_INVALID_PARAM;
    std::lock_guard<std::recursive_mutex> guard(MixerOf(m_Data->system)->lock);
    *bypass = m_Data->bypass;
    return AUDIOKIT_OK;
}

RESULT DSP::setActive(bool active)
{
    if (m_Data == nullptr)
        return AUDIOKIT_ERR_INVALID_HANDLE;
    std::lock_guard<std::recursive_mutex> guard(MixerOf(m_Data->system)->lock);
    // For a unit in a group this works like a bypass. For a group's head it silences the whole
    // group, because MixGroup returns early when the head is not active.
    m_Data->active = active;
    return AUDIOKIT_OK;
}

RESULT DSP::getActive(bool* active)
{
    if (m_Data == nullptr || active == nullptr)
        return AUDIOKIT_ERR_INVALID_PARAM;
    *active = m_Data->active;
    return AUDIOKIT_OK;
}

RESULT DSP::getSystemObject(System** system)
{
    if (m_Data == nullptr || system == nullptr)
        return AUDIOKIT_ERR_INVALID_PARAM;
    *system = m_Data->system;
    return AUDIOKIT_OK;
}

// Sets one of the 16 value slots. A custom unit's callback decides first, a built-in effect's
// table limits the value, and any other unit stores it as it is.
RESULT DSP::setParameter(int index, float value)
{
    if (m_Data == nullptr || index < 0 || index >= 16 || !std::isfinite(value))
        return AUDIOKIT_ERR_INVALID_PARAM;
    std::lock_guard<std::recursive_mutex> guard(MixerOf(m_Data->system)->lock);
    if (m_Data->description.setparameter != nullptr) {
        AUDIOKIT_DSP_STATE state{this, m_Data->userData};
        const RESULT result = m_Data->description.setparameter(&state, index, value);
        // Stored if the callback accepted it, so the slot does not show a refused value.
        if (result == AUDIOKIT_OK)
            m_Data->parameters[index] = value;
        return result;
    }
    if (const EffectType* type = m_Data->effectType) {
        if (index >= type->parameterCount)
            return AUDIOKIT_ERR_INVALID_PARAM;
        // A value out of range is moved to the nearest limit and the call still succeeds, while an
        // index past the effect's table is refused.
        value = std::clamp(value, type->parameters[index].min, type->parameters[index].max);
    }
    m_Data->parameters[index] = value;
    return AUDIOKIT_OK;
}

RESULT DSP::getParameter(int index, float* value)
{
    if (m_Data == nullptr || index < 0 || index >= 16 || value == nullptr)
        return AUDIOKIT_ERR_INVALID_PARAM;
    if (m_Data->effectType != nullptr && index >= m_Data->effectType->parameterCount)
        return AUDIOKIT_ERR_INVALID_PARAM;
    std::lock_guard<std::recursive_mutex> guard(MixerOf(m_Data->system)->lock);
    // A custom unit answers for itself, as it may have rounded or changed the value it was given.
    // The text it can also write is dropped.
    if (m_Data->description.getparameter != nullptr) {
        AUDIOKIT_DSP_STATE state{this, m_Data->userData};
        char text[32] = {};
        return m_Data->description.getparameter(&state, index, value, text);
    }
    *value = m_Data->parameters[index];
    return AUDIOKIT_OK;
}

RESULT DSP::reset()
{
    if (m_Data == nullptr)
        return AUDIOKIT_ERR_INVALID_HANDLE;
    std::lock_guard<std::recursive_mutex> guard(MixerOf(m_Data->system)->lock);
    // A unit without a reset callback has nothing to do here, which counts as success.
    if (m_Data->description.reset == nullptr)
        return AUDIOKIT_OK;
    AUDIOKIT_DSP_STATE state{this, m_Data->userData};
    return m_Data->description.reset(&state);
}

RESULT DSP::setWetDryMix(float wet, float dry)
{
    if (m_Data == nullptr || !std::isfinite(wet) || !std::isfinite(dry))
        return AUDIOKIT_ERR_INVALID_PARAM;
    std::lock_guard<std::recursive_mutex> guard(MixerOf(m_Data->system)->lock);
    // Both levels change under the lock, so a block does not mix a new wet level with an old dry
    // one. Wet 1 with dry 0 is the unit's output alone.
    m_Data->wetMix = wet;
    m_Data->dryMix = dry;
    return AUDIOKIT_OK;
}

RESULT DSP::getWetDryMix(float* wet, float* dry)
{
    if (m_Data == nullptr)
        return AUDIOKIT_ERR_INVALID_HANDLE;
    std::lock_guard<std::recursive_mutex> guard(MixerOf(m_Data->system)->lock);
    if (wet != nullptr)
        *wet = m_Data->wetMix;
    if (dry != nullptr)
        *dry = m_Data->dryMix;
    return AUDIOKIT_OK;
}

RESULT DSP::getNumParameters(int* count)
{
    if (m_Data == nullptr || count == nullptr)
        return AUDIOKIT_ERR_INVALID_PARAM;
    *count = m_Data->effectType != nullptr              ? m_Data->effectType->parameterCount
             : m_Data->description.paramdesc != nullptr ? std::max(m_Data->description.numparameters, 0)
                                                        : 0;
    return AUDIOKIT_OK;
}

RESULT DSP::getParameterInfo(int index, AUDIOKIT_DSP_PARAMETERDESC* desc)
{
    // A custom unit is described by its own table and a built-in one by the effect's. A unit with
    // neither has no parameters to describe.
    if (m_Data != nullptr && desc != nullptr && m_Data->effectType == nullptr &&
        m_Data->description.paramdesc != nullptr) {
        if (index < 0 || index >= m_Data->description.numparameters)
            return AUDIOKIT_ERR_INVALID_PARAM;
        *desc = m_Data->description.paramdesc[index];
        return AUDIOKIT_OK;
    }
    if (m_Data == nullptr || desc == nullptr || m_Data->effectType == nullptr || index < 0 ||
        index >= m_Data->effectType->parameterCount)
        return AUDIOKIT_ERR_INVALID_PARAM;
    const EffectParameter& parameter = m_Data->effectType->parameters[index];
    // The text is cut to the size of the fields in desc and ended in any case.
    std::snprintf(desc->name, sizeof desc->name, "%s", parameter.name);
    std::snprintf(desc->label, sizeof desc->label, "%s", parameter.label);
    desc->min = parameter.min;
    desc->max = parameter.max;
    desc->defaultval = parameter.defaultValue;
    return AUDIOKIT_OK;
}

// ---- Reverb ----

RESULT Reverb::release()
{
    // As with sounds, the handle lies inside the block that is erased. The shared reverb unit
    // stays, so other zones go on as before.
    if (m_Data == nullptr)
        return AUDIOKIT_ERR_INVALID_HANDLE;
    Mixer& mixer = *MixerOf(m_Data->system);
    std::lock_guard<std::recursive_mutex> guard(mixer.lock);
    ReverbData* data = m_Data;
    auto it = std::find_if(mixer.reverbs.begin(), mixer.reverbs.end(),
                           [data](const std::unique_ptr<ReverbData>& r) { return r.get() == data; });
    if (it != mixer.reverbs.end())
        mixer.reverbs.erase(it);
    return AUDIOKIT_OK;
}

RESULT Reverb::setActive(bool active)
{
    if (m_Data == nullptr)
        return AUDIOKIT_ERR_INVALID_HANDLE;
    std::lock_guard<std::recursive_mutex> guard(MixerOf(m_Data->system)->lock);
    // An inactive zone keeps its place and settings but is left out when RunReverbs looks for the
    // strongest one.
    m_Data->active = active;
    return AUDIOKIT_OK;
}

RESULT Reverb::getActive(bool* active)
{
    if (m_Data == nullptr || active == nullptr)
        return AUDIOKIT_ERR_INVALID_PARAM;
    std::lock_guard<std::recursive_mutex> guard(MixerOf(m_Data->system)->lock);
    *active = m_Data->active;
    return AUDIOKIT_OK;
}

RESULT Reverb::set3DAttributes(const AUDIOKIT_VECTOR* position, float mindistance, float maxdistance)
{
    if (m_Data == nullptr)
        return AUDIOKIT_ERR_INVALID_HANDLE;
    // The maximum may equal the minimum, which gives a zone with a hard edge and no fade.
    if (!std::isfinite(mindistance) || !std::isfinite(maxdistance) || mindistance < 0.0f || maxdistance < mindistance)
        return AUDIOKIT_ERR_INVALID_PARAM;
    std::lock_guard<std::recursive_mutex> guard(MixerOf(m_Data->system)->lock);
    if (position != nullptr)
        m_Data->position = *position;
    m_Data->minDistance = mindistance;
    m_Data->maxDistance = maxdistance;
    return AUDIOKIT_OK;
}

RESULT Reverb::setProperties(const AUDIOKIT_REVERB_PROPERTIES* properties)
{
    if (m_Data == nullptr || properties == nullptr)
        return AUDIOKIT_ERR_INVALID_PARAM;
    std::lock_guard<std::recursive_mutex> guard(MixerOf(m_Data->system)->lock);
    // The values are stored as given. RunReverbs clamps them to the effect's range in each block,
    // so getProperties returns what was set and not what is used.
    m_Data->properties = *properties;
    return AUDIOKIT_OK;
}

RESULT Reverb::getProperties(AUDIOKIT_REVERB_PROPERTIES* properties)
{
    if (m_Data == nullptr || properties == nullptr)
        return AUDIOKIT_ERR_INVALID_PARAM;
    std::lock_guard<std::recursive_mutex> guard(MixerOf(m_Data->system)->lock);
    *properties = m_Data->properties;
    return AUDIOKIT_OK;
}

RESULT DSP::getInfo(char* name, unsigned int* version, int* channels)
{
    if (m_Data == nullptr)
        return AUDIOKIT_ERR_INVALID_HANDLE;
    // The caller's buffer has to be as large as the name field of the description, since no length
    // is passed in.
    if (name != nullptr)
        std::snprintf(name, sizeof m_Data->description.name, "%s", m_Data->description.name);
    if (version != nullptr)
        *version = m_Data->description.version;
    if (channels != nullptr)
        *channels = m_Data->description.channels;
    return AUDIOKIT_OK;
}

RESULT DSP::getNumInputs(int* count)
{
    if (m_Data == nullptr || count == nullptr)
        return AUDIOKIT_ERR_INVALID_PARAM;
    *count = int(m_Data->inputs.size());
    return AUDIOKIT_OK;
}

RESULT DSP::getInput(int index, DSP** input, void** connection)
{
    if (m_Data == nullptr || input == nullptr || index < 0 || size_t(index) >= m_Data->inputs.size())
        return AUDIOKIT_ERR_INVALID_PARAM;
    *input = &m_Data->inputs[size_t(index)]->handle;
    if (connection != nullptr)
        *connection = nullptr;
    return AUDIOKIT_OK;
}

RESULT DSP::addInput(DSP* input, void** connection)
{
    // A unit cannot be its own input. A group's head is accepted on either side.
    if (m_Data == nullptr || input == nullptr || input->m_Data == nullptr || input->m_Data == m_Data)
        return AUDIOKIT_ERR_INVALID_PARAM;
    std::lock_guard<std::recursive_mutex> guard(MixerOf(m_Data->system)->lock);
    // A plain pointer without ownership, kept on the receiving side alone. This is why
    // DSP::release has to search all lists for the unit it destroys.
    m_Data->inputs.push_back(input->m_Data);
    if (connection != nullptr)
        *connection = nullptr;
    return AUDIOKIT_OK;
}

RESULT DSP::disconnectAll(bool inputs, bool outputs)
{
    if (m_Data == nullptr)
        return AUDIOKIT_ERR_INVALID_HANDLE;
    Mixer& mixer = *MixerOf(m_Data->system);
    std::lock_guard<std::recursive_mutex> guard(mixer.lock);
    if (inputs)
        m_Data->inputs.clear();
    // The unit does not know where its output goes, so each unit and each group head is searched.
    // All entries for this unit go, even if it was added more than once.
    if (outputs) {
        for (auto& unit : mixer.units)
            unit->inputs.erase(std::remove(unit->inputs.begin(), unit->inputs.end(), m_Data), unit->inputs.end());
        for (auto& group : mixer.groups)
            group->head.inputs.erase(std::remove(group->head.inputs.begin(), group->head.inputs.end(), m_Data),
                                     group->head.inputs.end());
    }
    return AUDIOKIT_OK;
}

RESULT DSP::setUserData(void* userdata)
{
    if (m_Data == nullptr)
        return AUDIOKIT_ERR_INVALID_HANDLE;
    std::lock_guard<std::recursive_mutex> guard(MixerOf(m_Data->system)->lock);
    m_Data->userData = userdata;
    return AUDIOKIT_OK;
}

RESULT DSP::getUserData(void** userdata)
{
    if (m_Data == nullptr || userdata == nullptr)
        return AUDIOKIT_ERR_INVALID_PARAM;
    std::lock_guard<std::recursive_mutex> guard(MixerOf(m_Data->system)->lock);
    *userdata = m_Data->userData;
    return AUDIOKIT_OK;
}

}  // namespace AudioKit
