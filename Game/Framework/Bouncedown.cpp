/*
 * Plays a two-part vertical move on the object it sits on and then tells a listener. Start runs
 * DoBounce, which hands both moves to the tween library at once; the second carries a delay so
 * that it waits for the first. When the drop ends, the tween calls HitBottom by name, and that
 * invokes callback if one is set.
 */
#include "Game/Framework/Bouncedown.h"

#include "Platform/Transil/String.h"

namespace Game {

TRANSIL_DEFINE_CLASS(Bouncedown, "", "Bouncedown", "Game", VexilEngine::TransilBehaviour)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(DoBounce);
    TRANSIL_METHOD(HitBottom);
}

void Bouncedown::Ctor()
{
    distanceUp = 1.0f;
    timeToApex = 0.5f;
    upEaseType = Packages::EaseType::easeOutSine;
    distanceDown = 4.0f;
    timeToBottom = 1.0f;
    downEaseType = Packages::EaseType::easeInSine;
}

void Bouncedown::DoBounce()
{
    using Packages::HashTween;
    using Transil::String;
    HashTween::MoveBy(get_gameObject(), HashTween::HashOf(String::New("y"), Transil::BoxValue(distanceUp),
                                                          String::New("time"), Transil::BoxValue(timeToApex),
                                                          String::New("EaseType"), Transil::BoxValue(upEaseType)));
    // The delay is the rise time plus timeAtApex, so the drop can't overlap the rise. "HitBottom"
    // must match the method's registered name.
    HashTween::MoveBy(get_gameObject(),
                      HashTween::HashOf(String::New("y"), Transil::BoxValue(-distanceDown), String::New("time"),
                                        Transil::BoxValue(timeToBottom), String::New("delay"),
                                        Transil::BoxValue(timeToApex + timeAtApex), String::New("EaseType"),
                                        Transil::BoxValue(downEaseType), String::New("oncomplete"),
                                        String::New("HitBottom"), String::New("oncompletetarget"), get_gameObject()));
}

void Bouncedown::HitBottom()
{
    if (callback != nullptr)
        callback->Invoke();
}

}  // namespace Game
