#pragma once
// Creation and tear-down of the screens, for the application's launch and shutdown.
#include "Platform/iOS/Screen.h"

namespace iOS {

struct ScreenRegistry {
    static Screen* CreateMain(int widthPixels, int heightPixels, double scale, void* nativeWindow);
    static void DestroyAll();
};

}  // namespace iOS
