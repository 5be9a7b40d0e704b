#pragma once
// What the framework calls of the profile's screens: the settings screen (Screens/SettingsScreen.h), the dungeon
// select (Screens/DungeonSelect.h) and the quest panels (Screens/QuestPanels.h).
#include "Game/Profile/Screens/DungeonSelect.h"
#include "Game/Profile/Screens/QuestPanels.h"
#include "Game/Profile/Screens/SettingsScreen.h"
