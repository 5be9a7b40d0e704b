/*
 * Gives a clip its playable sound from one of three sources: its stored resource, a web request or
 * a queue of PCM bytes. A clip without a runtime record uses the resource; InitWWW creates a
 * record, whose fields then steer AudioClip::CreateSound. Web sounds read the request through four
 * file callbacks, while queue-fed sounds pull their bytes through pcmread. The result is kept in
 * m_Sound, which Reload replaces, CreateChannel fills when it is empty, and cleanup releases.
 */
#include "Runtime/Audio/AudioClip.h"

#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/sound/SoundGuards.h"
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Objects/ObjectClassImplementation.h"
#include "Runtime/Objects/TransferKinds.h"
#include "Runtime/Objects/WWW.h"

#include <cstring>
#include <mutex>
#include <string>
#include <type_traits>

using namespace AudioKit;

namespace {

constexpr const char* kClipFile = "Runtime/Audio/AudioClip";
constexpr MODE kModeNonBlocking = AUDIOKIT_NONBLOCKING;
// In CreateFileSound load type 2 makes a stream, 1 a compressed sample and any other value a plain
// sample.
constexpr int kModeLoadTypeStream = 2;

// Every clip's PCM queue is guarded by one lock: appenders and the mixer thread's reader.
std::mutex& QueueMutex()
{
    static std::mutex mutex;
    return mutex;
}

// Changes only A to Z, so the result does not depend on the locale; null gives an empty string.
std::string LowerASCII(const char* text)
{
    std::string out = text != nullptr ? text : "";
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return out;
}

std::string ExtensionOfURL(const char* url)
{
    std::string path = url != nullptr ? url : "";
    // The query and fragment go first, so that a dot in them is not taken for the extension:
    // "music/song.OGG?v=1.2" gives "OGG", with its case kept.
    const size_t query = path.find_first_of("?#");
    if (query != std::string::npos)
        path.resize(query);
    const size_t slash = path.find_last_of('/');
    const size_t dot = path.find_last_of('.');
    // A dot before the last slash belongs to a folder name: "v1.2/song" has no extension.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return "";
    return path.substr(dot + 1);
}

// The web-stream file: the kit reads a request's bytes as they arrive. The "name" it opens is the request.
struct WebStreamFile {
    // Offset of the next byte to read, from the start of the request's data.
    size_t position = 0;
    // Borrowed: WebClose deletes this struct but does not release the request. The clip's record
    // holds the reference.
    WWW* request = nullptr;
    // Estimated once at open and not updated as more data arrives; WebSeek uses it as an upper
    // bound.
    size_t estimatedSize = 0;
};

RESULT WebOpen(const char* name, int, unsigned int* filesize, void** handle, void**)
{
    // CreateAudioKitSoundFromWWW passes the request's address where a file name is expected, so
    // the pointer is cast back and must not be read as text.
    WWW* request = reinterpret_cast<WWW*>(const_cast<char*>(name));
    if (request == nullptr)
        return AUDIOKIT_ERR_INVALID_PARAM;
    request->LockPartialData();
    const SInt32 delivered = request->GetPartialSize();
    const float progress = request->GetProgress();
    request->UnlockPartialData();
    // With no bytes there is nothing to estimate a size from, so the open fails before a handle is
    // allocated.
    if (delivered <= 0)
        return AUDIOKIT_ERR_NOTREADY;
    // The full size, estimated from what arrived and the progress (the bytes themselves when progress is 0).
    const size_t estimate = progress > 0.0f ? size_t(double(delivered) / double(progress)) : size_t(delivered);
    // With 30000 bytes delivered at progress 0.25 the estimate is 120000. The handle keeps it in
    // full, while the size reported to the kit is capped to fit 32 bits.
    auto* file = new WebStreamFile{0, request, estimate};
    *filesize = unsigned(std::min<size_t>(estimate, 0xFFFFFFFFu));
    *handle = file;
    return AUDIOKIT_OK;
}

RESULT WebClose(void* handle, void*)
{
    if (handle == nullptr)
        return AUDIOKIT_ERR_INVALID_PARAM;
    delete static_cast<WebStreamFile*>(handle);
    return AUDIOKIT_OK;
}

RESULT WebRead(void* handle, void* buffer, unsigned int size, unsigned int* read, void*)
{
    auto* file = static_cast<WebStreamFile*>(handle);
    *read = 0;
    if (file == nullptr || file->request == nullptr)
        return AUDIOKIT_ERR_INVALID_PARAM;
    WWW& request = *file->request;
    // Held from the size query to the end of the copy, so that both work on the same state of the
    // download. The early return has to unlock as well.
    request.LockPartialData();
    const size_t delivered = size_t(std::max<SInt32>(0, request.GetPartialSize()));
    // Tested before the subtraction below, which is unsigned and would wrap to a huge count.
    if (file->position > delivered) {
        request.UnlockPartialData();
        return AUDIOKIT_ERR_NOTREADY;
    }
    // With 5000 bytes delivered, position 4096 and a size of 2048, 904 bytes are copied.
    const size_t count = std::min<size_t>(delivered - file->position, size);
    if (count > 0)
        std::memcpy(buffer, request.GetPartialData() + file->position, count);
    request.UnlockPartialData();
    file->position += count;
    *read = unsigned(count);
    return count < size ? AUDIOKIT_ERR_FILE_EOF : AUDIOKIT_OK;
}

RESULT WebSeek(void* handle, unsigned int position, void*)
{
    auto* file = static_cast<WebStreamFile*>(handle);
    if (file == nullptr || file->request == nullptr)
        return AUDIOKIT_ERR_INVALID_PARAM;
    file->request->LockPartialData();
    const size_t delivered = size_t(std::max<SInt32>(0, file->request->GetPartialSize()));
    file->request->UnlockPartialData();
    // Only delivered bytes can be reached, though a seek to exactly their end is accepted. A
    // refused seek leaves the position as it was.
    if (position > delivered || position > file->estimatedSize)
        return 20;  // could not seek
    file->position = position;
    return AUDIOKIT_OK;
}

}  // namespace

// Expects the extension without its dot and ignores case: "MP3" is MPEG, while ".mp3" is unknown,
// as are null and an empty string.
AudioType AudioTypeFromExtension(const char* extension)
{
    const std::string lower = LowerASCII(extension);
    if (lower == "ogg")
        return kAudioTypeOggVorbis;
    if (lower == "mp2" || lower == "mp3")
        return kAudioTypeMPEG;
    if (lower == "wav")
        return kAudioTypeWAV;
    if (lower == "it")
        return kAudioTypeIT;
    if (lower == "xm")
        return kAudioTypeXM;
    if (lower == "s3m")
        return kAudioTypeS3M;
    if (lower == "mod")
        return kAudioTypeMOD;
    return kAudioTypeUnknown;
}

bool IsTrackerType(int type)
{
    return type == kAudioTypeIT || type == kAudioTypeMOD || type == kAudioTypeS3M || type == kAudioTypeXM;
}

// Ogg Vorbis has a type of its own but counts as unsupported, in line with InitWWW, which refuses
// it.
bool IsFormatSupported(const char* extension)
{
    const AudioType type = AudioTypeFromExtension(extension);
    return type != kAudioTypeUnknown && type != kAudioTypeOggVorbis;
}

// ---- SampleClip ----

SampleClip::SampleClip(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode), m_ModifiedNode(this) {}

SampleClip::~SampleClip() = default;

void SampleClip::MainThreadCleanup()
{
    // Unlinked before the base cleanup, so that the list does not keep a node of a clip that is
    // being torn down.
    m_ModifiedNode.RemoveFromList();
    Super::MainThreadCleanup();
}

template <class TransferFunction>
void SampleClip::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}

SoundHandle SampleClip::CreateFileSound()
{
    SoundManager* manager = GetSoundManagerPointer();
    // An empty handle is the normal result for a clip that is neither preloaded nor requested yet,
    // not an error.
    if (manager == nullptr || (!m_PreloadAudioData && !m_LoadRequested) || m_Resource.m_Source.empty())
        return SoundHandle();
    const bool hardware = m_CompressionFormat == 4 || m_CompressionFormat == 5;
    MODE mode;
    // Tracker clips ignore the background setting apart from logging an error: the mode stays the
    // same and loading goes on. In both branches the paired values differ only in bits 0x20 and
    // 0x40, picked by the compression format.
    if (m_IsTrackerFormat) {
        mode = hardware ? 0x4032u : 0x4052u;
        if (m_LoadInBackground)
            VEXIL_ERROR_OBJECT(
                "At present background loading of tracked music files is not supported and will "
                "therefore block the system. Consider changing the load type of the AudioClip such "
                "that it is loaded when the scene is initialized.",
                GetInstanceID());
    } else {
        mode = hardware ? 0x10032u : 0x10052u;
        if (!m_LoadInBackground)
            mode &= ~kModeNonBlocking;
    }
    // Works on a copy, so the stored load type is unchanged. A clip with 6 channels, load type 1
    // and compression format 3 becomes a stream; with format 0 it stays a compressed sample.
    int loadType = m_LoadType;
    if (m_Channels > 2 && loadType == 1 && m_CompressionFormat != 0)
        loadType = kModeLoadTypeStream;
    uint32_t flags = 0;
    if (loadType == kModeLoadTypeStream) {
        mode |= AUDIOKIT_CREATESTREAM;
        flags |= SoundHandle::SingleChannel;
    } else {
        mode |= loadType == 1 ? AUDIOKIT_CREATECOMPRESSEDSAMPLE : AUDIOKIT_CREATESAMPLE;
        if (m_IsTrackerFormat && loadType == 1)
            flags |= SoundHandle::SingleChannel;
    }
    return manager->GetHandle(m_Resource, m_SubsoundIndex, mode, flags, this, GetInstanceID(), false);
}

SoundHandle SampleClip::CreateSound() { return CreateFileSound(); }

// Returns true only when this call made the request; a preloaded clip or a repeated call gives
// false. True does not mean that loading has finished or worked, which GetLoadState tells.
bool SampleClip::LoadAudioData()
{
    if (m_PreloadAudioData || m_LoadRequested)
        return false;
    // Must be set before CreateSound, because CreateFileSound returns an empty handle while the
    // clip is neither preloaded nor requested.
    m_LoadRequested = true;
    m_Sound = CreateSound();
    if (SoundManager* manager = GetSoundManagerPointer())
        manager->RegisterModifiedClip(this);
    return true;
}

bool SampleClip::UnloadAudioData()
{
    VEXIL_FAIL_IF_OBJECT_V(m_PreloadAudioData, GetInstanceID(), false,
                           "Currently only clips that are not pre-loaded can be unloaded via UnloadAudioData().");
    if (!m_LoadRequested)
        return false;
    const SoundHandle::LoadState state = SoundHandleAPI::GetLoadState(m_Sound.Get());
    // Only a warning: the unload goes on. An empty handle or a failed load does not trigger it.
    if (!m_Sound.IsNull() && state != SoundHandle::Loaded && state != SoundHandle::Failed)
        VEXIL_WARNING_OBJECT(
            "Dynamically unloading a sound that hasn't finished loading yet. If you see this message a "
            "lot, some scripts may be doing too many dynamic load/unload operations which will "
            "negatively affect performance.",
            GetInstanceID());
    // Lets a later LoadAudioData start again; until then CreateFileSound makes no sound for this
    // clip.
    m_LoadRequested = false;
    if (SoundManager* manager = GetSoundManagerPointer())
        manager->UnloadDynamicClip(this);
    return true;
}

SoundHandle::LoadState SampleClip::GetLoadState() const { return SoundHandleAPI::GetLoadState(m_Sound.Get()); }

SoundChannel SampleClip::CreateChannel(bool paused, uint64_t startTick)
{
    // A second chance for a clip whose sound could not be made earlier, such as a web clip that
    // was still downloading when Reload ran.
    if (m_Sound.IsNull())
        m_Sound = CreateSound();
    SoundChannel channel = m_Sound.CreateChannel(paused);
    // A start tick of 0 sets no delay. The kit takes the 64-bit clock value as two halves, high
    // one first: 0x100000002 is passed as 1 and 2.
    if (!channel.IsNull() && startTick != 0)
        ReportAudioKitFailure(channel->setDelay(AUDIOKIT_DELAYTYPE_DSPCLOCK_START, uint32_t(startTick >> 32),
                                                uint32_t(startTick & 0xFFFFFFFFu)),
                              kClipFile, __LINE__,
                              "channel->setDelay (AUDIOKIT_DELAYTYPE_DSPCLOCK_START, Vexil_HiWord(startTime), "
                              "Vexil_LoWord(startTime))");
    return channel;
}

VEXIL_IMPLEMENT_OBJECT_CLASS(SampleClip, 271, false)

// ---- AudioClip ----

AudioClip::AudioClip(MemoryLabel label, ObjectCreationMode mode) : SampleClip(label, mode) {}

AudioClip::~AudioClip() = default;

// The order of the calls and the alignment steps make up the stored layout, so moving one changes
// how existing data is read. The runtime record is not part of it.
template <class TransferFunction>
void AudioClip::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if constexpr (std::is_same_v<TransferFunction, PPtrRemapTransfer>) {
        return;  // no references
    } else {
        transfer.Transfer(m_LoadType, "m_LoadType");
        transfer.Transfer(m_Channels, "m_Channels");
        transfer.Transfer(m_Frequency, "m_Frequency");
        transfer.Transfer(m_BitsPerSample, "m_BitsPerSample");
        transfer.Transfer(m_Length, "m_Length");
        transfer.Transfer(m_IsTrackerFormat, "m_IsTrackerFormat");
        transfer.AlignTo4();
        transfer.Transfer(m_SubsoundIndex, "m_SubsoundIndex");
        transfer.Transfer(m_PreloadAudioData, "m_PreloadAudioData");
        transfer.Transfer(m_LoadInBackground, "m_LoadInBackground");
        transfer.Transfer(m_Legacy3D, "m_Legacy3D");
        transfer.AlignTo4();
        transfer.Transfer(m_Resource, "m_Resource");
        transfer.Transfer(m_CompressionFormat, "m_CompressionFormat");
        transfer.AlignTo4();
    }
}

void AudioClip::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    // Any mode with bit 0x20 set leaves m_Sound alone: 0x21 skips the reload, 0x01 does it.
    if ((awakeMode & 0x20) == 0)
        Reload();
}

void AudioClip::Reload()
{
    // Let go before the new sound is created, so that the clip does not hold both at once.
    m_Sound.Release();
    m_Sound = CreateSound();
}

SoundHandle AudioClip::CreateSound()
{
    // Without a record the stored resource is the only source. With one, a request is tried first,
    // then the queue, and the resource again if neither is set up.
    if (m_Record == nullptr)
        return CreateFileSound();
    SoundManager* manager = GetSoundManagerPointer();
    AudioManager* audio = GetAudioManagerPtr();
    if (manager == nullptr || audio == nullptr)
        return SoundHandle();
    if (m_Record->webStream && m_Record->request != nullptr) {
        // At progress 0.4 a streamed clip goes on to create its sound, while a full download gets
        // an empty handle. Nothing here waits for the rest; CreateChannel tries again when it
        // finds the handle empty.
        if (!m_Record->stream && m_Record->request->GetProgress() < 1.0f)
            return SoundHandle();  // a full download: made once it is complete
        Sound* sound =
            audio->CreateAudioKitSoundFromWWW(m_Record->request, m_Record->audioType, m_Record->sampleFormat,
                                              m_Frequency, m_Channels, m_Record->stream, m_Record->compressed);
        return manager->GetHandleFromAudioKitSound(sound, 0, this, GetInstanceID());
    }
    // Reached only without a request, so a record that has both a request and the queued flag
    // plays the request.
    if (m_Record->webStream && m_Record->queued) {
        Sound* sound = audio->CreateAudioKitSoundFromQueue(&AudioClip::pcmread, this);
        return manager->GetHandleFromAudioKitSound(sound, 0, this, GetInstanceID());
    }
    return CreateFileSound();
}

void AudioClip::MainThreadCleanup()
{
    // The sound goes before the request, because a web sound reads its bytes from the request
    // through the file callbacks.
    m_Sound.Release();
    if (m_Record != nullptr && m_Record->request != nullptr) {
        m_Record->request->Release();
        // Cleared so that a second cleanup cannot release the same reference again.
        m_Record->request = nullptr;
    }
    Super::MainThreadCleanup();
}

float AudioClip::GetLength() const
{
    if (m_Record == nullptr)
        return m_Length;
    // A queue can be extended at any time, so there is no fixed length to report.
    if (m_Record->queued)
        return 0.0f;
    // Web clips ask the sound itself rather than the stored field; 2500 ms gives 2.5 seconds.
    return SoundHandleAPI::GetLengthMS(m_Sound.Get()) * 0.001f;
}

// Starts a fresh record, then sets up the request, the queue or both. It returns false for an
// unknown type, a streamed tracker file or Ogg Vorbis. In these cases the record stays but the
// request is neither retained nor stored, so cleanup has nothing to release.
bool AudioClip::InitWWW(WWW* request, bool queued, bool stream, bool compressed, AudioType type)
{
    m_Record = std::make_unique<RuntimeRecord>();
    if (request != nullptr) {
        // A type given by the caller wins; the URL is consulted only when the type is unknown.
        if (type == kAudioTypeUnknown)
            type = AudioTypeFromExtension(ExtensionOfURL(request->GetUrl()).c_str());
        m_Record->audioType = type;
        VEXIL_FAIL_IF_OBJECT_V(type == kAudioTypeUnknown, GetInstanceID(), false,
                               ("Unable to determine the audio type from the URL (" + std::string(request->GetUrl()) +
                                ") . Please specify the type.")
                                   .c_str());
        VEXIL_FAIL_IF_OBJECT_V(stream && IsTrackerType(type), GetInstanceID(), false,
                               "Tracker files (XM/IT/MOD/S3M) cannot be streamed in realtime but must be fully "
                               "downloaded before they can play.");
        if (type == kAudioTypeOggVorbis) {
            std::string extension = LowerASCII(ExtensionOfURL(request->GetUrl()).c_str());
            // The caller may have named the type for a URL without an extension, and the message
            // still needs a word for it.
            if (extension.empty())
                extension = "ogg";
            VEXIL_ERROR_OBJECT(("Streaming of '" + extension + "' on this platform is not supported").c_str(),
                               GetInstanceID());
            return false;
        }
        // The sound's callbacks go on using the request after this call returns, so the record
        // takes its own reference, which MainThreadCleanup gives back.
        request->Retain();
        m_Record->request = request;
        m_Record->webStream = true;
        m_Record->stream = stream;
        m_Record->compressed = compressed;
        {
            std::lock_guard<std::mutex> guard(QueueMutex());
            m_Record->queue.reserve(65536);
        }
        // Comes after the record's fields are filled in, since CreateSound reads them to choose
        // the source and its options.
        Reload();
    }
    m_Record->queued = queued;
    if (queued) {
        m_Record->webStream = true;
        Reload();
    }
    return true;
}

// Copies the bytes, so the caller keeps ownership of its buffer. The queue has no upper limit and
// grows until pcmread drains it; without a record or data the call does nothing.
void AudioClip::QueueAudioData(const void* data, size_t size)
{
    if (m_Record == nullptr || data == nullptr)
        return;
    std::lock_guard<std::mutex> guard(QueueMutex());
    const auto* bytes = static_cast<const uint8_t*>(data);
    m_Record->queue.insert(m_Record->queue.end(), bytes, bytes + size);
}

bool AudioClip::GetQueuedAudioData(void* buffer, size_t size)
{
    VEXIL_FAIL_IF_V(m_Record == nullptr, false,
                    "Trying to call bool AudioClip::GetQueuedAudioData(void*, size_t) on non-legacy AudioClip!");
    std::lock_guard<std::mutex> guard(QueueMutex());
    std::vector<uint8_t>& queue = m_Record->queue;
    // All or nothing: with 3000 bytes queued and 4096 asked for, nothing is copied or removed.
    if (queue.size() < size)
        return false;
    std::memcpy(buffer, queue.data(), size);
    // The remaining bytes move to the front, so the next read starts at index 0. The move happens
    // under the lock and takes longer the more is queued.
    queue.erase(queue.begin(), queue.begin() + ptrdiff_t(size));
    return true;
}

RESULT AudioClip::pcmread(Sound* sound, void* data, unsigned int datalen)
{
    // The queue-fed sound carries its clip as user data.
    void* userData = nullptr;
    if (sound == nullptr || sound->getUserData(&userData) != AUDIOKIT_OK || userData == nullptr)
        return AUDIOKIT_ERR_FILE_NOTFOUND;
    AudioClip* clip = static_cast<AudioClip*>(userData);
    VEXIL_FAIL_IF_V(clip->m_Record == nullptr, AUDIOKIT_ERR_FILE_EOF,
                    "Trying to call static AUDIOKIT_RESULT AudioClip::pcmread(AudioKit::Sound*, void*, unsigned int) "
                    "on non-legacy AudioClip!");
    // Too few queued bytes count as not ready rather than as the end, and they stay queued for a
    // later call.
    return clip->GetQueuedAudioData(data, datalen) ? AUDIOKIT_OK : AUDIOKIT_ERR_NOTREADY;
}

VEXIL_IMPLEMENT_OBJECT_CLASS(AudioClip, 83, false)

// ---- the web-stream sound of the audio manager ----

Sound* AudioManager::CreateAudioKitSoundFromWWW(WWW* request, int audioType, int sampleFormat, int frequency,
                                                int channels, bool stream, bool compressed)
{
    if (m_System == nullptr || request == nullptr)
        return nullptr;
    AUDIOKIT_CREATESOUNDEXINFO exinfo{};
    exinfo.cbsize = 216;
    exinfo.decodebuffersize = 16384;
    exinfo.suggestedsoundtype = SOUND_TYPE(audioType);
    exinfo.defaultfrequency = frequency;
    exinfo.format = SOUND_FORMAT(sampleFormat);
    exinfo.numchannels = channels;
    // The four callbacks belong together: WebOpen allocates the handle that WebRead and WebSeek
    // work on, and WebClose deletes it.
    exinfo.useropen = WebOpen;
    exinfo.userclose = WebClose;
    exinfo.userread = WebRead;
    exinfo.userseek = WebSeek;
    exinfo.userdata = request;
    // Streaming wins when both flags are set. The three values share 0x02000052 and differ in one
    // added bit: 0x80 for a stream, 0x200 for compressed and 0x100 otherwise.
    MODE mode = stream ? 0x020000D2u : compressed ? 0x02000252u : 0x02000152u;
    if (audioType == kAudioTypeMPEG)
        mode = (mode & ~AUDIOKIT_IGNORETAGS) | AUDIOKIT_MPEGSEARCH;
    if (audioType == AUDIOKIT_SOUND_TYPE_RAW)
        mode |= AUDIOKIT_OPENRAW;
    return CreateSound(reinterpret_cast<const char*>(request), mode, exinfo);
}
