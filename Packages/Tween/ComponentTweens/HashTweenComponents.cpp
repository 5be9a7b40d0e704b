// The table of calls to the GUIText, Light, audio and rigid body script classes, and the colour holder found through it.
#include "Packages/Tween/ComponentTweens/Internal/TweenComponents.h"

#include "Runtime/ScriptingAPI/AudioAPI.h"
#include "Runtime/ScriptingAPI/EngineObjects.h"
#include "Runtime/ScriptingAPI/GUIElements.h"
#include "Runtime/ScriptingAPI/PhysicsAPI.h"
#include "Runtime/ScriptingAPI/RenderingObjects.h"

using namespace VexilEngine;

namespace Packages {

namespace {
// Gives the tween code one replaceable route to components, and reads and writes an object's
// colour whatever component holds it. The constant table calls the script classes; the live table
// starts as its copy, and setting or resetting changes only the live one. For colours, a caller
// first finds the holder, then passes it to the read and write functions, which pick the call by
// the holder's kind. GUIText and Light go through the live table, while GUITexture and Renderer
// are called directly and cannot be replaced there.
const TweenComponentCalls kScriptClasses{
    .findGUIText = [](GameObject* target) { return target->GetComponent<GUIText>(); },
    .guiTextColor = [](GUIText* text) { return text->get_material()->get_color(); },
    .setGUITextColor = [](GUIText* text, Color color) { text->get_material()->set_color(color); },
    .findLight = [](GameObject* target) { return target->GetComponent<Light>(); },
    .lightColor = [](Light* light) { return light->get_color(); },
    .setLightColor = [](Light* light, Color color) { light->set_color(color); },
    .findAudioSource = [](GameObject* target) { return target->GetComponent<AudioSource>(); },
    .addAudioSource =
        [](GameObject* target) {
            // Adding may yield null, which is handed on to the caller as it is.
            AudioSource* source = target->AddComponent<AudioSource>();
            if (source != nullptr)
                source->set_playOnAwake(false);
            return source;
        },
    .audioSourceLive = [](AudioSource* source) { return Object::op_Implicit(source); },
    .volume = [](AudioSource* source) { return source->get_volume(); },
    .setVolume = [](AudioSource* source, float volume) { source->set_volume(volume); },
    .pitch = [](AudioSource* source) { return source->get_pitch(); },
    .setPitch = [](AudioSource* source, float pitch) { source->set_pitch(pitch); },
    .clip = [](AudioSource* source) { return source->get_clip(); },
    .setClip = [](AudioSource* source, AudioClip* clip) { source->set_clip(clip); },
    .playOneShot = [](AudioSource* source, AudioClip* clip) { source->PlayOneShot(clip); },
    .clipLength = [](AudioClip* clip) { return clip != nullptr ? clip->get_length() : 0.0f; },
    .findRigidbody = [](GameObject* target) { return target->GetComponent<Rigidbody>(); },
    .movePosition = [](Rigidbody* body, Vector3 position) { body->MovePosition(position); },
    .moveRotation = [](Rigidbody* body, Quaternion rotation) { body->MoveRotation(rotation); },
};
// Shared by all callers, so a replacement stays in force until the next set or reset. It is
// defined after kScriptClasses because it copies it.
TweenComponentCalls s_Calls = kScriptClasses;

// All three arguments must have the same function pointer type, so an entry cannot be filled from
// one with another signature.
template <class Entry>
void Keep(Entry& into, Entry from, Entry fallback)
{
    // The fallback is the script class's call, not the entry now in force, so replacements do not
    // add up: setting only findLight and then only volume leaves findLight at the script class
    // again.
    into = from != nullptr ? from : fallback;
}
}  // namespace

// Refers to the live table, so a reference kept by a caller shows later sets and resets.
const TweenComponentCalls& GetTweenComponentCalls() { return s_Calls; }
void SetTweenComponentCalls(const TweenComponentCalls& calls)
{
    // Each entry needs its own line here. A field added to the table without one would ignore the
    // replacement passed in, though a reset would still restore it.
    Keep(s_Calls.findGUIText, calls.findGUIText, kScriptClasses.findGUIText);
    Keep(s_Calls.guiTextColor, calls.guiTextColor, kScriptClasses.guiTextColor);
    Keep(s_Calls.setGUITextColor, calls.setGUITextColor, kScriptClasses.setGUITextColor);
    Keep(s_Calls.findLight, calls.findLight, kScriptClasses.findLight);
    Keep(s_Calls.lightColor, calls.lightColor, kScriptClasses.lightColor);
    Keep(s_Calls.setLightColor, calls.setLightColor, kScriptClasses.setLightColor);
    Keep(s_Calls.findAudioSource, calls.findAudioSource, kScriptClasses.findAudioSource);
    Keep(s_Calls.addAudioSource, calls.addAudioSource, kScriptClasses.addAudioSource);
    Keep(s_Calls.audioSourceLive, calls.audioSourceLive, kScriptClasses.audioSourceLive);
    Keep(s_Calls.volume, calls.volume, kScriptClasses.volume);
    Keep(s_Calls.setVolume, calls.setVolume, kScriptClasses.setVolume);
    Keep(s_Calls.pitch, calls.pitch, kScriptClasses.pitch);
    Keep(s_Calls.setPitch, calls.setPitch, kScriptClasses.setPitch);
    Keep(s_Calls.clip, calls.clip, kScriptClasses.clip);
    Keep(s_Calls.setClip, calls.setClip, kScriptClasses.setClip);
    Keep(s_Calls.playOneShot, calls.playOneShot, kScriptClasses.playOneShot);
    Keep(s_Calls.clipLength, calls.clipLength, kScriptClasses.clipLength);
    Keep(s_Calls.findRigidbody, calls.findRigidbody, kScriptClasses.findRigidbody);
    Keep(s_Calls.movePosition, calls.movePosition, kScriptClasses.movePosition);
    Keep(s_Calls.moveRotation, calls.moveRotation, kScriptClasses.moveRotation);
}
void ResetTweenComponentCalls() { s_Calls = kScriptClasses; }

// The order of the checks decides which component is tweened when an object has several: one with
// both a Renderer and a Light yields the Renderer, and its light keeps its colour.
ColorHolder FindColorHolder(GameObject* target)
{
    if (GUITexture* texture = target->GetComponent<GUITexture>())
        return {ColorHolderKind::GUITexture, texture};
    if (GUIText* text = s_Calls.findGUIText(target))
        return {ColorHolderKind::GUIText, text};
    if (Renderer* renderer = target->GetComponent<Renderer>())
        return {ColorHolderKind::Renderer, renderer};
    if (Light* light = s_Calls.findLight(target))
        return {ColorHolderKind::Light, light};
    // None of the four was found; reading such a holder gives the zero colour, and writing to it
    // does nothing.
    return {};
}

// The casts rely on kind and component belonging together, as FindColorHolder pairs them; a holder
// put together by hand must keep that match.
Color ReadHolderColor(const ColorHolder& holder)
{
    switch (holder.kind) {
    case ColorHolderKind::GUITexture:
        return static_cast<GUITexture*>(holder.component)->get_color();
    case ColorHolderKind::GUIText:
        return s_Calls.guiTextColor(static_cast<GUIText*>(holder.component));
    case ColorHolderKind::Renderer:
        // The material is fetched anew at each read and tested with the engine's own check, so a
        // renderer without a live material falls through to the zero colour.
        if (Material* material = static_cast<Renderer*>(holder.component)->get_material();
            Object::op_Implicit(material))
            return material->get_color();
        break;
    case ColorHolderKind::Light:
        return s_Calls.lightColor(static_cast<Light*>(holder.component));
    case ColorHolderKind::None:
        break;
    }
    // Black with zero alpha stands for "no colour to read", and a caller cannot tell it from a
    // holder that really has that colour.
    return Color{0.0f, 0.0f, 0.0f, 0.0f};
}

// Mirrors ReadHolderColor case by case, so a new kind needs a branch in both.
void WriteHolderColor(const ColorHolder& holder, Color color)
{
    switch (holder.kind) {
    case ColorHolderKind::GUITexture:
        static_cast<GUITexture*>(holder.component)->set_color(color);
        break;
    case ColorHolderKind::GUIText:
        s_Calls.setGUITextColor(static_cast<GUIText*>(holder.component), color);
        break;
    case ColorHolderKind::Renderer:
        // Without a live material the write is dropped silently, matching the zero colour the read
        // gives.
        if (Material* material = static_cast<Renderer*>(holder.component)->get_material();
            Object::op_Implicit(material))
            material->set_color(color);
        break;
    case ColorHolderKind::Light:
        s_Calls.setLightColor(static_cast<Light*>(holder.component), color);
        break;
    case ColorHolderKind::None:
        break;
    }
}

}  // namespace Packages
