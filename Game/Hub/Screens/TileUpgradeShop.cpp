// The shop's browsing: opening, the offers, the tile pictures, the layout, the selection, the prices, closing.
// The purchase is in TileUpgradeTapping.cpp.
#include "Game/Framework/FingerTappable.h"
#include "Game/Framework/SimpleButton.h"
#include "Game/Hub/Screens/TileUpgradeShop.h"

#include "Game/Framework/ClosableGui.h"
#include "Game/Framework/GameEnums.h"
#include "Game/Framework/GameEvents.h"
#include "Game/Framework/Helpers.h"
#include "Game/Framework/MainInputManager.h"
#include "Game/Framework/PlayerBar.h"
#include "Game/Framework/Repository.h"
#include "Game/Framework/ScriptShortcuts.h"
#include "Game/Framework/UpgradeTemplates.h"
#include "Game/Hub/Screens/Internal/ShopParts.h"
#include "Game/Hub/Screens/UpgradePanels.h"
#include "Game/Profile/ThePlayer.h"

#include "Packages/Tween/ComponentTweens/HashTween.h"

#include "Runtime/ScriptingAPI/RenderingObjects.h"

#include "Platform/Transil/Delegate.h"
#include "Platform/Transil/String.h"

#include <algorithm>
#include <string>
#include <vector>

using Transil::String;
using VexilEngine::GameObject;
using VexilEngine::Object;
using VexilEngine::Vector3;

namespace Game {

TRANSIL_DEFINE_CLASS(TileUpgradeShop, "", "TileUpgradeShop", "Game", ClosableGui)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(SetType);
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(InitIntros);
    TRANSIL_METHOD(LoadAndGo);
    TRANSIL_METHOD(LoadTappers);
    TRANSIL_METHOD(MoveInTappers);
    TRANSIL_METHOD(GetSpriteNameFor);
    TRANSIL_METHOD(GetSpriteForSpell);
    TRANSIL_METHOD(ShowGoodLuck);
    TRANSIL_METHOD(tileTapper_OnTap);
    TRANSIL_METHOD(Discount);
    TRANSIL_METHOD(closeButton_OnTap);
    // Registered as the virtual "Close", so a close asked for through the base class goes through
    // CloseSlot and its check, not straight to closeButton_OnTap.
    TRANSIL_METHOD_AS(CloseSlot, "Close").Virtual();
    TRANSIL_METHOD(upgradeButton_OnTap);
    TRANSIL_METHOD(SwitchToTapping);
    TRANSIL_METHOD(UpgradeModeTap_OnTap);
    TRANSIL_METHOD(TapBurstSize);
    TRANSIL_METHOD(Update);
    TRANSIL_METHOD(DoBarFinishedFilling);
    TRANSIL_METHOD(returnFromUpgrade_OnTap);
    TRANSIL_METHOD(ReturnThingsToNormalAfterUpgrade);
    TRANSIL_METHOD(ResetPositions);
    TRANSIL_METHOD(GetBarFrontColor);
    TRANSIL_METHOD(GetBarBackColor);
}

namespace {

// What sets one shop apart from another. The tileBase is the stem of the tile picture names, to
// which GetSpriteNameFor adds a number.
struct ShopKind {
    TileType type;
    const char* title;
    const char* greeting;
    const char* glow;
    const char* tileBase;
};

// One row for each shop type. The Special row has an empty tileBase because its tiles take their
// picture from the spell's base type, in GetSpriteForSpell.
const ShopKind kShopKinds[] = {
    {TileType::Sword, "Stan's Smithy", "Welcome to Stan's. Which upgrade are you interested in?", "Glowback",
     "Tile_Sword"},
    {TileType::Staff, "Silver's Staffery", "Silver only sells the finest staves", "Glowback", "Tile_Staff"},
    {TileType::Shield, "Tobrenn's Armory", "WHAT HO", "Glowback", "Tile_Shield"},
    {TileType::Special, "Davo's Arcanery", "Welcome to Davo's, home of the Arcane", "SpellGlowback", ""},
};

// Returns a pointer into the constant table, valid for the whole program, or null for a type with
// no row. Callers have to handle the null.
const ShopKind* ShopKindOf(TileType type)
{
    for (const ShopKind& kind : kShopKinds)
        if (kind.type == type)
            return &kind;
    return nullptr;
}

// The upgrades of the shop's kind in the order of their content list.
std::vector<TileUpgradeBase*> ShopUpgradesOf(TileType type)
{
    std::vector<TileUpgradeBase*> upgrades;
    Repository* repository = Repository::Get();
    if (repository == nullptr)
        return upgrades;
    // The lambda is generic because the four content lists may hold different upgrade types, each
    // stored here as a pointer to the base. A null list or a null entry is passed over, so callers
    // can use every element of the result without checking it.
    auto take = [&](auto* values) {
        if (values != nullptr)
            for (auto* upgrade : *values)
                if (upgrade != nullptr)
                    upgrades.push_back(upgrade);
    };
    switch (type) {
    case TileType::Sword:
        take(repository->GetAllWeaponUpgrades());
        break;
    case TileType::Staff:
        take(repository->GetAllStaffUpgrades());
        break;
    case TileType::Shield:
        take(repository->GetAllShieldUpgrades());
        break;
    case TileType::Special:
        take(repository->GetAllSpellUpgrades());
        break;
    // Any other tile type yields an empty list, and so a shop with nothing on offer.
    default:
        break;
    }
    return upgrades;
}

// Ownership goes by FriendlyName, so that name must be unique among the upgrades. Without a living
// player nothing counts as owned, and everything is offered.
bool ShopOwns(ThePlayer* player, TileUpgradeBase* upgrade)
{
    return Alive(player) && player->HasUpgrade(upgrade->FriendlyName);
}

// The first unowned upgrade of the group, or null.
TileUpgradeBase* ShopFirstUnowned(const std::vector<TileUpgradeBase*>& upgrades, int32_t group)
{
    ThePlayer* player = ThePlayer::Get();
    // The content list's order decides what is sold next: if a group holds A, B and C and the
    // player owns A, the offer is B until that is bought too.
    for (TileUpgradeBase* upgrade : upgrades)
        if (upgrade->Group == group && !ShopOwns(player, upgrade))
            return upgrade;
    return nullptr;
}

void ShopTapperActive(TileTapper* tapper, bool active)
{
    if (Alive(tapper))
        tapper->get_gameObject()->SetActive(active);
}

// An empty name means there is no picture for this tile, and the present one stays.
void ShopTapperSprite(TileTapper* tapper, String* name)
{
    if (!Alive(tapper) || !Alive(tapper->Sprite) || String::IsNullOrEmpty(name))
        return;
    // A tile without a collection (a bare slot) keeps its look.
    if (tapper->Sprite->get_Collection() != nullptr)
        tapper->Sprite->SetSpriteByName(name);
}

}  // namespace

// Wires up the shop and puts it in its browsing state, then chooses the offers. The fields are
// checked one by one, so a shop with some parts missing still opens.
void TileUpgradeShop::Start()
{
    // Panning stays off for as long as the shop is open; closeButton_OnTap turns it back on.
    if (MainInputManager* input = MainInputManager::Get(); Alive(input))
        input->DisablePan = true;
    // The glow is hidden by placing it 100 units above the shop, not by switching it off. The
    // first tap on a tile then only has to move it.
    if (Alive(GlowBackSprite))
        GlowBackSprite->get_transform()->set_position(get_transform()->TransformPoint(Vector3{0.0f, 100.0f, 0.0f}));
    // This has to run before LoadAndGo: with nothing left to sell, ShowGoodLuck replaces the
    // greeting set here. In the other order the greeting would cover that message.
    InitIntros();
    if (Alive(UpgradeButton)) {
        if (Alive(UpgradeButton->tappable))
            UpgradeButton->tappable->add_OnTap(
                Transil::NewDelegate<EventHandler, &TileUpgradeShop::upgradeButton_OnTap>(this));
        // There is nothing to buy until a tile is chosen, so the button waits hidden for
        // tileTapper_OnTap.
        UpgradeButton->get_gameObject()->SetActive(false);
    }
    if (CurrentItemInfo != nullptr)
        CurrentItemInfo->HideAll();
    if (Alive(ProgressBar))
        ProgressBar->get_gameObject()->SetActive(false);
    if (Alive(CloseButton) && Alive(CloseButton->tappable))
        CloseButton->tappable->add_OnTap(Transil::NewDelegate<EventHandler, &TileUpgradeShop::closeButton_OnTap>(this));
    LoadAndGo();
}

void TileUpgradeShop::InitIntros()
{
    // A shop type without a row leaves the header, greeting and glow as the prefab has them.
    const ShopKind* kind = ShopKindOf(ShopType);
    if (kind == nullptr)
        return;
    if (Alive(HeaderText))
        ExtensionMethods::SetText(HeaderText, String::New(kind->title));
    if (infoPanel != nullptr)
        infoPanel->ShowWelcomeText(String::New(kind->greeting));
    if (Alive(GlowBackSprite) && GlowBackSprite->get_Collection() != nullptr)
        GlowBackSprite->SetSpriteByName(String::New(kind->glow));
}

void TileUpgradeShop::LoadAndGo()
{
    // The offers come first, because MoveInTappers decides from each ContainedUpgrade which tiles
    // to show and how far apart to place them.
    LoadTappers();
    StartCoroutine(MoveInTappers());
}

// Gives the three named fields a number so that loops can walk them. The result may be null,
// either for a slot outside 0 to 2 or for a field left unset, so callers check it with Alive.
TileTapper* TileUpgradeShop::TapperAt(int32_t slot)
{
    switch (slot) {
    case 0:
        return FirstTapper;
    case 1:
        return SecondTapper;
    case 2:
        return ThirdTapper;
    default:
        return nullptr;
    }
}

// Picks what each slot sells by the upgrades' Group: 1 to 3 for swords, 4 to 6 for staves, 7 and 8
// for shields and 9 for spells. When no slot gets an offer, the welcome text gives way to the
// farewell.
void TileUpgradeShop::LoadTappers()
{
    const std::vector<TileUpgradeBase*> upgrades = ShopUpgradesOf(ShopType);
    // A null upgrade is stored as well, which clears whatever the slot offered before.
    auto fill = [&](TileTapper* tapper, TileUpgradeBase* upgrade) {
        if (!Alive(tapper))
            return;
        tapper->ContainedUpgrade = upgrade;
        ShopTapperSprite(tapper, GetSpriteNameFor(upgrade));
    };
    if (ShopType == TileType::Sword || ShopType == TileType::Staff) {
        ShopTapperActive(ThirdTapper, true);
        // Each slot sells from its own group: the third slot (slot 2) reads group 1 + 2 = 3 in the
        // sword shop and 4 + 2 = 6 in the staff shop.
        const int32_t first = ShopType == TileType::Sword ? 1 : 4;
        bool any = false;
        for (int32_t slot = 0; slot < 3; ++slot) {
            TileUpgradeBase* offer = ShopFirstUnowned(upgrades, first + slot);
            fill(TapperAt(slot), offer);
            any = any || offer != nullptr;
        }
        if (!any)
            ShowGoodLuck();
    } else if (ShopType == TileType::Shield) {
        bool any = false;
        for (int32_t slot = 0; slot < 2; ++slot) {
            TileUpgradeBase* offer = ShopFirstUnowned(upgrades, 7 + slot);
            // Here a slot with no offer is switched off as a whole, whereas in the sword and staff
            // shops the object stays on and MoveInTappers hides only its sprite.
            ShopTapperActive(TapperAt(slot), offer != nullptr);
            fill(TapperAt(slot), offer);
            any = any || offer != nullptr;
        }
        // There are only two shield groups, so the third slot is never used in this shop.
        ShopTapperActive(ThirdTapper, false);
        if (!any)
            ShowGoodLuck();
    } else if (ShopType == TileType::Special) {
        ThePlayer* player = ThePlayer::Get();
        std::vector<TileUpgradeBase*> spells;
        // Spells share one group, so the slots take the first three unowned ones in list order.
        // With five unowned, the last two wait until earlier ones are bought.
        for (TileUpgradeBase* upgrade : upgrades)
            if (spells.size() < 3 && upgrade->Group == 9 && !ShopOwns(player, upgrade))
                spells.push_back(upgrade);
        // By their number: all three slots; the outer two; the middle one; none.
        TileUpgradeBase* placed[3] = {nullptr, nullptr, nullptr};
        if (spells.size() == 3) {
            placed[0] = spells[0], placed[1] = spells[1], placed[2] = spells[2];
        } else if (spells.size() == 2) {
            // Slot 1 stays empty, so the two spells belong to the first and third tappers. Where
            // they stand on screen is worked out later from the number of offers, not from the
            // slot.
            placed[0] = spells[0], placed[2] = spells[1];
        } else if (spells.size() == 1) {
            placed[1] = spells[0];
        }
        for (int32_t slot = 0; slot < 3; ++slot) {
            TileTapper* tapper = TapperAt(slot);
            if (!Alive(tapper))
                continue;
            // An upgrade in this list that is not a SpellTemplate is still offered; its tile just
            // keeps its present picture.
            auto* spell = Transil::As<SpellTemplate>(placed[slot]);
            tapper->ContainedUpgrade = placed[slot];
            ShopTapperActive(tapper, placed[slot] != nullptr);
            if (spell != nullptr)
                ShopTapperSprite(tapper, GetSpriteForSpell(spell));
        }
        if (spells.empty())
            ShowGoodLuck();
    }
}

Transil::Enumerator TileUpgradeShop::MoveInTappers()
{
    using Packages::HashTween;
    // The offers are counted before any tile is placed, because the spacing depends on how many
    // there will be.
    int32_t good = 0;
    for (int32_t slot = 0; slot < 3; ++slot) {
        TileTapper* tapper = TapperAt(slot);
        if (!Alive(tapper))
            continue;
        if (tapper->ContainedUpgrade != nullptr)
            ++good;
        else
            ShopShow(tapper->Sprite, false);
    }
    // The list is read by timesAround, which goes up only for tiles that pass the same test as the
    // count above, so the index stays below good. With no offers the list is never read.
    Transil::List<float>* xPoses = Helpers::EvenSpacing(-3.0f, 3.0f, good, 0.0f);
    int32_t timesAround = 0;
    for (int32_t slot = 0; slot < 3; ++slot) {
        TileTapper* tapper = TapperAt(slot);
        if (!Alive(tapper) || tapper->ContainedUpgrade == nullptr)
            continue;
        ShopShow(tapper, true);
        VexilEngine::Transform* place = tapper->get_transform();
        place->set_localPosition(Vector3{xPoses->get_Item(timesAround), -0.48f, -1.0f});
        // The tile is lifted by TapperUpAmount and the tween below moves it down by the same
        // amount, so it comes to rest at local y -0.48. Changing one of the two means changing the
        // other.
        place->Translate(Vector3{0.0f, TapperUpAmount, 0.0f});
        if (Alive(tapper->tappable)) {
            const float time = VexilEngine::Random::Range(0.4f, 0.6f);
            // Each tile starts a little after the one before: the first at once, the second after
            // 0.1 to 0.15 s and the third after 0.2 to 0.3 s.
            const float delay = float(timesAround) * VexilEngine::Random::Range(0.1f, 0.15f);
            // The arguments are pairs of a name and a boxed value, so a misspelt name would not be
            // caught when compiling. The amount is relative to where the tile stands when the move
            // begins.
            HashTween::MoveBy(
                tapper->tappable->get_gameObject(),
                HashTween::HashOf(String::New("amount"), Transil::BoxValue(Vector3{0.0f, -TapperUpAmount, 0.0f}),
                                  String::New("time"), Transil::BoxValue(time), String::New("delay"),
                                  Transil::BoxValue(delay), String::New("easetype"),
                                  Transil::BoxValue(Packages::EaseType::easeOutBack)));
            tapper->tappable->add_OnTap(Transil::NewDelegate<EventHandler, &TileUpgradeShop::tileTapper_OnTap>(this));
        }
        ++timesAround;
    }
    // Nothing in the body waits, so the whole layout is done in one step. This statement is what
    // makes the function a coroutine that StartCoroutine can take.
    co_return;
}

// The tile shows the highest major upgrade the player would have after buying. With majors 1 and 2
// owned in the sword shop, an offered major with Index 3 gives "Tile_Sword3" and a minor one gives
// "Tile_Sword2"; with no major owned, a minor one gives plain "Tile_Sword".
String* TileUpgradeShop::GetSpriteNameFor(TileUpgradeBase* upgrade)
{
    const ShopKind* kind = ShopKindOf(ShopType);
    // The stem is empty for the spell shop and for an unknown type. The empty name returned then
    // makes ShopTapperSprite leave the tile as it is.
    const std::string base = kind == nullptr ? std::string() : kind->tileBase;
    if (upgrade == nullptr || base.empty())
        return String::New(base);
    ThePlayer* player = ThePlayer::Get();
    std::vector<TileUpgradeBase*> majors;
    for (TileUpgradeBase* owned : ShopUpgradesOf(ShopType))
        if (owned->IsMajor && ShopOwns(player, owned))
            majors.push_back(owned);
    // Ascending by Index, so that back() is the highest major owned.
    std::stable_sort(majors.begin(), majors.end(),
                     [](TileUpgradeBase* a, TileUpgradeBase* b) { return a->Index < b->Index; });
    TileUpgradeBase* best = majors.empty() ? nullptr : majors.back();
    // A minor upgrade never changes the picture, and a major one only does so when it ranks above
    // the best already owned.
    if (upgrade->IsMajor && (best == nullptr || best->Index < upgrade->Index))
        best = upgrade;
    // An Index of 0 adds no number to the name.
    if (best != nullptr && best->Index != 0)
        return String::New(base + std::to_string(best->Index));
    return String::New(base);
}

// The picture names do not all repeat the base type: "Freeze" maps to "Tile_Spell_FlashFreeze". A
// null spell or an unlisted type gives an empty name, and the tile keeps its present picture.
String* TileUpgradeShop::GetSpriteForSpell(SpellTemplate* spell)
{
    const std::string type = spell == nullptr || spell->BaseType == nullptr ? std::string() : spell->BaseType->ToUtf8();
    if (type == "Fireball")
        return String::New("Tile_Spell_Fireball");
    if (type == "Freeze")
        return String::New("Tile_Spell_FlashFreeze");
    if (type == "Shock")
        return String::New("Tile_Spell_Shock");
    if (type == "Shell")
        return String::New("Tile_Spell_Shell");
    return String::Empty();
}

void TileUpgradeShop::ShowGoodLuck()
{
    if (infoPanel != nullptr)
        infoPanel->ShowWelcomeText(String::New("I have nothing more to give\n\nGood Luck!"));
}

// Selects the tapped tile, moves the glow to it and fills the upgrade button and info panel for
// its offer. MoveInTappers subscribes this to the filled tiles only.
void TileUpgradeShop::tileTapper_OnTap(Transil::Object* sender, EventArgs*)
{
    auto* object = Transil::Cast<GameObject>(sender);
    TileTapper* tapper = Alive(object) ? object->GetComponent<TileTapper>() : nullptr;
    if (!Alive(tapper))
        return;
    if (Alive(GlowBackSprite)) {
        VexilEngine::Transform* glow = GlowBackSprite->get_transform();
        // The position is set in world space first and the glow is then made a child of the tile,
        // so that it follows the tile from there on.
        glow->set_position(tapper->get_transform()->get_position() + Vector3{-0.006f, 0.0f, -0.01f});
        glow->set_parent(tapper->get_transform());
    }
    SelectedTapper = tapper;
    if (Alive(UpgradeButton))
        UpgradeButton->get_gameObject()->SetActive(true);
    TileUpgradeBase* upgrade = tapper->ContainedUpgrade;
    if (upgrade == nullptr)
        return;
    int32_t gold = 0, power = 0, thought = 0, dust = 0;
    // The prices shown and the prices checked against the purse are the same discounted amounts,
    // so the button cannot promise something the check refuses.
    PriceOf(upgrade, gold, power, thought, dust);
    if (Alive(UpgradeButton)) {
        UpgradeButton->ShowCurrency(gold, power, thought, dust);
        ThePlayer* player = ThePlayer::Get();
        // Without a living player the offer counts as too dear.
        const bool affordable = Alive(player) && player->CanAfford(gold, power, thought, dust);
        const VexilEngine::Color text =
            affordable ? VexilEngine::Color::get_white() : VexilEngine::Color{0.8f, 0, 0, 1};
        const VexilEngine::Color sprite =
            affordable ? VexilEngine::Color::get_white() : VexilEngine::Color{0.6f, 0.6f, 0.6f, 1};
        if (Alive(UpgradeButton->ButtonText))
            UpgradeButton->ButtonText->set_color(text);
        if (Alive(UpgradeButton->ButtonSprite))
            UpgradeButton->ButtonSprite->set_color(sprite);
        // An offer the player cannot pay for stays readable, with red text on a grey button, but
        // with its collider off the button takes no taps.
        ShopCollider(UpgradeButton, affordable);
    }
    if (infoPanel != nullptr)
        infoPanel->ShowUpgradeText(upgrade);
}

// With the artifact a price drops to nine tenths, and the cast cuts off the fraction: 25 becomes
// 22.5 and then 22. Without it, or without a living player, the amount comes back unchanged.
int32_t TileUpgradeShop::Discount(int32_t amount)
{
    ThePlayer* player = ThePlayer::Get();
    if (Alive(player) && player->HasBoughtArtifact(String::New("VadadozoGlassEye")))
        return int32_t(float(amount) * 0.9f);
    return amount;
}

void TileUpgradeShop::PriceOf(TileUpgradeBase* upgrade, int32_t& gold, int32_t& power, int32_t& thought, int32_t& dust)
{
    gold = Discount(upgrade->GoldCost);
    power = Discount(upgrade->PowerCost);
    thought = Discount(upgrade->ThoughtCost);
    // Dust is the one currency that is never discounted.
    dust = upgrade->DustCost;
}

// Undoes what opening did to the camera, then destroys the shop. If the input manager is already
// gone, the shop is still destroyed.
void TileUpgradeShop::closeButton_OnTap(Transil::Object*, EventArgs*)
{
    if (MainInputManager* input = MainInputManager::Get(); Alive(input)) {
        ZoomBack();
        input->DisablePan = false;
    }
    Object::Destroy(get_gameObject());
}

// A close request from outside, as opposed to a tap on the button itself. It is honoured only
// while the close button could be tapped, so hiding that button or turning off its collider also
// blocks this way out.
void TileUpgradeShop::CloseSlot()
{
    // A shop without a close button has no purchase to guard.
    if (Alive(CloseButton) && Alive(CloseButton->tappable)) {
        // activeInHierarchy is also false when a parent of the button is switched off, not only
        // the button itself.
        if (!CloseButton->tappable->get_gameObject()->get_activeInHierarchy() || !ShopColliderOn(CloseButton->tappable))
            return;
    }
    closeButton_OnTap(nullptr, nullptr);
}

}  // namespace Game
