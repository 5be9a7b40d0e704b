/*
 * Collects stateless helpers that the game's screens share: delayed calls, lookups from
 * enumeration values to sprite names and colours, text effects, and small operations on transforms
 * and cameras. The lookups are switches that raise an out-of-range error for a number without a
 * case. The text effects work by adding components and tweens to the text's own object and then
 * return at once, so the effect plays out over later frames. The coroutines likewise do their work
 * only as they are resumed.
 */
#include "Game/Framework/Helpers.h"

#include "Game/Framework/Bouncedown.h"
#include "Game/Framework/Curves.h"
#include "Game/Framework/Fades.h"
#include "Game/Framework/GameEnums.h"

#include "Packages/DistanceFieldText/SdfTextMesh.h"

#include "Platform/Transil/Array.h"
#include "Platform/Transil/Exception.h"
#include "Platform/Transil/NumberFormat.h"
#include "Platform/Transil/String.h"
#include "Runtime/ScriptingAPI/RenderingObjects.h"
#include "Packages/Tween/ComponentTweens/HashTween.h"
#include "Runtime/ScriptingAPI/InputClasses.h"
#include "Runtime/ScriptingAPI/YieldInstructions.h"

#include <algorithm>

using SdfText::VertexGradient;
using Transil::String;
using VexilEngine::Color;
using VexilEngine::Vector3;

namespace Game {

namespace {

// The colour runs from top to bottom only, as both corners of an edge get the same one.
VertexGradient HelpersGradient(Color top, Color bottom)
{
    VertexGradient g{};
    g.topLeft = top;
    g.topRight = top;
    g.bottomLeft = bottom;
    g.bottomRight = bottom;
    return g;
}

Color HelpersRgb(float r, float g, float b) { return Color{r, g, b, 1.0f}; }

}  // namespace

// Each pair is the top colour, then the bottom one. The getters below return them by value, so a
// caller can alter its gradient without changing these.
const VertexGradient Helpers::GoldGradient = HelpersGradient(Color::get_yellow(), HelpersRgb(1, 0.85f, 0));
const VertexGradient Helpers::DustGradient =
    HelpersGradient(HelpersRgb(0.72f, 0.81f, 0.95f), HelpersRgb(0.58f, 0.68f, 0.86f));
const VertexGradient Helpers::ThoughtGradient =
    HelpersGradient(HelpersRgb(1, 0.46f, 0.46f), HelpersRgb(0.71f, 0.35f, 0.35f));
const VertexGradient Helpers::PowerGradient =
    HelpersGradient(HelpersRgb(1, 0.78f, 0.7f), HelpersRgb(0.88f, 0.65f, 0.55f));
const VertexGradient Helpers::CommonGradient = HelpersGradient(Color::get_white(), HelpersRgb(0.85f, 0.85f, 0.85f));
const VertexGradient Helpers::UncommonGradient = HelpersGradient(Color::get_green(), HelpersRgb(0, 0.85f, 0));
const VertexGradient Helpers::RareGradient = HelpersGradient(HelpersRgb(0, 1, 1), HelpersRgb(0, 0.85f, 0.85f));
const VertexGradient Helpers::EpicGradient = HelpersGradient(HelpersRgb(1, 0.6f, 0), HelpersRgb(0.83f, 0.5f, 0));
const VertexGradient Helpers::RelicGradient =
    HelpersGradient(HelpersRgb(0.78f, 0.41f, 1), HelpersRgb(0.78f, 0.29f, 0.85f));

// The callback is invoked without a null test, so it has to be set. The wait is the engine's
// WaitForSeconds, whereas WaitForRealSeconds below measures the real-time clock itself.
Transil::Enumerator Helpers::CallThisMethodInSeconds(Transil::Action<>* callback, float p)
{
    co_yield Transil::New<VexilEngine::WaitForSeconds>(p);
    callback->Invoke();
}

Transil::Enumerator Helpers::CallThisMethodInFrames(Transil::Action<>* callback, int32_t frameDelay)
{
    // One yield per frame of delay: 3 waits three times, while zero or a negative number invokes
    // the callback without yielding.
    for (int32_t i = 0; i < frameDelay; ++i)
        co_yield nullptr;
    callback->Invoke();
}

Transil::Enumerator Helpers::WaitForRealSeconds(float seconds)
{
    const float start = VexilEngine::Time::get_realtimeSinceStartup();
    // Testing after the yield means at least one yield, even for zero seconds. The wait ends at
    // the first resume where the time is reached, so it can run over by part of a frame.
    do {
        co_yield nullptr;
    } while (VexilEngine::Time::get_realtimeSinceStartup() - start < seconds);
}

String* Helpers::GetSpriteForTileType(TileType ofType)
{
    switch (ofType) {
    // These kinds have no sprite of their own and give an empty name rather than an error, so a
    // caller has to be ready for it.
    case TileType::None:
    case TileType::Special:
    case TileType::Wild:
        return String::New("");
    case TileType::Sword:
        return String::New("Tile_Sword");
    case TileType::Staff:
        return String::New("Tile_Staff");
    case TileType::Key:
        return String::New("Tile_Key");
    case TileType::Shield:
        return String::New("Tile_Shield");
    case TileType::Crate:
        return String::New("Tile_Crate");
    case TileType::Power:
        return String::New("Tile_Power");
    case TileType::Thought:
        return String::New("Tile_Thought");
    }
    // Reached only by a number that matches no case, such as 150 cast to TileType.
    Transil::ThrowArgumentOutOfRange("ofType");
}

String* Helpers::GetSpriteFor(CurrencyType currencyType)
{
    switch (currencyType) {
    case CurrencyType::Gold:
        return String::New("GoldIcon");
    case CurrencyType::Dust:
        return String::New("DustIcon");
    case CurrencyType::Power:
        return String::New("PowerIcon");
    case CurrencyType::Thought:
        return String::New("ThoughtIcon");
    }
    Transil::ThrowArgumentOutOfRange("currencyType");
}

// Another name for GetSpriteFor; a new currency needs its icon only there.
String* Helpers::GetIconForCurrency(CurrencyType currencyType) { return GetSpriteFor(currencyType); }

VertexGradient Helpers::GetGradientForCurrency(CurrencyType currencyType)
{
    switch (currencyType) {
    case CurrencyType::Gold:
        return GoldGradient;
    case CurrencyType::Dust:
        return DustGradient;
    case CurrencyType::Power:
        return PowerGradient;
    case CurrencyType::Thought:
        return ThoughtGradient;
    }
    Transil::ThrowArgumentOutOfRange("currencyType");
}

VertexGradient Helpers::GetGradientForRarity(LootRarity rarity)
{
    switch (rarity) {
    case LootRarity::Common:
        return CommonGradient;
    case LootRarity::Uncommon:
        return UncommonGradient;
    case LootRarity::Rare:
        return RareGradient;
    case LootRarity::Epic:
        return EpicGradient;
    case LootRarity::Relic:
        return RelicGradient;
    }
    Transil::ThrowArgumentOutOfRange("rarity");
}

namespace {

// Front and back colours of a tile type; false for a value outside the enumeration.
bool HelpersTileColors(TileType tileType, Color& front, Color& back)
{
    switch (tileType) {
    case TileType::Sword:
        front = HelpersRgb(0.25f, 0.55f, 1), back = HelpersRgb(0, 0.12f, 0.24f);
        return true;
    case TileType::Staff:
        front = HelpersRgb(0.9f, 0.24f, 0.24f), back = HelpersRgb(0.24f, 0.03f, 0.03f);
        return true;
    case TileType::Key:
        front = HelpersRgb(0.43f, 0.8f, 0.43f), back = HelpersRgb(0, 0.24f, 0.1f);
        return true;
    case TileType::Shield:
        front = HelpersRgb(0, 0.72f, 0.57f), back = HelpersRgb(0, 0.24f, 0.24f);
        return true;
    case TileType::Crate:
        front = HelpersRgb(0.83f, 0.28f, 1), back = HelpersRgb(0.19f, 0.02f, 0.24f);
        return true;
    // Kinds without colours of their own are white on both sides and still count as known, so the
    // getters raise nothing for them.
    case TileType::None:
    case TileType::Power:
    case TileType::Thought:
    case TileType::Special:
    case TileType::Wild:
        front = back = Color::get_white();
        return true;
    }
    return false;
}

}  // namespace

Color Helpers::GetTileFrontColor(TileType tileType)
{
    Color front, back;
    // On false neither colour has been written, so the error has to come before front is read.
    if (!HelpersTileColors(tileType, front, back))
        Transil::ThrowArgumentOutOfRange("tileType");
    return front;
}

Color Helpers::GetTileBackColor(TileType tileType)
{
    Color front, back;
    if (!HelpersTileColors(tileType, front, back))
        Transil::ThrowArgumentOutOfRange("tileType");
    return back;
}

Color Helpers::GetColorForElement(Element e)
{
    switch (e) {
    case Element::Fire:
        return HelpersRgb(1, 0.6f, 0);
    case Element::Magical:
        return HelpersRgb(0.9f, 0.6f, 0.9f);
    case Element::Ice:
        return Color::get_blue();
    case Element::Electric:
        return Color::get_yellow();
    case Element::Physical:
        return HelpersRgb(0.9f, 0.9f, 0.9f);
    }
    Transil::ThrowArgumentOutOfRange("e");
}

Color Helpers::GetColorForDifficulty(int32_t intDiffo)
{
    // Up to 80 the result is 0, and it grows to 1 over the next 160 points: 160 gives 0.5, and 240
    // or more gives 1.
    const float t = std::clamp(float(std::max(intDiffo - 80, 0)) / 160.0f, 0.0f, 1.0f);
    // Mixed in HSB because averaging green and red in RGB would pass through a dull 0.5, 0.5, 0
    // halfway.
    return HSBColor::Lerp(HSBColor::FromColor(Color::get_green()), HSBColor::FromColor(Color::get_red()), t).ToColor();
}

namespace {

// A FlashingText on the mesh's object with the colours of a green flash, or a red one when inverse.
FlashingText* HelpersAddFlash(SdfText::SdfTextMesh* mesh, bool inverse, float duration, float interval)
{
    // The settings follow after the component is added, so nothing FlashingText does during the
    // add itself can see them. The delay is not set here and keeps the component's own default.
    auto* flash = mesh->get_gameObject()->AddComponent<FlashingText>();
    flash->meshToFlash = mesh;
    flash->flashDuration = duration;
    flash->flashInterval = interval;
    if (inverse) {
        flash->startBaseColor = HelpersRgb(1, 0, 0);
        flash->startBottomBaseColor = HelpersRgb(0.7f, 1, 0);
        flash->startSecondColor = HelpersRgb(0.5f, 0, 0);
        flash->startBottomSecondColor = HelpersRgb(0.3f, 0, 0);
        flash->endBaseColor = HelpersRgb(0.7f, 0, 0);
        flash->endBottomBaseColor = HelpersRgb(0.3f, 0, 0);
        flash->endSecondColor = HelpersRgb(0.7f, 0, 0);
        flash->endBottomSecondColor = HelpersRgb(0.4f, 0, 0);
    } else {
        flash->startBaseColor = HelpersRgb(0, 1, 0);
        flash->startBottomBaseColor = HelpersRgb(0, 0.7f, 0);
        flash->startSecondColor = HelpersRgb(0.5f, 1, 0.5f);
        flash->startBottomSecondColor = HelpersRgb(0.5f, 0.8f, 0.5f);
        // The green set ends on the colours it starts with, so it stays the same for the whole
        // flash; the red set above ends on different ones.
        flash->endBaseColor = HelpersRgb(0, 1, 0);
        flash->endBottomBaseColor = HelpersRgb(0, 0.7f, 0);
        flash->endSecondColor = HelpersRgb(0.5f, 1, 0.5f);
        flash->endBottomSecondColor = HelpersRgb(0.5f, 0.8f, 0.5f);
    }
    return flash;
}

}  // namespace

// Bounces and stretches the text together. Each call adds another Bouncedown, and with flash one
// or two FlashingText components as well. returnToHome matters only when flash is set.
void Helpers::SwellText(SdfText::SdfTextMesh* amountMesh, bool inverse, bool flash, bool returnToHome)
{
    VexilEngine::GameObject* object = amountMesh->get_gameObject();
    auto* bounce = object->AddComponent<Bouncedown>();
    // Inverse negates both distances, which turns the movement the other way round.
    bounce->distanceUp = bounce->distanceDown = inverse ? -0.15f : 0.15f;
    bounce->timeToApex = 0.2f;
    bounce->timeToBottom = 0.25f;
    using Packages::HashTween;
    // The stretch takes 0.2 s, as long as the bounce needs to its apex, so the two peak together.
    HashTween::ScaleBy(object,
                       HashTween::HashOf(String::New("y"), Transil::BoxValue(1.6f), String::New("delay"),
                                         Transil::BoxValue(0.0f), String::New("time"), Transil::BoxValue(0.2f),
                                         String::New("EaseType"), Transil::BoxValue(Packages::EaseType::easeOutQuad)));
    // The delay equals the first tween's time, so this one takes over as that one ends. It goes to
    // a y scale of 1 and not to the scale found at the call, so it suits a text that rests at 1.
    HashTween::ScaleTo(object,
                       HashTween::HashOf(String::New("y"), Transil::BoxValue(1.0f), String::New("delay"),
                                         Transil::BoxValue(0.2f), String::New("time"), Transil::BoxValue(0.2f),
                                         String::New("EaseType"), Transil::BoxValue(Packages::EaseType::linear)));
    if (flash) {
        if (returnToHome)
            FlashTextWithReturn(amountMesh, inverse);
        else
            FlashText(amountMesh, inverse);
    }
}

void Helpers::FlashText(SdfText::SdfTextMesh* amountMesh, bool inverse)
{
    HelpersAddFlash(amountMesh, inverse, 0.5f, 0.08f);
}

// Plays two flashes in a row of 0.25 s each, together as long as the one of FlashText: the first
// in the flash colours, the second leading from them back to the text's own colour.
void Helpers::FlashTextWithReturn(SdfText::SdfTextMesh* amountMesh, bool inverse)
{
    // Taken before any flash is added, since afterwards the text may already show a flash colour
    // and that would become its home.
    const Color home = amountMesh->get_color();
    FlashingText* first = HelpersAddFlash(amountMesh, inverse, 0.25f, 0.06f);
    auto* second = amountMesh->get_gameObject()->AddComponent<FlashingText>();
    second->meshToFlash = amountMesh;
    // Equal to the first flash's duration, so the second begins as the first ends. Change the two
    // together, or they overlap or leave a gap.
    second->delay = 0.25f;
    second->flashDuration = 0.25f;
    second->flashInterval = 0.06f;
    // Starting from the first flash's end colours avoids a jump where the two meet.
    second->startBaseColor = first->endBaseColor;
    second->startBottomBaseColor = first->endBottomBaseColor;
    second->startSecondColor = first->endSecondColor;
    second->startBottomSecondColor = first->endBottomSecondColor;
    // All four end colours are the same, so the difference between top and bottom and between the
    // alternating colours is gone by the end.
    second->endBaseColor = second->endBottomBaseColor = second->endSecondColor = second->endBottomSecondColor = home;
}

// Gives the middle of each of subDivisions equal slices: 0 to 10 in 5 slices has a step of 2 and
// gives 1, 3, 5, 7, 9.
Transil::List<float>* Helpers::EvenSpacing(float minBound, float maxBound, int32_t subDivisions, float jitter)
{
    auto* values = Transil::New<Transil::List<float>>();
    // Also keeps the division below from a zero divisor; the caller gets an empty list, not null.
    if (subDivisions <= 0)
        return values;
    const float step = (maxBound - minBound) / float(subDivisions);
    float v = minBound + step / 2.0f;
    for (int32_t i = 0; i < subDivisions; ++i) {
        values->Add(v);
        v += step;
        // The shift goes into the running position, so it carries over to all later values and
        // adds up with theirs, while the first value stays exact. With zero jitter no random
        // number is drawn.
        if (jitter != 0.0f)
            v += VexilEngine::Random::Range(-jitter, jitter);
    }
    return values;
}

void ExtensionMethods::SetText(SdfText::SdfTextMesh* textMesh, String* text) { textMesh->set_text(text); }

void ExtensionMethods::SetTextInt(SdfText::SdfTextMesh* textMesh, int32_t text)
{
    textMesh->set_text(Transil::NumberToString(text));
}

void ExtensionMethods::SetTextFloat(SdfText::SdfTextMesh* textMesh, float text)
{
    textMesh->set_text(Transil::NumberToString(text));
}

// The position comes as a copy, so the changed vector has to be written back whole. These three
// work in world space, the SetLocal ones below relative to the parent.
void ExtensionMethods::SetX(VexilEngine::Transform* trans, float value)
{
    Vector3 p = trans->get_position();
    trans->set_position({value, p.y, p.z});
}

void ExtensionMethods::SetY(VexilEngine::Transform* trans, float value)
{
    Vector3 p = trans->get_position();
    trans->set_position({p.x, value, p.z});
}

void ExtensionMethods::SetZ(VexilEngine::Transform* trans, float value)
{
    Vector3 p = trans->get_position();
    trans->set_position({p.x, p.y, value});
}

void ExtensionMethods::SetLocalX(VexilEngine::Transform* trans, float value)
{
    Vector3 p = trans->get_localPosition();
    trans->set_localPosition({value, p.y, p.z});
}

void ExtensionMethods::SetLocalY(VexilEngine::Transform* trans, float value)
{
    Vector3 p = trans->get_localPosition();
    trans->set_localPosition({p.x, value, p.z});
}

void ExtensionMethods::SetLocalZ(VexilEngine::Transform* trans, float value)
{
    Vector3 p = trans->get_localPosition();
    trans->set_localPosition({p.x, p.y, value});
}

String* ExtensionMethods::ToBetterString(Vector3 vec)
{
    return String::Format3(String::New("X:{0} ; Y:{1} ; Z:{2}"), Transil::BoxValue(vec.x), Transil::BoxValue(vec.y),
                           Transil::BoxValue(vec.z));
}

// Picks, among the enabled cameras whose culling mask includes the layer, the one with the
// greatest depth, which draws last and so on top. Returns null when none fits, so callers have to
// test for it. The layer is a bit position: 5 tests the mask for 32.
VexilEngine::Camera* CameraDrawingLayer(int32_t layer, bool orthographicOnly)
{
    const int32_t count = VexilEngine::Camera::get_allCamerasCount();
    if (count <= 0)
        return nullptr;
    Transil::Array<VexilEngine::Camera*>* cameras = Transil::Array<VexilEngine::Camera*>::New(count);
    VexilEngine::Camera::GetAllCameras(cameras);
    VexilEngine::Camera* best = nullptr;
    // The object test comes first because the later conditions call into the camera. The strict
    // comparison keeps the earlier of two cameras with equal depth.
    for (VexilEngine::Camera* camera : *cameras)
        if (VexilEngine::Object::op_Implicit(camera) && camera->get_isActiveAndEnabled() &&
            (!orthographicOnly || camera->get_orthographic()) && (camera->get_cullingMask() & (1 << layer)) != 0 &&
            (best == nullptr || camera->get_depth() > best->get_depth()))
            best = camera;
    return best;
}

ViewSpan CameraViewSpanAt(VexilEngine::Camera* camera, VexilEngine::Vector3 at)
{
    // The z of a viewport point is its distance in front of the camera. The span has to be
    // measured at that distance, as a perspective camera sees a wider stretch further away.
    const float z = camera->WorldToViewportPoint(at).z;
    // Projects the left and right screen edges back into the world and keeps just their x, so the
    // two values bound the view for a camera that isn't turned away from the world's x axis.
    return {camera->ScreenToWorldPoint(VexilEngine::Vector3{0.0f, 0.0f, z}).x,
            camera->ScreenToWorldPoint(VexilEngine::Vector3{float(camera->get_pixelWidth()), 0.0f, z}).x};
}

}  // namespace Game
