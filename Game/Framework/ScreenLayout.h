#pragma once
// The screen's layout, which every scene reads: whether the screen stands upright (computed once when first
// asked; a square screen is landscape). The run's positions of both layouts are Run/Locator.h.
namespace Game {

struct ScreenLayout {
    // True when the screen's width is less than its height.
    static bool Portrait();
    // Forgets the computed layout (a test changes the screen).
    static void ResetForTests();
    // Fixes the layout (a test without a screen of that shape).
    static void SetPortraitForTests(bool portrait);
};

}  // namespace Game
