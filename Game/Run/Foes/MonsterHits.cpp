/*
 * Spawns damage numbers that fly along a short path, and launches, moves and ends monster
 * projectiles. A number is cloned from a prefab and driven by one tween from 0 to 1, whose
 * callback sets place, size and alpha together. A projectile starts in DoAnimation, which hides it
 * and starts a coroutine; after 0.9 s that coroutine sets up separate tweens for y, x and
 * rotation. They read the target once, so it must be set before the wait ends. Projectile handles
 * the touch on its own, so the object goes away at a hit, at a deflection or at the end of the x
 * tween.
 */
#include "Game/Run/Foes/MonsterHits.h"

#include "Game/Framework/ContentTemplates.h"
#include "Game/Framework/GameEnums.h"
#include "Game/Framework/Helpers.h"
#include "Game/Framework/PrefabManager.h"
#include "Game/Framework/ScriptShortcuts.h"
#include "Game/Framework/Shakes.h"
#include "Game/Run/Controller/Filter.h"
#include "Game/Run/Controller/InteractionController.h"
#include "Game/Run/Foes/Internal/FoesCommon.h"
#include "Game/Run/Foes/Mob.h"
#include "Game/Run/Lane/RoomController.h"

#include "Packages/DistanceFieldText/SdfTextMesh.h"
#include "Packages/SpriteToolkit/Sprite.h"
#include "Packages/Tween/ComponentTweens/HashTween.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"
#include "Runtime/ScriptingAPI/InputClasses.h"
#include "Runtime/ScriptingAPI/NativeValueWrappers.h"
#include "Runtime/ScriptingAPI/PhysicsAPI.h"
#include "Runtime/ScriptingAPI/RenderingObjects.h"
#include "Runtime/ScriptingAPI/YieldInstructions.h"

#include "Platform/Transil/CoreClasses.h"
#include "Platform/Transil/NumberFormat.h"

#include <string>

using Packages::HashTween;
using Transil::BoxValue;
using VexilEngine::Object;
using VexilEngine::Vector3;

namespace Game {

TRANSIL_DEFINE_CLASS(MonsterHitEmitter, "", "MonsterHitEmitter", "Game", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(GoWith);
    TRANSIL_METHOD(DoTet);
}

// The tweens call UpdateYPos, UpdateXPos and FlightComplete by name through strings, so renaming
// one of these methods means changing its string in WaitForAnimThenDoIt as well; the compiler will
// not notice a mismatch there.
TRANSIL_DEFINE_CLASS(ParabolicMovement, "", "ParabolicMovement", "Game", VexilEngine::TransilBehaviour)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(DoAnimation);
    TRANSIL_METHOD(SetForMob);
    TRANSIL_METHOD(WaitForAnimThenDoIt);
    TRANSIL_METHOD(UpdateYPos);
    TRANSIL_METHOD(UpdateXPos);
    TRANSIL_METHOD(FlightComplete);
    TRANSIL_METHOD(RotateRoutine);
}

TRANSIL_DEFINE_CLASS(Projectile, "", "Projectile", "Game", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(OnTriggerEnter);
}

// ---- Damage numbers ----

void MonsterHitEmitter::FlightPath(Vector3 p, float c, Vector3 (&path)[3])
{
    // With p at the origin and c = 0.8 the points are (0, 0), (0.44, 0.256) and (0.96, -0.08). The
    // spread scales both axes alike, so it changes the size of the flight and not its shape.
    path[0] = p;
    path[1] = p + Vector3{0.55f * c, 0.32f * c, 0.0f};
    path[2] = p + Vector3{1.2f * c, -0.1f * c, 0.0f};
}

SdfText::SdfTextMesh* MonsterHitEmitter::GoWith(Element element, float amount)
{
    if (!Alive(HitPrefab))
        return nullptr;
    SdfText::SdfTextMesh* hitText = Object::Instantiate<SdfText::SdfTextMesh>(HitPrefab);
    hitText->set_text(Transil::NumberToString(amount));
    hitText->set_color(Helpers::GetColorForElement(element));
    Vector3 points[3];
    FlightPath(get_transform()->get_position(), VexilEngine::Random::Range(0.7f, 0.9f), points);
    // The tween's steps run after this method has returned, so the callback holds this managed
    // array and not the local one.
    auto* path = Transil::Array<Vector3>::New(3);
    for (int32_t i = 0; i < 3; ++i)
        (*path)[i] = points[i];
    hitText->get_transform()->set_position(points[0]);
    MonsterHitEmitter* emitter = this;
    auto* step = Transil::NewDelegateFromLambda<Transil::Action<Transil::Object*>>(
        [hitText, path, emitter](Transil::Object* value) {
            // The tween runs on the emitter's object while the text is an object of its own, so
            // either can be gone when a step arrives.
            if (!Alive(hitText) || !Alive(emitter))
                return;
            const float t = Transil::UnboxValue<float>(value);
            // A missing curve falls back to plain motion: the place is t itself, so t = 0.5 is
            // halfway, and size and alpha stay at 1.
            const float along = emitter->positionCurve != nullptr ? emitter->positionCurve->Evaluate(t) : t;
            const float scale = emitter->scaleCurve != nullptr ? emitter->scaleCurve->Evaluate(t) : 1.0f;
            const float alpha = emitter->alphaCurve != nullptr ? emitter->alphaCurve->Evaluate(t) : 1.0f;
            HashTween::PutOnPath(hitText->get_gameObject(), path, along);
            hitText->get_transform()->set_localScale(Vector3::get_one() * scale);
            // Only the alpha is replaced, so the element's colour set at the start stays.
            hitText->set_color(ExtensionMethods::WithA(hitText->get_color(), alpha));
        });
    VexilEngine::GameObject* self = get_gameObject();
    HashTween::ValueTo(
        self, HashTween::HashOf(Key("from"), BoxValue(0.0f), Key("to"), BoxValue(1.0f), Key("time"), BoxValue(0.6f),
                                Key("easetype"), Key("linear"), Key("onupdatetarget"), self, Key("onupdate"), step));
    return hitText;
}

Transil::Enumerator MonsterHitEmitter::DoTet()
{
    for (;;) {
        // The integer range leaves out its upper bound, so the amounts run from 1 to 199.
        GoWith(Element::Physical, float(VexilEngine::Random::Range(1, 200)));
        co_yield Transil::New<VexilEngine::WaitForSeconds>(1.0f);
    }
}

// ---- Projectile flight ----

void ParabolicMovement::Ctor()
{
    _flyTime = 0.5f;
    _maxHeight = 0.75f;
}

Transil::String* ParabolicMovement::ProjectileSpriteName(Transil::String* mobName)
{
    // A null name counts as empty and gives "RoomMob__Projectile".
    std::string name = mobName != nullptr ? mobName->ToUtf8() : std::string();
    std::erase(name, ' ');
    return Transil::String::New(("RoomMob_" + name + "_Projectile").c_str());
}

// The own collider goes off along with the picture, so nothing can be hit while the throw is still
// being played. A null template skips the sprite and spin setup, but the launch still follows.
void ParabolicMovement::DoAnimation(MobTemplate* mobTemplate, Mob* originator)
{
    if (Alive(_sprite))
        if (VexilEngine::Renderer* renderer = _sprite->GetComponent<VexilEngine::Renderer>(); Alive(renderer))
            renderer->set_enabled(false);
    if (auto* collider = GetComponent<VexilEngine::Collider>(); Alive(collider))
        collider->set_enabled(false);
    SetForMob(mobTemplate);
    StartCoroutine(WaitForAnimThenDoIt(originator));
}

void ParabolicMovement::SetForMob(MobTemplate* mobTemplate)
{
    if (mobTemplate == nullptr)
        return;
    if (Alive(_sprite))
        _sprite->SetSpriteByName(ProjectileSpriteName(mobTemplate->MobName));
    // Spaces are dropped as for the sprite name, so "Slime thrower" and "Slimethrower" both match.
    // The flag is only ever raised here, so a value of true set beforehand is kept for other mobs.
    std::string name = mobTemplate->MobName != nullptr ? mobTemplate->MobName->ToUtf8() : std::string();
    std::erase(name, ' ');
    if (name == "Slimethrower")
        fullRotate = true;
}

Transil::Enumerator ParabolicMovement::WaitForAnimThenDoIt(Mob* originator)
{
    co_yield Transil::New<VexilEngine::WaitForSeconds>(0.9f);
    // The thrower is checked after the wait, since it may have died or been handled in the
    // meantime; the projectile then goes away while still hidden.
    if (!Alive(originator) || originator->Handled) {
        Object::Destroy(get_gameObject());
        co_return;
    }
    if (Alive(_sprite)) {
        if (auto* collider = _sprite->GetComponent<VexilEngine::Collider>(); Alive(collider))
            collider->set_enabled(true);
        if (VexilEngine::Renderer* renderer = _sprite->GetComponent<VexilEngine::Renderer>(); Alive(renderer))
            renderer->set_enabled(true);
    } else if (auto* collider = GetComponent<VexilEngine::Collider>(); Alive(collider)) {
        // Without a sprite the projectile's own trigger is the one that hits: it would stay off for good.
        collider->set_enabled(true);
    }
    RoomController* rooms = RoomController::Get();
    roomParent = Alive(rooms) ? rooms->RoomParent : nullptr;
    const Vector3 here = get_transform()->get_position();
    // Both y tweens below read the absolute peak, so this comes first. A launch at y = 1 with a
    // height of 0.75 peaks at 1.75. The sum overwrites the field, so a second launch of the same
    // object would add the start height again.
    _maxHeight = here.y + _maxHeight;
    const float half = _flyTime * 0.5f;
    startRoomParentPosition = Alive(roomParent) ? roomParent->get_transform()->get_position() : Vector3{};
    VexilEngine::GameObject* self = get_gameObject();
    HashTween::ValueTo(self, HashTween::HashOf(Key("from"), BoxValue(here.y), Key("to"), BoxValue(_maxHeight),
                                               Key("space"), Key("world"), Key("easetype"), Key("easeOutCirc"),
                                               Key("time"), BoxValue(half), Key("onupdate"), Key("UpdateYPos")));
    // The delay equals the length of the rise, so the fall begins where the rise ends. With a
    // flight of 0.5 s, y climbs from 1 to 1.75 in the first 0.25 s and drops to a target of 0.2 in
    // the second.
    HashTween::ValueTo(
        self, HashTween::HashOf(Key("from"), BoxValue(_maxHeight), Key("to"), BoxValue(_target.y), Key("easetype"),
                                Key("easeInCirc"), Key("time"), BoxValue(half), Key("space"), Key("world"),
                                Key("onupdate"), Key("UpdateYPos"), Key("delay"), BoxValue(half)));
    // This tween spans the whole flight, which is why it carries the completion call. From x = 0
    // to a target of -3 it runs to -3.1.
    HashTween::ValueTo(
        self,
        HashTween::HashOf(Key("from"), BoxValue(here.x), Key("to"), BoxValue(_target.x - 0.1f), Key("easetype"),
                          Key("linear"), Key("time"), BoxValue(_flyTime), Key("space"), Key("world"), Key("onupdate"),
                          Key("UpdateXPos"), Key("oncomplete"), Key("FlightComplete"), Key("oncompletetarget"), self));
    // A full spin adds 1600 degrees over the flight, about four and a half turns; otherwise the
    // projectile levels out to 0 on the rise and tips to 45 on the fall.
    if (fullRotate) {
        HashTween::RotateAdd(self, HashTween::HashOf(Key("z"), BoxValue(1600.0f), Key("easetype"), Key("linear"),
                                                     Key("time"), BoxValue(_flyTime)));
    } else {
        HashTween::RotateTo(self, HashTween::HashOf(Key("z"), BoxValue(0.0f), Key("easetype"), Key("linear"),
                                                    Key("time"), BoxValue(half)));
        HashTween::RotateTo(self, HashTween::HashOf(Key("z"), BoxValue(45.0f), Key("easetype"), Key("linear"),
                                                    Key("time"), BoxValue(half), Key("delay"), BoxValue(half)));
    }
}

void ParabolicMovement::UpdateYPos(float y) { ExtensionMethods::SetY(get_transform(), y); }

void ParabolicMovement::UpdateXPos(float x)
{
    // The tween's x values were fixed at launch, so the distance the room parent has scrolled
    // since then is added. If the parent has moved by -0.5, a tween value of -1 becomes -1.5.
    // Without a room parent there is no drift.
    const float drift =
        Alive(roomParent) ? roomParent->get_transform()->get_position().x - startRoomParentPosition.x : 0.0f;
    // The current y is kept, because UpdateYPos drives it separately; the two tweens together make
    // the arc.
    const Vector3 here = get_transform()->get_position();
    const Vector3 next{x + drift, here.y, here.z};
    if (auto* body = GetComponent<VexilEngine::Rigidbody>(); Alive(body))
        body->MovePosition(next);
    else
        get_transform()->set_position(next);
}

void ParabolicMovement::FlightComplete() { Object::Destroy(get_gameObject()); }

Transil::Enumerator ParabolicMovement::RotateRoutine()
{
    // Turns by 200 degrees a second until _flyTime has been added up, so about 100 degrees for 0.5
    // s at 60 frames a second.
    float elapsed = 0.0f;
    while (elapsed < _flyTime) {
        const float dt = VexilEngine::Time::get_deltaTime();
        get_transform()->Rotate(0.0f, 0.0f, 200.0f * dt);
        elapsed += dt;
        co_yield Transil::New<VexilEngine::WaitForSeconds>(0.01f);
    }
}

// ---- Projectile hit ----

void Projectile::SetThrower(Mob* thrower)
{
    // Template and Power are read now, while the thrower is alive; a null or dead thrower leaves
    // no template and no bonus.
    MobType = thrower;
    m_ThrowerTemplate = Alive(thrower) ? thrower->m_Template : nullptr;
    m_ThrowerPowered = Alive(thrower) && thrower->HasEnchant(EnchantType::Power);
}

void Projectile::OnTriggerEnter(VexilEngine::Collider* other)
{
    // Only an object with an EngagementWatcher counts as the party; touching anything else leaves
    // the projectile flying.
    if (!Alive(other) || !Alive(other->GetComponent<EngagementWatcher>()))
        return;
    // Covers a projectile that had only MobType assigned, as long as that mob is still alive.
    if (m_ThrowerTemplate == nullptr && Alive(MobType))
        SetThrower(MobType);
    MobTemplate* thrower = m_ThrowerTemplate;
    Filter* filter = Filter::Get();
    // Without a template the damage is 0, yet the hit still runs its course. An attack of 12 with
    // a modifier of 1 gives 12, and 18 with Power.
    float damage =
        (thrower != nullptr ? thrower->AttackDamage : 0.0f) * (Alive(filter) ? filter->MobHitDamageMod() : 1.0f);
    if (m_ThrowerPowered)
        damage *= 1.5f;
    VexilEngine::Debug::Log(
        Transil::String::New(("Hitting player for " + Transil::NumberToString(damage)->ToUtf8()).c_str()));
    InteractionController* party = InteractionController::Get();
    const int32_t roll = VexilEngine::Random::Range(1, 101);
    // The roll is 1 to 100 and must exceed the threshold to deflect. At 95 the rolls 96 to 100
    // deflect; at 100, also the value used without a filter, none can. The damage was logged
    // above, so deflected shots appear in the log too.
    const int32_t threshold = Alive(filter) ? filter->DeflectChance() : 100;
    if (threshold < roll) {
        Foes::PlaySound("Dodge", 1.0f);
        if (Alive(party) && Alive(party->CharacterParent))
            Foes::ShowSmallNotice("Deflect!", party->CharacterParent->get_position());
        Object::Destroy(get_gameObject());
        return;
    }
    if (Alive(party))
        party->NotifyEnemyHasHitPlayer(damage);
    if (thrower != nullptr && thrower->IsBoss)
        Foes::ShakeCamera(JuicePriority::Important, true, Vector3::get_left() * 0.2f, 0.4f);
    else
        Foes::ShakeCamera(JuicePriority::Important, true, Vector3::get_left() * 0.1f, 0.3f);
    Object::Destroy(get_gameObject());
}

}  // namespace Game
