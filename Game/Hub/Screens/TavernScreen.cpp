/*
 * Runs a potion screen where the player taps a potion, reads its name and three effect lines, then
 * drinks it or has its effect removed. Start names the tap targets by their index and subscribes
 * them; potionTapper_OnTap turns that name back into an entry of Tappers and keeps it in
 * CurrentTapper. drinkButton_OnTap acts on CurrentTapper, stores the remaining runs through
 * ThePlayer, clears the choice and brings the blurb back. SyncPotionDurations redraws the marks of
 * active potions from the player's data, so it has to follow a change to that data.
 */
#include "Game/Hub/Screens/TavernScreen.h"

#include "Game/Framework/ClosableGui.h"
#include "Game/Framework/FingerTappable.h"
#include "Game/Framework/GameEvents.h"
#include "Game/Framework/Helpers.h"
#include "Game/Framework/Jukebox.h"
#include "Game/Framework/MainInputManager.h"
#include "Game/Framework/ScriptShortcuts.h"
#include "Game/Framework/Shakes.h"
#include "Game/Hub/Screens/Internal/StallParts.h"
#include "Game/Profile/ThePlayer.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"
#include "Runtime/ScriptingAPI/InputClasses.h"

#include "Platform/Transil/Delegate.h"
#include "Platform/Transil/String.h"

#include <charconv>
#include <string>

using Transil::String;
using VexilEngine::Vector3;

namespace Game {

TRANSIL_DEFINE_CLASS(PotionTapper, "", "PotionTapper", "Game", Transil::Object)
{
    b.Flags(Transil::kClassSerializable);
}

TRANSIL_DEFINE_CLASS(MudderGui, "", "MudderGui", "Game", ClosableGui)
{
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(Update);
    TRANSIL_METHOD(ReadHomePositions);
    TRANSIL_METHOD(SyncPotionDurations);
    TRANSIL_METHOD(potionTapper_OnTap);
    TRANSIL_METHOD(drinkButton_OnTap);
    TRANSIL_METHOD(closeButton_OnTap);
    TRANSIL_METHOD(RecentreAfterShake);
    // Registered under the name "Close", which differs from the C++ name CloseSlot.
    TRANSIL_METHOD_AS(CloseSlot, "Close").Virtual();
}

namespace {

// Gives 0 when the player, the potion or its name is missing, so callers treat such a potion as
// not active.
int32_t TavernRunsLeft(PotionTapper* tapper)
{
    ThePlayer* player = ThePlayer::Get();
    if (!Alive(player) || tapper == nullptr || tapper->PotionName == nullptr)
        return 0;
    return player->GetPotionTimeFor(tapper->PotionName);
}

// Sets text and colour only; whether the line is visible is decided separately by
// StallParts::Show.
void TavernLine(SdfText::SdfTextMesh* mesh, String* text, bool positive, VexilEngine::Color good,
                VexilEngine::Color bad)
{
    if (!Alive(mesh))
        return;
    StallParts::SetText(mesh, text);
    mesh->set_color(positive ? good : bad);
}

void TavernPlay(const char* clip, float pitch)
{
    if (Jukebox* jukebox = Jukebox::Get(); Alive(jukebox))
        jukebox->PlayWithPitch(String::New(clip), 1.0f, pitch);
}

}  // namespace

void MudderGui::Start()
{
    if (MainInputManager* input = MainInputManager::Get(); Alive(input))
        input->DisablePan = true;
    ReadHomePositions();
    // The name, the effect lines and the drink button have no content until a potion is chosen, so
    // they start hidden.
    StallParts::ShowButton(DrinkButton, false);
    StallParts::Show(FirstPotionLine, false);
    StallParts::Show(SecondPotionLine, false);
    StallParts::Show(ThirdPotionLine, false);
    StallParts::Show(PotionNameLine, false);
    if (FingerTappable* close = StallParts::TapOf(CloseButton); Alive(close))
        close->add_OnTap(Transil::NewDelegate<EventHandler, &MudderGui::closeButton_OnTap>(this));
    if (FingerTappable* drink = StallParts::TapOf(DrinkButton); Alive(drink))
        drink->add_OnTap(Transil::NewDelegate<EventHandler, &MudderGui::drinkButton_OnTap>(this));
    SyncPotionDurations();
}

// Besides storing positions, this names the tap targets and adds their handler. It should run once
// per screen, as a second run would subscribe the handler again.
void MudderGui::ReadHomePositions()
{
    TapperHomePositions = Transil::New<Transil::List<Vector3>>();
    if (Tappers == nullptr)
        return;
    for (int32_t k = 0; k < Tappers->get_Count(); ++k) {
        PotionTapper* tapper = Tappers->get_Item(k);
        if (tapper == nullptr || !Alive(tapper->tappable)) {
            // A zero entry stands for a missing potion, which keeps the index of
            // TapperHomePositions equal to the index of Tappers.
            TapperHomePositions->Add(Vector3{});
            continue;
        }
        TapperHomePositions->Add(tapper->tappable->get_transform()->get_localPosition());
        // The name is the only link from a tap back to its potion, since one handler serves them
        // all: the third potion is named "2". Renaming the object elsewhere would break the
        // lookup.
        tapper->tappable->get_gameObject()->set_name(String::New(std::to_string(k)));
        tapper->tappable->add_OnTap(Transil::NewDelegate<EventHandler, &MudderGui::potionTapper_OnTap>(this));
    }
}

void MudderGui::SyncPotionDurations()
{
    if (Tappers == nullptr)
        return;
    for (PotionTapper* tapper : *Tappers) {
        if (tapper == nullptr)
            continue;
        const int32_t runs = TavernRunsLeft(tapper);
        StallParts::Show(tapper->TurnedOnSprite, runs > 0);
        StallParts::Show(tapper->TurnedOnText, runs > 0);
        // With no runs left the text is hidden, so its old number can stay.
        if (runs > 0)
            StallParts::SetText(tapper->TurnedOnText, std::to_string(runs));
    }
}

void MudderGui::potionTapper_OnTap(Transil::Object* sender, EventArgs*)
{
    auto* object = Transil::Cast<VexilEngine::GameObject>(sender);
    if (!Alive(object) || Tappers == nullptr)
        return;
    const std::string name = StallParts::TextOf(object->get_name());
    int32_t k = -1;
    const auto parsed = std::from_chars(name.data(), name.data() + name.size(), k);
    // The whole name has to be a number within the list: "2" is accepted if there are at least
    // three potions, while "2b", an empty name and "-1" are refused. A refused tap logs a warning
    // and leaves the earlier choice in place.
    if (parsed.ec != std::errc() || parsed.ptr != name.data() + name.size() || k < 0 || k >= Tappers->get_Count() ||
        Tappers->get_Item(k) == nullptr) {
        VexilEngine::Debug::LogWarning(String::New("No potion at the tapped place " + name));
        return;
    }
    CurrentTapper = Tappers->get_Item(k);
    StallParts::SetText(PotionNameLine, CurrentTapper->PotionName);
    TavernLine(FirstPotionLine, CurrentTapper->FirstLine, CurrentTapper->FirstIsPositive, GoodColor, BadColor);
    TavernLine(SecondPotionLine, CurrentTapper->SecondLine, CurrentTapper->SecondIsPositive, GoodColor, BadColor);
    TavernLine(ThirdPotionLine, CurrentTapper->ThirdLine, CurrentTapper->ThirdIsPositive, GoodColor, BadColor);
    if (Alive(GlowbackSprite) && Alive(CurrentTapper->tappable)) {
        const Vector3 at = CurrentTapper->tappable->get_transform()->get_localPosition();
        // The glow goes 0.4 below the potion and 0.1 further along z: a potion at (1, 2, 0) puts
        // it at (1, 1.6, 0.1).
        GlowbackSprite->get_transform()->set_localPosition(Vector3{at.x, at.y - 0.4f, at.z + 0.1f});
    }
    StallParts::Show(ShopBlurb, false);
    StallParts::Show(PotionNameLine, true);
    StallParts::Show(FirstPotionLine, true);
    StallParts::Show(SecondPotionLine, true);
    StallParts::Show(ThirdPotionLine, true);
    // The close button stands at 1.5 while the drink button is visible; drinkButton_OnTap returns
    // it to 0.
    StallParts::SetLocalX(StallParts::TapOf(CloseButton), 1.5f);
    StallParts::ShowButton(DrinkButton, true);
    // The label has to agree with the branch taken in drinkButton_OnTap. The runs are whole
    // numbers, so "less than 1" here and "0 or less" there are the same test.
    if (Alive(DrinkButton))
        StallParts::SetText(DrinkButton->ButtonText, TavernRunsLeft(CurrentTapper) < 1 ? "Drink" : "Remove");
}

// Works as a switch: a potion with no runs left is started at its StartDuration, an active one is
// set to 0. Without a chosen potion or a player it does nothing.
void MudderGui::drinkButton_OnTap(Transil::Object*, EventArgs*)
{
    ThePlayer* player = ThePlayer::Get();
    if (CurrentTapper == nullptr || !Alive(player))
        return;
    if (TavernRunsLeft(CurrentTapper) <= 0) {
        player->SetPotionTime(CurrentTapper->PotionName, CurrentTapper->StartDuration);
        StallParts::SetText(ShopBlurb, "Excellent! The effects should last for around " +
                                           std::to_string(CurrentTapper->StartDuration) + " dungeon runs");
        // Drinking varies the pitch between 0.8 and 1.2; removing uses a fixed 0.7, below that
        // range, so the two sound different.
        TavernPlay("Drink", VexilEngine::Random::Range(0.8f, 1.2f));
        if (Shaker* shaker = Shaker::Get(); Alive(shaker)) {
            shaker->RequestCameraShake(shaker->XY * 0.2f, 0.2f, JuicePriority::CriticallyImportant, false);
            shaker->RequestObjectShake(get_gameObject(), shaker->XY * 0.2f, 0.2f, JuicePriority::CriticallyImportant,
                                       false);
        }
        // The delay of 0.21 is slightly longer than the 0.2 given to the shakes, so the recentring
        // is not overwritten by a shake still moving the screen.
        StartCoroutine(Helpers::CallThisMethodInSeconds(
            Transil::NewDelegate<Transil::Action<>, &MudderGui::RecentreAfterShake>(this), 0.21f));
    } else {
        player->SetPotionTime(CurrentTapper->PotionName, 0);
        StallParts::SetText(ShopBlurb, "Very well. I have countered the effects");
        TavernPlay("Drink", 0.7f);
    }
    StallParts::Show(PotionNameLine, false);
    StallParts::Show(FirstPotionLine, false);
    StallParts::Show(SecondPotionLine, false);
    StallParts::Show(ThirdPotionLine, false);
    StallParts::Show(ShopBlurb, true);
    StallParts::ShowButton(DrinkButton, false);
    StallParts::SetLocalX(StallParts::TapOf(CloseButton), 0.0f);
    // Cleared only after its name and duration have been used above. Until another potion is
    // tapped, the drink handler returns at once.
    CurrentTapper = nullptr;
    if (Alive(GlowbackSprite))
        GlowbackSprite->get_transform()->set_position(Vector3{200.0f, 0.0f, 0.0f});
    // Has to come after SetPotionTime, or the marks would still show the count from before the
    // tap.
    SyncPotionDurations();
}

// Puts x and y back to 0, which takes the screen's resting place to be the origin of its parent,
// and keeps z so its depth does not change: (0.1, -0.05, 5) becomes (0, 0, 5).
void MudderGui::RecentreAfterShake()
{
    const Vector3 at = get_transform()->get_localPosition();
    get_transform()->set_localPosition(Vector3{0.0f, 0.0f, at.z});
}

void MudderGui::closeButton_OnTap(Transil::Object*, EventArgs*) { StallParts::Close(this); }

}  // namespace Game
