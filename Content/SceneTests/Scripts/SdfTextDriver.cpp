#include "Content/SceneTests/Scripts/SdfTextDriver.h"

#include "Packages/DistanceFieldText/SdfTextMesh.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"

#include "Platform/Transil/String.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace SceneTests {

using SdfText::SdfTextMesh;
using Transil::String;
using namespace VexilEngine;

TRANSIL_DEFINE_CLASS(SdfTextDriver, "SceneTests", "SdfTextDriver", "SceneTests", VexilEngine::TransilBehaviour)
{
    b.Native<&SdfTextDriver::m_Texts>();
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(Update);
    TRANSIL_METHOD(LateUpdate);
}

TRANSIL_DEFINE_CLASS(SdfSmallTextDriver, "SceneTests", "SdfSmallTextDriver", "SceneTests",
                     VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(Start);
}

namespace {

enum SdfSceneText { kTags, kWrapped, kUnderline, kOutline, kMasked, kCounter, kSdfSceneTexts };

// One text of the scene: where it stands, its box, and what it must lay out.
struct SdfSceneTextEntry {
    const char* name;
    const char* text;
    float x, y;
    float width, height;
    float size;
    int32_t characters;  // characters laid out, tags left out
    int32_t lines;
};

const SdfSceneTextEntry kSdfSceneEntries[kSdfSceneTexts] = {
    {"Tags", "<b>Bold</b> and <#ff8000>orange</color>", -2.5f, 9.5f, 26, 3, 24, 15, 1},
    {"Wrapped", "Wrapped and centred in a narrow box", -9.0f, -6.0f, 12, 11.5f, 20, 35, 5},
    {"Underline", "<u>Underlined</u> text", -2.5f, 6.0f, 26, 3, 24, 15, 1},
    {"Outline", "Outline", -2.5f, 2.5f, 26, 4, 36, 7, 1},
    {"Masked", "Masked text that runs out of its box", 8.0f, -2.5f, 12, 4, 20, 36, 4},
    {"Counter", nullptr, 8.0f, -10.0f, 12, 3, 24, 0, 1},
};

std::string SdfSceneNumber(float value)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%.3f", double(value));
    return text;
}

int32_t SdfSceneDigits(int32_t value)
{
    int32_t digits = 1;
    while (value >= 10) {
        value /= 10;
        ++digits;
    }
    return digits;
}

}  // namespace

void SdfTextDriver::Start()
{
    for (int32_t i = 0; i < kSdfSceneTexts; ++i) {
        const SdfSceneTextEntry& entry = kSdfSceneEntries[i];
        auto* owner = Transil::New<GameObject>(String::New(entry.name));
        owner->get_transform()->set_position(Vector3{entry.x, entry.y, 0});
        // Its container, renderer and mesh filter come with it; the font is the built-in default.
        SdfTextMesh* text = owner->AddComponent<SdfTextMesh>();
        text->get_textContainer()->set_size(Vector2{entry.width, entry.height});
        text->set_fontSize(entry.size);
        if (entry.text != nullptr)
            text->set_text(String::New(entry.text));
        m_Texts[i] = text;
    }
    m_Texts[kWrapped]->set_enableWordWrapping(true);
    m_Texts[kWrapped]->set_alignment(SdfText::TextAlignmentOptions::Top);
    m_Texts[kWrapped]->set_color(Color{0.6f, 1.0f, 0.6f, 1.0f});
    m_Texts[kOutline]->set_color(Color{1.0f, 0.9f, 0.2f, 1.0f});
    m_Texts[kOutline]->set_outlineColor(Color32{0, 0, 0, 255});
    m_Texts[kOutline]->set_outlineWidth(0.3f);
    // The mask's keyword is the material's: the masked text draws with a copy of its own, so the other texts'
    // passes (which switch masking off on the material they draw with) leave it on.
    auto* own = static_cast<Material*>(Transil::NewObject(Material::StaticClass()));
    own->CtorMaterial(m_Texts[kMasked]->get_fontSharedMaterial());
    m_Texts[kMasked]->set_fontSharedMaterial(own);
    m_Texts[kMasked]->set_enableWordWrapping(true);
    m_Texts[kMasked]->set_OverflowMode(SdfText::TextOverflowModes::Masking);
    Debug::Log(String::New("SdfTextDriver: " + std::to_string(kSdfSceneTexts) + " texts made"));
}

void SdfTextDriver::Update()
{
    ++m_Frames;
    // The same format every frame with a new number: laid out again at the next render check.
    m_Texts[kCounter]->SetText1(String::New("Frame {0}"), float(m_Frames));
}

void SdfTextDriver::Fail(const std::string& text)
{
    m_Failed = true;
    Debug::LogError(String::New("SdfTextDriver: " + text));
}

void SdfTextDriver::Check()
{
    for (int32_t i = 0; i < kSdfSceneTexts; ++i) {
        const SdfSceneTextEntry& entry = kSdfSceneEntries[i];
        SdfTextMesh* text = m_Texts[i];
        SdfText::TextInfo* info = text->get_textInfo();
        // The counter was laid out at the last frame's render, with that frame's number.
        const int32_t characters = i == kCounter ? 6 + SdfSceneDigits(m_Frames - 1) : entry.characters;
        const SdfText::Extents extents = text->m_meshExtents;
        Debug::Log(String::New("SdfTextDriver: " + std::string(entry.name) + " characters " +
                               std::to_string(info->characterCount) + " lines " + std::to_string(info->lineCount) +
                               " extents (" + SdfSceneNumber(extents.min.x) + ", " + SdfSceneNumber(extents.min.y) +
                               ") (" + SdfSceneNumber(extents.max.x) + ", " + SdfSceneNumber(extents.max.y) + ")"));
        if (info->characterCount != characters)
            Fail(std::string(entry.name) + " laid out " + std::to_string(info->characterCount) +
                 " characters, expected " + std::to_string(characters));
        if (info->lineCount != entry.lines)
            Fail(std::string(entry.name) + " has " + std::to_string(info->lineCount) + " lines, expected " +
                 std::to_string(entry.lines));
        if (!(extents.max.x > extents.min.x && extents.max.y > extents.min.y))
            Fail(std::string(entry.name) + " has empty extents");
        // Every text starts inside its box's left and top edges (the box is centred on the object).
        const Bounds bounds = text->get_bounds();
        const float left = -entry.width / 2, top = entry.height / 2;
        if (bounds.m_Center.x - bounds.m_Extents.x < left - 0.5f || bounds.m_Center.y + bounds.m_Extents.y > top + 0.5f)
            Fail(std::string(entry.name) + " starts outside its box");
        if (text->get_mesh()->get_vertices()->Length() < 4 * (info->characterCount - info->spaceCount))
            Fail(std::string(entry.name) + " has fewer than four vertices a visible character");
    }
    // The wrapped text: each line within the box and centred on it.
    SdfText::TextInfo* wrapped = m_Texts[kWrapped]->get_textInfo();
    for (int32_t line = 0; line < wrapped->lineCount; ++line) {
        const SdfText::Extents& e = (*wrapped->lineInfo)[line].lineExtents;
        const float width = kSdfSceneEntries[kWrapped].width;
        const float centre = (e.min.x + e.max.x) / 2;
        Debug::Log(String::New("SdfTextDriver: Wrapped line " + std::to_string(line) + " from " +
                               SdfSceneNumber(e.min.x) + " to " + SdfSceneNumber(e.max.x)));
        if (e.max.x - e.min.x > width || std::fabs(centre) > 0.5f)
            Fail("Wrapped line " + std::to_string(line) + " is not centred within its box");
    }
    // The masked text runs below its box: the part outside is cut by the mask.
    if (!(m_Texts[kMasked]->m_meshExtents.min.y < -kSdfSceneEntries[kMasked].height / 2))
        Fail("Masked does not run out of its box");
    if (!m_Texts[kMasked]->m_isMaskingEnabled)
        Fail("Masked is not masked");
}

void SdfTextDriver::LateUpdate()
{
    if (m_Frames != m_LastFrame)
        return;
    Check();
    if (m_Verdict != nullptr)
        m_Verdict->set_color(m_Failed ? Color{1, 0, 0, 1} : Color{0, 1, 0, 1});
    if (!m_Failed)
        Debug::Log(String::New("SdfTextDriver: every text laid out as expected"));
}

void SdfSmallTextDriver::Start()
{
    constexpr int32_t kRows = 8;
    for (int32_t row = 0; row < kRows; ++row) {
        auto* owner = Transil::New<GameObject>(String::New("Row " + std::to_string(row)));
        // Rows 1.25 units apart from the top; each an eighth of a pixel right of the one above.
        const float shift = float(row) / (8.0f * m_PixelsPerUnit);
        owner->get_transform()->set_position(Vector3{shift, 4.4f - 1.25f * float(row), 0});
        SdfTextMesh* text = owner->AddComponent<SdfTextMesh>();
        text->get_textContainer()->set_size(Vector2{30, 1.25f});
        text->set_fontSize(m_FontSize);
        text->set_text(String::New("lil Gold Outlook till 1111"));
    }
    Debug::Log(String::New("SdfSmallTextDriver: " + std::to_string(kRows) + " rows made"));
}

}  // namespace SceneTests
