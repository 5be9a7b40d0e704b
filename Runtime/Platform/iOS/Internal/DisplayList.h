#pragma once
// The script array of native screen pointers that the display list update hands to the scripts' Display class.
#include "Runtime/Objects/ScriptingTypes.h"

#include <vector>

namespace iOS {
class Screen;
}

// A new System.IntPtr array holding the screens' pointers in order; null without a script manager.
ScriptingArrayPtr NewNativeDisplayArray(const std::vector<iOS::Screen*>& screens);
