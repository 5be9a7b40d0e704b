#include "Tools/PlayThrough/PlayThroughEngine.h"

#include "Runtime/Animation/AnimationRegistration.h"
#include "Runtime/Animator/AnimatorRegistration.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioModuleRegistration.h"
#include "Runtime/Audio/OfflineAudioRecorder.h"
#include "Runtime/Canvas/UIModule.h"
#include "Runtime/Foundation/CommandLine.h"
#include "Runtime/Foundation/JobScheduler.h"
#include "Runtime/Foundation/PathUtilities.h"
#include "Runtime/GraphicsDevice/QualitySettings.h"
#include "Runtime/ImmediateGUI/ImmediateGUIModule.h"
#include "Runtime/Objects/ScriptingBridge.h"
#include "Runtime/Lighting/LightingModule.h"
#include "Runtime/Particles/ParticlesModule.h"
#include "Runtime/Persistence/AsyncOperation.h"
#include "Runtime/Persistence/PersistentManager.h"
#include "Runtime/Persistence/PreloadManager.h"
#include "Runtime/Physics/PhysicsRegistration.h"
#include "Runtime/Physics2D/Physics2DRegistration.h"
#include "Runtime/Platform/iOS/EntryPointForwards.h"
#include "Runtime/Platform/iOS/TouchScript.h"
#include "Runtime/Platform/iOS/TouchTable.h"
#include "Runtime/Player/HeadlessKeyboard.h"
#include "Runtime/Player/LevelLoading.h"
#include "Runtime/Player/PlayerClockHooks.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Player/PlayerScreenHooks.h"
#include "Runtime/Player/PlayerStartup.h"
#include "Runtime/Player/ScreenManager.h"
#include "Runtime/Rendering/CameraManager.h"
#include "Runtime/Rendering/RuntimeRegistration.h"
#include "Runtime/ScriptingBindings/ScriptingBindings.h"
#include "Runtime/Text/TextRenderingModule.h"

#include "Tools/PlayThrough/Bot/PlayBot.h"

#include <chrono>
#include <thread>

#include "Runtime/Objects/InstanceID.h"
#include "Runtime/Objects/InstanceIDMap.h"

#include "Platform/Transil/Heap.h"

namespace {

constexpr double kPlayThroughFrameSeconds = 1.0 / 60.0;

double s_PlayThroughTime = 0.0;
double PlayThroughTimeSinceStartup() { return s_PlayThroughTime; }

int s_PlayThroughWidth = 1136;
int s_PlayThroughHeight = 640;
int PlayThroughScreenWidth() { return s_PlayThroughWidth; }
int PlayThroughScreenHeight() { return s_PlayThroughHeight; }

}  // namespace

bool StartPlayThroughEngine(const ProgramOptions& options, const std::vector<const char*>& commandLine,
                            bool skipLessons, bool (*startGraphicsDevice)())
{
    if (options.screenWidth > 0) {
        s_PlayThroughWidth = options.screenWidth;
        s_PlayThroughHeight = options.screenHeight;
    }
    SetPlayerClockHooks({.getTimeSinceStartup = &PlayThroughTimeSinceStartup});
    ApplyProgramRunOptions(options);
    SetFirstLevelRequest(options.level);
    if (options.workers >= 0)
        SetDefaultJobWorkerCount(options.workers);

    RegisterQualitySettingsClassLifecycle();
    RegisterRuntimeClassLifecycles();
    RegisterPhysicsClassLifecycles();
    RegisterPhysics2DModule();
    InstallRuntimeHooks();
    RegisterAudioModule();
    RegisterAnimationClassLifecycles();
    RegisterAnimatorClassLifecycles();
    RegisterParticlesModule();
    RegisterLightingModule();
    RegisterTextRenderingModule();
    RegisterUIModule();
    RegisterImmediateGUIModule();
    // Silent, unless the caller records the mix (OfflineAudioRecorder, pulled after each frame).
    if (options.audioOut.empty())
        AudioManager::SetRequestedOutput(AudioKit::AUDIOKIT_OUTPUTTYPE_NOSOUND);
    else
        OfflineAudioRecorder::RequestOfflineOutput();
    EnginePreInit();
    ParseCommandLine(int(commandLine.size()), const_cast<char**>(commandLine.data()));
    RegisterHeadlessKeyboardInternalCalls();
    SetInternalCallRegistrationList(&RegisterScriptingBindings);
    if (!ScriptingRuntimeInitialize()) {
        EnginePostCleanup();
        return false;
    }
    Game::PlayBot::SkipLessons(skipLessons);
    const std::string bundle = options.bundle;
    if (!PlayerInitEngineNoGraphics(JoinPath(bundle, "Data"), bundle) ||
        (startGraphicsDevice != nullptr && !startGraphicsDevice()) || !PlayerInitEngineGraphics()) {
        if (GetPersistentManagerPtr() != nullptr)
            PlayerCleanup(true);
        else
            ScriptingRuntimeShutdown();
        EnginePostCleanup();
        return false;
    }
    SetPlayerScreenHooks({.screenWidth = &PlayThroughScreenWidth, .screenHeight = &PlayThroughScreenHeight});
    // The scripts' Screen is the touches' screen: a device's screen manager has its screen's size.
    if (ScreenManager* screen = GetScreenManagerPtr())
        screen->SetSize(float(s_PlayThroughWidth), float(s_PlayThroughHeight));
    if (!LoadFirstLevel()) {
        PlayerCleanup(true);
        EnginePostCleanup();
        return false;
    }
    // The cameras take the driver's screen, so that a touch's pixel and a camera's ray meet as on a device.
    if (CameraManager* cameras = GetCameraManagerPtr())
        cameras->SetWindowRect(Rectf(0.0f, 0.0f, float(s_PlayThroughWidth), float(s_PlayThroughHeight)));
    InitializeInput();
    EmulateMouseWithScriptedTouches();
    QueueTouchScriptEvents({});

    return true;
}

void PlayThroughFrame(bool skipDrawing)
{
    s_PlayThroughTime += kPlayThroughFrameSeconds;
    FeedTouchScriptFrame();
    AdvanceTouchFrame();
    // Loads settle around the frame, whatever the loading thread's speed: two runs load in the same frames.
    PreloadManager::Instance().SettleForFrame(false);
    PlayerLoop(skipDrawing, true, nullptr);
    PreloadManager::Instance().SettleForFrame(true);
}

bool PlayThroughQueueMove(const Game::PlayBot::BotMove& move)
{
    if (TouchScriptHasPendingEvents())
        return false;
    std::vector<TouchScriptEvent> events;
    for (const Game::PlayBot::BotTouch& touch : move.touches)
        events.push_back({touch.frame, touch.finger, TouchPhase(int(touch.phase)), double(touch.x), double(touch.y)});
    QueueTouchScriptEvents(events);
    return true;
}

bool PlayThroughQueueBotMove(int dragFrames, std::string& what)
{
    if (TouchScriptHasPendingEvents())
        return false;
    Game::PlayBot::BotMove move;
    if (!Game::PlayBot::PlanSpellTap(move) && !Game::PlayBot::PlanBoardMove(dragFrames, move))
        return false;
    PlayThroughQueueMove(move);
    what = move.what;
    return true;
}

void PlayThroughObjectCounts(size_t& objects, size_t& scriptHeapBytes)
{
    // A finalized object's memory is reclaimed by the collection after its finalizer ran, and a finalizer may let
    // go of more: the bytes in use are read once a further collection finds nothing more to finalize.
    for (int round = 0; round < 4; ++round) {
        Transil::Heap::Collect();
        if (Transil::Heap::RunPendingFinalizers() == 0)
            break;
    }
    const InstanceIDMap* map = GetInstanceIDMap();
    objects = map != nullptr ? map->Size() : 0;
    // The reachable objects' bytes, not the blocks in use: how the survivors spread over the blocks changes from
    // run to run by a tenth of the heap.
    scriptHeapBytes = Transil::Heap::ReachableBytes();
}

void StopPlayThroughEngine()
{
    ClearTouchScript();
    ShutdownInput();
    PlayerCleanup(true);
    EnginePostCleanup();
}
