/*
 * Answers where things stand in the run scene, choosing between a portrait and a landscape
 * constant at the moment of the call. The choice comes from ScreenLayout and nothing is stored
 * here, so a changed layout shows in the next call, while an object placed earlier stays put until
 * its owner asks again.
 */
#include "Game/Run/Locator.h"

#include "Game/Framework/PrefabManager.h"
#include "Game/Framework/ScreenLayout.h"

#include "Runtime/ScriptingAPI/GraphicsAPI.h"

namespace Game {

using VexilEngine::Vector3;

namespace {
// The portrait value comes first. Both have the same type, so the compiler does not notice swapped
// arguments.
Vector3 LocatorPick(Vector3 portrait, Vector3 landscape) { return Locator::Portrait() ? portrait : landscape; }

// Replaces z and keeps x and y, so one spot can serve several depths.
Vector3 LocatorOnLayer(Vector3 v, float layer) { return Vector3{v.x, v.y, layer}; }
}  // namespace

bool Locator::Portrait() { return ScreenLayout::Portrait(); }

void Locator::ResetForTests() { ScreenLayout::ResetForTests(); }

// Changes the shared ScreenLayout, so other code that reads it sees the forced layout too, until a
// reset.
void Locator::SetPortraitForTests(bool portrait) { ScreenLayout::SetPortraitForTests(portrait); }

Vector3 Locator::LevelFailPosition()
{
    return LocatorPick({-3.12f, 2.92f, Layers::Tiles}, {-3.682f, 1.76f, Layers::Tiles});
}

// Mirrors LevelFailPosition across x 0: the same heights, with x 3.12 for -3.12 and 3.682 for
// -3.682.
Vector3 Locator::RankUpPosition() { return LocatorPick({3.12f, 2.92f, Layers::Tiles}, {3.682f, 1.76f, Layers::Tiles}); }

Vector3 Locator::MiddleOfCorridor() { return LocatorPick({0, 3.54f, Layers::Tiles}, {-0.6f, 2.39f, Layers::Tiles}); }

Vector3 Locator::CorridorFlashPosition() { return LocatorOnLayer(MiddleOfCorridor(), Layers::SpellEffects); }

// Follows MiddleOfCorridor, as the flash does, so moving that point moves both. CorridorPosition
// has its own numbers: the same spot in portrait, but (0, 2.17) instead of (-0.6, 2.39) in
// landscape.
Vector3 Locator::FirstRoomPosition() { return LocatorOnLayer(MiddleOfCorridor(), Layers::Corridor); }

Vector3 Locator::CorridorPosition() { return LocatorPick({0, 3.54f, Layers::Corridor}, {0, 2.17f, Layers::Corridor}); }

Vector3 Locator::GridLivePosition() { return LocatorPick({0, -1.27f, Layers::Tiles}, {0, -1.1f, Layers::Tiles}); }

Vector3 Locator::GridOrigin() { return LocatorPick({-2.56f, -3.54f, Layers::Tiles}, {-3.16f, -2.28f, Layers::Tiles}); }

Vector3 Locator::TopMaskPosition() { return LocatorPick({0.35462f, 8.567801f, 0.5f}, {0.35462f, 7.22f, 0.5f}); }

Vector3 Locator::RightMaskPosition() { return LocatorPick({6.4686f, 0.28782f, 0.5f}, {7.08f, 0.28782f, 0.5f}); }

Vector3 Locator::BottomMaskPosition() { return LocatorPick({-0.14858f, -8.6078f, 0.5f}, {-0.14858f, -7.24f, 0.5f}); }

Vector3 Locator::LeftMaskPosition() { return LocatorPick({-6.4686f, 0.2662f, 0.5f}, {-7.0f, -0.2662f, 0.5f}); }

Vector3 Locator::CorridorLeftMask() { return LocatorPick({-10.66f, 0, 2.18f}, {-11.206f, -0.02f, 0.5f}); }

Vector3 Locator::CorridorRightMask() { return LocatorPick({17.16f, 0, 2.18f}, {17.811f, -0.02f, 0.5f}); }

Vector3 Locator::BackFlashScale() { return LocatorPick({310, 412, 1}, {370, 275, 1}); }

Vector3 Locator::BackFlashPosition() { return LocatorPick({0, -1.286f, -8}, {0.04f, -1.07f, -8}); }

float Locator::CorridorFlashXScale() { return Portrait() ? 314.0f : 470.0f; }

float Locator::CorridorFlashYScale() { return 68.0f; }

float Locator::SpawnAtX() { return Portrait() ? 4.0f : 4.8f; }

Transil::String* Locator::BoardContainerSpriteName()
{
    return Transil::String::New(Portrait() ? "BoardChrome" : "BoardChrome_Desktop");
}

Transil::String* Locator::CorridorContainerSpriteName()
{
    return Transil::String::New(Portrait() ? "TopChrome" : "TopChrome_Desktop");
}

}  // namespace Game
