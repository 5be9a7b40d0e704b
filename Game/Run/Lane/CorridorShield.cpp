/*
 * Shows a shield amount as a tinted sprite and reacts when it changes. SetTo compares the new
 * amount with myLastDisplay, tells the quest observer, picks sound and particles by the direction
 * of the change and ends in a white flash, after which the coroutine puts the computed tint back.
 * The amount is handed in from outside; myLastDisplay merely remembers what the last call showed.
 */
#include "Game/Run/Lane/CorridorShield.h"

#include "Game/Framework/Helpers.h"
#include "Game/Framework/Jukebox.h"
#include "Game/Framework/PrefabManager.h"
#include "Game/Framework/ScriptShortcuts.h"
#include "Game/Profile/QuestEvents.h"
#include "Game/Profile/Quests/QuestObserver.h"
#include "Game/Run/Controller/Filter.h"

#include "Packages/SpriteToolkit/Sprite.h"

#include "Runtime/ScriptingAPI/VectorMath.h"
#include "Runtime/ScriptingAPI/ParticleAPI.h"
#include "Runtime/ScriptingAPI/RenderingObjects.h"
#include "Runtime/ScriptingAPI/YieldInstructions.h"

namespace Game {

using VexilEngine::Color;
using VexilEngine::Object;
using VexilEngine::Vector3;

TRANSIL_DEFINE_CLASS(CorridorShield, "", "CorridorShield", "Game", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(SetTo);
    TRANSIL_METHOD(FlashShield);
    TRANSIL_METHOD(DoShieldFlash);
    TRANSIL_METHOD(UpdateShieldColor);
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(Update);
}

namespace {

void EmitFrom(VexilEngine::ParticleSystem* particles, int32_t count)
{
    if (Alive(particles) && count > 0)
        particles->Emit(count);
}

}  // namespace

void CorridorShield::SetTo(int32_t newAmount, int32_t max)
{
    Filter* filter = Filter::Get();
    const int32_t maxShields = Alive(filter) ? filter->MaxShields() : max;
    // The pop-up is for a gain that has no effect: shown and new amount both sit at the cap. It
    // has to come before the early return below, which leaves on equal amounts.
    if (myLastDisplay == maxShields && newAmount == maxShields && Alive(MaxNotifierPrefab)) {
        Vector3 at = get_transform()->get_position();
        if (auto* renderer = Alive(ShieldSprite) ? ShieldSprite->GetComponent<VexilEngine::Renderer>() : nullptr;
            Alive(renderer))
            at = renderer->get_bounds().get_center();
        Object::Instantiate(MaxNotifierPrefab, ExtensionMethods::OnLayer(at, Layers::CorridorNotifications),
                            VexilEngine::Quaternion::get_identity());
    }
    if (newAmount == myLastDisplay)
        return;
    const int32_t old = myLastDisplay;
    auto* change = Transil::New<ShieldChangeData>();
    change->OldShield = old;
    change->NewShield = newAmount;
    change->MaxShield = max;
    if (QuestObserver* quests = QuestObserver::Get(); Alive(quests))
        quests->NotifyShieldChange(change);
    UpdateShieldColor(newAmount, max);
    if (newAmount > old) {
        if (Jukebox* jukebox = Jukebox::Get(); Alive(jukebox))
            jukebox->Play(Transil::String::New("ShieldCharge"), 1.0f);
        EmitFrom(ShieldBoostParticles, 20);
        // The amounts are captured by value, so the delayed flash restores the tint of this
        // change. For 0.1 seconds before it the new tint is visible.
        auto* later = Transil::NewDelegateFromLambda<Transil::Action<>>(
            [this, newAmount, max]() { FlashShield(newAmount, max); });
        StartCoroutine(Helpers::CallThisMethodInSeconds(later, 0.1f));
    } else {
        if (newAmount == 0)
            EmitFrom(FullShieldLossParticles, 20);
        FlashShield(newAmount, max);
        // Three particles for each point lost: 5 down to 2 emits 9, and 5 down to 0 emits 15 on
        // top of the 20 above.
        EmitFrom(SuccessfulBlockParticles, 3 * (old - newAmount));
    }
    myLastDisplay = newAmount;
}

void CorridorShield::FlashShield(int32_t current, int32_t max) { StartCoroutine(DoShieldFlash(current, max)); }

Transil::Enumerator CorridorShield::DoShieldFlash(int32_t current, int32_t max)
{
    if (Alive(ShieldSprite))
        ShieldSprite->set_color(Color::get_white());
    co_yield Transil::New<VexilEngine::WaitForSeconds>(0.1f);
    UpdateShieldColor(current, max);
}

void CorridorShield::UpdateShieldColor(int32_t current, int32_t max)
{
    if (!Alive(ShieldSprite))
        return;
    Filter* filter = Filter::Get();
    const Color color = Alive(filter) ? filter->ShieldColor() : Color::get_white();
    // An empty shield is invisible, while a single point already starts above 0.25; 5 of 10 gives
    // 0.575. The test on max also keeps the division from running with zero.
    const float alpha =
        current == 0 || max <= 0
            ? 0.0f
            : VexilEngine::Mathf::Lerp(0.25f, 0.9f, static_cast<float>(current) / static_cast<float>(max));
    ShieldSprite->set_color(ExtensionMethods::WithA(color, alpha));
}

}  // namespace Game
