#pragma once
// The reward screen of the run's end: the completed quests shown one after another, each by a staged sequence of
// its type (the treasure chest slid open spilling its currency, the captured monster behind two bursting doors
// paying its extras, the artifact crate tapped until it breaks, the rescued character walking on, speaking and
// walking off), a quest card sliding past as a reminder; the bottom button reads "Next\nReward" while quests wait
// and "Return\nHome" for the last, which records the run's time, saves and loads the hub. Only the treasure and
// capture sequences pay, each piece credited and saved at once.
#include "Game/Framework/GameEnums.h"
#include "Game/Framework/Quest.h"

#include "Packages/DistanceFieldText/SdfTextMesh.h"
#include "Packages/SpriteToolkit/Sprite.h"
#include "Packages/SpriteToolkit/SpriteAnimation.h"

#include "Runtime/ScriptingAPI/EngineObjects.h"
#include "Runtime/ScriptingAPI/ParticleAPI.h"

#include "Platform/Transil/ClassRecord.h"
#include "Platform/Transil/Collections.h"
#include "Platform/Transil/Coroutine.h"

#include <utility>
#include <vector>

namespace Game {

struct EventArgs;
struct FingerTappable;
struct SingleQuestPanel;
struct TreasureUnlockBar;

struct RewardAnimationScreen : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(RewardAnimationScreen);
    TRANSIL_DECLARE_FIELD(SpriteToolkit::sk2dSprite*, rewardSprite, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SdfText::SdfTextMesh*, rewardName, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SpriteToolkit::sk2dSpriteAnimator*, rescuedSprite, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SpriteToolkit::sk2dSprite*, rescuedPlatform, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SdfText::SdfTextMesh*, rewardText, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(FingerTappable*, returnHomeButton, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::GameObject*, cubeBase, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::GameObject*, theCube, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Transil::List<Quest*>*, rewardList, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Transil::Array<Transil::String*>*, RescueTexts, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(TreasureUnlockBar*, treasureUnlockPrefab, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SingleQuestPanel*, ReminderPanel, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Vector3, initialRewardSpritePos, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Vector3, initialRewardNamePos, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Vector3, initialRescueSpritePos, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Vector3, initialRescuePlatformPos, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Vector3, initialRewardTextPos, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Vector3, initialReturnHomeButtonPos, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Quest*, currentQuest, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SpriteToolkit::sk2dSprite*, LeftSiding, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SpriteToolkit::sk2dSprite*, RightSiding, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::GameObject*, SidingParent, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::ParticleSystem*, SidingOpenParticles, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, mobHack, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, currentPoints, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, pointsToReveal, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, revealing, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::ParticleSystem*, crateDestroyParticles, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::GameObject*, fracturedPrefab, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, doingTransition, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, offscreenAmount, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(int32_t, sayEvery, .Flags(Transil::kFieldPublic));

    void Ctor();
    void Start();
    // Upright: the reward line centred on its place, wrapping within the view.
    void FitTextToView();
    void Update() {}
    void DoReward(Quest* quest);
    void ResetPositions();
    void returnHomeButton_OnTap(Transil::Object* sender, EventArgs* e);
    void RewardAnimationScreen_OnTap(Transil::Object* sender, EventArgs* e);
    void unlockbar_SlideComplete(Transil::Object* sender, EventArgs* e);
    // Destroys the carrier of every dungeon token in the scene.
    static void PurgeDungeonToken();
    // The points of one crate tap (3, 5 or 8), its shakes and sounds, and the break past pointsToReveal.
    void DoPowerup();
    // The burst of the capture's doors by the particle setting: 16, 28, else 40.
    static int32_t CaptureBurstSize(int32_t particleSetting);
    // The treasure's pieces before the shuffle: gold in 4 to 7, power and thought in 2 to 4, each A / (n x r)
    // truncated with r drawn from 0.7 to 1.3; dust in pieces of 1.
    static std::vector<std::pair<CurrencyType, int32_t>> TreasurePieces(CurrencyRewards* rewards);

    Transil::Enumerator DoTreasure();
    Transil::Enumerator DoTreasureHandling();
    Transil::Enumerator DoMob(Quest* quest);
    Transil::Enumerator DoArtifact();
    Transil::Enumerator DoRescue(Transil::String* characterName);
    Transil::Enumerator DoWords(float initialDelay);
    Transil::Enumerator DoReminderTween();
    Transil::Enumerator RevealText(Transil::String* text);
    Transil::Enumerator DoJump(SpriteToolkit::sk2dSpriteAnimator* sprite);

private:
    // One piece paid: the notification under the parent, the bar's flash, the credit and the save.
    void PayPiece(VexilEngine::Transform* parent, CurrencyType currency, int32_t amount, int32_t shown,
                  VexilEngine::Vector3 at, bool bigDust);
    void SetButtonLabel(const char* text);
};

}  // namespace Game
