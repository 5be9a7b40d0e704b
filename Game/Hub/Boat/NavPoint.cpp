/*
 * Registers the navigation types with the runtime and searches the graph best first. FindPath
 * keeps a list of open nodes, takes out the cheapest, opens or improves the nodes its links lead
 * to, and hands the target's node to BuildTree, which follows the previous pointers back to the
 * start. The search writes its costs to nodes of its own and leaves the NavPoints unchanged.
 * Points already taken out are not remembered, so a link back can open them again, and the pass
 * limit bounds such loops.
 */
#include "Game/Hub/Boat/NavPoint.h"

#include "Runtime/ScriptingAPI/VectorMath.h"

#include "Platform/Transil/Exception.h"

#include <vector>

// The names and numbers repeat the enumerators of the header and must change together with them.
TRANSIL_DEFINE_ENUM(Game::AnimationToPoint, "", "AnimationToPoint", "Game")
{
    b.Value("Walk", 0);
    b.Value("Climb", 1);
    b.Value("Idle", 2);
    b.Value("Jump", 3);
}

namespace Game {

TRANSIL_DEFINE_CLASS(NavPoint, "", "NavPoint", "Game", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(GetAnimationTo);
}

TRANSIL_DEFINE_CLASS(Node, "", "Node", "Game", Transil::Object) {}

TRANSIL_DEFINE_CLASS(Pathfinder, "", "Pathfinder", "Game", Transil::Object)
{
    TRANSIL_METHOD(FindPath);
    TRANSIL_METHOD(BuildTree);
}

AnimationToPoint NavPoint::GetAnimationTo(NavPoint* target)
{
    // The two arrays run in parallel: the link's index is also the index of its animation. With a
    // target linked twice the first link decides, and an animation array shorter than the links
    // ends in the exception below.
    for (int32_t i = 0; i < LinkCount(); ++i) {
        if ((*connectedPoints)[i] != target)
            continue;
        if (animations == nullptr || i >= animations->Length())
            break;
        return (*animations)[i];
    }
    Transil::ThrowArgumentOutOfRange("target");
}

namespace {

float PathDistance(NavPoint* a, VexilEngine::Vector3 target)
{
    return VexilEngine::Vector3::Distance(a->get_transform()->get_position(), target);
}

}  // namespace

// A node's fCost is the links walked so far plus the straight distance left: two links from the
// start and 0.5 from the goal cost 2.5. A link counts 1 whatever its length. Both points must be
// non-null.
Transil::List<NavPoint*>* Pathfinder::FindPath(NavPoint* start, NavPoint* target)
{
    // The open list in entry order (on the collected heap, which keeps its nodes alive); the cheapest first, the
    // earliest of equals (a stable order by cost).
    auto* open = Transil::New<Transil::List<Node*>>();
    const VexilEngine::Vector3 goal = target->get_transform()->get_position();
    auto* first = Transil::New<Node>();
    first->current = start;
    first->fCost = PathDistance(start, goal);
    open->Add(first);
    for (int32_t pass = 0;; ++pass) {
        // Passes 0 to 999 run, so up to 1000 nodes are taken out before the search gives up.
        if (pass > kMaxPasses - 1)
            Transil::Raise<Transil::Exception>("whut");
        int32_t cheapest = 0;
        for (int32_t i = 1; i < open->get_Count(); ++i)
            if (open->get_Item(i)->fCost < open->get_Item(cheapest)->fCost)
                cheapest = i;
        Node* current = open->get_Item(cheapest);
        open->RemoveAt(cheapest);
        NavPoint* point = current->current;
        for (int32_t i = 0; i < point->LinkCount(); ++i) {
            NavPoint* next = (*point->connectedPoints)[i];
            const float steps = current->gCost + 1.0f;
            Node* known = nullptr;
            for (int32_t k = 0; k < open->get_Count() && known == nullptr; ++k)
                if (open->get_Item(k)->current == next)
                    known = open->get_Item(k);
            if (known != nullptr) {
                // A shorter way replaces the predecessor and the costs in place, so the node keeps
                // its position among equals.
                if (known->gCost > steps) {
                    known->previous = current;
                    known->gCost = steps;
                    known->hValue = PathDistance(next, goal);
                    known->fCost = steps + known->hValue;
                }
                continue;
            }
            auto* node = Transil::New<Node>();
            node->current = next;
            node->previous = current;
            node->gCost = steps;
            node->hValue = PathDistance(next, goal);
            node->fCost = steps + node->hValue;
            open->Add(node);
        }
        // The target is tested when its node is taken out, not when it is first seen, so a better
        // predecessor can still replace the first one. The test precedes the check for an empty
        // list, or a target taken out last and without links would raise.
        if (point == target)
            return BuildTree(current);
        if (open->get_Count() == 0)
            Transil::Raise<Transil::Exception>("What you talking about fool");
    }
}

Transil::List<NavPoint*>* Pathfinder::BuildTree(Node* final)
{
    std::vector<NavPoint*> reversed;
    for (Node* node = final; node != nullptr; node = node->previous)
        reversed.push_back(node->current);
    auto* route = Transil::New<Transil::List<NavPoint*>>();
    // Skips the start, which the walk back put last: for A to B to C the vector holds C, B, A and
    // the route becomes B, C. A start that is also the target leaves the route empty.
    for (auto it = reversed.rbegin() + 1; it < reversed.rend(); ++it)
        route->Add(*it);
    return route;
}

}  // namespace Game
