/*
 * Shows the route map between two docks and lets the voyage wait on it. TransitionToDungeon has to
 * be called first: it sets labels, earlier routes, times, quest icons and shrouds for the
 * destination, then starts DoProgression, which fades the map in and brings out the new route bead
 * by bead. The last bead sets AnimComplete, and WaitForCompleteInput ends once that flag and a
 * touch have both been seen. Visibility has two independent parts, the renderer set by MapShow and
 * the alpha set by FadeAllElements, and an element is seen only when both allow it.
 */
#include "Game/Hub/Voyage/TheMap.h"

#include "Game/Framework/ContentTemplates.h"
#include "Game/Framework/Curves.h"
#include "Game/Framework/Fades.h"
#include "Game/Framework/Helpers.h"
#include "Game/Framework/Jukebox.h"
#include "Game/Framework/Quest.h"
#include "Game/Framework/Repository.h"
#include "Game/Framework/ScriptShortcuts.h"
#include "Game/Framework/SmallComponents.h"
#include "Game/Profile/ThePlayer.h"
#include "Game/Run/Locator.h"

#include "Packages/Gestures/Core/TouchGestures.h"
#include "Packages/Tween/ComponentTweens/HashTween.h"

#include "Runtime/ScriptingAPI/GraphicsAPI.h"
#include "Runtime/ScriptingAPI/InputClasses.h"
#include "Runtime/ScriptingAPI/RenderingObjects.h"
#include "Runtime/ScriptingAPI/YieldInstructions.h"

#include "Platform/Transil/String.h"

#include <cmath>
#include <cstdio>
#include <string>

using Transil::String;
using VexilEngine::Object;
using VexilEngine::Vector3;

namespace Game {

// Marked serializable so that the engine can store the bead lists as part of the map's own data.
TRANSIL_DEFINE_CLASS(BeadList, "", "BeadList", "Game", Transil::Object) { b.Flags(Transil::kClassSerializable); }

TRANSIL_DEFINE_CLASS(TheMap, "", "TheMap", "Game", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(Update);
    TRANSIL_METHOD(TransitionToDungeon);
    TRANSIL_METHOD(DoProgression);
    TRANSIL_METHOD(SineFinal);
    TRANSIL_METHOD(WaitForCompleteInput);
    TRANSIL_METHOD(FadeAway);
    TRANSIL_METHOD(DoFadeOut);
    TRANSIL_METHOD(FadeAllElements);
}

namespace {

// The labels' outline and how far their letters grow under it, in the distance field's units.
constexpr float kMapLabelOutline = 0.5f;
constexpr float kMapLabelDilate = 0.35f;

// Leaves the alpha alone, so a part switched on here stays invisible until a fade raises it.
void MapShow(VexilEngine::Component* part, bool shown)
{
    if (!Alive(part))
        return;
    if (auto* renderer = part->GetComponent<VexilEngine::Renderer>(); Alive(renderer))
        renderer->set_enabled(shown);
}

void MapSpriteAlpha(SpriteToolkit::sk2dSprite* sprite, float alpha)
{
    if (Alive(sprite))
        sprite->set_color(ExtensionMethods::WithA(sprite->get_color(), alpha));
}

void MapTextAlpha(SdfText::SdfTextMesh* text, float alpha)
{
    if (Alive(text))
        text->set_color(ExtensionMethods::WithA(text->get_color(), alpha));
}

// The side panels' labels stand on the busy bank beside the map, pale sand as often as dark stone: a broad dark
// outline round letters grown to keep their white face keeps them readable over any of the banks.
void MapLabelOutlined(SdfText::SdfTextMesh* text)
{
    auto* renderer = Alive(text) ? text->GetComponent<VexilEngine::Renderer>() : nullptr;
    if (!Alive(renderer))
        return;
    text->set_outlineColor(VexilEngine::Color32{34, 26, 20, 255});
    text->set_outlineWidth(kMapLabelOutline);
    if (VexilEngine::Material* material = renderer->get_material(); Alive(material))
        material->SetFloat(String::New("_FaceDilate"), kMapLabelDilate);
}

// A missing repository, quest table or quest counts as not done, which the map shows as a cross.
bool MapQuestDone(Repository* repository, int32_t index)
{
    Quest* quest = nullptr;
    return repository != nullptr && repository->AllQuests != nullptr &&
           repository->AllQuests->TryGetValue(index, quest) && quest != nullptr && quest->IsQuestComplete();
}

}  // namespace

// Seconds are dropped and hours wrap after a day: 90061 seconds are 25 hours and 1 minute, which
// gives "01:01".
String* TheMap::DockTimeText(int64_t seconds)
{
    const int64_t hours = (seconds / 3600) % 24;
    const int64_t minutes = (seconds / 60) % 60;
    char text[32];
    std::snprintf(text, sizeof text, "%02lld:%02lld", static_cast<long long>(hours), static_cast<long long>(minutes));
    return String::New(text);
}

// Needs a non-null dungeon. Everything static is put in place here in one go, before the coroutine
// animates the last leg.
void TheMap::TransitionToDungeon(DungeonTemplate* dungeon)
{
    for (InfoPair* pair : {RecruitedPair, MastsPair, SailsPair, WindPair}) {
        if (pair == nullptr)
            continue;
        MapLabelOutlined(pair->text);
        MapLabelOutlined(pair->ExtraText);
    }
    if (!Locator::Portrait()) {
        // The order matches the pairs below: the first two places are on the left, the last two on
        // the right. In portrait the labels keep the positions they came with.
        const Vector3 places[4] = {{-4.3f, 2.21f, -33}, {-4.3f, -0.78f, -33}, {4.3f, 2.21f, -33}, {4.3f, -0.78f, -33}};
        InfoPair* pairs[4] = {RecruitedPair, MastsPair, SailsPair, WindPair};
        // Converted before dividing, since as integers 1024 / 768 would give 1 instead of 1.33. A
        // ratio below 1.4, such as this one, moves the labels 0.7 inward from both sides.
        const float ratio = float(VexilEngine::Screen::get_width()) / float(VexilEngine::Screen::get_height());
        for (int i = 0; i < 4; ++i) {
            if (pairs[i] == nullptr || !Alive(pairs[i]->text))
                continue;
            VexilEngine::Transform* place = pairs[i]->text->get_transform();
            place->set_localPosition(places[i]);
            if (ratio < 1.4f)
                place->Translate(Vector3{i < 2 ? 0.7f : -0.7f, 0, 0}, VexilEngine::Space::Self);
        }
    }
    // The index of the route and time label that lead to this dungeon. For DungeonIndex 5 it is 3:
    // routes 0 to 2 are shown at once, route 3 is hidden until it is animated, and labels 0 to 3
    // are switched on with label 3 as the target.
    const int32_t a = dungeon->DungeonIndex - 2;
    const int32_t routes = Transil::ArrayBase::LengthOf(DungeonBeads);
    for (int32_t i = 0; i < routes; ++i) {
        BeadList* route = (*DungeonBeads)[i];
        if (route == nullptr || route->Beads == nullptr)
            continue;
        for (int32_t k = 0; k < route->Beads->Length(); ++k)
            MapShow((*route->Beads)[k], i < a);
    }
    ThePlayer* player = ThePlayer::Get();
    SdfText::SdfTextMesh* target = nullptr;
    const int32_t labels = Transil::ArrayBase::LengthOf(DungeonTimes);
    for (int32_t j = 0; j < labels; ++j) {
        SdfText::SdfTextMesh* label = (*DungeonTimes)[j];
        if (!Alive(label))
            continue;
        MapShow(label, j <= a);
        // A running total: the label at j = 2 adds up the scene times with keys up to 3. Each time
        // is rounded to whole seconds before it is added.
        int64_t seconds = 0;
        if (Alive(player))
            for (auto& entry : *player->data->SceneTimes)
                if (entry.m_Key <= j + 1)
                    seconds += static_cast<int64_t>(std::nearbyint(static_cast<double>(entry.m_Value)));
        ExtensionMethods::SetText(label, DockTimeText(seconds));
        if (j == a)
            target = label;
    }
    Repository* repository = Repository::Get();
    if (repository != nullptr) {
        // Both arrays must keep the same order, as entry i of one is matched with entry i of the
        // other.
        InfoPair* quests[3] = {MastsPair, SailsPair, WindPair};
        const int32_t indices[3] = {repository->BrackelMastsQuestID, repository->CloudwovenSailsQuestId,
                                    repository->EastWindUnlockQuestID};
        for (int i = 0; i < 3; ++i)
            if (quests[i] != nullptr && Alive(quests[i]->sprite))
                quests[i]->sprite->SetSpriteByName(
                    String::New(MapQuestDone(repository, indices[i]) ? "TickIcon" : "CrossIcon"));
        // Counted by asking the player about each mob in the repository, so a recruit without a
        // template there is not included.
        int32_t recruited = 0;
        if (Alive(player))
            for (MobTemplate* mob : *repository->GetAllMobs())
                if (mob != nullptr && player->HasRecruitedMob(mob->MobName))
                    ++recruited;
        if (RecruitedPair != nullptr && Alive(RecruitedPair->ExtraText))
            ExtensionMethods::SetText(RecruitedPair->ExtraText, String::New(std::to_string(recruited)));
    }
    SpriteToolkit::sk2dSprite* shroud = nullptr;
    if (Alive(player)) {
        // A shroud covers its place while that dungeon is locked. The destination's own shroud is
        // switched on again further down, even if already unlocked, so that DoProgression can fade
        // it out; that step has to stay after these two.
        MapShow(ToJailShroud, !player->HasUnlockedDungeon(String::New("Clockwork Ruins")));
        MapShow(ToPagodaShroud, !player->HasUnlockedDungeon(String::New("Vault")));
    }
    const std::string name = dungeon->DungeonName == nullptr ? std::string() : dungeon->DungeonName->ToUtf8();
    if (name == "Clockwork Ruins")
        shroud = ToJailShroud;
    else if (name == "Vault")
        shroud = ToPagodaShroud;
    MapShow(shroud, true);
    BeadList* route = a >= 0 && a < routes ? (*DungeonBeads)[a] : nullptr;
    StartCoroutine(DoProgression(route, target, shroud));
}

// Runs in sequence: the map fades in, the target's time drops into place, then the beads appear
// one after another. All three arguments may be null, and their steps are then left out.
Transil::Enumerator TheMap::DoProgression(BeadList* beady, SdfText::SdfTextMesh* TargetTimeText,
                                          SpriteToolkit::sk2dSprite* ShroudToFade)
{
    const float timeToFade = 0.2f;
    float timeFading = 0.0f;
    FadeAllElements(0.0f);
    // FadeAllElements also sets this label's alpha, because the label is one of DungeonTimes. It
    // is put back to 0 after each call, or it would appear with the rest instead of making its own
    // entrance.
    MapTextAlpha(TargetTimeText, 0.0f);
    while (timeFading < timeToFade) {
        timeFading += VexilEngine::Time::get_deltaTime();
        FadeAllElements(Curves::easeInOutSine(0.0f, 1.0f, timeFading / timeToFade));
        MapTextAlpha(TargetTimeText, 0.0f);
        co_yield nullptr;
    }
    // The last step usually overshoots, for example 0.22 / 0.2 = 1.1, so the final value is set
    // exactly here.
    FadeAllElements(1.0f);
    MapTextAlpha(TargetTimeText, 0.0f);
    co_yield Transil::New<VexilEngine::WaitForSeconds>(1.0f);
    if (Alive(TargetTimeText)) {
        // Starts at twenty times its size and shrinks to normal in 0.6 seconds while it fades in,
        // so it seems to fall onto the map.
        TargetTimeText->get_transform()->set_localScale(Vector3{20, 20, 20});
        Packages::HashTween::ScaleTo(TargetTimeText->get_gameObject(), Vector3{1, 1, 1}, 0.6f);
        auto* fade = TargetTimeText->get_gameObject()->AddComponent<FadeText>();
        fade->textToFade = TargetTimeText;
        fade->SetParams(0.0f, 1.0f, 0.6f, 0.0f);
    }
    co_yield Transil::New<VexilEngine::WaitForSeconds>(1.0f);
    const int32_t count = beady == nullptr ? 0 : Transil::ArrayBase::LengthOf(beady->Beads);
    for (int32_t i = 0; i < count; ++i) {
        // The shroud starts to lift when the third bead is due. Clearing the pointer keeps later
        // beads from adding another fade.
        if (i >= 2 && Alive(ShroudToFade)) {
            auto* fade = ShroudToFade->get_gameObject()->AddComponent<FadeSprite>();
            fade->spriteToFade = ShroudToFade;
            fade->SetParams(1.0f, 0.0f, 1.0f);
            ShroudToFade = nullptr;
        }
        co_yield Transil::New<VexilEngine::WaitForSeconds>(0.75f);
        SpriteToolkit::sk2dSprite* nextBead = (*beady->Beads)[i];
        // Switching the renderer on is enough, as the fade-in above has already brought the hidden
        // beads to full alpha.
        MapShow(nextBead, true);
        if (Jukebox* jukebox = Jukebox::Get(); Alive(jukebox)) {
            jukebox->Play(String::New("Jump"), 0.3f);
            jukebox->PlayRow();
        }
        Vector3 punch{4.8f, 4.8f, 4.8f};
        // The last bead gets twice the punch and then keeps pulsing. AnimComplete is set as it
        // appears, so a touch can end the wait without the punch having finished.
        if (i == count - 1) {
            punch = Vector3{9.6f, 9.6f, 9.6f};
            AnimComplete = true;
            StartCoroutine(SineFinal(nextBead));
        }
        if (Alive(nextBead))
            Packages::HashTween::PunchScale(nextBead->get_gameObject(), punch, 0.4f);
    }
}

// After a short pause the bead's scale swings between 1 and 2 about every 1.6 seconds. The loop
// ends when the bead is destroyed.
Transil::Enumerator TheMap::SineFinal(SpriteToolkit::sk2dSprite* nextBead)
{
    co_yield Transil::New<VexilEngine::WaitForSeconds>(0.3f);
    while (Alive(nextBead)) {
        const float s = std::sin(4.0f * VexilEngine::Time::get_timeSinceLevelLoad()) * 0.5f + 1.5f;
        nextBead->get_transform()->set_localScale(Vector3{s, s, s});
        co_yield nullptr;
    }
}

Transil::Enumerator TheMap::WaitForCompleteInput()
{
    // Tapped stays set once a finger has been seen. A touch during the animation therefore counts,
    // and the wait then ends soon after the last bead appears.
    for (;;) {
        if (Packages::Finger* finger = Packages::TouchGestures::GetFinger(0); finger != nullptr && finger->get_IsDown())
            Tapped = true;
        if (Tapped && AnimComplete)
            co_return;
        co_yield nullptr;
    }
}

void TheMap::FadeAway(float p) { StartCoroutine(DoFadeOut(p)); }

// The reverse of the fade-in over 0.2 seconds, ending on exactly 0. The map object is not
// destroyed here; its elements are left transparent.
Transil::Enumerator TheMap::DoFadeOut(float)
{
    const float timeToFade = 0.2f;
    for (float timeFading = 0.0f; timeFading < timeToFade;) {
        timeFading += VexilEngine::Time::get_deltaTime();
        FadeAllElements(Curves::easeInOutSine(1.0f, 0.0f, timeFading / timeToFade));
        co_yield nullptr;
    }
    FadeAllElements(0.0f);
}

// Sets the alpha of hidden beads and labels too, so they match the rest when MapShow switches them
// on. Callers that want one element to differ must set it again afterwards, as DoProgression does.
void TheMap::FadeAllElements(float progress)
{
    MapSpriteAlpha(MapSprite, progress);
    MapSpriteAlpha(ToJailShroud, progress);
    MapSpriteAlpha(ToPagodaShroud, progress);
    for (InfoPair* pair : {RecruitedPair, MastsPair, SailsPair, WindPair})
        if (pair != nullptr)
            pair->FadeElementsTo(progress);
    MapSpriteAlpha(OriginBead, progress);
    for (int32_t i = 0; i < Transil::ArrayBase::LengthOf(DungeonBeads); ++i) {
        BeadList* route = (*DungeonBeads)[i];
        if (route != nullptr)
            for (int32_t k = 0; k < Transil::ArrayBase::LengthOf(route->Beads); ++k)
                MapSpriteAlpha((*route->Beads)[k], progress);
    }
    for (int32_t j = 0; j < Transil::ArrayBase::LengthOf(DungeonTimes); ++j)
        MapTextAlpha((*DungeonTimes)[j], progress);
}

}  // namespace Game
