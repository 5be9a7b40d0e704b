#pragma once
// AudioKit: the audio engine kit the audio module plays through. A System owns an output (SDL2, no sound, or an
// offline pull that the caller drives), a software mixer that pulls a tree of channel groups once per block, the
// sounds (WAV and Ogg Vorbis files or memory, raw PCM, or PCM from a reader callback) and a pool of channels that
// play them, sample-exactly delayed on the DSP clock. Custom DSP units run their read callback on the mixer
// thread with their output pre-filled with their input.
//
// Every call answers a RESULT code (AUDIOKIT_OK, 0, on success); ErrorString gives its text. Calls are made on one
// thread (the caller's "main" thread) except where a callback says otherwise; the mixer thread takes the system's
// lock for each block, so main-thread calls never see a block half mixed. Channel end callbacks run on the main
// thread: from System::update for voices that played out, and inside Channel::stop for stopped ones.
//
// Depends on nothing of the engine.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace AudioKit {

using RESULT = int32_t;

// Result codes the audio module names; the others are this kit's own (see ErrorString).
enum : RESULT {
    AUDIOKIT_OK = 0,
    AUDIOKIT_ERR_CHANNEL_ALLOC = 10,
    AUDIOKIT_ERR_FILE_BAD = 19,
    AUDIOKIT_ERR_FILE_EOF = 22,
    AUDIOKIT_ERR_FILE_NOTFOUND = 23,
    AUDIOKIT_ERR_FORMAT = 25,
    AUDIOKIT_ERR_INTERNAL = 33,
    AUDIOKIT_ERR_INVALID_HANDLE = 36,
    AUDIOKIT_ERR_INVALID_PARAM = 37,
    AUDIOKIT_ERR_MEMORY = 43,
    AUDIOKIT_ERR_NET_SOCKET_ERROR = 51,
    AUDIOKIT_ERR_NOTREADY = 54,
    AUDIOKIT_ERR_OUTPUT_INIT = 60,
    AUDIOKIT_ERR_UNSUPPORTED = 80,
    AUDIOKIT_ERR_UNINITIALIZED = 81,
    AUDIOKIT_ERR_ALREADY_INITIALIZED = 82,
};
constexpr int kErrorStringCount = 96;
// The text of a result code; "Unknown error." above 95.
const char* ErrorString(RESULT result);

// Sound creation modes (bits).
using MODE = uint32_t;
enum : MODE {
    AUDIOKIT_DEFAULT = 0x0,
    AUDIOKIT_LOOP_OFF = 0x1,
    AUDIOKIT_LOOP_NORMAL = 0x2,
    AUDIOKIT_2D = 0x8,
    AUDIOKIT_3D = 0x10,
    AUDIOKIT_HARDWARE = 0x20,
    AUDIOKIT_SOFTWARE = 0x40,
    AUDIOKIT_CREATESTREAM = 0x80,
    AUDIOKIT_CREATESAMPLE = 0x100,
    AUDIOKIT_CREATECOMPRESSEDSAMPLE = 0x200,
    AUDIOKIT_OPENUSER = 0x400,
    AUDIOKIT_OPENMEMORY = 0x800,
    AUDIOKIT_OPENRAW = 0x1000,
    AUDIOKIT_ACCURATETIME = 0x4000,
    AUDIOKIT_MPEGSEARCH = 0x8000,
    AUDIOKIT_NONBLOCKING = 0x10000,
    AUDIOKIT_IGNORETAGS = 0x02000000,
};

// Sound types (AUDIOKIT_CREATESOUNDEXINFO::suggestedsoundtype): 0 lets the kit detect the format. The sound-bank
// type (8) is not a format this kit reads: a bank request answers AUDIOKIT_ERR_FORMAT. MPEG and the tracker types
// are named so callers can ask, and answer AUDIOKIT_ERR_FORMAT.
enum SOUND_TYPE : int32_t {
    AUDIOKIT_SOUND_TYPE_UNKNOWN = 0,
    AUDIOKIT_SOUND_TYPE_FSB = 8,
    AUDIOKIT_SOUND_TYPE_IT = 10,
    AUDIOKIT_SOUND_TYPE_MOD = 12,
    AUDIOKIT_SOUND_TYPE_MPEG = 13,
    AUDIOKIT_SOUND_TYPE_OGGVORBIS = 14,
    AUDIOKIT_SOUND_TYPE_RAW = 16,
    AUDIOKIT_SOUND_TYPE_S3M = 17,
    AUDIOKIT_SOUND_TYPE_WAV = 20,
    AUDIOKIT_SOUND_TYPE_XM = 21,
};

// Sample formats of raw and user data (and of the software mixer, which is always float).
enum SOUND_FORMAT : int32_t {
    AUDIOKIT_SOUND_FORMAT_NONE = 0,
    AUDIOKIT_SOUND_FORMAT_PCM8 = 1,
    AUDIOKIT_SOUND_FORMAT_PCM16 = 2,
    AUDIOKIT_SOUND_FORMAT_PCM24 = 3,
    AUDIOKIT_SOUND_FORMAT_PCM32 = 4,
    AUDIOKIT_SOUND_FORMAT_PCMFLOAT = 5,
};

enum TIMEUNIT : uint32_t {
    AUDIOKIT_TIMEUNIT_MS = 0x1,
    AUDIOKIT_TIMEUNIT_PCM = 0x2,
    AUDIOKIT_TIMEUNIT_PCMBYTES = 0x4,
};

enum DELAYTYPE : int32_t {
    AUDIOKIT_DELAYTYPE_END_MS = 0,
    AUDIOKIT_DELAYTYPE_DSPCLOCK_START = 1,
    AUDIOKIT_DELAYTYPE_DSPCLOCK_END = 2,
    AUDIOKIT_DELAYTYPE_DSPCLOCK_PAUSE = 3,
    AUDIOKIT_DELAYTYPE_MAX = 4,
};

enum OUTPUTTYPE : int32_t {
    AUDIOKIT_OUTPUTTYPE_AUTODETECT = 0,  // SDL2 when it has a playback device, else no sound
    AUDIOKIT_OUTPUTTYPE_SDL = 1,
    AUDIOKIT_OUTPUTTYPE_NOSOUND = 2,  // mixed in real time on the mixer thread and dropped
    AUDIOKIT_OUTPUTTYPE_OFFLINE = 3,  // nothing runs by itself: System::mixOffline pulls on the caller's thread
};

enum SPEAKERMODE : int32_t {
    AUDIOKIT_SPEAKERMODE_RAW = 0,
    AUDIOKIT_SPEAKERMODE_MONO = 1,
    AUDIOKIT_SPEAKERMODE_STEREO = 2,
    AUDIOKIT_SPEAKERMODE_QUAD = 3,
    AUDIOKIT_SPEAKERMODE_SURROUND = 4,
    AUDIOKIT_SPEAKERMODE_5POINT1 = 5,
    AUDIOKIT_SPEAKERMODE_7POINT1 = 6,
    AUDIOKIT_SPEAKERMODE_SRS5_1_MATRIX = 7,
};

enum OPENSTATE : int32_t {
    AUDIOKIT_OPENSTATE_READY = 0,
    AUDIOKIT_OPENSTATE_LOADING = 1,
    AUDIOKIT_OPENSTATE_ERROR = 2,
};

enum CHANNEL_CALLBACKTYPE : int32_t {
    AUDIOKIT_CHANNEL_CALLBACKTYPE_END = 0,
};

enum SYSTEM_CALLBACKTYPE : int32_t {
    AUDIOKIT_SYSTEM_CALLBACKTYPE_DEVICELISTCHANGED = 0,
};

constexpr int AUDIOKIT_CHANNEL_FREE = -1;
constexpr int AUDIOKIT_INIT_ENABLE_PROFILE = 0x20;

struct AUDIOKIT_VECTOR {
    float x, y, z;
};

struct AUDIOKIT_REVERB_CHANNELPROPERTIES {
    int32_t Direct;
    int32_t Room;
    uint32_t Flags;
    void* ConnectionPoint;
};

class System;
class Sound;
class Channel;
class ChannelGroup;
class DSP;

// Allocation: the callbacks every block of the kit goes through (plain malloc until set).
using MEMORY_ALLOCCALLBACK = void* (*)(unsigned int size, uint32_t type, const char* sourceString);
using MEMORY_REALLOCCALLBACK = void* (*)(void* ptr, unsigned int size, uint32_t type, const char* sourceString);
using MEMORY_FREECALLBACK = void (*)(void* ptr, uint32_t type, const char* sourceString);
constexpr uint32_t AUDIOKIT_MEMORY_NORMAL = 0x0;
constexpr uint32_t AUDIOKIT_MEMORY_STREAM_FILE = 0x1;
constexpr uint32_t AUDIOKIT_MEMORY_STREAM_DECODE = 0x2;
constexpr uint32_t AUDIOKIT_MEMORY_SAMPLEDATA = 0x4;
constexpr uint32_t AUDIOKIT_MEMORY_DSP_BUFFER = 0x8;
constexpr uint32_t AUDIOKIT_MEMORY_ALL = 0xFFFFFFFF;

// Files opened by name: open answers the size and a handle the other three receive.
using FILE_OPENCALLBACK = RESULT (*)(const char* name, int unicode, unsigned int* filesize, void** handle,
                                     void** userdata);
using FILE_CLOSECALLBACK = RESULT (*)(void* handle, void* userdata);
using FILE_READCALLBACK = RESULT (*)(void* handle, void* buffer, unsigned int sizebytes, unsigned int* bytesread,
                                     void* userdata);
using FILE_SEEKCALLBACK = RESULT (*)(void* handle, unsigned int pos, void* userdata);

// Readers of AUDIOKIT_OPENUSER sounds (called on the mixer thread for streams, at creation for samples).
using SOUND_PCMREADCALLBACK = RESULT (*)(Sound* sound, void* data, unsigned int datalen);
using SOUND_PCMSETPOSCALLBACK = RESULT (*)(Sound* sound, int subsound, unsigned int position, TIMEUNIT postype);
using CHANNEL_CALLBACK = RESULT (*)(Channel* channel, CHANNEL_CALLBACKTYPE type, void* commanddata1,
                                    void* commanddata2);
using SYSTEM_CALLBACK = RESULT (*)(System* system, SYSTEM_CALLBACKTYPE type, void* commanddata1, void* commanddata2);
// The gain of a 3D channel at a distance (main or mixer thread; replaces the kit's inverse rolloff).
using CB_3D_ROLLOFFCALLBACK = float (*)(Channel* channel, float distance);

struct AUDIOKIT_CREATESOUNDEXINFO {
    int cbsize;           // sizeof this record or the 216 the audio module gives: anything else is refused
    unsigned int length;  // bytes of the data (memory sounds; resource size with fileoffset)
    unsigned int fileoffset;
    int numchannels;       // raw and user sounds
    int defaultfrequency;  // raw and user sounds
    SOUND_FORMAT format;   // raw and user sounds
    unsigned int decodebuffersize;
    int initialsubsound;
    int numsubsounds;
    int* inclusionlist;
    int inclusionlistnum;
    SOUND_PCMREADCALLBACK pcmreadcallback;
    SOUND_PCMSETPOSCALLBACK pcmsetposcallback;
    void* nonblockcallback;
    const char* dlsname;
    const char* encryptionkey;
    int maxpolyphony;
    void* userdata;
    SOUND_TYPE suggestedsoundtype;
    FILE_OPENCALLBACK useropen;
    FILE_CLOSECALLBACK userclose;
    FILE_READCALLBACK userread;
    FILE_SEEKCALLBACK userseek;
};

// A custom unit: the read callback receives the block's input (interleaved floats, inchannels) and writes its
// output (outchannels), which arrives filled with a copy of the input.
struct AUDIOKIT_DSP_STATE {
    DSP* instance;
    void* plugindata;
};
using DSP_READCALLBACK = RESULT (*)(AUDIOKIT_DSP_STATE* state, float* inbuffer, float* outbuffer, unsigned int length,
                                    int inchannels, int outchannels);
// Built-in unit types (System::createDSPByType): the mixer passes its input through; the others are the kit's
// effects, each with its parameter table (DSP::getParameterInfo). Other types answer AUDIOKIT_ERR_UNSUPPORTED.
enum DSP_TYPE : int32_t {
    AUDIOKIT_DSP_TYPE_UNKNOWN = 0,
    AUDIOKIT_DSP_TYPE_MIXER = 1,
    AUDIOKIT_DSP_TYPE_LOWPASS = 3,     // 0 cutoff (Hz), 1 resonance (Q)
    AUDIOKIT_DSP_TYPE_HIGHPASS = 5,    // 0 cutoff (Hz), 1 resonance (Q)
    AUDIOKIT_DSP_TYPE_ECHO = 6,        // 0 delay (ms), 1 decay, 2 maximum channels, 3 dry mix, 4 wet mix
    AUDIOKIT_DSP_TYPE_DISTORTION = 8,  // 0 level
    AUDIOKIT_DSP_TYPE_CHORUS = 12,     // 0 dry, 1-3 wet taps, 4 delay (ms), 5 rate (Hz), 6 depth, 7 feedback
    AUDIOKIT_DSP_TYPE_SFXREVERB = 17,  // the reverb properties as 14 parameters (levels in mB, times in s)
};
// A built-in unit's parameter: its name, unit label and range (setParameter clamps into it) and default.
struct AUDIOKIT_DSP_PARAMETERDESC {
    char name[16];
    char label[16];
    float min;
    float max;
    float defaultval;
};
// The 3D reverb's character (System::createReverb), the environmental reverb layout.
struct AUDIOKIT_REVERB_PROPERTIES {
    int Instance;
    int Environment;
    float EnvDiffusion;
    int Room;
    int RoomHF;
    int RoomLF;
    float DecayTime;
    float DecayHFRatio;
    float DecayLFRatio;
    int Reflections;
    float ReflectionsDelay;
    int Reverb;
    float ReverbDelay;
    float ModulationTime;
    float ModulationDepth;
    float HFReference;
    float LFReference;
    float Diffusion;
    float Density;
    unsigned int Flags;
};
using DSP_CREATECALLBACK = RESULT (*)(AUDIOKIT_DSP_STATE* state);
using DSP_RELEASECALLBACK = RESULT (*)(AUDIOKIT_DSP_STATE* state);
using DSP_RESETCALLBACK = RESULT (*)(AUDIOKIT_DSP_STATE* state);
using DSP_SETPOSITIONCALLBACK = RESULT (*)(AUDIOKIT_DSP_STATE* state, unsigned int position);
using DSP_SETPARAMCALLBACK = RESULT (*)(AUDIOKIT_DSP_STATE* state, int index, float value);
using DSP_GETPARAMCALLBACK = RESULT (*)(AUDIOKIT_DSP_STATE* state, int index, float* value, char* valuestr);
// A custom unit's description: `userdata` is what DSP::getUserData answers and the state's plugindata. The
// optional callbacks: create once System::createDSP made the unit (a failure releases it and is the answer),
// release when DSP::release frees it, reset (DSP::reset), set position, and set and get parameter, which then
// take over DSP::setParameter and DSP::getParameter; `paramdesc` lists `numparameters` descriptors
// (DSP::getNumParameters, DSP::getParameterInfo), kept by the caller as long as the unit lives.
struct AUDIOKIT_DSP_DESCRIPTION {
    char name[32];
    unsigned int version;
    int channels;
    DSP_READCALLBACK read;
    void* userdata;
    DSP_CREATECALLBACK create;
    DSP_RELEASECALLBACK release;
    DSP_RESETCALLBACK reset;
    DSP_SETPOSITIONCALLBACK setposition;
    DSP_SETPARAMCALLBACK setparameter;
    DSP_GETPARAMCALLBACK getparameter;
    int numparameters;
    const AUDIOKIT_DSP_PARAMETERDESC* paramdesc;
};

namespace Internal {
struct SoundData;
struct Voice;
struct GroupData;
struct DSPData;
struct ReverbData;
struct Mixer;
}  // namespace Internal

class Sound {
public:
    RESULT release();
    RESULT getLength(unsigned int* length, TIMEUNIT unit);
    RESULT getMode(MODE* mode);
    RESULT setMode(MODE mode);
    RESULT getOpenState(OPENSTATE* state, unsigned int* percentbuffered, bool* starving, bool* diskbusy);
    RESULT getNumSubSounds(int* count);
    RESULT getSubSound(int index, Sound** subsound);
    RESULT getFormat(SOUND_TYPE* type, SOUND_FORMAT* format, int* channels, int* bits);
    RESULT getDefaults(float* frequency, float* volume, float* pan, int* priority);
    RESULT setUserData(void* userdata);
    RESULT getUserData(void** userdata);

    // The kit's own: the object this handle stands for (callers never touch it).
    Internal::SoundData* m_Data = nullptr;
};

class Channel {
public:
    RESULT stop();
    RESULT isPlaying(bool* playing);
    RESULT setPaused(bool paused);
    RESULT getPaused(bool* paused);
    RESULT setVolume(float volume);
    RESULT getVolume(float* volume);
    RESULT setFrequency(float frequency);
    RESULT getFrequency(float* frequency);
    RESULT setPan(float pan);
    RESULT setMute(bool mute);
    RESULT setPriority(int priority);
    RESULT setMode(MODE mode);
    RESULT setLoopCount(int loopcount);
    RESULT setPosition(unsigned int position, TIMEUNIT unit);
    RESULT getPosition(unsigned int* position, TIMEUNIT unit);
    RESULT setDelay(DELAYTYPE type, unsigned int delayhi, unsigned int delaylo);
    RESULT getDelay(DELAYTYPE type, unsigned int* delayhi, unsigned int* delaylo);
    RESULT setChannelGroup(ChannelGroup* group);
    RESULT getChannelGroup(ChannelGroup** group);
    RESULT set3DAttributes(const AUDIOKIT_VECTOR* position, const AUDIOKIT_VECTOR* velocity);
    RESULT set3DMinMaxDistance(float mindistance, float maxdistance);
    RESULT set3DPanLevel(float level);
    RESULT set3DSpread(float angle);
    RESULT set3DDopplerLevel(float level);
    RESULT set3DConeOrientation(const AUDIOKIT_VECTOR* orientation);
    RESULT set3DConeSettings(float insideangle, float outsideangle, float outsidevolume);
    RESULT setReverbProperties(const AUDIOKIT_REVERB_CHANNELPROPERTIES* properties);
    RESULT getReverbProperties(AUDIOKIT_REVERB_CHANNELPROPERTIES* properties);
    RESULT setCallback(CHANNEL_CALLBACK callback);
    RESULT setUserData(void* userdata);
    RESULT getUserData(void** userdata);
    RESULT getCurrentSound(Sound** sound);

    // The kit's own: the object this handle stands for (callers never touch it).
    Internal::Voice* m_Voice = nullptr;
};

class ChannelGroup {
public:
    RESULT release();
    RESULT addGroup(ChannelGroup* group);
    RESULT getParentGroup(ChannelGroup** group);
    RESULT addDSP(DSP* dsp, void* connection);
    // The group's head unit: while it is inactive the group and everything below it are not mixed (their
    // voices hold their place).
    RESULT getDSPHead(DSP** dsp);
    // The voices playing into the group itself (not its sub-groups), in the kit's voice order, and the
    // group's sub-groups in the order they were added; an index out of range is refused.
    RESULT getNumChannels(int* count);
    RESULT getChannel(int index, Channel** channel);
    RESULT getNumGroups(int* count);
    RESULT getGroup(int index, ChannelGroup** group);
    RESULT setVolume(float volume);
    RESULT getVolume(float* volume);
    // A factor on the frequency of every voice in the group and the groups below it (multiplied down the tree);
    // clamped to 0..10, 1 until set.
    RESULT setPitch(float pitch);
    RESULT getPitch(float* pitch);
    RESULT setPaused(bool paused);
    RESULT setMute(bool mute);
    RESULT getName(char* name, int namelen);

    // The kit's own: the object this handle stands for (callers never touch it).
    Internal::GroupData* m_Data = nullptr;
};

class DSP {
public:
    RESULT release();
    RESULT remove();
    RESULT setBypass(bool bypass);
    RESULT getBypass(bool* bypass);
    RESULT setActive(bool active);
    RESULT getActive(bool* active);
    // The system the unit was made by.
    RESULT getSystemObject(System** system);
    // A built-in unit clamps the value into its parameter's range; an index past its table is refused.
    RESULT setParameter(int index, float value);
    RESULT getParameter(int index, float* value);
    // The built-in unit's parameter count and descriptors (custom units have none).
    RESULT getNumParameters(int* count);
    // The unit's connection mix: its output becomes wet x processed + dry x input (1 and 0 until set), the
    // parallel dry path around a unit with a wet level.
    RESULT setWetDryMix(float wet, float dry);
    RESULT getWetDryMix(float* wet, float* dry);
    RESULT getParameterInfo(int index, AUDIOKIT_DSP_PARAMETERDESC* desc);
    // A custom unit's reset callback; nothing for the others.
    RESULT reset();
    RESULT getInfo(char* name, unsigned int* version, int* channels);
    RESULT getNumInputs(int* count);
    RESULT getInput(int index, DSP** input, void** connection);
    RESULT addInput(DSP* input, void** connection);
    RESULT disconnectAll(bool inputs, bool outputs);
    RESULT setUserData(void* userdata);
    RESULT getUserData(void** userdata);

    // The kit's own: the object this handle stands for (callers never touch it).
    Internal::DSPData* m_Data = nullptr;
};

// A 3D reverb: the listener inside its minimum distance hears it whole, fading to nothing at the maximum. The
// strongest active reverb at the listener runs an "SFX Reverb" over the master mix and adds its wet signal.
class Reverb {
public:
    RESULT release();
    RESULT setActive(bool active);
    RESULT getActive(bool* active);
    RESULT set3DAttributes(const AUDIOKIT_VECTOR* position, float mindistance, float maxdistance);
    RESULT setProperties(const AUDIOKIT_REVERB_PROPERTIES* properties);
    RESULT getProperties(AUDIOKIT_REVERB_PROPERTIES* properties);

    // The kit's own: the object this handle stands for (callers never touch it).
    Internal::ReverbData* m_Data = nullptr;
};

// The kit's debug level (the release kit has none: AUDIOKIT_ERR_UNSUPPORTED).
RESULT Debug_SetLevel(uint32_t level);
// The kit's call journal, for debugging and tests: every call on a live channel names itself ("setPan") to the
// function first, on the calling thread. Null turns it off.
using DEBUG_CALLTRACE = void (*)(const char* call);
RESULT Debug_SetCallTrace(DEBUG_CALLTRACE trace);
// The system's device watcher, for tests: the output devices changed (one plugged in or out), so the next update()
// runs the system callback with AUDIOKIT_SYSTEM_CALLBACKTYPE_DEVICELISTCHANGED on its thread, as the platform's
// watcher does. With switchFails the next setDriver answers AUDIOKIT_ERR_OUTPUT_INIT, as for a device that does not
// open.
RESULT Debug_SimulateDeviceListChange(System* system, bool switchFails);
RESULT Memory_Initialize(void* pool, int poollen, MEMORY_ALLOCCALLBACK alloc, MEMORY_REALLOCCALLBACK realloc,
                         MEMORY_FREECALLBACK free, uint32_t memtypeflags);
RESULT System_Create(System** system);

class System {
public:
    RESULT release();
    RESULT init(int maxchannels, uint32_t flags, void* extradriverdata);
    RESULT close();
    RESULT update();

    RESULT setOutput(OUTPUTTYPE output);
    RESULT getOutput(OUTPUTTYPE* output);
    RESULT getNumDrivers(int* count);
    RESULT getDriver(int* driver);
    // Driver 0 is the system's default device; on a device output the output moves to whichever device is the
    // default now (after a device-list change), keeping the mix and its clock.
    RESULT setDriver(int driver);
    RESULT getDriverCaps(int id, uint32_t* caps, int* controlpaneloutputrate, SPEAKERMODE* controlpanelspeakermode);
    RESULT setSpeakerMode(SPEAKERMODE mode);
    RESULT getSpeakerMode(SPEAKERMODE* mode);
    RESULT setDSPBufferSize(unsigned int bufferlength, int numbuffers);
    RESULT getDSPBufferSize(unsigned int* bufferlength, int* numbuffers);
    RESULT setSoftwareFormat(int samplerate, SOUND_FORMAT format, int numoutputchannels, int maxinputchannels,
                             int resamplemethod);
    RESULT getSoftwareFormat(int* samplerate, SOUND_FORMAT* format, int* numoutputchannels, int* maxinputchannels,
                             int* resamplemethod, int* bits);
    RESULT setSoftwareChannels(int numsoftwarechannels);
    RESULT setStreamBufferSize(unsigned int filebuffersize, TIMEUNIT unit);
    RESULT setFileSystem(FILE_OPENCALLBACK open, FILE_CLOSECALLBACK close, FILE_READCALLBACK read,
                         FILE_SEEKCALLBACK seek, int blockalign);
    RESULT setCallback(SYSTEM_CALLBACK callback);
    RESULT set3DRolloffCallback(CB_3D_ROLLOFFCALLBACK callback);
    RESULT set3DSettings(float dopplerscale, float distancefactor, float rolloffscale);
    RESULT set3DListenerAttributes(int listener, const AUDIOKIT_VECTOR* position, const AUDIOKIT_VECTOR* velocity,
                                   const AUDIOKIT_VECTOR* forward, const AUDIOKIT_VECTOR* up);
    RESULT getMasterChannelGroup(ChannelGroup** group);
    RESULT createChannelGroup(const char* name, ChannelGroup** group);
    RESULT createSound(const char* nameOrData, MODE mode, AUDIOKIT_CREATESOUNDEXINFO* exinfo, Sound** sound);
    RESULT createStream(const char* nameOrData, MODE mode, AUDIOKIT_CREATESOUNDEXINFO* exinfo, Sound** sound);
    RESULT createDSP(const AUDIOKIT_DSP_DESCRIPTION* description, DSP** dsp);
    RESULT createDSPByType(int type, DSP** dsp);
    RESULT createReverb(Reverb** reverb);
    RESULT playSound(int channelid, Sound* sound, bool paused, Channel** channel);
    RESULT playDSP(int channelid, DSP* dsp, bool paused, Channel** channel);
    RESULT getDSPClock(unsigned int* hi, unsigned int* lo);
    RESULT getChannelsPlaying(int* channels);

    // The offline output: mixes `frames` frames into `out` (interleaved floats, the output's channel count) on
    // the calling thread, advancing the DSP clock. AUDIOKIT_ERR_UNSUPPORTED unless the output is the offline one.
    RESULT mixOffline(float* out, unsigned int frames);

    ~System();

    // The kit's own; System_Create makes systems.
    System();
    std::unique_ptr<Internal::Mixer> m_Mixer;
};

}  // namespace AudioKit
