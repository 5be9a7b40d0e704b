#pragma once
// This library's classes for start-up: Font (class 128), whose class initialisation starts FreeType and whose
// clean-up stops it, and TextMesh (class 102).
void RegisterTextClassLifecycles();
