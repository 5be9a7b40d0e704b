#pragma once
// The run's layout: whether the screen stands upright, computed once when first asked.
#include "Platform/Transil/ClassRecord.h"

namespace Game {

struct Locator {
    // True when the screen's width is less than its height.
    static bool get_Portrait();
    // Tests choose the layout.
    static void SetPortraitForTests(bool portrait);
};

}  // namespace Game
