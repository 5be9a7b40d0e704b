#include "Game/Framework/SpriteRotator.h"

#include "Game/Framework/Fades.h"

#include "Runtime/ScriptingAPI/GeometryMath.h"
#include "Runtime/ScriptingAPI/InputClasses.h"
#include "Runtime/ScriptingAPI/RenderingObjects.h"
#include "Runtime/ScriptingAPI/VectorMath.h"

#include "Platform/Transil/String.h"

#include <algorithm>

using SpriteToolkit::sk2dSprite;
using Transil::String;
using VexilEngine::Color;
using VexilEngine::Object;
using VexilEngine::Time;

namespace Game {

TRANSIL_DEFINE_CLASS(SpriteRotator, "", "SpriteRotator", "Game", VexilEngine::TransilBehaviour)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(Update);
    TRANSIL_METHOD(Rejig);
    TRANSIL_METHOD(SetColors);
}

TRANSIL_DEFINE_CLASS(EnterTransition, "", "EnterTransition", "Game", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(Rise);
    TRANSIL_METHOD(Update);
    TRANSIL_METHOD(OnLevelWasLoaded);
}

void SpriteRotator::Ctor()
{
    minMoveRange = -999.0f;
    DoPerlin = true;
}

void SpriteRotator::Update()
{
    float speed = moveSpeed;
    if (DoPerlin) {
        const float t = ignoreTimeScale ? Time::get_realtimeSinceStartup() : Time::get_timeSinceLevelLoad();
        speed += VexilEngine::Mathf::PerlinNoise(t, t) * 0.25f;
    }
    const float dt = ignoreTimeScale ? Time::get_unscaledDeltaTime() : Time::get_deltaTime();
    const int32_t n = sprites->Length();
    for (int32_t i = 0; i < n; ++i) {
        sk2dSprite* sprite = sprites->Get(i);
        VexilEngine::Transform* t = sprite->get_transform();
        t->Translate(speed * dt, 0.0f, 0.0f);
        const float x = t->get_localPosition().x;
        if (!otherWay) {
            if (x > rotateAtAX) {
                if (forceTranslate) {
                    t->Translate(forceTranslateAmount, 0.0f, 0.0f);
                } else {
                    const float w = sprite->GetComponent<VexilEngine::Renderer>()->get_bounds().get_size().x;
                    t->Translate(-(w * float(n)), 0.0f, 0.0f);
                }
            }
        } else if (x < rotateAtAX) {
            const float f = Rejig(sprite);
            if (forceTranslate) {
                t->Translate(f * forceTranslateAmount, 0.0f, 0.0f);
            } else {
                // Past the lower limit: forward by the row's length, to the far end of the row.
                const float w = sprite->GetComponent<VexilEngine::Renderer>()->get_bounds().get_size().x;
                t->Translate(w * float(n), 0.0f, 0.0f);
            }
        }
    }
}

float SpriteRotator::Rejig(sk2dSprite* theSprite)
{
    if (speedDict == nullptr)
        speedDict = Transil::Dictionary<sk2dSprite*, float>::New();
    float factor = 0.0f;
    if (speedDict->TryGetValue(theSprite, factor))
        return factor;
    if (minMoveRange == -999.0f)
        return 1.0f;
    factor = VexilEngine::Random::Range(0.75f, 1.25f);
    speedDict->set_Item(theSprite, factor);
    return factor;
}

void SpriteRotator::SetColors(Color color)
{
    for (int32_t i = 0; i < sprites->Length(); ++i)
        sprites->Get(i)->set_color(color);
}

void EnterTransition::Start()
{
    theCamera = VexilEngine::GameObject::FindGameObjectWithTag(String::New("MainCamera"))
                    ->GetComponent<SpriteToolkit::sk2dCamera>();
    Object::DontDestroyOnLoad(get_gameObject());
}

void EnterTransition::Rise()
{
    live = true;
    sprite->GetComponent<VexilEngine::Renderer>()->set_enabled(true);
}

void EnterTransition::Update()
{
    if (!live)
        return;
    const float alpha = std::clamp((theCamera->get_ZoomFactor() - 1.75f) / 7.0f, 0.0f, 1.0f);
    const Color c = sprite->get_color();
    sprite->set_color(Color{c.r, c.g, c.b, alpha});
}

void EnterTransition::OnLevelWasLoaded(int32_t level)
{
    if (level != 1)
        return;
    live = false;
    auto* fade = sprite->get_gameObject()->AddComponent<FadeSprite>();
    fade->fadeDuration = 0.5f;
    fade->fadeFrom = 1.0f;
    fade->fadeTo = 0.0f;
    Object::Destroy(get_gameObject(), 0.2f);
}

}  // namespace Game
