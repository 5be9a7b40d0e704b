/*
 * Fills, fades and animates the text of the upgrade shop. Data comes from a TileUpgradeBase, which
 * supplies a name and a list of lines; these are dealt in order onto at most four text meshes, and
 * the small helpers at the top absorb null strings and absent objects. The load methods finish at
 * once, while the two swell methods are coroutines that recompile the player first, then read the
 * new name and spread sounds, swells and flashes over several waits. A panel keeps no record of
 * what it last showed: the text on the meshes is itself the state that new values are compared
 * with.
 */
#include "Game/Hub/Screens/UpgradePanels.h"

#include "Game/Framework/Fades.h"
#include "Game/Framework/GameEnums.h"
#include "Game/Framework/Helpers.h"
#include "Game/Framework/Jukebox.h"
#include "Game/Framework/PrefabManager.h"
#include "Game/Framework/ScriptShortcuts.h"
#include "Game/Framework/Shakes.h"
#include "Game/Framework/UpgradeTemplates.h"
#include "Game/Hub/Screens/Internal/ShopParts.h"

#include "Runtime/ScriptingAPI/RenderingObjects.h"
#include "Runtime/ScriptingAPI/YieldInstructions.h"

#include "Platform/Transil/String.h"

#include <string>

using Transil::String;
using VexilEngine::Color;
using VexilEngine::Object;

namespace Game {

TRANSIL_DEFINE_CLASS(InfoPanel, "", "InfoPanel", "Game", Transil::Object)
{
    b.Flags(Transil::kClassSerializable);
    TRANSIL_METHOD(ShowWelcomeText);
    TRANSIL_METHOD(ShowUpgradeText);
    TRANSIL_METHOD(FadeElementsTo);
}

TRANSIL_DEFINE_CLASS(CurrentInfoPanel, "", "CurrentInfoPanel", "Game", Transil::Object)
{
    b.Flags(Transil::kClassSerializable);
    TRANSIL_METHOD(LoadToUpgrade);
    TRANSIL_METHOD(HideAll);
    TRANSIL_METHOD(FadeElementsTo);
    TRANSIL_METHOD(SwellUpgrades);
    TRANSIL_METHOD(SpecialSwellUpgrades);
}

TRANSIL_DEFINE_CLASS(TileTapper, "", "TileTapper", "Game", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(FadeElementsTo);
}

namespace {

void PanelSet(SdfText::SdfTextMesh* text, String* value)
{
    // An absent mesh is skipped and a null value is written as the empty string, so callers can
    // pass on both unchecked.
    if (Alive(text))
        ExtensionMethods::SetText(text, value == nullptr ? String::Empty() : value);
}

// The mesh is used without an Alive test, so callers must make that test first. Null and empty
// count as the same text, which keeps a blank line from swelling when its new value is null.
bool PanelTextDiffers(SdfText::SdfTextMesh* text, String* value)
{
    String* shown = text->get_text();
    return !String::Equals(shown == nullptr ? String::Empty() : shown, value == nullptr ? String::Empty() : value);
}

void PanelPlay(const char* clip, float volume)
{
    if (Jukebox* jukebox = Jukebox::Get(); Alive(jukebox))
        jukebox->Play(String::New(clip), volume);
}

}  // namespace

void InfoPanel::ShowWelcomeText(String* text)
{
    for (SdfText::SdfTextMesh* line : {FirstLine, SecondLine, ThirdLine, FourthLine})
        ShopShow(line, false);
    ShopShow(WelcomeText, true);
    PanelSet(WelcomeText, text);
}

void InfoPanel::ShowUpgradeText(TileUpgradeBase* upgrade)
{
    SdfText::SdfTextMesh* free[4] = {FirstLine, SecondLine, ThirdLine, FourthLine};
    // Everything is hidden before any line is filled, so a shorter offer leaves nothing behind
    // from a longer one. With two lines, the first two meshes are shown again and the last two
    // stay hidden.
    for (SdfText::SdfTextMesh* line : free)
        ShopShow(line, false);
    ShopShow(WelcomeText, false);
    int used = 0;
    for (String* text : *upgrade->GetUpgradeLines()) {
        // Tested before the index is used, so a fifth line ends the loop instead of reading past
        // the array.
        if (used == 4)
            break;
        SdfText::SdfTextMesh* line = free[used++];
        ShopShow(line, true);
        PanelSet(line, text);
    }
}

void InfoPanel::FadeElementsTo(float alpha)
{
    for (SdfText::SdfTextMesh* line : {FirstLine, SecondLine, ThirdLine, FourthLine})
        ShopAlpha(line, alpha);
    ShopAlpha(BackgroundSprite, alpha);
}

// Reads the upgrade as it stands, without the ForcePlayerCompile call that both swell methods
// make.
void CurrentInfoPanel::LoadToUpgrade(TileUpgradeBase* upgrade)
{
    LoadItem(upgrade->GetFinalName(), upgrade->GetInfoPanelLines());
}

void CurrentInfoPanel::LoadItem(String* name, UpgradeLines* lines)
{
    ShopShow(ItemName, true);
    PanelSet(ItemName, name);
    SdfText::SdfTextMesh* free[4] = {FirstProperty, SecondProperty, ThirdProperty, FourthProperty};
    int used = 0;
    // Only the meshes that receive a line are touched. Going from four lines to two would leave
    // the last two drawn, so call HideAll first when the item may have fewer.
    for (String* text : *lines) {
        if (used == 4)
            break;
        SdfText::SdfTextMesh* line = free[used++];
        ShopShow(line, true);
        PanelSet(line, text);
    }
}

void CurrentInfoPanel::HideAll()
{
    for (SdfText::SdfTextMesh* line : {FirstProperty, SecondProperty, ThirdProperty, FourthProperty, ItemName})
        ShopShow(line, false);
}

void CurrentInfoPanel::FadeElementsTo(float alpha)
{
    for (SdfText::SdfTextMesh* line : {FirstProperty, SecondProperty, ThirdProperty, FourthProperty, ItemName})
        ShopAlpha(line, alpha);
}

Transil::Enumerator CurrentInfoPanel::SwellUpgrades(TileUpgradeBase* upgradeBase)
{
    // Must come before the name and lines are read, since the comparisons below are between the
    // text on show and the recompiled item.
    upgradeBase->ForcePlayerCompile();
    String* resultItemText = upgradeBase->GetFinalName();
    if (Alive(ItemName) && PanelTextDiffers(ItemName, resultItemText)) {
        PanelPlay("QuestComplete", 1.0f);
        PanelSet(ItemName, resultItemText);
        Helpers::SwellText(ItemName, false, true, true);
        // Waits only after a change, so unchanged texts cost no time. If the name and two lines
        // differ, the sounds start at about 0, 0.5 and 1 s, and the coroutine ends near 1.5 s.
        co_yield Transil::New<VexilEngine::WaitForSeconds>(0.5f);
    }
    UpgradeLines* lines = upgradeBase->GetInfoPanelLines();
    Transil::Array<SdfText::SdfTextMesh*>* free = Transil::Array<SdfText::SdfTextMesh*>::New(4);
    free->Set(0, FirstProperty);
    free->Set(1, SecondProperty);
    free->Set(2, ThirdProperty);
    free->Set(3, FourthProperty);
    for (int32_t i = 0; i < lines->get_Count() && i < 4; ++i) {
        SdfText::SdfTextMesh* line = free->Get(i);
        String* text = lines->get_Item(i);
        // An absent mesh still uses up its index, so later lines keep their own places.
        if (!Alive(line))
            continue;
        ShopShow(line, true);
        if (PanelTextDiffers(line, text)) {
            PanelSet(line, text);
            PanelPlay("QuestComplete", 1.0f);
            Helpers::SwellText(line, false, true, true);
            co_yield Transil::New<VexilEngine::WaitForSeconds>(0.5f);
        }
        PanelSet(line, text);
    }
}

SpecialType CurrentInfoPanel::SpellKindOf(String* friendlyName)
{
    // The search is case-sensitive, and a null name becomes an empty one that matches nothing and
    // stays Spell_Shell. The tests are separate ifs, not a chain: "FireShock" is first set to
    // Spell_Fireball, then overwritten with Spell_Shock.
    const std::string name = friendlyName == nullptr ? std::string() : friendlyName->ToUtf8();
    SpecialType kind = SpecialType::Spell_Shell;
    if (name.find("Fire") != std::string::npos)
        kind = SpecialType::Spell_Fireball;
    if (name.find("Freeze") != std::string::npos)
        kind = SpecialType::Spell_FlashFreeze;
    if (name.find("Shock") != std::string::npos)
        kind = SpecialType::Spell_Shock;
    return kind;
}

Transil::Enumerator CurrentInfoPanel::SpecialSwellUpgrades(TileUpgradeBase* upgradeBase,
                                                           VexilEngine::GameObject* caller)
{
    upgradeBase->ForcePlayerCompile();
    if (Alive(ItemName)) {
        auto* fade = ItemName->get_gameObject()->AddComponent<FadeText>();
        fade->textToFade = ItemName;
        fade->SetParams(1.0f, 0.0f, 0.2f, 0.0f);
    }
    String* resultName = upgradeBase->GetFinalName();
    const SpecialType kind = SpellKindOf(upgradeBase->FriendlyName);
    // The new name and the kind are already held in locals here, so the second of waiting for the
    // fade does not affect what is shown afterwards.
    co_yield Transil::New<VexilEngine::WaitForSeconds>(1.0f);
    FullScreenFlash* flash = nullptr;
    if (PrefabManager* prefabs = PrefabManager::Get(); Alive(prefabs) && Alive(prefabs->BigFlash))
        flash = VexilEngine::Object::Instantiate<FullScreenFlash>(prefabs->BigFlash);
    if (Shaker* shaker = Shaker::Get(); Alive(shaker)) {
        const VexilEngine::Vector3 amount{1.2f, 1.2f, 0.0f};
        shaker->RequestCameraShake(amount, 0.2f, JuicePriority::OutragouslyImportant, false);
        if (Alive(caller))
            shaker->RequestObjectShake(caller, amount, 0.2f, JuicePriority::OutragouslyImportant, false);
    }
    // These defaults serve Spell_Shell. Spell_Shock keeps the sound and replaces only the colour.
    const char* sound = "Shock";
    Color colour = Helpers::GetColorForElement(Element::Magical);
    if (kind == SpecialType::Spell_Fireball) {
        sound = "FireballHit";
        colour = Helpers::GetColorForElement(Element::Fire);
    } else if (kind == SpecialType::Spell_FlashFreeze) {
        sound = "FreezeStart";
        colour = Color{0.6f, 0.6f, 1.0f, 1.0f};
    } else if (kind == SpecialType::Spell_Shock) {
        colour = Helpers::GetColorForElement(Element::Electric);
    }
    PanelPlay(sound, 1.0f);
    if (Alive(flash)) {
        // The colour is set before Flash is called, so the flash starts with the spell's own
        // colour.
        flash->ColorTarget = colour;
        flash->Flash();
    }
    co_yield Transil::New<VexilEngine::WaitForSeconds>(0.1f);
    if (Alive(SecondProperty)) {
        ShopShow(SecondProperty, true);
        // Showing the mesh is not enough: an earlier FadeElementsTo may have left its alpha at 0,
        // so it is made opaque as well.
        ShopAlpha(SecondProperty, 1.0f);
        SecondProperty->set_fontSize(5.8f);
        PanelSet(SecondProperty, resultName);
    }
}

void TileTapper::FadeElementsTo(float alpha) { ShopAlpha(Sprite, alpha); }

}  // namespace Game
