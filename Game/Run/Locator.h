#pragma once
// The run's layout: whether the screen stands upright, computed once when first asked.
#include "Platform/Transil/ClassRecord.h"

namespace Game {

struct Locator {
    // True when the screen's width is less than its height.
    static bool Portrait();
    // Forgets the computed layout (a test changes the screen).
    static void ResetForTests();
    // Fixes the layout (a test without a screen of that shape).
    static void SetPortraitForTests(bool portrait);
};

}  // namespace Game
