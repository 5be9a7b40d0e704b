/*
 * Answers the layout question from one process-wide cached int, which Portrait fills from the
 * screen when it is unset and the test hooks overwrite.
 */
#include "Game/Framework/ScreenLayout.h"

#include "Runtime/ScriptingAPI/GraphicsAPI.h"

namespace Game {

namespace {
// 1 is portrait and 0 landscape; a negative value makes the next Portrait call measure the screen.
int s_ScreenLayoutPortrait = -1;  // not computed yet
}  // namespace

bool ScreenLayout::Portrait()
{
    if (s_ScreenLayoutPortrait < 0)
        s_ScreenLayoutPortrait = VexilEngine::Screen::get_width() < VexilEngine::Screen::get_height() ? 1 : 0;
    return s_ScreenLayoutPortrait == 1;
}

void ScreenLayout::ResetForTests() { s_ScreenLayoutPortrait = -1; }

void ScreenLayout::SetPortraitForTests(bool portrait) { s_ScreenLayoutPortrait = portrait ? 1 : 0; }

}  // namespace Game
