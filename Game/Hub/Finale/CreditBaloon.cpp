/*
 * Drifts a credit balloon across the sky and sends a team of monsters to strike it. Go and
 * GoSingleLine fill the texts and both end in CommonGo, which starts the drift; GoAgainst starts
 * the attack, whose GoMob coroutines each end in Hit while the balloon exists. AssumeDirectControl
 * marks a popped balloon and ends the drift. Escape and pop both set readyForNext on the flight,
 * while a team with nobody to send calls GoNext itself.
 */
#include "Game/Hub/Finale/CreditBaloon.h"

#include "Game/Framework/ContentTemplates.h"
#include "Game/Framework/ScriptShortcuts.h"
#include "Game/Hub/Finale/Internal/FinaleParts.h"
#include "Game/Framework/Curves.h"
#include "Game/Framework/Fades.h"
#include "Game/Framework/Helpers.h"
#include "Game/Framework/Jukebox.h"
#include "Game/Framework/PrefabManager.h"
#include "Game/Framework/Repository.h"
#include "Game/Hub/Finale/FlightRunner.h"
#include "Game/Hub/Screens/Internal/ShopParts.h"
#include "Game/Profile/ThePlayer.h"
#include "Game/Run/Locator.h"

#include "Runtime/ScriptingAPI/AnimationAPI.h"
#include "Runtime/ScriptingAPI/ApplicationClasses.h"
#include "Runtime/ScriptingAPI/InputClasses.h"
#include "Runtime/ScriptingAPI/VectorMath.h"
#include "Runtime/ScriptingAPI/YieldInstructions.h"

#include "Platform/Transil/String.h"

#include <cmath>
#include <string>

using Transil::String;
using VexilEngine::GameObject;
using VexilEngine::Object;
using VexilEngine::Time;
using VexilEngine::Vector3;

namespace Game {

TRANSIL_DEFINE_CLASS(CreditBaloon, "", "CreditBaloon", "Game", VexilEngine::TransilBehaviour)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(Go);
    TRANSIL_METHOD(GoSingleLine);
    TRANSIL_METHOD(CommonGo);
    TRANSIL_METHOD(SetPosition);
    TRANSIL_METHOD(Hit);
    TRANSIL_METHOD(DoPositioning);
    TRANSIL_METHOD(DoWhiteFlash);
}

TRANSIL_DEFINE_CLASS(TeamAttacker, "", "TeamAttacker", "Game", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(GoAgainst);
    TRANSIL_METHOD(GoAgainstBaloon);
    TRANSIL_METHOD(GoMob);
}

namespace {

void SetText(SdfText::SdfTextMesh* text, String* value)
{
    if (Alive(text))
        ExtensionMethods::SetText(text, value);
}

void Deactivate(VexilEngine::Component* part)
{
    if (Alive(part))
        part->get_gameObject()->SetActive(false);
}

void SetScale(VexilEngine::Component* part, float scale)
{
    if (Alive(part))
        part->get_transform()->set_localScale(Vector3{scale, scale, scale});
}

// The flight the balloons report to; null outside one.
FlightRunner* Flight() { return Object::FindObjectOfType<FlightRunner>(); }

// A white copy of the sprite laid over it, or null.
SpriteToolkit::sk2dSprite* WhiteOverlay(SpriteToolkit::sk2dSprite* sprite, VexilEngine::Material* material)
{
    PrefabManager* prefabs = PrefabManager::Get();
    if (!Alive(sprite) || !Alive(prefabs) || !Alive(prefabs->OverworldNoColliderSimpleSprite))
        return nullptr;
    auto* overlay = Object::Instantiate<SpriteToolkit::sk2dSprite>(prefabs->OverworldNoColliderSimpleSprite);
    VexilEngine::Transform* covered = sprite->get_transform();
    overlay->get_transform()->set_localScale(covered->get_localScale());
    // As a child of the sprite the overlay travels with the balloon while the flash lasts.
    overlay->get_transform()->set_parent(covered);
    overlay->get_transform()->set_localPosition(Vector3{0.0f, 0.0f, -0.1f});
    overlay->SetSpriteInCollection(sprite->get_Collection(), sprite->get_spriteId());
    // The sprite's own scale too: the balloon's pictures are drawn at a fraction of their texels, and a copy at the
    // overlay's own scale covered the screen.
    overlay->set_scale(sprite->get_scale());
    if (auto* renderer = overlay->GetComponent<VexilEngine::Renderer>(); Alive(renderer) && Alive(material))
        renderer->set_material(material);
    return overlay;
}

}  // namespace

void CreditBaloon::Go(String* header, String* first, String* second, String* third, String* payload)
{
    // Neither entry switches the other's texts back on, so one balloon serves either the four
    // texts or the single line.
    Deactivate(SingleLine);
    SetText(HeaderText, header);
    SetText(FirstLine, first);
    SetText(SecondLine, second);
    SetText(ThirdLine, third);
    if (Alive(PayloadSprite))
        PayloadSprite->SetSpriteByName(payload);
    CommonGo();
}

void CreditBaloon::GoSingleLine(String* text, String* payload)
{
    Deactivate(HeaderText);
    Deactivate(FirstLine);
    Deactivate(SecondLine);
    Deactivate(ThirdLine);
    SetText(SingleLine, text);
    if (Alive(PayloadSprite))
        PayloadSprite->SetSpriteByName(payload);
    CommonGo();
}

void CreditBaloon::CommonGo()
{
    // A random offset into the noise, so balloons do not bob alike.
    PerlinSeed = VexilEngine::Random::Range(100.0f, 1000.0f);
    // The flight goes from right to left at one height: 20 units in portrait and 40 in landscape,
    // so with the same TimeToLive a landscape balloon moves twice as fast on average.
    if (Locator::Portrait()) {
        StartPos = Vector3{10.0f, 1003.0f, 0.0f};
        endPos = Vector3{-10.0f, 1003.0f, 0.0f};
    } else {
        StartPos = Vector3{20.0f, 1001.8f, 0.0f};
        endPos = Vector3{-20.0f, 1001.8f, 0.0f};
    }
    get_transform()->set_position(StartPos);
    StartCoroutine(DoPositioning());
}

void CreditBaloon::SetPosition(float progress)
{
    const float share = CurveAt(PositionCurve, progress, progress);
    const Vector3 base = Vector3::Lerp(StartPos, endPos, share);
    // Real time drives the bobbing, so it does not follow the time scale, while the progress
    // across the sky adds up deltaTime.
    const float s = (PerlinSeed + Time::get_realtimeSinceStartup()) * 0.4f;
    // The position is rebuilt from the path each frame and not added to, so a knock from a hit
    // lasts only because hitPosition is part of the sum.
    get_transform()->set_position(base + Vector3{VexilEngine::Mathf::PerlinNoise(s, 0.0f) * 0.2f,
                                                 hitPosition + VexilEngine::Mathf::PerlinNoise(0.0f, s) * 0.3f, 0.0f});
}

Transil::Enumerator CreditBaloon::DoPositioning()
{
    while (!AssumeDirectControl) {
        SetPosition(TimeAlive / TimeToLive);
        // A balloon popped earlier has left the loop through AssumeDirectControl, so it does not
        // come here and report a second time.
        if (TimeAlive > TimeToLive) {
            VexilEngine::Debug::Log(String::New("Credit balloon escaped"));
            Object::Destroy(get_gameObject());
            if (FlightRunner* flight = Flight(); Alive(flight))
                flight->readyForNext = true;
            co_return;
        }
        TimeAlive += Time::get_deltaTime();
        co_yield nullptr;
    }
}

void CreditBaloon::Hit(bool kill)
{
    StartCoroutine(DoWhiteFlash());
    // The flash above answers each hit, but a balloon is killed once: a second killing hit would
    // otherwise add to BoffProgress again.
    if (!kill || AssumeDirectControl)
        return;
    AssumeDirectControl = true;
    if (auto* pop = GetComponent<VexilEngine::Animation>(); Alive(pop))
        pop->Play();
    // The object stays for 2 s so that the pop animation can play; until then it still counts as
    // alive for strikers on their way.
    Object::Destroy(get_gameObject(), 2.0f);
    if (FlightRunner* flight = Flight(); Alive(flight)) {
        // This is one thirteenth, so thirteen pops fill the progress to 1. The log turns it back
        // into a count: three pops give about 0.2308, times 13 is 3. Rounding is needed because
        // the float sum may fall just short of a whole number.
        flight->BoffProgress += 0.07692308f;
        flight->readyForNext = true;
        VexilEngine::Debug::Log(String::New("Credit balloon popped, " +
                                            std::to_string(std::lround(flight->BoffProgress * 13.0f)) + " of 13"));
    }
}

Transil::Enumerator CreditBaloon::DoWhiteFlash()
{
    SpriteToolkit::sk2dSprite* mainFlash = WhiteOverlay(MainSprite, MobFlashMaterial);
    SpriteToolkit::sk2dSprite* payloadFlash = WhiteOverlay(PayloadSprite, MobFlashMaterial);
    co_yield nullptr;
    // Each hit lifts the balloon by 0.1 for the rest of its drift. After a pop SetPosition is no
    // longer called, so the lift then has no effect.
    hitPosition += 0.1f;
    co_yield Transil::New<VexilEngine::WaitForSeconds>(0.01f);
    // The overlays are children of the balloon's sprites and may have gone with them during the
    // wait.
    if (Alive(mainFlash))
        Object::Destroy(mainFlash->get_gameObject());
    if (Alive(payloadFlash))
        Object::Destroy(payloadFlash->get_gameObject());
}

void TeamAttacker::Start()
{
    for (int32_t i = 0; i < Transil::ArrayBase::LengthOf(MobSprites); ++i)
        if (SpriteToolkit::sk2dSprite* slot = (*MobSprites)[i]; Alive(slot)) {
            // Slots are hidden by alpha and stay active, because later steps read the active state
            // as the sign of a monster taking part.
            slot->get_gameObject()->SetActive(true);
            ShopAlpha(slot, 0.0f);
        }
    ShopAlpha(TauntText, 0.0f);
    ShopAlpha(TextBack, 0.0f);
}

void TeamAttacker::GoAgainst(MobTeamTemplate* team, String* taunt, CreditBaloon* target)
{
    // Undoes what an earlier attack left behind: unused slots switched off and strikers moved to
    // the balloon. The local x is set later, when the monsters are placed.
    for (int32_t i = 0; i < Transil::ArrayBase::LengthOf(MobSprites); ++i)
        if (SpriteToolkit::sk2dSprite* slot = (*MobSprites)[i]; Alive(slot)) {
            slot->get_gameObject()->SetActive(true);
            ShopAlpha(slot, 0.0f);
            ExtensionMethods::SetLocalY(slot->get_transform(), -0.66f);
            SetScale(slot, 1.0f);
        }
    ShopAlpha(TauntText, 0.0f);
    SetScale(TauntText, 1.0f);
    ShopAlpha(TextBack, 0.0f);
    SetScale(TextBack, 1.0f);
    StartCoroutine(GoAgainstBaloon(team, taunt, target));
}

Transil::Enumerator TeamAttacker::GoAgainstBaloon(MobTeamTemplate* team, String* taunt, CreditBaloon* target)
{
    SetText(TauntText, taunt);
    // A null team becomes an empty list, so after the error is logged it takes the same way out as
    // a team with nobody recruited.
    Transil::List<String*>* names = team != nullptr ? team->GetMobNames() : Transil::New<Transil::List<String*>>();
    if (team == nullptr)
        VexilEngine::Debug::LogError(
            String::Concat(String::New("No monster team of the content attacks the credit: "), taunt));
    const int32_t count = names->get_Count();
    Transil::List<float>* spacing = Helpers::EvenSpacing(-2.57f, 2.57f, count, 0.0f);
    // Holds one entry per name, yet GoMob reads it by slot. The two agree because the loop below
    // switches off slots without a name; it covers the first four slots, so MobSprites should hold
    // no more.
    MobStartPositions = Transil::Array<Vector3>::New(count);
    Repository* repository = Repository::Get();
    ThePlayer* player = ThePlayer::Get();
    const int32_t slots = Transil::ArrayBase::LengthOf(MobSprites);
    int32_t live = 0;
    bool incomplete = false;
    for (int32_t i = 0; i < 4 && i < slots; ++i) {
        SpriteToolkit::sk2dSprite* slot = (*MobSprites)[i];
        MobTemplate* mob = nullptr;
        // A monster that is not recruited leaves its place empty and the others keep theirs. In a
        // team of three without the second, slots 0 and 2 attack and incomplete is set, so the
        // strike of slot 2 does not kill and the balloon drifts on.
        if (i < count && Alive(player) && player->HasRecruitedMob(names->get_Item(i)) && repository != nullptr)
            mob = repository->GetMobByName(names->get_Item(i));
        if (mob != nullptr && Alive(slot)) {
            ++live;
            slot->SetSpriteByName(mob->SpriteName);
            ExtensionMethods::SetLocalX(slot->get_transform(), spacing->get_Item(i));
            (*MobStartPositions)[i] = slot->get_transform()->get_position();
        } else {
            if (i < count)
                incomplete = true;
            Deactivate(slot);
        }
    }
    // Names beyond the slots cannot be shown, so such a team also counts as incomplete.
    if (count > slots)
        incomplete = true;
    // With nobody to send, the taunt is not shown either; after 4 s the flight is told to go on.
    if (live == 0) {
        co_yield Transil::New<VexilEngine::WaitForSeconds>(4.0f);
        if (FlightRunner* flight = Flight(); Alive(flight))
            flight->GoNext();
        co_return;
    }
    for (int32_t i = 0; i < slots; ++i)
        if (SpriteToolkit::sk2dSprite* slot = (*MobSprites)[i];
            Alive(slot) && slot->get_gameObject()->get_activeSelf()) {
            FadeSpriteOver(slot, 0.0f, 1.0f, 0.3f);
            // The wait sits inside the test, so empty slots cause no pause in the row of fades.
            co_yield Transil::New<VexilEngine::WaitForSeconds>(0.1f);
        }
    co_yield Transil::New<VexilEngine::WaitForSeconds>(0.5f);
    for (float t = 0.0f; t < 0.3f; t += Time::get_deltaTime()) {
        const float p = Curves::easeOutSine(0.0f, 1.0f, t / 0.3f);
        ShopAlpha(TextBack, VexilEngine::Mathf::Lerp(0.0f, 0.6f, p));
        ShopAlpha(TauntText, p);
        SetScale(TextBack, VexilEngine::Mathf::Lerp(0.0f, 1.0f, p));
        SetScale(TauntText, VexilEngine::Mathf::Lerp(0.0f, 1.0f, p));
        co_yield nullptr;
    }
    // The loop ends before its curve reaches 1, so the final values are set here.
    ShopAlpha(TauntText, 1.0f);
    ShopAlpha(TextBack, 0.6f);
    SetScale(TextBack, 1.0f);
    SetScale(TauntText, 1.0f);
    co_yield Transil::New<VexilEngine::WaitForSeconds>(2.0f);
    FadeTextOver(TauntText, 1.0f, 0.0f, 0.2f);
    FadeSpriteOver(TextBack, 1.0f, 0.0f, 0.2f);
    co_yield Transil::New<VexilEngine::WaitForSeconds>(0.2f);
    // Found before anyone starts, since switched-off slots may follow: two monsters in four slots
    // give 1.
    int32_t last = -1;
    for (int32_t i = 0; i < slots; ++i)
        if (SpriteToolkit::sk2dSprite* slot = (*MobSprites)[i];
            Alive(slot) && slot->get_gameObject()->get_activeInHierarchy())
            last = i;
    for (int32_t i = 0; i < slots; ++i)
        if (SpriteToolkit::sk2dSprite* slot = (*MobSprites)[i];
            Alive(slot) && slot->get_gameObject()->get_activeInHierarchy()) {
            // Runs beside this coroutine. Strikes start 0.2 s apart and last about 0.2 s each, so
            // they land in slot order and the killing one comes last.
            StartCoroutine(GoMob(i, target, i == last && !incomplete));
            co_yield Transil::New<VexilEngine::WaitForSeconds>(0.2f);
        }
    co_yield nullptr;
}

Transil::Enumerator TeamAttacker::GoMob(int32_t slot, CreditBaloon* target, bool last)
{
    SpriteToolkit::sk2dSprite* mob = (*MobSprites)[slot];
    const Vector3 from = (*MobStartPositions)[slot];
    for (float t = 0.0f; t < 0.2f; t += Time::get_deltaTime()) {
        // A balloon gone meanwhile (escaped or popped) is no longer there to strike.
        if (!Alive(target) || !Alive(mob))
            break;
        const float p = Curves::easeInQuad(0.0f, 1.0f, t / 0.2f);
        // The balloon's position is read each frame, so the strike follows its drift. Halfway, at
        // 0.1 s, p is 0.25: a quarter of the way, at scale 0.825.
        Vector3 at = Vector3::Lerp(from, target->get_transform()->get_position(), p);
        at.z = -10.0f;
        mob->get_transform()->set_position(at);
        SetScale(mob, VexilEngine::Mathf::Lerp(1.0f, 0.3f, p));
        co_yield nullptr;
    }
    // Hidden first, then set back to full size, so the growth is not seen. This also runs when the
    // balloon went away mid-flight.
    ShopAlpha(mob, 0.0f);
    SetScale(mob, 1.0f);
    // The loop may have been left because the balloon is gone; then there is neither sound nor
    // hit.
    if (!Alive(target))
        co_return;
    if (Jukebox* jukebox = Jukebox::Get(); Alive(jukebox))
        jukebox->PlayWithPitch(String::New("PhysicalHit"), 0.8f, VexilEngine::Random::Range(0.8f, 1.2f));
    // With last false this only flashes and lifts the balloon.
    target->Hit(last);
}

}  // namespace Game
