#pragma once
// Bitmap fonts: the glyph and kerning records, the run-time font (`sk2dFontData`: glyph lookup with glyph 0 for a
// missing code, kerning, platform variants resolved on first use, and the material text renderers draw with,
// its own copy or one borrowed from a sprite collection) and the source-side font asset (`sk2dFont`), of which
// only the defaults and the data upgrade exist at run time.
#include "Packages/SpriteToolkit/SpriteCollectionData.h"

#include "Runtime/ScriptingAPI/ScriptAttributes.h"

#include "Platform/Transil/Collections.h"
#include "Platform/Transil/HashCollections.h"

namespace SpriteToolkit {

struct sk2dFontChar : Transil::Object {
    TRANSIL_CLASS(sk2dFontChar);
    TRANSIL_DECLARE_FIELD(Vector3, p0);
    TRANSIL_DECLARE_FIELD(Vector3, p1);
    TRANSIL_DECLARE_FIELD(Vector3, uv0);
    TRANSIL_DECLARE_FIELD(Vector3, uv1);
    TRANSIL_DECLARE_FIELD(bool, flipped);
    TRANSIL_DECLARE_FIELD(Transil::Array<Vector2>*, gradientUv);
    TRANSIL_DECLARE_FIELD(float, advance);
    TRANSIL_DECLARE_FIELD(int32_t, channel);
};

struct sk2dFontKerning : Transil::Object {
    TRANSIL_CLASS(sk2dFontKerning);
    TRANSIL_DECLARE_FIELD(int32_t, c0);
    TRANSIL_DECLARE_FIELD(int32_t, c1);
    TRANSIL_DECLARE_FIELD(float, amount);
};

using FontCharDictionary = Transil::Dictionary<int32_t, sk2dFontChar*>;

struct sk2dFontData : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(sk2dFontData);
    static constexpr int32_t CURRENT_VERSION = 2;
    TRANSIL_DECLARE_FIELD(int32_t, version);
    TRANSIL_DECLARE_FIELD(float, lineHeight);
    TRANSIL_DECLARE_FIELD(Transil::Array<sk2dFontChar*>*, chars);
    TRANSIL_DECLARE_FIELD(Transil::List<int32_t>*, charDictKeys,
                          .Flags(Transil::kFieldPrivate).Attribute<VexilEngine::SerializeField>());
    TRANSIL_DECLARE_FIELD(Transil::List<sk2dFontChar*>*, charDictValues,
                          .Flags(Transil::kFieldPrivate).Attribute<VexilEngine::SerializeField>());
    TRANSIL_DECLARE_FIELD(Transil::Array<Transil::String*>*, fontPlatforms);
    TRANSIL_DECLARE_FIELD(Transil::Array<Transil::String*>*, fontPlatformGUIDs);
    TRANSIL_DECLARE_FIELD(sk2dFontData*, platformSpecificData,
                          .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(bool, hasPlatformData);
    TRANSIL_DECLARE_FIELD(bool, managedFont);
    TRANSIL_DECLARE_FIELD(bool, needMaterialInstance);
    TRANSIL_DECLARE_FIELD(bool, isPacked);
    TRANSIL_DECLARE_FIELD(bool, premultipliedAlpha);
    TRANSIL_DECLARE_FIELD(sk2dSpriteCollectionData*, spriteCollection);
    TRANSIL_DECLARE_FIELD(FontCharDictionary*, charDict, .Flags(Transil::kFieldPublic | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(bool, useDictionary);
    TRANSIL_DECLARE_FIELD(Transil::Array<sk2dFontKerning*>*, kerning);
    TRANSIL_DECLARE_FIELD(float, largestWidth);
    TRANSIL_DECLARE_FIELD(VexilEngine::Material*, material);
    TRANSIL_DECLARE_FIELD(VexilEngine::Material*, materialInst,
                          .Flags(Transil::kFieldPublic | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(VexilEngine::Texture2D*, gradientTexture);
    TRANSIL_DECLARE_FIELD(bool, textureGradients);
    TRANSIL_DECLARE_FIELD(int32_t, gradientCount);
    TRANSIL_DECLARE_FIELD(Vector2, texelSize);
    TRANSIL_DECLARE_FIELD(float, invOrthoSize);
    TRANSIL_DECLARE_FIELD(float, halfTargetHeight);

    void Ctor();
    // The font to draw with on this platform, initialised; null when a variant cannot be loaded.
    sk2dFontData* get_inst();
    void Init();
    void ResetPlatformData();
    void InitDictionary();
    void SetDictionary(FontCharDictionary* dictionary);
    void OnDestroy();

    // The glyph of `code` (replaced by 0 when the font lacks it); null when the font has not even glyph 0.
    sk2dFontChar* Glyph(int32_t& code);
    // The amount of the first kerning pair (a, b), 0 without one.
    float KerningAmount(int32_t a, int32_t b);
};

// The source-side font asset: authoring settings; at run time its defaults and `Upgrade`.
struct sk2dFont : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(sk2dFont);
    TRANSIL_DECLARE_FIELD(VexilEngine::TextAsset*, bmFont);
    TRANSIL_DECLARE_FIELD(VexilEngine::Material*, material);
    TRANSIL_DECLARE_FIELD(VexilEngine::Texture*, texture);
    TRANSIL_DECLARE_FIELD(VexilEngine::Texture2D*, gradientTexture);
    TRANSIL_DECLARE_FIELD(bool, dupeCaps);
    TRANSIL_DECLARE_FIELD(bool, flipTextureY);
    TRANSIL_DECLARE_FIELD(bool, proxyFont);
    TRANSIL_DECLARE_FIELD(bool, useSk2dCamera, .Flags(Transil::kFieldPrivate).Attribute<VexilEngine::SerializeField>());
    TRANSIL_DECLARE_FIELD(int32_t, targetHeight,
                          .Flags(Transil::kFieldPrivate).Attribute<VexilEngine::SerializeField>());
    TRANSIL_DECLARE_FIELD(float, targetOrthoSize,
                          .Flags(Transil::kFieldPrivate).Attribute<VexilEngine::SerializeField>());
    TRANSIL_DECLARE_FIELD(sk2dSpriteCollectionSize*, sizeDef);
    TRANSIL_DECLARE_FIELD(int32_t, gradientCount);
    TRANSIL_DECLARE_FIELD(bool, manageMaterial);
    TRANSIL_DECLARE_FIELD(bool, loadable);
    TRANSIL_DECLARE_FIELD(int32_t, charPadX);
    TRANSIL_DECLARE_FIELD(sk2dFontData*, data);
    TRANSIL_DECLARE_FIELD(int32_t, version);

    static int32_t CURRENT_VERSION;

    void Ctor();
    void Upgrade();
};

}  // namespace SpriteToolkit
