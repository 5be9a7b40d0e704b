// The crew member and the keepers as they stand on the boat's deck (PlayBot.h, FindDeckStandingFaults).
#include "Tools/PlayThrough/Bot/PlayBot.h"

#include "Game/Framework/ScriptShortcuts.h"
#include "Game/Hub/Boat/Ark.h"
#include "Game/Hub/Boat/ArkLoader.h"
#include "Game/Hub/Boat/BoatShopkeeper.h"
#include "Game/Hub/Boat/TrialCharacter.h"

#include "Packages/SpriteToolkit/Sprite.h"

#include "Runtime/ScriptingAPI/EngineObjects.h"
#include "Runtime/ScriptingAPI/RenderingObjects.h"

#include "Platform/Transil/String.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

namespace Game::PlayBot {

namespace {

using VexilEngine::Transform;
using VexilEngine::Vector3;

// The angle between a transform's up and the world's, in degrees.
float DeckStandingTilt(Transform* transform)
{
    const Vector3 up = transform->get_up();
    const float length = std::sqrt(up.x * up.x + up.y * up.y + up.z * up.z);
    if (length <= 0)
        return 180.0f;
    return std::acos(std::clamp(up.y / length, -1.0f, 1.0f)) * 180.0f / 3.14159265f;
}

std::string DeckStandingNumber(float value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", double(value));
    return text;
}

// A transform's child of that name, or null.
Transform* DeckStandingChild(Transform* parent, const char* name)
{
    for (int32_t i = 0; Alive(parent) && i < parent->get_childCount(); ++i)
        if (Transform* child = parent->GetChild(i);
            Alive(child) && Transil::String::ToUtf8(child->get_gameObject()->get_name()) == name)
            return child;
    return nullptr;
}

// The span along the deck in the world of the deck at a height: of the boat's decks (its "Hull" and its
// "UpperDeck"), drawn, the one whose top lies nearest `feet`; false when the boat shows none.
bool DeckStandingDeckAt(Transform* boat, float feet, float& left, float& right)
{
    if (!Alive(boat))
        return false;
    float nearest = std::numeric_limits<float>::max();
    for (int32_t i = 0; i < boat->get_childCount(); ++i) {
        Transform* part = boat->GetChild(i);
        if (!Alive(part))
            continue;
        const std::string name = Transil::String::ToUtf8(part->get_gameObject()->get_name());
        auto* renderer = part->get_gameObject()->GetComponent<VexilEngine::Renderer>();
        if ((name != "Hull" && name != "UpperDeck") || !Alive(renderer) || !renderer->get_enabled())
            continue;
        VexilEngine::Bounds bounds = renderer->get_bounds();
        if (const float away = std::abs(bounds.get_max().y - feet); away < nearest) {
            nearest = away;
            left = bounds.get_min().x;
            right = bounds.get_max().x;
        }
    }
    return nearest < std::numeric_limits<float>::max() && right > left;
}

// The deck a keeper walks on: the one nearest his feet of the boat beside the keepers' holder.
bool DeckStandingDeckUnder(Transform* keeper, float& left, float& right)
{
    Transform* holder = keeper->get_parent();
    Transform* boat = Alive(holder) ? holder->get_parent() : nullptr;
    return DeckStandingDeckAt(boat, keeper->get_position().y, left, right);
}

// A station's fault against the deck it stands on: its stall (the drawn "Sign" it is tapped on) and the point
// the crew member walks to, each wholly over that deck, `slack` either way. Counts each station judged.
void DeckStandingStations(Transform* boat, float slack, int32_t& seen, std::vector<std::string>& faults)
{
    Transform* deck = DeckStandingChild(boat, "Deck");
    if (!Alive(deck) || !deck->get_gameObject()->get_activeInHierarchy())
        return;
    for (int32_t i = 0; i < deck->get_childCount(); ++i) {
        Transform* station = deck->GetChild(i);
        Transform* sign = DeckStandingChild(station, "Sign");
        if (!Alive(sign) || !station->get_gameObject()->get_activeInHierarchy())
            continue;
        auto* renderer = sign->get_gameObject()->GetComponent<VexilEngine::Renderer>();
        float left = 0, right = 0;
        if (!Alive(renderer) || !renderer->get_enabled() ||
            !DeckStandingDeckAt(boat, station->get_position().y, left, right))
            continue;
        ++seen;
        VexilEngine::Bounds bounds = renderer->get_bounds();
        const float stallLeft = bounds.get_min().x, stallRight = bounds.get_max().x;
        const std::string deckSpan =
            " (the deck under it spans " + DeckStandingNumber(left) + " to " + DeckStandingNumber(right) + ")";
        if (stallLeft < left - slack || stallRight > right + slack)
            faults.push_back("the stall of " + ObjectPath(station) + " stands from " + DeckStandingNumber(stallLeft) +
                             " to " + DeckStandingNumber(stallRight) + " in the world, off its deck" + deckSpan);
        if (const float x = station->get_position().x; x < left - slack || x > right + slack)
            faults.push_back("the crew member walks to " + ObjectPath(station) + " at " + DeckStandingNumber(x) +
                             " in the world, off its deck" + deckSpan);
    }
}

}  // namespace

std::vector<std::string> FindDeckStandingFaults(float degrees, float slack, DeckStandingSeen& seen)
{
    seen = DeckStandingSeen();
    std::vector<std::string> faults;
    ArkLoader* loader = ArkLoader::Get();
    if (!Alive(loader))
        return faults;
    if (Ark* ark = loader->CurrentArk; Alive(ark))
        DeckStandingStations(ark->get_transform(), slack, seen.stations, faults);
    // Asleep he lies in his bed; from his landing out of it on he stands.
    if (TrialCharacter* crew = loader->character;
        Alive(crew) && !crew->inBed && Alive(crew->charSprite) && crew->get_gameObject()->get_activeInHierarchy()) {
        Transform* look = crew->charSprite->get_transform();
        seen.crew = true;
        if (const float tilt = DeckStandingTilt(look); tilt > degrees)
            faults.push_back("the crew member " + ObjectPath(look) + " stands " + DeckStandingNumber(tilt) +
                             " degrees off upright");
        Transform* boat = Alive(loader->CurrentArk) ? loader->CurrentArk->get_transform() : nullptr;
        // His feet are his own place (the point he walks to); his sprite stands off it, mirrored as he turns.
        Transform* feet = crew->get_transform();
        if (float left = 0, right = 0; DeckStandingDeckAt(boat, feet->get_position().y, left, right)) {
            const float x = feet->get_position().x;
            if (x < left - slack || x > right + slack)
                faults.push_back("the crew member " + ObjectPath(feet) + " stands at " + DeckStandingNumber(x) +
                                 " in the world, off the deck under him (it spans " + DeckStandingNumber(left) +
                                 " to " + DeckStandingNumber(right) + ")");
        }
    }
    if (auto* keepers = VexilEngine::Object::FindObjectsOfType<BoatShopkeeper>(); keepers != nullptr)
        for (BoatShopkeeper* keeper : *keepers) {
            if (!Alive(keeper) || !keeper->get_gameObject()->get_activeInHierarchy())
                continue;
            ++seen.keepers;
            const float low = std::min(keeper->minX, keeper->maxX), high = std::max(keeper->minX, keeper->maxX);
            const float at = keeper->get_transform()->get_localPosition().x;
            if (at < low - slack || at > high + slack)
                faults.push_back("the keeper " + ObjectPath(keeper->get_transform()) + " stands at " +
                                 DeckStandingNumber(at) + ", outside his stretch " + DeckStandingNumber(low) + " to " +
                                 DeckStandingNumber(high));
            if (float left = 0, right = 0; DeckStandingDeckUnder(keeper->get_transform(), left, right)) {
                const float x = keeper->get_transform()->get_position().x;
                if (x < left - slack || x > right + slack)
                    faults.push_back("the keeper " + ObjectPath(keeper->get_transform()) + " stands at " +
                                     DeckStandingNumber(x) + " in the world, off the deck under him (it spans " +
                                     DeckStandingNumber(left) + " to " + DeckStandingNumber(right) + ")");
            }
        }
    return faults;
}

}  // namespace Game::PlayBot
