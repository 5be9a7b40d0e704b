/*
 * Looks up prefabs for special tiles and runs several small behaviours that each act on their own
 * object. The scene supplies the tile prefabs as two parallel lists; Awake turns them into a
 * dictionary, and lookups read that dictionary alone, so it must be built before the first one.
 * The parallax layer likewise needs Go before its LateUpdate has any effect. The debug timer keeps
 * its totals in its own fields and carries them from scene to scene.
 */
#include "Game/Framework/PrefabManager.h"

#include "Game/Framework/AreaHooks.h"
#include "Game/Framework/GameEnums.h"
#include "Game/Framework/Jukebox.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"
#include "Runtime/ScriptingAPI/InputClasses.h"
#include "Runtime/ScriptingAPI/VectorMath.h"

#include "Platform/Transil/String.h"
#include "Platform/Transil/TimeSpan.h"

#include <algorithm>
#include <cmath>
#include <string>

using Transil::String;
using VexilEngine::Color;
using VexilEngine::GameObject;
using VexilEngine::Object;
using VexilEngine::Time;
using VexilEngine::Vector3;

namespace Game {

TRANSIL_DEFINE_CLASS(PrefabManager, "", "PrefabManager", "Game", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(Get);
    TRANSIL_METHOD(Awake);
    TRANSIL_METHOD(GetPrefabForSpecialTile);
}

TRANSIL_DEFINE_CLASS(PrefabLoader, "", "PrefabLoader", "Game", VexilEngine::TransilBehaviour) { TRANSIL_METHOD(Awake); }

TRANSIL_DEFINE_CLASS(SimpleParallax, "", "SimpleParallax", "Game", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(Go);
    TRANSIL_METHOD(LateUpdate);
}

TRANSIL_DEFINE_CLASS(ColorSiner, "", "ColorSiner", "Game", VexilEngine::TransilBehaviour) { TRANSIL_METHOD(Update); }

TRANSIL_DEFINE_CLASS(ConstantRotate, "", "ConstantRotate", "Game", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(Update);
}

TRANSIL_DEFINE_CLASS(DestroyParticles, "", "DestroyParticles", "Game", VexilEngine::TransilBehaviour)
{
    // Ctor gives time its default of one second, which Start uses as the delay.
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(Start);
}

TRANSIL_DEFINE_CLASS(DebugTimer, "", "DebugTimer", "Game", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(Update);
}

TRANSIL_DEFINE_CLASS(Clickthrough, "", "Clickthrough", "Game", VexilEngine::TransilBehaviour) {}

TRANSIL_DEFINE_CLASS(DebugInput, "", "DebugInput", "Game", VexilEngine::TransilBehaviour) {}

PrefabManager* PrefabManager::instance = nullptr;

PrefabManager* PrefabManager::Get()
{
    // The test is false for a destroyed object as well as for null, so a manager that went with
    // its scene is looked up afresh. When none is found the result is null, and the next call
    // searches again.
    if (!Object::op_Implicit(instance))
        instance = Object::FindObjectOfType<PrefabManager>();
    return instance;
}

void PrefabManager::Awake()
{
    // A new dictionary on each call, so that pairing again leaves no old entries behind.
    _specialTiles = Transil::Dictionary<SpecialType, GameObject*>::New();
    // A list that was not set counts as empty.
    const int32_t keys = specialTilePrefabKeys != nullptr ? specialTilePrefabKeys->get_Count() : 0;
    const int32_t values = specialTilePrefabValues != nullptr ? specialTilePrefabValues->get_Count() : 0;
    if (keys != values)
        VexilEngine::Debug::LogError(String::New("PrefabManager: " + std::to_string(keys) + " special tile kinds but " +
                                                 std::to_string(values) + " prefabs; the unpaired are left out"));
    // With 12 kinds and 10 prefabs, the first 10 pairs are kept. An empty prefab slot gets no
    // entry, so RequireEverySpecialTile reports its kind and a lookup raises instead of handing
    // out null.
    for (int32_t i = 0; i < std::min(keys, values); ++i)
        if (Object::op_Implicit(specialTilePrefabValues->get_Item(i)))
            _specialTiles->set_Item(specialTilePrefabKeys->get_Item(i), specialTilePrefabValues->get_Item(i));
}

void PrefabManager::RequireEverySpecialTile()
{
    // A board deals every kind of special tile (a crate's contents, the saved specials): its scene fails at its
    // load, naming the kinds it lacks, rather than with a raise in the middle of a match.
    if (_specialTiles == nullptr)
        Awake();
    // The check covers the kinds in this table and no others: a new kind of special tile needs a
    // row here to be checked. The name beside each kind is what the log prints.
    static const std::pair<SpecialType, const char*> kKinds[] = {
        {SpecialType::Spell_Fireball, "Spell_Fireball"}, {SpecialType::Spell_FlashFreeze, "Spell_FlashFreeze"},
        {SpecialType::Spell_Shock, "Spell_Shock"},       {SpecialType::Spell_Shell, "Spell_Shell"},
        {SpecialType::Bomb_Sword, "Bomb_Sword"},         {SpecialType::Bomb_Key, "Bomb_Key"},
        {SpecialType::Bomb_Staff, "Bomb_Staff"},         {SpecialType::Bomb_Crate, "Bomb_Crate"},
        {SpecialType::Spell_Arrow, "Spell_Arrow"},       {SpecialType::Spell_Tomato, "Spell_Tomato"},
        {SpecialType::Spell_Fish, "Spell_Fish"},         {SpecialType::Spell_Chicken, "Spell_Chicken"}};
    // The loop carries on after a gap, so one load reports all the missing kinds.
    for (const auto& [kind, name] : kKinds)
        if (!_specialTiles->ContainsKey(kind))
            VexilEngine::Debug::LogError(
                String::New(std::string("PrefabManager: no prefab for the special tile ") + name));
}

// Does not build the dictionary itself, unlike RequireEverySpecialTile.
GameObject* PrefabManager::GetPrefabForSpecialTile(SpecialType specialType)
{
    return _specialTiles->get_Item(specialType);
}

void PrefabLoader::Awake()
{
    // A jukebox already present is kept, so a second one is not added beside it.
    if (Object::op_Implicit(Object::FindObjectOfType<Jukebox>()))
        return;
    auto* jukebox = Object::Instantiate<Jukebox>(jukeboxPrefab);
    jukebox->get_gameObject()->set_name(String::New("DEBUG JUKEBOX"));
}

void SimpleParallax::Go()
{
    myCamera = VexilEngine::Camera::get_main();
    // Without a main camera there is nothing to follow: the layer stays where it is.
    started = Object::op_Implicit(myCamera);
    if (!started) {
        VexilEngine::Debug::LogWarning(String::New("SimpleParallax: no main camera to follow"));
        return;
    }
    // The starting point for the first LateUpdate: without it, the layer would jump by the
    // camera's whole position.
    cameraPositionLastFrame = myCamera->get_transform()->get_position();
}

void SimpleParallax::LateUpdate()
{
    // The camera can be destroyed after Go, so it is tested again each frame.
    if (!started || !Object::op_Implicit(myCamera))
        return;
    const Vector3 now = myCamera->get_transform()->get_position();
    const Vector3 delta = now - cameraPositionLastFrame;
    const Vector3 p = get_transform()->get_position();
    // The layer moves against the camera by a share of its step: with a factor of 0.25, a camera
    // step of 2 to the right takes x from 10 to 9.5. A factor of 0 leaves the layer fixed in the
    // world. Depth is untouched.
    get_transform()->set_position({p.x - delta.x * xDampFactor, p.y - delta.y * yDampFactor, p.z});
    // Stored every frame; otherwise the same camera movement would be applied again.
    cameraPositionLastFrame = now;
}

void ColorSiner::Update()
{
    // Brings the sine from -1..1 into the 0..1 that Lerp takes. A level begins halfway between the
    // colours, and a full swing lasts 2 pi / 4, about 1.57 seconds.
    const float t = (std::sin(Time::get_timeSinceLevelLoad() * 4.0f) + 1.0f) * 0.5f;
    const Color c = Color::Lerp(color1, color2, t);
    theSprite->set_color(Color{c.r, c.g, c.b, theSprite->get_color().a});
}

void ConstantRotate::Update()
{
    VexilEngine::Debug::Log(String::New("rotating"));
    // Scaling by the frame's time keeps the speed independent of the frame rate: 90 degrees a
    // second over a 0.05 second frame turns 4.5 degrees.
    get_transform()->Rotate(Rotation * Time::get_deltaTime());
}

void DestroyParticles::Start() { Object::Destroy(get_gameObject(), time); }

void DebugTimer::Start()
{
    Object::DontDestroyOnLoad(get_gameObject());
    // The count includes this object, so more than one means an earlier timer has survived from
    // another scene. The newcomer removes itself and the running totals are kept.
    if (Object::FindObjectsOfType<DebugTimer>()->Length() > 1)
        Object::Destroy(get_gameObject());
}

String* DebugTimer::Label(const char* prefix, float seconds)
{
    // The fraction is dropped first, since a TimeSpan would otherwise print it: 3725.8 becomes
    // 3725 and reads "01:02:05".
    const Transil::TimeSpan span = Transil::TimeSpan::FromSeconds(std::floor(double(seconds)));
    return String::Concat(String::New(prefix), span.ToStringImpl());
}

void DebugTimer::Update()
{
    if (String::Equals(VexilEngine::Application::get_loadedLevelName(), String::New("DungeonRun"))) {
        get_transform()->set_position({-2.5f, 4.5f, -450.0f});
        // The two run totals stand still once the run is lost and outside this level. They are not
        // set back here, so they add up over several runs.
        if (!RunArea().runLost()) {
            GTD += Time::get_deltaTime();
            RTD += Time::get_unscaledDeltaTime();
        }
    } else {
        get_transform()->set_position({-2.0f, 2.5f, -450.0f});
    }
    // Scaled time stops when the game's time scale is 0, while unscaled time goes on, so the two
    // totals drift apart over pauses and slow motion.
    GT += Time::get_deltaTime();
    RT += Time::get_unscaledDeltaTime();
    GTm->set_text(Label("GT: ", GT));
    GTDm->set_text(Label("GTD: ", GTD));
    RTm->set_text(Label("RT: ", RT));
    RTDm->set_text(Label("RTD: ", RTD));
}

}  // namespace Game
