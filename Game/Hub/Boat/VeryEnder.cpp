/*
 * Runs the closing card of the game. Start hides the texts and the button, counts the recruits,
 * picks the wording and then starts DoFaders, which brings the parts in one by one. A tap on the
 * button is passed to a GameResetter found on this object or its children.
 */
#include "Game/Framework/FingerTappable.h"
#include "Game/Hub/Boat/VeryEnder.h"

#include "Game/Framework/ContentTemplates.h"
#include "Game/Framework/DungeonToken.h"
#include "Game/Framework/Fades.h"
#include "Game/Framework/GameEvents.h"
#include "Game/Framework/Helpers.h"
#include "Game/Framework/MainInputManager.h"
#include "Game/Framework/Repository.h"
#include "Game/Framework/SceneStartup.h"
#include "Game/Framework/ScriptShortcuts.h"
#include "Game/Framework/SimpleButton.h"
#include "Game/Profile/ThePlayer.h"

#include "Runtime/ScriptingAPI/YieldInstructions.h"

#include "Platform/Transil/Delegate.h"
#include "Platform/Transil/String.h"

#include <string>

using Transil::String;
using VexilEngine::Object;

namespace Game {

TRANSIL_DEFINE_CLASS(VeryEnder, "", "VeryEnder", "Game", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(tappable_OnTap);
    TRANSIL_METHOD(DoFaders);
}

namespace {

void EnderAlpha(SdfText::SdfTextMesh* line, float alpha)
{
    if (!Alive(line))
        return;
    VexilEngine::Color color = line->get_color();
    color.a = alpha;
    line->set_color(color);
}

void EnderFadeIn(SdfText::SdfTextMesh* line)
{
    if (!Alive(line))
        return;
    auto* fade = line->get_gameObject()->AddComponent<FadeText>();
    fade->textToFade = line;
    fade->SetParams(0.0f, 1.0f, 0.2f, 0.0f);
}

}  // namespace

String* VeryEnder::EndingTextFor(int32_t recruited, bool ironLevelFour)
{
    // The iron level matters only with the full count: 38 recruits with it redeemed still read
    // "You recruited 38 Monsters".
    if (recruited == kAllMonsters)
        return String::New(ironLevelFour ? "You have reached your destination" : "You recruited every monster");
    return String::New("You recruited " + std::to_string(recruited) + " Monsters");
}

void VeryEnder::Start()
{
    // Lifts a forced input block, under which the rewind button could not be tapped.
    if (MainInputManager* input = MainInputManager::Get(); Alive(input))
        input->ForceNoInput = false;
    if (RewindButton != nullptr && Alive(RewindButton->tappable))
        RewindButton->tappable->add_OnTap(Transil::NewDelegate<EventHandler, &VeryEnder::tappable_OnTap>(this));
    // Done before the first wait, so no line shows ahead of its turn.
    for (SdfText::SdfTextMesh* line : {CongratsLine, TitleLine, EndingLine, TovikLine})
        EnderAlpha(line, 0.0f);
    // Counts over the content's monsters, so the full wording needs that list to yield exactly
    // kAllMonsters recruits. Without repository or player the count stays 0 and the card says so.
    int32_t recruited = 0;
    ThePlayer* player = ThePlayer::Get();
    Repository* repository = Repository::Get();
    if (repository != nullptr && Alive(player))
        for (MobTemplate* mob : *repository->GetAllMobs())
            if (mob != nullptr && player->HasRecruitedMob(mob->MobName))
                ++recruited;
    const bool iron = Alive(player) && player->HasRedeemedIronLevel(4);
    String* ending = EndingTextFor(recruited, iron);
    VexilEngine::Debug::Log(String::Concat(String::New("End card: "), ending));
    if (Alive(EndingLine))
        ExtensionMethods::SetText(EndingLine, ending);
    if (RewindButton != nullptr)
        RewindButton->FadeElementsTo(0.0f);
    StartCoroutine(DoFaders());
}

void VeryEnder::tappable_OnTap(Transil::Object*, EventArgs*)
{
    if (GameResetter* resetter = GetComponentInChildren<GameResetter>(); Alive(resetter))
        resetter->Go();
}

Transil::Enumerator VeryEnder::DoFaders()
{
    co_yield Transil::New<VexilEngine::WaitForSeconds>(1.0f);
    // The order of this list is the order of appearance: the fades start at 1, 3, 5 and 7 s and
    // the button's at 9 s. A missing line still takes its 2 s.
    for (SdfText::SdfTextMesh* line : {CongratsLine, TitleLine, EndingLine, TovikLine}) {
        EnderFadeIn(line);
        co_yield Transil::New<VexilEngine::WaitForSeconds>(2.0f);
    }
    if (RewindButton == nullptr)
        co_return;
    // Sprite and label fade through different components, so each is started on its own and may be
    // missing.
    if (Alive(RewindButton->ButtonSprite)) {
        auto* fade = RewindButton->ButtonSprite->get_gameObject()->AddComponent<FadeSprite>();
        fade->spriteToFade = RewindButton->ButtonSprite;
        fade->SetParams(0.0f, 1.0f, 0.2f);
    }
    EnderFadeIn(RewindButton->ButtonText);
}

}  // namespace Game
