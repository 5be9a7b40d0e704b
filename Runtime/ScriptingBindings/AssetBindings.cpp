// Assets by path from the resource manager, their unloading, script assets, text assets' data, and the assets of
// loaded asset bundles by path and type (an unbound bundle wrapper raises NullReferenceException).
#include "Runtime/ScriptingBindings/Internal/BindingSupport.h"

#include "Runtime/Objects/GameObject.h"
#include "Runtime/Persistence/AssetBundle.h"
#include "Runtime/Persistence/ResourceManager.h"
#include "Runtime/Transil/ComponentQueriesByScriptType.h"
#include "Runtime/Transil/ObjectServicesForScripts.h"
#include "Runtime/Transil/TextAsset.h"

#include "Platform/Transil/Array.h"
#include "Platform/Transil/CoreClasses.h"

#include <cstring>

namespace VexilEngine::Bindings {

// Answers script calls about assets by turning script strings, types and wrappers into UTF-8 text
// and native objects, asking the engine, and handing back wrappers, strings or arrays. Members
// that read from a receiver resolve it with GetNative before anything else, while unloading and
// creation accept a null one and do nothing. Matching by type compares the script class of an
// asset's wrapper, not its native class. Both bundle loads share one filter for this, which the
// native bundle applies to its candidates.
Object* Resources_Load(Transil::String* path, Transil::TypeObject* systemTypeInstance)
{
    ScriptingCheckNotNull(systemTypeInstance);
    ResourceManager* resources = GetResourceManagerPtr();
    if (resources == nullptr)
        return nullptr;
    std::string lowered = ToUtf8(path);
    // Only ASCII letters are folded: "Textures/Wood" is looked up as "textures/wood", while the
    // bytes of accented letters pass through unchanged.
    for (char& c : lowered)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    ResourceManager::Range range = resources->GetPathRange(lowered);
    // One path can hold several assets, so the first entry in range order that fits the type wins.
    for (auto entry = range.first; entry != range.second; ++entry) {
        ::Object* asset = entry->second;
        if (asset == nullptr)
            continue;
        // Runs before the type test, so dependencies are preloaded even for an entry that is then
        // passed over.
        resources->PreloadDependencies(asset->GetInstanceID());
        auto* wrapper = WrapperOf<Object>(asset);
        if (wrapper != nullptr && wrapper->m_Class->IsSubclassOf(systemTypeInstance->m_ClassRecord))
            return wrapper;
        // A game object that is not itself of the type can still answer with a component: asking
        // for a component type at its path returns the component found on it.
        if (auto* gameObject = dynamic_cast<Vexil::GameObject*>(asset))
            if (ScriptingObjectPtr component = FindComponentOfScriptType(*gameObject, systemTypeInstance))
                return static_cast<Object*>(component);
    }
    return nullptr;
}

void Resources_UnloadAsset(Object* assetToUnload)
{
    // A null wrapper, or one whose native object is gone, is ignored without an exception.
    if (::Object* asset = GetNativeOrNull(assetToUnload))
        UnloadAssetFromScript(asset);
}

void ScriptableObject_Internal_CreateScriptableObject(ScriptableObject* self)
{
    // The wrapper of an asset the engine makes (a loaded data asset, on the loading thread too) is bound before
    // its constructor runs: nothing to make.
    if (self == nullptr || self->GetInstanceID() != 0)
        return;
    // Checked only after the early return, because a wrapper that is already bound may have its
    // constructor run on the loading thread.
    RequireMainThread(InternalCalls::ScriptableObject_Internal_CreateScriptableObject::kKey);
    BindNewScriptableObject(self);
}

ScriptableObject* ScriptableObject_CreateInstance(Transil::String* className)
{
    return static_cast<ScriptableObject*>(CreateScriptableObjectFromName(ToUtf8(className).c_str()));
}

ScriptableObject* ScriptableObject_CreateInstanceFromType(Transil::TypeObject* type)
{
    return static_cast<ScriptableObject*>(CreateScriptableObjectFromType(type));
}

Transil::String* TextAsset_get_text(TextAsset* self)
{
    const LabeledString& script = GetNative<::TextAsset>(self).GetScript();
    // Going through c_str() ends the text at the first zero byte: the data 'a', 'b', 0, 'c' gives
    // "ab" here, while get_bytes returns all four bytes.
    return ToScriptString(std::string(script.c_str()).c_str());
}

Transil::ArrayBase* TextAsset_get_bytes(TextAsset* self)
{
    const LabeledString& script = GetNative<::TextAsset>(self).GetScript();
    auto* bytes = Transil::Array<uint8_t>::New(int32_t(script.size()));
    // Empty data gives an array of length zero, not null, and the copy is skipped.
    if (!script.empty())
        std::memcpy(bytes->Data(), script.data(), script.size());
    return bytes;
}

// A bundle's asset passes when its script wrapper is of the type or derives from it.
::AssetBundle::TypeFilter ScriptTypeFilter(Transil::TypeObject* type)
{
    // The filter keeps the raw type pointer, so it must not be used after the load call it was
    // made for. An asset without a wrapper is rejected, as is everything when the type is null.
    return [type](::Object& asset) {
        auto* wrapper = WrapperOf<Object>(&asset);
        return wrapper != nullptr && type != nullptr &&
               (wrapper->m_Class == type->m_ClassRecord || wrapper->m_Class->IsSubclassOf(type->m_ClassRecord));
    };
}

Object* AssetBundle_LoadAsset_Internal(AssetBundle* self, Transil::String* name, Transil::TypeObject* type)
{
    ::AssetBundle& bundle = GetNative<::AssetBundle>(self);
    // Comes after the receiver is resolved, so with both a dead bundle and a null type the
    // bundle's exception is raised.
    ScriptingCheckNotNull(type);
    return WrapperOf<Object>(bundle.LoadAsset(ToUtf8(name), ScriptTypeFilter(type)));
}

Transil::ArrayBase* AssetBundle_LoadAssetWithSubAssets_Internal(AssetBundle* self, Transil::String* name,
                                                                Transil::TypeObject* type)
{
    ::AssetBundle& bundle = GetNative<::AssetBundle>(self);
    ScriptingCheckNotNull(type);
    std::vector<::Object*> assets;
    bundle.LoadAssetWithSubAssets(name != nullptr ? ToUtf8(name) : std::string(), ScriptTypeFilter(type), assets);
    // Sized once the load has filled the list, and in the same order; when nothing matches,
    // scripts get an empty array.
    auto* result = Transil::Array<Object*>::New(int32_t(assets.size()));
    for (size_t i = 0; i < assets.size(); ++i)
        result->Data()[i] = WrapperOf<Object>(assets[i]);
    return result;
}

}  // namespace VexilEngine::Bindings
