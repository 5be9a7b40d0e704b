/*
 * Gives audio component tests a scene, an offline mix and clips that read a temporary file. A test
 * writes the file, makes clips from it, puts sources on game objects and pulls the mix to measure
 * its level. The audio manager is made after the scene graph is up and deleted after it is down.
 */
#include "Runtime/Audio/TestSupport/OfflineAudioSceneTest.h"

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioRegistration.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Audio/TestSupport/OfflineAudio.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ManagerContext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

namespace AudioTest {

AudioClip* MakeFileClip(const std::string& path, size_t bytes, float length)
{
    auto* clip = static_cast<AudioClip*>(
        CreateObjectFromClassID(AudioClip::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
    clip->m_Channels = 1;
    clip->m_Frequency = 48000;
    clip->m_Length = length;
    clip->m_Resource.m_Source = LabeledString(path.c_str(), path.size());
    clip->m_Resource.m_Size = bytes;
    clip->AwakeFromLoad(kDefaultAwakeFromLoad);
    return clip;
}

AudioSource& AddSource(Vexil::GameObject& gameObject, AudioClip* clip, bool loop)
{
    auto* source = static_cast<AudioSource*>(
        CreateObjectFromClassID(AudioSource::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
    source->Reset();
    // Turned off before the source is added and awakened, so that neither step starts the sound.
    source->SetPlayOnAwake(false);
    source->SetAudioClip(clip);
    source->SetLoop(loop);
    gameObject.AddComponentInternal(source);
    source->AwakeFromLoad(kDefaultAwakeFromLoad);
    return *source;
}

float PullRMS(AudioManager& audio, unsigned frames)
{
    std::vector<float> out(size_t(frames) * 2);
    EXPECT_EQ(audio.GetAudioKitSystem()->mixOffline(out.data(), frames), AudioKit::AUDIOKIT_OK);
    double sum = 0.0;
    // Leaving out the first half keeps a start-up or fade from changing the level. With 5 frames,
    // indexes 2 to 4 are summed and divided by 3; zero frames would divide zero by zero.
    for (size_t i = frames / 2; i < frames; ++i)
        sum += double(out[2 * i]) * double(out[2 * i]);
    return float(std::sqrt(sum / double(frames - frames / 2)));
}

void OfflineAudioSceneTest::SetUp()
{
    // The audio classes have to be registered before the class registry is built, so this precedes
    // the base set-up.
    GetManagerContext() = ManagerContext();
    RegisterManagerClassLifecycles();
    RegisterAudioClassLifecycles();
    SceneGraphTest::SetUp();
    GetManagerContext().InitializeClassIDs();
    m_Audio = MakeOfflineAudioManager();
    ASSERT_NE(m_Audio->GetAudioKitSystem(), nullptr);
}

void OfflineAudioSceneTest::TearDown()
{
    // Deactivated while the clips and the manager still exist, since the components may use both.
    for (Vexil::GameObject* gameObject : m_Made)
        if (gameObject != nullptr)
            gameObject->Deactivate(kNormalDeactivate);
    SceneGraphTest::TearDown();
    for (AudioClip* clip : m_Clips)
        DeleteObject(clip);
    DeleteOfflineAudioManager(m_Audio);
    GetManagerContext() = ManagerContext();
    if (!m_Path.empty())
        std::remove(m_Path.c_str());
}

void OfflineAudioSceneTest::WriteClipFile(std::vector<uint8_t> wav, const char* prefix)
{
    m_Wav = std::move(wav);
    m_Path = WriteTemporaryFile(m_Wav, prefix);
    ASSERT_FALSE(m_Path.empty());
}

AudioClip* OfflineAudioSceneTest::Clip()
{
    // The path and size come from WriteClipFile, which has to run first.
    m_Clips.push_back(MakeFileClip(m_Path, m_Wav.size()));
    return m_Clips.back();
}

}  // namespace AudioTest
