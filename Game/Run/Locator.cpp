#include "Game/Run/Locator.h"

#include "Runtime/ScriptingAPI/GraphicsAPI.h"

namespace Game {

namespace {
int s_LocatorPortrait = -1;  // not computed yet
}  // namespace

bool Locator::Portrait()
{
    if (s_LocatorPortrait < 0)
        s_LocatorPortrait = VexilEngine::Screen::get_width() < VexilEngine::Screen::get_height() ? 1 : 0;
    return s_LocatorPortrait == 1;
}

void Locator::ResetForTests() { s_LocatorPortrait = -1; }

void Locator::SetPortraitForTests(bool portrait) { s_LocatorPortrait = portrait ? 1 : 0; }

}  // namespace Game
