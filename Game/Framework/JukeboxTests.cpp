// The pitch sources' rotation over the first N - 1 (and the one- and no-source cases that would divide by zero),
// the clip table, the defaults, and the frame and real-time delays of the delayed plays.
#include "Game/Framework/Jukebox.h"
#include "Game/TestSupport/GameEngineTest.h"
#include "Game/Profile/Saves/SaveGameManager.h"

#include "Runtime/ScriptingAPI/AudioAPI.h"
#include "Runtime/ScriptingAPI/InputClasses.h"

#include "Platform/Transil/String.h"

#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

using Game::Jukebox;
using Transil::String;
using VexilEngine::AudioSource;

namespace {

// Must match the message in TakePitchSource word for word. The tests count this line in the log to
// tell when an effect tried to play.
constexpr const char* kJukeboxSilent = "Jukebox has no pitch sources: nothing plays";

class JukeboxTest : public GameTest::GameEngineTest {
protected:
    void TearDown() override
    {
        // The instance and the time scale are global and would leak into the next test; the
        // delayed-play test leaves the scale at 0.
        Jukebox::instance = nullptr;
        VexilEngine::Time::set_timeScale(1.0f);
        GameEngineTest::TearDown();
    }
    // A jukebox with n pitch sources (script objects only: the rotation never reaches the engine).
    Jukebox* MakeJukebox(int32_t n)
    {
        auto* jukebox = MakeObject("Jukebox")->AddComponent<Jukebox>();
        jukebox->PitchSources = Transil::Array<AudioSource*>::New(n);
        for (int32_t i = 0; i < n; ++i)
            jukebox->PitchSources->Set(i, Transil::New<AudioSource>());
        return jukebox;
    }
    static std::vector<int32_t> Rotation(Jukebox* jukebox, int count)
    {
        std::vector<int32_t> used;
        // Takes sources directly, without PlayWithPitch, so no clip has to exist.
        for (int i = 0; i < count; ++i)
            used.push_back(jukebox->TakePitchSource());
        return used;
    }
};

}  // namespace

TEST_F(JukeboxTest, EffectsRotateOverAllButTheLastPitchSource)
{
    struct Case {
        int32_t sources;
        std::vector<int32_t> used;
    };
    // Six takes cover two full turns with 4 sources and three with 3, so the wrap back to 0 is
    // seen more than once.
    const Case cases[] = {
        {4, {0, 1, 2, 0, 1, 2}},
        {3, {0, 1, 0, 1, 0, 1}},  // source 2 is never used
        {2, {0, 0, 0, 0, 0, 0}},
        {1, {0, 0, 0, 0, 0, 0}},  // (i + 1) mod 0: stays on source 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sources);
        EXPECT_EQ(Rotation(MakeJukebox(c.sources), 6), c.used);
    }
}

TEST_F(JukeboxTest, WithoutPitchSourcesAnEffectIsLoggedAndNothingPlays)
{
    Jukebox* jukebox = MakeJukebox(0);
    LogCapture log;
    // The clip table is empty here, yet nothing throws, because the missing source ends the play
    // before the name is looked up.
    EXPECT_NO_THROW(jukebox->PlayWithPitch(String::New("SoftWoosh03"), 1.0f, 1.0f));
    EXPECT_NO_THROW(jukebox->PlayTileArrival());
    EXPECT_EQ(LogCapture::CountOccurrences(log.Stop(), kJukeboxSilent), 2);
    EXPECT_EQ(jukebox->CurrentPitchSourceIndex, 0);
}

TEST_F(JukeboxTest, AnIndexOutsideTheSourcesIsARangeError)
{
    Jukebox* jukebox = MakeJukebox(3);
    // Three sources have indices 0 to 2, so 3 is the first value out of range.
    jukebox->CurrentPitchSourceIndex = 3;
    EXPECT_THROW(jukebox->TakePitchSource(), Transil::ScriptException);
}

TEST_F(JukeboxTest, TheDefaultsNameTheTileSoundsAndTheClipsAreFoundByName)
{
    Jukebox* jukebox = MakeJukebox(3);
    EXPECT_EQ(jukebox->ArriveSounds->Length(), 4);
    EXPECT_EQ(String::ToUtf8(jukebox->breakSounds->Get(3)), "RichGlassBreak2");
    EXPECT_EQ(String::ToUtf8(jukebox->RowSounds->Get(0)), "RowAhead1");
    // No clip list was assigned, yet the table exists and is empty.
    EXPECT_NE(jukebox->lookup, nullptr);
    EXPECT_EQ(jukebox->lookup->get_Count(), 0);
    // An unknown clip is named in the log, then raises from the lookup after the rotation advanced.
    LogCapture log;
    EXPECT_THROW(jukebox->PlayWithPitch(String::New("NoSuchClip"), 1, 1), Transil::ScriptException);
    EXPECT_EQ(LogCapture::CountOccurrences(log.Stop(), "Jukebox has no clip named NoSuchClip"), 1);
    // With 3 sources the index went from 0 to (0 + 1) % 2 = 1 before the lookup raised.
    EXPECT_EQ(jukebox->CurrentPitchSourceIndex, 1);
}

TEST_F(JukeboxTest, FrameDelayedBreaksPlayInTheirFrameAndDelayedPlaysWaitOnRealTime)
{
    // With no sources, each play that comes due logs exactly one line and needs no clip, which
    // makes its timing countable.
    Jukebox* jukebox = MakeJukebox(0);
    {
        LogCapture log;
        // A delay of 0 plays within the call itself; no frame is run before the log is read.
        jukebox->PlayStandardBreak(0);
        jukebox->PlayCrateBreak(0);
        EXPECT_EQ(LogCapture::CountOccurrences(log.Stop(), kJukeboxSilent), 2);
    }
    jukebox->PlayStandardBreak(3);
    // A delay of 3 stays silent in frames 1 and 2 and plays in frame 3.
    for (int frame = 1; frame <= 3; ++frame) {
        LogCapture log;
        Frame();
        EXPECT_EQ(LogCapture::CountOccurrences(log.Stop(), kJukeboxSilent), frame == 3 ? 1 : 0) << frame;
    }
    // Scaled time stands still from here on, so only a wait on real time can finish.
    VexilEngine::Time::set_timeScale(0.0f);
    jukebox->PlayDelayed(String::New("TileHit1"), 1.0f, 0.2f);
    LogCapture log;
    // Three frames of 0.05 s make 0.15 s, short of the 0.2 s delay. The two frames further down
    // bring it to 0.25 s, and the effect plays once.
    Frames(3, 0.05);
    EXPECT_EQ(LogCapture::CountOccurrences(log.Stop(), kJukeboxSilent), 0);
    LogCapture later;
    Frames(2, 0.05);
    EXPECT_EQ(LogCapture::CountOccurrences(later.Stop(), kJukeboxSilent), 1);
}

TEST_F(JukeboxTest, NewSettingsHoldTheDefaultVolumes)
{
    // Cleared first so that settings cached earlier cannot answer for the defaults, and again at
    // the end so that these do not reach later tests.
    Game::SaveGameManager::cachedGameSettings = nullptr;
    Game::GameSettings* settings = Game::SaveGameManager::GetGameSettings();
    EXPECT_EQ(settings->SoundVolume, 1.0f);
    EXPECT_EQ(settings->MusicVolume, 0.7f);
    // A second call returns the same object, so a change made through one caller is seen by the
    // others.
    EXPECT_EQ(Game::SaveGameManager::GetGameSettings(), settings);
    Game::SaveGameManager::cachedGameSettings = nullptr;
}
