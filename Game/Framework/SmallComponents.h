#pragma once
// Small independent components: one removes objects of the other screen orientation, one pins a sprite's colour,
// one fades a sprite-and-text group, two only carry data, one reads the editor's sorting-layer table (absent on a
// device), and a lookup of a scene's single object by type.
#include "Packages/DistanceFieldText/SdfTextMesh.h"
#include "Packages/SpriteToolkit/Sprite.h"

#include "Runtime/ScriptingAPI/EngineObjects.h"

#include "Platform/Transil/ClassRecord.h"

namespace Game {

struct OrientationSmasher : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(OrientationSmasher);
    TRANSIL_DECLARE_FIELD(bool, ElementOrientationIsPortrait, .Flags(Transil::kFieldPublic));
    // Destroys the object at once when it belongs to the other orientation.
    void Awake();
};

struct sk2dColorUpdateForcer : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(sk2dColorUpdateForcer);
    TRANSIL_DECLARE_FIELD(SpriteToolkit::sk2dSprite*, target, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Color, color, .Flags(Transil::kFieldPublic));
    void Start() {}
    void Update() { target->set_color(color); }
};

// Serialized inside screens; any of the three may be absent.
struct InfoPair : Transil::Object {
    TRANSIL_CLASS(InfoPair);
    TRANSIL_DECLARE_FIELD(SpriteToolkit::sk2dSprite*, sprite, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SdfText::SdfTextMesh*, text, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SdfText::SdfTextMesh*, ExtraText, .Flags(Transil::kFieldPublic));
    // Keeps each present element's colour and sets its alpha.
    void FadeElementsTo(float alpha);
};

struct VersionPrefab : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(VersionPrefab);
    TRANSIL_DECLARE_FIELD(int32_t, versionMajor, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(int32_t, versionMinor, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(int32_t, BuildNumber, .Flags(Transil::kFieldPublic));
};

struct Unipool : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(Unipool);
};

// The editor's sorting layers; on a device there is no editor: no names, IDs 0.
struct SortingLayerHelper {
    static Transil::Array<Transil::String*>* sortingLayerNames();
    static int32_t GetSortingLayerIDForIndex(int32_t index);
    static Transil::String* GetSortingLayerNameFromID(int32_t id);
    static int32_t GetSortingLayerIDForName(Transil::String* name);
};

// The scene's single object of type T; the receiver is ignored.
template <class T>
T* InjectFromWorld(Transil::Object* /*receiver*/)
{
    return VexilEngine::Object::FindObjectOfType<T>();
}

}  // namespace Game
