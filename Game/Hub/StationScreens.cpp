#include "Game/Hub/StationScreens.h"

#include "Game/Framework/ClosableGui.h"
#include "Game/Framework/MainInputManager.h"

namespace Game {

TRANSIL_DEFINE_CLASS(CharacterScreen, "", "CharacterScreen", "Game", ClosableGui)
{
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD_AS(CloseSlot, "Close").Virtual();
}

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
