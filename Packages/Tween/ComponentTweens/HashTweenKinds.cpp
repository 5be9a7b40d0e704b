// The kinds of tween: the dispatcher that picks a generator and an applier by type and method, and each kind's
// generator (run once, when the tween first starts) and applier (run at every step).
#include "Packages/Tween/ComponentTweens/HashTween.h"

#include "Packages/Tween/ComponentTweens/Internal/TweenComponents.h"
#include "Packages/Tween/ComponentTweens/Internal/TweenSupport.h"

#include "Runtime/ScriptingAPI/AudioAPI.h"
#include "Runtime/ScriptingAPI/GUIElements.h"
#include "Runtime/ScriptingAPI/InputClasses.h"
#include "Runtime/ScriptingAPI/PhysicsAPI.h"
#include "Runtime/ScriptingAPI/RenderingObjects.h"

#include <cmath>

using namespace VexilEngine;
using Transil::String;
using namespace Packages::TweenSupport;

namespace Packages {

namespace {

Vector3s NewVector3s(int32_t count) { return Transil::Array<Vector3>::New(count); }

float Distance(Vector3 a, Vector3 b) { return std::fabs(Vector3::Distance(a, b)); }

// "x", "y" and "z" where present: replaced, multiplied or added into the value.
enum class Combine { Replace, Multiply, Add, AddTurns };
void ApplyComponents(Transil::Hashtable* args, Vector3& value, Combine combine)
{
    const char* keys[] = {"x", "y", "z"};
    float* parts[] = {&value.x, &value.y, &value.z};
    for (int i = 0; i < 3; ++i) {
        if (!Has(args, keys[i]))
            continue;
        float given = Read<float>(args, keys[i]);
        switch (combine) {
        case Combine::Replace:
            *parts[i] = given;
            break;
        case Combine::Multiply:
            *parts[i] *= given;
            break;
        case Combine::Add:
            *parts[i] += given;
            break;
        case Combine::AddTurns:
            *parts[i] += given * 360.0f;
            break;
        }
    }
}

}  // namespace

void HashTween::ApplySpeed(float distance)
{
    if (!Has(tweenArguments, TWEEN_KEY("speed")))
        return;
    float speed = Read<float>(tweenArguments, TWEEN_KEY("speed"));
    if (!(speed > 0.0f)) {
        LogWarning("HashTween: a \"speed\" of zero or below is ignored; \"time\" stays.");
        return;
    }
    time = distance / speed;
}

void HashTween::GenerateTargets()
{
    struct Kind {
        String* type;
        String* method;  // null: any
        void (HashTween::*generate)();
        ApplyKind apply;
    };
    static const Kind kinds[] = {
        {K("value"), K("float"), &HashTween::GenerateFloatTargets, ApplyKind::FloatTargets},
        {K("value"), K("vector2"), &HashTween::GenerateVector2Targets, ApplyKind::Vector2Targets},
        {K("value"), K("vector3"), &HashTween::GenerateVector3Targets, ApplyKind::Vector3Targets},
        {K("value"), K("color"), &HashTween::GenerateColorTargets, ApplyKind::ColorTargets},
        {K("value"), K("rect"), &HashTween::GenerateRectTargets, ApplyKind::RectTargets},
        {K("color"), K("to"), &HashTween::GenerateColorToTargets, ApplyKind::ColorToTargets},
        {K("audio"), K("to"), &HashTween::GenerateAudioToTargets, ApplyKind::AudioToTargets},
        {K("move"), K("to"), &HashTween::GenerateMoveToTargets, ApplyKind::MoveToTargets},
        {K("move"), K("by"), &HashTween::GenerateMoveByTargets, ApplyKind::MoveByTargets},
        {K("move"), K("add"), &HashTween::GenerateMoveByTargets, ApplyKind::MoveByTargets},
        {K("scale"), K("to"), &HashTween::GenerateScaleToTargets, ApplyKind::ScaleToTargets},
        {K("scale"), K("by"), &HashTween::GenerateScaleByTargets, ApplyKind::ScaleToTargets},
        {K("scale"), K("add"), &HashTween::GenerateScaleAddTargets, ApplyKind::ScaleToTargets},
        {K("rotate"), K("to"), &HashTween::GenerateRotateToTargets, ApplyKind::RotateToTargets},
        {K("rotate"), K("add"), &HashTween::GenerateRotateAddTargets, ApplyKind::RotateAddTargets},
        {K("rotate"), K("by"), &HashTween::GenerateRotateByTargets, ApplyKind::RotateAddTargets},
        {K("shake"), K("position"), &HashTween::GenerateShakePositionTargets, ApplyKind::ShakePositionTargets},
        {K("shake"), K("scale"), &HashTween::GenerateShakeScaleTargets, ApplyKind::ShakeScaleTargets},
        {K("shake"), K("rotation"), &HashTween::GenerateShakeRotationTargets, ApplyKind::ShakeRotationTargets},
        {K("punch"), K("position"), &HashTween::GeneratePunchPositionTargets, ApplyKind::PunchPositionTargets},
        {K("punch"), K("rotation"), &HashTween::GeneratePunchRotationTargets, ApplyKind::PunchRotationTargets},
        {K("punch"), K("scale"), &HashTween::GeneratePunchScaleTargets, ApplyKind::PunchScaleTargets},
        {K("look"), K("to"), &HashTween::GenerateLookToTargets, ApplyKind::LookToTargets},
        {K("stab"), nullptr, &HashTween::GenerateStabTargets, ApplyKind::StabTargets},
    };
    for (const Kind& kind : kinds) {
        if (!TextEquals(type, kind.type) || (kind.method != nullptr && !TextEquals(method, kind.method)))
            continue;
        if (kind.apply == ApplyKind::MoveToTargets && Has(tweenArguments, TWEEN_KEY("path"))) {
            GenerateMoveToPathTargets();
            SetApplier(ApplyKind::MoveToPathTargets);
        } else {
            (this->*kind.generate)();
            SetApplier(kind.apply);
        }
        return;
    }
    std::string text = "HashTween Error: there is no tween of type \"" +
                       (type != nullptr ? type->ToUtf8() : std::string("null")) + "\" and method \"" +
                       (method != nullptr ? method->ToUtf8() : std::string("null")) + "\"!";
    LogError(text.c_str());
    Dispose();
}

// Each applier is in line in its entry of the table (its definition below asks for it): a step calls one
// function.
void HashTween::SetApplier(ApplyKind kind)
{
    static constexpr Applier appliers[] = {
        nullptr,
        &ApplierOf<&HashTween::ApplyFloatTargets>,
        &ApplierOf<&HashTween::ApplyVector2Targets>,
        &ApplierOf<&HashTween::ApplyVector3Targets>,
        &ApplierOf<&HashTween::ApplyColorTargets>,
        &ApplierOf<&HashTween::ApplyRectTargets>,
        &ApplierOf<&HashTween::ApplyColorToTargets>,
        &ApplierOf<&HashTween::ApplyAudioToTargets>,
        &ApplierOf<&HashTween::ApplyMoveToPathTargets>,
        &ApplierOf<&HashTween::ApplyMoveToTargets>,
        &ApplierOf<&HashTween::ApplyMoveByTargets>,
        &ApplierOf<&HashTween::ApplyScaleToTargets>,
        &ApplierOf<&HashTween::ApplyRotateToTargets>,
        &ApplierOf<&HashTween::ApplyRotateAddTargets>,
        &ApplierOf<&HashTween::ApplyShakePositionTargets>,
        &ApplierOf<&HashTween::ApplyShakeScaleTargets>,
        &ApplierOf<&HashTween::ApplyShakeRotationTargets>,
        &ApplierOf<&HashTween::ApplyPunchPositionTargets>,
        &ApplierOf<&HashTween::ApplyPunchRotationTargets>,
        &ApplierOf<&HashTween::ApplyPunchScaleTargets>,
        &ApplierOf<&HashTween::ApplyLookToTargets>,
        &ApplierOf<&HashTween::ApplyStabTargets>,
    };
    static_assert(sizeof(appliers) / sizeof(appliers[0]) == size_t(ApplyKind::StabTargets) + 1,
                  "one applier per kind, in the order of ApplyKind");
    apply = kind;
    applier = appliers[size_t(kind)];
    stepClass = nullptr;
}

// ---- Physics hand-off ----

void HashTween::PositionHandOff()
{
    // Only a body takes the step over: without one the transform keeps it, and neither value is read.
    if (!physics)
        return;
    postUpdate = thisTransform->get_position();
    thisTransform->set_position(preUpdate);
    const TweenComponentCalls& calls = GetTweenComponentCalls();
    if (Rigidbody* body = calls.findRigidbody(get_gameObject()))
        calls.movePosition(body, postUpdate);
}

void HashTween::RotationHandOff()
{
    if (!physics)
        return;
    postUpdate = thisTransform->get_eulerAngles();
    thisTransform->set_eulerAngles(preUpdate);
    const TweenComponentCalls& calls = GetTweenComponentCalls();
    if (Rigidbody* body = calls.findRigidbody(get_gameObject()))
        calls.moveRotation(body, Quaternion::EulerVector(postUpdate));
}

// ---- Value kinds ----

void HashTween::GenerateFloatTargets()
{
    floats = Transil::Array<float>::New(3);
    floats->Set(0, Read<float>(tweenArguments, TWEEN_KEY("from")));
    floats->Set(1, Read<float>(tweenArguments, TWEEN_KEY("to")));
    moveFrom.x = floats->Get(0);
    moveTo.x = floats->Get(1);
    ApplySpeed(std::fabs(floats->Get(0) - floats->Get(1)));
}
__attribute__((always_inline)) inline void HashTween::ApplyFloatTargets()
{
    // Rows 0 and 1 are read from their copies and row 2 (the current value) is not kept: nothing reads it, and
    // the step touches no line of the array.
    const float now = Ease(moveFrom.x, moveTo.x, percentage);
    StoreStepValue(percentage == 1.0f ? moveTo.x : now);
}

void HashTween::GenerateVector2Targets()
{
    vector2s = Transil::Array<Vector2>::New(3);
    vector2s->Set(0, Read<Vector2>(tweenArguments, TWEEN_KEY("from")));
    vector2s->Set(1, Read<Vector2>(tweenArguments, TWEEN_KEY("to")));
    Vector2 from = vector2s->Get(0), to = vector2s->Get(1);
    ApplySpeed(Distance(Vector3{from.x, from.y, 0.0f}, Vector3{to.x, to.y, 0.0f}));
}
__attribute__((always_inline)) inline void HashTween::ApplyVector2Targets()
{
    Vector2 from = vector2s->Get(0), to = vector2s->Get(1);
    vector2s->Set(2, Vector2{Ease(from.x, to.x, percentage), Ease(from.y, to.y, percentage)});
    StoreStepValue(vector2s->Get(percentage == 1.0f ? 1 : 2));
}

void HashTween::GenerateVector3Targets()
{
    vector3s = NewVector3s(3);
    vector3s->Set(0, Read<Vector3>(tweenArguments, TWEEN_KEY("from")));
    vector3s->Set(1, Read<Vector3>(tweenArguments, TWEEN_KEY("to")));
    ApplySpeed(Distance(vector3s->Get(0), vector3s->Get(1)));
}
__attribute__((always_inline)) inline void HashTween::ApplyVector3Targets()
{
    Vector3 from = vector3s->Get(0), to = vector3s->Get(1);
    vector3s->Set(2, EaseVector3(from, to, percentage));
    StoreStepValue(vector3s->Get(percentage == 1.0f ? 1 : 2));
}

namespace {
Color EaseColor(const HashTween& tween, Color from, Color to, float v)
{
    return Color{tween.Ease(from.r, to.r, v), tween.Ease(from.g, to.g, v), tween.Ease(from.b, to.b, v),
                 tween.Ease(from.a, to.a, v)};
}
}  // namespace

void HashTween::GenerateColorTargets()
{
    colors = Transil::Array<Color>::New(3);
    colors->Set(0, Read<Color>(tweenArguments, TWEEN_KEY("from")));
    colors->Set(1, Read<Color>(tweenArguments, TWEEN_KEY("to")));
}
__attribute__((always_inline)) inline void HashTween::ApplyColorTargets()
{
    colors->Set(2, EaseColor(*this, colors->Get(0), colors->Get(1), percentage));
    StoreStepValue(colors->Get(percentage == 1.0f ? 1 : 2));
}

void HashTween::GenerateRectTargets()
{
    rects = Transil::Array<Rect>::New(3);
    rects->Set(0, Read<Rect>(tweenArguments, TWEEN_KEY("from")));
    rects->Set(1, Read<Rect>(tweenArguments, TWEEN_KEY("to")));
}
__attribute__((always_inline)) inline void HashTween::ApplyRectTargets()
{
    Rect from = rects->Get(0), to = rects->Get(1);
    rects->Set(2, Rect{Ease(from.get_x(), to.get_x(), percentage), Ease(from.get_y(), to.get_y(), percentage),
                       Ease(from.get_width(), to.get_width(), percentage),
                       Ease(from.get_height(), to.get_height(), percentage)});
    StoreStepValue(rects->Get(percentage == 1.0f ? 1 : 2));
}

// ---- Colour and audio kinds ----

void HashTween::GenerateColorToTargets()
{
    GameObject* self = get_gameObject();
    String* property = K(std::string(Transil::ObjectToString(Transil::BoxValue(namedcolorvalue))->ToUtf8()).c_str());
    ColorHolder holder = FindColorHolder(self);
    if (holder.kind == ColorHolderKind::Renderer) {
        Transil::Array<Material*>* materials = static_cast<Renderer*>(holder.component)->get_materials();
        colors = Transil::Array<Color>::New(materials->Length() * 3);
        // An empty slot reads as transparent black and is never written.
        for (int32_t i = 0; i < materials->Length(); ++i)
            if (Material* material = materials->Get(i); Object::op_Implicit(material))
                colors->Set(i * 3, material->GetColor(property));
    } else {
        colors = Transil::Array<Color>::New(3);
        colors->Set(0, ReadHolderColor(holder));
    }
    for (int32_t row = 0; row < colors->Length() / 3; ++row) {
        Color end = colors->Get(row * 3);
        if (Has(tweenArguments, TWEEN_KEY("color"))) {
            end = Read<Color>(tweenArguments, TWEEN_KEY("color"));
        } else {
            if (Has(tweenArguments, TWEEN_KEY("r")))
                end.r = Read<float>(tweenArguments, TWEEN_KEY("r"));
            if (Has(tweenArguments, TWEEN_KEY("g")))
                end.g = Read<float>(tweenArguments, TWEEN_KEY("g"));
            if (Has(tweenArguments, TWEEN_KEY("b")))
                end.b = Read<float>(tweenArguments, TWEEN_KEY("b"));
            if (Has(tweenArguments, TWEEN_KEY("a")))
                end.a = Read<float>(tweenArguments, TWEEN_KEY("a"));
        }
        if (Has(tweenArguments, TWEEN_KEY("amount")))
            end.a = Read<float>(tweenArguments, TWEEN_KEY("amount"));
        else if (Has(tweenArguments, TWEEN_KEY("alpha")))
            end.a = Read<float>(tweenArguments, TWEEN_KEY("alpha"));
        colors->Set(row * 3 + 1, end);
    }
}

__attribute__((always_inline)) inline void HashTween::ApplyColorToTargets()
{
    int32_t rows = colors->Length() / 3;
    for (int32_t row = 0; row < rows; ++row)
        colors->Set(row * 3 + 2, EaseColor(*this, colors->Get(row * 3), colors->Get(row * 3 + 1), percentage));
    int32_t column = percentage == 1.0f ? 1 : 2;
    GameObject* self = get_gameObject();
    ColorHolder holder = FindColorHolder(self);
    if (holder.kind == ColorHolderKind::Renderer) {
        String* property =
            K(std::string(Transil::ObjectToString(Transil::BoxValue(namedcolorvalue))->ToUtf8()).c_str());
        Transil::Array<Material*>* materials = static_cast<Renderer*>(holder.component)->get_materials();
        for (int32_t i = 0; i < materials->Length() && i < rows; ++i)
            if (Material* material = materials->Get(i); Object::op_Implicit(material))
                material->SetColor(property, colors->Get(i * 3 + column));
    } else {
        WriteHolderColor(holder, colors->Get(column));
    }
}

void HashTween::GenerateAudioToTargets()
{
    const TweenComponentCalls& calls = GetTweenComponentCalls();
    vector2s = Transil::Array<Vector2>::New(3);
    audioSource = Has(tweenArguments, TWEEN_KEY("audiosource"))
                      ? Read<AudioSource*>(tweenArguments, TWEEN_KEY("audiosource"))
                      : calls.findAudioSource(get_gameObject());
    if (!calls.audioSourceLive(audioSource)) {
        LogError("HashTween Error: AudioTo requires an AudioSource.");
        Dispose();
        return;
    }
    Vector2 start{calls.volume(audioSource), calls.pitch(audioSource)};
    Vector2 end = start;
    if (Has(tweenArguments, TWEEN_KEY("volume")))
        end.x = Read<float>(tweenArguments, TWEEN_KEY("volume"));
    if (Has(tweenArguments, TWEEN_KEY("pitch")))
        end.y = Read<float>(tweenArguments, TWEEN_KEY("pitch"));
    vector2s->Set(0, start);
    vector2s->Set(1, end);
}

__attribute__((always_inline)) inline void HashTween::ApplyAudioToTargets()
{
    const TweenComponentCalls& calls = GetTweenComponentCalls();
    Vector2 from = vector2s->Get(0), to = vector2s->Get(1);
    Vector2 now{Ease(from.x, to.x, percentage), Ease(from.y, to.y, percentage)};
    vector2s->Set(2, now);
    if (percentage == 1.0f)
        now = to;
    calls.setVolume(audioSource, now.x);
    calls.setPitch(audioSource, now.y);
}

void HashTween::GenerateStabTargets()
{
    const TweenComponentCalls& calls = GetTweenComponentCalls();
    GameObject* self = get_gameObject();
    if (Has(tweenArguments, TWEEN_KEY("audiosource")))
        audioSource = Read<AudioSource*>(tweenArguments, TWEEN_KEY("audiosource"));
    else if (AudioSource* own = calls.findAudioSource(self))
        audioSource = own;
    else
        audioSource = calls.addAudioSource(self);
    if (!calls.audioSourceLive(audioSource)) {
        LogError("HashTween Error: Stab requires an AudioSource.");
        Dispose();
        return;
    }
    AudioClip* clip = Read<AudioClip*>(tweenArguments, TWEEN_KEY("audioclip"));
    calls.setClip(audioSource, clip);
    if (Has(tweenArguments, TWEEN_KEY("pitch")))
        calls.setPitch(audioSource, Read<float>(tweenArguments, TWEEN_KEY("pitch")));
    if (Has(tweenArguments, TWEEN_KEY("volume")))
        calls.setVolume(audioSource, Read<float>(tweenArguments, TWEEN_KEY("volume")));
    float length = calls.clipLength(clip);
    float pitch = calls.pitch(audioSource);
    if (!(pitch > 0.0f)) {
        LogWarning("HashTween: a stab at a pitch of zero or below lasts the clip's length.");
        time = length;
    } else {
        time = length / pitch;
    }
}

// ---- Move kinds ----

void HashTween::GenerateMoveToTargets()
{
    vector3s = NewVector3s(3);
    Vector3 start = isLocal ? thisTransform->get_localPosition() : thisTransform->get_position();
    Vector3 end = start;
    if (Has(tweenArguments, TWEEN_KEY("position"))) {
        Transil::Object* goal = Get(tweenArguments, TWEEN_KEY("position"));
        if (auto* goalTransform = Transil::As<Transform>(goal))
            end = goalTransform->get_position();
        else if (IsExactly<Vector3>(goal))
            end = Transil::UnboxValue<Vector3>(goal);
    } else {
        ApplyComponents(tweenArguments, end, Combine::Replace);
    }
    vector3s->Set(0, start);
    vector3s->Set(1, end);
    moveFrom = start;
    moveTo = end;
    if (Has(tweenArguments, TWEEN_KEY("orienttopath")) && Read<bool>(tweenArguments, TWEEN_KEY("orienttopath")))
        Put(tweenArguments, TWEEN_KEY("looktarget"), Boxed(end));
    ApplySpeed(Distance(start, end));
}

__attribute__((always_inline)) inline void HashTween::ApplyMoveToTargets()
{
    if (physics)
        preUpdate = thisTransform->get_position();
    // Rows 0 and 1 are read from their copies and row 2 (the current value) is not kept: nothing reads a
    // move-to's, and the step touches no line of the array.
    // At the end the step lands exactly on the end.
    const Vector3 now = percentage == 1.0f ? moveTo : EaseVector3(moveFrom, moveTo, percentage);
    if (isLocal)
        thisTransform->set_localPosition(now);
    else
        thisTransform->set_position(now);
    PositionHandOff();
}

void HashTween::GenerateMoveByTargets()
{
    vector3s = NewVector3s(5);
    Vector3 start = thisTransform->get_position();
    vector3s->Set(4, thisTransform->get_eulerAngles());
    Vector3 end = start;
    if (Has(tweenArguments, TWEEN_KEY("amount")))
        end = start + Read<Vector3>(tweenArguments, TWEEN_KEY("amount"));
    else
        ApplyComponents(tweenArguments, end, Combine::Add);
    vector3s->Set(0, start);
    vector3s->Set(1, end);
    vector3s->Set(3, start);
    if (Has(tweenArguments, TWEEN_KEY("orienttopath")) && Read<bool>(tweenArguments, TWEEN_KEY("orienttopath")))
        Put(tweenArguments, TWEEN_KEY("looktarget"), Boxed(end));
    ApplySpeed(Distance(start, end));
}

__attribute__((always_inline)) inline void HashTween::ApplyMoveByTargets()
{
    if (physics)
        preUpdate = thisTransform->get_position();
    bool keepsRotation = hasLookTarget;
    Vector3 remembered{};
    if (keepsRotation) {
        remembered = thisTransform->get_eulerAngles();
        thisTransform->set_eulerAngles(vector3s->Get(4));
    }
    Vector3 from = vector3s->Get(0), to = vector3s->Get(1);
    Vector3 now = EaseVector3(from, to, percentage);
    vector3s->Set(2, now);
    thisTransform->Translate(now - vector3s->Get(3), space);
    vector3s->Set(3, now);
    if (keepsRotation)
        thisTransform->set_eulerAngles(remembered);
    PositionHandOff();
}

void HashTween::GenerateMoveToPathTargets()
{
    Transil::Object* given = Get(tweenArguments, TWEEN_KEY("path"));
    Vector3s points;
    if (IsExactly<Transil::Array<Vector3>>(given)) {
        auto* source = static_cast<Transil::Array<Vector3>*>(given);
        points = NewVector3s(source->Length());
        for (int32_t i = 0; i < source->Length(); ++i)
            points->Set(i, source->Get(i));
    } else {
        Transforms transforms = Transil::Cast<Transil::Array<Transform*>>(given);
        points = NewVector3s(Transil::CheckNull(transforms)->Length());
        for (int32_t i = 0; i < transforms->Length(); ++i)
            points->Set(i, Transil::CheckNull(transforms->Get(i))->get_position());
    }
    if (points->Length() < 2) {
        LogError("HashTween Error: Attempting a path movement with MoveTo requires an array of more than 1 entry!");
        Dispose();
        return;
    }
    Vector3 here = thisTransform->get_position();
    bool fromHere = here != points->Get(0);
    if (fromHere && Has(tweenArguments, TWEEN_KEY("movetopath")) &&
        !Read<bool>(tweenArguments, TWEEN_KEY("movetopath")))
        fromHere = false;
    int32_t offset = fromHere ? 2 : 1;
    vector3s = NewVector3s(points->Length() + offset + 1);
    if (fromHere)
        vector3s->Set(1, here);
    for (int32_t i = 0; i < points->Length(); ++i)
        vector3s->Set(i + offset, points->Get(i));
    int32_t last = vector3s->Length() - 1;
    vector3s->Set(0, vector3s->Get(1) + (vector3s->Get(1) - vector3s->Get(2)));
    vector3s->Set(last, vector3s->Get(last - 1) + (vector3s->Get(last - 1) - vector3s->Get(last - 2)));
    if (vector3s->Get(1) == vector3s->Get(last - 1)) {
        Vector3s closed = NewVector3s(vector3s->Length());
        for (int32_t i = 0; i < vector3s->Length(); ++i)
            closed->Set(i, vector3s->Get(i));
        closed->Set(0, closed->Get(last - 2));
        closed->Set(last, closed->Get(2));
        vector3s = closed;
    }
    path = Transil::New<CRSpline>(vector3s);
    if (Has(tweenArguments, TWEEN_KEY("speed")))
        ApplySpeed(PathLength(vector3s));
    orientToPath =
        Has(tweenArguments, TWEEN_KEY("orienttopath")) && Read<bool>(tweenArguments, TWEEN_KEY("orienttopath"));
    if (orientToPath)
        pathLookAhead = Has(tweenArguments, TWEEN_KEY("lookahead"))
                            ? Read<float>(tweenArguments, TWEEN_KEY("lookahead"))
                            : Defaults::lookAhead;
}

__attribute__((always_inline)) inline void HashTween::ApplyMoveToPathTargets()
{
    if (physics)
        preUpdate = thisTransform->get_position();
    auto clamp = [](float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); };
    float t = clamp(Ease(0.0f, 1.0f, percentage));
    Vector3 point = path->Interp(t);
    if (isLocal)
        thisTransform->set_localPosition(point);
    else
        thisTransform->set_position(point);
    if (orientToPath) {
        float ahead = percentage + pathLookAhead < 1.0f ? percentage + pathLookAhead : 1.0f;
        Vector3 lookAt = path->Interp(clamp(Ease(0.0f, 1.0f, ahead)));
        // The look step faces it this frame; a step that reads the table finds it there.
        if (lookByTable) {
            Put(tweenArguments, TWEEN_KEY("looktarget"), Boxed(lookAt));
        } else {
            lookKind = LookKind::Point;
            lookPoint = lookAt;
        }
        StartLooking();
    }
    PositionHandOff();
}

// ---- Scale and rotate kinds ----

void HashTween::GenerateScaleToTargets()
{
    vector3s = NewVector3s(3);
    Vector3 start = thisTransform->get_localScale();
    Vector3 end = start;
    if (Has(tweenArguments, TWEEN_KEY("scale"))) {
        Transil::Object* goal = Get(tweenArguments, TWEEN_KEY("scale"));
        if (auto* goalTransform = Transil::As<Transform>(goal))
            end = goalTransform->get_localScale();
        else if (IsExactly<Vector3>(goal))
            end = Transil::UnboxValue<Vector3>(goal);
    } else {
        ApplyComponents(tweenArguments, end, Combine::Replace);
    }
    vector3s->Set(0, start);
    vector3s->Set(1, end);
    ApplySpeed(Distance(start, end));
}

void HashTween::GenerateScaleByTargets()
{
    vector3s = NewVector3s(3);
    Vector3 start = thisTransform->get_localScale();
    Vector3 end = start;
    if (Has(tweenArguments, TWEEN_KEY("amount")))
        end = Vector3::Scale(end, Read<Vector3>(tweenArguments, TWEEN_KEY("amount")));
    else
        ApplyComponents(tweenArguments, end, Combine::Multiply);
    vector3s->Set(0, start);
    vector3s->Set(1, end);
    ApplySpeed(Distance(start, end));
}

void HashTween::GenerateScaleAddTargets()
{
    vector3s = NewVector3s(3);
    Vector3 start = thisTransform->get_localScale();
    Vector3 end = start;
    if (Has(tweenArguments, TWEEN_KEY("amount")))
        end = end + Read<Vector3>(tweenArguments, TWEEN_KEY("amount"));
    else
        ApplyComponents(tweenArguments, end, Combine::Add);
    vector3s->Set(0, start);
    vector3s->Set(1, end);
    ApplySpeed(Distance(start, end));
}

__attribute__((always_inline)) inline void HashTween::ApplyScaleToTargets()
{
    Vector3 from = vector3s->Get(0), to = vector3s->Get(1);
    Vector3 now = EaseVector3(from, to, percentage);
    vector3s->Set(2, now);
    thisTransform->set_localScale(percentage == 1.0f ? to : now);
}

void HashTween::GenerateRotateToTargets()
{
    vector3s = NewVector3s(3);
    Vector3 start = isLocal ? thisTransform->get_localEulerAngles() : thisTransform->get_eulerAngles();
    Vector3 end = start;
    if (Has(tweenArguments, TWEEN_KEY("rotation"))) {
        Transil::Object* goal = Get(tweenArguments, TWEEN_KEY("rotation"));
        if (auto* goalTransform = Transil::As<Transform>(goal))
            end = goalTransform->get_eulerAngles();
        else if (IsExactly<Vector3>(goal))
            end = Transil::UnboxValue<Vector3>(goal);
    } else {
        ApplyComponents(tweenArguments, end, Combine::Replace);
    }
    end = Vector3{Easing::clerp(start.x, end.x, 1.0f), Easing::clerp(start.y, end.y, 1.0f),
                  Easing::clerp(start.z, end.z, 1.0f)};
    vector3s->Set(0, start);
    vector3s->Set(1, end);
    ApplySpeed(Distance(start, end));
}

__attribute__((always_inline)) inline void HashTween::ApplyRotateToTargets()
{
    if (physics)
        preUpdate = thisTransform->get_eulerAngles();
    Vector3 from = vector3s->Get(0), to = vector3s->Get(1);
    Vector3 now = EaseVector3(from, to, percentage);
    vector3s->Set(2, now);
    Quaternion rotation = Quaternion::EulerVector(percentage == 1.0f ? to : now);
    if (isLocal)
        thisTransform->set_localRotation(rotation);
    else
        thisTransform->set_rotation(rotation);
    RotationHandOff();
}

void HashTween::GenerateRotateAddTargets()
{
    vector3s = NewVector3s(4);
    Vector3 start = thisTransform->get_eulerAngles();
    Vector3 end = start;
    if (Has(tweenArguments, TWEEN_KEY("amount")))
        end = end + Read<Vector3>(tweenArguments, TWEEN_KEY("amount"));
    else
        ApplyComponents(tweenArguments, end, Combine::Add);
    vector3s->Set(0, start);
    vector3s->Set(1, end);
    vector3s->Set(3, start);
    ApplySpeed(Distance(start, end));
}

void HashTween::GenerateRotateByTargets()
{
    vector3s = NewVector3s(4);
    Vector3 start = thisTransform->get_eulerAngles();
    Vector3 end = start;
    if (Has(tweenArguments, TWEEN_KEY("amount")))
        end = end + Read<Vector3>(tweenArguments, TWEEN_KEY("amount")) * 360.0f;
    else
        ApplyComponents(tweenArguments, end, Combine::AddTurns);
    vector3s->Set(0, start);
    vector3s->Set(1, end);
    vector3s->Set(3, start);
    ApplySpeed(Distance(start, end));
}

__attribute__((always_inline)) inline void HashTween::ApplyRotateAddTargets()
{
    if (physics)
        preUpdate = thisTransform->get_eulerAngles();
    Vector3 from = vector3s->Get(0), to = vector3s->Get(1);
    Vector3 now = EaseVector3(from, to, percentage);
    vector3s->Set(2, now);
    thisTransform->Rotate(now - vector3s->Get(3), space);
    vector3s->Set(3, now);
    RotationHandOff();
}

// ---- Shake and punch kinds ----

namespace {
Vector3 Amplitude(Transil::Hashtable* args)
{
    Vector3 amount{};
    if (Has(args, TWEEN_KEY("amount")))
        return Read<Vector3>(args, TWEEN_KEY("amount"));
    ApplyComponents(args, amount, Combine::Replace);
    return amount;
}
Vector3 RandomOffset(Vector3 amplitude, float percentage)
{
    float decay = 1.0f - percentage;
    return Vector3{Random::Range(-amplitude.x * decay, amplitude.x * decay),
                   Random::Range(-amplitude.y * decay, amplitude.y * decay),
                   Random::Range(-amplitude.z * decay, amplitude.z * decay)};
}
float PunchPart(float amplitude, float percentage)
{
    if (amplitude > 0.0f)
        return Easing::punch(amplitude, percentage);
    if (amplitude < 0.0f)
        return -Easing::punch(-amplitude, percentage);
    return 0.0f;
}
Vector3 PunchOffset(Vector3 amplitude, float percentage)
{
    return Vector3{PunchPart(amplitude.x, percentage), PunchPart(amplitude.y, percentage),
                   PunchPart(amplitude.z, percentage)};
}
}  // namespace

void HashTween::GenerateShakePositionTargets()
{
    vector3s = NewVector3s(3);
    vector3s->Set(0, isLocal ? thisTransform->get_localPosition() : thisTransform->get_position());
    vector3s->Set(1, Amplitude(tweenArguments));
}
__attribute__((always_inline)) inline void HashTween::ApplyShakePositionTargets()
{
    if (physics)
        preUpdate = thisTransform->get_position();
    Vector3 start = vector3s->Get(0);
    if (isLocal)
        thisTransform->set_localPosition(start);
    else
        thisTransform->set_position(start);
    Vector3 offset = RandomOffset(vector3s->Get(1), percentage);
    vector3s->Set(2, offset);
    if (isLocal)
        thisTransform->set_localPosition(thisTransform->get_localPosition() + offset);
    else
        thisTransform->set_position(thisTransform->get_position() + offset);
    PositionHandOff();
}

void HashTween::GenerateShakeScaleTargets()
{
    vector3s = NewVector3s(3);
    vector3s->Set(0, thisTransform->get_localScale());
    vector3s->Set(1, Amplitude(tweenArguments));
}
__attribute__((always_inline)) inline void HashTween::ApplyShakeScaleTargets()
{
    thisTransform->set_localScale(vector3s->Get(0));
    Vector3 offset = RandomOffset(vector3s->Get(1), percentage);
    vector3s->Set(2, offset);
    thisTransform->set_localScale(thisTransform->get_localScale() + offset);
}

void HashTween::GenerateShakeRotationTargets()
{
    vector3s = NewVector3s(3);
    vector3s->Set(0, thisTransform->get_eulerAngles());
    vector3s->Set(1, Amplitude(tweenArguments));
}
__attribute__((always_inline)) inline void HashTween::ApplyShakeRotationTargets()
{
    if (physics)
        preUpdate = thisTransform->get_eulerAngles();
    thisTransform->set_eulerAngles(vector3s->Get(0));
    Vector3 offset = RandomOffset(vector3s->Get(1), percentage);
    vector3s->Set(2, offset);
    thisTransform->Rotate(offset, space);
    RotationHandOff();
}

void HashTween::GeneratePunchPositionTargets()
{
    vector3s = NewVector3s(5);
    vector3s->Set(4, thisTransform->get_eulerAngles());
    vector3s->Set(1, Amplitude(tweenArguments));
}
__attribute__((always_inline)) inline void HashTween::ApplyPunchPositionTargets()
{
    if (physics)
        preUpdate = thisTransform->get_position();
    bool keepsRotation = hasLookTarget;
    Vector3 remembered{};
    if (keepsRotation) {
        remembered = thisTransform->get_eulerAngles();
        thisTransform->set_eulerAngles(vector3s->Get(4));
    }
    Vector3 offset = PunchOffset(vector3s->Get(1), percentage);
    vector3s->Set(2, offset);
    thisTransform->Translate(offset - vector3s->Get(3), space);
    vector3s->Set(3, offset);
    if (keepsRotation)
        thisTransform->set_eulerAngles(remembered);
    PositionHandOff();
}

void HashTween::GeneratePunchRotationTargets()
{
    vector3s = NewVector3s(4);
    vector3s->Set(1, Amplitude(tweenArguments));
}
__attribute__((always_inline)) inline void HashTween::ApplyPunchRotationTargets()
{
    if (physics)
        preUpdate = thisTransform->get_eulerAngles();
    Vector3 offset = PunchOffset(vector3s->Get(1), percentage);
    vector3s->Set(2, offset);
    thisTransform->Rotate(offset - vector3s->Get(3), space);
    vector3s->Set(3, offset);
    RotationHandOff();
}

void HashTween::GeneratePunchScaleTargets()
{
    vector3s = NewVector3s(3);
    vector3s->Set(0, thisTransform->get_localScale());
    vector3s->Set(1, Amplitude(tweenArguments));
}
__attribute__((always_inline)) inline void HashTween::ApplyPunchScaleTargets()
{
    Vector3 offset = PunchOffset(vector3s->Get(1), percentage);
    vector3s->Set(2, offset);
    thisTransform->set_localScale(vector3s->Get(0) + offset);
}

// ---- Look kind ----

void HashTween::GenerateLookToTargets()
{
    vector3s = NewVector3s(3);
    Vector3 start = thisTransform->get_eulerAngles();
    vector3s->Set(0, start);
    if (Has(tweenArguments, TWEEN_KEY("looktarget"))) {
        Vector3 up =
            Has(tweenArguments, TWEEN_KEY("up")) ? Read<Vector3>(tweenArguments, TWEEN_KEY("up")) : Defaults::up;
        Transil::Object* target = Get(tweenArguments, TWEEN_KEY("looktarget"));
        if (auto* targetTransform = Transil::As<Transform>(target))
            thisTransform->LookAt(targetTransform, up);
        else if (IsExactly<Vector3>(target))
            thisTransform->LookAt(Transil::UnboxValue<Vector3>(target), up);
    } else {
        LogError("HashTween Error: LookTo needs a 'looktarget' property!");
        Dispose();
        return;
    }
    Vector3 end = thisTransform->get_eulerAngles();
    thisTransform->set_eulerAngles(start);
    if (Has(tweenArguments, TWEEN_KEY("axis"))) {
        String* axis = Read<String*>(tweenArguments, TWEEN_KEY("axis"));
        if (TextEquals(axis, TWEEN_KEY("x")))
            end = Vector3{end.x, start.y, start.z};
        else if (TextEquals(axis, TWEEN_KEY("y")))
            end = Vector3{start.x, end.y, start.z};
        else if (TextEquals(axis, TWEEN_KEY("z")))
            end = Vector3{start.x, start.y, end.z};
    }
    end = Vector3{Easing::clerp(start.x, end.x, 1.0f), Easing::clerp(start.y, end.y, 1.0f),
                  Easing::clerp(start.z, end.z, 1.0f)};
    vector3s->Set(1, end);
    ApplySpeed(Distance(start, end));
}

__attribute__((always_inline)) inline void HashTween::ApplyLookToTargets()
{
    Vector3 from = vector3s->Get(0), to = vector3s->Get(1);
    Vector3 now = EaseVector3(from, to, percentage);
    vector3s->Set(2, now);
    if (isLocal)
        thisTransform->set_localRotation(Quaternion::EulerVector(now));
    else
        thisTransform->set_rotation(Quaternion::EulerVector(now));
}

}  // namespace Packages
