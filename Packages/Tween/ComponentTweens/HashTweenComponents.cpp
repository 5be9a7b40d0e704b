// The table of calls to the GUIText and Light script classes, and the colour holder found through it.
#include "Packages/Tween/ComponentTweens/Internal/TweenComponents.h"

#include "Runtime/ScriptingAPI/EngineObjects.h"
#include "Runtime/ScriptingAPI/GUIElements.h"
#include "Runtime/ScriptingAPI/RenderingObjects.h"

using namespace VexilEngine;

namespace Packages {

namespace {
const TweenComponentCalls kScriptClasses{
    .findGUIText = [](GameObject* target) { return target->GetComponent<GUIText>(); },
    .guiTextColor = [](GUIText* text) { return text->get_material()->get_color(); },
    .setGUITextColor = [](GUIText* text, Color color) { text->get_material()->set_color(color); },
    .findLight = [](GameObject* target) { return target->GetComponent<Light>(); },
    .lightColor = [](Light* light) { return light->get_color(); },
    .setLightColor = [](Light* light, Color color) { light->set_color(color); },
};
TweenComponentCalls s_Calls = kScriptClasses;

template <class Entry>
void Keep(Entry& into, Entry from, Entry fallback)
{
    into = from != nullptr ? from : fallback;
}
}  // namespace

const TweenComponentCalls& GetTweenComponentCalls() { return s_Calls; }
void SetTweenComponentCalls(const TweenComponentCalls& calls)
{
    Keep(s_Calls.findGUIText, calls.findGUIText, kScriptClasses.findGUIText);
    Keep(s_Calls.guiTextColor, calls.guiTextColor, kScriptClasses.guiTextColor);
    Keep(s_Calls.setGUITextColor, calls.setGUITextColor, kScriptClasses.setGUITextColor);
    Keep(s_Calls.findLight, calls.findLight, kScriptClasses.findLight);
    Keep(s_Calls.lightColor, calls.lightColor, kScriptClasses.lightColor);
    Keep(s_Calls.setLightColor, calls.setLightColor, kScriptClasses.setLightColor);
}
void ResetTweenComponentCalls() { s_Calls = kScriptClasses; }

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
    return {};
}

Color ReadHolderColor(const ColorHolder& holder)
{
    switch (holder.kind) {
    case ColorHolderKind::GUITexture:
        return static_cast<GUITexture*>(holder.component)->get_color();
    case ColorHolderKind::GUIText:
        return s_Calls.guiTextColor(static_cast<GUIText*>(holder.component));
    case ColorHolderKind::Renderer:
        return static_cast<Renderer*>(holder.component)->get_material()->get_color();
    case ColorHolderKind::Light:
        return s_Calls.lightColor(static_cast<Light*>(holder.component));
    case ColorHolderKind::None:
        break;
    }
    return Color{0.0f, 0.0f, 0.0f, 0.0f};
}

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
        static_cast<Renderer*>(holder.component)->get_material()->set_color(color);
        break;
    case ColorHolderKind::Light:
        s_Calls.setLightColor(static_cast<Light*>(holder.component), color);
        break;
    case ColorHolderKind::None:
        break;
    }
}

}  // namespace Packages
