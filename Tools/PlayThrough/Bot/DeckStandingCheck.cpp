// The crew member and the keepers as they stand on the boat's deck (PlayBot.h, FindDeckStandingFaults).
#include "Tools/PlayThrough/Bot/PlayBot.h"

#include "Game/Framework/ScriptShortcuts.h"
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

// The span along the deck in the world of the deck a keeper walks on: of the boat's decks (its "Hull" and its
// "UpperDeck", found beside the keepers' holder), drawn, the one whose top lies nearest his feet; false when the
// boat shows none.
bool DeckStandingDeckUnder(Transform* keeper, float& left, float& right)
{
    Transform* holder = keeper->get_parent();
    Transform* boat = Alive(holder) ? holder->get_parent() : nullptr;
    if (!Alive(boat))
        return false;
    const float feet = keeper->get_position().y;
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

}  // namespace

std::vector<std::string> FindDeckStandingFaults(float degrees, float slack, DeckStandingSeen& seen)
{
    seen = DeckStandingSeen();
    std::vector<std::string> faults;
    ArkLoader* loader = ArkLoader::Get();
    if (!Alive(loader))
        return faults;
    // Asleep he lies in his bed; from his landing out of it on he stands.
    if (TrialCharacter* crew = loader->character;
        Alive(crew) && !crew->inBed && Alive(crew->charSprite) && crew->get_gameObject()->get_activeInHierarchy()) {
        Transform* look = crew->charSprite->get_transform();
        seen.crew = true;
        if (const float tilt = DeckStandingTilt(look); tilt > degrees)
            faults.push_back("the crew member " + ObjectPath(look) + " stands " + DeckStandingNumber(tilt) +
                             " degrees off upright");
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
