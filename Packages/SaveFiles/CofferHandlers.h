#pragma once
// The built-in type handlers: the runtime's numbers, characters, decimals and strings, enumerations (as their
// 32-bit value), the engine's value types, textures, meshes, materials and sprites, and the transform, collider
// and skinned mesh renderer components. Each ties one type to its encoding: Write hands the value to the writer's
// typed write, Read calls the reader's typed read.
#include "Packages/SaveFiles/CofferReader.h"
#include "Packages/SaveFiles/CofferTypes.h"
#include "Packages/SaveFiles/CofferWriter.h"

#include "Runtime/ScriptingAPI/EngineObjects.h"
#include "Runtime/ScriptingAPI/MeshAPI.h"
#include "Runtime/ScriptingAPI/PhysicsAPI.h"
#include "Runtime/ScriptingAPI/RenderingObjects.h"
#include "Runtime/ScriptingAPI/SpriteAPI.h"
#include "Runtime/ScriptingAPI/TextureAPI.h"

#include "Platform/Transil/CoreClasses.h"
#include "Platform/Transil/String.h"

namespace Packages {

// A value handler: unboxes exactly its type (an enumeration over it too) and boxes what it reads.
template <class T, T (CofferReader::*ReadValue)(), uint8_t Key>
class CofferValueHandler : public CofferType {
public:
    CofferValueHandler() : CofferType(Transil::ClassOf<T>(), Transil::ClassOf<T>()->FullName()) { key = Key; }
    void Write(Transil::Object* data, CofferWriter& writer) override
    {
        if (data == nullptr)
            Transil::ThrowNullReference();
        writer.Write(*static_cast<T*>(Transil::Unbox(data, Transil::ClassOf<T>())));
    }
    bool WriteUnboxed(Transil::Class* valueClass, const void* value, CofferWriter& writer) override
    {
        if (valueClass != Transil::ClassOf<T>())
            return false;
        writer.Write(*static_cast<const T*>(value));
        return true;
    }
    Transil::Object* Read(CofferReader& reader) override { return Transil::BoxValue((reader.*ReadValue)()); }
};

using Coffer_bool = CofferValueHandler<bool, &CofferReader::Read_bool, 9>;
using Coffer_byte = CofferValueHandler<uint8_t, &CofferReader::Read_byte, 0>;
using Coffer_sbyte = CofferValueHandler<int8_t, &CofferReader::Read_sbyte, 32>;
using Coffer_char = CofferValueHandler<char16_t, &CofferReader::Read_char, 19>;
using Coffer_short = CofferValueHandler<int16_t, &CofferReader::Read_short, 4>;
using Coffer_ushort = CofferValueHandler<uint16_t, &CofferReader::Read_ushort, 5>;
using Coffer_int = CofferValueHandler<int32_t, &CofferReader::Read_int, 2>;
using Coffer_uint = CofferValueHandler<uint32_t, &CofferReader::Read_uint, 3>;
using Coffer_long = CofferValueHandler<int64_t, &CofferReader::Read_long, 7>;
using Coffer_ulong = CofferValueHandler<uint64_t, &CofferReader::Read_ulong, 20>;
using Coffer_float = CofferValueHandler<float, &CofferReader::Read_float, 6>;
using Coffer_double = CofferValueHandler<double, &CofferReader::Read_double, 8>;
using Coffer_decimal = CofferValueHandler<Transil::Decimal, &CofferReader::Read_decimal, 34>;
using Coffer_Vector2 = CofferValueHandler<VexilEngine::Vector2, &CofferReader::Read_Vector2, 10>;
using Coffer_Vector3 = CofferValueHandler<VexilEngine::Vector3, &CofferReader::Read_Vector3, 11>;
using Coffer_Vector4 = CofferValueHandler<VexilEngine::Vector4, &CofferReader::Read_Vector4, 12>;
using Coffer_Quaternion = CofferValueHandler<VexilEngine::Quaternion, &CofferReader::Read_Quaternion, 14>;
using Coffer_Color = CofferValueHandler<VexilEngine::Color, &CofferReader::Read_Color, 13>;
using Coffer_Color32 = CofferValueHandler<VexilEngine::Color32, &CofferReader::Read_Color32, 26>;
using Coffer_Rect = CofferValueHandler<VexilEngine::Rect, &CofferReader::Read_Rect, 29>;
using Coffer_Bounds = CofferValueHandler<VexilEngine::Bounds, &CofferReader::Read_Bounds, 30>;
using Coffer_Matrix4x4 = CofferValueHandler<VexilEngine::Matrix4x4, &CofferReader::Read_Matrix4x4, 32>;
using Coffer_BoneWeight = CofferValueHandler<VexilEngine::BoneWeight, &CofferReader::Read_BoneWeight, 33>;

// Every enumeration, as the hash of "System.Enum": only those over a 32-bit integer (and plain integers).
class Coffer_Enum : public CofferType {
public:
    Coffer_Enum() : CofferType(Transil::ClassOf<Transil::Enum>(), "System.Enum") { key = 32; }
    void Write(Transil::Object* data, CofferWriter& writer) override;
    Transil::Object* Read(CofferReader& reader) override;
};

class Coffer_string : public CofferType {
public:
    Coffer_string() : CofferType(Transil::ClassOf<Transil::String>(), "System.String") { key = 1; }
    void Write(Transil::Object* data, CofferWriter& writer) override;
    Transil::Object* Read(CofferReader& reader) override;
};

// A reference handler of an engine asset: a cast (null passes on to the typed write, which refuses it) and a
// read that makes a new asset.
template <class C, C* (CofferReader::*ReadAsset)(), uint8_t Key>
class CofferAssetHandler : public CofferType {
public:
    CofferAssetHandler() : CofferType(Transil::ClassOf<C>(), Transil::ClassOf<C>()->FullName()) { key = Key; }
    void Write(Transil::Object* data, CofferWriter& writer) override { writer.Write(Transil::Cast<C>(data)); }
    Transil::Object* Read(CofferReader& reader) override { return (reader.*ReadAsset)(); }
};

using Coffer_Texture2D = CofferAssetHandler<VexilEngine::Texture2D, &CofferReader::Read_Texture2D, 17>;
using Coffer_Mesh = CofferAssetHandler<VexilEngine::Mesh, &CofferReader::Read_Mesh, 15>;
using Coffer_Material = CofferAssetHandler<VexilEngine::Material, &CofferReader::Read_Material, 27>;
// The game's sprite handler: the sprite record, read back as a new sprite cut from a new texture.
using Coffer_Sprite = CofferAssetHandler<VexilEngine::Sprite, &CofferReader::Read_Sprite, 31>;

// A component handler: a read without a target makes a new game object holding the component.
template <class C, void (CofferReader::*ReadInto)(C*), uint8_t Key>
class CofferComponentHandler : public CofferType {
public:
    CofferComponentHandler() : CofferType(Transil::ClassOf<C>(), Transil::ClassOf<C>()->FullName()) { key = Key; }
    void Write(Transil::Object* data, CofferWriter& writer) override { writer.Write(Transil::Cast<C>(data)); }
    Transil::Object* Read(CofferReader& reader) override
    {
        C* component = GetOrCreate();
        (reader.*ReadInto)(component);
        return component;
    }
    void Read(CofferReader& reader, VexilEngine::Component* component) override
    {
        (reader.*ReadInto)(Transil::Cast<C>(component));
    }
    static C* GetOrCreate()
    {
        auto* owner = Transil::New<VexilEngine::GameObject>();
        if constexpr (std::is_same_v<C, VexilEngine::Transform>) {
            return owner->get_transform();
        } else {
            C* found = owner->GetComponent<C>();
            return found != nullptr ? found : owner->AddComponent<C>();
        }
    }
};

using Coffer_Transform = CofferComponentHandler<VexilEngine::Transform, &CofferReader::Read_Transform, 16>;
using Coffer_BoxCollider = CofferComponentHandler<VexilEngine::BoxCollider, &CofferReader::Read_BoxCollider, 22>;
using Coffer_CapsuleCollider =
    CofferComponentHandler<VexilEngine::CapsuleCollider, &CofferReader::Read_CapsuleCollider, 23>;
using Coffer_SphereCollider =
    CofferComponentHandler<VexilEngine::SphereCollider, &CofferReader::Read_SphereCollider, 21>;
using Coffer_MeshCollider = CofferComponentHandler<VexilEngine::MeshCollider, &CofferReader::Read_MeshCollider, 24>;
using Coffer_SkinnedMeshRenderer =
    CofferComponentHandler<VexilEngine::SkinnedMeshRenderer, &CofferReader::Read_SkinnedMeshRenderer, 34>;

}  // namespace Packages
