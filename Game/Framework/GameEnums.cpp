/*
 * Registers the names and numbers of the shared enumerations with Transil. The values are repeated
 * by hand from the header, so an entry added there has to be added here too.
 */
#include "Game/Framework/GameEnums.h"

TRANSIL_DEFINE_ENUM(Game::TileType, "", "TileType", "Game")
{
    b.Value("None", 0);
    b.Value("Sword", 100);
    b.Value("Staff", 200);
    b.Value("Key", 300);
    b.Value("Shield", 400);
    b.Value("Crate", 500);
    b.Value("Power", 600);
    b.Value("Thought", 700);
    b.Value("Special", 800);
    b.Value("Wild", 999);
}

// A new special goes in three places: the header's enumeration, this table and the switch of
// IsKnownSpecial, which answers false for a kind it doesn't list.
TRANSIL_DEFINE_ENUM(Game::SpecialType, "", "SpecialType", "Game")
{
    b.Value("NoSpecial", 0);
    b.Value("Spell_Fireball", 100);
    b.Value("Spell_FlashFreeze", 200);
    b.Value("Spell_Shock", 300);
    b.Value("Spell_Shell", 400);
    b.Value("Bomb_Sword", 2000);
    b.Value("Bomb_Key", 2100);
    b.Value("Bomb_Staff", 2200);
    b.Value("Bomb_Crate", 2300);
    b.Value("Spell_Arrow", 3000);
    b.Value("Spell_Tomato", 4000);
    b.Value("Spell_Fish", 4100);
    b.Value("Spell_Chicken", 4400);
}

TRANSIL_DEFINE_ENUM(Game::LootRarity, "", "LootRarity", "Game")
{
    b.Value("Common", 100);
    b.Value("Uncommon", 200);
    b.Value("Rare", 300);
    b.Value("Epic", 400);
    b.Value("Relic", 500);
}

// Power and Thought are tile types too, but under other numbers (2 and 3 here, 600 and 700 there),
// so the two enumerations can't be cast into each other.
TRANSIL_DEFINE_ENUM(Game::CurrencyType, "", "CurrencyType", "Game")
{
    b.Value("Gold", 0);
    b.Value("Dust", 1);
    b.Value("Power", 2);
    b.Value("Thought", 3);
}

TRANSIL_DEFINE_ENUM(Game::QuestType, "", "QuestType", "Game")
{
    b.Value("Capture", 100);
    b.Value("Rescue", 200);
    b.Value("Artifact", 300);
    b.Value("Treasure", 400);
}

TRANSIL_DEFINE_ENUM(Game::Element, "", "Element", "Game")
{
    b.Value("Fire", 0);
    b.Value("Magical", 1);
    b.Value("Ice", 2);
    b.Value("Electric", 3);
    b.Value("Physical", 4);
}
