/*
 * Declares two ways to get sprites without a prepared asset: static builders that return a new
 * collection, and a component that owns one such collection and shows it through a sprite on its
 * own object. Pixel rectangles and anchors count y downwards from the top of the texture, while
 * the resulting quad positions count y upwards from the anchor. The component keeps its settings
 * in fields, builds the collection from them, and gives it up again on Clear.
 */
#pragma once
// Sprite collections built while the game runs: SpriteCollectionGenerator (script namespace
// "sk2dRuntime") turns a texture and pixel rectangles, or a line-oriented sheet description, into a transient
// collection of one quad definition per rectangle; sk2dSpriteFromTexture shows a whole texture as one sprite.
#include "Packages/SpriteToolkit/BaseSprite.h"

namespace SpriteToolkit {

// A 64 x 32 region with anchor (32, 16) at 100 pixels per metre becomes a quad from (-0.32, -0.16)
// to (0.32, 0.16).
struct SpriteCollectionGenerator : Transil::Object {
    TRANSIL_CLASS(SpriteCollectionGenerator);

    // One sprite named "Unnamed".
    static sk2dSpriteCollectionData* CreateFromTextureRegion(VexilEngine::Texture* texture,
                                                             sk2dSpriteCollectionSize* size, VexilEngine::Rect region,
                                                             Vector2 anchor);
    // Names, regions and anchors belong together by index, so the three arrays need the same
    // length.
    static sk2dSpriteCollectionData* CreateFromTextureRegions(VexilEngine::Texture* texture,
                                                              sk2dSpriteCollectionSize* size,
                                                              Transil::Array<Transil::String*>* names,
                                                              Transil::Array<VexilEngine::Rect>* regions,
                                                              Transil::Array<Vector2>* anchors);
    static sk2dSpriteCollectionData* CreateFromTextureFull(
        VexilEngine::Texture* texture, sk2dSpriteCollectionSize* size, Vector2 textureDimensions,
        Transil::Array<Transil::String*>* names, Transil::Array<VexilEngine::Rect>* regions,
        Transil::Array<VexilEngine::Rect>* trimRects, Transil::Array<Vector2>* anchors, Transil::Array<bool>* rotated);
    // The builder: trimRects, rotated and parentObject may be null.
    static sk2dSpriteCollectionData* CreateFromTexture(
        VexilEngine::GameObject* parentObject, VexilEngine::Texture* texture, sk2dSpriteCollectionSize* size,
        Vector2 textureDimensions, Transil::Array<Transil::String*>* names, Transil::Array<VexilEngine::Rect>* regions,
        Transil::Array<VexilEngine::Rect>* trimRects, Transil::Array<Vector2>* anchors, Transil::Array<bool>* rotated);
    // For a rotated frame the trim is given in upright size: a region 32 wide and 64 high goes
    // with a trim 64 wide and 32 high.
    static sk2dSpriteDefinition* CreateDefinitionForRegionInTexture(Transil::String* name, Vector2 textureDimensions,
                                                                    float scale, VexilEngine::Rect uvRegion,
                                                                    VexilEngine::Rect trimRect, Vector2 anchor,
                                                                    bool rotated);
    // A frame without a trim line is anchored at its middle, rounded down to whole pixels: 33 x 7
    // gives (16, 3).
    static sk2dSpriteCollectionData* CreateFromTexturePacker(sk2dSpriteCollectionSize* spriteCollectionSize,
                                                             Transil::String* texturePackerFileContents,
                                                             VexilEngine::Texture* texture);
};

struct sk2dSpriteFromTexture : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(sk2dSpriteFromTexture);
    TRANSIL_DECLARE_FIELD(VexilEngine::Texture*, texture);
    TRANSIL_DECLARE_FIELD(sk2dSpriteCollectionSize*, spriteCollectionSize);
    TRANSIL_DECLARE_FIELD(Anchor, anchor);
    // Not serialized, so it has to be built again after a load, whereas the link in _sprite is
    // saved.
    TRANSIL_DECLARE_FIELD(sk2dSpriteCollectionData*, spriteCollection,
                          .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(sk2dBaseSprite*, _sprite,
                          .Flags(Transil::kFieldPrivate).Attribute<VexilEngine::SerializeField>());

    void Ctor();
    sk2dBaseSprite* get_Sprite();
    void Create(sk2dSpriteCollectionSize* size, VexilEngine::Texture* tex, Anchor anchorPoint);
    // Tests whether the object is alive and not just the pointer, so a destroyed collection reads
    // as false.
    bool get_HasSpriteCollection() { return VexilEngine::Object::op_Implicit(spriteCollection); }
    void Awake();
    void ForceBuild();
    void Clear() { DestroyInternal(); }
    void OnDestroy();

private:
    void DestroyInternal();
};

}  // namespace SpriteToolkit
