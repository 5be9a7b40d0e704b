#pragma once
// What the framework calls of the profile's screens before they exist: the settings screen, the dungeon select
// and its quest panels. For now the settings screen only blocks panning while open and the dungeon select only
// closes; their own code grows them here.
#include "Game/Framework/ClosableGui.h"
#include "Game/Framework/DungeonModel.h"

#include "Runtime/ScriptingAPI/YieldInstructions.h"

namespace Game {

struct SingleQuestPanel : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(SingleQuestPanel);
};

struct DungeonSelectGui : ClosableGui {
    TRANSIL_CLASS(DungeonSelectGui);
    // The pending load of the run scene, held back until activated; null while none is pending.
    TRANSIL_DECLARE_FIELD(VexilEngine::AsyncOperation*, LoadOp);
    // The dungeon of the next run, with its template.
    TRANSIL_DECLARE_FIELD(Dungeon*, theDungeon);
    // Destroys the screen.
    void CloseSlot();
    void RemoveQuestFromDisplay(SingleQuestPanel* panel, bool wasSwipe, bool skipSound);
};

struct SettingsScreen : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(SettingsScreen);
    // Blocks panning while open.
    void Start();
    // Lets panning go again and destroys the screen.
    void Close();
};

}  // namespace Game
