#pragma once
// Audio clips: SampleClip (class 271) owns the sound handle of one sound whose data lies in a streamed resource;
// AudioClip (class 83) adds the stored description of the sound and, for clips made at run time from a web request
// or a queue of PCM bytes, a run-time record. A clip's load type becomes a kit mode; the sound is made at load, on
// demand (LoadAudioData, the first play) or, for web clips, once the download allows. Main thread, except the
// kit's callbacks for web streams and queues (audio threads; each locks what it reads).
#include "Runtime/Audio/sound/SoundChannel.h"
#include "Runtime/Audio/sound/SoundHandle.h"
#include "Runtime/Objects/ListNode.h"
#include "Runtime/Objects/NamedObject.h"
#include "Runtime/Serialization/StreamedResource.h"

#include <memory>
#include <vector>

class WWW;

// The kit's sound types that clips name (passed to the kit unchanged).
enum AudioType : int32_t {
    kAudioTypeUnknown = 0,
    kAudioTypeIT = 10,
    kAudioTypeMOD = 12,
    kAudioTypeMPEG = 13,
    kAudioTypeOggVorbis = 14,
    kAudioTypeS3M = 17,
    kAudioTypeWAV = 20,
    kAudioTypeXM = 21,
};

// The type named by a file extension (ASCII case ignored): ogg, mp2/mp3, wav, it, xm, s3m, mod; else unknown.
AudioType AudioTypeFromExtension(const char* extension);
bool IsTrackerType(int type);
// The audio module's format check: neither unknown nor Ogg Vorbis.
bool IsFormatSupported(const char* extension);

class SampleClip : public NamedObject {
    VEXIL_DECLARE_OBJECT_CLASS(SampleClip, NamedObject)
public:
    SampleClip(MemoryLabel label, ObjectCreationMode mode);
    ~SampleClip() override;
    void MainThreadCleanup() override;

    // False when the clip preloads its data or a load was already asked for; else makes the sound.
    bool LoadAudioData();
    bool UnloadAudioData();
    virtual SoundHandle::LoadState GetLoadState() const;
    // A new channel for the clip's sound (made first when there is none), started at `startTick` when not 0.
    SoundChannel CreateChannel(bool paused, uint64_t startTick);

    SoundHandle& GetSoundHandle() { return m_Sound; }
    ListNode<SampleClip>& ModifiedClipNode() { return m_ModifiedNode; }
    bool IsLoadRequested() const { return m_LoadRequested; }

    // The stored description (AudioClip transfers it).
    int m_LoadType = 0;  // 0 decompress on load, 1 compressed in memory, 2 streaming
    int m_Channels = 0;
    int m_Frequency = 0;
    int m_BitsPerSample = 0;
    float m_Length = 0.0f;
    bool m_IsTrackerFormat = false;
    int m_SubsoundIndex = 0;
    bool m_PreloadAudioData = true;
    bool m_LoadInBackground = false;
    bool m_Legacy3D = false;
    StreamedResource m_Resource;
    int m_CompressionFormat = 0;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

protected:
    // The sound of a clip whose data lies in a file (empty when it neither preloads nor was asked to load).
    SoundHandle CreateFileSound();
    virtual SoundHandle CreateSound();

    SoundHandle m_Sound;
    ListNode<SampleClip> m_ModifiedNode;
    bool m_LoadRequested = false;
};

class AudioClip : public SampleClip {
    VEXIL_DECLARE_OBJECT_CLASS(AudioClip, SampleClip)
public:
    AudioClip(MemoryLabel label, ObjectCreationMode mode);
    ~AudioClip() override;
    void AwakeFromLoad(int awakeMode) override;
    void MainThreadCleanup() override;

    // Seconds: the stored length for file clips, 0 for queue-fed ones, else the loaded sound's.
    float GetLength() const;
    // A clip made from a web request (or a queue): checks the type, attaches the request, makes the sound when
    // the download allows. False (logged) for a type this platform cannot play from the web.
    bool InitWWW(WWW* request, bool queued, bool stream, bool compressed, AudioType type);
    // Bytes for the queue-fed sound (any thread, under the queue lock).
    void QueueAudioData(const void* data, size_t size);
    bool GetQueuedAudioData(void* buffer, size_t size);

    bool HasRuntimeRecord() const { return m_Record != nullptr; }
    bool IsQueued() const { return m_Record != nullptr && m_Record->queued; }
    AudioType GetAudioType() const { return m_Record != nullptr ? m_Record->audioType : kAudioTypeUnknown; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // The kit's reader of queue-fed sounds (mixer thread).
    static AudioKit::RESULT pcmread(AudioKit::Sound* sound, void* data, unsigned int datalen);

private:
    struct RuntimeRecord {
        AudioType audioType = kAudioTypeUnknown;
        int sampleFormat = AudioKit::AUDIOKIT_SOUND_FORMAT_PCM16;
        WWW* request = nullptr;
        bool webStream = false;
        bool queued = false;
        bool stream = false;
        bool compressed = false;
        std::vector<uint8_t> queue;
    };
    SoundHandle CreateSound() override;
    void Reload();

    std::unique_ptr<RuntimeRecord> m_Record;
};
