/*
 * Plays a coloured flash over the lane, shows the countdown to the final artifact, and holds one
 * registered persistent flash. A flash places its sprite, then hands its fades to two tweens that
 * call back by method name, and destroys itself after the second. The countdown removes itself at
 * Start unless the dungeon carries the final quest; otherwise it turns the lane's distance into
 * text each frame and fades out once near the end.
 */
#include "Game/Run/Lane/CorridorFlash.h"

#include "Game/Framework/DungeonModel.h"
#include "Game/Framework/Fades.h"
#include "Game/Framework/Helpers.h"
#include "Game/Framework/Quest.h"
#include "Game/Framework/ScriptShortcuts.h"
#include "Game/Run/Lane/FinalArtifactNotifier.h"
#include "Game/Run/Lane/RoomController.h"
#include "Game/Run/Locator.h"

#include "Packages/DistanceFieldText/SdfTextMesh.h"
#include "Packages/SpriteToolkit/Sprite.h"
#include "Packages/Tween/ComponentTweens/HashTween.h"

#include "Runtime/ScriptingAPI/GeometryMath.h"
#include "Runtime/ScriptingAPI/InputClasses.h"

#include "Platform/Transil/String.h"

#include <cmath>
#include <string>

namespace Game {

using Packages::HashTween;
using Transil::String;
using VexilEngine::Object;
using VexilEngine::Vector3;

// The tweens in Go find DoFadeIn and FlashComplete by these recorded names, so renaming a method
// means changing its string there too.
TRANSIL_DEFINE_CLASS(CorridorFlash, "", "CorridorFlash", "Game", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(Go);
    TRANSIL_METHOD(DoFadeIn);
    TRANSIL_METHOD(FlashComplete);
    TRANSIL_METHOD(Start);
}

TRANSIL_DEFINE_CLASS(FinalArtifactNotifier, "", "FinalArtifactNotifier", "Game", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(Update);
}

// Counted in the units of RoomController's totalDistanceRan. The text shows twice what remains, so
// it starts at 500.
int32_t FinalArtifactNotifier::FinalArtifactDistance = 250;

void CorridorFlash::Go(bool flag, VexilEngine::Color color)
{
    Transil::CheckNull(_sprite)->set_color(ExtensionMethods::WithA(color, 0.0f));
    // Has to come before the bounds are read below, since the middle is taken at the layout's
    // scale.
    _sprite->set_scale(Vector3{Locator::CorridorFlashXScale(), Locator::CorridorFlashYScale(), 1.0f});
    // The atlases anchor a sprite at its lower left: a sprite on a child of the flash is set off by its scaled
    // middle, so the flash stands centred on its place in either layout's scale.
    if (VexilEngine::Transform* sprite = _sprite->get_transform();
        sprite != get_transform() && Object::op_Implicit(_sprite->collection)) {
        // A sprite 8 wide, scaled by 470, has its middle at 1880; with a local scale of 0.0025 the
        // child moves left by 4.7. A sprite on the flash's own object is left alone, as moving it
        // would move the flash itself.
        const Vector3 middle = _sprite->GetUntrimmedBounds().get_center();
        const Vector3 scale = sprite->get_localScale();
        sprite->set_localPosition(Vector3{-middle.x * scale.x, -middle.y * scale.y, sprite->get_localPosition().z});
    }
    // Stored before the tweens start, because DoFadeIn takes the colour from here and just the
    // alpha from the tween.
    _flashColor = color;
    HashTween::ValueTo(get_gameObject(),
                       HashTween::HashOf(Key("from"), Transil::BoxValue(0.0f), Key("to"),
                                         Transil::BoxValue(targetAlpha), Key("time"), Transil::BoxValue(alphaTimeIn),
                                         Key("easetype"), Key("easeInCirc"), Key("onupdate"), Key("DoFadeIn")));
    // The delay covers the fade in and the hold, so the two tweens do not overlap. With 0.2 in,
    // 0.5 hold and 0.3 out, this one would start at 0.7 and end the flash at 1.0 seconds.
    HashTween::ValueTo(
        get_gameObject(),
        HashTween::HashOf(Key("from"), Transil::BoxValue(targetAlpha), Key("to"), Transil::BoxValue(0.0f), Key("time"),
                          Transil::BoxValue(alphaTimeOut), Key("delay"), Transil::BoxValue(alphaTimeIn + timeAlphaHold),
                          Key("easetype"), Key("easeInCirc"), Key("onupdate"), Key("DoFadeIn"), Key("oncomplete"),
                          Key("FlashComplete")));
    if (flag)
        DoFadeIn(0.0f);
}

// Serves both tweens, rising and falling. The sprite is tested because it may be gone while a
// tween still runs.
void CorridorFlash::DoFadeIn(float alpha)
{
    if (Object::op_Implicit(_sprite))
        _sprite->set_color(ExtensionMethods::WithA(_flashColor, alpha));
}

void CorridorFlash::FlashComplete() { Object::Destroy(get_gameObject()); }

void FinalArtifactNotifier::Start()
{
    Dungeon* dungeon = Dungeon::GetCurrentDungeon();
    // Stays false without a dungeon or a quest list, and null entries are passed over, so the
    // notifier goes away in those cases too.
    bool carriesFinal = false;
    if (Object::op_Implicit(dungeon) && dungeon->CurrentlyIncludedQuests != nullptr)
        for (Quest* quest : *dungeon->CurrentlyIncludedQuests)
            if (quest != nullptr && String::Equals(quest->Title, Key("The Final Quest")))
                carriesFinal = true;
    if (!carriesFinal) {
        Object::Destroy(get_gameObject());
        return;
    }
    StartPosition = ExtensionMethods::OnLayer(Locator::RankUpPosition() + Vector3{-0.4f, 0.8f, 0.0f}, -20.0f);
    get_transform()->set_position(StartPosition);
    controller = RoomController::Get();
}

void FinalArtifactNotifier::Update()
{
    // Swings 0.025 up and down about every 2.1 seconds (2 * pi / 3). It is added to StartPosition,
    // not to the current position, so the offset does not build up.
    const float bob = 0.025f * std::sin(3.0f * VexilEngine::Time::get_timeSinceLevelLoad());
    get_transform()->set_position(StartPosition + Vector3{0.0f, bob, 0.0f});
    // With no lane the distance run counts as 0 and the text stays at 500.
    const float total = Object::op_Implicit(controller) ? controller->totalDistanceRan : 0.0f;
    const float remaining = static_cast<float>(FinalArtifactDistance) - total;
    if (Object::op_Implicit(DistanceMesh))
        DistanceMesh->set_text(
            String::New(std::to_string(static_cast<int32_t>(std::nearbyint(remaining * 2.0f))).c_str()));
    // doneFade lets this run once; without it every later frame would add further fade components.
    // Exactly 40 left does not start the fade.
    if (remaining < 40.0f && !doneFade) {
        doneFade = true;
        for (SpriteToolkit::sk2dSprite* sprite : {BubbleSprite, ArtifactSprite}) {
            if (!Object::op_Implicit(sprite))
                continue;
            auto* fade = sprite->get_gameObject()->AddComponent<FadeSprite>();
            fade->spriteToFade = sprite;
            fade->SetParams(1.0f, 0.0f, 0.3f);
        }
        if (Object::op_Implicit(DistanceMesh)) {
            auto* fade = DistanceMesh->get_gameObject()->AddComponent<FadeText>();
            fade->textToFade = DistanceMesh;
            fade->SetParams(1.0f, 0.0f, 0.3f, 0.0f);
        }
    }
}

// A flash that destroys itself does not clear this pointer, so it has to be tested with
// op_Implicit before use.
CorridorFlash* PersistentFlashManager::CurrentPersistentFlash = nullptr;

void PersistentFlashManager::Register(CorridorFlash* flash)
{
    if (VexilEngine::Object::op_Implicit(CurrentPersistentFlash))
        VexilEngine::Object::Destroy(CurrentPersistentFlash);
    // Replaces the earlier entry, alive or not, so one flash at most is registered at a time.
    CurrentPersistentFlash = flash;
}

}  // namespace Game
