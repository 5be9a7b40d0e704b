/*
 * Holds small cue components that each do something at a set time or frame, and a probe that
 * checks how a scene's stored values arrive in a script's fields. The cues poll the clock in
 * Update and log what they did. The probe runs once, in Start: it passes its fields through a
 * Checks object, which logs each value and remembers whether one was wrong. The verdict is then
 * shown as a material colour and, on success, as a closing log line.
 */
#include "Content/SceneTests/Scripts/SceneTestScripts.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"
#include "Runtime/ScriptingAPI/InputClasses.h"

#include <cmath>
#include <string>

TRANSIL_DEFINE_ENUM(SceneTests::ProbeMode, "SceneTests", "ProbeMode", "SceneTests")
{
    // The probe compares these as numbers, so Walk must stay 1 and Run 2 for scenes that store the
    // mode as a number.
    b.Value("Idle", 0).Value("Walk", 1).Value("Run", 2);
}

namespace SceneTests {

using Transil::String;
using VexilEngine::Debug;

TRANSIL_DEFINE_CLASS(ProbeItem, "SceneTests", "ProbeItem", "SceneTests", Transil::Object)
{
    // Not a component but a plain object held by the probe's fields; the flag marks it as a class
    // that can be stored within its owner.
    b.Flags(Transil::kClassSerializable);
}

TRANSIL_DEFINE_CLASS(ProbePartner, "SceneTests", "ProbePartner", "SceneTests", VexilEngine::TransilBehaviour) {}

TRANSIL_DEFINE_CLASS(FieldProbe, "SceneTests", "FieldProbe", "SceneTests", VexilEngine::TransilBehaviour)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(Start);
}

TRANSIL_DEFINE_CLASS(ToneCue, "SceneTests", "ToneCue", "SceneTests", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(Update);
}

// Playing is tied to time and stopping to a frame number, and neither waits for the other. If both
// fall due in one frame, the source is started and then stopped.
void ToneCue::Update()
{
    if (m_Source == nullptr)
        return;
    // Tested with >= because a frame seldom falls exactly on the wanted time: with m_PlayAt 0.5
    // and frames at 0.49 and 0.51 s, it plays at 0.51. The flag keeps the later frames from
    // starting it again, and stopping does not clear it.
    if (!m_Played && VexilEngine::Time::get_time() >= m_PlayAt) {
        m_Played = true;
        m_Source->Play();
        Debug::Log(
            String::New(("ToneCue: playing in frame " + std::to_string(VexilEngine::Time::get_frameCount())).c_str()));
    }
    if (VexilEngine::Time::get_frameCount() == m_StopFrame) {
        m_Source->Stop();
        Debug::Log(String::New(("ToneCue: stopped in frame " + std::to_string(m_StopFrame)).c_str()));
    }
}

TRANSIL_DEFINE_CLASS(MixerCue, "SceneTests", "MixerCue", "SceneTests", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(Update);
}

void MixerCue::Update()
{
    // The exact frame test makes this happen once. With no mixer or no parameter name, the cue
    // stays silent.
    if (m_Mixer == nullptr || m_Parameter == nullptr || VexilEngine::Time::get_frameCount() != m_Frame)
        return;
    // The mixer's answer goes into the log, so a refused parameter reads "not set" instead of
    // passing unnoticed.
    const bool set = m_Mixer->SetFloat(m_Parameter, m_Value);
    Debug::Log(String::New(("MixerCue: " + m_Parameter->ToUtf8() + " " + (set ? "set" : "not set") + " in frame " +
                            std::to_string(m_Frame))
                               .c_str()));
}

TRANSIL_DEFINE_CLASS(PlaceCue, "SceneTests", "PlaceCue", "SceneTests", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(Update);
}

void PlaceCue::Update()
{
    if (VexilEngine::Time::get_frameCount() != m_Frame)
        return;
    get_transform()->set_position(m_Position);
    Debug::Log(String::New(
        ("PlaceCue: " + get_gameObject()->get_name()->ToUtf8() + " placed in frame " + std::to_string(m_Frame))
            .c_str()));
}

// Start expects exactly these two numbers for the fields the scene does not set, so change them in
// both places.
void FieldProbe::Ctor()
{
    m_Untouched = 99;
    m_Hidden = 5;
}

namespace {

// Collects the checks of one Start: each value logged, each difference logged as an error.
class Checks {
public:
    // The caller decides through same; the two strings only serve the log. The value is logged in
    // either case, and a mismatch adds an error line. Once set, the failure flag is never cleared.
    void Expect(const char* field, bool same, const std::string& value, const std::string& expected)
    {
        Debug::Log(String::New("FieldProbe: " + std::string(field) + " = " + value));
        if (!same) {
            m_Failed = true;
            Debug::LogError(
                String::New("FieldProbe: " + std::string(field) + " is " + value + ", expected " + expected));
        }
    }
    // Compares exactly, with no tolerance, so expected values must be ones that floats hold
    // exactly, such as 2.5 or 0.125. The log prints six decimals, so a smaller difference fails
    // although both numbers look alike.
    void Number(const char* field, double value, double expected)
    {
        Expect(field, value == expected, std::to_string(value), std::to_string(expected));
    }
    // A null string fails whatever is expected, even if the expected text is "null", the word that
    // stands for it in the log.
    void Text(const char* field, String* value, const char* expected)
    {
        const std::string text = value != nullptr ? value->ToUtf8() : "null";
        Expect(field, value != nullptr && text == expected, text, expected);
    }
    // Compares the name only: another object with the same name would pass.
    void Named(const char* field, VexilEngine::Object* object, const char* expectedName)
    {
        const std::string name = object != nullptr ? object->get_name()->ToUtf8() : "null";
        Expect(field, object != nullptr && name == expectedName, name, expectedName);
    }
    bool Failed() const { return m_Failed; }

private:
    bool m_Failed = false;
};

std::string Describe(VexilEngine::Vector3 v)
{
    return std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z);
}

}  // namespace

void FieldProbe::Start()
{
    Checks check;
    check.Number("m_Count", m_Count, 42);
    check.Number("m_Byte", m_Byte, 200);
    // Too large for 32 bits, so a field cut down to that size would fail. A double holds it
    // exactly, as it does every integer up to 2^53.
    check.Number("m_Big", double(m_Big), double(-5000000000LL));
    check.Number("m_Speed", m_Speed, 2.5);
    check.Number("m_Precise", m_Precise, 0.125);
    check.Expect("m_Flag", m_Flag, m_Flag ? "true" : "false", "true");
    check.Number("m_Letter", m_Letter, u'Q');
    // The accented letter takes two bytes in UTF-8, so this also checks that text beyond ASCII
    // survives.
    check.Text("m_Label", m_Label, "héllo, scene");
    check.Number("m_Mode", int32_t(m_Mode), int32_t(ProbeMode::Run));
    check.Number("m_NumberedMode", int32_t(m_NumberedMode), int32_t(ProbeMode::Walk));
    check.Expect("m_Offset", m_Offset.x == 1 && m_Offset.y == -2 && m_Offset.z == 0.5f, Describe(m_Offset),
                 "1, -2, 0.5");
    check.Expect("m_Tint", m_Tint.r == 0.25f && m_Tint.g == 0.5f && m_Tint.b == 0.75f && m_Tint.a == 1,
                 std::to_string(m_Tint.r) + " " + std::to_string(m_Tint.g) + " " + std::to_string(m_Tint.b),
                 "0.25 0.5 0.75 1");

    // Object references: the game objects and components of the scene they name, the same engine objects as
    // the scene's own links reach.
    check.Named("m_Marker", m_Marker, "Marker");
    check.Named("m_MarkerTransform", m_MarkerTransform, "Marker");
    // Compares the engine objects behind the two references, which a check by name cannot do. The
    // null tests must come first, because the marker is dereferenced.
    check.Expect("m_MarkerTransform is the marker's transform",
                 m_Marker != nullptr && m_MarkerTransform != nullptr &&
                     VexilEngine::Object::CompareBaseObjects(m_Marker->get_transform(), m_MarkerTransform),
                 "", "");
    check.Named("m_Partner", m_Partner, "Marker");
    // The -1 stands for a missing partner, so the check fails with a log line instead of reading
    // through null. The checks below use it in the same way.
    check.Number("m_Partner.m_Id", m_Partner != nullptr ? m_Partner->m_Id : -1, 7);
    check.Expect("m_Nothing", m_Nothing == nullptr, m_Nothing == nullptr ? "null" : "set", "null");
    // Asset references: a material and a texture of the scene's assets, a mesh of the built-in resources.
    check.Named("m_Material", m_Material, "Probe Colour");
    check.Named("m_Texture", m_Texture, "Checker");
    check.Number("m_Texture width", m_Texture != nullptr ? m_Texture->get_width() : -1, 4);
    check.Named("m_Mesh", m_Mesh, "Quad");

    // Arrays, a list and nested serializable classes.
    const int32_t numbers[] = {3, 1, 4, 1, 5};
    // The length is settled before the loop, which keeps the index in range; the loop then ends at
    // the first number that differs.
    bool numbersSame = m_Numbers != nullptr && m_Numbers->Length() == 5;
    for (int32_t i = 0; numbersSame && i < 5; ++i)
        numbersSame = (*m_Numbers)[i] == numbers[i];
    check.Expect("m_Numbers", numbersSame, std::to_string(Transil::ArrayBase::LengthOf(m_Numbers)) + " numbers",
                 "3 1 4 1 5");
    check.Number("m_Words length", Transil::ArrayBase::LengthOf(m_Words), 2);
    // Elements are read only when the length is right. A wrong length has already been recorded as
    // a failure by the check above.
    if (Transil::ArrayBase::LengthOf(m_Words) == 2) {
        check.Text("m_Words[0]", (*m_Words)[0], "alpha");
        check.Text("m_Words[1]", (*m_Words)[1], "");
    }
    check.Number("m_Targets length", Transil::ArrayBase::LengthOf(m_Targets), 2);
    if (Transil::ArrayBase::LengthOf(m_Targets) == 2) {
        check.Named("m_Targets[0]", (*m_Targets)[0], "Camera");
        check.Named("m_Targets[1]", (*m_Targets)[1], "Marker");
    }
    check.Number("m_Weights count", m_Weights != nullptr ? m_Weights->Count() : -1, 3);
    if (m_Weights != nullptr && m_Weights->Count() == 3) {
        check.Number("m_Weights[0]", (*m_Weights)[0], 0.5);
        check.Number("m_Weights[2]", (*m_Weights)[2], -1);
    }
    check.Expect("m_Item", m_Item != nullptr, m_Item != nullptr ? "set" : "null", "set");
    if (m_Item != nullptr) {
        check.Text("m_Item.m_Title", m_Item->m_Title, "single");
        check.Number("m_Item.m_Weight", m_Item->m_Weight, 11);
        check.Number("m_Item.m_Mode", int32_t(m_Item->m_Mode), int32_t(ProbeMode::Walk));
        check.Named("m_Item.m_Target", m_Item->m_Target, "Camera");
    }
    check.Number("m_Items length", Transil::ArrayBase::LengthOf(m_Items), 2);
    if (Transil::ArrayBase::LengthOf(m_Items) == 2) {
        ProbeItem* first = (*m_Items)[0];
        ProbeItem* second = (*m_Items)[1];
        // A null element is passed on as a null title, which Text counts as a failure.
        check.Text("m_Items[0].m_Title", first != nullptr ? first->m_Title : nullptr, "first");
        check.Number("m_Items[0].m_Weight", first != nullptr ? first->m_Weight : -1, 1);
        check.Named("m_Items[0].m_Target", first != nullptr ? first->m_Target : nullptr, "Marker");
        // The second element is given only its title: the rest starts from zero values.
        check.Text("m_Items[1].m_Title", second != nullptr ? second->m_Title : nullptr, "second");
        check.Number("m_Items[1].m_Weight", second != nullptr ? second->m_Weight : -1, 0);
        check.Expect("m_Items[1].m_Target", second != nullptr && second->m_Target == nullptr, "", "null");
    }
    // Left out of the source: the script's own defaults.
    check.Number("m_Untouched", m_Untouched, 99);
    check.Number("m_Hidden", m_Hidden, 5);

    if (m_Material != nullptr) {
        VexilEngine::Color colour{};
        // Green when all checks passed, red when one failed; blue stays at its initial zero. This
        // must come after the last check, since the flag can still change until then.
        colour.r = check.Failed() ? 1.0f : 0.0f;
        colour.g = check.Failed() ? 0.0f : 1.0f;
        colour.a = 1.0f;
        m_Material->set_color(colour);
    }
    // Written only on full success, so this one line is enough to tell a passing run from its log.
    if (!check.Failed())
        Debug::Log(String::New("FieldProbe: every field holds what the scene gives it"));
}

}  // namespace SceneTests
