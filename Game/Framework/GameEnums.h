#pragma once
// The enumerations the game's areas share: tile and special kinds, loot rarities, the four currencies and the
// quest kinds. Their values are stored in profiles and content lists, so they never change.
#include "Platform/Transil/ClassRecord.h"

#include <cstdint>

namespace Game {

enum class TileType : int32_t {
    None = 0,
    Sword = 100,
    Staff = 200,
    Key = 300,
    Shield = 400,
    Crate = 500,
    Power = 600,
    Thought = 700,
    Special = 800,
    Wild = 999,
};

enum class SpecialType : int32_t {
    NoSpecial = 0,
    Spell_Fireball = 100,
    Spell_FlashFreeze = 200,
    Spell_Shock = 300,
    Spell_Shell = 400,
    Bomb_Sword = 2000,
    Bomb_Key = 2100,
    Bomb_Staff = 2200,
    Bomb_Crate = 2300,
    Spell_Arrow = 3000,
    Spell_Tomato = 4000,
    Spell_Fish = 4100,
    Spell_Chicken = 4400,
};

// Whether the kind is one a board can hold as a special tile (NoSpecial is none).
constexpr bool IsKnownSpecial(SpecialType type)
{
    switch (type) {
    case SpecialType::Spell_Fireball:
    case SpecialType::Spell_FlashFreeze:
    case SpecialType::Spell_Shock:
    case SpecialType::Spell_Shell:
    case SpecialType::Bomb_Sword:
    case SpecialType::Bomb_Key:
    case SpecialType::Bomb_Staff:
    case SpecialType::Bomb_Crate:
    case SpecialType::Spell_Arrow:
    case SpecialType::Spell_Tomato:
    case SpecialType::Spell_Fish:
    case SpecialType::Spell_Chicken:
        return true;
    case SpecialType::NoSpecial:
        return false;
    }
    return false;
}

// The most specials a run keeps for the next board (the profile's saved items), and the most that board places.
constexpr int32_t kMostSavedSpecials = 5;

enum class LootRarity : int32_t { Common = 100, Uncommon = 200, Rare = 300, Epic = 400, Relic = 500 };

enum class CurrencyType : int32_t { Gold = 0, Dust = 1, Power = 2, Thought = 3 };

enum class QuestType : int32_t { Capture = 100, Rescue = 200, Artifact = 300, Treasure = 400 };

}  // namespace Game

TRANSIL_DECLARE_ENUM(Game::TileType);
TRANSIL_DECLARE_ENUM(Game::SpecialType);
TRANSIL_DECLARE_ENUM(Game::LootRarity);
TRANSIL_DECLARE_ENUM(Game::CurrencyType);
TRANSIL_DECLARE_ENUM(Game::QuestType);

namespace Game {

// The damage kinds of the run.
enum class Element : int32_t { Fire = 0, Magical = 1, Ice = 2, Electric = 3, Physical = 4 };

}  // namespace Game

TRANSIL_DECLARE_ENUM(Game::Element);
