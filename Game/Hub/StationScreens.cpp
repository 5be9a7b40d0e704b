#include "Game/Hub/StationScreens.h"

#include "Game/Framework/MainInputManager.h"

namespace Game {

TRANSIL_DEFINE_CLASS(CharacterScreen, "", "CharacterScreen", "Game", ClosableGui)
{
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD_AS(CloseSlot, "Close").Virtual();
}

TRANSIL_DEFINE_CLASS(TileUpgradeShop, "", "TileUpgradeShop", "Game", CharacterScreen) {}
TRANSIL_DEFINE_CLASS(VadadozoGui, "", "VadadozoGui", "Game", CharacterScreen) {}
TRANSIL_DEFINE_CLASS(AppraiserGui, "", "AppraiserGui", "Game", CharacterScreen) {}
TRANSIL_DEFINE_CLASS(BeastiaryGui, "", "BeastiaryGui", "Game", CharacterScreen) {}
TRANSIL_DEFINE_CLASS(MudderGui, "", "MudderGui", "Game", CharacterScreen) {}
TRANSIL_DEFINE_CLASS(DaviesGui, "", "DaviesGui", "Game", CharacterScreen) {}
TRANSIL_DEFINE_CLASS(AgnetiGui, "", "AgnetiGui", "Game", CharacterScreen) {}
TRANSIL_DEFINE_CLASS(HattanGui, "", "HattanGui", "Game", CharacterScreen) {}
TRANSIL_DEFINE_CLASS(ProeGui, "", "ProeGui", "Game", CharacterScreen) {}

void CharacterScreen::Start()
{
    if (MainInputManager* input = MainInputManager::Get(); VexilEngine::Object::op_Implicit(input))
        input->DisablePan = true;
}

void CharacterScreen::CloseSlot()
{
    if (MainInputManager* input = MainInputManager::Get(); VexilEngine::Object::op_Implicit(input)) {
        ZoomBack();
        input->DisablePan = false;
    }
    VexilEngine::Object::Destroy(get_gameObject());
}

}  // namespace Game
