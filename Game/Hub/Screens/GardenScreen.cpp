/*
 * Merges imported results into the profile when the garden opens, offers one iron level and plays
 * the fade that follows redeeming it. Start wires the taps, imports, and only then looks for a
 * level to offer. The offer travels from CheckIronRedeems to redeemButton_OnTap through
 * levelToRedeem, where the constructor's -1 means nothing is on offer. Redeeming records the level
 * first and then starts FadeIt, which ends by destroying the screen's object.
 */
#include "Game/Hub/Screens/GardenScreen.h"

#include "Game/Framework/ClosableGui.h"
#include "Game/Framework/Fades.h"
#include "Game/Framework/FingerTappable.h"
#include "Game/Framework/GameEvents.h"
#include "Game/Framework/Jukebox.h"
#include "Game/Framework/MainInputManager.h"
#include "Game/Framework/ScriptShortcuts.h"
#include "Game/Hub/Screens/Internal/StallParts.h"
#include "Game/Hub/Screens/IronSwitcher.h"
#include "Game/Profile/Saves/QuillmarkImportData.h"
#include "Game/Profile/Saves/SaveImporter.h"
#include "Game/Profile/ThePlayer.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"
#include "Runtime/ScriptingAPI/RenderingObjects.h"
#include "Runtime/ScriptingAPI/YieldInstructions.h"

#include "Platform/Transil/Delegate.h"
#include "Platform/Transil/String.h"

using Transil::String;
using VexilEngine::Object;

namespace Game {

TRANSIL_DEFINE_CLASS(AgnetiGui, "", "AgnetiGui", "Game", ClosableGui)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(Update);
    TRANSIL_METHOD(CheckImportedData);
    TRANSIL_METHOD(CheckIronRedeems);
    TRANSIL_METHOD(redeemButton_OnTap);
    TRANSIL_METHOD(GardenDebugTapper_OnTap);
    TRANSIL_METHOD(closeButton_OnTap);
    TRANSIL_METHOD(FadeIt);
    TRANSIL_METHOD_AS(CloseSlot, "Close").Virtual();
}

namespace {

void GardenFaderColor(SpriteToolkit::sk2dSprite* fader, float alpha)
{
    if (Alive(fader))
        fader->set_color(VexilEngine::Color{0.0f, 0.0f, 0.0f, alpha});
}

// Returns at once with a new FadeSprite added to the fader's object, so a caller that needs the
// finished fade must wait out the time itself.
void GardenFade(SpriteToolkit::sk2dSprite* fader, float from, float to, float time)
{
    if (!Alive(fader))
        return;
    auto* fade = fader->get_gameObject()->AddComponent<FadeSprite>();
    fade->SetParams(from, to, time);
}

}  // namespace

// Only level 4 uses combinedBestAce: level 4 with 7 gives "Incredible! Ace Level 7! ...". A level
// outside 1 to 4 gives an empty line.
std::string AgnetiGui::OfferLine(int32_t level, int32_t combinedBestAce)
{
    switch (level) {
    case 1:
        return "Ah, I see that you acheived Freedom...\r\n\r\n I think your current quarters should reflect this";
    case 2:
        return "Oh my, you achieved such a score! That deserves to go on the wall";
    case 3:
        return "Excellent work Ace, We shall add a figurehead in your honor!";
    case 4:
        return "Incredible! Ace Level " + std::to_string(combinedBestAce) + "! We will be unstoppable";
    default:
        return std::string();
    }
}

void AgnetiGui::Start()
{
    if (MainInputManager* input = MainInputManager::Get(); Alive(input))
        input->DisablePan = true;
    if (FingerTappable* close = StallParts::TapOf(CloseButton); Alive(close))
        close->add_OnTap(Transil::NewDelegate<EventHandler, &AgnetiGui::closeButton_OnTap>(this));
    if (Alive(GardenDebugTapper))
        GardenDebugTapper->add_OnTap(Transil::NewDelegate<EventHandler, &AgnetiGui::GardenDebugTapper_OnTap>(this));
    if (FingerTappable* redeem = StallParts::TapOf(RedeemButton); Alive(redeem))
        redeem->add_OnTap(Transil::NewDelegate<EventHandler, &AgnetiGui::redeemButton_OnTap>(this));
    // The greeting goes in first because CheckIronRedeems replaces it only when it finds a level
    // to offer. The import precedes that check so that the merged results are already in the
    // profile.
    StallParts::SetText(Words, "What do you think of my garden?");
    CheckImportedData();
    CheckIronRedeems();
}

void AgnetiGui::CheckImportedData()
{
    ThePlayer* player = ThePlayer::Get();
    if (!Alive(player))
        return;
    QuillmarkImportData* kept = player->data->BestImportData;
    auto* importer = GetComponent<SaveImporter>();
    QuillmarkImportData* fresh = Alive(importer) ? importer->DoDataImport() : nullptr;
    // Read after DoDataImport, so that whatever the importer writes to its message during the run
    // is included.
    const std::string report =
        Alive(importer) ? StallParts::TextOf(importer->OutputMessage) : "No importer on the garden";
    // A missing importer leaves fresh null and takes the same way out as a failed import, before
    // BestImportData is assigned.
    if (fresh == nullptr || fresh->Failed) {
        VexilEngine::Debug::Log(String::New("Failed to import save data" + report));
        StallParts::SetText(DebugText, report);
        return;
    }
    player->data->BestImportData = fresh->CombineWith(kept);
    player->Flush();
    VexilEngine::Debug::Log(String::New("Successfuly imported data"));
    StallParts::SetText(DebugText, "Successfully imported and combined to: \r\n" + report);
}

void AgnetiGui::CheckIronRedeems()
{
    ThePlayer* player = ThePlayer::Get();
    if (!Alive(player))
        return;
    // The lowest open level wins and ends the search: with 1 redeemed and 2 and 3 achieved, 2 is
    // offered and 3 waits for a later check. If none qualifies, levelToRedeem and the button stay
    // untouched.
    for (int32_t level = 1; level <= 4; ++level) {
        if (!player->HasAchievedIronLevel(level) || player->HasRedeemedIronLevel(level))
            continue;
        StallParts::SetText(Words, OfferLine(level, player->GetCombinedBestAce()));
        if (Alive(RedeemButton))
            RedeemButton->get_gameObject()->SetActive(true);
        levelToRedeem = level;
        return;
    }
}

void AgnetiGui::redeemButton_OnTap(Transil::Object*, EventArgs*)
{
    ThePlayer* player = ThePlayer::Get();
    // The first test keeps the -1 of "no offer" from being used as a key into RedeemedIronLevels.
    if (levelToRedeem < 1 || !Alive(player) || player->HasRedeemedIronLevel(levelToRedeem))
        return;
    // The fade must run to its end: the buttons take no more taps.
    StallParts::SetCollider(StallParts::TapOf(RedeemButton), false);
    StallParts::SetCollider(StallParts::TapOf(CloseButton), false);
    // The key is the level itself, not level - 1. It is set and flushed before the coroutine
    // starts, so the record does not depend on the fade finishing.
    player->data->RedeemedIronLevels->set_Item(levelToRedeem, true);
    player->Flush();
    player->FlushToDisk();
    StartCoroutine(FadeIt());
}

// The screen goes black over 0.8 seconds, the switchers sync at about 1.11, and the fade back
// begins at about 2.11. The waits carry the timing, since the fades run on their own.
Transil::Enumerator AgnetiGui::FadeIt()
{
    if (Jukebox* jukebox = Jukebox::Get(); Alive(jukebox))
        jukebox->Play(String::New("OldBoatUpgrade"), 1.0f);
    if (Alive(BlackFader))
        if (auto* renderer = BlackFader->GetComponent<VexilEngine::Renderer>(); Alive(renderer))
            renderer->set_enabled(true);
    // Alpha is zeroed in the same step that enables the renderer, so the sprite does not appear at
    // whatever alpha it held before.
    GardenFaderColor(BlackFader, 0.0f);
    GardenFade(BlackFader, 0.0f, 1.0f, 0.8f);
    // Slightly longer than the 0.8 second fade, so the fade has run its time before the alpha is
    // fixed at 1.
    co_yield Transil::New<VexilEngine::WaitForSeconds>(0.81f);
    GardenFaderColor(BlackFader, 1.0f);
    co_yield Transil::New<VexilEngine::WaitForSeconds>(0.3f);
    // The switchers change while the fader is opaque, which hides the swap; the black then holds
    // for another second.
    for (IronSwitcher* switcher : *Object::FindObjectsOfType<IronSwitcher>())
        if (Alive(switcher))
            switcher->Sync();
    co_yield Transil::New<VexilEngine::WaitForSeconds>(1.0f);
    GardenFade(BlackFader, 1.0f, 0.0f, 0.6f);
    if (MainInputManager* input = MainInputManager::Get(); Alive(input)) {
        ZoomBack();
        input->DisablePan = false;
    }
    if (Alive(BlackFader)) {
        // Detached so that destroying the screen below cannot take the fader with it. It then
        // lives 0.7 seconds, enough for the 0.6 second fade back to finish.
        BlackFader->get_transform()->set_parent(nullptr);
        Object::Destroy(BlackFader->get_gameObject(), 0.7f);
    }
    Object::Destroy(get_gameObject());
}

void AgnetiGui::GardenDebugTapper_OnTap(Transil::Object*, EventArgs*)
{
    bugTaps += 1;
    // The count includes the current tap: the eighth makes it 8 and returns, the ninth makes it 9
    // and goes on. DebugText was already filled by CheckImportedData, so it only needs showing.
    if (bugTaps <= 8)
        return;
    if (Alive(RedeemButton))
        RedeemButton->get_gameObject()->SetActive(false);
    StallParts::Show(Words, false);
    StallParts::Show(DebugText, true);
}

void AgnetiGui::closeButton_OnTap(Transil::Object*, EventArgs*) { StallParts::Close(this); }

}  // namespace Game
