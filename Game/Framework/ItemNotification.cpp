/*
 * Shows gained loot or currency as a label and animates it for two seconds. Either form of GoWith
 * hides the other look, chooses the mesh to animate, sets its text and gradient and ends in
 * StartRise. That stores the resting position and the two gradients, then starts a tween that
 * calls TextEffectsUpdate with its progress from 0 to 1. TextEffectsUpdate depends on all this
 * stored state, so GoWith has to come first.
 */
#include "Game/Framework/ItemNotification.h"

#include "Game/Framework/ContentTemplates.h"
#include "Game/Framework/Curves.h"
#include "Game/Framework/GameEnums.h"
#include "Game/Framework/Helpers.h"

#include "Packages/Tween/ComponentTweens/HashTween.h"

#include "Platform/Transil/String.h"

#include <cmath>

using Packages::HashTween;
using SdfText::VertexGradient;
using Transil::BoxValue;
using Transil::String;
using VexilEngine::Color;
using VexilEngine::Vector3;

namespace Game {

TRANSIL_DEFINE_CLASS(ItemNotification, "", "ItemNotification", "Game", VexilEngine::TransilBehaviour)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(Update);
    // Two methods share the name, so each entry spells out its full member pointer type to select
    // one.
    TRANSIL_OVERLOAD(GoWith, void(ItemNotification::*)(LootTemplate*));
    TRANSIL_OVERLOAD(GoWith, void(ItemNotification::*)(CurrencyType, int32_t));
    // StartRise names this method in a string for the tween, so a rename has to be made in both
    // places.
    TRANSIL_METHOD(TextEffectsUpdate);
    TRANSIL_METHOD(ShouldFlash);
}

namespace {

Color NoticeBrighter(Color c) { return Color::op_Addition(c, Color{0.8f, 0.8f, 0.8f, 1.0f}); }

// A colour through the hue circle and back.
Color NoticeThroughHsb(Color c, float f)
{
    const HSBColor hsb = HSBColor::FromColor(c);
    return HSBColor::ToColor(HSBColor::Lerp(hsb, hsb, f));
}

}  // namespace

void ItemNotification::StartRise(VertexGradient gradient)
{
    // Each update adds the height to this stored position and not to the current one, so the rise
    // does not pile up. Place the object before calling GoWith.
    originalLocal = get_transform()->get_localPosition();
    BaseColor = gradient;
    FlashColor = gradient;
    FlashColor.topLeft = NoticeBrighter(gradient.topLeft);
    FlashColor.topRight = NoticeBrighter(gradient.topRight);
    FlashColor.bottomLeft = NoticeBrighter(gradient.bottomLeft);
    FlashColor.bottomRight = NoticeBrighter(gradient.bottomRight);
    // The tween is linear over 2 s, so progress is elapsed time divided by 2: after 0.5 s
    // TextEffectsUpdate gets 0.25.
    HashTween::ValueTo(
        get_gameObject(),
        HashTween::HashOf(String::New("from"), BoxValue(0.0f), String::New("to"), BoxValue(1.0f), String::New("time"),
                          BoxValue(2.0f), String::New("easetype"), BoxValue(Packages::EaseType::linear),
                          String::New("onupdate"), String::New("TextEffectsUpdate"), String::New("onupdatetarget"),
                          get_gameObject()));
}

void ItemNotification::GoWith(LootTemplate* loot)
{
    currencyMesh->get_gameObject()->SetActive(false);
    currencyIcon->get_gameObject()->SetActive(false);
    // ShouldFlash reads the rarity from here on every update, so the template decides whether the
    // label flickers.
    thisTemplate = loot;
    meshToModify = itemMesh;
    const VertexGradient gradient = Helpers::GetGradientForRarity(Transil::CheckNull(loot)->Rarity);
    itemMesh->set_text(loot->LootName);
    itemMesh->set_colorGradient(gradient);
    get_transform()->set_localScale({0.001f, 0.001f, 0.001f});
    StartRise(gradient);
}

void ItemNotification::GoWith(CurrencyType currencyType, int32_t currencyAmount)
{
    itemMesh->get_gameObject()->SetActive(false);
    meshToModify = currencyMesh;
    currencyIcon->SetSpriteByName(Helpers::GetSpriteFor(currencyType));
    get_transform()->set_localScale({0.001f, 0.001f, 0.001f});
    ExtensionMethods::SetTextInt(currencyMesh, currencyAmount);
    const VertexGradient gradient = Helpers::GetGradientForCurrency(currencyType);
    currencyMesh->set_colorGradient(gradient);
    StartRise(gradient);
}

void ItemNotification::TextEffectsUpdate(float f)
{
    // Rounds to hundredths after the exaggeration is applied, halves away from zero: 0.125 gives
    // 12.5, then 13, then 0.13.
    const float s = std::round(TextScaleCurve->Evaluate(f) * ScaleExaggeration * 100.0f) / 100.0f;
    get_transform()->set_localScale({s, s, s});
    get_transform()->set_localPosition({originalLocal.x, originalLocal.y + YCurve->Evaluate(f), originalLocal.z});
    const float a = AlphaCurve->Evaluate(f);
    const Color white{1.0f, 1.0f, 1.0f, a};
    if (ShouldFlash()) {
        // One flicker spans 0.05 of progress, or 0.1 s: the first half shows the base colours, the
        // second the bright ones. Progress 0.01 is base, 0.03 is bright.
        if (std::fmod(f, 0.05f) < 0.025f) {
            VertexGradient look{};
            look.topLeft = look.topRight = NoticeThroughHsb(BaseColor.topLeft, f);
            look.bottomLeft = look.bottomRight = NoticeThroughHsb(BaseColor.bottomLeft, f);
            meshToModify->set_colorGradient(look);
            meshToModify->set_color(white);
        } else {
            meshToModify->set_colorGradient(FlashColor);
            meshToModify->set_color(white);
            currencyIcon->set_color(white);
        }
        return;
    }
    // Without a flicker the gradient stays as GoWith set it and only the alpha changes.
    meshToModify->set_color(white);
    currencyIcon->set_color(white);
}

}  // namespace Game
