#pragma once
// The input method's composition as the field's files count it (InputField.cpp defines it).
#include <cstdint>

namespace VexilEngine::UI {

// The length of the input method's unfinished composition: the caret positions the field reports count past it,
// as the label shows the composition at the caret; the keys read it to redraw while a composition is open.
int32_t InputFieldCompositionLength();

}  // namespace VexilEngine::UI
