/*
 * Turns presses, releases and taps into sprite swaps, a punch tween and an event. Depressed and
 * Release drive the pressed look until ForceState pins it, while Tap never touches the sprite. Tap
 * starts a tween just when none is pending, marks that with reacting, and leaves it to the
 * ClearReacting coroutine to lift the mark. The event goes out on every tap, whether or not a
 * tween started.
 */
#include "Game/Framework/FingerTappable.h"

#include "Game/Framework/GameEvents.h"
#include "Game/Framework/Jukebox.h"

#include "Packages/SpriteToolkit/Sprite.h"
#include "Packages/Tween/ComponentTweens/HashTween.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"
#include "Runtime/ScriptingAPI/YieldInstructions.h"

#include "Platform/Transil/String.h"

using Packages::HashTween;
using SpriteToolkit::sk2dSprite;
using Transil::BoxValue;
using Transil::String;

TRANSIL_DEFINE_ENUM(Game::ReactionType, "", "ReactionType", "Game")
{
    b.Value("Rotate", 0);
    b.Value("Punch", 1);
    b.Value("None", 2);
}

namespace Game {

TRANSIL_DEFINE_CLASS(FingerTappable, "", "FingerTappable", "Game", VexilEngine::TransilBehaviour)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(add_OnTap);
    TRANSIL_METHOD(remove_OnTap);
    TRANSIL_METHOD(Tap);
    TRANSIL_METHOD(FireOnTap);
    TRANSIL_METHOD(Depressed);
    TRANSIL_METHOD(Release);
    TRANSIL_METHOD(SetButtonDown);
    TRANSIL_METHOD(SetButtonUp);
    TRANSIL_METHOD(ForceState);
    TRANSIL_METHOD(IsRegged);
    TRANSIL_METHOD(GetListenerCount);
    TRANSIL_METHOD(ClearReacting);
}

// Shared by all buttons, so rotation punches alternate even across different ones: the first
// swings by 25 degrees, the next by -25.
int32_t FingerTappable::rotateMod = 1;

void FingerTappable::Tap()
{
    if (reaction == ReactionType::Punch && !reacting) {
        reacting = true;
        HashTween::PunchScale(get_gameObject(),
                              HashTween::HashOf(String::New("time"), BoxValue(0.3f), String::New("amount"),
                                                BoxValue(VexilEngine::Vector3{-0.1f, -0.1f, -0.1f})));
        // The wait equals the tween's 0.3 s. Change both together: a shorter wait would let a
        // second punch start while the first still runs.
        StartCoroutine(ClearReacting(0.3f));
    } else if (reaction == ReactionType::Rotate && !reacting) {
        reacting = true;
        HashTween::PunchRotation(
            get_gameObject(), HashTween::HashOf(String::New("time"), BoxValue(0.6f), String::New("easeType"),
                                                BoxValue(Packages::EaseType::easeInQuad), String::New("amount"),
                                                BoxValue(VexilEngine::Vector3{0.0f, 0.0f, 25.0f * float(rotateMod)})));
        // Flipped just when a rotation started, so taps ignored during a reaction don't disturb
        // the alternation.
        rotateMod = -rotateMod;
        StartCoroutine(ClearReacting(0.6f));
    }
    FireOnTap();
}

void FingerTappable::FireOnTap()
{
    EventHandler* handlers = OnTap.Get();
    if (handlers == nullptr) {
        VexilEngine::Debug::LogWarning(String::Concat(
            String::Concat(String::New("Tapped "), get_gameObject()->get_name()), String::New(" but nobody cares")));
        return;
    }
    handlers->Invoke(get_gameObject(), Transil::New<EventArgs>());
}

void FingerTappable::Depressed()
{
    if (PlayClick)
        Jukebox::Get()->Play(String::New("quietclickmod"), 1.0f);
    if (!hasForcedState)
        SetButtonDown();
}

void FingerTappable::Release()
{
    if (!hasForcedState)
        SetButtonUp();
}

namespace {

// Switches the sprite to `to` when it shows `from`.
void TappableSwap(sk2dSprite* sprite, const char* from, const char* to)
{
    // Does nothing when another sprite is showing, so a button with its own artwork keeps it.
    if (sprite->get_spriteId() == sprite->GetSpriteIdByName(String::New(from)))
        sprite->SetSpriteByName(String::New(to));
}

}  // namespace

void FingerTappable::SetButtonDown()
{
    sk2dSprite* sprite = GetComponent<sk2dSprite>();
    if (!VexilEngine::Object::op_Implicit(sprite))
        return;
    // At most one of the two swaps applies: after the first, the sprite shows a name the second
    // doesn't look for.
    TappableSwap(sprite, "NormalButton", "NormalButton_Down");
    TappableSwap(sprite, "SlightlyWideButton", "SlightlyWideButton_Down");
}

void FingerTappable::SetButtonUp()
{
    sk2dSprite* sprite = GetComponent<sk2dSprite>();
    if (!VexilEngine::Object::op_Implicit(sprite))
        return;
    TappableSwap(sprite, "NormalButton_Down", "NormalButton");
    TappableSwap(sprite, "SlightlyWideButton_Down", "SlightlyWideButton");
}

void FingerTappable::ForceState(bool buttonIsDown)
{
    // From here on Depressed and Release leave the sprite alone, and no method of this class
    // clears the flag. SetButtonDown and SetButtonUp don't test it, which is why the calls below
    // still take effect and a later ForceState can change the look.
    hasForcedState = true;
    forcedState = buttonIsDown;
    if (buttonIsDown)
        SetButtonDown();
    else
        SetButtonUp();
}

Transil::Object* FingerTappable::GetListenerCount()
{
    EventHandler* handlers = OnTap.Get();
    return BoxValue(handlers == nullptr ? 0 : handlers->InvocationCount());
}

Transil::Enumerator FingerTappable::ClearReacting(float p)
{
    co_yield Transil::New<VexilEngine::WaitForSeconds>(p);
    reacting = false;
}

}  // namespace Game
