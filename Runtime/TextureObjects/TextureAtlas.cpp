/*
 * Packs textures by estimating an atlas size, inserting each one into a binary tree of rectangles,
 * and growing the atlas or shrinking the inputs until a whole pass succeeds. PackAtlas removes
 * null and repeated entries, PackAtlasImages works on the distinct rest, and ApplyWithMipmaps
 * finishes the atlas when an upload is asked for. One compression choice steers both halves: it
 * turns on 4-pixel alignment in the tree and later selects block copying over blitting. Leaves
 * found during placement are pointers into the tree, so the root has to outlive the copies, and a
 * reset invalidates them.
 */
#include "Runtime/TextureObjects/TextureAtlas.h"

#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/Textures/PixelImage.h"
#include "Runtime/Textures/PixelImageView.h"
#include "Runtime/TextureObjects/Texture2D.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Adds 3 and clears the low two bits: 13 becomes 16 and 16 stays 16.
int32_t RoundUpTo4(int32_t v) { return (v + 3) & ~3; }

// v - 1 with every lower bit set, plus one: 0 stays 0 and 1 stays 1.
int32_t NextPowerOfTwo(int32_t v)
{
    // Smearing the top set bit downwards fills all lower bits: 90 gives 89, then 127, and finally
    // 128. Subtracting first is what keeps an exact power unchanged.
    uint32_t n = uint32_t(v) - 1u;
    n |= n >> 1;
    n |= n >> 2;
    n |= n >> 4;
    n |= n >> 8;
    n |= n >> 16;
    return int32_t(n + 1u);
}

// Halves a side that exceeds the maximum until it fits; small sides (under 5) are never shrunk.
int32_t HalveToFit(int32_t side, int32_t maximum, bool& shrunk)
{
    // The result may land well below the maximum, since sides are cut by whole halvings: 5000
    // against 1000 goes 2500, 1250, 625. The flag is set but not cleared here, so one variable can
    // collect the answer over many sides.
    if (side <= maximum || side < 5)
        return side;
    shrunk = true;
    for (;;) {
        const int32_t half = side / 2;
        if (half > maximum && side > 9) {
            side = half;
            continue;
        }
        return half;
    }
}

// Doubles a side of the atlas, stopping at the maximum: a maximum that is not a power of two (a device's, say)
// is reached exactly, so the shrink step still comes once both sides stand at it.
int32_t GrowSide(int32_t side, int32_t maximum) { return side > maximum / 2 ? maximum : side * 2; }

// Anything but kNone means that inputs are placed on 4x4 block boundaries and copied as blocks
// without decoding. kNone covers both the 16-bit and the 32-bit atlas.
enum class AtlasCompression { kNone, kDXT1, kDXT5 };

struct PackedInput {
    // May be smaller than the texture's own size after halving or quarter steps; placement,
    // rectangles and copies all go by this size.
    int32_t width = 0, height = 0;  // packing size
    // Not owned: it points into the packing tree and is valid until the root is next reset or
    // destroyed.
    AtlasNode* leaf = nullptr;
};

// Copies compressed blocks level by level, walking source and atlas together. Blocks cannot be
// resized, so this relies on the packing size still being the texture's own, which holds because
// any shrink switches compression to kNone.
void CopyBlocks(Texture2D& atlas, Texture2D& texture, const PackedInput& input, TextureFormat atlasFormat)
{
    const int32_t levels = std::min(texture.DataMipCount(), atlas.DataMipCount());
    SharedTextureData* source = texture.GetTexData();
    VEXIL_FAIL_IF(source == nullptr,
                  FormatString("Could not read texture data for texture '%s'. Make sure that Read/Write access is "
                               "enabled in the texture importer advanced settings\n",
                               texture.GetName())
                      .c_str());
    const TextureFormat sourceFormat = source->GetFormat();
    const int32_t blockBytes = atlasFormat == kTexFormatDXT1 ? 8 : 16;
    int32_t x = int32_t(input.leaf->x), y = int32_t(input.leaf->y);
    int32_t nw = int32_t(input.leaf->width), nh = int32_t(input.leaf->height);
    int32_t sw = input.width, sh = input.height;
    int32_t aw = atlas.GetDataWidth(), ah = atlas.GetDataHeight();
    const uint8_t* sourceLevel = source->GetImageData(0, 0);
    uint8_t* atlasLevel = atlas.GetTexData()->GetImageData(0, 0);
    for (int32_t k = 1;; ++k) {
        // Turns the pixel origin into a block index, block row times blocks per row plus block
        // column. With x 16, y 8 and an atlas 64 wide that is 2 * 16 + 4 = 36, or byte 288 for
        // DXT1.
        uint8_t* destination = atlasLevel + size_t(((y / 4) * aw) / 4 + x / 4) * size_t(blockBytes);
        if (sourceFormat == atlasFormat)
            CopyBlockRowsPadded(atlasFormat, sourceLevel, sw, sh, destination, aw, ah, false);
        else if (sourceFormat == kTexFormatDXT1 && atlasFormat == kTexFormatDXT5)
            ExpandDXT1ToDXT5(sourceLevel, sw, sh, destination, aw);
        // A level whose origin leaves the block grid, or that gets thinner than two blocks, ends the chain.
        if ((x / 2) % 4 != 0 || (y / 2) % 4 != 0 || nh < 8 || nw < 8 || k >= levels)
            break;
        // Both pointers step over the level just copied, so they must move before the sizes below
        // are halved. Sides stop at 4 because a compressed level holds at least one whole block.
        sourceLevel += CalculateImageSize(sw, sh, sourceFormat);
        atlasLevel += CalculateImageSize(aw, ah, atlasFormat);
        x /= 2;
        y /= 2;
        nw /= 2;
        nh /= 2;
        sw = std::max(sw / 2, 4);
        sh = std::max(sh / 2, 4);
        aw = std::max(aw / 2, 4);
        ah = std::max(ah / 2, 4);
    }
}

// Blits each level that both textures have, scaling wherever source and destination sizes differ.
// The scratch image is allocated on first need and reused for later levels and textures; the
// caller deletes it.
void CopyPixels(Texture2D& atlas, Texture2D& texture, const PackedInput& input, int32_t padding, PixelImage*& scratch)
{
    const int32_t levels = std::min(atlas.DataMipCount(), texture.DataMipCount());
    if (levels == 0)
        return;
    int32_t sw = input.width, sh = input.height;
    // The leaf includes padding and can have some surplus, so the copy takes the leaf less
    // padding, capped at the packing size. A 40-wide input with padding 2 gets a 42-wide leaf
    // after a split, and 40 columns are written.
    int32_t dw = std::min(std::max(int32_t(input.leaf->width) - padding, 1), sw);
    int32_t dh = std::min(std::max(int32_t(input.leaf->height) - padding, 1), sh);
    int32_t x = int32_t(input.leaf->x), y = int32_t(input.leaf->y);
    for (int32_t level = 0; level < levels; ++level) {
        PixelImageView atlasImage;
        if (atlas.GetWritableImage(atlasImage, 0, level)) {
            const PixelImageView destination = atlasImage.ClipRect(x, y, dw, dh);
            PixelImageView source;
            if (texture.GetWritableImage(source, 0, level)) {
                const bool same = source.GetWidth() == dw && source.GetHeight() == dh;
                destination.BlitImage(source, same ? 0 : 2);
            } else {
                // Compressed or CPU-less: decoded and scaled to the packing size first.
                if (scratch == nullptr)
                    scratch = new PixelImage(sw, sh, kTexFormatRGBA32);
                else
                    scratch->SetImageSize(sw, sh, kTexFormatRGBA32);
                if (texture.ExtractImage(*scratch, 0)) {
                    const bool same = scratch->GetWidth() == dw && scratch->GetHeight() == dh;
                    destination.BlitImage(*scratch, same ? 0 : 2);
                }
            }
        }
        // Runs even when a level could not be written, which keeps origin and sizes in step with
        // the level index.
        x /= 2;
        y /= 2;
        dw /= 2;
        dh /= 2;
        sw = std::max(sw / 2, 1);
        sh = std::max(sh / 2, 1);
    }
}

}  // namespace

// Restores the free sides from width and height, so a caller that resizes the root must set those
// first. Leaf pointers handed out earlier dangle afterwards.
void AtlasNode::Reset()
{
    left.reset();
    right.reset();
    used = false;
    freeWidth = width;
    freeHeight = height;
}

namespace {

// The largest free leaf sides below a node, a bound the search prunes by.
void UpdateFreeSides(AtlasNode& node)
{
    // A used leaf reports -1, which turns away even a rectangle of size zero. For inner nodes the
    // two maxima may come from different leaves: 64x8 and 8x64 give 64x64, so passing the bound
    // does not promise a fit.
    if (node.left == nullptr) {
        node.freeWidth = node.used ? -1.0f : node.width;
        node.freeHeight = node.used ? -1.0f : node.height;
        return;
    }
    node.freeWidth = std::max(node.left->freeWidth, node.right->freeWidth);
    node.freeHeight = std::max(node.left->freeHeight, node.right->freeHeight);
}

}  // namespace

// Descends left first, then right, and splits the first free leaf that is big enough until one
// piece matches the rectangle. Free sides are refreshed on the way back up, as the pruning test
// depends on them.
AtlasNode* AtlasNode::Insert(AtlasNode* node, bool alignTo4, float width, float height, float padding)
{
    // No leaf below is wider (or taller) than the widest (tallest) free one, and children never outgrow their
    // parent: a subtree that cannot hold the rectangle is skipped, so a search does not walk the whole tree.
    if (node->freeWidth - padding + 0.5f < width || node->freeHeight - padding + 0.5f < height)
        return nullptr;
    if (node->left != nullptr) {
        AtlasNode* leaf = Insert(node->left.get(), alignTo4, width, height, padding);
        if (leaf == nullptr)
            leaf = Insert(node->right.get(), alignTo4, width, height, padding);
        UpdateFreeSides(*node);
        return leaf;
    }
    // These are the offsets at which the second child starts. Aligned, a 13x9 rectangle in a 64x64
    // root first splits at y = 12, then at x = 16; the strip between 13 and 16 belongs to neither
    // child.
    int32_t pw = int32_t(width + padding), ph = int32_t(height + padding);
    if (alignTo4) {
        pw = RoundUpTo4(pw);
        ph = RoundUpTo4(ph);
    }
    if (node->used || node->width - padding + 0.5f < width || node->height - padding + 0.5f < height)
        return nullptr;
    const float dw = node->width - width, dh = node->height - height;
    // The leaf is taken whole when the surplus on both sides is within twice the padding, or under
    // one block when aligned. Without either allowance only an exact fit ends the splitting.
    if ((dw <= 2.0f * padding && dh <= 2.0f * padding) || (alignTo4 && dw < 4.0f && dh < 4.0f)) {
        node->used = true;
        UpdateFreeSides(*node);
        return node;
    }
    node->left = std::make_unique<AtlasNode>();
    node->right = std::make_unique<AtlasNode>();
    AtlasNode& first = *node->left;
    AtlasNode& second = *node->right;
    // Cuts across the side with more room to spare, so the larger remainder stays in one piece.
    // The first child is exactly the rectangle plus padding along that side and keeps the node's
    // full extent on the other.
    if (dw > dh) {
        first.x = node->x, first.y = node->y, first.width = width + padding, first.height = node->height;
        second.x = node->x + float(pw), second.y = node->y;
        second.width = node->width - float(pw), second.height = node->height;
    } else {
        first.x = node->x, first.y = node->y, first.width = node->width, first.height = height + padding;
        second.x = node->x, second.y = node->y + float(ph);
        second.width = node->width, second.height = node->height - float(ph);
    }
    // New nodes start with free sides of 0, so without these two calls the search would prune them
    // at once.
    UpdateFreeSides(first);
    UpdateFreeSides(second);
    // The first child fits along the split axis: the same leaf steps again there.
    AtlasNode* leaf = Insert(&first, alignTo4, width, height, padding);
    UpdateFreeSides(*node);
    return leaf;
}

// Expects non-null textures and a rects vector at least as long as textures. The atlas is left
// untouched until placement has succeeded, so running out of shrink steps changes nothing in it.
bool PackAtlasImages(Texture2D& atlas, int32_t maximumSize, const std::vector<Texture2D*>& textures,
                     std::vector<Rectf>& rects, int32_t padding, bool extraMipmapFlag)
{
    // Zero, negative or tiny limits are raised to 8.
    const int32_t maximum = std::max(maximumSize, 8);
    const size_t count = textures.size();
    std::vector<PackedInput> inputs(count);
    bool shrunk = false;
    for (size_t i = 0; i < count; ++i) {
        // Each side is halved on its own, so the aspect ratio can change: 4096x16 under a maximum
        // of 2048 packs as 2048x16.
        inputs[i].width = HalveToFit(textures[i]->GetDataWidth(), maximum, shrunk);
        inputs[i].height = HalveToFit(textures[i]->GetDataHeight(), maximum, shrunk);
    }

    // Format survey: DXT stays DXT only while every input is (and agrees on mipmaps); 16 bits only while every
    // input is 16-bit.
    AtlasCompression compression = AtlasCompression::kDXT1;
    // A texture without data counts as ARGB32, which rules out both the DXT and the 16-bit atlas.
    // Once compression is kNone it stays so, because the step to DXT5 is taken from kDXT1 alone.
    bool sixteenBit = true, anyMipmaps = false, anyWithoutMipmaps = false;
    for (Texture2D* texture : textures) {
        TextureFormat format = kTexFormatARGB32;
        if (texture->GetTexData() != nullptr)
            format = texture->GetTexData()->GetFormat();
        else
            sixteenBit = false;
        if (format != kTexFormatARGB4444 && format != kTexFormatRGBA4444)
            sixteenBit = false;
        if (format != kTexFormatDXT1 && format != kTexFormatDXT5)
            compression = AtlasCompression::kNone;
        else if (format == kTexFormatDXT5 && compression == AtlasCompression::kDXT1)
            compression = AtlasCompression::kDXT5;
        if (texture->HasMipMap())
            anyMipmaps = true;
        else
            anyWithoutMipmaps = true;
    }
    if (shrunk || (anyMipmaps && anyWithoutMipmaps))
        compression = AtlasCompression::kNone;

    std::vector<size_t> order(count);
    for (size_t i = 0; i < count; ++i)
        order[i] = i;
    // Areas are compared in 64 bits so that large sides cannot overflow. Equal areas have no fixed
    // order, so which of two same-sized textures goes first is not guaranteed.
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return int64_t(inputs[a].width) * inputs[a].height > int64_t(inputs[b].width) * inputs[b].height;
    });

    int64_t total = 0;
    for (const PackedInput& input : inputs)
        total += int64_t(input.width) * input.height;
    // Starts near a square of the total area, leaving padding out; the loop below makes up any
    // shortfall. Three 40x40 under 100 total 4800: the root 69 rounds to 128 and is capped to 100,
    // then 4800 / 100 = 48 rounds to 64.
    int32_t width = std::min(maximum, NextPowerOfTwo(int32_t(std::sqrt(double(total)))));
    int32_t height = std::min(maximum, NextPowerOfTwo(width > 0 ? int32_t(total / width) : 0));

    AtlasNode root;
    for (int32_t shrinkSteps = 0;;) {
        root.x = 0.0f, root.y = 0.0f, root.width = float(width), root.height = float(height);
        // Every pass starts from an empty tree and assigns the leaves anew, so leaves from a
        // failed pass must not be used.
        root.Reset();
        bool placed = true;
        for (size_t index : order) {
            PackedInput& input = inputs[index];
            input.leaf = AtlasNode::Insert(&root, compression != AtlasCompression::kNone, float(input.width),
                                           float(input.height), float(padding));
            if (input.leaf == nullptr) {
                placed = false;
                break;
            }
        }
        if (placed)
            break;
        if (width == maximum && height == maximum) {
            for (PackedInput& input : inputs)
                if (input.width >= 5 && input.height >= 5) {
                    // Repeated steps take 8 to 6 to 4, where shrinking stops. An input with either
                    // side under 5 keeps its size, so some sets can never fit, and the step limit
                    // is what ends the loop for them.
                    input.width = 3 * input.width / 4;
                    input.height = 3 * input.height / 4;
                }
            // Scaled inputs no longer match their stored blocks, so later passes drop the
            // alignment and the copy goes through the blitter.
            compression = AtlasCompression::kNone;
            if (++shrinkSteps >= 100)
                return false;
        } else if (width == maximum) {
            height = GrowSide(height, maximum);
        } else if (height == maximum) {
            width = GrowSide(width, maximum);
        } else if (width >= height) {
            // With both sides below the maximum the shorter one grows, and the height on a tie,
            // which keeps the atlas close to square. From 32x32 under 48 the height reaches 48
            // first, then the width.
            height = GrowSide(height, maximum);
        } else {
            width = GrowSide(width, maximum);
        }
    }

    for (size_t i = 0; i < count; ++i) {
        const AtlasNode& leaf = *inputs[i].leaf;
        const float x0 = leaf.x / float(width), y0 = leaf.y / float(height);
        // Uses the packing size, not the leaf's, so padding stays outside the rectangle. A 64x64
        // input at (64, 0) in a 128x128 atlas gives (0.5, 0, 0.5, 0.5).
        rects[i] = Rectf(x0, y0, (float(inputs[i].width) + leaf.x) / float(width) - x0,
                         (float(inputs[i].height) + leaf.y) / float(height) - y0);
    }

    const bool* support = GetGraphicsCaps().textureFormatSupport;
    TextureFormat atlasFormat = kTexFormatARGB32;
    if (compression == AtlasCompression::kDXT1)
        atlasFormat = kTexFormatDXT1;
    else if (compression == AtlasCompression::kDXT5)
        atlasFormat = kTexFormatDXT5;
    else if (sixteenBit && support[kTexFormatARGB4444])
        atlasFormat = kTexFormatARGB4444;
    else if (sixteenBit && support[kTexFormatRGBA4444])
        atlasFormat = kTexFormatRGBA4444;

    const uint32_t flags = (anyMipmaps || extraMipmapFlag) ? uint32_t(Texture2D::kMipmapFlag) : 0u;
    VEXIL_FAIL_IF_V(!atlas.InitTexture(width, height, atlasFormat, flags, 1), false, "Unable to init atlas texture");
    atlas.MakeTextureDataUnique();
    // Padding, gaps between leaves and inputs without pixels are not written by the copies, so
    // this fill is what shows there.
    std::memset(atlas.GetTexData()->GetData(), 0, atlas.GetTexData()->GetDataSize());

    if (compression != AtlasCompression::kNone) {
        for (size_t index : order)
            CopyBlocks(atlas, *textures[index], inputs[index], atlasFormat);
    } else {
        PixelImage* scratch = nullptr;
        for (size_t index : order)
            CopyPixels(atlas, *textures[index], inputs[index], padding, scratch);
        delete scratch;
    }
    return true;
}

bool Texture2D::PackAtlas(Texture2D* atlas, int32_t maximumAtlasSize, int32_t count, Texture2D* const* textures,
                          Rectf* rects, int32_t padding, bool upload, bool makeNoLongerReadable)
{
    const int32_t maximum = std::min(maximumAtlasSize, GetGraphicsCaps().maxTextureSize);
    std::vector<Texture2D*> unique;
    // -1 marks a null entry. The clamp matters because a negative count converted to size_t would
    // ask for an enormous vector.
    std::vector<int32_t> remap(size_t(std::max(count, 0)), -1);
    for (int32_t i = 0; i < count; ++i) {
        if (textures[i] == nullptr) {
            rects[i] = Rectf();
            continue;
        }
        const auto found = std::find(unique.begin(), unique.end(), textures[i]);
        // Taken before the push, which may invalidate the iterator. For a new texture the distance
        // equals the index it is about to get: {a, null, b, a} maps to 0, -1, 1, 0.
        remap[size_t(i)] = int32_t(found - unique.begin());
        if (found == unique.end())
            unique.push_back(textures[i]);
    }
    if (!unique.empty()) {
        std::vector<Rectf> uniqueRects(unique.size());
        // On failure the rectangles of non-null entries keep their old values and no upload
        // happens; those of null entries have already been cleared.
        if (!PackAtlasImages(*atlas, maximum, unique, uniqueRects, padding, false))
            return false;
        for (int32_t i = 0; i < count; ++i)
            if (remap[size_t(i)] != -1)
                rects[i] = uniqueRects[size_t(remap[size_t(i)])];
    }
    if (upload)
        ApplyWithMipmaps(*atlas, makeNoLongerReadable);
    return true;
}

void Texture2D::ApplyWithMipmaps(Texture2D& texture, bool makeNoLongerReadable)
{
    // Mipmaps are rebuilt from the pixel data, so this comes before the readable flag is dropped
    // and the texture is loaded. A compressed atlas keeps the levels CopyBlocks gave it.
    if (texture.GetTexData() != nullptr && !IsCompressedTextureFormat(texture.GetTexData()->GetFormat()))
        texture.RebuildMipMap();
    if (makeNoLongerReadable)
        texture.m_IsReadable = false;
    texture.AwakeFromLoad(kDefaultAwakeFromLoad);
}
