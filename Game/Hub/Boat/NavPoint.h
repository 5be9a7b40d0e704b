#pragma once
// The boat's navigation graph and its path search. A NavPoint is a point of the boat with one-way links, the crew
// member's animation along each link and the station it stands for (its Tag: "Start", "Helm", ...). FindPath
// finds the route of fewest links (the straight-line distance to the target guides it; of equal estimates the
// node that entered first goes first): without the start, ending with the target, empty from a point to itself.
// An unreachable target fails with "What you talking about fool", a search past 1000 passes with "whut".
#include "Runtime/ScriptingAPI/EngineObjects.h"

#include "Platform/Transil/Array.h"
#include "Platform/Transil/ClassRecord.h"
#include "Platform/Transil/Collections.h"

namespace Game {

enum class AnimationToPoint : int32_t { Walk = 0, Climb = 1, Idle = 2, Jump = 3 };

}  // namespace Game

TRANSIL_DECLARE_ENUM(Game::AnimationToPoint);

namespace Game {

struct NavPoint : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(NavPoint);
    TRANSIL_DECLARE_FIELD(Transil::Array<NavPoint*>*, connectedPoints, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Transil::Array<AnimationToPoint>*, animations, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, forceReg, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Transil::String*, Tag, .Flags(Transil::kFieldPublic));
    // When set, the crew member walks to this point instead (it rides on the station's keeper).
    TRANSIL_DECLARE_FIELD(NavPoint*, AlternateSeeker, .Flags(Transil::kFieldPublic));

    // The animation of the link to the target; an unlinked target (or a missing entry) raises
    // ArgumentOutOfRangeException ("target").
    AnimationToPoint GetAnimationTo(NavPoint* target);
    // The point's links, none when unset.
    int32_t LinkCount() const { return Transil::ArrayBase::LengthOf(connectedPoints); }
};

// A node of the search: the point, its predecessor on the best route found and its costs.
struct Node : Transil::Object {
    TRANSIL_CLASS(Node);
    TRANSIL_DECLARE_FIELD(NavPoint*, current, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Node*, previous, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, fCost, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, gCost, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, hValue, .Flags(Transil::kFieldPublic));
};

struct Pathfinder : Transil::Object {
    TRANSIL_CLASS(Pathfinder);
    static constexpr int32_t kMaxPasses = 1000;

    static Transil::List<NavPoint*>* FindPath(NavPoint* start, NavPoint* target);
    // The route to the node: the points from the start's successor to the node's.
    static Transil::List<NavPoint*>* BuildTree(Node* final);
};

}  // namespace Game
