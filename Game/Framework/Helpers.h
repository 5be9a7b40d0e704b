#pragma once
// The small services the game's screens and the run share. Helpers: coroutine timers, the colour, gradient and
// sprite-name tables of currencies, rarities, tile types and elements, even spacing. ExtensionMethods: one-line
// conveniences on vectors, colours, transforms and text meshes. Both are stateless apart from the gradients.
#include "Game/Framework/GameEnums.h"

#include "Packages/DistanceFieldText/SdfTextRecords.h"

#include "Platform/Transil/Collections.h"
#include "Platform/Transil/Coroutine.h"
#include "Platform/Transil/Delegate.h"
#include "Runtime/ScriptingAPI/ColorTypes.h"
#include "Runtime/ScriptingAPI/EngineObjects.h"

namespace SdfText {
struct SdfTextMesh;
}
namespace VexilEngine {
struct Camera;
}

namespace Game {

struct Helpers {
    // The text gradients: one colour for both top corners, one for both bottom corners.
    static const SdfText::VertexGradient GoldGradient, DustGradient, ThoughtGradient, PowerGradient;
    static const SdfText::VertexGradient CommonGradient, UncommonGradient, RareGradient, EpicGradient, RelicGradient;

    // Waits p seconds of scaled game time, then calls back.
    static Transil::Enumerator CallThisMethodInSeconds(Transil::Action<>* callback, float p);
    // Waits frameDelay frames, then calls back; frameDelay <= 0 calls back at once, in the starting frame.
    static Transil::Enumerator CallThisMethodInFrames(Transil::Action<>* callback, int32_t frameDelay);
    // Waits, a frame at a time, until seconds of real time have passed; always at least one frame.
    static Transil::Enumerator WaitForRealSeconds(float seconds);

    // The lookups: a value outside the listed ones raises ArgumentOutOfRangeException naming the parameter.
    static Transil::String* GetSpriteForTileType(TileType ofType);
    static Transil::String* GetSpriteFor(CurrencyType currencyType);
    static Transil::String* GetIconForCurrency(CurrencyType currencyType);
    static SdfText::VertexGradient GetGradientForCurrency(CurrencyType currencyType);
    static SdfText::VertexGradient GetGradientForRarity(LootRarity rarity);
    static VexilEngine::Color GetTileFrontColor(TileType tileType);
    static VexilEngine::Color GetTileBackColor(TileType tileType);
    static VexilEngine::Color GetColorForElement(Element e);
    // Green up to 80, red from 240, through yellow along the hue circle between.
    static VexilEngine::Color GetColorForDifficulty(int32_t intDiffo);

    // A bounce, a vertical swell and, when asked, a flash (one that returns to the text's colour, or not).
    static void SwellText(SdfText::SdfTextMesh* amountMesh, bool inverse, bool flash, bool returnToHome);
    // One green (red when inverse) flash.
    static void FlashText(SdfText::SdfTextMesh* amountMesh, bool inverse);
    // A shorter flash, then a second one back to the colour the text had at the call.
    static void FlashTextWithReturn(SdfText::SdfTextMesh* amountMesh, bool inverse);

    // n values centred in n equal steps from min to max; a jitter draw after each value shifts every later one.
    static Transil::List<float>* EvenSpacing(float minBound, float maxBound, int32_t subDivisions, float jitter);
};

struct ExtensionMethods {
    // (x, y, layer): a point on one of the depth layers.
    static VexilEngine::Vector3 OnLayer(VexilEngine::Vector3 vector, float layer)
    {
        return {vector.x, vector.y, layer};
    }
    // Nearer the camera by z.
    static VexilEngine::Vector3 FurtherForwardBy(VexilEngine::Vector3 vector, float z)
    {
        return {vector.x, vector.y, vector.z - z};
    }
    static VexilEngine::Color WithA(VexilEngine::Color col, float alpha) { return {col.r, col.g, col.b, alpha}; }
    static void SetText(SdfText::SdfTextMesh* textMesh, Transil::String* text);
    static void SetTextInt(SdfText::SdfTextMesh* textMesh, int32_t text);
    static void SetTextFloat(SdfText::SdfTextMesh* textMesh, float text);
    static void SetX(VexilEngine::Transform* trans, float value);
    static void SetY(VexilEngine::Transform* trans, float value);
    static void SetZ(VexilEngine::Transform* trans, float value);
    static void SetLocalX(VexilEngine::Transform* trans, float value);
    static void SetLocalY(VexilEngine::Transform* trans, float value);
    static void SetLocalZ(VexilEngine::Transform* trans, float value);
    // "X:x ; Y:y ; Z:z".
    static Transil::String* ToBetterString(VexilEngine::Vector3 vec);
};

// The camera that draws the layer: the enabled one of the highest depth whose culling mask holds it (with
// orthographicOnly, the orthographic ones alone); null when none does.
VexilEngine::Camera* CameraDrawingLayer(int32_t layer, bool orthographicOnly);

// Where the camera's view starts and ends across, in world x, at the depth of the point: the left and right
// edges of its screen there.
struct ViewSpan {
    float left = 0.0f;
    float right = 0.0f;
};
ViewSpan CameraViewSpanAt(VexilEngine::Camera* camera, VexilEngine::Vector3 at);

}  // namespace Game
