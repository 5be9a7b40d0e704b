/*
 * Turns the input manager's panning off when the settings screen starts and back on when it
 * closes. Close also sets the time scale to 1 before destroying the screen's own game object.
 */
#include "Game/Profile/ProfileScreens.h"

#include "Game/Framework/MainInputManager.h"

#include "Runtime/ScriptingAPI/InputClasses.h"

namespace Game {

TRANSIL_DEFINE_CLASS(SettingsScreen, "", "SettingsScreen", "Game", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(Close);
}

void SettingsScreen::Start()
{
    if (MainInputManager* input = MainInputManager::Get())
        input->DisablePan = true;
}

void SettingsScreen::Close()
{
    VexilEngine::Time::set_timeScale(1.0f);
    // Looked up afresh rather than kept from Start; without a manager the screen still closes.
    if (MainInputManager* input = MainInputManager::Get())
        input->DisablePan = false;
    VexilEngine::Object::Destroy(get_gameObject());
}

}  // namespace Game
