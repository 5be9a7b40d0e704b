/*
 * Keeps one 3D texture as the colour table and draws the frame through it. The table comes from
 * Convert, which rearranges a 2D strip, or from SetIdentityLut, which OnRenderImage calls when a
 * frame finds no table. The two resources have different lifetimes: the material goes when the
 * effect is disabled and is made again by the next resource check, while the table stays until it
 * is replaced or the component is destroyed.
 */
#include "Packages/ImageEffects/ColorCorrectionLut.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"
#include "Runtime/ScriptingAPI/GraphicsAPI.h"
#include "Runtime/ScriptingAPI/ScriptAttributes.h"
#include "Runtime/ScriptingAPI/VectorMath.h"

#include "Platform/Transil/String.h"

#include <cmath>

namespace CameraFx {

using namespace VexilEngine;
using Transil::Ref;
using Transil::String;

namespace {

// The shader properties these effects set, looked up once: a frame passes the IDs.
struct ColorCorrectionLutIds {
    int32_t clutTex = PropertyId("_ClutTex");
    int32_t offset = PropertyId("_Offset");
    int32_t scale = PropertyId("_Scale");
};

const ColorCorrectionLutIds& IdsColorCorrectionLut() { return IdsOnce<ColorCorrectionLutIds>(); }

}  // namespace

void ColorCorrectionLut::Ctor()
{
    PostEffectsBase::Ctor();
    basedOnTempTex = String::New("");
}

// The result is isSupported and says nothing about 3D textures, which is why OnRenderImage tests
// that capability again before it touches the table.
bool ColorCorrectionLut::CheckResourcesSlot()
{
    CheckSupport(false);
    material = CheckShaderAndCreateMaterial(shader, material);
    if (!isSupported || !SystemInfo::get_supports3DTextures())
        ReportAutoDisable();
    return isSupported;
}

// Only the material is dropped here. The table has to outlive a disable, since the strip it was
// converted from is not kept and it could not be rebuilt.
void ColorCorrectionLut::OnDisable()
{
    if (Present(material))
        Object::DestroyImmediate(material);
    material = nullptr;
}

void ColorCorrectionLut::OnDestroy()
{
    if (Present(converted3DLut))
        Object::DestroyImmediate(converted3DLut);
    converted3DLut = nullptr;
}

// Fills the table so that each texel holds its own coordinates as a colour. With dim 16, r = 1, g
// = 2, b = 3 goes to index 1 + 2 * 16 + 3 * 256 = 801 and holds (1/15, 2/15, 3/15).
void ColorCorrectionLut::SetIdentityLut()
{
    const int32_t dim = 16;
    auto* colors = Transil::Array<Color>::New(dim * dim * dim);
    // Divides by dim - 1, not dim, so that the last index reaches full intensity: 15 * 1/15 = 1.
    const float step = 1.0f / (static_cast<float>(dim) - 1.0f);
    for (int32_t r = 0; r < dim; ++r)
        for (int32_t g = 0; g < dim; ++g)
            for (int32_t b = 0; b < dim; ++b)
                (*colors)[r + g * dim + b * dim * dim] = Color{
                    static_cast<float>(r) * step, static_cast<float>(g) * step, static_cast<float>(b) * step, 1.0f};
    if (Present(converted3DLut))
        Object::DestroyImmediate(converted3DLut);
    converted3DLut = Transil::New<Texture3D>(dim, dim, dim, Texture2D::kFormatARGB32, false);
    Ref<Texture3D> lut = converted3DLut;
    lut->SetPixels(colors);
    lut->Apply();
    basedOnTempTex = String::New("");
}

// The rounded root alone would let some widths through: 257 x 16 passes it, as floor(sqrt(257)) is
// 16, and is refused by the exact product, 256 against 257. A 256 x 15 strip already fails the
// first test. The product is taken in 64 bits so that a large height cannot overflow it.
bool ColorCorrectionLut::ValidDimensions(Texture2D* tex2d)
{
    if (!Present(tex2d))
        return false;
    Ref<Texture2D> strip = tex2d;
    const int32_t width = strip->get_width();
    const int32_t height = strip->get_height();
    if (height != static_cast<int32_t>(std::floor(std::sqrt(static_cast<float>(width)))))
        return false;
    // Convert reads rows of height^2 texels: a strip wider than that would convert to a wrong table.
    return static_cast<int64_t>(height) * height == width;
}

// Has three outcomes. A missing strip logs an error and disables the effect; a strip of the wrong
// shape logs a warning, resets basedOnTempTex and leaves the current table and the enabled state
// alone; a valid strip replaces the table and records path.
void ColorCorrectionLut::Convert(Texture2D* temp2DTex, String* path)
{
    if (!Present(temp2DTex)) {
        Debug::LogError(String::New("Couldn't color correct with 3D LUT texture. Image Effect will be disabled."));
        set_enabled(false);
        return;
    }
    Ref<Texture2D> strip = temp2DTex;
    const int32_t dim = strip->get_height();
    if (!ValidDimensions(temp2DTex)) {
        Debug::LogWarning(String::Concat(String::Concat(String::New("The given 2D texture "), strip->get_name()),
                                         String::New(" cannot be used as a 3D LUT.")));
        basedOnTempTex = String::New("");
        return;
    }
    Transil::Array<Color>* source = strip->GetPixels();
    auto* table = Transil::Array<Color>::New(source->Length());
    // Slice k starts at column k * dim, each strip row is dim * dim texels long, and j runs
    // against the row order. With dim 16, i = 1, j = 2, k = 3 reads column 49 of row 13, index 49
    // + 13 * 256 = 3377, and writes index 801.
    for (int32_t i = 0; i < dim; ++i)
        for (int32_t j = 0; j < dim; ++j)
            for (int32_t k = 0; k < dim; ++k)
                (*table)[i + j * dim + k * dim * dim] = (*source)[k * dim + i + (dim - 1 - j) * dim * dim];
    // The old table is destroyed only now, after every check has passed, so a refused strip never
    // costs the user a working table.
    if (Present(converted3DLut))
        Object::DestroyImmediate(converted3DLut);
    converted3DLut = Transil::New<Texture3D>(dim, dim, dim, Texture2D::kFormatARGB32, false);
    Ref<Texture3D> lut = converted3DLut;
    lut->SetPixels(table);
    lut->Apply();
    basedOnTempTex = path;
}

void ColorCorrectionLut::OnRenderImage(RenderTexture* source, RenderTexture* destination)
{
    // Without support the source is still copied, so the destination receives a picture. This test
    // also comes before SetIdentityLut, so a frame makes no 3D texture on a device that lacks
    // them.
    if (!CheckResources() || !SystemInfo::get_supports3DTextures()) {
        Graphics::Blit(source, destination);
        return;
    }
    if (!Present(converted3DLut))
        SetIdentityLut();
    Ref<Texture3D> lut = converted3DLut;
    const float s = static_cast<float>(lut->get_width());
    lut->set_wrapMode(1);
    Ref<Material> mat = material;
    // Scale and offset fit the range 0..1 between the centres of the first and last texels, away
    // from the table's outer half texels. For a 16-wide table they are 0.9375 and 0.03125, so 0
    // lands on 0.03125 and 1 on 0.96875.
    mat->SetFloat(IdsColorCorrectionLut().scale, (s - 1.0f) / s);
    mat->SetFloat(IdsColorCorrectionLut().offset, 1.0f / (2.0f * s));
    mat->SetTexture(IdsColorCorrectionLut().clutTex, lut);
    // The shader pass follows the active colour space, read anew each frame: pass 1 when it equals
    // 1, otherwise pass 0.
    Graphics::Blit(source, destination, mat, QualitySettings::get_activeColorSpace() == 1 ? 1 : 0);
}

TRANSIL_DEFINE_CLASS(ColorCorrectionLut, "CameraFx", "ColorCorrectionLut", "Packages", PostEffectsBase)
{
    b.Attribute<ExecuteInEditMode>();
    b.Attribute<AddComponentMenu>("Image Effects/Color Adjustments/Color Correction (3D Lookup Texture)");
    TRANSIL_CONSTRUCTOR(Ctor);
    // Scripts see this method as CheckResources, and it is virtual; the Slot name exists only on
    // the native side.
    TRANSIL_METHOD_AS(CheckResourcesSlot, "CheckResources").Virtual();
    TRANSIL_METHOD(OnDisable);
    TRANSIL_METHOD(OnDestroy);
    TRANSIL_METHOD(SetIdentityLut);
    TRANSIL_METHOD(ValidDimensions);
    TRANSIL_METHOD(Convert);
    TRANSIL_METHOD(OnRenderImage);
}

}  // namespace CameraFx
