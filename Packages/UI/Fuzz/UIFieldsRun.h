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

namespace VexilEngine::UI::Fuzz {

// The input read in order; past its end every value is 0.
struct FieldBytes {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    template <class T>
    T Next()
    {
        T value{};
        const size_t take = at < size ? std::min(sizeof(T), size - at) : 0;
        if (take > 0)
            std::memcpy(&value, data + at, take);
        at += sizeof(T);
        return value;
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

// The canvas's root and a readable texture of at least 1 x 1 pixels.
inline bool RunStoredFields(Transform* canvasRoot, Texture2D* texture, const uint8_t* data, size_t size)
{
    constexpr int32_t kLimit = CanvasRenderer::kMaxVertices;
    FieldBytes in{data, size};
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

}  // namespace VexilEngine::UI::Fuzz
