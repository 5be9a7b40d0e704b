/*
 * Plays the announcement of a secretly won recruit and holds the two triggers that lead to it.
 * Both the jump counter and the tapped figure go through AnnounceSecretRecruit, which records and
 * saves the capture before it starts the coroutine on a fresh notifier, so an announcement cut
 * short loses nothing. While that coroutine runs, slowTime makes LateUpdate hold the time scale
 * down, so its waits, fades and slides must run on real time. Release undoes the hold, either as
 * the coroutine's last act or from OnDestroy.
 */
#include "Game/Profile/Screens/SecretCollect.h"

#include "Game/Framework/ContentTemplates.h"
#include "Game/Framework/Fades.h"
#include "Game/Framework/FingerTappable.h"
#include "Game/Framework/GameEvents.h"
#include "Game/Framework/Helpers.h"
#include "Game/Framework/Jukebox.h"
#include "Game/Framework/MainInputManager.h"
#include "Game/Framework/PrefabManager.h"
#include "Game/Framework/Repository.h"
#include "Game/Profile/ProfilePrefabs.h"
#include "Game/Profile/Screens/Typewriter.h"
#include "Game/Profile/ThePlayer.h"

#include "Packages/Tween/ComponentTweens/HashTween.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"
#include "Runtime/ScriptingAPI/InputClasses.h"
#include "Runtime/ScriptingAPI/PhysicsAPI.h"
#include "Runtime/ScriptingAPI/RenderingObjects.h"
#include "Runtime/ScriptingAPI/YieldInstructions.h"

#include "Platform/Transil/String.h"

using Packages::HashTween;
using Transil::BoxValue;
using Transil::String;
using VexilEngine::GameObject;
using VexilEngine::Object;
using VexilEngine::Vector3;

namespace Game {

TRANSIL_DEFINE_CLASS(SecretCollectNotifier, "", "SecretCollectNotifier", "Game", VexilEngine::TransilBehaviour)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(Update);
    TRANSIL_METHOD(LateUpdate);
    TRANSIL_METHOD(OnDestroy);
    TRANSIL_METHOD(GoWith);
}

TRANSIL_DEFINE_CLASS(JumpTracker, "", "JumpTracker", "Game", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(Update);
    TRANSIL_METHOD(NotifyJump);
}

TRANSIL_DEFINE_CLASS(HiddenNinja, "", "HiddenNinja", "Game", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(Update);
    TRANSIL_METHOD(MyTappable_OnTap);
}

namespace {

void SecretPlay(const char* clip, float volume, float pitch = 1.0f)
{
    if (Jukebox* jukebox = Jukebox::Get(); Object::op_Implicit(jukebox))
        jukebox->PlayWithPitch(String::New(clip), volume, pitch);
}

void SecretSetPan(bool disabled)
{
    if (MainInputManager* input = MainInputManager::Get(); Object::op_Implicit(input))
        input->DisablePan = disabled;
}

void SecretFadeSprite(SpriteToolkit::sk2dSprite* sprite, float from, float to, float seconds)
{
    auto* fade = sprite->get_gameObject()->AddComponent<FadeSprite>();
    fade->spriteToFade = sprite;
    // The hold on game time would stretch a scaled fade beyond use: 0.1 s at a scale of 0.00001 is
    // 10,000 s.
    fade->ignoretimescale = true;
    fade->SetParams(from, to, seconds);
}

void SecretFadeText(SdfText::SdfTextMesh* text, float from, float to, float seconds)
{
    auto* fade = text->get_gameObject()->AddComponent<FadeText>();
    fade->textToFade = text;
    fade->ignoretimescale = true;
    fade->SetParams(from, to, seconds, 0.0f);
}

void SecretSetAlpha(SpriteToolkit::sk2dSprite* sprite, float alpha)
{
    VexilEngine::Color c = sprite->get_color();
    c.a = alpha;
    sprite->set_color(c);
}

// Shifts relative to the current place, so a nudge of 15 followed by a slide of -15 brings the
// text back to where the prefab put it.
void SecretNudgeX(SdfText::SdfTextMesh* text, float x)
{
    VexilEngine::Transform* t = text->get_transform();
    Vector3 p = t->get_localPosition();
    p.x += x;
    t->set_localPosition(p);
}

void SecretSlideX(SdfText::SdfTextMesh* text, float x, float seconds)
{
    HashTween::MoveBy(text->get_gameObject(),
                      HashTween::HashOf(String::New("amount"), BoxValue(Vector3{x, 0.0f, 0.0f}), String::New("time"),
                                        BoxValue(seconds), String::New("ignoretimescale"), BoxValue(true)));
}

}  // namespace

void SecretCollectNotifier::LateUpdate()
{
    // Written again each frame, so a scale that other code sets during Update does not last while
    // the announcement is up.
    if (slowTime)
        VexilEngine::Time::set_timeScale(kSlowTimeScale);
}

// Clears slowTime as well as the scale, since the next LateUpdate would otherwise slow time again.
// The scale goes back to 1, not to whatever it was before the announcement.
void SecretCollectNotifier::Release()
{
    SecretSetPan(false);
    slowTime = false;
    VexilEngine::Time::set_timeScale(1.0f);
}

void SecretCollectNotifier::OnDestroy()
{
    // After a normal end slowTime is already false, so the delayed destruction leaves alone any
    // time scale or pan lock that other code has set since.
    if (slowTime)
        Release();
}

// The coroutine belongs to this notifier and ends with it, which is why OnDestroy has to cover the
// cut-short case.
void SecretCollectNotifier::GoWith(MobTemplate* mob, String* sayText) { StartCoroutine(GoWithForReal(mob, sayText)); }

// The fixed waits add up to 0.81 s before the first line is typed and 1.28 s after the last one's
// hold.
Transil::Enumerator SecretCollectNotifier::GoWithForReal(MobTemplate* mob, String* sayText)
{
    // A notifier without its parts or its recruit announces nothing, and never slows time or holds the pan.
    if (!Object::op_Implicit(MobSprite) || !Object::op_Implicit(SayText) || !Object::op_Implicit(ColorBack) ||
        !Object::op_Implicit(SecretText) || !Object::op_Implicit(CollectText) || mob == nullptr || sayText == nullptr) {
        VexilEngine::Debug::LogError(
            String::New("The secret recruit's announcement is missing its sprites, texts or recruit"));
        Object::Destroy(get_gameObject());
        co_return;
    }
    // Under the camera, the announcement keeps its place in view when the camera moves.
    if (VexilEngine::Camera* camera = VexilEngine::Camera::get_main(); Object::op_Implicit(camera))
        get_transform()->set_parent(camera->get_transform());
    get_transform()->set_localPosition({0.0f, 0.0f, 100.0f});
    SecretSetPan(true);
    slowTime = true;

    MobSprite->SetSpriteByName(mob->SpriteName);
    SayText->set_text(String::New(""));
    // The monster's own fade starts only 0.6 s later (0.1 + 0.5), so it has to be made invisible
    // here or it would show from the first frame.
    SecretSetAlpha(MobSprite, 0.0f);
    SecretSetAlpha(ColorBack, 0.0f);
    SecretNudgeX(SecretText, 15.0f);
    SecretNudgeX(CollectText, -15.0f);
    SecretFadeSprite(ColorBack, 0.0f, 0.8f, 0.1f);
    if (PrefabManager* prefabs = PrefabManager::Get();
        Object::op_Implicit(prefabs) && Object::op_Implicit(prefabs->BigFlash)) {
        auto* flash = Object::Instantiate<FullScreenFlash>(prefabs->BigFlash);
        // As a child of the notifier, the flash is destroyed along with it.
        flash->get_transform()->set_parent(get_transform());
        flash->ignoretimescale = true;
        flash->Flash();
    }
    SecretPlay("QuestComplete", 1.0f);
    SecretSlideX(SecretText, -15.0f, 0.4f);
    SecretSlideX(CollectText, 15.0f, 0.4f);
    co_yield StartCoroutine(Helpers::WaitForRealSeconds(0.1f));
    SecretPlay("SwishIn", 1.0f);
    co_yield StartCoroutine(Helpers::WaitForRealSeconds(0.5f));
    SecretFadeSprite(MobSprite, 0.0f, 1.0f, 0.1f);
    co_yield StartCoroutine(Helpers::WaitForRealSeconds(0.21f));
    Transil::Array<String*>* lines = sayText->Split(u'|');
    for (int32_t i = 0; i < lines->Length(); ++i)
        co_yield StartCoroutine(RevealText(lines->Get(i)));
    co_yield StartCoroutine(Helpers::WaitForRealSeconds(1.0f));
    SecretSlideX(SecretText, 15.0f, 0.3f);
    SecretSlideX(CollectText, -15.0f, 0.3f);
    co_yield StartCoroutine(Helpers::WaitForRealSeconds(0.06f));
    SecretPlay("SwishOut", 1.0f);
    SecretFadeSprite(MobSprite, 1.0f, 0.0f, 0.2f);
    SecretFadeText(SayText, 1.0f, 0.0f, 0.2f);
    co_yield StartCoroutine(Helpers::WaitForRealSeconds(0.11f));
    SecretFadeSprite(ColorBack, 1.0f, 0.0f, 0.1f);
    co_yield StartCoroutine(Helpers::WaitForRealSeconds(0.11f));
    Release();
    // The banners' 0.3 s slide out began 0.28 s before this point (0.06 + 0.11 + 0.11), so the
    // delay lets it finish.
    Object::Destroy(get_gameObject(), 0.2f);
}

Transil::Enumerator SecretCollectNotifier::RevealText(String* text)
{
    // sayEvery is passed by address, so whatever the typewriter writes to it carries over to the
    // next line.
    co_yield StartCoroutine(TypewriterReveal(this, SayText, text, &sayEvery, true));
}

SecretCollectNotifier* AnnounceSecretRecruit(const char* mobName, const char* lines)
{
    ProfilePrefabs* prefabs = ProfilePrefabs::Get();
    // Leaving before the capture is recorded keeps the recruit available: NotifyJump then returns
    // false with its count still above 10, and the next jump tries again.
    if (!Object::op_Implicit(prefabs) || !Object::op_Implicit(prefabs->CollectPrefab)) {
        VexilEngine::Debug::LogError(String::New(std::string("No announcement prefab for ") + mobName +
                                                 ": no prefab named SecretCollectNotifier"));
        return nullptr;
    }
    auto* notifier = Object::Instantiate<SecretCollectNotifier>(prefabs->CollectPrefab);
    ThePlayer* player = ThePlayer::Get();
    // Setting the item, unlike adding it, also works when the name is already a key.
    player->data->capturedMobs->set_Item(String::New(mobName), true);
    // The recruit is saved now: it was a one-off deed.
    player->Flush();
    notifier->GoWith(Repository::Get()->GetMobByName(String::New(mobName)), String::New(lines));
    return notifier;
}

bool JumpTracker::NotifyJump()
{
    ++Jumps;
    if (Jumps <= 10)
        return false;
    if (ThePlayer::Get()->HasCapturedMob(String::New("Robber"))) {
        // Parks the counter far below the threshold, so the capture lookup is skipped for the next
        // 100,000,009 jumps. Start sets it back to 0 in a new scene, where the eleventh jump parks
        // it again.
        Jumps = -99999999;
        return false;
    }
    return AnnounceSecretRecruit("Robber", "Impressive Agility!|I will join you!") != nullptr;
}

void HiddenNinja::Start()
{
    ThePlayer* player = ThePlayer::Get();
    // Checked once, when the figure starts. The return matters because Destroy does not end this
    // method, and the tap handler would still be attached.
    if (player->data->CurrentlyDockedAt != 7 || player->HasCapturedMob(String::New("Ninja"))) {
        Object::Destroy(get_gameObject());
        return;
    }
    MyTappable->add_OnTap(Transil::NewDelegate<EventHandler, &HiddenNinja::MyTappable_OnTap>(this));
}

void HiddenNinja::MyTappable_OnTap(Transil::Object*, EventArgs*)
{
    StartCoroutine(DoIt());
    // DoIt takes about 0.6 s before the figure is gone, and a second run of it would put up a
    // second announcement.
    if (auto* collider = GetComponent<VexilEngine::Collider>(); Object::op_Implicit(collider))
        collider->set_enabled(false);
}

Transil::Enumerator HiddenNinja::DoIt()
{
    // Unlike the announcement's fades, this one can use game time, because nothing has slowed it
    // yet. The wait below matches its 0.3 s, so the figure is fully visible before the
    // announcement begins.
    auto* fade = get_gameObject()->AddComponent<FadeSprite>();
    fade->SetParams(0.3f, 1.0f, 0.3f);
    co_yield Transil::New<VexilEngine::WaitForSeconds>(0.3f);
    collect = AnnounceSecretRecruit("Ninja", "Ah, another expert in stealth|We will fight together");
    // By now the announcement is holding game time, so a scaled wait of 0.3 s would last 30,000 s.
    // Destroying the figure afterwards does not stop the announcement, which runs on its own
    // object.
    co_yield StartCoroutine(Helpers::WaitForRealSeconds(0.3f));
    Object::Destroy(get_gameObject());
}

}  // namespace Game
