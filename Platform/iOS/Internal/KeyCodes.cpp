/*
 * Translates an SDL key code into the engine's key number without keeping any state. Character
 * keys pass through, runs of keys that are consecutive on both sides are shifted by a fixed
 * offset, and the rest go through a switch. A key with no counterpart gives 0.
 */
#include "Platform/iOS/Internal/Video.h"

namespace iOS {

int EngineKeyCode(SDL_Keycode key)
{
    // SDL's character keys are their ASCII codes, as are the engine's; 37 ('%') and the upper-case letters have
    // no engine name, and SDL reports letters in lower case anyway.
    if (key == SDLK_BACKSPACE || key == SDLK_TAB || key == SDLK_RETURN || key == SDLK_ESCAPE || key == SDLK_SPACE ||
        key == SDLK_DELETE)
        return int(key);
    // The gap from 65 to 90 leaves out the upper-case letters; 'a' is 97 and passes unchanged.
    if ((key >= 33 && key <= 64 && key != 37) || (key >= 91 && key <= 122))
        return int(key);
    // F1 gives 282 and F12 gives 293. F13 continues at 294 but needs its own range, since SDL's
    // codes do not run on from F12.
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return 282 + int(key - SDLK_F1);
    if (key >= SDLK_F13 && key <= SDLK_F15)
        return 294 + int(key - SDLK_F13);
    // SDL places keypad 0 after keypad 9, while the engine has it first, at 256, so it is handled
    // in the switch. Keypad 5 gives 257 + 4 = 261.
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9)
        return 257 + int(key - SDLK_KP_1);
    switch (key) {
    case SDLK_CLEAR:
        return 12;
    case SDLK_PAUSE:
        return 19;
    case SDLK_KP_0:
        return 256;
    case SDLK_KP_PERIOD:
        return 266;
    case SDLK_KP_DIVIDE:
        return 267;
    case SDLK_KP_MULTIPLY:
        return 268;
    case SDLK_KP_MINUS:
        return 269;
    case SDLK_KP_PLUS:
        return 270;
    case SDLK_KP_ENTER:
        return 271;
    case SDLK_KP_EQUALS:
        return 272;
    // SDL orders the arrows right, left, down, up, so no single offset would fit.
    case SDLK_UP:
        return 273;
    case SDLK_DOWN:
        return 274;
    case SDLK_RIGHT:
        return 275;
    case SDLK_LEFT:
        return 276;
    case SDLK_INSERT:
        return 277;
    case SDLK_HOME:
        return 278;
    case SDLK_END:
        return 279;
    case SDLK_PAGEUP:
        return 280;
    case SDLK_PAGEDOWN:
        return 281;
    case SDLK_NUMLOCKCLEAR:
        return 300;
    case SDLK_CAPSLOCK:
        return 301;
    case SDLK_SCROLLLOCK:
        return 302;
    // For each modifier pair the right-hand key has the lower number.
    case SDLK_RSHIFT:
        return 303;
    case SDLK_LSHIFT:
        return 304;
    case SDLK_RCTRL:
        return 305;
    case SDLK_LCTRL:
        return 306;
    case SDLK_RALT:
        return 307;
    case SDLK_LALT:
        return 308;
    case SDLK_RGUI:
        return 309;
    case SDLK_LGUI:
        return 310;
    case SDLK_MODE:
        return 313;
    case SDLK_HELP:
        return 315;
    case SDLK_PRINTSCREEN:
        return 316;
    case SDLK_SYSREQ:
        return 317;
    case SDLK_MENU:
        return 319;
    case SDLK_POWER:
        return 320;
    case SDLK_UNDO:
        return 322;
    default:
        return 0;
    }
}

}  // namespace iOS
