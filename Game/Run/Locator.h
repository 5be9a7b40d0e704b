#pragma once
// The run's layout: whether the screen stands upright (the framework's ScreenLayout, Framework/ScreenLayout.h), and
// the run scene's fixed positions, scales and sprite names for each of the two layouts.
#include "Runtime/ScriptingAPI/VectorMath.h"

#include "Platform/Transil/ClassRecord.h"
#include "Platform/Transil/String.h"

namespace Game {

struct Locator {
    // True when the screen's width is less than its height.
    static bool Portrait();
    // Forgets the computed layout (a test changes the screen).
    static void ResetForTests();
    // Fixes the layout (a test without a screen of that shape).
    static void SetPortraitForTests(bool portrait);

    static VexilEngine::Vector3 LevelFailPosition();
    static VexilEngine::Vector3 RankUpPosition();
    static VexilEngine::Vector3 MiddleOfCorridor();
    static VexilEngine::Vector3 CorridorFlashPosition();
    static VexilEngine::Vector3 FirstRoomPosition();
    static VexilEngine::Vector3 CorridorPosition();
    static VexilEngine::Vector3 GridLivePosition();
    static VexilEngine::Vector3 GridOrigin();
    static VexilEngine::Vector3 TopMaskPosition();
    static VexilEngine::Vector3 RightMaskPosition();
    static VexilEngine::Vector3 BottomMaskPosition();
    static VexilEngine::Vector3 LeftMaskPosition();
    static VexilEngine::Vector3 CorridorLeftMask();
    static VexilEngine::Vector3 CorridorRightMask();
    static VexilEngine::Vector3 BackFlashScale();
    static VexilEngine::Vector3 BackFlashPosition();
    static float CorridorFlashXScale();
    static float CorridorFlashYScale();
    static float SpawnAtX();
    static Transil::String* BoardContainerSpriteName();
    static Transil::String* CorridorContainerSpriteName();
};

}  // namespace Game
