#pragma once
// What the framework calls of the profile's screens: the settings screen (for now it only blocks panning while
// open), the dungeon select (Screens/DungeonSelect.h) and the quest panels (Screens/QuestPanels.h).
#include "Game/Framework/ClosableGui.h"
#include "Game/Profile/Screens/DungeonSelect.h"
#include "Game/Profile/Screens/QuestPanels.h"

#include "Runtime/ScriptingAPI/YieldInstructions.h"

namespace Game {

struct SettingsScreen : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(SettingsScreen);
    // Blocks panning while open.
    void Start();
    // Lets panning go again and destroys the screen.
    void Close();
};

}  // namespace Game
