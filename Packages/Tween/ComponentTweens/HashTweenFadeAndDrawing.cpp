// The camera fade object, the colour, fade and audio one-shot updates, and the path and line drawing helpers.
#include "Packages/Tween/ComponentTweens/HashTween.h"

#include "Packages/Tween/ComponentTweens/Internal/TweenComponents.h"
#include "Packages/Tween/ComponentTweens/Internal/TweenGizmos.h"
#include "Packages/Tween/ComponentTweens/Internal/TweenSupport.h"

#include "Runtime/ScriptingAPI/GUIElements.h"
#include "Runtime/ScriptingAPI/GraphicsAPI.h"
#include "Runtime/ScriptingAPI/RenderingObjects.h"
#include "Runtime/ScriptingAPI/TextureAPI.h"

using namespace VexilEngine;
using Transil::String;
using namespace Packages::TweenSupport;

namespace Packages {

// ---- Gizmo hooks ----

namespace {
// Fallback table: SetTweenGizmoHooks takes a replacement from here for a null hook, and
// ResetTweenGizmoHooks restores both entries from it.
const TweenGizmoHooks kEngineGizmos{
    .setColor = [](Color color) { Gizmos::set_color(color); },
    .drawLine = [](Vector3 from, Vector3 to) { Gizmos::DrawLine(from, to); },
};
// The table that DrawLineHelper and DrawPathHelper call through. Neither checks a hook before
// calling it, so both entries must stay non-null.
TweenGizmoHooks s_Gizmos = kEngineGizmos;
}  // namespace

// Returns a reference to the live table, so a later set or reset shows through it. Take a copy to
// keep the current hooks for restoring.
const TweenGizmoHooks& GetTweenGizmoHooks() { return s_Gizmos; }
void SetTweenGizmoHooks(const TweenGizmoHooks& hooks)
{
    // Each hook falls back on its own, so a caller may replace just drawLine and leave setColor
    // null to get the engine's version.
    s_Gizmos.setColor = hooks.setColor != nullptr ? hooks.setColor : kEngineGizmos.setColor;
    s_Gizmos.drawLine = hooks.drawLine != nullptr ? hooks.drawLine : kEngineGizmos.drawLine;
}
void ResetTweenGizmoHooks() { s_Gizmos = kEngineGizmos; }

// ---- Camera fade ----

Texture2D* HashTween::CameraTexture(Color color)
{
    int32_t width = Screen::get_width();
    int32_t height = Screen::get_height();
    auto* texture = Transil::New<Texture2D>(width, height, int32_t(5), false);
    // One entry per screen pixel: a 1920 by 1080 screen needs 2,073,600 colours. The size is read
    // once, so the texture does not follow a later resolution change.
    auto* pixels = Transil::Array<Color>::New(width * height);
    for (int32_t i = 0; i < pixels->Length(); ++i)
        pixels->Set(i, color);
    texture->SetPixels(pixels);
    texture->Apply();
    return texture;
}

// Only one fade object is kept at a time, in the shared cameraFade. If it is still alive the call
// returns null, not the existing object, and leaves its texture and depth as they were.
GameObject* HashTween::CameraFadeAdd(Texture2D* texture, int32_t depth)
{
    if (Object::op_Implicit(cameraFade))
        return nullptr;
    cameraFade = Transil::New<GameObject>(TWEEN_KEY("HashTween Camera Fade"));
    // Depth is stored as the z position, which CameraFadeDepth later rewrites.
    cameraFade->get_transform()->set_position(Vector3{0.5f, 0.5f, float(depth)});
    if (GUITexture* element = cameraFade->AddComponent<GUITexture>()) {
        element->set_texture(texture);
        // Alpha starts at zero, so adding the fade does not cover the view until its colour is
        // tweened.
        element->set_color(Color{0.5f, 0.5f, 0.5f, 0.0f});
    }
    return cameraFade;
}
GameObject* HashTween::CameraFadeAdd(Texture2D* texture) { return CameraFadeAdd(texture, Defaults::cameraFadeDepth); }
GameObject* HashTween::CameraFadeAdd()
{
    // The overload called below makes the same check, but testing here first avoids filling a
    // screen-sized texture that would then go unused.
    if (Object::op_Implicit(cameraFade))
        return nullptr;
    return CameraFadeAdd(CameraTexture(Color::get_black()), Defaults::cameraFadeDepth);
}

void HashTween::CameraFadeDepth(int32_t depth)
{
    if (!Object::op_Implicit(cameraFade))
        return;
    Transform* transform = cameraFade->get_transform();
    Vector3 at = transform->get_position();
    transform->set_position(Vector3{at.x, at.y, float(depth)});
}

void HashTween::CameraFadeSwap(Texture2D* texture)
{
    if (!Object::op_Implicit(cameraFade))
        return;
    if (GUITexture* element = cameraFade->GetComponent<GUITexture>())
        element->set_texture(texture);
}

void HashTween::CameraFadeDestroy()
{
    // The pointer itself is not cleared, so the other fade methods test it with op_Implicit before
    // using it.
    if (Object::op_Implicit(cameraFade))
        Object::Destroy(cameraFade);
}

namespace {
// Guard shared by the fade tweens: it logs the error itself, so callers just skip their work on
// false.
bool CameraFadeExists()
{
    if (Object::op_Implicit(HashTween::cameraFade))
        return true;
    LogError(
        "HashTween Error: You must first add a camera fade object with CameraFadeAdd() before atttempting to "
        "use camera fading.");
    return false;
}
}  // namespace

void HashTween::CameraFadeTo(float amount, float time)
{
    // Checked before the table is built. When the fade is missing, the table overload is not
    // reached, so the error is logged once, not twice.
    if (CameraFadeExists())
        CameraFadeTo(HashOf(TWEEN_KEY("amount"), Boxed(amount), TWEEN_KEY("time"), Boxed(time)));
}
void HashTween::CameraFadeTo(Transil::Hashtable* args)
{
    if (CameraFadeExists())
        ColorTo(cameraFade, args);
}
void HashTween::CameraFadeFrom(float amount, float time)
{
    if (CameraFadeExists())
        CameraFadeFrom(HashOf(TWEEN_KEY("amount"), Boxed(amount), TWEEN_KEY("time"), Boxed(time)));
}
void HashTween::CameraFadeFrom(Transil::Hashtable* args)
{
    if (CameraFadeExists())
        ColorFrom(cameraFade, args);
}

// ---- Colour, fade and audio updates ----

namespace {
float Damp(float current, float goal, float smoothing)
{
    // Velocity starts at zero and is dropped on return, so each call is an independent step from
    // the current value and no momentum carries over between calls.
    float velocity = 0.0f;
    return Mathf::SmoothDamp(current, goal, velocity, smoothing);
}
float DampAngle(float current, float goal, float smoothing)
{
    float velocity = 0.0f;
    return Mathf::SmoothDampAngle(current, goal, velocity, smoothing);
}
}  // namespace

// Moves the colour one damped step towards its goal, so it has to be called repeatedly to get
// there. Children are handled before the target itself, and the whole subtree shares one argument
// table.
void HashTween::ColorUpdate(GameObject* target, Transil::Hashtable* args)
{
    CleanArgs(args);
    Transil::CheckNull(target);
    // A missing "includechildren" counts as true; only an explicit false limits the change to the
    // target.
    if (!Has(args, TWEEN_KEY("includechildren")) || Read<bool>(args, TWEEN_KEY("includechildren"))) {
        Transform* transform = target->get_transform();
        for (int32_t i = 0; i < transform->get_childCount(); ++i)
            ColorUpdate(transform->GetChild(i)->get_gameObject(), args);
    }
    float smoothing = SmoothingTime(args);
    ColorHolder holder = FindColorHolder(target);
    Color current = ReadHolderColor(holder);
    // Starting from the current colour keeps unnamed channels still. With only "a" = 0, a current
    // colour of (1, 0.5, 0, 1) gets the goal (1, 0.5, 0, 0).
    Color goal = current;
    // A full "color" takes precedence, and any separate channel keys are then ignored.
    if (Has(args, TWEEN_KEY("color"))) {
        goal = Read<Color>(args, TWEEN_KEY("color"));
    } else {
        if (Has(args, TWEEN_KEY("r")))
            goal.r = Read<float>(args, TWEEN_KEY("r"));
        if (Has(args, TWEEN_KEY("g")))
            goal.g = Read<float>(args, TWEEN_KEY("g"));
        if (Has(args, TWEEN_KEY("b")))
            goal.b = Read<float>(args, TWEEN_KEY("b"));
        if (Has(args, TWEEN_KEY("a")))
            goal.a = Read<float>(args, TWEEN_KEY("a"));
    }
    Color result{Damp(current.r, goal.r, smoothing), Damp(current.g, goal.g, smoothing),
                 Damp(current.b, goal.b, smoothing), Damp(current.a, goal.a, smoothing)};
    WriteHolderColor(holder, result);
}
void HashTween::ColorUpdate(GameObject* target, Color color, float time)
{
    ColorUpdate(target, HashOf(TWEEN_KEY("color"), Boxed(color), TWEEN_KEY("time"), Boxed(time)));
}

void HashTween::FadeUpdate(GameObject* target, Transil::Hashtable* args)
{
    // Without "alpha" there is no goal to fade to: nothing is stored and nothing changes.
    if (!Has(args, TWEEN_KEY("alpha")))
        return;
    // ColorUpdate reads opacity from "a", so the value is stored under that key as well. This
    // writes to the caller's own table.
    Put(args, TWEEN_KEY("a"), Get(args, TWEEN_KEY("alpha")));
    ColorUpdate(target, args);
}
void HashTween::FadeUpdate(GameObject* target, float alpha, float time)
{
    FadeUpdate(target, HashOf(TWEEN_KEY("alpha"), Boxed(alpha), TWEEN_KEY("time"), Boxed(time)));
}

void HashTween::AudioUpdate(GameObject* target, Transil::Hashtable* args)
{
    CleanArgs(args);
    float smoothing = SmoothingTime(args);
    const TweenComponentCalls& calls = GetTweenComponentCalls();
    // An explicit "audiosource" wins. The target is null-checked only when the source has to be
    // looked up on it.
    AudioSource* source = Has(args, TWEEN_KEY("audiosource")) ? Read<AudioSource*>(args, TWEEN_KEY("audiosource"))
                                                              : calls.findAudioSource(Transil::CheckNull(target));
    if (!calls.audioSourceLive(source)) {
        LogError("HashTween Error: AudioUpdate requires an AudioSource.");
        return;
    }
    float volume = calls.volume(source);
    float pitch = calls.pitch(source);
    // A missing key makes the present value the goal, so that property stays put while the other
    // moves.
    float goalVolume = Has(args, TWEEN_KEY("volume")) ? Read<float>(args, TWEEN_KEY("volume")) : volume;
    float goalPitch = Has(args, TWEEN_KEY("pitch")) ? Read<float>(args, TWEEN_KEY("pitch")) : pitch;
    calls.setVolume(source, DampAngle(volume, goalVolume, smoothing));
    calls.setPitch(source, DampAngle(pitch, goalPitch, smoothing));
}
void HashTween::AudioUpdate(GameObject* target, float volume, float pitch, float time)
{
    AudioUpdate(target, HashOf(TWEEN_KEY("volume"), Boxed(volume), TWEEN_KEY("pitch"), Boxed(pitch), TWEEN_KEY("time"),
                               Boxed(time)));
}

// ---- Drawing ----

void HashTween::DrawLineHelper(Vector3s line, Color color, String* method)
{
    s_Gizmos.setColor(color);
    // Joins neighbouring points, so four points give three segments and a single point gives none.
    for (int32_t i = 0; i < line->Length() - 1; ++i) {
        // The method text selects the output for each segment; text matching neither name draws
        // nothing and logs nothing.
        if (TextEquals(method, TWEEN_KEY("gizmos")))
            s_Gizmos.drawLine(line->Get(i), line->Get(i + 1));
        else if (TextEquals(method, TWEEN_KEY("handles")))
            LogError(
                "HashTween Error: Drawing a line with Handles is temporarily disabled because of compatability "
                "issues with Vexil 2.6!");
    }
}

// Approximates the curve through the points with short straight segments, each starting where the
// last one ended.
void HashTween::DrawPathHelper(Vector3s path, Color color, String* method)
{
    Vector3s v = PathControlPointGenerator(path);
    Vector3 previous = Interp(v, 0.0f);
    s_Gizmos.setColor(color);
    // Detail grows with the number of points: a three-point path is sampled in 60 steps.
    int32_t steps = path->Length() * 20;
    // Begins at 1 because previous already holds the sample at 0, and includes steps so that the
    // last sample falls exactly at 1.
    for (int32_t i = 1; i <= steps; ++i) {
        // Both operands are cast because integer division would give 0 for every step but the
        // last.
        Vector3 current = Interp(v, float(i) / float(steps));
        if (TextEquals(method, TWEEN_KEY("gizmos")))
            s_Gizmos.drawLine(current, previous);
        else if (TextEquals(method, TWEEN_KEY("handles")))
            LogError(
                "HashTween Error: Drawing a path with Handles is temporarily disabled because of compatability "
                "issues with Vexil 2.6!");
        previous = current;
    }
}

void HashTween::DrawLine(Vector3s line) { DrawLine(line, Defaults::color); }
void HashTween::DrawLine(Vector3s line, Color color)
{
    // Null is caught by CheckNull, while an empty array is skipped quietly.
    if (Transil::CheckNull(line)->Length() > 0)
        DrawLineHelper(line, color, TWEEN_KEY("gizmos"));
}
void HashTween::DrawLine(Transforms line) { DrawLine(line, Defaults::color); }
void HashTween::DrawLine(Transforms line, Color color)
{
    // The length is checked on the transforms, before their positions are gathered.
    if (Transil::CheckNull(line)->Length() > 0)
        DrawLineHelper(Positions(line), color, TWEEN_KEY("gizmos"));
}
void HashTween::DrawLineGizmos(Vector3s line, Color color) { DrawLine(line, color); }
void HashTween::DrawLineHandles(Vector3s line, Color color)
{
    if (Transil::CheckNull(line)->Length() > 0)
        DrawLineHelper(line, color, TWEEN_KEY("handles"));
}
void HashTween::DrawPath(Vector3s path) { DrawPath(path, Defaults::color); }
void HashTween::DrawPath(Vector3s path, Color color)
{
    // DrawPathHelper generates control points and takes a first sample before it looks at the
    // length, so empty paths are stopped here.
    if (Transil::CheckNull(path)->Length() > 0)
        DrawPathHelper(path, color, TWEEN_KEY("gizmos"));
}
void HashTween::DrawPath(Transforms path) { DrawPath(path, Defaults::color); }
void HashTween::DrawPath(Transforms path, Color color)
{
    if (Transil::CheckNull(path)->Length() > 0)
        DrawPathHelper(Positions(path), color, TWEEN_KEY("gizmos"));
}
void HashTween::DrawPathGizmos(Vector3s path, Color color) { DrawPath(path, color); }
void HashTween::DrawPathHandles(Vector3s path, Color color)
{
    // No line is drawn in this mode. The error is logged once per step, so a two-point path logs
    // it 40 times.
    if (Transil::CheckNull(path)->Length() > 0)
        DrawPathHelper(path, color, TWEEN_KEY("handles"));
}

}  // namespace Packages
