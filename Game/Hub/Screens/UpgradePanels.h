#pragma once
// The parts of the tile upgrade shop. InfoPanel: the keeper's speech, a greeting or the selected offer's lines.
// CurrentInfoPanel: the item being upgraded, its name and up to four stat lines, brought up to date after the
// grant with a sound and a swell of each changed line (a spell: its new name with a flash and a shake).
// TileTapper: one offer slot, a tappable tile. Each fades its parts' alpha and keeps their colour.
#include "Game/Framework/GameEnums.h"
#include "Game/Framework/UpgradeTemplates.h"

#include "Packages/DistanceFieldText/SdfTextMesh.h"
#include "Packages/SpriteToolkit/Sprite.h"

#include "Runtime/ScriptingAPI/EngineObjects.h"

#include "Platform/Transil/ClassRecord.h"
#include "Platform/Transil/Coroutine.h"

namespace Game {

struct FingerTappable;

struct InfoPanel : Transil::Object {
    TRANSIL_CLASS(InfoPanel);
    TRANSIL_DECLARE_FIELD(SpriteToolkit::sk2dSprite*, BackgroundSprite, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SdfText::SdfTextMesh*, FirstLine, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SdfText::SdfTextMesh*, SecondLine, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SdfText::SdfTextMesh*, ThirdLine, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SdfText::SdfTextMesh*, FourthLine, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SdfText::SdfTextMesh*, WelcomeText, .Flags(Transil::kFieldPublic));

    // The four lines hidden, the greeting shown with the text.
    void ShowWelcomeText(Transil::String* text);
    // The upgrade's lines in the first lines, the rest and the greeting hidden; lines past the fourth are dropped.
    void ShowUpgradeText(TileUpgradeBase* upgrade);
    // The four lines, then the back; never the greeting.
    void FadeElementsTo(float alpha);
};

struct CurrentInfoPanel : Transil::Object {
    TRANSIL_CLASS(CurrentInfoPanel);
    TRANSIL_DECLARE_FIELD(SdfText::SdfTextMesh*, ItemName, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SdfText::SdfTextMesh*, FirstProperty, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SdfText::SdfTextMesh*, SecondProperty, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SdfText::SdfTextMesh*, ThirdProperty, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SdfText::SdfTextMesh*, FourthProperty, .Flags(Transil::kFieldPublic));

    // The item of the upgrade's kind as the profile has it compiled now.
    void LoadToUpgrade(TileUpgradeBase* upgrade);
    // The same from a name and lines read earlier; lines past the fourth are dropped.
    void LoadItem(Transil::String* name, UpgradeLines* lines);
    void HideAll();
    // The four property lines, then the name.
    void FadeElementsTo(float alpha);
    // After a sword, staff or shield grant: the item compiled again, then the name and each changed line shown
    // with "QuestComplete" and a swell, 0.5 s apart.
    Transil::Enumerator SwellUpgrades(TileUpgradeBase* upgradeBase);
    // After a spell grant: the name fades, then a flash of the spell's colour, a shake of caller and the camera,
    // and the new spell's name in the second line at size 5.8.
    Transil::Enumerator SpecialSwellUpgrades(TileUpgradeBase* upgradeBase, VexilEngine::GameObject* caller);
    // Spell_Shell unless the name holds "Fire", "Freeze" or "Shock", tested in that order (a later match wins).
    static SpecialType SpellKindOf(Transil::String* friendlyName);
};

struct TileTapper : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(TileTapper);
    TRANSIL_DECLARE_FIELD(FingerTappable*, tappable, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SpriteToolkit::sk2dSprite*, Sprite, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(TileUpgradeBase*, ContainedUpgrade, .Flags(Transil::kFieldPublic));

    void FadeElementsTo(float alpha);
};

}  // namespace Game
