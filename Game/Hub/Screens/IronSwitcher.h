#pragma once
// The boat's looks by the redeemed iron levels: one switcher on each boat sprite that can change. It walks the
// profile's redeemed levels in the order they were redeemed, keeping the running maximum, and applies that
// level's change to its own sprite when the sprite's current name is the one the change expects: 1 upgrades
// the player's room, 2 hangs up the earlier game's score counter, 3 shows the figurehead, 4 turns parts of the
// boat to iron. It runs at its start and when the garden re-skins the boat (Sync).
#include "Runtime/ScriptingAPI/EngineObjects.h"

#include "Platform/Transil/ClassRecord.h"

namespace Game {

struct IronSwitcher : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(IronSwitcher);

    void Start() { GoIron(); }
    void Sync() { GoIron(); }
    void Update() {}
    void GoIron();
};

}  // namespace Game
