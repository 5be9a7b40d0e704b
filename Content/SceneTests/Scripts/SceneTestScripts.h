#pragma once
// The scene tests' script classes (assembly "SceneTests"): scripts that scenes built from sources attach to
// their game objects, and that check in the running program what the data builder wrote into their fields.
#include "Runtime/ScriptingAPI/AudioAPI.h"
#include "Runtime/ScriptingAPI/ColorTypes.h"
#include "Runtime/ScriptingAPI/EngineObjects.h"
#include "Runtime/ScriptingAPI/MeshAPI.h"
#include "Runtime/ScriptingAPI/RenderingObjects.h"
#include "Runtime/ScriptingAPI/TextureAPI.h"
#include "Runtime/ScriptingAPI/VectorMath.h"

#include "Platform/Transil/Array.h"
#include "Platform/Transil/Collections.h"
#include "Platform/Transil/String.h"

namespace SceneTests {

enum class ProbeMode : int32_t { Idle = 0, Walk = 1, Run = 2 };

// A serializable class nested in a probe's fields, alone and in an array.
struct ProbeItem : Transil::Object {
    TRANSIL_CLASS(ProbeItem);
    TRANSIL_DECLARE_FIELD(Transil::String*, m_Title);
    TRANSIL_DECLARE_FIELD(int32_t, m_Weight);
    TRANSIL_DECLARE_FIELD(ProbeMode, m_Mode);
    TRANSIL_DECLARE_FIELD(VexilEngine::Transform*, m_Target);
};

// A second script a probe refers to: a reference typed by a script class.
struct ProbePartner : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(ProbePartner);
    TRANSIL_DECLARE_FIELD(int32_t, m_Id);
};

using ProbeItems = Transil::Array<ProbeItem*>*;

// A field of every serialized kind. Start compares each with the value Content/SceneTests/ScriptFields gives
// it, logs each value, logs an error naming each field that differs, and paints m_Material green when every
// field is as given (red otherwise), so the scene's picture says whether the fields arrived.
struct FieldProbe : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(FieldProbe);
    TRANSIL_DECLARE_FIELD(int32_t, m_Count);
    TRANSIL_DECLARE_FIELD(uint8_t, m_Byte);
    TRANSIL_DECLARE_FIELD(int64_t, m_Big);
    TRANSIL_DECLARE_FIELD(float, m_Speed);
    TRANSIL_DECLARE_FIELD(double, m_Precise);
    TRANSIL_DECLARE_FIELD(bool, m_Flag);
    TRANSIL_DECLARE_FIELD(char16_t, m_Letter);
    TRANSIL_DECLARE_FIELD(Transil::String*, m_Label);
    TRANSIL_DECLARE_FIELD(ProbeMode, m_Mode);
    TRANSIL_DECLARE_FIELD(ProbeMode, m_NumberedMode);
    TRANSIL_DECLARE_FIELD(VexilEngine::Vector3, m_Offset);
    TRANSIL_DECLARE_FIELD(VexilEngine::Color, m_Tint);
    TRANSIL_DECLARE_FIELD(VexilEngine::GameObject*, m_Marker);
    TRANSIL_DECLARE_FIELD(VexilEngine::Transform*, m_MarkerTransform);
    TRANSIL_DECLARE_FIELD(ProbePartner*, m_Partner);
    TRANSIL_DECLARE_FIELD(VexilEngine::GameObject*, m_Nothing);
    TRANSIL_DECLARE_FIELD(VexilEngine::Material*, m_Material);
    TRANSIL_DECLARE_FIELD(VexilEngine::Texture2D*, m_Texture);
    TRANSIL_DECLARE_FIELD(VexilEngine::Mesh*, m_Mesh);
    TRANSIL_DECLARE_FIELD(Transil::Array<int32_t>*, m_Numbers);
    TRANSIL_DECLARE_FIELD(Transil::Array<Transil::String*>*, m_Words);
    TRANSIL_DECLARE_FIELD(Transil::Array<VexilEngine::GameObject*>*, m_Targets);
    TRANSIL_DECLARE_FIELD(Transil::List<float>*, m_Weights);
    TRANSIL_DECLARE_FIELD(ProbeItem*, m_Item);
    TRANSIL_DECLARE_FIELD(ProbeItems, m_Items);
    TRANSIL_DECLARE_FIELD(int32_t, m_Untouched);
    TRANSIL_DECLARE_FIELD(int32_t, m_Hidden, .Flags(Transil::kFieldPrivate));

    void Ctor();
    void Start();
};

// Plays m_Source once the game time reaches m_PlayAt seconds and stops it in frame m_StopFrame (Time.frameCount),
// as a game's jukebox would: the AudioTones scene hears both in its recorded sound.
struct ToneCue : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(ToneCue);
    TRANSIL_DECLARE_FIELD(VexilEngine::AudioSource*, m_Source);
    TRANSIL_DECLARE_FIELD(float, m_PlayAt);
    TRANSIL_DECLARE_FIELD(int32_t, m_StopFrame);
    TRANSIL_DECLARE_FIELD(bool, m_Played, .Flags(Transil::kFieldPrivate));

    void Update();
};

// Sets the exposed parameter m_Parameter of m_Mixer to m_Value in frame m_Frame (Time.frameCount), as a game's
// options screen would: the AudioMixer scene hears the group it drives fall silent.
struct MixerCue : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(MixerCue);
    TRANSIL_DECLARE_FIELD(VexilEngine::Audio::AudioMixer*, m_Mixer);
    TRANSIL_DECLARE_FIELD(Transil::String*, m_Parameter);
    TRANSIL_DECLARE_FIELD(float, m_Value);
    TRANSIL_DECLARE_FIELD(int32_t, m_Frame);

    void Update();
};

// Puts its transform at m_Position in frame m_Frame (Time.frameCount), as a game moves a zone or a prop on a cue:
// the AudioMixer scene brings its reverb zone within the listener's reach so.
struct PlaceCue : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(PlaceCue);
    TRANSIL_DECLARE_FIELD(VexilEngine::Vector3, m_Position);
    TRANSIL_DECLARE_FIELD(int32_t, m_Frame);

    void Update();
};

}  // namespace SceneTests

TRANSIL_DECLARE_ENUM(SceneTests::ProbeMode);
