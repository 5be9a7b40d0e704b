#pragma once
// This library's classes for start-up: Font (class 128), whose class initialisation starts FreeType and whose
// clean-up stops it, TextMesh (class 102) and GUIText (class 132).
void RegisterTextClassLifecycles();
