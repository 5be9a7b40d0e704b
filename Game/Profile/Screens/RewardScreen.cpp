/*
 * Shows a run's quest rewards one after another and then loads the Overworld level. Start takes
 * the first quest off rewardList and DoReward moves the parts off screen and starts the coroutine
 * for the quest's type; each tap on the button takes the next quest until the list is empty. Most
 * moves are relative, so order matters: Start records the home positions, DoReward offsets the
 * parts, the coroutines undo the offsets, and ResetPositions must run before another DoReward.
 * Treasure waits for the unlock bar's SlideComplete and Artifact for the player's taps. PayPiece
 * hands out currency while the show is running.
 */
#include "Game/Profile/Screens/RewardScreen.h"

#include "Game/Framework/Curves.h"
#include "Game/Framework/DungeonModel.h"
#include "Game/Framework/DungeonToken.h"
#include "Game/Framework/Fades.h"
#include "Game/Framework/FingerTappable.h"
#include "Game/Framework/GameEnums.h"
#include "Game/Framework/GameEvents.h"
#include "Game/Framework/Helpers.h"
#include "Game/Framework/ItemNotification.h"
#include "Game/Framework/Jukebox.h"
#include "Game/Framework/PlayerBar.h"
#include "Game/Framework/PrefabManager.h"
#include "Game/Framework/Quest.h"
#include "Game/Framework/RollChart.h"
#include "Game/Framework/ScreenLayout.h"
#include "Game/Framework/Shakes.h"
#include "Game/Profile/Player/TreasureUnlockBar.h"
#include "Game/Profile/Saves/SaveGameManager.h"
#include "Game/Profile/Screens/QuestPanels.h"
#include "Game/Profile/Screens/Typewriter.h"
#include "Game/Profile/ThePlayer.h"

#include "Packages/DistanceFieldText/SdfTextMesh.h"
#include "Packages/DistanceFieldText/TextContainer.h"
#include "Packages/Tween/ComponentTweens/HashTween.h"

#include "Runtime/ScriptingAPI/AnimationAPI.h"
#include "Runtime/ScriptingAPI/ApplicationClasses.h"
#include "Runtime/ScriptingAPI/InputClasses.h"
#include "Runtime/ScriptingAPI/PhysicsAPI.h"
#include "Runtime/ScriptingAPI/RenderingObjects.h"
#include "Runtime/ScriptingAPI/YieldInstructions.h"

#include "Platform/Transil/CoreClasses.h"
#include "Platform/Transil/String.h"

#include <algorithm>
#include <string>

using Packages::EaseType;
using Packages::HashTween;
using Transil::BoxValue;
using Transil::String;
using VexilEngine::Color;
using VexilEngine::GameObject;
using VexilEngine::Object;
using VexilEngine::Vector3;

namespace Game {

TRANSIL_DEFINE_CLASS(RewardAnimationScreen, "", "RewardAnimationScreen", "Game", VexilEngine::TransilBehaviour)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(Update);
    TRANSIL_METHOD(DoReward);
    TRANSIL_METHOD(ResetPositions);
    TRANSIL_METHOD(returnHomeButton_OnTap);
    TRANSIL_METHOD(RewardAnimationScreen_OnTap);
    TRANSIL_METHOD(unlockbar_SlideComplete);
    TRANSIL_METHOD(PurgeDungeonToken);
}

namespace {

String* RewardKey(const char* key) { return String::New(key); }

// Without a jukebox the clip is skipped and the sequence keeps its timing, so callers need no
// check of their own.
void RewardPlay(const char* clip, float volume, float pitch = 1.0f)
{
    if (Jukebox* jukebox = Jukebox::Get(); Object::op_Implicit(jukebox))
        jukebox->PlayWithPitch(String::New(clip), volume, pitch);
}

Transil::Object* RewardWait(float seconds) { return Transil::New<VexilEngine::WaitForSeconds>(seconds); }

// Moves a part at once, relative to where it stands now. Calls add up: each offset has to be
// undone by an equal one, by a slide or by ResetPositions. A missing part is skipped.
void RewardNudgeY(VexilEngine::Component* part, float y)
{
    if (!Object::op_Implicit(part))
        return;
    VexilEngine::Transform* t = part->get_transform();
    Vector3 p = t->get_localPosition();
    p.y += y;
    t->set_localPosition(p);
}

// Moves the part by y in local space, easing out past its goal.
void RewardSlideY(VexilEngine::Component* part, float y, float delay = 0.0f)
{
    HashTween::MoveBy(
        part->get_gameObject(),
        HashTween::HashOf(RewardKey("y"), BoxValue(y), RewardKey("time"), BoxValue(0.5f), RewardKey("delay"),
                          BoxValue(delay), RewardKey("easetype"), BoxValue(EaseType::easeOutBack)));
}

void RewardCameraShake(Vector3 amount, float seconds, JuicePriority priority, bool punch)
{
    if (Shaker* shaker = Shaker::Get(); Object::op_Implicit(shaker))
        shaker->RequestCameraShake(amount, seconds, priority, punch);
}

// The goal is a local position, not an offset as in RewardSlideY, so the end point does not depend
// on where the part starts.
void RewardMoveLocal(VexilEngine::Component* part, Vector3 to, float seconds, EaseType ease)
{
    HashTween::MoveTo(part->get_gameObject(),
                      HashTween::HashOf(RewardKey("position"), BoxValue(to), RewardKey("islocal"), BoxValue(true),
                                        RewardKey("time"), BoxValue(seconds), RewardKey("easetype"), BoxValue(ease)));
}

}  // namespace

void RewardAnimationScreen::Ctor()
{
    pointsToReveal = 50.0f;
    offscreenAmount = 10.0f;
    sayEvery = 2;
}

void RewardAnimationScreen::Start()
{
    // The list must hold at least one quest when the screen starts. The quest is removed before
    // DoReward runs, because DoReward reads the remaining count to label the button.
    Quest* first = rewardList->get_Item(0);
    rewardList->RemoveAt(0);
    returnHomeButton->add_OnTap(
        Transil::NewDelegate<EventHandler, &RewardAnimationScreen::returnHomeButton_OnTap>(this));
    // The home positions must be recorded before DoReward shifts the parts; ResetPositions
    // restores exactly these values between rewards.
    initialRewardSpritePos = rewardSprite->get_transform()->get_localPosition();
    initialRewardNamePos = rewardName->get_transform()->get_localPosition();
    initialRescueSpritePos = rescuedSprite->get_transform()->get_localPosition();
    initialRescuePlatformPos = rescuedPlatform->get_transform()->get_localPosition();
    initialRewardTextPos = rewardText->get_transform()->get_localPosition();
    initialReturnHomeButtonPos = returnHomeButton->get_transform()->get_localPosition();
    // Measured here while the text still stands at its home position, before DoReward moves it
    // away.
    if (ScreenLayout::Portrait())
        FitTextToView();
    DoReward(first);
}

void RewardAnimationScreen::FitTextToView()
{
    // Upright the screen is narrower than the keepers' longer lines, which ran past its right edge: the line is
    // centred on its place and wraps within the view there.
    if (!Object::op_Implicit(rewardText))
        return;
    VexilEngine::Camera* camera = CameraDrawingLayer(rewardText->get_gameObject()->get_layer(), false);
    SdfText::TextContainer* box = rewardText->get_textContainer();
    const float scale = rewardText->get_transform()->get_lossyScale().x;
    if (!Object::op_Implicit(camera) || !Object::op_Implicit(box) || scale <= 0.0f)
        return;
    const Vector3 at = rewardText->get_transform()->get_position();
    const ViewSpan view = CameraViewSpanAt(camera, at);
    // The nearer screen edge decides, so text centred on this point fits on both sides, with a
    // tenth of that distance left as margin.
    const float half = std::min(at.x - view.left, view.right - at.x) * 0.9f;
    if (half <= 0.0f)
        return;
    // The width is in the text's local units, so the world width is divided by the scale. With the
    // text at 0, a view from -5 to 5 and a scale of 0.5, half is 4.5 and the width is 9 / 0.5 =
    // 18.
    box->set_width(2.0f * half / scale);
    rewardText->set_alignment(SdfText::TextAlignmentOptions::Center);
    rewardText->set_enableWordWrapping(true);
}

void RewardAnimationScreen::SetButtonLabel(const char* text)
{
    if (auto* label = returnHomeButton->GetComponentInChildren<SdfText::SdfTextMesh>(); Object::op_Implicit(label))
        label->set_text(String::New(text));
}

// Expects the parts at their home positions: a second call without ResetPositions would leave them
// 20 units away instead of 10, and the coroutines bring back only 10. The type is checked before
// anything moves, so an unknown one raises with the screen unchanged.
void RewardAnimationScreen::DoReward(Quest* quest)
{
    const QuestType type = quest->questType;
    if (type != QuestType::Capture && type != QuestType::Rescue && type != QuestType::Artifact &&
        type != QuestType::Treasure)
        Transil::Raise<Transil::Exception>(
            ("Didnt recognise reward type: " + std::to_string(int32_t(type)) + "- Bugging out").c_str());
    ReminderPanel->ShowQuestStats(quest);
    // Must follow ShowQuestStats, which gives the title's gradient and the icon opaque colours;
    // the other way round, parts of the card would show before DoReminderTween fades it in.
    ReminderPanel->FadeElementsTo(0.0f);
    currentQuest = quest;
    RewardNudgeY(rewardSprite, offscreenAmount);
    RewardNudgeY(rewardName, offscreenAmount);
    RewardNudgeY(rescuedSprite, offscreenAmount);
    RewardNudgeY(rescuedPlatform, offscreenAmount);
    RewardNudgeY(rewardText, offscreenAmount);
    // The button's offset is a literal, matched by the literal 10 in each slide that brings it
    // back. A change to offscreenAmount does not affect it.
    RewardNudgeY(returnHomeButton, -10.0f);
    // The shown quest is already off the list, so a count above 0 means another reward is waiting.
    SetButtonLabel(rewardList->get_Count() > 0 ? "Next\nReward" : "Return\nHome");
    switch (quest->questType) {
    case QuestType::Capture:
        rewardName->set_color(Color::get_green());
        rewardName->set_text(quest->UnlockInformation);
        rewardText->set_text(String::New("Capture Complete!"));
        rewardSprite->set_scale({2.0f, 2.0f, 2.0f});
        rewardSprite->SetSpriteByName(quest->RewardSprite);
        mobHack = true;
        StartCoroutine(DoMob(quest));
        return;
    case QuestType::Rescue:
        rewardName->set_color(Color::get_white());
        rewardName->set_text(String::Concat(quest->UnlockInformation, String::New(" Rescued!")));
        // The reward text holds several spoken lines parted by '|': "A|B" becomes two, which
        // DoRescue types out in turn.
        RescueTexts = quest->RewardText->Split(u'|');
        StartCoroutine(DoRescue(quest->UnlockInformation));
        return;
    case QuestType::Artifact:
        rewardName->set_color(Color::get_yellow());
        rewardName->set_text(quest->UnlockInformation);
        rewardText->set_text(quest->RewardText);
        rewardSprite->set_scale({6.0f, 6.0f, 6.0f});
        rewardSprite->SetSpriteByName(quest->RewardSprite);
        mobHack = false;
        StartCoroutine(DoArtifact());
        return;
    case QuestType::Treasure: {
        rewardName->set_color(Color::get_green());
        rewardName->set_text(String::New(""));
        rewardSprite->set_scale({6.0f, 6.0f, 6.0f});
        rewardSprite->SetSpriteByName(String::New("LargeChest_Closed"));
        // Undoes the shift made above. The chest does not slide in: it waits at its home position
        // with alpha 0 until DoTreasure fades it in.
        RewardNudgeY(rewardSprite, -offscreenAmount);
        Color c = rewardSprite->get_color();
        c.a = 0.0f;
        rewardSprite->set_color(c);
        StartCoroutine(DoTreasure());
        return;
    }
    }
}

// Puts back what the previous reward moved, whichever type it was. The sidings return to the open
// places DoMob starts from, and the reminder card returns from the drop DoReminderTween gave it.
void RewardAnimationScreen::ResetPositions()
{
    rewardSprite->get_transform()->set_localPosition(initialRewardSpritePos);
    rewardName->get_transform()->set_localPosition(initialRewardNamePos);
    rescuedSprite->get_transform()->set_localPosition(initialRescueSpritePos);
    rescuedPlatform->get_transform()->set_localPosition(initialRescuePlatformPos);
    rewardText->get_transform()->set_localPosition(initialRewardTextPos);
    returnHomeButton->get_transform()->set_localPosition(initialReturnHomeButtonPos);
    LeftSiding->get_transform()->set_localPosition({-8.0f, 0.0f, 0.0f});
    RightSiding->get_transform()->set_localPosition({8.0f, 0.0f, 0.0f});
    SidingParent->get_transform()->set_localScale({1.0f, 1.0f, 1.0f});
    ReminderPanel->get_transform()->set_localPosition({0.0f, 0.0f, -5.0f});
}

// Shows the quest's card at the start of every reward. It runs beside the calling coroutine, which
// waits 1 s and goes on while the card is leaving.
Transil::Enumerator RewardAnimationScreen::DoReminderTween()
{
    // The move is started first and eases in, so most of the travel comes late. The fades take
    // about 0.1 + 1.0 + 0.3 = 1.4 s, so the card is transparent before the 1.6 s move ends.
    HashTween::MoveBy(ReminderPanel->get_gameObject(),
                      HashTween::HashOf(RewardKey("amount"), BoxValue(Vector3{0.0f, -10.0f, 0.0f}), RewardKey("time"),
                                        BoxValue(1.6f), RewardKey("easetype"), BoxValue(EaseType::easeInElastic)));
    for (float t = 0.0f; t < 0.1f; t += VexilEngine::Time::get_deltaTime()) {
        ReminderPanel->FadeElementsTo(Curves::easeOutSine(0.0f, 1.0f, t / 0.1f));
        co_yield nullptr;
    }
    // The loop stops at the first frame past 0.1 s and may not have reached full alpha, so the end
    // value is set outright. The fade-out below ends the same way.
    ReminderPanel->FadeElementsTo(1.0f);
    co_yield RewardWait(1.0f);
    for (float t = 0.0f; t < 0.3f; t += VexilEngine::Time::get_deltaTime()) {
        ReminderPanel->FadeElementsTo(Curves::easeInSine(1.0f, 0.0f, t / 0.3f));
        co_yield nullptr;
    }
    ReminderPanel->FadeElementsTo(0.0f);
}

// Splits the rewards into the pieces that fly out of the chest. Currencies missing from the
// rewards give none. The result is grouped by currency; DoTreasureHandling shuffles it.
std::vector<std::pair<CurrencyType, int32_t>> RewardAnimationScreen::TreasurePieces(CurrencyRewards* rewards)
{
    std::vector<std::pair<CurrencyType, int32_t>> pieces;
    for (CurrencyType currency : {CurrencyType::Gold, CurrencyType::Power, CurrencyType::Thought, CurrencyType::Dust}) {
        int32_t amount = 0;
        if (!rewards->TryGetValue(currency, amount))
            continue;
        int32_t n = amount;
        if (currency == CurrencyType::Gold)
            n = VexilEngine::Random::Range(4, 8);
        else if (currency != CurrencyType::Dust)
            n = VexilEngine::Random::Range(2, 5);
        for (int32_t i = 0; i < n; ++i) {
            const float r = VexilEngine::Random::Range(0.7f, 1.3f);
            // Each piece rolls its own r, so sizes vary and the sum is only near the amount. For
            // 100 gold in 5 pieces, r = 0.8 gives 100 / 4 = 25 and r = 1.25 gives 100 / 6.25 = 16;
            // fractions are cut off. Dust is exact: 3 dust make three pieces of 1.
            pieces.emplace_back(currency, currency == CurrencyType::Dust ? 1 : int32_t(float(amount) / (float(n) * r)));
        }
    }
    return pieces;
}

// Shows one payment and books it. The notice and the bar's flash are optional, and without them
// the currency is still added; ThePlayer must exist. The value shown counts the notices before
// this one and spreads them in depth.
void RewardAnimationScreen::PayPiece(VexilEngine::Transform* parent, CurrencyType currency, int32_t amount,
                                     int32_t shown, Vector3 at, bool bigDust)
{
    if (PrefabManager* prefabs = PrefabManager::Get();
        Object::op_Implicit(prefabs) && Object::op_Implicit(prefabs->ItemNotificationPrefab)) {
        auto* notice = Object::Instantiate<ItemNotification>(prefabs->ItemNotificationPrefab);
        VexilEngine::Transform* placed = notice->get_transform();
        // The prize's transform carries its atlas's texel scale and stands at its picture's lower left corner:
        // the notice is placed from the picture's middle, and placed and sized in the screen's units.
        const float screenScale = get_transform()->get_lossyScale().x;
        // The notice becomes a child of the prize and would take on its scale, so
        // ScaleExaggeration is divided by this ratio. With a prize scale of 6 and a screen scale
        // of 2 the ratio is 3, and a plain notice gets 1/3, big dust 2/3.
        const float texels = parent->get_lossyScale().x / screenScale;
        Vector3 middle = parent->get_position();
        if (auto* renderer = parent->GetComponent<VexilEngine::Renderer>(); Object::op_Implicit(renderer))
            middle = renderer->get_bounds().get_center();
        placed->set_parent(parent);
        placed->set_position(Vector3::op_Addition(middle, Vector3::op_Multiply(at, screenScale)));
        // Each further notice is placed 0.1 deeper along z, -1.0 for the first and -1.3 for the
        // fourth, so overlapping ones do not share a depth.
        placed->Translate(Vector3{0.0f, 0.0f, -1.0f - 0.1f * float(shown)});
        notice->ScaleExaggeration = (currency == CurrencyType::Dust && bigDust ? 2.0f : 1.0f) / texels;
        notice->GoWith(currency, amount);
    }
    VexilEngine::Debug::Log(
        String::Concat(String::New("Reward paid: " + std::to_string(amount) + " "),
                       Transil::EnumToString(Transil::ClassOf<CurrencyType>(), int64_t(currency), u"G", 1)));
    if (PlayerBar* bar = PlayerBar::Get(); Object::op_Implicit(bar))
        bar->FlashCurrency(currency);
    ThePlayer* player = ThePlayer::Get();
    player->AddCurrency(currency, amount, false);
    // Each piece is saved as it is paid: a run stopped before "Return Home" keeps it.
    player->Flush();
}

// Brings in the chest and the unlock bar, then ends. The rest of the reward runs from the bar's
// SlideComplete, so nothing is paid until the slide is done.
Transil::Enumerator RewardAnimationScreen::DoTreasure()
{
    StartCoroutine(DoReminderTween());
    co_yield RewardWait(1.0f);
    auto* fade = rewardSprite->get_gameObject()->AddComponent<FadeSprite>();
    fade->spriteToFade = rewardSprite;
    fade->SetParams(0.0f, 1.0f, 0.2f);
    auto* bar = Object::Instantiate<TreasureUnlockBar>(treasureUnlockPrefab);
    // The parent comes first, because the position and scale set below are local to it.
    bar->get_transform()->set_parent(get_transform());
    bar->get_transform()->set_localPosition({1.5f, -2.2f, -10.0f});
    bar->get_transform()->set_localScale({1.0f, 0.00001f, 1.0f});
    bar->add_SlideComplete(Transil::NewDelegate<EventHandler, &RewardAnimationScreen::unlockbar_SlideComplete>(this));
}

void RewardAnimationScreen::unlockbar_SlideComplete(Transil::Object*, EventArgs*)
{
    StartCoroutine(DoTreasureHandling());
}

// Opens the chest and pays the pieces one by one in shuffled order. The return button comes up
// after the last piece, so the player cannot move on while the chest is still paying.
Transil::Enumerator RewardAnimationScreen::DoTreasureHandling()
{
    RewardPlay("KeyOpen2", 0.6f);
    rewardSprite->SetSpriteByName(String::New("LargeChest_Open"));
    co_yield RewardWait(0.3f);
    auto* schedule = Transil::List<Tuple<CurrencyType, int32_t>>::New();
    for (const auto& [currency, amount] : TreasurePieces(currentQuest->GetAdditionalRewards()))
        schedule->Add(Tuple<CurrencyType, int32_t>{currency, amount});
    // The shuffle is drained into a plain vector before the first payment, so the loop below,
    // which spans many frames, does not depend on the enumerator.
    std::vector<std::pair<CurrencyType, int32_t>> order;
    Transil::IEnumerator* shuffled = Shuffle<Tuple<CurrencyType, int32_t>>(schedule);
    while (shuffled->MoveNext()) {
        auto piece = Transil::UnboxValue<Tuple<CurrencyType, int32_t>>(shuffled->get_Current());
        order.emplace_back(piece.First, piece.Second);
    }
    float pitch = 1.0f;
    int32_t shown = 0;
    for (const auto& [currency, amount] : order) {
        if (currency == CurrencyType::Dust) {
            RewardPlay("DustGet", 1.0f);
        } else {
            RewardPlay("ChestLoot", 1.0f, pitch);
            // Each loot sound is a little higher than the last: 1.0, 1.08, 1.16. Dust has its own
            // clip and leaves the pitch alone, so it does not break the climb.
            pitch += 0.08f;
        }
        if (Shaker* shaker = Shaker::Get(); Object::op_Implicit(shaker))
            shaker->RequestObjectShake(rewardSprite->get_gameObject(), shaker->XY * 0.1f,
                                       VexilEngine::Random::Range(0.15f, 0.25f), JuicePriority::Important, false);
        PayPiece(rewardSprite->get_transform(), currency, amount, shown,
                 {VexilEngine::Random::Range(-0.8f, 0.8f), VexilEngine::Random::Range(0.4f, 1.4f), -1.0f}, true);
        ++shown;
        co_yield RewardWait(VexilEngine::Random::Range(0.15f, 0.4f));
    }
    co_yield RewardWait(0.2f);
    RewardSlideY(returnHomeButton, 10.0f);
}

// Scales the burst of 40 by the particle setting: 0 gives 16, 1 gives 28, and any other value the
// full 40.
int32_t RewardAnimationScreen::CaptureBurstSize(int32_t particleSetting)
{
    if (particleSetting == 0)
        return int32_t(40 * 0.4f);
    if (particleSetting == 1)
        return int32_t(40 * 0.7f);
    return 40;
}

// Shuts the sidings, lets something knock behind them, then opens them on the captured prize. The
// quest comes as a parameter, so the payments at the end do not depend on currentQuest.
Transil::Enumerator RewardAnimationScreen::DoMob(Quest* quest)
{
    LeftSiding->get_transform()->set_localPosition({-8.0f, 0.0f, 0.0f});
    RightSiding->get_transform()->set_localPosition({8.0f, 0.0f, 0.0f});
    StartCoroutine(DoReminderTween());
    co_yield RewardWait(1.0f);
    RewardPlay("RevealerTweenIn", 0.8f);
    RewardMoveLocal(LeftSiding, {0.0f, 0.0f, 0.0f}, 0.9f, EaseType::easeOutBounce);
    RewardMoveLocal(RightSiding, {0.0f, 0.0f, 0.0f}, 0.9f, EaseType::easeOutBounce);
    co_yield RewardWait(0.9f);
    co_yield RewardWait(1.0f);
    const int32_t knocks = VexilEngine::Random::Range(4, 6);
    for (int32_t k = 0; k < knocks; ++k) {
        // One roll sets how hard a knock is, so picture and sound agree: at s = 0.6 the sidings
        // punch and shake by 0.3 and the hit plays at volume 0.7.
        const float s = VexilEngine::Random::Range(0.4f, 0.8f);
        HashTween::PunchScale(SidingParent,
                              HashTween::HashOf(RewardKey("amount"), BoxValue(Vector3{s / 2, s / 2, 1.0f}),
                                                RewardKey("time"), BoxValue(0.3f)));
        RewardPlay("RevealerHit", s + 0.1f, VexilEngine::Random::Range(0.9f, 1.1f));
        HashTween::ShakePosition(
            SidingParent, HashTween::HashOf(RewardKey("islocal"), BoxValue(true), RewardKey("amount"),
                                            BoxValue(Vector3{s / 2, s / 2, 1.0f}), RewardKey("time"), BoxValue(0.3f)));
        // About three knocks in ten also shake the camera.
        if (VexilEngine::Random::Range(1, 100) > 70)
            RewardCameraShake({s, s, 0.0f}, 0.3f, JuicePriority::VeryImportant, false);
        co_yield RewardWait(VexilEngine::Random::Range(0.3f, 0.5f));
    }
    co_yield RewardWait(0.3f);
    RewardPlay("RevealerOpen", 1.0f);
    HashTween::PunchScale(SidingParent, HashTween::HashOf(RewardKey("amount"), BoxValue(Vector3{0.4f, 0.4f, 1.8f}),
                                                          RewardKey("time"), BoxValue(0.6f)));
    HashTween::ShakePosition(
        SidingParent, HashTween::HashOf(RewardKey("amount"), BoxValue(Vector3{0.6f, 0.6f, 0.6f}), RewardKey("islocal"),
                                        BoxValue(true), RewardKey("time"), BoxValue(0.3f)));
    RewardCameraShake({0.5f, 0.5f, 0.0f}, 0.5f, JuicePriority::CriticallyImportant, false);
    if (Object::op_Implicit(SidingOpenParticles))
        SidingOpenParticles->Emit(CaptureBurstSize(SaveGameManager::GetGameSettings()->ParticleCount));
    // The prize is put in place while the sidings are still shut, just before they begin to part,
    // so it appears from behind them.
    RewardNudgeY(rewardSprite, -offscreenAmount);
    RewardMoveLocal(LeftSiding, {-8.0f, 0.0f, 0.0f}, 0.9f * 0.8f, EaseType::easeOutSine);
    RewardMoveLocal(RightSiding, {8.0f, 0.0f, 0.0f}, 0.9f * 0.8f, EaseType::easeOutSine);
    co_yield RewardWait(1.5f);
    // Not waited for: the words slide in while this coroutine counts 1 s more and starts paying.
    StartCoroutine(DoWords(0.0f));
    co_yield RewardWait(1.0f);
    CurrencyRewards* rewards = quest->GetAdditionalRewards();
    int32_t shown = 0;
    for (CurrencyType currency : {CurrencyType::Gold, CurrencyType::Power, CurrencyType::Thought, CurrencyType::Dust}) {
        int32_t amount = 0;
        if (!rewards->TryGetValue(currency, amount))
            continue;
        RewardPlay(currency == CurrencyType::Dust ? "DustGet" : "MobMoney", 1.0f);
        // Each currency is paid here as one whole piece at the middle of the picture, unlike the
        // chest's split; shown moves on only for currencies the quest has.
        PayPiece(rewardSprite->get_transform(), currency, amount, shown++, {0.0f, 0.0f, 0.0f}, false);
        co_yield RewardWait(0.4f);
    }
}

// Works on a copy of cubeBase, since DoPowerup destroys the cube when it opens; the original stays
// for a later artifact in the same list.
Transil::Enumerator RewardAnimationScreen::DoArtifact()
{
    theCube = Object::Instantiate(cubeBase)->get_gameObject();
    // The copy joins the original's parent first, so the local values copied after it mean the
    // same place and turn. Only the scale differs, starting close to nothing.
    theCube->get_transform()->set_parent(cubeBase->get_transform()->get_parent());
    theCube->get_transform()->set_localPosition(cubeBase->get_transform()->get_localPosition());
    theCube->get_transform()->set_localRotation(cubeBase->get_transform()->get_localRotation());
    theCube->get_transform()->set_localScale({0.001f, 0.001f, 0.001f});
    StartCoroutine(DoReminderTween());
    co_yield RewardWait(1.0f);
    if (auto* tappable = theCube->GetComponent<FingerTappable>(); Object::op_Implicit(tappable))
        tappable->add_OnTap(
            Transil::NewDelegate<EventHandler, &RewardAnimationScreen::RewardAnimationScreen_OnTap>(this));
    co_yield RewardWait(0.2f);
    RewardPlay("WhooshDrop", 1.0f);
    if (auto* animation = theCube->GetComponent<VexilEngine::Animation>(); Object::op_Implicit(animation))
        animation->Play();
    co_yield RewardWait(1.8f);
    // The cube is checked again after the wait, because it may have been destroyed meanwhile. The
    // collider is enabled 1.8 s after the animation starts.
    if (Object::op_Implicit(theCube))
        if (auto* collider = theCube->GetComponent<VexilEngine::Collider>(); Object::op_Implicit(collider))
            collider->set_enabled(true);
}

void RewardAnimationScreen::RewardAnimationScreen_OnTap(Transil::Object*, EventArgs*) { DoPowerup(); }

// One tap on the cube: rolls the points, shakes by their size, and opens the cube once the total
// has passed pointsToReveal. After the opening the cube is gone and further taps return at once.
void RewardAnimationScreen::DoPowerup()
{
    if (!Object::op_Implicit(theCube))
        return;
    const int32_t roll = VexilEngine::Random::Range(1, 11);
    // Rolls 1 to 3 give 3 points, 4 to 6 give 5, and higher ones 8.
    const int32_t points = roll <= 3 ? 3 : roll <= 6 ? 5 : 8;
    currentPoints += float(points);
    // The shake grows with the points: 3 give 0.24, 5 give 0.4 and 8 give 0.64, which turns the
    // cube by up to about 38 on y.
    const float m = float(points) * 0.08f;
    HashTween::ShakePosition(theCube, HashTween::HashOf(RewardKey("islocal"), BoxValue(true), RewardKey("amount"),
                                                        BoxValue(Vector3{m, m, 0.0f}), RewardKey("time"),
                                                        BoxValue(0.2f), RewardKey("name"), RewardKey("pos")));
    HashTween::ShakeRotation(
        theCube, HashTween::HashOf(RewardKey("amount"), BoxValue(Vector3{32 * m, 60 * m, 32 * m}), RewardKey("time"),
                                   BoxValue(0.2f), RewardKey("name"), RewardKey("rot")));
    const float pitch = VexilEngine::Random::Range(0.9f, 1.1f);
    if (points == 8) {
        RewardPlay("ArtifactBigHit", 1.0f, pitch);
        RewardCameraShake({0.5f, 0.5f, 0.5f}, 0.2f, JuicePriority::CriticallyImportant, true);
    } else if (points == 5) {
        RewardPlay("ArtifactSmallHit", 1.0f, pitch);
        RewardCameraShake({0.1f, 0.1f, 0.1f}, 0.2f, JuicePriority::OutragouslyImportant, true);
    } else {
        RewardPlay("ArtifactSmallHit", 0.6f, pitch);
    }
    // The total must be above the limit, not equal to it. With the constructor's 50, six hits of 8
    // make 48 and the seventh opens the cube, while ten hits of 5 make exactly 50 and need one
    // more. The revealing flag keeps the opening from running twice.
    if (currentPoints <= pointsToReveal || revealing)
        return;
    VexilEngine::Transform* cube = theCube->get_transform();
    GameObject* fractured = nullptr;
    // The pieces take the cube's position and rotation, so they must be made before the cube is
    // destroyed. Without a prefab the reveal goes on with no pieces.
    if (Object::op_Implicit(fracturedPrefab)) {
        fractured =
            static_cast<GameObject*>(Object::Instantiate(fracturedPrefab, cube->get_position(), cube->get_rotation()));
        fractured->get_transform()->set_parent(get_transform());
    }
    RewardPlay("ArtifactOpen", 1.0f);
    if (Object::op_Implicit(crateDestroyParticles)) {
        Vector3 at = cube->get_position();
        at.z -= 3.0f;
        auto* burst = static_cast<VexilEngine::ParticleSystem*>(
            Object::Instantiate(crateDestroyParticles, at, VexilEngine::Quaternion::get_identity()));
        burst->get_transform()->set_parent(get_transform());
    }
    RewardNudgeY(rewardSprite, -offscreenAmount);
    Object::Destroy(theCube);
    if (fractured != nullptr) {
        // The centre of the blast lies 3 units beyond the pieces on z, so it pushes them towards
        // lower z as well as apart.
        Vector3 centre = fractured->get_transform()->get_position();
        centre.z += 3.0f;
        for (VexilEngine::Rigidbody* body : *fractured->GetComponentsInChildren<VexilEngine::Rigidbody>())
            body->AddExplosionForce(80.0f, centre, 6.5f);
    }
    revealing = true;
    if (Jukebox* jukebox = Jukebox::Get(); Object::op_Implicit(jukebox))
        jukebox->PlayDelayed(String::New("ArtifactWind"), 1.0f, 0.5f);
    // The long delay leaves time for the pieces to fly and the prize to be seen before the words
    // arrive.
    StartCoroutine(DoWords(3.8f));
}

// Brings in the name, the text and then the button, the name after initialDelay, the text 0.5 s
// later and the button 0.6 s after that.
Transil::Enumerator RewardAnimationScreen::DoWords(float initialDelay)
{
    // DoReward left both 10 above home. Moving them by -20 puts them 10 below, so the slides of
    // +10 bring them up from underneath and end at home.
    RewardNudgeY(rewardName, -2.0f * offscreenAmount);
    RewardNudgeY(rewardText, -2.0f * offscreenAmount);
    co_yield RewardWait(initialDelay);
    RewardPlay("SwishIn", 0.6f);
    RewardSlideY(rewardName, offscreenAmount);
    co_yield RewardWait(0.5f);
    RewardPlay("SwishIn", 0.6f);
    RewardSlideY(rewardText, offscreenAmount);
    co_yield RewardWait(0.6f);
    RewardPlay("SwishIn", 0.6f);
    RewardSlideY(returnHomeButton, 10.0f);
}

// Walks the rescued character in, has them hop and speak, and walks them off. Clips are found by
// name, prefix plus "Walk" or "Idle", so a new character needs both clips under the name in
// UnlockInformation.
Transil::Enumerator RewardAnimationScreen::DoRescue(String* characterName)
{
    const std::string name = String::ToUtf8(characterName);
    // Livingstone is played with Bradd's clips; every other name is its own prefix.
    const std::string prefix = name == "Livingstone" ? "Bradd" : name;
    const bool slow = name == "Silver" || name == "Agneti";
    const float stepEvery = slow ? 0.8f : 0.4f;
    StartCoroutine(DoReminderTween());
    co_yield RewardWait(1.0f);
    co_yield RewardWait(0.2f);
    HashTween::MoveBy(rescuedPlatform->get_gameObject(),
                      HashTween::HashOf(RewardKey("y"), BoxValue(-offscreenAmount), RewardKey("time"), BoxValue(0.5f)));
    co_yield RewardWait(0.5f);
    VexilEngine::Transform* walker = rescuedSprite->get_transform();
    // Takes back the upward offset from DoReward and starts the walker 6.6 to the left of home,
    // level with the platform that has just come down.
    walker->set_localPosition(
        Vector3::op_Addition(walker->get_localPosition(), Vector3{-6.6f, -offscreenAmount, 0.0f}));
    rescuedSprite->PlayByName(String::New(prefix + "Walk"));
    const float walkOn = slow ? 4.0f : 3.0f;
    Vector3 p = walker->get_localPosition();
    RewardMoveLocal(rescuedSprite, {0.0f, p.y, p.z}, walkOn, EaseType::linear);
    float sinceStep = 0.0f;
    // This loop lasts as long as the linear move started above it, so the idle clip begins as the
    // walker arrives. At 0.4 s a step, a 3 s walk has about seven footsteps.
    for (float t = 0.0f; t < walkOn; t += VexilEngine::Time::get_deltaTime()) {
        sinceStep += VexilEngine::Time::get_deltaTime();
        if (sinceStep > stepEvery) {
            if (name != "Allendil")
                RewardPlay("Footstep", std::clamp(1.0f - 0.33f * walker->get_localPosition().x, 0.0f, 1.0f));
            sinceStep = 0.0f;
        }
        co_yield nullptr;
    }
    rescuedSprite->PlayByName(String::New(prefix + "Idle"));
    co_yield RewardWait(0.8f);
    StartCoroutine(DoJump(rescuedSprite));
    co_yield RewardWait(0.8f);
    // Cleared before it is moved into view, so the text of an earlier reward does not flash up.
    rewardText->set_text(String::New(""));
    RewardNudgeY(rewardText, -offscreenAmount);
    // Yielding the started coroutine waits for it, so each line is typed in full before the next
    // begins. A quest without lines skips straight to the exit.
    for (int32_t i = 0; RescueTexts != nullptr && i < RescueTexts->Length(); ++i)
        co_yield StartCoroutine(RevealText(RescueTexts->Get(i)));
    co_yield RewardWait(1.0f);
    rescuedSprite->PlayByName(String::New(prefix + "Walk"));
    const float walkOff = slow ? 3.4f : 2.4f;
    // Read again so the walk off keeps the present height and depth and changes only x.
    p = walker->get_localPosition();
    RewardMoveLocal(rescuedSprite, {6.6f, p.y, p.z}, walkOff, EaseType::linear);
    if (Jukebox* jukebox = Jukebox::Get(); Object::op_Implicit(jukebox))
        jukebox->PlayDelayed(String::New("SwishIn"), 0.6f, 0.5f);
    // The slide starts 0.5 s into the walk off, which takes at least 2.4 s, so the button can be
    // tapped before the character has left.
    RewardSlideY(returnHomeButton, 10.0f, 0.5f);
    sinceStep = 0.0f;
    for (float t = 0.0f; t < walkOff; t += VexilEngine::Time::get_deltaTime()) {
        sinceStep += VexilEngine::Time::get_deltaTime();
        if (sinceStep > stepEvery) {
            RewardPlay("Footstep", 1.0f);
            sinceStep = 0.0f;
        }
        co_yield nullptr;
    }
}

Transil::Enumerator RewardAnimationScreen::RevealText(String* text)
{
    // The address of sayEvery is passed, so the typewriter works on the screen's own counter and
    // not on a copy that starts afresh with each line.
    co_yield StartCoroutine(TypewriterReveal(this, rewardText, text, &sayEvery, false));
}

Transil::Enumerator RewardAnimationScreen::DoJump(SpriteToolkit::sk2dSpriteAnimator* sprite)
{
    RewardPlay("MiniJump", 1.0f);
    VexilEngine::Transform* t = sprite->get_transform();
    const float baseY = t->get_localPosition().y;
    t->set_localScale({3.0f, 3.0f, t->get_localScale().z});
    for (float e = 0.0f; e < 0.2f; e += VexilEngine::Time::get_deltaTime()) {
        const float h =
            e < 0.1f ? Curves::easeOutCirc(0.0f, 0.1f, e / 0.1f) : Curves::easeInCirc(0.1f, 0.0f, (e - 0.1f) / 0.1f);
        // The position is read anew each frame and only y is replaced, so a sideways move under
        // way is kept.
        Vector3 p = t->get_localPosition();
        p.y = baseY + h;
        t->set_localPosition(p);
        co_yield nullptr;
    }
    Vector3 p = t->get_localPosition();
    // The last frame of the loop is still slightly above the ground; this lands the sprite exactly
    // where it started.
    p.y = baseY;
    t->set_localPosition(p);
}

void RewardAnimationScreen::PurgeDungeonToken()
{
    Transil::Array<DungeonToken*>* tokens = Object::FindObjectsOfType<DungeonToken>();
    for (int32_t i = 0; i < tokens->Length(); ++i)
        Object::Destroy(tokens->Get(i)->get_gameObject());
}

// One button with two jobs: while quests remain it starts the next reward, and after the last one
// it closes the run and loads the hub.
void RewardAnimationScreen::returnHomeButton_OnTap(Transil::Object*, EventArgs*)
{
    if (rewardList->get_Count() > 0) {
        Quest* next = rewardList->get_Item(0);
        rewardList->RemoveAt(0);
        // Must come before DoReward, which shifts the parts from wherever they stand.
        ResetPositions();
        // Both belong to the artifact's cube. Left as they were, a second artifact would start
        // with the first one's points and could not open.
        revealing = false;
        currentPoints = 0.0f;
        DoReward(next);
        return;
    }
    if (doingTransition)
        return;
    if (Jukebox* jukebox = Jukebox::Get(); Object::op_Implicit(jukebox))
        jukebox->StopMusic();
    ThePlayer* player = ThePlayer::Get();
    Dungeon* dungeon = Dungeon::GetCurrentDungeon();
    // Without a dungeon or a template the index is -1, and that value is passed on to the player's
    // calls below.
    const int32_t index =
        Object::op_Implicit(dungeon) && dungeon->Template != nullptr ? dungeon->Template->DungeonIndex : -1;
    if (player->IsDungeonTimeLocked(index))
        player->Flush();
    else
        player->AddSceneTime(index, VexilEngine::Time::get_timeSinceLevelLoad());
    // The tokens are destroyed before the level is loaded, so none that this search finds is
    // carried into the hub.
    PurgeDungeonToken();
    VexilEngine::Debug::Log(String::New("Rewards collected: loading Overworld"));
    VexilEngine::Application::LoadLevel(String::New("Overworld"));
}

}  // namespace Game
