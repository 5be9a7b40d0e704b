/*
 * Switches the darkness overlay and the mist on when the current dungeon has the matching
 * modifier. Start turns the effect off and then calls Check, which walks the modifiers and, on
 * each match, turns the effect on and tries the landscape adjustment. The doneMod flag keeps that
 * adjustment from being applied twice.
 */
#include "Game/Run/Foes/RoomOverlays.h"

#include "Game/Framework/ContentTemplates.h"
#include "Game/Framework/DungeonModel.h"
#include "Game/Framework/ScriptShortcuts.h"
#include "Game/Run/Foes/Internal/FoesCommon.h"
#include "Game/Run/Locator.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"
#include "Runtime/ScriptingAPI/ParticleAPI.h"
#include "Runtime/ScriptingAPI/RenderingObjects.h"

#include "Platform/Transil/NumberFormat.h"

#include <string>

using VexilEngine::Vector3;

namespace Game {

using Foes::TextIs;

TRANSIL_DEFINE_CLASS(DarkChecker, "", "DarkChecker", "Game", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(Check);
    TRANSIL_METHOD(LandscapeCheck);
}

TRANSIL_DEFINE_CLASS(MistyChecker, "", "MistyChecker", "Game", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(Check);
    TRANSIL_METHOD(LandscapeCheck);
}

namespace {

// Calls `onMatch` once for each current modifier of that name, in order.
template <class F>
void ForEachModifierNamed(const char* name, F onMatch)
{
    // Without a current dungeon or a modifier list nothing matches, so the effects stay as they
    // are. Duplicates each trigger a call, so onMatch has to bear being repeated.
    Dungeon* dungeon = Dungeon::GetCurrentDungeon();
    if (dungeon == nullptr || dungeon->CurrentModifiers == nullptr)
        return;
    for (DungeonModifierTemplate* modifier : *dungeon->CurrentModifiers)
        if (modifier != nullptr && TextIs(modifier->ModifierName, name))
            onMatch();
}

std::string PositionText(Vector3 p)
{
    // One decimal each, as a position prints.
    Transil::String* format = Key("F1");
    return "(" + Transil::NumberToString(p.x, format)->ToUtf8() + ", " +
           Transil::NumberToString(p.y, format)->ToUtf8() + ", " + Transil::NumberToString(p.z, format)->ToUtf8() + ")";
}

}  // namespace

void DarkChecker::Start()
{
    // Hiding must come before the check: Check only switches the renderer on, so the reverse order
    // would hide a darkness that is due.
    if (auto* renderer = GetComponent<VexilEngine::Renderer>(); Alive(renderer))
        renderer->set_enabled(false);
    Check();
}

void DarkChecker::Check()
{
    ForEachModifierNamed("Dark", [this] {
        if (auto* renderer = GetComponent<VexilEngine::Renderer>(); Alive(renderer))
            renderer->set_enabled(true);
        LandscapeCheck();
    });
}

void DarkChecker::LandscapeCheck()
{
    // In portrait doneMod stays false, so a later Check in landscape can still make the
    // adjustment.
    if (doneMod || Locator::Portrait())
        return;
    get_transform()->set_localScale(Vector3{6.2f, 4.0f, 4.0f});
    // The move is relative, so a second run would shift the overlay to -1.98 instead of -0.99.
    get_transform()->Translate(Vector3{-0.99f, 0.2f, 0.0f}, VexilEngine::Space::World);
    doneMod = true;
}

void MistyChecker::Start()
{
    if (Alive(particles))
        particles->set_enableEmission(false);
    Check();
}

void MistyChecker::Check()
{
    ForEachModifierNamed("Misty", [this] {
        if (Alive(particles))
            particles->set_enableEmission(true);
        LandscapeCheck();
    });
}

void MistyChecker::LandscapeCheck()
{
    // Missing particles also leave doneMod false, so the adjustment is still open for a later
    // Check.
    if (doneMod || Locator::Portrait() || !Alive(particles))
        return;
    VexilEngine::Transform* place = particles->get_transform();
    VexilEngine::Debug::Log(Transil::String::New(("pos was " + PositionText(place->get_position())).c_str()));
    place->Translate(Vector3{0.0f, 0.2f, 0.0f}, VexilEngine::Space::World);
    // Scale and rate are multiplied by their current values; a second pass would give 1.21 times
    // the scale and 1.69 times the rate.
    place->set_localScale(place->get_localScale() * 1.1f);
    particles->set_emissionRate(particles->get_emissionRate() * 1.3f);
    VexilEngine::Debug::Log(Transil::String::New(("now " + PositionText(place->get_position())).c_str()));
    doneMod = true;
}

}  // namespace Game
