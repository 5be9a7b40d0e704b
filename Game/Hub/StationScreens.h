#pragma once
// The base of the characters' screens the stations open: each blocks panning while open and closes by returning
// the camera to the boat's view (its home position and zoom), letting panning go and destroying itself. The screens are in Screens/.
#include "Game/Framework/ClosableGui.h"

namespace Game {

struct CharacterScreen : ClosableGui {
    TRANSIL_CLASS(CharacterScreen);
    void Start();
    void CloseSlot();
};

}  // namespace Game
