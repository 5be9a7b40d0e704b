// Audio clips over the audio manager on the kit's offline output: file clips and their load types, on-demand loads
// and unloads, channels started on the DSP clock, web clips typed by their URL and made when their download allows,
// and queue-fed clips.
#include "Runtime/Audio/AudioClip.h"

#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioModuleRegistration.h"
#include "Runtime/Audio/AudioRegistration.h"
#include "Runtime/Audio/TestSupport/OfflineAudio.h"
#include "Runtime/Objects/AudioModule.h"
#include "Runtime/Foundation/FileSystem.h"
#include "Runtime/Objects/InstanceID.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ModuleInterfaces.h"
#include "Runtime/Objects/TestSupport/ObjectTestSupport.h"
#include "Runtime/Objects/WWW.h"
#include "Platform/AudioKit/TestSupport/ToneFiles.h"
#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <cstdio>

using namespace AudioKit;

namespace {

// A mono clip file whose samples count up from 0.
std::vector<uint8_t> MakeWAV(int frames, int rate)
{
    // The int16 cast does not wrap while frames stays at 32768 or below; the fixture asks for
    // 4800, so its last sample is 4799.
    std::vector<int16_t> samples(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i)
        samples[size_t(i)] = int16_t(i);
    return AudioKitTest::MakeWAVFile(samples, 1, rate);
}

// A web request whose bytes and progress the test sets.
class FakeRequest : public WWW {
public:
    explicit FakeRequest(std::string url) : WWW(false, 0, 0, 0), m_Url(std::move(url)) {}
    std::vector<uint8_t> bytes;
    float progress = 0.0f;
    // Full and partial reads hand out the same vector, so the clip sees exactly the bytes the test
    // has stored so far. Assigning bytes again can invalidate a pointer returned earlier.
    const UInt8* GetData() override { return bytes.data(); }
    const UInt8* GetPartialData() override { return bytes.data(); }
    SInt32 GetSize() override { return SInt32(bytes.size()); }
    SInt32 GetPartialSize() override { return SInt32(bytes.size()); }
    double GetEstimatedRemainingSeconds() override { return 0; }
    void LockPartialData() override {}
    void UnlockPartialData() override {}
    void Cancel() override {}
    float GetProgress() override { return progress; }
    float GetUploadProgress() override { return 0; }
    const char* GetUrl() override { return m_Url.c_str(); }
    // Completion is derived from progress alone, not from the byte count: a test has to set
    // progress to 1.0 as well as supply the whole file.
    bool IsDownloadFinished() override { return progress >= 1.0f; }
    void WaitForStreamDecompression() override {}
    SInt32 GetRequestKind() override { return 1; }
    bool IsTransferDone() override { return progress >= 1.0f; }

private:
    std::string m_Url;
};

// Fixture with an offline audio manager and one WAV embedded in a temporary file. Clips made
// through NewClip or FileClip are owned by m_Clips and deleted in TearDown, so a test that deletes
// one itself must also take it off the list.
class AudioClipTest : public ObjectTest::ObjectSystemTest {
protected:
    void SetUp() override
    {
        ObjectSystemTest::SetUp();
        AudioTest::RegisterAudioClasses();
        m_Audio = AudioTest::MakeOfflineAudioManager();
        ASSERT_NE(m_Audio->GetSoundManager(), nullptr);

        // 4800 frames at 48000 Hz last 0.1 s, the length FileClip stores and the tests expect.
        m_Wav = MakeWAV(4800, 48000);
        // Four foreign bytes come before the WAV, so a load that ignored the resource offset would
        // start at 'head' instead of the WAV header and fail.
        std::vector<uint8_t> file = {'h', 'e', 'a', 'd'};
        file.insert(file.end(), m_Wav.begin(), m_Wav.end());
        m_Path = AudioTest::WriteTemporaryFile(file, "audioclip");
        ASSERT_FALSE(m_Path.empty());
    }
    void TearDown() override
    {
        // Clips hold sounds of the manager's kit, so they go before the manager does.
        for (AudioClip* clip : m_Clips)
            DeleteObject(clip);
        AudioTest::DeleteOfflineAudioManager(m_Audio);
        GetManagerContext() = ManagerContext();
        std::remove(m_Path.c_str());
        ObjectSystemTest::TearDown();
    }
    AudioClip* NewClip()
    {
        auto* clip = static_cast<AudioClip*>(
            CreateObjectFromClassID(AudioClip::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
        m_Clips.push_back(clip);
        return clip;
    }
    // Only fills in the stored description; no sound is made here. Tests can still change fields
    // before they call AwakeFromLoad, which acts on them.
    AudioClip* FileClip(bool preload)
    {
        AudioClip* clip = NewClip();
        clip->m_Channels = 1;
        clip->m_Frequency = 48000;
        clip->m_Length = 0.1f;
        clip->m_PreloadAudioData = preload;
        clip->m_Resource.m_Source = LabeledString(m_Path.c_str(), m_Path.size());
        // Offset 4 skips 'head', and the size is that of the WAV alone, so the range ends exactly
        // at the end of the file.
        clip->m_Resource.m_Offset = 4;
        clip->m_Resource.m_Size = m_Wav.size();
        return clip;
    }
    AudioManager* m_Audio = nullptr;
    std::vector<AudioClip*> m_Clips;
    std::string m_Path;
    std::vector<uint8_t> m_Wav;
};

TEST(AudioClipTypes, ExtensionsNameTheirTypes)
{
    const std::pair<const char*, AudioType> cases[] = {
        {"ogg", kAudioTypeOggVorbis}, {"MP3", kAudioTypeMPEG}, {"mp2", kAudioTypeMPEG}, {"Wav", kAudioTypeWAV},
        {"it", kAudioTypeIT},         {"xm", kAudioTypeXM},    {"s3m", kAudioTypeS3M},  {"mod", kAudioTypeMOD},
        {"aiff", kAudioTypeUnknown},  {"", kAudioTypeUnknown},
    };
    for (const auto& [extension, type] : cases)
        EXPECT_EQ(AudioTypeFromExtension(extension), type) << extension;
    EXPECT_TRUE(IsFormatSupported("wav"));
    // Ogg has a type of its own yet is not supported, so the check is more than "the extension is
    // known"; flac fails because it maps to unknown.
    EXPECT_FALSE(IsFormatSupported("ogg"));
    EXPECT_FALSE(IsFormatSupported("flac"));
}

TEST_F(AudioClipTest, FileClipsLoadByTheirLoadTypeAndPlayOnTheDSPClock)
{
    AudioClip* clip = FileClip(true);
    clip->AwakeFromLoad(kDefaultAwakeFromLoad);
    ASSERT_EQ(clip->GetLoadState(), SoundHandle::Loaded);
    EXPECT_FLOAT_EQ(clip->GetLength(), 0.1f);
    // Masking both bits checks two things at once: load type 0 gives a decompressed sample, and
    // without m_LoadInBackground the load is blocking, which is why the state above is already
    // Loaded.
    EXPECT_EQ(clip->GetSoundHandle()->GetMode() & (AUDIOKIT_CREATESAMPLE | AUDIOKIT_NONBLOCKING),
              AUDIOKIT_CREATESAMPLE);

    // The 64-bit start tick reaches the kit as two 32-bit halves: 2^32 + 5 splits into a high word
    // of 1 and a low word of 5. A start that lost its upper half would read back as 0 and 5.
    SoundChannel channel = clip->CreateChannel(true, (uint64_t(1) << 32) + 5);
    ASSERT_TRUE(channel.IsValid());
    unsigned hi = 0, lo = 0;
    channel->GetAudioKitChannel()->getDelay(AUDIOKIT_DELAYTYPE_DSPCLOCK_START, &hi, &lo);
    EXPECT_EQ(hi, 1u);
    EXPECT_EQ(lo, 5u);

    // Six channels, compressed in memory with a compression format: streamed, one instance per channel.
    AudioClip* wide = FileClip(true);
    // The file itself is still mono; six channels exist only in the stored description, so the
    // mode checked below follows from the clip's fields. The load is non-blocking, hence only the
    // handle, mode and flags are checked, not a finished load.
    wide->m_Channels = 6;
    wide->m_LoadType = 1;
    wide->m_CompressionFormat = 1;
    wide->m_LoadInBackground = true;
    wide->AwakeFromLoad(kDefaultAwakeFromLoad);
    ASSERT_FALSE(wide->GetSoundHandle().IsNull());
    EXPECT_NE(wide->GetSoundHandle()->GetMode() & AUDIOKIT_CREATESTREAM, 0u);
    EXPECT_NE(wide->GetSoundHandle()->GetMode() & AUDIOKIT_NONBLOCKING, 0u);
    EXPECT_NE(wide->GetSoundHandle()->GetFlags() & SoundHandle::SingleChannel, 0u);

    // A clip whose resource names no file makes no sound.
    AudioClip* empty = NewClip();
    empty->AwakeFromLoad(kDefaultAwakeFromLoad);
    EXPECT_TRUE(empty->GetSoundHandle().IsNull());
    EXPECT_EQ(empty->GetLoadState(), SoundHandle::None);
}

TEST_F(AudioClipTest, OnDemandClipsLoadOnceAndUnload)
{
    AudioClip* preloaded = FileClip(true);
    {
        LogCapture log;
        // The clip was never awakened, so the refusal rests on its preload flag and not on whether
        // a sound exists.
        EXPECT_FALSE(preloaded->UnloadAudioData());
        EXPECT_NE(
            log.Stop().find("Currently only clips that are not pre-loaded can be unloaded via UnloadAudioData()."),
            std::string::npos);
    }
    EXPECT_FALSE(preloaded->LoadAudioData());

    AudioClip* clip = FileClip(false);
    clip->AwakeFromLoad(kDefaultAwakeFromLoad);
    EXPECT_TRUE(clip->GetSoundHandle().IsNull()) << "not preloading: no sound until asked";
    EXPECT_TRUE(clip->LoadAudioData());
    // The first call recorded the request, so a second one returns false even though the clip is
    // loaded; false here does not mean that loading failed.
    EXPECT_FALSE(clip->LoadAudioData());
    EXPECT_EQ(clip->GetLoadState(), SoundHandle::Loaded);
    // Loading on demand puts the clip in the list of modified clips and unloading takes it out
    // again, so membership follows the on-demand sound.
    EXPECT_TRUE(clip->ModifiedClipNode().IsInList());
    EXPECT_TRUE(clip->UnloadAudioData());
    EXPECT_FALSE(clip->ModifiedClipNode().IsInList());
    EXPECT_TRUE(clip->GetSoundHandle().IsNull());
    // Nothing is left to unload, so a repeated call reports false.
    EXPECT_FALSE(clip->UnloadAudioData());
}

TEST_F(AudioClipTest, RelativeResourcesAreFilesOfTheCurrentDirectory)
{
    // With the engine's file systems the kit's files go through them: a clip's resource named relatively is one of
    // the current directory (the player's is its data folder), at its offset.
    AudioTest::DeleteOfflineAudioManager(m_Audio);
    // The registry has to exist before the new manager is made, so that the kit's file access is
    // set up to go through it; the manager from SetUp was made without one.
    CreateFileSystemRegistry();
    const std::string previous = GetFileSystem()->SetCurrentDirectory("/tmp");
    m_Audio = AudioTest::MakeOfflineAudioManager();
    ASSERT_NE(m_Audio->GetSoundManager(), nullptr);

    AudioClip* clip = FileClip(true);
    // Keeps what follows the last slash, so "/tmp/a" becomes "a". The bare name resolves only
    // because the current directory was set to the one holding the temporary file.
    const std::string name = m_Path.substr(m_Path.rfind('/') + 1);
    clip->m_Resource.m_Source = LabeledString(name.c_str(), name.size());
    clip->AwakeFromLoad(kDefaultAwakeFromLoad);
    EXPECT_EQ(clip->GetLoadState(), SoundHandle::Loaded);

    AudioClip* missing = FileClip(true);
    // 21 is the length of the name without its terminator. Offset and size stay those of the real
    // clip, so the missing file is the only reason for the failure.
    missing->m_Resource.m_Source = LabeledString("no-such-clip.resource", 21);
    {
        LogCapture log;
        missing->AwakeFromLoad(kDefaultAwakeFromLoad);
        EXPECT_NE(log.Stop().find("Cannot create AudioKit::Sound instance for resource no-such-clip.resource"),
                  std::string::npos);
    }
    EXPECT_TRUE(missing->GetSoundHandle().IsNull());

    // These clips must go before the manager and registry they were loaded through. Clearing the
    // list afterwards keeps TearDown from deleting them a second time.
    for (AudioClip* made : m_Clips)
        DeleteObject(made);
    m_Clips.clear();
    AudioTest::DeleteOfflineAudioManager(m_Audio);
    // The directory is restored while the file system registry still exists.
    GetFileSystem()->SetCurrentDirectory(previous.c_str());
    DestroyFileSystemRegistry();
    // TearDown deletes a manager, so a fresh one takes the place of the one just removed.
    m_Audio = AudioTest::MakeOfflineAudioManager();
}

TEST_F(AudioClipTest, WebClipsAreTypedByTheirURLAndMadeWhenTheDownloadAllows)
{
    struct Case {
        const char* url;
        bool stream;
        const char* error;
    };
    // The cases cover a URL without an extension, a tracker file asked to stream, and Ogg both
    // streamed and not. "theme.OGG?x=1" also shows that the query is cut off and case ignored
    // before the extension is matched.
    const Case refused[] = {
        {"http://example.org/music", false,
         "Unable to determine the audio type from the URL (http://example.org/music) "
         ". Please specify the type."},
        {"http://example.org/loop.xm", true, "Tracker files (XM/IT/MOD/S3M) cannot be streamed in realtime"},
        {"http://example.org/theme.OGG?x=1", false, "Streaming of 'ogg' on this platform is not supported"},
        {"http://example.org/theme.ogg", true, "Streaming of 'ogg' on this platform is not supported"},
    };
    for (const Case& c : refused) {
        auto* request = new FakeRequest(c.url);
        // A new capture for each case, so a message logged for an earlier URL cannot satisfy this
        // one.
        LogCapture log;
        EXPECT_FALSE(NewClip()->InitWWW(request, false, c.stream, false, kAudioTypeUnknown)) << c.url;
        EXPECT_NE(log.Stop().find(c.error), std::string::npos) << c.url;
        request->Release();
    }

    auto* request = new FakeRequest("http://example.org/hit.WAV");
    // Multiplying before dividing matters in integer arithmetic: 6 / 10 on its own would be 0 and
    // leave no bytes at all.
    request->bytes.assign(m_Wav.begin(), m_Wav.begin() + ptrdiff_t(m_Wav.size() * 6 / 10));
    request->progress = 0.6f;
    AudioClip* clip = NewClip();
    // True means that the type was accepted and the request attached, not that a sound exists yet.
    ASSERT_TRUE(clip->InitWWW(request, false, false, false, kAudioTypeUnknown));
    EXPECT_EQ(clip->GetAudioType(), kAudioTypeWAV);
    EXPECT_TRUE(clip->GetSoundHandle().IsNull()) << "a full download at 60 % has no sound yet";
    request->bytes = m_Wav;
    request->progress = 1.0f;
    // No one tells the clip that the download has finished; asking for a channel is what makes it
    // try again. A start tick of 0 sets no delayed start.
    SoundChannel channel = clip->CreateChannel(true, 0);
    EXPECT_TRUE(channel.IsValid()) << "the next attempt after completion makes it";
    // NewClip leaves the stored m_Length at 0, so this 0.1 s can only come from the loaded sound.
    EXPECT_NEAR(clip->GetLength(), 0.1f, 1e-6f);
    request->Release();
}

TEST_F(AudioClipTest, QueueFedClipsTakeWholeReadsOnly)
{
    AudioClip* clip = NewClip();
    // A queue-fed clip needs neither a request nor a known type: null and unknown are accepted
    // here, while a web clip of unknown type is refused.
    ASSERT_TRUE(clip->InitWWW(nullptr, true, true, false, kAudioTypeUnknown));
    EXPECT_EQ(clip->GetLength(), 0.0f);
    std::vector<uint8_t> bytes(4000, 7);
    clip->QueueAudioData(bytes.data(), bytes.size());
    std::vector<uint8_t> out(4096);
    // A read is all or nothing. Had the failed call removed even one byte, the read of exactly
    // 4000 that follows would fail too.
    EXPECT_FALSE(clip->GetQueuedAudioData(out.data(), 4096)) << "4000 queued cannot fill 4096";
    EXPECT_TRUE(clip->GetQueuedAudioData(out.data(), 4000)) << "and nothing was taken";
    // The previous read emptied the queue, so even a single byte is refused.
    EXPECT_FALSE(clip->GetQueuedAudioData(out.data(), 1));

    // A file clip has no run-time record and so no queue; the call is logged and refused instead
    // of returning silence.
    AudioClip* file = FileClip(true);
    LogCapture log;
    EXPECT_FALSE(file->GetQueuedAudioData(out.data(), 4));
    EXPECT_NE(log.Stop().find("on non-legacy AudioClip!"), std::string::npos);
}

}  // namespace

TEST_F(AudioClipTest, TheModuleMakesWebClipsAndAnswersWhichFormatsPlay)
{
    InstallAudioModule();
    AudioModule* module = GetAudioModuleInterface();
    ASSERT_NE(module, nullptr);
    // In "dir.wav/notes" the dot belongs to the directory, so the name has no extension and is not
    // supported.
    const std::pair<const char*, bool> names[] = {
        {"music/theme.wav", true}, {"hit.MP3", true}, {"theme.ogg", false}, {"notes", false}, {"dir.wav/notes", false},
    };
    for (const auto& [name, supported] : names)
        EXPECT_EQ(module->IsFormatSupported(name), supported) << name;

    // A type that can not be used leaves no clip object behind.
    auto* request = new FakeRequest("http://example.org/music");
    // Clips are counted before and after, so the check holds whatever other clips exist at the
    // time.
    std::vector<Object*> before, after;
    FindObjectsOfType(AudioClip::GetClassIDStatic(), &before, false);
    {
        LogCapture log;
        EXPECT_EQ(module->CreateAudioClipFromWWW(*request, false, false, kAudioTypeUnknown), nullptr);
    }
    FindObjectsOfType(AudioClip::GetClassIDStatic(), &after, false);
    EXPECT_EQ(after.size(), before.size());
    request->Release();

    request = new FakeRequest("http://example.org/hit.wav");
    request->bytes = m_Wav;
    request->progress = 1.0f;
    Object* clip = module->CreateAudioClipFromWWW(*request, false, false, kAudioTypeUnknown);
    ASSERT_NE(clip, nullptr);
    EXPECT_NE(clip->GetInstanceID(), 0);
    EXPECT_EQ(static_cast<AudioClip*>(clip)->GetAudioType(), kAudioTypeWAV);
    // The module made this clip, so it is not in m_Clips and TearDown would not delete it.
    DeleteObject(clip);
    request->Release();
    // The interface is global, so it is removed here to keep later tests from seeing this module.
    UninstallAudioModule();
    EXPECT_EQ(GetAudioModuleInterface(), nullptr);
}
