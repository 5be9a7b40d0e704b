/*
 * Decides what one sprite shows from the levels redeemed on the player's profile. GoIron makes
 * sure the sprite and the profile are there, then walks the levels and hands the highest one
 * reached so far to IronApply. No record of earlier changes is kept: the sprite's current name
 * decides whether a change applies, so one change can set up the next. PlayerRoom2, for example,
 * becomes UpgradedPlayerRoom at level 1 and IronUpgradedPlayerRoom at level 4.
 */
#include "Game/Hub/Screens/IronSwitcher.h"

#include "Game/Profile/Player/QuillmarkCounter.h"
#include "Game/Profile/ThePlayer.h"

#include "Packages/SpriteToolkit/BaseSprite.h"
#include "Packages/SpriteToolkit/SpriteCollectionData.h"

#include "Runtime/ScriptingAPI/RenderingObjects.h"

#include "Platform/Transil/String.h"

#include <algorithm>
#include <string>

using Transil::String;
using VexilEngine::Object;

namespace Game {

TRANSIL_DEFINE_CLASS(IronSwitcher, "", "IronSwitcher", "Game", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(Sync);
    TRANSIL_METHOD(Update);
    TRANSIL_METHOD(GoIron);
}

namespace {

// Gives an empty string when there is no definition or name, which matches none of the names
// tested below.
std::string IronSpriteName(SpriteToolkit::sk2dBaseSprite* sprite)
{
    SpriteToolkit::sk2dSpriteDefinition* definition = sprite->get_CurrentSprite();
    if (definition == nullptr || definition->name == nullptr)
        return std::string();
    return definition->name->ToUtf8();
}

// The level 4 swaps, tested in this order, each against the name as it is by then.
constexpr const char* kIronSwaps[][2] = {
    {"Figurehead", "IronFigurehead"},         {"ArkSeven", "IronArkSeven"},   {"Boat_Joist", "Boat_Joist_Iron"},
    {"Boat_BreakRoom", "Boat_IronBreakRoom"}, {"HalfHoist", "HalfHoistIron"}, {"FinalLibrary", "FinalLibraryIron"},
};

// Expects a live sprite, which GoIron has checked. A level without a case changes nothing.
void IronApply(IronSwitcher* self, SpriteToolkit::sk2dBaseSprite* sprite, int32_t level)
{
    VexilEngine::GameObject* object = self->get_gameObject();
    switch (level) {
    case 1:
        if (IronSpriteName(sprite) == "PlayerRoom2") {
            object->SetActive(true);
            sprite->SetSpriteByName(String::New("UpgradedPlayerRoom"));
        }
        break;
    case 2:
        if (IronSpriteName(sprite) == "QuillmarkCounter") {
            object->SetActive(true);
            if (auto* counter = self->GetComponent<QuillmarkCounter>(); Object::op_Implicit(counter))
                counter->Go();
        }
        break;
    case 3:
        if (IronSpriteName(sprite) == "Figurehead")
            if (auto* renderer = self->GetComponent<VexilEngine::Renderer>(); Object::op_Implicit(renderer))
                renderer->set_enabled(true);
        break;
    case 4:
        for (const auto& swap : kIronSwaps)
            if (IronSpriteName(sprite) == swap[0])
                sprite->SetSpriteByName(String::New(swap[1]));
        if (IronSpriteName(sprite) == "SingleColorAleph")
            sprite->set_color(VexilEngine::Color{0.0f, 0.0f, 0.0f, 0.5f});
        // Builds on level 1's result: a room still named PlayerRoom2 is not matched here and keeps
        // its look.
        if (IronSpriteName(sprite) == "UpgradedPlayerRoom")
            sprite->SetSpriteByName(String::New("IronUpgradedPlayerRoom"));
        break;
    default:
        break;
    }
}

}  // namespace

void IronSwitcher::GoIron()
{
    auto* sprite = GetComponent<SpriteToolkit::sk2dBaseSprite>();
    ThePlayer* player = ThePlayer::Get();
    if (!Object::op_Implicit(sprite) || !Object::op_Implicit(player) || player->data == nullptr ||
        player->data->RedeemedIronLevels == nullptr)
        return;
    int32_t level = -1;
    // The running maximum: a level redeemed after a higher one repeats the higher one's change, which each
    // change's name test makes harmless.
    for (auto& entry : *player->data->RedeemedIronLevels) {
        level = std::max(level, entry.m_Key);
        // Applied at each step and not once with the final maximum, because level 4 alone would
        // leave PlayerRoom2 unchanged.
        IronApply(this, sprite, level);
    }
}

}  // namespace Game
