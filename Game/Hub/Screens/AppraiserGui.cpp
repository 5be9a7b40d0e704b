/*
 * Sells the profile's loot one item per tap, from the head of the list, and shows each sale as a
 * rising label. Start hooks the two buttons and SyncButton picks the item; a tap then runs
 * DisplaySale, which plays the effects and pays, after which the handler removes the item, writes
 * the profile and syncs again. NextItemToSell links these steps and must be the list's item 0
 * whenever a tap arrives. The label, once given its item, runs on three tweens of its own, two of
 * which call its methods by name.
 */
#include "Game/Framework/PlayerBar.h"
#include "Game/Hub/Screens/AppraiserGui.h"

#include "Game/Framework/ClosableGui.h"
#include "Game/Framework/ContentTemplates.h"
#include "Game/Framework/Curves.h"
#include "Game/Framework/FingerTappable.h"
#include "Game/Framework/GameEnums.h"
#include "Game/Framework/GameEvents.h"
#include "Game/Framework/Helpers.h"
#include "Game/Framework/Jukebox.h"
#include "Game/Framework/MainInputManager.h"
#include "Game/Framework/PrefabManager.h"
#include "Game/Framework/Repository.h"
#include "Game/Framework/ScriptShortcuts.h"
#include "Game/Framework/Shakes.h"
#include "Game/Framework/SimpleButton.h"
#include "Game/Profile/ProfilePrefabs.h"
#include "Game/Profile/Screens/SecretCollect.h"
#include "Game/Profile/ThePlayer.h"
#include "Game/Run/Matching/Fricter.h"

#include "Packages/Tween/ComponentTweens/HashTween.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"
#include "Runtime/ScriptingAPI/InputClasses.h"
#include "Runtime/ScriptingAPI/Physics2DAPI.h"
#include "Runtime/ScriptingAPI/PhysicsAPI.h"
#include "Runtime/ScriptingAPI/YieldInstructions.h"

#include "Platform/Transil/Delegate.h"
#include "Platform/Transil/Exception.h"
#include "Platform/Transil/String.h"

#include <cmath>

using Packages::HashTween;
using Transil::BoxValue;
using Transil::String;
using VexilEngine::Color;
using VexilEngine::Mathf;
using VexilEngine::Object;
using VexilEngine::Vector3;

namespace Game {

TRANSIL_DEFINE_CLASS(AppraiserItem, "", "AppraiserItem", "Game", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(Update);
    TRANSIL_METHOD(GoWith);
    TRANSIL_METHOD(ShouldFlash);
    // GoWith passes this name and the next to the tweens as strings, so renaming either method
    // means changing the string there too.
    TRANSIL_METHOD(TextEffectsUpdate);
    TRANSIL_METHOD(FlashTextEffectsUpdate);
}

TRANSIL_DEFINE_CLASS(AppraiserGui, "", "AppraiserGui", "Game", ClosableGui)
{
    // Sets pitch to 1 on each new instance. The field is not serialized, so a value left on the
    // prefab does not carry over.
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(Update);
    TRANSIL_METHOD(SyncButton);
    TRANSIL_METHOD(CalculateNextItemToSell);
    TRANSIL_METHOD(sellItem_OnTap);
    TRANSIL_METHOD(CloseButton_OnTap);
    TRANSIL_METHOD(DisplaySale);
    TRANSIL_METHOD(BlockFor);
    // The registered name differs from the C++ one: a scripting call to Close lands in CloseSlot,
    // which does what a tap on the close button does.
    TRANSIL_METHOD_AS(CloseSlot, "Close").Virtual();
}

namespace {

// Without a live jukebox the sale goes on silently.
void AppraiserPlay(const char* clip, float volume, float pitch)
{
    if (Jukebox* jukebox = Jukebox::Get(); Alive(jukebox))
        jukebox->PlayWithPitch(String::New(clip), volume, pitch);
}

// Switches a 3D collider, a 2D one or both, whichever the part carries, so the caller need not
// know how the tap target was built.
void AppraiserCollider(VexilEngine::Component* part, bool enabled)
{
    if (!Alive(part))
        return;
    if (auto* collider = part->GetComponent<VexilEngine::Collider>(); Alive(collider))
        collider->set_enabled(enabled);
    if (auto* collider = part->GetComponent<VexilEngine::Collider2D>(); Alive(collider))
        collider->set_enabled(enabled);
}

// Adds without clamping, so a channel can pass 1: 0.5 becomes 1.3.
Color AppraiserBrighter(Color c) { return Color{c.r + 0.8f, c.g + 0.8f, c.b + 0.8f, c.a + 1.0f}; }

// One row of the rarity table: the sound, the shakes, the slow motion and the block.
struct AppraiserEffect {
    const char* sound;
    float volume;
    // The shake's size, used on all three axes, and its length in seconds.
    float buttonShake, buttonTime;
    int32_t cameraPriority;  // -1: no camera shake
    float cameraShake, cameraTime;
    float screenShake, screenTime;
    int32_t slowPriority;  // -1: no slow motion
    float slowTime;
    // Added to the label's z on each lift, so a rarer label ends further along negative z.
    float labelZ;
    // Seconds of real time without input. The rows with 0 belong to rarities that never call
    // BlockFor.
    float block;
};

// Returns a reference to a static row, valid for the program's life. A rarity outside the five
// cases throws, which DisplaySale uses as its check before paying.
const AppraiserEffect& AppraiserEffectOf(LootRarity rarity)
{
    static const AppraiserEffect kCommon{"ChestLoot", 0.8f, 0.04f, 0.08f, -1, 0, 0, 0, 0, -1, 0, 0, 0};
    static const AppraiserEffect kUncommon{"ChestLoot", 1.0f, 0.08f, 0.15f, 0, 0.3f, 0.1f, 0.3f, 0.1f, -1, 0, -0.1f, 0};
    static const AppraiserEffect kRare{
        "SecondCoinDrop", 1.0f, 0.12f, 0.212f, 1, 0.6f, 0.1f, 0.6f, 0.1f, 1, 0.6f, -0.2f, 0.2f};
    static const AppraiserEffect kEpic{
        "SecondCoinDrop", 1.0f, 0.218f, 0.316f, 3, 0.8f, 0.2f, 0.8f, 0.2f, 3, 1.2f, -0.3f, 0.4f};
    static const AppraiserEffect kRelic{"Register", 1.0f, 0.425f, 0.425f, 4,     1.4f, 0.3f,
                                        0.8f,       0.2f, 2,      2.0f,   -0.4f, 0.5f};
    switch (rarity) {
    case LootRarity::Common:
        return kCommon;
    case LootRarity::Uncommon:
        return kUncommon;
    case LootRarity::Rare:
        return kRare;
    case LootRarity::Epic:
        return kEpic;
    case LootRarity::Relic:
        return kRelic;
    }
    Transil::ThrowArgumentOutOfRange("Rarity");
}

}  // namespace

// The label and the payment both go through here, so the gold shown is the gold paid. For example,
// 10 gives 13.5 and pays 14, while 3 gives 4.05 and pays 4.
int32_t AppraiserGui::AppraisedGold(LootTemplate* item)
{
    return Mathf::RoundToInt(static_cast<float>(item->GoldValue) * 1.35f);
}

void AppraiserGui::Start()
{
    // Panning stays off while the screen is open; CloseButton_OnTap turns it back on.
    if (MainInputManager* input = MainInputManager::Get(); Alive(input))
        input->DisablePan = true;
    if (Alive(UpgradeButton) && Alive(UpgradeButton->tappable)) {
        UpgradeButton->tappable->add_OnTap(Transil::NewDelegate<EventHandler, &AppraiserGui::sellItem_OnTap>(this));
        // Read before any sale has shaken the button, because ResetPos puts the button back here
        // afterwards.
        ButtonOriginalPos = UpgradeButton->tappable->get_transform()->get_localPosition();
    }
    if (Alive(CloseButton))
        CloseButton->add_OnTap(Transil::NewDelegate<EventHandler, &AppraiserGui::CloseButton_OnTap>(this));
    SyncButton();
}

// Gives the head of the list, the same place sellItem_OnTap removes from; changing one index means
// changing the other. Returns null when there is no live player, no list or nothing in it.
LootTemplate* AppraiserGui::CalculateNextItemToSell()
{
    ThePlayer* player = ThePlayer::Get();
    if (!Alive(player) || player->data->lootItems == nullptr || player->data->lootItems->get_Count() == 0)
        return nullptr;
    return player->data->lootItems->get_Item(0);
}

// Run after every change to the list: it refreshes the cached item first, even if the button is
// gone, and then makes the button's colour, count and collider agree with it.
void AppraiserGui::SyncButton()
{
    NextItemToSell = CalculateNextItemToSell();
    if (!Alive(UpgradeButton))
        return;
    // A non-null item also proves that the player and the list exist, so the count below is read
    // without further checks.
    const bool any = NextItemToSell != nullptr;
    if (Alive(UpgradeButton->ButtonText)) {
        UpgradeButton->ButtonText->set_color(any ? Color{1, 1, 1, 1} : Color{0.5f, 0.5f, 0.5f, 1});
        ExtensionMethods::SetTextInt(UpgradeButton->ButtonText,
                                     any ? ThePlayer::Get()->data->lootItems->get_Count() : 0);
    }
    AppraiserCollider(UpgradeButton->tappable, any);
}

// DisplaySale pays into the live profile, RemoveAt shortens the list, and the Flush after both
// puts them in one write, so a save cannot hold the payment with the item still listed. If
// DisplaySale throws, the item stays. SyncButton comes last, or NextItemToSell would still point
// at the sold item.
void AppraiserGui::sellItem_OnTap(Transil::Object*, EventArgs*)
{
    // The collider is off without an item; a tap raised otherwise (a stale event) sells nothing.
    if (NextItemToSell == nullptr)
        return;
    DisplaySale();
    ThePlayer* player = ThePlayer::Get();
    player->data->lootItems->RemoveAt(0);
    player->Flush();
    SyncButton();
}

// Looks up the rarity's row and plays it through small lambdas, which the switch calls in an order
// of its own for each rarity. The label must not be null, since lifting uses it directly;
// DisplaySale skips this whole method when it made no label, and with it the sound, the slow
// motion and the block.
void AppraiserGui::RarityEffects(LootRarity rarity, AppraiserItem* label)
{
    const AppraiserEffect& effect = AppraiserEffectOf(rarity);
    AppraiserPlay(effect.sound, effect.volume, pitch);
    Shaker* shaker = Shaker::Get();
    const bool shakes = Alive(shaker);
    VexilEngine::GameObject* button =
        Alive(UpgradeButton) && Alive(UpgradeButton->tappable) ? UpgradeButton->tappable->get_gameObject() : nullptr;
    if (shakes && button != nullptr)
        shaker->RequestObjectShake(button, Vector3{effect.buttonShake, effect.buttonShake, effect.buttonShake},
                                   effect.buttonTime, JuicePriority::Important, false);
    auto camera = [&] {
        if (shakes && effect.cameraPriority >= 0)
            shaker->RequestCameraShake(Vector3{effect.cameraShake, effect.cameraShake, 0}, effect.cameraTime,
                                       static_cast<JuicePriority>(effect.cameraPriority), false);
    };
    auto screen = [&] {
        // The camera's priority gates the screen's shake too, so a row with -1 there has neither.
        if (shakes && effect.cameraPriority >= 0)
            shaker->RequestObjectShake(get_gameObject(), Vector3{effect.screenShake, effect.screenShake, 0},
                                       effect.screenTime, JuicePriority::Important, false);
    };
    auto lift = [&] { label->get_transform()->Translate(Vector3{0, 0, effect.labelZ}); };
    // Reached for rare, epic and relic alone, so the last branch of the choice means relic. A
    // curve left unset skips the slow motion but not the block that follows.
    auto slow = [&] {
        VexilEngine::AnimationCurve* curve = rarity == LootRarity::Rare   ? RareLootCurve
                                             : rarity == LootRarity::Epic ? EpicLootCurve
                                                                          : RelicLootCurve;
        if (curve == nullptr)
            return;
        // The hub has no friction of its own: the screen carries one, which gives the time scale back when the
        // screen goes mid-friction.
        Fricter* fricter = Fricter::Get();
        if (!Alive(fricter))
            fricter = get_gameObject()->AddComponent<Fricter>();
        fricter->RequestFriction(curve, static_cast<JuicePriority>(effect.slowPriority), effect.slowTime);
    };
    switch (rarity) {
    case LootRarity::Common:
        break;
    case LootRarity::Uncommon:
        // Lifts twice, so an uncommon label moves by -0.2 in all, as far as a rare one.
        camera();
        lift();
        screen();
        lift();
        break;
    case LootRarity::Rare:
    case LootRarity::Epic:
        camera();
        screen();
        slow();
        lift();
        BlockFor(effect.block);
        break;
    case LootRarity::Relic:
        screen();
        camera();
        slow();
        lift();
        BlockFor(effect.block);
        break;
    }
}

// Shows the sale and pays for it, but neither removes the item nor writes the profile; the tap
// handler does both afterwards. NextItemToSell must not be null here, which the handler checks.
void AppraiserGui::DisplaySale()
{
    LootTemplate* item = NextItemToSell;
    const LootRarity rarity = item->Rarity;
    AppraiserEffectOf(rarity);  // an unknown rarity fails before anything is shown or paid
    if (Shaker* shaker = Shaker::Get(); Alive(shaker) && Alive(UpgradeButton) && Alive(UpgradeButton->tappable))
        shaker->RequestObjectShake(UpgradeButton->tappable->get_gameObject(), Vector3{0.2f, 0.2f, 0.2f}, 0.2f,
                                   JuicePriority::Important, false);
    // A new label starts at y -0.6. If the previous one has not yet risen to 0.6, it jumps there,
    // so that two quick sales do not print over each other. Setting its scale to exactly 1 also
    // ends its shrinking, because TextEffectsUpdate leaves a scale of 1 alone.
    if (Alive(LastSaleItem) && LastSaleItem->get_transform()->get_localPosition().y < 0.6f) {
        ExtensionMethods::SetLocalY(LastSaleItem->get_transform(), 0.6f);
        LastSaleItem->get_transform()->set_localScale(Vector3{1, 1, 1});
    }
    AppraiserItem* label = nullptr;
    if (Alive(ItemPrefab)) {
        label = Object::Instantiate<AppraiserItem>(ItemPrefab);
        label->get_gameObject()->SetActive(true);  // a template kept inside the screen waits inactive
        label->get_transform()->set_parent(get_transform());
        // Set after the parent, because the position is meant relative to the screen.
        label->get_transform()->set_localPosition(Vector3{0.0f, -0.6f, -2.0f});
    }
    // Raised before the sound plays, so the first sale of an opening is heard at 1.03, not 1.
    // Nothing here lowers it again, and the cap holds it at 1.6.
    pitch = Mathf::Min(pitch + 0.03f, 1.6f);
    if (label != nullptr) {
        // The effects move the label in z, so they run before GoWith records its position and
        // starts its rise.
        RarityEffects(rarity, label);
        label->GoWith(item);
    }
    const int32_t gold = AppraisedGold(item);
    // Counts appraised gold for this instance of the screen, so each opening starts again from 0.
    totalAppraisedThisGui += gold;
    ThePlayer* player = ThePlayer::Get();
    String* secret = String::New(kSecretRecruit);
    // Strictly more than the limit: a total of exactly 2000 does not recruit. The check on
    // captured mobs keeps it to one time, in this opening and in later ones.
    if (totalAppraisedThisGui > kSecretRecruitGold && !player->HasCapturedMob(secret)) {
        SecretCollectNotifier* notice = nullptr;
        if (ProfilePrefabs* prefabs = ProfilePrefabs::Get(); Alive(prefabs) && Alive(prefabs->CollectPrefab))
            notice = Object::Instantiate<SecretCollectNotifier>(prefabs->CollectPrefab);
        // Recorded whether or not a notice can be shown, and in time for the handler's Flush to
        // save it with the sale.
        player->data->capturedMobs->set_Item(secret, true);
        String* words = String::New("Such Riches!|I think i should tag along");
        Repository* repository = Repository::Get();
        if (Alive(notice) && repository != nullptr)
            notice->GoWith(repository->GetMobByName(secret), words);
        else
            VexilEngine::Debug::Log(words);
    }
    // The appraiser's factor applies to gold alone; the other three values are paid as they stand.
    player->AddCurrency(gold, item->ThoughtValue, item->PowerValue, item->DustValue);
    LastSaleItem = label;
    // A positive resetTime means ResetPos is already running, so further sales extend its wait
    // instead of starting a second coroutine. Three sales in quick succession wait about 1.0 + 0.1
    // + 0.1 = 1.2 seconds.
    if (resetTime <= 0.0f) {
        resetTime += 1.0f;
        StartCoroutine(ResetPos());
    } else {
        resetTime += 0.1f;
    }
}

// Counts resetTime down in game time, so slow motion stretches the wait, then undoes any offset
// the shakes left on the button. It leaves resetTime at or below zero, which lets the next sale
// start it afresh.
Transil::Enumerator AppraiserGui::ResetPos()
{
    for (;;) {
        resetTime -= VexilEngine::Time::get_deltaTime();
        if (resetTime <= 0.0f)
            break;
        co_yield nullptr;
    }
    if (Alive(UpgradeButton) && Alive(UpgradeButton->tappable))
        UpgradeButton->tappable->get_transform()->set_localPosition(ButtonOriginalPos);
}

void AppraiserGui::BlockFor(float seconds)
{
    StartCoroutine(DoBlock(seconds));
    if (MainInputManager* input = MainInputManager::Get(); Alive(input))
        input->ForceNoInput = true;
}

// Waits in real time, because the same sale may have slowed the game and a game-time wait would
// then keep input off far longer than the row asks.
Transil::Enumerator AppraiserGui::DoBlock(float seconds)
{
    co_yield StartCoroutine(Helpers::WaitForRealSeconds(seconds));
    if (MainInputManager* input = MainInputManager::Get(); Alive(input))
        input->ForceNoInput = false;
}

// Also called by CloseSlot with null arguments, so the parameters must stay unread. The view is
// zoomed back and panning restored only through a live input manager; the screen is destroyed
// either way.
void AppraiserGui::CloseButton_OnTap(Transil::Object*, EventArgs*)
{
    if (MainInputManager* input = MainInputManager::Get(); Alive(input)) {
        ZoomBack();
        input->DisablePan = false;
    }
    Object::Destroy(get_gameObject());
}

// Fills the label and starts its tweens: shrink, flash with fade, and rise. Call it once the label
// is in place, since the rise starts from wherever the label then is.
void AppraiserItem::GoWith(LootTemplate* item)
{
    thisTemplate = item;
    const SdfText::VertexGradient gradient = Helpers::GetGradientForRarity(item->Rarity);
    if (Alive(TheText)) {
        ExtensionMethods::SetText(TheText, item->LootName);
        TheText->set_colorGradient(gradient);
    }
    if (Alive(Currency))
        Currency->SetValues(AppraiserGui::AppraisedGold(item), item->ThoughtValue, item->PowerValue, item->DustValue);
    originalLocal = get_transform()->get_localPosition();
    BaseColor = gradient;
    FlashColor = gradient;
    FlashColor.topLeft = AppraiserBrighter(gradient.topLeft);
    FlashColor.topRight = AppraiserBrighter(gradient.topRight);
    FlashColor.bottomLeft = AppraiserBrighter(gradient.bottomLeft);
    FlashColor.bottomRight = AppraiserBrighter(gradient.bottomRight);
    // The size the label shrinks from; TextEffectsUpdate brings it down to 1.
    StartScale = item->Rarity == LootRarity::Epic || item->Rarity == LootRarity::Relic ? 2.6f : 2.0f;
    get_transform()->set_localScale(Vector3{StartScale, StartScale, StartScale});
    VexilEngine::GameObject* self = get_gameObject();
    HashTween::ValueTo(self, HashTween::HashOf(String::New("from"), BoxValue(0.0f), String::New("to"), BoxValue(1.0f),
                                               String::New("time"), BoxValue(2.0f), String::New("easetype"),
                                               BoxValue(Packages::EaseType::linear), String::New("onupdate"),
                                               String::New("TextEffectsUpdate"), String::New("onupdatetarget"), self));
    // Ignores the time scale, so the flash and the fade take two real seconds even while a rare
    // sale slows the shrink and the rise.
    HashTween::ValueTo(
        self, HashTween::HashOf(String::New("from"), BoxValue(0.0f), String::New("to"), BoxValue(1.0f),
                                String::New("time"), BoxValue(2.0f), String::New("ignoretimescale"), BoxValue(true),
                                String::New("easetype"), BoxValue(Packages::EaseType::linear), String::New("onupdate"),
                                String::New("FlashTextEffectsUpdate"), String::New("onupdatetarget"), self));
    // Moves by 2 from the current place rather than to a fixed height. The 0.1 second delay holds
    // the label at its start for a moment.
    HashTween::MoveBy(self, HashTween::HashOf(String::New("y"), BoxValue(2.0f), String::New("time"), BoxValue(2.0f),
                                              String::New("delay"), BoxValue(0.1f), String::New("easetype"),
                                              BoxValue(Packages::EaseType::easeOutSine)));
}

// Compares the enum's number, so renumbering LootRarity would change which labels flash. False
// until GoWith has set the item.
bool AppraiserItem::ShouldFlash()
{
    return thisTemplate != nullptr && static_cast<int32_t>(thisTemplate->Rarity) > 200;
}

// Called by the tween with x going from 0 to 1 over two seconds. The shrink fills the first 0.3 of
// that, 0.6 seconds, and x / 0.3 stretches it to the curve's full range: x = 0.15 asks for the
// halfway point.
void AppraiserItem::TextEffectsUpdate(float x)
{
    const Vector3 scale = get_transform()->get_localScale();
    if (x <= 0.3f && !Vector3::op_Equality(scale, Vector3{1, 1, 1})) {
        const float s = Curves::easeOutSine(StartScale, 1.0f, x / 0.3f);
        get_transform()->set_localScale(Vector3{s, s, s});
    }
}

void AppraiserItem::FlashTextEffectsUpdate(float x)
{
    // Without a curve the label fades evenly, from opaque at 0 to clear at 1.
    const float a = AlphaCurve != nullptr ? AlphaCurve->Evaluate(x) : 1.0f - x;
    if (ShouldFlash() && Alive(TheText)) {
        // Alternates the two looks every 0.025 of x, or 0.05 seconds. At x = 0.06 the remainder is
        // 0.01 and the label is plain; at 0.08 it is 0.03 and the label is bright.
        if (std::fmod(x, 0.05f) < 0.025f) {
            SdfText::VertexGradient plain;
            const Color top = HSBColor::ToColor(HSBColor::FromColor(BaseColor.topLeft));
            const Color bottom = HSBColor::ToColor(HSBColor::FromColor(BaseColor.bottomLeft));
            // Uses the left corners' colours for both sides, so the plain look varies from top to
            // bottom only.
            plain.Ctor(top, top, bottom, bottom);
            TheText->set_colorGradient(plain);
        } else {
            TheText->set_colorGradient(FlashColor);
        }
    }
    // Runs for every rarity, flashing or not, since the fade is carried by this colour's alpha and
    // the gradient is set separately.
    if (Alive(TheText))
        TheText->set_color(Color{1, 1, 1, a});
    if (Alive(Currency))
        Currency->SetAlpha(a);
}

}  // namespace Game
