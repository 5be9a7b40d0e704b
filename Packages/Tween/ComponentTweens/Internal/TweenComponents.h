#pragma once
// The one package-internal table of calls through which the kinds reach the components the engine has no
// subsystem for yet (GUIText, Light), the audio sources and clips, and the rigid bodies: the script classes by default; tests fill it
// with fakes. And the colour holder of an object, found through it.
#include "Runtime/ScriptingAPI/ColorTypes.h"
#include "Runtime/ScriptingAPI/GeometryMath.h"
#include "Runtime/ScriptingAPI/VectorMath.h"

namespace VexilEngine {
struct Component;
struct GameObject;
struct GUIText;
struct Light;
struct AudioSource;
struct AudioClip;
struct Rigidbody;
}  // namespace VexilEngine

namespace Packages {

struct TweenComponentCalls {
    VexilEngine::GUIText* (*findGUIText)(VexilEngine::GameObject* target);
    // The colour of a GUI text's material.
    VexilEngine::Color (*guiTextColor)(VexilEngine::GUIText* text);
    void (*setGUITextColor)(VexilEngine::GUIText* text, VexilEngine::Color color);
    VexilEngine::Light* (*findLight)(VexilEngine::GameObject* target);
    VexilEngine::Color (*lightColor)(VexilEngine::Light* light);
    void (*setLightColor)(VexilEngine::Light* light, VexilEngine::Color color);
    VexilEngine::AudioSource* (*findAudioSource)(VexilEngine::GameObject* target);
    // A new source on the object, not playing on awake; null when none could be added.
    VexilEngine::AudioSource* (*addAudioSource)(VexilEngine::GameObject* target);
    // Whether the source is live (not null, not destroyed).
    bool (*audioSourceLive)(VexilEngine::AudioSource* source);
    float (*volume)(VexilEngine::AudioSource* source);
    void (*setVolume)(VexilEngine::AudioSource* source, float volume);
    float (*pitch)(VexilEngine::AudioSource* source);
    void (*setPitch)(VexilEngine::AudioSource* source, float pitch);
    VexilEngine::AudioClip* (*clip)(VexilEngine::AudioSource* source);
    void (*setClip)(VexilEngine::AudioSource* source, VexilEngine::AudioClip* clip);
    void (*playOneShot)(VexilEngine::AudioSource* source, VexilEngine::AudioClip* clip);
    // Seconds; 0 for a null clip.
    float (*clipLength)(VexilEngine::AudioClip* clip);
    VexilEngine::Rigidbody* (*findRigidbody)(VexilEngine::GameObject* target);
    void (*movePosition)(VexilEngine::Rigidbody* body, VexilEngine::Vector3 position);
    void (*moveRotation)(VexilEngine::Rigidbody* body, VexilEngine::Quaternion rotation);
};

const TweenComponentCalls& GetTweenComponentCalls();
// Null entries keep the script classes'.
void SetTweenComponentCalls(const TweenComponentCalls& calls);
void ResetTweenComponentCalls();

// The colour holder of an object: the first of GUITexture, GUIText, Renderer, Light that it has.
enum class ColorHolderKind { None, GUITexture, GUIText, Renderer, Light };
struct ColorHolder {
    ColorHolderKind kind = ColorHolderKind::None;
    void* component = nullptr;
};
ColorHolder FindColorHolder(VexilEngine::GameObject* target);
// Its colour: the GUITexture's, the GUIText material's, the renderer's material's, the light's; (0, 0, 0, 0)
// without a holder or for a renderer whose material slot is empty.
VexilEngine::Color ReadHolderColor(const ColorHolder& holder);
// Writes that colour; nothing without a holder or into an empty slot.
void WriteHolderColor(const ColorHolder& holder, VexilEngine::Color color);

}  // namespace Packages
