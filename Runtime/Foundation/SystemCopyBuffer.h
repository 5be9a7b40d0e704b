#pragma once
// The process's copy buffer: the clipboard of the immediate-mode GUI and of the script API.
#include "Runtime/Foundation/LabeledString.h"

#include <string_view>

// A copy of the buffer's text.
LabeledString GetSystemCopyBuffer();
void SetSystemCopyBuffer(std::string_view text);
