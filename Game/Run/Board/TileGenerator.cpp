/*
 * Makes the board's tiles: it picks a type by weighted chance, builds or reuses a tile object, and
 * gives it its name, parent, scale and multiplier. Init has to run first, since it builds the
 * charts, resets the name counter and, for a player who has not done lesson two, loads a script
 * whose letters replace the rolled types one by one. GenerateTile then does the work, drawing on
 * RollMajorType, RollSpecialType and the live filter. Its random draws come in a fixed order and
 * some are made even when their result is thrown away, so moving one changes what a given seed
 * deals.
 */
#include "Game/Run/Board/TileGenerator.h"

#include "Game/Framework/ContentTemplates.h"
#include "Game/Framework/GameEnums.h"
#include "Game/Framework/PrefabManager.h"
#include "Game/Framework/Repository.h"
#include "Game/Framework/RollChart.h"
#include "Game/Framework/ScriptShortcuts.h"
#include "Game/Framework/UpgradeTemplates.h"
#include "Game/Profile/ThePlayer.h"
#include "Game/Run/Board/BoardTypes.h"
#include "Game/Run/Board/TheGrid.h"
#include "Game/Run/Board/Tile.h"
#include "Game/Run/Controller/Filter.h"
#include "Game/Run/Locator.h"
#include "Game/Run/RunPrefabs.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"

#include "Platform/Transil/CoreClasses.h"
#include "Platform/Transil/Exception.h"

#include <cmath>
#include <string>

namespace Game {

using VexilEngine::Object;
using VexilEngine::Vector3;

TRANSIL_DEFINE_CLASS(TileGenerator, "", "TileGenerator", "Game", VexilEngine::TransilBehaviour)
{
    TRANSIL_FIELD(grid).Flags(Transil::kFieldPublic);
    TRANSIL_FIELD(repo).Flags(Transil::kFieldPublic);
    TRANSIL_METHOD(Get);
    TRANSIL_METHOD(Init);
    TRANSIL_METHOD(GenerateTile);
    TRANSIL_METHOD(RollMajorType);
    TRANSIL_METHOD(RollSpecialType);
    TRANSIL_METHOD(TutorialCharToTileType);
    TRANSIL_METHOD(IsMultiplicable);
    TRANSIL_METHOD(RerollTile);
    TRANSIL_METHOD(GenerateRandomSpecial);
    TRANSIL_METHOD(GenerateSpecialOfType);
}

int32_t TileGenerator::_tileNumber = 0;
TileGenerator* TileGenerator::instance = nullptr;
// One letter a tile and one word a column: eight words of six letters for the 8 by 6 board. Init
// strips the spaces, which have no tile type and would raise an error.
const char* const TileGenerator::kLandscapeTutorialScript = "PXKTCF PKPSTK SFSXPF XFCKXK CKSFSX KSTKFS CSFFTX KTFCTK";
// Six words of eight letters for the 6 by 8 board.
const char* const TileGenerator::kPortraitTutorialScript = "PXKTCFPK KPTKSFSX FPXKCPXC CKCFKXPS TKFSCSFP TXKTFCFT";

namespace {

// Rounds to the nearest whole weight, so a product that falls a hair short of 243 does not become
// 242.
int32_t GenWeight(float base, float factor) { return static_cast<int32_t>(std::lround(base * factor)); }

// The spells that end the search in GenerateTile when the filter forces spells.
bool GenIsAttackSpell(SpecialType s)
{
    return s == SpecialType::Spell_Fireball || s == SpecialType::Spell_FlashFreeze || s == SpecialType::Spell_Shock ||
           s == SpecialType::Spell_Shell;
}

// With no live player a lesson counts as not done, so the script is dealt and specials turn into
// Swords.
bool GenHasDoneTutorial(int32_t lesson)
{
    ThePlayer* player = ThePlayer::Get();
    return Alive(player) && player->HasDoneTutorial(lesson);
}

}  // namespace

TileGenerator* TileGenerator::Get()
{
    // Tests for a live object and not just for null, so a generator destroyed with its scene is
    // looked up again. The result can still be null when the scene has none.
    if (!Alive(instance))
        instance = Object::FindObjectOfType<TileGenerator>();
    return instance;
}

// Takes a snapshot of the filter's three chance factors, or 1 for each when there is no live
// filter. Later changes to them have no effect until this runs again. The order of the Add calls
// sets the order of the thresholds: 200, 400, 670 and so on up to 1170.
void TileGenerator::BuildCharts()
{
    Filter* filter = Filter::Get();
    const bool live = Alive(filter);
    using Weights = Transil::Dictionary<TileType, int32_t>;
    auto* weights = Transil::New<Weights>();
    weights->Add(TileType::Sword, GenWeight(200.0f, live ? filter->SwordTileChance() : 1.0f));
    weights->Add(TileType::Staff, GenWeight(200.0f, live ? filter->StaffTileChance() : 1.0f));
    weights->Add(TileType::Key, GenWeight(270.0f, live ? filter->KeyTileChance() : 1.0f));
    weights->Add(TileType::Crate, 150);
    weights->Add(TileType::Shield, 150);
    weights->Add(TileType::Power, 100);
    weights->Add(TileType::Thought, 100);
    majorRollChart = GenerateRollChart(weights);
    using MultiWeights = Transil::Dictionary<MultiplierType, int32_t>;
    auto* multis = Transil::New<MultiWeights>();
    multis->Add(MultiplierType::None, 986);
    multis->Add(MultiplierType::Double, 12);
    multis->Add(MultiplierType::Triple, 2);
    multiplierRollChart = GenerateRollChart(multis);
}

void TileGenerator::Init(DungeonTemplate* dungeon)
{
    _tileNumber = 0;
    m_Template = dungeon;
    grid = TheGrid::Get();
    repo = Repository::Get();
    BuildCharts();
    // Without a dungeon there is no specials chart, and RollSpecialType then gives NoSpecial.
    specialsRollChart = dungeon != nullptr ? dungeon->specialsRollChart : nullptr;
    // Emptied before the lesson check, so that letters left from an earlier run are not dealt to a
    // player who has done the lesson.
    TutorialBuffer = Transil::String::New("");
    if (GenHasDoneTutorial(2))
        return;
    std::string script = Locator::Portrait() ? kPortraitTutorialScript : kLandscapeTutorialScript;
    std::erase(script, ' ');
    TutorialBuffer = Transil::String::New(script.c_str());
}

TileType TileGenerator::TutorialCharToTileType(char16_t c)
{
    switch (c) {
    case u'S':
        return TileType::Sword;
    case u'F':
        return TileType::Staff;
    case u'K':
        return TileType::Key;
    case u'X':
        return TileType::Shield;
    case u'C':
        return TileType::Crate;
    case u'P':
        return TileType::Power;
    case u'T':
        return TileType::Thought;
    default:
        break;
    }
    std::string message = "No tile for ";
    // A letter outside ASCII can't be narrowed to one char, so the message shows a question mark
    // for it.
    message += static_cast<char>(c < 0x80 ? c : u'?');
    Transil::ThrowArgumentOutOfRange(nullptr, message.c_str());
}

SpecialType TileGenerator::RollSpecialType()
{
    SpecialType rolled = specialsRollChart != nullptr ? specialsRollChart->Roll() : SpecialType::NoSpecial;
    // The chart decides whether food comes up and the filter's tastiness decides which. The match
    // is exact: 2 gives a fish, while 2.5 would leave the food as rolled.
    if (rolled == SpecialType::Spell_Tomato || rolled == SpecialType::Spell_Fish ||
        rolled == SpecialType::Spell_Chicken) {
        Filter* filter = Filter::Get();
        const float taste = Alive(filter) ? filter->FoodTastiness() : 1.0f;
        if (taste == 3.0f)
            rolled = SpecialType::Spell_Chicken;
        else if (taste == 2.0f)
            rolled = SpecialType::Spell_Fish;
        else if (taste == 1.0f)
            rolled = SpecialType::Spell_Tomato;
    }
    return rolled;
}

Tile* TileGenerator::GenerateTile(bool forceSpecial, Tile* reuse, SpecialType specialType)
{
    // Rolled even when the script or forceSpecial overrides it, so that a scripted deal uses up
    // the same draws.
    TileType type = RollMajorType();
    if (TutorialBuffer != nullptr && TutorialBuffer->Length() > 0) {
        type = TutorialCharToTileType(TutorialBuffer->At(0));
        TutorialBuffer = TutorialBuffer->SubstringFrom(1);
    }
    if (forceSpecial)
        type = TileType::Special;
    // Comes after forceSpecial so that forced specials are held back too. The Sword then takes the
    // ordinary path below, multiplier roll included.
    if (type == TileType::Special && !GenHasDoneTutorial(8))
        type = TileType::Sword;
    Filter* filter = Filter::Get();
    PrefabManager* prefabs = PrefabManager::Get();
    const Vector3 at = Alive(this) ? get_transform()->get_position() : Vector3{0, 0, 0};
    Tile* tile = nullptr;
    if (type == TileType::Special) {
        SpecialType rolled = RollSpecialType();
        if (Alive(filter) && filter->ForceAllSpells())
            for (int32_t extra = 0; extra < 999 && !GenIsAttackSpell(rolled); ++extra)
                rolled = RollSpecialType();
        // A requested type wins, but only after the rolls have been made. This branch also ignores
        // reuse and makes a new object, so the caller may get back a different tile from the one
        // it passed.
        const SpecialType chosen = specialType != SpecialType::NoSpecial ? specialType : rolled;
        VexilEngine::GameObject* prefab = Transil::CheckNull(prefabs)->GetPrefabForSpecialTile(chosen);
        auto* made = Transil::Cast<VexilEngine::GameObject>(
            Object::Instantiate(prefab, at, VexilEngine::Quaternion::get_identity()));
        tile = made->GetComponent<Tile>();
    } else if (reuse == nullptr) {
        tile = Transil::Cast<Tile>(Object::Instantiate(Transil::CheckNull(RunPrefabs::Get())->TilePrefab, at,
                                                       VexilEngine::Quaternion::get_identity()));
    } else {
        tile = reuse;
    }
    Transil::CheckNull(tile);
    tile->AcquiringPosition = false;
    if (TheGrid* board = Alive(grid) ? grid : TheGrid::Get(); Alive(board))
        tile->get_transform()->set_parent(board->get_transform());
    tile->set_name(Transil::String::New(("Tile_" + std::to_string(_tileNumber)).c_str()));
    if (!Locator::Portrait() && Alive(tile->TileSprite))
        tile->TileSprite->get_transform()->set_localScale(Vector3{1.8f, 1.8f, 1.8f});
    // Has to follow the scaling, because the face is set back by half its drawn size: a 0.48
    // picture at 1.8 needs 0.432.
    tile->CentreFace();
    if (type != TileType::Special) {
        // A reused tile may still carry a multiplier from its last type, and a type that can't
        // have one skips the roll.
        tile->multi = MultiplierType::None;
        if (IsMultiplicable(type))
            tile->multi = Transil::CheckNull(multiplierRollChart)->Roll();
        // The filter acts after the roll, so its settings don't change the number of draws. A
        // Triple is lowered to Double when only triples are barred.
        if (Alive(filter) && !filter->AllowMultiplierTiles())
            tile->multi = MultiplierType::None;
        else if (tile->multi == MultiplierType::Triple && Alive(filter) && !filter->AllowThreeTimesMulti())
            tile->multi = MultiplierType::Double;
        Repository* content = Alive(repo) ? repo : Repository::Get();
        tile->InitTo(Transil::CheckNull(content)->GetTileByType(type));
    }
    ++_tileNumber;
    return tile;
}

}  // namespace Game
