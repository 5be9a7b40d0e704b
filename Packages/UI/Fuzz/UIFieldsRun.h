#pragma once
// The stored-fields run of the UI fuzz target (UIFieldsFuzzer.cpp), shared with its test: the input bytes become the
// serialized fields of an Image (its sprite's rectangle, borders and pixels per unit too), a Shadow or an Outline, a
// Mask and a RawImage under the given canvas (enumerations as 32-bit integers, numbers as their raw bits, flags as
// bytes); the components load them (OnAfterDeserialize), fill their vertices, rebuild, and the image answers an
// alpha test. False when a graphic's own vertex list exceeds the canvas's 65535-vertex limit.
#include "Packages/UI/Graphics/Image.h"
#include "Packages/UI/Graphics/Mask.h"
#include "Packages/UI/Graphics/RawImage.h"
#include "Packages/UI/Graphics/VertexEffects.h"

#include "Runtime/ScriptingAPI/SpriteAPI.h"
#include "Runtime/ScriptingAPI/TextureAPI.h"
#include "Runtime/ScriptingAPI/UIAPI.h"

#include "Platform/Transil/String.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

namespace VexilEngine::UI::Fuzz {

// Where one field lies in an input, and what kind of number it is (the seed writer sets it to its extremes).
struct FieldSpot {
    size_t at;
    size_t size;
    bool floating;
    bool isSigned;
};

// The input read in order; past its end every value is 0. With `fields` set, every value read is recorded there;
// with `made` set too, the input is made as it is read: each value is a plain one of its kind (PlainFieldValue),
// appended to `made`.
struct FieldBytes {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    std::vector<FieldSpot>* fields = nullptr;
    std::vector<uint8_t>* made = nullptr;
    template <class T>
    T Next()
    {
        T value{};
        if (made != nullptr) {
            value = PlainFieldValue<T>();
            const auto* bytes = reinterpret_cast<const uint8_t*>(&value);
            made->insert(made->end(), bytes, bytes + sizeof(T));
        } else {
            const size_t take = at < size ? std::min(sizeof(T), size - at) : 0;
            if (take > 0)
                std::memcpy(&value, data + at, take);
        }
        if (fields != nullptr)
            fields->push_back({at, sizeof(T), std::is_floating_point_v<T>, std::is_signed_v<T>});
        at += sizeof(T);
        return value;
    }
    // A value that makes the runs do their plain work: rectangles of 64 units, texts of 12 wide letters (they
    // wrap), enumerations at their first value, flags set.
    template <class T>
    static T PlainFieldValue()
    {
        if constexpr (std::is_floating_point_v<T>)
            return T(64);
        else if constexpr (std::is_same_v<T, char16_t>)
            return u'W';
        else if constexpr (std::is_same_v<T, uint16_t>)
            return 12;
        else if constexpr (std::is_same_v<T, uint8_t>)
            return 1;
        else
            return T(0);
    }
    bool Flag() { return (Next<uint8_t>() & 1) != 0; }
    Vector2 Pair() { return Vector2{Next<float>(), Next<float>()}; }
};

inline GameObject* MakeFuzzRect(const char* name, Transform* parent, Vector2 size, Vector2 pivot)
{
    auto* go = Transil::New<GameObject>(Transil::String::New(name));
    go->AddComponent<RectTransform>();
    auto* rect = Transil::Cast<RectTransform>(go->get_transform());
    rect->SetParent(parent, false);
    rect->set_sizeDelta(size);
    rect->set_pivot(pivot);
    return go;
}

// The canvas's root and a readable texture of at least 1 x 1 pixels; the fields are read from `in` onwards.
inline bool RunStoredFields(Transform* canvasRoot, Texture2D* texture, FieldBytes& in)
{
    constexpr int32_t kLimit = CanvasRenderer::kMaxVertices;
    bool ok = true;

    // The sprite: a rectangle inside the texture, borders and pixels per unit as stored.
    const int32_t tw = texture->get_width(), th = texture->get_height();
    const int32_t sx = int32_t(in.Next<uint16_t>() % uint32_t(tw)), sy = int32_t(in.Next<uint16_t>() % uint32_t(th));
    const int32_t sw = 1 + int32_t(in.Next<uint16_t>() % uint32_t(tw - sx));
    const int32_t sh = 1 + int32_t(in.Next<uint16_t>() % uint32_t(th - sy));
    Rect spriteRect{float(sx), float(sy), float(sw), float(sh)};
    Vector4 border{in.Next<float>(), in.Next<float>(), in.Next<float>(), in.Next<float>()};
    Vector2 spritePivot{0.5f, 0.5f};
    const float pixelsPerUnit = in.Next<float>();
    Sprite* sprite = Sprite::INTERNAL_CALL_Create(texture, &spriteRect, &spritePivot, pixelsPerUnit, 0,
                                                  Sprite::kMeshTypeTight, &border);

    GameObject* imageObject = MakeFuzzRect("Image", canvasRoot, in.Pair(), in.Pair());
    auto* image = imageObject->AddComponent<Image>();
    image->m_Sprite = sprite;
    image->m_Type = Image::Type(in.Next<int32_t>());
    image->m_FillMethod = Image::FillMethod(in.Next<int32_t>());
    image->m_FillAmount = in.Next<float>();
    image->m_FillOrigin = in.Next<int32_t>();
    image->m_FillClockwise = in.Flag();
    image->m_PreserveAspect = in.Flag();
    image->m_FillCenter = in.Flag();
    image->OnAfterDeserialize();

    Shadow* shadow = in.Flag() ? imageObject->AddComponent<Outline>() : imageObject->AddComponent<Shadow>();
    shadow->m_EffectDistance = in.Pair();
    shadow->m_EffectColor = Color{in.Next<float>(), in.Next<float>(), in.Next<float>(), in.Next<float>()};
    shadow->m_UseGraphicAlpha = in.Flag();
    shadow->OnAfterDeserialize();
    auto* mask = imageObject->AddComponent<Mask>();
    mask->m_ShowMaskGraphic = in.Flag();

    GameObject* rawObject = MakeFuzzRect("Raw", imageObject->get_transform(), in.Pair(), in.Pair());
    auto* raw = rawObject->AddComponent<RawImage>();
    raw->m_Texture = texture;
    raw->m_UVRect = Rect{in.Next<float>(), in.Next<float>(), in.Next<float>(), in.Next<float>()};

    for (Graphic* graphic : {static_cast<Graphic*>(image), static_cast<Graphic*>(raw)}) {
        VertexList* own = VertexList::New();
        graphic->OnFillVBO(own);
        if (own->Count() > kLimit)
            ok = false;
        graphic->UpdateGeometry();
        graphic->UpdateMaterial();
    }
    image->m_EventAlphaThreshold = in.Next<float>();
    image->IsRaycastLocationValid(in.Pair(), nullptr);

    VexilEngine::Object::DestroyImmediate(imageObject);
    if (sprite != nullptr)
        VexilEngine::Object::DestroyImmediate(sprite);
    return ok;
}

inline bool RunStoredFields(Transform* canvasRoot, Texture2D* texture, const uint8_t* data, size_t size)
{
    FieldBytes in{data, size};
    return RunStoredFields(canvasRoot, texture, in);
}

}  // namespace VexilEngine::UI::Fuzz
