/*
 * Builds a fixed set of small textures by formula and binds them to the built-in shader texture
 * environments. InitializeBuiltinTextures does its work once per start: it picks formats the
 * device supports, lets the creation helpers fill and upload each texture, keeps the IDs in
 * s_Slots, publishes the per-dimension defaults and ends with BindBuiltinTextures, which reads
 * those slots. The getters look an ID up again at each call, so they give null before the start
 * and after the objects are deleted. ForgetBuiltinTextures resets slots, generator and flag
 * together and has to run before the set can be made again.
 */
#include "Runtime/TextureObjects/BuiltinTextures.h"

#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Shaders/BuiltinShaderParams.h"
#include "Runtime/Shaders/TexEnv.h"
#include "Runtime/TextureObjects/Cubemap.h"
#include "Runtime/TextureObjects/Texture2D.h"
#include "Runtime/TextureObjects/Texture3D.h"

#include <cmath>
#include <cstring>

namespace {

// Instance IDs of the textures; the objects live in memory, so resolving one loads nothing.
struct BuiltinSlots {
    // 0 means no texture, which is also what IDOf gives for a failed creation. An ID, unlike a
    // pointer, resolves to null once its object has been deleted.
    int32_t white = 0, black = 0, blackCube = 0, attenuation = 0, halo = 0, ditherMask2D = 0, ditherMask3D = 0,
            randomRotation = 0, normalMap = 0, red = 0, grey = 0, grayscaleRamp = 0, nhxRoughness = 0;
    // Texture IDs, not instance IDs, indexed by the kTexDim values. Entries 0 and 1 are never
    // filled, and the kTexDimAny entry repeats the 2D one.
    TextureID defaultByDimension[6] = {0, 0, 0, 0, 0, 0};
};
BuiltinSlots s_Slots;
// Set at the start of InitializeBuiltinTextures and cleared only by ForgetBuiltinTextures.
bool s_Initialized = false;

// The random rotations' xorshift state, seed 0: x = seed, y = 1812433253 x + 1, z = 1812433253 y + 1,
// w = 1812433253 z + 1 (32-bit arithmetic).
struct XorshiftState {
    uint32_t x = 0, y = 1, z = 1812433254u, w = 1900727103u;
    uint32_t Next()
    {
        // With x = 0 the first t is 0, so the first result is simply w ^ (w >> 19).
        const uint32_t t = x ^ (x << 11);
        x = y;
        y = z;
        z = w;
        w = w ^ (w >> 19) ^ t ^ (t >> 8);
        return w;
    }
};
// Only RandomRotationPixel draws from it, once for each of the 16 x 16 pixels, so adding another
// texture cannot shift the pattern.
XorshiftState s_Random;

// What a pixel function is handed: its bytes, its position and the image size.
typedef void (*PixelFunction)(uint8_t* pixel, int32_t x, int32_t y, int32_t width, int32_t height, TextureFormat);
// A cube texel's function gets its direction instead.
typedef void (*CubePixelFunction)(uint8_t* pixel, float dx, float dy, float dz);
typedef void (*VoxelFunction)(uint8_t* pixel, int32_t x, int32_t y, int32_t z);

// Clamps, then rounds to nearest: 0.5 gives 128, and values outside 0 to 1 never reach the cast.
uint8_t ToByte(float v)
{
    if (v < 0.0f)
        return 0;
    if (v > 1.0f)
        return 255;
    return uint8_t(std::floor(v * 255.0f + 0.5f));
}

void SetRGBA(uint8_t* p, uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    p[0] = r;
    p[1] = g;
    p[2] = b;
    p[3] = a;
}

// One value of a lookup table: 16 bits when the texture is R16, else 8.
void SetLookupValue(uint8_t* p, TextureFormat format, float v)
{
    // There is no clamp here, so v has to lie in 0 to 1 already; a larger value would not fit the
    // integer. 1 / 13.5 is stored as 4854 in 16 bits and as 19 in 8.
    if (format == kTexFormatR16) {
        const uint16_t value = uint16_t(std::floor(v * 65535.0f + 0.5f));
        // Copied as two bytes in the machine's own order, since p is a plain byte pointer with no
        // promise of 16-bit alignment.
        std::memcpy(p, &value, 2);
    } else {
        *p = uint8_t(std::floor(v * 255.0f + 0.5f));
    }
}

// A normal straight along z: x and y sit at 127, about half of 255, and z is full.
void NormalMapPixel(uint8_t* p, int32_t, int32_t, int32_t, int32_t, TextureFormat) { SetRGBA(p, 127, 127, 255, 127); }
void WhitePixel(uint8_t* p, int32_t, int32_t, int32_t, int32_t, TextureFormat) { SetRGBA(p, 255, 255, 255, 255); }
// Alpha is 0 here and in RedPixel, while white has it at 255.
void BlackPixel(uint8_t* p, int32_t, int32_t, int32_t, int32_t, TextureFormat) { SetRGBA(p, 0, 0, 0, 0); }
void RedPixel(uint8_t* p, int32_t, int32_t, int32_t, int32_t, TextureFormat) { SetRGBA(p, 255, 0, 0, 0); }
// 127, not the 128 that MidGreyPixel writes for the per-dimension defaults; the two are not
// interchangeable byte for byte.
void GreyPixel(uint8_t* p, int32_t, int32_t, int32_t, int32_t, TextureFormat) { SetRGBA(p, 127, 127, 127, 127); }
void MidGreyPixel(uint8_t* p, int32_t, int32_t, int32_t, int32_t, TextureFormat) { SetRGBA(p, 128, 128, 128, 128); }
void RampPixel(uint8_t* p, int32_t x, int32_t, int32_t, int32_t, TextureFormat)
{
    // x fits a byte only because the ramp is 256 wide; in a wider image column 256 would start at
    // 0 again.
    SetRGBA(p, uint8_t(x), uint8_t(x), uint8_t(x), uint8_t(x));
}

// A 2x2 rotation matrix of a random angle per pixel; the generator state carries over between calls.
void RandomRotationPixel(uint8_t* p, int32_t, int32_t, int32_t, int32_t, TextureFormat)
{
    // The low 23 bits over 2^23 give a fraction from 0 up to but not including 1, which a float
    // holds exactly. The first draw gives about 0.584, an angle of 3.67 radians.
    const float angle = float(s_Random.Next() & 0x7FFFFFu) * (1.0f / 8388608.0f) * 6.2831855f;
    // Cosine and sine are squeezed from -1..1 into 0..1, so a reader undoes it with 2 v - 1. For
    // 3.67 radians they are -0.863 and -0.504, and the four bytes become 17, 192, 63 and 17.
    const float c = std::cos(angle) * 0.5f + 0.5f;
    const float s = std::sin(angle) * 0.5f;
    SetRGBA(p, ToByte(c), ToByte(-s + 0.5f), ToByte(s + 0.5f), ToByte(c));
}

void HaloPixel(uint8_t* p, int32_t x, int32_t y, int32_t, int32_t, TextureFormat)
{
    // The peak sits on texel 32, so the image is not symmetric: column 0 is at -1 and gives 0,
    // while column 63 is at 31/32 and still gives 16 in the middle row.
    const float fx = float(x - 32) / 32.0f;
    const float fy = float(y - 32) / 32.0f;
    // d is the squared distance, so no root is needed. In the corner (0, 0) it is 2, and the test
    // against 1 keeps the negative brightness away from the cast.
    const float d = fx * fx + fy * fy;
    *p = d <= 1.0f ? uint8_t((1.0f - d) * 255.0f + 0.5f) : uint8_t(0);
}

void AttenuationPixel(uint8_t* p, int32_t x, int32_t, int32_t, int32_t, TextureFormat format)
{
    // Divided by the width, 1024, so the last texel lies at d = 0.999, just before the curve
    // reaches 0: it stores 7 in 16 bits and 0 in 8.
    SetLookupValue(p, format, LightAttenuationNormalized(float(x) / 1024.0f));
}

// Normalized specular lookup by N.H (columns) and roughness (rows), gamma-encoded.
void NHxRoughnessPixel(uint8_t* p, int32_t x, int32_t y, int32_t, int32_t, TextureFormat format)
{
    // Columns are spaced by the fourth power of N.H, which spends half of them on the range where
    // the highlight is: column 128 already stands for about 0.84.
    const float n = std::pow(float(x) / 255.0f, 0.25f);
    // The last row, 63, stays below 1 at 0.992. Rows 0 to 3 fall within the 0.05 of the fade
    // further down, whose factor is 0 in row 0 and about 0.94 in row 3.
    const float r = float(y) / 63.5f;
    // The argument runs from 0.998 in row 0 to about 0.04 in row 63 and never reaches 1, so s is
    // negative, never 0, and can be divided by.
    const float s = std::log2((1.0f - r) * 0.968f + 0.03f);
    // Squaring drops the sign of s. Row 32 has s = -0.97 and a power of about 26.5; row 0 has one
    // of about three million.
    const float power = (10.0f / s) * (10.0f / s) * 0.25f;
    // In row 32, last column, n is 1 and this gives 28.5 / 6.283 / 445.7 = 0.0102, which the
    // encoding below turns into 0.101.
    float v = ((power + 2.0f) / 6.2831855f) * std::pow(n, power) / 445.72195f;
    // In row 0 the last column comes out near 1070, so the clamp has to come before the encoding
    // and before SetLookupValue, which does not clamp.
    v = v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
    // The sRGB transfer curve: a straight line up to 0.0031308 and a power above it, with 0 and 1
    // mapped to themselves.
    if (v <= 0.0f)
        v = 0.0f;
    else if (v <= 0.0031308f)
        v = 12.92f * v;
    else if (v < 1.0f)
        v = 1.055f * std::pow(v, 0.41666f) - 0.055f;
    else
        v = std::pow(v, 0.45454547f);
    // The smoothest rows' last column fades out: a perfect mirror's peak would not filter.
    if (r <= 0.05f && x == 255)
        v *= r / 0.05f;
    SetLookupValue(p, format, v);
}

void BlackCubePixel(uint8_t* p, float, float, float) { SetRGBA(p, 0, 0, 0, 0); }
void MidGreyCubePixel(uint8_t* p, float, float, float) { SetRGBA(p, 128, 128, 128, 128); }
void MidGreyVoxel(uint8_t* p, int32_t, int32_t, int32_t) { SetRGBA(p, 128, 128, 128, 128); }

// Sixteen 4x4 patterns stacked; pattern k lights k pixels in the order of the table (9 never among the first
// eight), and pattern 15 - k is its complement.
void FillDitherPatterns(uint8_t (&bytes)[256])
{
    // Pixel j is lit in pattern k when its number is below k, with j counting along rows of four.
    // Pattern 3 lights the numbers 0, 1 and 2, which are the pixels 0, 10 and 8.
    static const int32_t kOrder[16] = {0, 9, 3, 9, 9, 4, 9, 7, 2, 9, 1, 9, 9, 6, 9, 5};
    // Patterns 0 to 7 light 0 to 7 pixels, so their complements, 15 down to 8, light 16 down to 9,
    // and no pattern lights exactly 8.
    for (int32_t k = 0; k < 8; ++k)
        for (int32_t j = 0; j < 16; ++j) {
            bytes[k * 16 + j] = kOrder[j] < k ? 255 : 0;
            bytes[(15 - k) * 16 + j] = kOrder[j] < k ? 0 : 255;
        }
}

template <class T>
T* CreateFromCode(int awakeMode, MemoryLabel label)
{
    // Asking for T's own class ID is what makes the static_cast valid.
    T* object = static_cast<T*>(CreateObjectFromClassID(T::GetClassIDStatic(), 0, label, kCreateObjectDefault));
    if (object == nullptr)
        return nullptr;
    object->Reset();
    object->AwakeFromLoad(awakeMode);
    return object;
}

bool Has3DTextures() { return GetGraphicsCaps().has3DTextures; }

TextureFormat LookupFormat()
{
    // Both lookup tables use this format. It travels through the creation helper to
    // SetLookupValue, which writes one or two bytes per texel to match.
    return GetGraphicsCaps().textureFormatSupport[kTexFormatR16] ? kTexFormatR16 : kTexFormatAlpha8;
}

// Creates the object, gives it storage, runs the pixel function over image 0 and uploads the
// result, or returns null if creation fails. Texels are visited row by row, and that order counts:
// RandomRotationPixel takes the next random number at each one, so another order would change the
// pattern.
Texture2D* CreateBuiltinTexture2D(const char* name, int32_t width, int32_t height, TextureFormat format,
                                  PixelFunction pixel, int32_t colorSpace, bool mipmaps)
{
    Texture2D* texture = CreateTexture2DFromCode(kInstantiateAwakeFromLoad, kMemBaseObject);
    if (texture == nullptr)
        return nullptr;
    texture->SetHideFlags(Object::kHideAndDontSave);
    texture->InitTexture(width, height, format, mipmaps ? uint32_t(Texture2D::kMipmapFlag) : 0u, 1, 0);
    texture->SetColorSpaceNoApply(colorSpace);
    texture->SetName(name);
    texture->GetSettings().m_Aniso = 0;
    if (SharedTextureData* store = texture->GetTexData()) {
        // Written straight into the new store (nobody else holds it): the image views know no 16-bit formats.
        uint8_t* data = store->GetImageData(0, 0);
        // The step from texel to texel, which has to agree with what the pixel function writes:
        // four bytes for RGBA32, two for R16, one for Alpha8.
        const int32_t pixelBytes = TextureFormatBytesPerPixel(format);
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x)
                pixel(data + (size_t(y) * size_t(width) + size_t(x)) * size_t(pixelBytes), x, y, width, height, format);
    }
    // The loop wrote level 0 only, and the upload has to come after it.
    if (mipmaps)
        texture->UpdateImageData();
    else
        texture->UpdateImageDataDontTouchMipmap();
    return texture;
}

void ClampAndApply(Texture2D* texture)
{
    // Null is let through so that InitializeBuiltinTextures can hand on a failed creation
    // unchecked.
    if (texture == nullptr)
        return;
    // With repeat, filtering at one edge would blend in the opposite one: the far end of the
    // attenuation table, almost 0, would pick up the 1 from its start.
    texture->GetSettings().m_WrapMode = kTexWrapClamp;
    texture->ApplySettings();
}

Cubemap* CreateBuiltinCubemap(const char* name, int32_t size, TextureFormat format, CubePixelFunction pixel,
                              int32_t colorSpace)
{
    Cubemap* cube = CreateCubemapFromCode(kInstantiateAwakeFromLoad, kMemBaseObject);
    if (cube == nullptr)
        return nullptr;
    cube->SetHideFlags(Object::kHideAndDontSave);
    cube->InitTexture(size, size, format, 0, Cubemap::kFaceCount, 0);
    cube->SetColorSpaceNoApply(colorSpace);
    cube->SetName(name);
    const int32_t pixelBytes = TextureFormatBytesPerPixel(format);
    for (int32_t face = 0; face < Cubemap::kFaceCount; ++face) {
        PixelImageView image;
        if (!cube->GetWritableImage(image, face, 0))
            continue;
        for (int32_t row = 0; row < size; ++row)
            for (int32_t column = 0; column < size; ++column) {
                // Column 0 lies at -1 and the last column stops short of 1. At size 1 both u and v
                // are -1, so face 0 gets the direction (1, 1, 1).
                const float u = 2.0f * float(column) / float(size) - 1.0f;
                const float v = 2.0f * float(row) / float(size) - 1.0f;
                // The faces go +x, -x, +y, -y, +z, -z. One component is always 1 or -1, so the
                // directions are not of unit length, and a function that needs that has to
                // normalize.
                const float directions[6][3] = {{1, -v, -u}, {-1, -v, u}, {u, 1, v},
                                                {u, -1, -v}, {u, -v, 1},  {-u, -v, -1}};
                const float* d = directions[face];
                pixel(image.GetRow(row) + column * pixelBytes, d[0], d[1], d[2]);
            }
    }
    cube->UpdateImageDataDontTouchMipmap();
    cube->GetSettings().m_WrapMode = kTexWrapClamp;
    cube->ApplySettings();
    return cube;
}

Texture3D* CreateBuiltinTexture3D(const char* name, int32_t width, int32_t height, int32_t depth, TextureFormat format,
                                  VoxelFunction voxel, int32_t colorSpace)
{
    Texture3D* texture = CreateTexture3DFromCode(kInstantiateAwakeFromLoad, kMemBaseObject);
    if (texture == nullptr)
        return nullptr;
    texture->SetHideFlags(Object::kHideAndDontSave);
    texture->InitTexture(width, height, depth, format, false);
    texture->SetColorSpaceNoApply(colorSpace);
    texture->SetName(name);
    if (uint8_t* data = texture->GetWritableData()) {
        const int32_t pixelBytes = TextureFormatBytesPerPixel(format);
        // x runs fastest, then y, then z, so each depth slice is one contiguous image.
        // CreateDitherMasks relies on the same layout for its single copy.
        for (int32_t z = 0; z < depth; ++z)
            for (int32_t y = 0; y < height; ++y)
                for (int32_t x = 0; x < width; ++x)
                    voxel(data + ((size_t(z) * size_t(height) + size_t(y)) * size_t(width) + size_t(x)) * pixelBytes, x,
                          y, z);
    }
    texture->UploadTexture(false);
    return texture;
}

// The 0 for null equals an empty slot, so callers can store the result of a failed creation as it
// is.
int32_t IDOf(const Object* object) { return object != nullptr ? object->GetInstanceID() : 0; }
TextureID TextureIDOf(const Texture* texture) { return texture != nullptr ? texture->GetTextureID() : 0; }

void CreateDitherMasks()
{
    // One block serves both masks: in the 4 x 64 image pattern k fills the rows 4 k to 4 k + 3, in
    // the 4 x 4 x 16 volume it is depth slice k.
    uint8_t patterns[256];
    FillDitherPatterns(patterns);

    Texture2D* mask2D = CreateTexture2DFromCode(kInstantiateAwakeFromLoad, kMemBaseObject);
    if (mask2D == nullptr)
        return;
    mask2D->SetHideFlags(Object::kHideAndDontSave);
    mask2D->InitTexture(4, 64, kTexFormatAlpha8, 0, 1, 0);
    mask2D->SetName("VexilDitherMask2D");
    // Any blending would mix neighbouring pixels, and neighbouring patterns in the stack, into
    // values between 0 and 255.
    mask2D->GetSettings().m_FilterMode = kTexFilterNearest;
    mask2D->GetSettings().m_Aniso = 0;
    mask2D->ApplySettings();
    PixelImageView image;
    if (mask2D->GetWritableImage(image, 0, 0))
        for (int32_t row = 0; row < 64; ++row)
            std::memcpy(image.GetRow(row), patterns + row * 4, 4);
    s_Slots.ditherMask2D = mask2D->GetInstanceID();

    // Without 3D support the slot stays 0, and binding then clears that environment.
    if (Has3DTextures()) {
        Texture3D* mask3D = CreateTexture3DFromCode(kInstantiateAwakeFromLoad, kMemBaseObject);
        if (mask3D != nullptr) {
            mask3D->SetHideFlags(Object::kHideAndDontSave);
            mask3D->InitTexture(4, 4, 16, kTexFormatAlpha8, false);
            mask3D->SetName("VexilDitherMask3D");
            mask3D->GetSettings().m_FilterMode = kTexFilterNearest;
            mask3D->GetSettings().m_Aniso = 0;
            mask3D->ApplySettings();
            if (uint8_t* data = mask3D->GetWritableData())
                std::memcpy(data, patterns, sizeof(patterns));
            mask3D->UploadTexture(false);
            s_Slots.ditherMask3D = mask3D->GetInstanceID();
        }
    }
    // Has to stay behind the row copies above, whose bytes it uploads.
    mask2D->UpdateImageDataDontTouchMipmap();
}

Texture* Resolve(int32_t instanceID) { return PPtr<Texture>::FromInstanceID(instanceID); }

}  // namespace

float LightAttenuationNormalized(float d)
{
    if (d >= 1.0f)
        return 0.0f;
    // At d = 0.5 this is 1 / 13.5 = 0.074, and where the fade begins it is 1 / 17 = 0.059.
    float value = 1.0f / (1.0f + 25.0f * d);
    // 0.8 is squared because d is a squared ratio: the fade begins at 80% of the range.
    constexpr float kFadeStart = 0.8f * 0.8f;
    // The factor goes from 1 at the start to 0 at d = 1, so the curve has no jump at either end;
    // at d = 0.82 it is 0.5.
    if (d > kFadeStart)
        value *= 1.0f - (d - kFadeStart) / (1.0f - kFadeStart);
    return value;
}

Texture2D* CreateTexture2DFromCode(int awakeMode, MemoryLabel label)
{
    return CreateFromCode<Texture2D>(awakeMode, label);
}

Cubemap* CreateCubemapFromCode(int awakeMode, MemoryLabel label) { return CreateFromCode<Cubemap>(awakeMode, label); }

Texture3D* CreateTexture3DFromCode(int awakeMode, MemoryLabel label)
{
    return CreateFromCode<Texture3D>(awakeMode, label);
}

void InitializeBuiltinTextures()
{
    if (s_Initialized)
        return;
    // Set before the work, so a call arriving while the textures are being made returns at once.
    s_Initialized = true;
    const TextureFormat lookupFormat = LookupFormat();

    s_Slots.normalMap = IDOf(
        CreateBuiltinTexture2D("VexilNormalMap", 4, 4, kTexFormatRGBA32, &NormalMapPixel, kTexColorSpaceLinear, false));
    s_Slots.white =
        IDOf(CreateBuiltinTexture2D("VexilWhite", 4, 4, kTexFormatRGBA32, &WhitePixel, kTexColorSpaceSRGB, false));
    s_Slots.black =
        IDOf(CreateBuiltinTexture2D("VexilBlack", 4, 4, kTexFormatRGBA32, &BlackPixel, kTexColorSpaceSRGB, false));
    s_Slots.randomRotation = IDOf(CreateBuiltinTexture2D("VexilRandomRotation", 16, 16, kTexFormatRGBA32,
                                                         &RandomRotationPixel, kTexColorSpaceLinear, false));
    s_Slots.red = IDOf(CreateBuiltinTexture2D("VexilRed", 4, 4, kTexFormatRGBA32, &RedPixel, kTexColorSpaceSRGB, true));
    s_Slots.grey =
        IDOf(CreateBuiltinTexture2D("VexilGrey", 4, 4, kTexFormatRGBA32, &GreyPixel, kTexColorSpaceSRGB, false));

    Texture2D* ramp =
        CreateBuiltinTexture2D("VexilGrayscaleRamp", 256, 2, kTexFormatRGBA32, &RampPixel, kTexColorSpaceLinear, false);
    ClampAndApply(ramp);
    s_Slots.grayscaleRamp = IDOf(ramp);
    Texture2D* halo =
        CreateBuiltinTexture2D("VexilHalo", 64, 64, kTexFormatAlpha8, &HaloPixel, kTexColorSpaceLinear, false);
    ClampAndApply(halo);
    s_Slots.halo = IDOf(halo);
    Texture2D* attenuation = CreateBuiltinTexture2D("VexilAttenuation", 1024, 1, lookupFormat, &AttenuationPixel,
                                                    kTexColorSpaceLinear, false);
    ClampAndApply(attenuation);
    s_Slots.attenuation = IDOf(attenuation);

    s_Slots.blackCube =
        IDOf(CreateBuiltinCubemap("VexilBlackCube", 1, kTexFormatRGBA32, &BlackCubePixel, kTexColorSpaceSRGB));
    // For the three defaults only the texture ID is kept; no slot holds their instance IDs.
    s_Slots.defaultByDimension[kTexDim2D] = TextureIDOf(
        CreateBuiltinTexture2D("VexilDefault2D", 16, 16, kTexFormatRGBA32, &MidGreyPixel, kTexColorSpaceSRGB, false));
    if (Has3DTextures())
        s_Slots.defaultByDimension[kTexDim3D] = TextureIDOf(
            CreateBuiltinTexture3D("VexilDefault3D", 1, 1, 1, kTexFormatRGBA32, &MidGreyVoxel, kTexColorSpaceSRGB));
    s_Slots.defaultByDimension[kTexDimCUBE] = TextureIDOf(
        CreateBuiltinCubemap("VexilDefaultCube", 1, kTexFormatRGBA32, &MidGreyCubePixel, kTexColorSpaceSRGB));

    CreateDitherMasks();

    Texture2D* nhx = CreateBuiltinTexture2D("VexilNHxRoughness", 256, 64, lookupFormat, &NHxRoughnessPixel,
                                            kTexColorSpaceLinear, false);
    ClampAndApply(nhx);
    s_Slots.nhxRoughness = IDOf(nhx);
    // Copies the 2D entry, so it has to come after that one is filled.
    s_Slots.defaultByDimension[kTexDimAny] = s_Slots.defaultByDimension[kTexDim2D];
    for (int32_t dimension = kTexDim2D; dimension <= kTexDimAny; ++dimension)
        Tessary::SetDefaultTextureForDimension(dimension, s_Slots.defaultByDimension[dimension]);

    // Comes last because the binding reads the slots on the spot; a slot filled later would stay
    // unbound until the next call.
    BindBuiltinTextures();
}

void BindBuiltinTextures()
{
    // On null the textures exist but stay unbound. The slots are kept, so a later call can still
    // bind them.
    BuiltinShaderParamValues* values = GetBuiltinShaderParamValues();
    if (values == nullptr)
        return;
    struct Binding {
        BuiltinShaderTexture environment;
        // Points at the slot because environments share textures: seven of them use the black one.
        const int32_t* slot;
        BuiltinShaderVector texelSize;
        BuiltinShaderVector decode;
    };
    // The dynamic directionality and normal environments share their vectors, as do the shared textures; the
    // environments after the first reflection probe's are left alone.
    const Binding bindings[] = {
        {kShaderTexWhite, &s_Slots.white, kShaderVecWhiteTexelSize, kShaderVecWhiteHDR},
        {kShaderTexBlack, &s_Slots.black, kShaderVecBlackTexelSize, kShaderVecBlackHDR},
        {kShaderTexRed, &s_Slots.red, kShaderVecRedTexelSize, kShaderVecRedHDR},
        {kShaderTexGray, &s_Slots.grey, kShaderVecGrayTexelSize, kShaderVecGrayHDR},
        {kShaderTexGrey, &s_Slots.grey, kShaderVecGreyTexelSize, kShaderVecGreyHDR},
        {kShaderTexGrayscaleRamp, &s_Slots.grayscaleRamp, kShaderVecGrayscaleRampTexelSize, kShaderVecGrayscaleRampHDR},
        {kShaderTexGreyscaleRamp, &s_Slots.grayscaleRamp, kShaderVecGreyscaleRampTexelSize, kShaderVecGreyscaleRampHDR},
        {kShaderTexBump, &s_Slots.normalMap, kShaderVecBumpTexelSize, kShaderVecBumpHDR},
        {kShaderTexBlackCube, &s_Slots.blackCube, kShaderVecBlackCubeTexelSize, kShaderVecBlackCubeHDR},
        {kShaderTexLightmapLegacy, &s_Slots.black, kShaderVecLightmapLegacyTexelSize, kShaderVecLightmapLegacyHDR},
        {kShaderTexLightmap, &s_Slots.black, kShaderVecLightmapTexelSize, kShaderVecLightmapHDR},
        {kShaderTexLightmapInd, &s_Slots.black, kShaderVecLightmapIndTexelSize, kShaderVecLightmapIndHDR},
        {kShaderTexDynamicLightmap, &s_Slots.black, kShaderVecDynamicLightmapTexelSize, kShaderVecDynamicLightmapHDR},
        {kShaderTexDynamicDirectionality, &s_Slots.black, kShaderVecDynamicLightmapDirectionalityTexelSize,
         kShaderVecDynamicLightmapDirectionalityHDR},
        {kShaderTexDynamicNormal, &s_Slots.black, kShaderVecDynamicLightmapDirectionalityTexelSize,
         kShaderVecDynamicLightmapDirectionalityHDR},
        {kShaderTexDitherMaskLOD, &s_Slots.ditherMask3D, kShaderVecDitherMaskLODTexelSize, kShaderVecDitherMaskLODHDR},
        {kShaderTexDitherMaskLOD2D, &s_Slots.ditherMask2D, kShaderVecDitherMaskLOD2DTexelSize,
         kShaderVecDitherMaskLOD2DHDR},
        {kShaderTexRandomRotation16, &s_Slots.randomRotation, kShaderVecRandomRotation16TexelSize,
         kShaderVecRandomRotation16HDR},
        {kShaderTexNHxRoughness, &s_Slots.nhxRoughness, kShaderVecNHxRoughnessTexelSize, kShaderVecNHxRoughnessHDR},
        {kShaderTexSpecCube0, &s_Slots.blackCube, kShaderVecSpecCubeTexelSize, kShaderVecSpecCube0HDR},
    };
    for (const Binding& binding : bindings) {
        Tessary::TexEnv* env = values->GetTexEnvParam(binding.environment);
        Texture* texture = Resolve(*binding.slot);
        if (texture == nullptr) {
            // No texture (the 3D mask without 3D support): the environment is cleared, its vectors left alone.
            env->SetTextureWithParams(nullptr, nullptr, -1, nullptr, -1);
            continue;
        }
        // The indices name the built-in vectors that receive the values. For the 256 x 2 ramp the
        // texel size is (1/256, 1/2, 256, 2).
        Vector4f texelSize, decode;
        env->SetTextureWithParams(texture, &texelSize, binding.texelSize, &decode, binding.decode);
    }
}

Texture2D* GetWhiteTexture() { return PPtr<Texture2D>::FromInstanceID(s_Slots.white); }
Texture2D* GetBlackTexture() { return PPtr<Texture2D>::FromInstanceID(s_Slots.black); }
Texture2D* GetAttenuationTexture() { return PPtr<Texture2D>::FromInstanceID(s_Slots.attenuation); }
Texture2D* GetHaloTexture() { return PPtr<Texture2D>::FromInstanceID(s_Slots.halo); }
Cubemap* GetBlackCubeTexture() { return PPtr<Cubemap>::FromInstanceID(s_Slots.blackCube); }
TextureID GetBlackTextureID() { return TextureIDOf(GetBlackTexture()); }
TextureID GetBlackCubeTextureID() { return TextureIDOf(GetBlackCubeTexture()); }

TextureID GetDefaultTextureID(int32_t dimension)
{
    // 6 is the size of the table; negative and larger dimensions give 0 instead of reading outside
    // it.
    return dimension >= 0 && dimension < 6 ? s_Slots.defaultByDimension[dimension] : 0;
}

void ForgetBuiltinTextures()
{
    // Only the IDs are dropped; the texture objects are not deleted here.
    s_Slots = BuiltinSlots();
    // Without this the next start would go on with the 257th number and produce a different
    // rotation pattern.
    s_Random = XorshiftState();
    s_Initialized = false;
    // These defaults name textures that are gone, so each goes back to 0.
    for (int32_t dimension = kTexDim2D; dimension <= kTexDimAny; ++dimension)
        Tessary::SetDefaultTextureForDimension(dimension, 0);
}
