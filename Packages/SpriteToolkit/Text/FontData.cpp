/*
 * Resolves a run-time font to the variant and material text is drawn with, and looks up its glyphs
 * and kerning. get_inst picks the font itself or a platform variant, lets Init choose the
 * material, and keeps the result in platformSpecificData for later calls until ResetPlatformData
 * drops it. Glyph reads either an array or a dictionary, which InitDictionary builds on first use
 * from the two lists SetDictionary writes. For sk2dFont there are only defaults and a one-time
 * conversion of its size settings.
 */
#include "Packages/SpriteToolkit/Text/FontData.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"

#include "Platform/Transil/CoreClasses.h"
#include "Platform/Transil/String.h"

#include <string>

using namespace VexilEngine;

namespace SpriteToolkit {

namespace {
constexpr int32_t kFontDontSave = 52;
}  // namespace

int32_t sk2dFont::CURRENT_VERSION = 1;

void sk2dFontData::Ctor()
{
    gradientCount = 1;
    invOrthoSize = 1.0f;
    halfTargetHeight = 1.0f;
}

sk2dFontData* sk2dFontData::get_inst()
{
    // Both must be alive: when the material has been destroyed or reset, the font is resolved
    // again.
    if (Alive(platformSpecificData) && Alive(platformSpecificData->materialInst))
        return platformSpecificData;
    if (hasPlatformData) {
        Transil::String* platform = sk2dSystem::get_CurrentPlatform();
        Transil::String* guid = Transil::String::New("");
        int32_t count = Transil::ArrayBase::LengthOf(fontPlatforms);
        for (int32_t i = 0; i < count; ++i) {
            if (Transil::String::Equals((*fontPlatforms)[i], platform)) {
                // The two arrays run in parallel. With platforms "1x", "2x" and GUIDs "a", "b",
                // the platform "2x" gives "b"; an unlisted "4x", or a match beyond the end of the
                // GUIDs, falls back to the first one, "a".
                if (i < Transil::ArrayBase::LengthOf(fontPlatformGUIDs))
                    guid = (*fontPlatformGUIDs)[i];
                break;
            }
        }
        if (Transil::String::IsNullOrEmpty(guid) && Transil::ArrayBase::LengthOf(fontPlatformGUIDs) > 0)
            guid = (*fontPlatformGUIDs)[0];
        platformSpecificData = sk2dSystem::LoadResourceByGUID<sk2dFontData>(guid);
    } else {
        platformSpecificData = this;
    }
    // A variant that cannot be loaded leaves the font unusable: nothing draws with it.
    if (!Alive(platformSpecificData))
        return nullptr;
    // Runs on the resolved font, so with a variant it is the variant's materialInst that is set
    // and not this one's.
    platformSpecificData->Init();
    return platformSpecificData;
}

void sk2dFontData::Init()
{
    // Without need of an instance the shared material is used directly, and OnDestroy must leave
    // it alone.
    if (!needMaterialInstance) {
        materialInst = material;
        return;
    }
    if (Alive(spriteCollection)) {
        sk2dSpriteCollectionData* collection = spriteCollection->get_inst();
        int32_t count = Transil::ArrayBase::LengthOf(collection->materials);
        for (int32_t i = 0; i < count; ++i) {
            // The position in `materials` is also the position of the instance in `materialInsts`,
            // so the font draws with the same instance as the collection's sprites.
            if (Object::CompareBaseObjects((*collection->materials)[i], material)) {
                if (i < Transil::ArrayBase::LengthOf(collection->materialInsts))
                    materialInst = (*collection->materialInsts)[i];
                return;
            }
        }
        if (!Alive(materialInst))
            Debug::LogError(
                Transil::String::New("Fatal error - font from sprite collection is has an invalid material"));
        return;
    }
    // A copy of its own, so that changes to it do not reach the shared material. OnDestroy
    // destroys it.
    materialInst = Alive(material) ? Object::Instantiate<Material>(material) : nullptr;
    if (Alive(materialInst))
        materialInst->set_hideFlags(kFontDontSave);
}

// Drops references without destroying anything. A font without variants keeps itself in
// platformSpecificData, but the cleared materialInst is enough to make get_inst run Init again.
void sk2dFontData::ResetPlatformData()
{
    if (hasPlatformData && platformSpecificData != nullptr)
        platformSpecificData = nullptr;
    materialInst = nullptr;
}

void sk2dFontData::InitDictionary()
{
    if (!useDictionary || charDict != nullptr)
        return;
    // Null lists count as empty, so charDict ends up as an empty dictionary and is not rebuilt at
    // each lookup.
    int32_t count = charDictKeys == nullptr ? 0 : charDictKeys->get_Count();
    int32_t values = charDictValues == nullptr ? 0 : charDictValues->get_Count();
    charDict = FontCharDictionary::New(count);
    // Stored lists of unequal length keep the pairs both have.
    for (int32_t i = 0; i < count && i < values; ++i)
        charDict->set_Item(charDictKeys->get_Item(i), charDictValues->get_Item(i));
}

// Writes only the stored lists; a charDict that is already built stays as it is.
void sk2dFontData::SetDictionary(FontCharDictionary* dictionary)
{
    charDictKeys = Transil::List<int32_t>::New();
    charDictValues = Transil::List<sk2dFontChar*>::New();
    for (auto item : *Transil::CheckNull(dictionary)) {
        charDictKeys->Add(item.get_Key());
        charDictValues->Add(item.get_Value());
    }
}

void sk2dFontData::OnDestroy()
{
    // The same conditions under which Init makes a copy. A material borrowed from a collection or
    // shared as an asset has other users and must survive.
    if (needMaterialInstance && !Alive(spriteCollection) && Alive(materialInst))
        Object::DestroyImmediate(materialInst);
}

// `code` is passed by reference so that the caller learns of the substitution and can go on with
// the code really used. With 128 entries in `chars`, code 200 becomes 0 and returns entry 0.
sk2dFontChar* sk2dFontData::Glyph(int32_t& code)
{
    if (useDictionary) {
        InitDictionary();
        sk2dFontChar* glyph = nullptr;
        if (charDict != nullptr && charDict->TryGetValue(code, glyph))
            return glyph;
        code = 0;
        return charDict != nullptr && charDict->TryGetValue(0, glyph) ? glyph : nullptr;
    }
    int32_t count = Transil::ArrayBase::LengthOf(chars);
    if (code < 0 || code >= count)
        code = 0;
    return count > 0 ? (*chars)[code] : nullptr;
}

// The order of the pair counts: an entry for (a, b) does not serve (b, a). The search is linear,
// and null entries are skipped.
float sk2dFontData::KerningAmount(int32_t a, int32_t b)
{
    int32_t count = Transil::ArrayBase::LengthOf(kerning);
    for (int32_t i = 0; i < count; ++i) {
        sk2dFontKerning* pair = (*kerning)[i];
        if (pair != nullptr && pair->c0 == a && pair->c1 == b)
            return pair->amount;
    }
    return 0.0f;
}

void sk2dFont::Ctor()
{
    targetHeight = 640;
    targetOrthoSize = 1.0f;
    sizeDef = sk2dSpriteCollectionSize::PixelsPerMeter(100.0f);
    gradientCount = 1;
}

void sk2dFont::Upgrade()
{
    if (version >= CURRENT_VERSION)
        return;
    Debug::Log(Transil::String::New(
        ("Font '" + Transil::String::ToUtf8(get_name()) + "' - Upgraded from version " + std::to_string(version))
            .c_str()));
    // Version 0 kept its size in separate fields. With useSk2dCamera they become one pixel per
    // meter; otherwise they are carried over as an explicit size, so the defaults give orthoSize 1
    // and height 640.
    if (version == 0) {
        if (sizeDef == nullptr)
            sizeDef = Transil::New<sk2dSpriteCollectionSize>();
        if (useSk2dCamera) {
            sizeDef->type = CollectionSizeType::PixelsPerMeter;
            sizeDef->pixelsPerMeter = 1.0f;
        } else {
            sizeDef->type = CollectionSizeType::Explicit;
            sizeDef->orthoSize = targetOrthoSize;
            sizeDef->height = float(targetHeight);
        }
    }
    // Set last, since the log line and the step above read the old version. A second call then
    // returns at once.
    version = CURRENT_VERSION;
}

// Registers a public, serializable class directly under Object. The braces after each use are its
// registration body, empty because these records have no methods to list.
#define SK2D_FONT_RECORD(T, NAME)                                                                       \
    TRANSIL_DEFINE_RECORD(T, "", NAME, "Packages", &Transil::ParentClassOf<Transil::Object>, Reference, \
                          Transil::kClassPublic | Transil::kClassSerializable)

SK2D_FONT_RECORD(sk2dFontChar, "sk2dFontChar") {}
SK2D_FONT_RECORD(sk2dFontKerning, "sk2dFontKerning") {}

// Glyph and KerningAmount have no entry here; they are plain C++ calls.
TRANSIL_DEFINE_CLASS(sk2dFontData, "", "sk2dFontData", "Packages", VexilEngine::TransilBehaviour)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(get_inst);
    TRANSIL_METHOD(Init);
    TRANSIL_METHOD(ResetPlatformData);
    TRANSIL_METHOD(InitDictionary);
    TRANSIL_METHOD(SetDictionary);
    TRANSIL_METHOD(OnDestroy);
}

TRANSIL_DEFINE_CLASS(sk2dFont, "", "sk2dFont", "Packages", VexilEngine::TransilBehaviour)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(Upgrade);
}

}  // namespace SpriteToolkit
