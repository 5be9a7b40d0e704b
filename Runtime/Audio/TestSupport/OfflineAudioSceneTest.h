#pragma once
// A scene-graph fixture with the audio classes registered and the audio manager on the kit's offline output, and
// the clip file, clips and sources most audio component tests play through it.
#include "Runtime/Objects/TestSupport/SceneTestSupport.h"

#include <cstdint>
#include <string>
#include <vector>

class AudioClip;
class AudioManager;
class AudioSource;

namespace AudioTest {

// A mono 48 kHz clip of `length` seconds streaming `bytes` bytes of the file at `path`, awakened. The caller
// deletes it.
AudioClip* MakeFileClip(const std::string& path, size_t bytes, float length = 1.0f);
// A reset source of the clip (null: none) on the game object, not playing on awake, looping when asked, awakened.
AudioSource& AddSource(Vexil::GameObject& gameObject, AudioClip* clip, bool loop);
// Mixes `frames` frames offline; the RMS of the left channel over their second half.
float PullRMS(AudioManager& audio, unsigned frames);

class OfflineAudioSceneTest : public SceneTest::SceneGraphTest {
protected:
    // The manager context emptied, the manager and audio classes registered, the scene graph up, then the
    // offline manager made and awakened.
    void SetUp() override;
    // The made game objects deactivated, the scene graph down, the clips and the manager deleted, the context
    // emptied, the clip file removed.
    void TearDown() override;

    // Writes the file Clip() reads.
    void WriteClipFile(std::vector<uint8_t> wav, const char* prefix);
    // A clip of the written file, deleted at tear-down.
    AudioClip* Clip();

    AudioManager* m_Audio = nullptr;
    std::vector<uint8_t> m_Wav;
    std::string m_Path;
    std::vector<AudioClip*> m_Clips;
};

}  // namespace AudioTest
