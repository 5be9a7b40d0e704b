#pragma once
// The characters' screens the stations open, before their own code exists: each blocks panning while open and
// closes by returning the camera to the boat's home zoom, letting panning go and destroying itself. Their own
// code grows them here or in folders of their own.
#include "Game/Framework/ClosableGui.h"
#include "Game/Framework/GameEnums.h"
#include "Game/Hub/Voyage/LibraryGui.h"

namespace Game {

struct CharacterScreen : ClosableGui {
    TRANSIL_CLASS(CharacterScreen);
    void Start();
    void CloseSlot();
};

struct TileUpgradeShop : CharacterScreen {
    TRANSIL_CLASS(TileUpgradeShop);
    TRANSIL_DECLARE_FIELD(TileType, ShopType, .Flags(Transil::kFieldPublic));
};

#define STATION_SCREEN(name)        \
    struct name : CharacterScreen { \
        TRANSIL_CLASS(name);        \
    }
STATION_SCREEN(VadadozoGui);
STATION_SCREEN(AppraiserGui);
STATION_SCREEN(BeastiaryGui);
STATION_SCREEN(MudderGui);
STATION_SCREEN(DaviesGui);
STATION_SCREEN(AgnetiGui);
STATION_SCREEN(HattanGui);
STATION_SCREEN(ProeGui);
#undef STATION_SCREEN

}  // namespace Game
