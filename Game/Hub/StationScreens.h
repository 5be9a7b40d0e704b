#pragma once
// The base of the characters' screens the stations open: each blocks panning while open and closes by returning
// the camera to the boat's home zoom, letting panning go and destroying itself. The screens are in Screens/.
#include "Game/Framework/ClosableGui.h"
#include "Game/Framework/GameEnums.h"
#include "Game/Hub/Screens/AppraiserGui.h"
#include "Game/Hub/Screens/Beastiary.h"
#include "Game/Hub/Screens/DaviesGui.h"
#include "Game/Hub/Screens/EndlessScreen.h"
#include "Game/Hub/Screens/GardenScreen.h"
#include "Game/Hub/Screens/HattanGui.h"
#include "Game/Hub/Screens/RaritiesShop.h"
#include "Game/Hub/Screens/TavernScreen.h"
#include "Game/Hub/Screens/TileUpgradeShop.h"
#include "Game/Hub/Voyage/LibraryGui.h"

namespace Game {

struct CharacterScreen : ClosableGui {
    TRANSIL_CLASS(CharacterScreen);
    void Start();
    void CloseSlot();
};

}  // namespace Game
