#include "Game/Framework/SmallComponents.h"

#include "Game/Framework/ScreenLayout.h"

#include "Platform/Transil/CoreClasses.h"
#include "Platform/Transil/Reflection.h"
#include "Platform/Transil/String.h"

using Transil::String;
using VexilEngine::Color;

namespace Game {

TRANSIL_DEFINE_CLASS(OrientationSmasher, "", "OrientationSmasher", "Game", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(Awake);
}

TRANSIL_DEFINE_CLASS(sk2dColorUpdateForcer, "", "sk2dColorUpdateForcer", "Game", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(Update);
}

TRANSIL_DEFINE_CLASS(InfoPair, "", "InfoPair", "Game", Transil::Object)
{
    b.Flags(Transil::kClassSerializable);
    TRANSIL_METHOD(FadeElementsTo);
}

TRANSIL_DEFINE_CLASS(VersionPrefab, "", "VersionPrefab", "Game", VexilEngine::TransilBehaviour) {}

TRANSIL_DEFINE_CLASS(Unipool, "", "Unipool", "Game", VexilEngine::TransilBehaviour) {}

void OrientationSmasher::Awake()
{
    if (ElementOrientationIsPortrait != ScreenLayout::Portrait())
        VexilEngine::Object::DestroyImmediate(get_gameObject());
}

void InfoPair::FadeElementsTo(float alpha)
{
    auto faded = [alpha](Color c) { return Color{c.r, c.g, c.b, alpha}; };
    if (VexilEngine::Object::op_Implicit(sprite))
        sprite->set_color(faded(sprite->get_color()));
    if (VexilEngine::Object::op_Implicit(text))
        text->set_color(faded(text->get_color()));
    if (VexilEngine::Object::op_Implicit(ExtraText))
        ExtraText->set_color(faded(ExtraText->get_color()));
}

namespace {

struct SortingLayerHandles {
    Transil::PropertyInfo* names = nullptr;
    Transil::MethodInfo* idForIndex = nullptr;
};

// Looked up once; a device has no editor, so both stay empty there.
SortingLayerHandles& SortingLayerLookup()
{
    static SortingLayerHandles handles = [] {
        SortingLayerHandles found;
        Transil::TypeObject* type =
            Transil::TypeObject::GetType(String::New("VexilEditorInternal.InternalEditorUtility, VexilEditor"));
        if (type == nullptr)
            return found;
        const int32_t flags = int32_t(Transil::BindingFlags::Static) | int32_t(Transil::BindingFlags::NonPublic);
        found.names = type->GetPropertyWithFlags(String::New("sortingLayerNames"), flags);
        found.idForIndex = type->GetMethodWithFlags(String::New("GetSortingLayerUserID"), flags);
        return found;
    }();
    return handles;
}

}  // namespace

Transil::Array<String*>* SortingLayerHelper::sortingLayerNames()
{
    Transil::PropertyInfo* names = SortingLayerLookup().names;
    if (names == nullptr)
        return nullptr;
    return static_cast<Transil::Array<String*>*>(static_cast<Transil::Object*>(names->GetValue(nullptr, nullptr)));
}

int32_t SortingLayerHelper::GetSortingLayerIDForIndex(int32_t index)
{
    Transil::MethodInfo* method = SortingLayerLookup().idForIndex;
    if (method == nullptr)
        return 0;
    auto* arguments = Transil::Array<Transil::Object*>::New(1);
    arguments->Set(0, Transil::BoxValue(index));
    return Transil::UnboxValue<int32_t>(method->Invoke(nullptr, arguments));
}

String* SortingLayerHelper::GetSortingLayerNameFromID(int32_t id)
{
    Transil::Array<String*>* names = sortingLayerNames();
    if (names == nullptr)
        return nullptr;
    for (int32_t i = 0; i < names->Length(); ++i)
        if (GetSortingLayerIDForIndex(i) == id)
            return names->Get(i);
    return nullptr;
}

int32_t SortingLayerHelper::GetSortingLayerIDForName(String* name)
{
    Transil::Array<String*>* names = sortingLayerNames();
    if (names == nullptr)
        return 0;
    int32_t index = -1;
    for (int32_t i = 0; i < names->Length() && index < 0; ++i)
        if (String::Equals(names->Get(i), name))
            index = i;
    return GetSortingLayerIDForIndex(index);
}

}  // namespace Game
