/*
 * Builds sprite collections at run time from a texture and pixel rectangles. The shorter creation
 * calls and the sheet description reader fill in or convert their arguments and end in
 * CreateFromTexture, which makes the collection component and its single material and has
 * CreateDefinitionForRegionInTexture turn each rectangle into a textured quad. Rectangles count y
 * downwards from the top, while positions and texture coordinates count it upwards, so the quad
 * code flips it. The component sk2dSpriteFromTexture uses the same path to show one whole texture
 * as a sprite. It keeps the collection on a holder object of its own and destroys the previous
 * holder and material before it builds again.
 */
#include "Packages/SpriteToolkit/RuntimeCollections.h"

#include "Packages/SpriteToolkit/SheetDescription.h"
#include "Packages/SpriteToolkit/Sprite.h"
#include "Packages/SpriteToolkit/SpriteGeomGen.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"
#include "Runtime/ScriptingAPI/InputClasses.h"

using namespace VexilEngine;

namespace SpriteToolkit {

namespace {
Transil::String* CollectionGenStr(const char* text) { return Transil::String::New(text); }
}  // namespace

// A single sprite is the many-region case with arrays of length one; the definition is named
// "Unnamed".
sk2dSpriteCollectionData* SpriteCollectionGenerator::CreateFromTextureRegion(Texture* texture,
                                                                             sk2dSpriteCollectionSize* size,
                                                                             Rect region, Vector2 anchor)
{
    auto* names = Transil::Array<Transil::String*>::New(1);
    (*names)[0] = CollectionGenStr("Unnamed");
    auto* regions = Transil::Array<Rect>::New(1);
    (*regions)[0] = region;
    auto* anchors = Transil::Array<Vector2>::New(1);
    (*anchors)[0] = anchor;
    return CreateFromTextureRegions(texture, size, names, regions, anchors);
}

// Takes the sheet size from the texture itself, so the regions must be in the pixels of the
// texture as loaded. It passes no trim rectangles and no rotations: every sprite is upright and
// untrimmed.
sk2dSpriteCollectionData* SpriteCollectionGenerator::CreateFromTextureRegions(Texture* texture,
                                                                              sk2dSpriteCollectionSize* size,
                                                                              Transil::Array<Transil::String*>* names,
                                                                              Transil::Array<Rect>* regions,
                                                                              Transil::Array<Vector2>* anchors)
{
    Texture* t = Transil::CheckNull(texture);
    Vector2 dimensions{float(t->get_width()), float(t->get_height())};
    return CreateFromTextureFull(texture, size, dimensions, names, regions, nullptr, anchors, nullptr);
}

// The caller states the sheet size here. Texture coordinates are ratios to that size, so regions
// may be given in other pixels than those of the loaded texture.
sk2dSpriteCollectionData* SpriteCollectionGenerator::CreateFromTextureFull(
    Texture* texture, sk2dSpriteCollectionSize* size, Vector2 textureDimensions,
    Transil::Array<Transil::String*>* names, Transil::Array<Rect>* regions, Transil::Array<Rect>* trimRects,
    Transil::Array<Vector2>* anchors, Transil::Array<bool>* rotated)
{
    return CreateFromTexture(nullptr, texture, size, textureDimensions, names, regions, trimRects, anchors, rotated);
}

// The length of regions sets the number of sprites. The other arrays run parallel to it: names and
// anchors are required with an entry for each region, while trimRects and rotated may be null. An
// empty regions array gives a collection without definitions.
sk2dSpriteCollectionData* SpriteCollectionGenerator::CreateFromTexture(
    GameObject* parentObject, Texture* texture, sk2dSpriteCollectionSize* size, Vector2 textureDimensions,
    Transil::Array<Transil::String*>* names, Transil::Array<Rect>* regions, Transil::Array<Rect>* trimRects,
    Transil::Array<Vector2>* anchors, Transil::Array<bool>* rotated)
{
    // With a live parent the component is added to that object, so the caller controls its
    // lifetime. Otherwise a new object is made, which the caller reaches through the returned
    // collection.
    GameObject* holder =
        Alive(parentObject) ? parentObject : Transil::New<GameObject>(CollectionGenStr("SpriteCollection"));
    auto* collection = holder->AddComponent<sk2dSpriteCollectionData>();
    collection->set_Transient(true);
    collection->version = 3;
    size = Transil::CheckNull(size);
    // An explicit ortho size of 5 gives 0.2; a size in pixels per metre uses the fixed 2.
    collection->invOrthoSize =
        size->type == CollectionSizeType::PixelsPerMeter ? 2.0f : 1.0f / size->orthoSize;  // as the Part gives
    collection->halfTargetHeight = size->get_TargetHeight() * 0.5f;
    collection->premultipliedAlpha = false;

    // Allocation and construction are separate steps: NewObject makes the script object,
    // CtorShader then runs the constructor that takes a shader. The texture can be set only after
    // that.
    auto* material = static_cast<Material*>(Transil::NewObject(Material::StaticClass()));
    material->CtorShader(Shader::Find(CollectionGenStr("sk2d/BlendVertexColor")));
    material->set_mainTexture(texture);
    collection->material = material;
    // The arrays of one entry hold the same material and texture as the single fields, for code
    // that looks them up by index.
    collection->materials = Transil::Array<Material*>::New(1);
    (*collection->materials)[0] = material;
    collection->textures = Transil::Array<Texture*>::New(1);
    (*collection->textures)[0] = texture;
    collection->buildKey = Random::Range(0, 2147483647);

    // World units per pixel: the visible height, twice the ortho size, divided by the target
    // height. Ortho size 5 and height 320 give 10 / 320 = 0.03125, so a region 32 pixels wide
    // becomes one unit wide.
    float scale = 2.0f * size->get_OrthoSize() / size->get_TargetHeight();
    int32_t count = Transil::CheckNull(regions)->Length();
    collection->spriteDefinitions = Transil::Array<sk2dSpriteDefinition*>::New(count);
    for (int32_t i = 0; i < count; ++i) {
        bool turned = rotated != nullptr ? (*rotated)[i] : false;
        Rect region = (*regions)[i];
        Rect trim;
        // Without trim rectangles the trim is the whole sprite, measured upright. A turned region
        // lies on its side in the sheet, so width and height swap: a region 10 wide and 20 high
        // gives a trim 20 wide and 10 high.
        if (trimRects != nullptr)
            trim = (*trimRects)[i];
        else if (turned)
            trim.Set(0.0f, 0.0f, region.get_height(), region.get_width());
        else
            trim.Set(0.0f, 0.0f, region.get_width(), region.get_height());
        (*collection->spriteDefinitions)[i] =
            CreateDefinitionForRegionInTexture((*Transil::CheckNull(names))[i], textureDimensions, scale, region, trim,
                                               (*Transil::CheckNull(anchors))[i], turned);
    }
    // The quad builder knows nothing of materials and leaves the field unset. All definitions
    // share the collection's one material, so destroying it affects each of them.
    for (sk2dSpriteDefinition* definition : *collection->spriteDefinitions)
        definition->material = collection->material;
    return collection;
}

// Turns one pixel rectangle into a quad of four corners with the anchor at the origin. uvRegion
// says where the pixels lie in the sheet; trimRect and anchor say where they lie in the upright
// sprite, in pixels from its top left corner. The result has no material yet.
sk2dSpriteDefinition* SpriteCollectionGenerator::CreateDefinitionForRegionInTexture(Transil::String* name,
                                                                                    Vector2 textureDimensions,
                                                                                    float scale, Rect uvRegion,
                                                                                    Rect trimRect, Vector2 anchor,
                                                                                    bool rotated)
{
    const float w = textureDimensions.x, h = textureDimensions.y, s = scale;
    const float rx = uvRegion.get_x(), ry = uvRegion.get_y(), rw = uvRegion.get_width(), rh = uvRegion.get_height();
    auto* d = Transil::New<sk2dSpriteDefinition>();
    d->flipped = rotated ? FlipMode::TPackerCW : FlipMode::None;
    d->extractRegion = false;
    d->name = name;
    d->colliderType = ColliderType::Unset;

    const float e = 0.001f;
    // Rows count from the top of the sheet, v from the bottom, hence the 1 minus. In a sheet 256
    // high, a region at y 0 with height 64 runs from about v 0.75 at its bottom edge to about 1 at
    // its top.
    const float uL = (rx + e) / w, vB = 1.0f - (ry + rh + e) / h;
    const float uR = (rx + rw - e) / w, vT = 1.0f - (ry - e) / h;

    // Moves the quad so that the anchor lands on the origin. For a 32 by 32 sprite with trim
    // offset 0 and anchor (16, 16) this gives (-16, 16); the quad hangs down from y 0, so it ends
    // up between -16 and 16 on both axes.
    float ox = trimRect.get_x() - anchor.x, oy = anchor.y - trimRect.get_y();
    // An upright quad extends down from oy, a turned one extends up from it by rw. Subtracting rw
    // puts the turned quad's top edge at oy too. It must happen before the scaling below, since rw
    // is in pixels.
    if (rotated)
        oy -= rw;
    ox *= s;
    oy *= s;
    // p0 is the lower left and p1 the upper right corner, with the top edge at y 0.
    const Vector3 p0{0.0f, -rh * s, 0.0f};
    const Vector3 p1{p0.x + rw * s, p0.y + rh * s, 0.0f};

    d->positions = Transil::Array<Vector3>::New(4);
    d->uvs = Transil::Array<Vector2>::New(4);
    auto& pos = *d->positions;
    auto& uv = *d->uvs;
    if (!rotated) {
        // Corner order is lower left, lower right, upper left, upper right. The texture
        // coordinates and the index list depend on it.
        pos[0] = Vector3{p0.x + ox, p0.y + oy, 0.0f};
        pos[1] = Vector3{p1.x + ox, p0.y + oy, 0.0f};
        pos[2] = Vector3{p0.x + ox, p1.y + oy, 0.0f};
        pos[3] = Vector3{p1.x + ox, p1.y + oy, 0.0f};
        uv[0] = Vector2{uL, vB};
        uv[1] = Vector2{uR, vB};
        uv[2] = Vector2{uL, vT};
        uv[3] = Vector2{uR, vT};
    } else {
        // A quarter turn: the point (x, y) goes to (-y, x). A region 10 wide and 20 high becomes a
        // quad 20 wide and 10 high, and the corners still come out in the same order as in the
        // upright case.
        pos[0] = Vector3{ox - p1.y, p0.x + oy, 0.0f};
        pos[1] = Vector3{ox - p0.y, p0.x + oy, 0.0f};
        pos[2] = Vector3{ox - p1.y, p1.x + oy, 0.0f};
        pos[3] = Vector3{ox - p0.y, p1.x + oy, 0.0f};
        // The picture is turned to match: v changes along the sprite's width and u along its
        // height.
        uv[0] = Vector2{uL, vT};
        uv[1] = Vector2{uL, vB};
        uv[2] = Vector2{uR, vT};
        uv[3] = Vector2{uR, vB};
    }
    // Empty arrays, not null, stand for no normals and no tangents.
    d->normals = Transil::Array<Vector3>::New(0);
    d->tangents = Transil::Array<Vector4>::New(0);
    d->indices = Transil::Array<int32_t>::New(6);
    // Two triangles sharing the diagonal from corner 0 to corner 3, both clockwise when y points
    // up. One list serves both cases because the corner order is the same.
    const int32_t quad[6] = {0, 3, 1, 2, 3, 0};
    for (int32_t i = 0; i < 6; ++i)
        (*d->indices)[i] = quad[i];

    // Bounds come from the trim size and the anchor, not from the corners above. A trim of 32 by
    // 32 with anchor (16, 16) spans -16 to 16 times the scale on each axis.
    const Vector3 mn{-anchor.x * s, (anchor.y - trimRect.get_height()) * s, 0.0f};
    const Vector3 mx{(trimRect.get_width() - anchor.x) * s, anchor.y * s, 0.0f};
    const Vector3 centre{(mn.x + mx.x) / 2.0f, (mn.y + mx.y) / 2.0f, 0.0f};
    const Vector3 extent{mx.x - mn.x, mx.y - mn.y, 0.0f};
    // The first entry is the centre, the second the full size, not half of it: 32 times the scale
    // in the example above.
    d->boundsData = Transil::Array<Vector3>::New(2);
    (*d->boundsData)[0] = centre;
    (*d->boundsData)[1] = extent;
    d->untrimmedBoundsData = Transil::Array<Vector3>::New(2);
    (*d->untrimmedBoundsData)[0] = centre;
    (*d->untrimmedBoundsData)[1] = extent;
    d->texelSize = Vector2{s, s};
    return d;
}

// Reads the description first, so a text it refuses raises its exception before any object is
// made. The frames are then spread over parallel arrays. The sheet size comes from the
// description, not the texture: with a stated width of 1024, a region at x 512 starts at about u
// 0.5 even if the texture was loaded at half size.
sk2dSpriteCollectionData* SpriteCollectionGenerator::CreateFromTexturePacker(
    sk2dSpriteCollectionSize* spriteCollectionSize, Transil::String* texturePackerFileContents, Texture* texture)
{
    SheetDescription sheet = ReadSheetDescription(texturePackerFileContents);
    const auto count = int32_t(sheet.frames.size());
    auto* regions = Transil::Array<Rect>::New(count);
    auto* trims = Transil::Array<Rect>::New(count);
    auto* anchors = Transil::Array<Vector2>::New(count);
    auto* rotations = Transil::Array<bool>::New(count);
    for (int32_t i = 0; i < count; ++i) {
        const SheetFrame& frame = sheet.frames[size_t(i)];
        (*regions)[i].Set(float(frame.region[0]), float(frame.region[1]), float(frame.region[2]),
                          float(frame.region[3]));
        (*trims)[i].Set(float(frame.trim[0]), float(frame.trim[1]), float(frame.trim[2]), float(frame.trim[3]));
        (*anchors)[i] = Vector2{float(frame.anchorX), float(frame.anchorY)};
        (*rotations)[i] = frame.rotated;
    }
    return CreateFromTexture(nullptr, texture, spriteCollectionSize, Vector2{float(sheet.width), float(sheet.height)},
                             sheet.names->ToArray(), regions, trims, anchors, rotations);
}

// ---- sk2dSpriteFromTexture ----

void sk2dSpriteFromTexture::Ctor()
{
    // Must exist before Create, which copies the caller's size into this object.
    spriteCollectionSize = Transil::New<sk2dSpriteCollectionSize>();
    anchor = Anchor::MiddleCenter;
}

// Tries the remembered sprite, then one already on this object, and as a last resort adds an
// sk2dSprite. An existing sprite of another kind derived from the base class is therefore kept.
sk2dBaseSprite* sk2dSpriteFromTexture::get_Sprite()
{
    if (!Alive(_sprite)) {
        _sprite = GetComponent<sk2dBaseSprite>();
        if (!Alive(_sprite)) {
            Debug::Log(CollectionGenStr("sk2dSpriteFromTexture - Missing sprite object. Creating."));
            _sprite = get_gameObject()->AddComponent<sk2dSprite>();
        }
    }
    return _sprite;
}

// Replaces whatever was built before. The old collection goes first, even when the new texture is
// missing, so calling this without a live texture leaves the component with no collection and its
// stored size, texture and anchor unchanged.
void sk2dSpriteFromTexture::Create(sk2dSpriteCollectionSize* size, Texture* tex, Anchor anchorPoint)
{
    DestroyInternal();
    if (!Alive(tex))
        return;
    // The size goes into the component's own object, and texture and anchor are stored beside it,
    // so Awake and ForceBuild can repeat the build from the fields alone.
    spriteCollectionSize->CopyFrom(size);
    texture = tex;
    anchor = anchorPoint;
    auto* holder = Transil::New<GameObject>(
        Transil::String::Concat(CollectionGenStr("sk2dSpriteFromTexture - "), tex->get_name()));
    Transform* t = holder->get_transform();
    t->set_localPosition(Vector3{0.0f, 0.0f, 0.0f});
    t->set_localRotation(Quaternion::get_identity());
    t->set_localScale(Vector3{1.0f, 1.0f, 1.0f});
    holder->set_hideFlags(52);

    const float w = float(tex->get_width()), h = float(tex->get_height());
    // The anchor point becomes a pixel offset within the whole texture, the form the generator
    // expects.
    Vector2 pivot = sk2dSpriteGeomGen::GetAnchorOffset(anchorPoint, w, h);
    auto* names = Transil::Array<Transil::String*>::New(1);
    (*names)[0] = CollectionGenStr("unnamed");
    auto* regions = Transil::Array<Rect>::New(1);
    (*regions)[0].Set(0.0f, 0.0f, w, h);
    auto* anchors = Transil::Array<Vector2>::New(1);
    (*anchors)[0] = pivot;
    // Passing the holder puts the collection on it, so DestroyInternal can later find the holder
    // through the collection. The null arguments mean untrimmed and upright.
    spriteCollection = SpriteCollectionGenerator::CreateFromTexture(holder, tex, spriteCollectionSize, Vector2{w, h},
                                                                    names, regions, nullptr, anchors, nullptr);
    Transil::String* name = Transil::String::Concat(CollectionGenStr("SpriteFromTexture "), tex->get_name());
    spriteCollection->spriteCollectionName = name;
    // Definition 0 holds the collection's shared material, so naming it here names the only one
    // there is.
    Material* material = (*spriteCollection->spriteDefinitions)[0]->material;
    material->set_name(name);
    material->set_hideFlags(54);
    // Comes last because the sprite needs the finished collection. It may add the sprite component
    // if the object has none.
    get_Sprite()->SetSpriteInCollection(spriteCollection, 0);
}

void sk2dSpriteFromTexture::Awake() { Create(spriteCollectionSize, texture, anchor); }

// Builds again from the stored fields, for use after one of them was changed directly.
void sk2dSpriteFromTexture::ForceBuild()
{
    DestroyInternal();
    Create(spriteCollectionSize, texture, anchor);
}

// The renderer may still refer to the material just destroyed, so that reference is cleared as
// well.
void sk2dSpriteFromTexture::OnDestroy()
{
    DestroyInternal();
    if (auto* renderer = GetComponent<Renderer>(); Alive(renderer))
        renderer->set_material(nullptr);
}

// Releases what Create made: the material and the holder with its collection. The texture was
// passed in and is left alone. Without a live collection there is nothing to do, so repeated calls
// are harmless.
void sk2dSpriteFromTexture::DestroyInternal()
{
    if (!Alive(spriteCollection))
        return;
    // Fetched and destroyed before the holder, because it is reached through the collection. It is
    // an object of its own, not a component, so destroying the holder would not remove it. Index 0
    // exists because Create builds exactly one definition.
    Material* material = (*spriteCollection->spriteDefinitions)[0]->material;
    if (Alive(material))
        Object::DestroyImmediate(material);
    Object::DestroyImmediate(spriteCollection->get_gameObject());
    // Cleared so that the next call returns early.
    spriteCollection = nullptr;
}

// Scripts see four overloads of CreateFromTexture. In C++ three of them have names of their own
// and are registered here under the shared script name, so that name must stay as it is when a C++
// method is renamed.
TRANSIL_DEFINE_CLASS(SpriteCollectionGenerator, "sk2dRuntime", "SpriteCollectionGenerator", "Packages", Transil::Object)
{
    TRANSIL_METHOD_AS(CreateFromTextureRegion, "CreateFromTexture");
    TRANSIL_METHOD_AS(CreateFromTextureRegions, "CreateFromTexture");
    TRANSIL_METHOD_AS(CreateFromTextureFull, "CreateFromTexture");
    TRANSIL_METHOD(CreateFromTexture);
    TRANSIL_METHOD(CreateDefinitionForRegionInTexture);
    TRANSIL_METHOD(CreateFromTexturePacker);
}

TRANSIL_DEFINE_CLASS(sk2dSpriteFromTexture, "", "sk2dSpriteFromTexture", "Packages", VexilEngine::TransilBehaviour)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(get_Sprite);
    TRANSIL_METHOD(Create);
    TRANSIL_METHOD(get_HasSpriteCollection);
    TRANSIL_METHOD(Awake);
    TRANSIL_METHOD(ForceBuild);
    TRANSIL_METHOD(Clear);
    TRANSIL_METHOD(OnDestroy);
}

}  // namespace SpriteToolkit
