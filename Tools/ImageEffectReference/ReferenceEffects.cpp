/*
 * Computes each effect pixel by pixel on the CPU and moves images between memory and PNG files.
 * The effects share one path: MapPixels copies the frame, hands every pixel's colour as 0..1
 * doubles to the effect's lambda, and the lambda writes three bytes back. Computed colours go
 * through Byte for clamping and rounding, while the ramp effects copy the ramp's bytes unchanged.
 * No state is kept between calls and the input frame is not modified.
 */
#include "Tools/ImageEffectReference/ReferenceEffects.h"

#include <png.h>

#include <algorithm>
#include <cmath>

namespace ImageEffectReference {

namespace {

// Clamping comes first, so an overshoot saturates instead of wrapping in the cast: 1.351 gives
// 255, and 0.5 gives 127.5, which lround takes to 128.
uint8_t Byte(double value) { return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0, 1.0) * 255.0)); }

double Channel(const Image& image, size_t pixel, int channel)
{
    return image.rgba[pixel * 4 + size_t(channel)] / 255.0;
}

// The ramp's texel at u, as a clamped point sampler picks it.
const uint8_t* RampAt(const Image& ramp, double u)
{
    // With 256 texels, u = 0.5 picks texel 128; u = 1 would give 256, one past the end, so it is
    // clamped to 255. The ramp needs at least one texel, and only its first stored row is read.
    const int texel = std::clamp(static_cast<int>(std::floor(u * ramp.width)), 0, ramp.width - 1);
    return &ramp.rgba[size_t(texel) * 4];
}

template <class Map>
Image MapPixels(const Image& frame, Map map)
{
    // The copy gives the result its size and its alpha; the maps write only bytes 0 to 2 of a
    // pixel.
    Image out = frame;
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x) {
            const size_t pixel = size_t(y) * size_t(frame.width) + size_t(x);
            const double r = Channel(frame, pixel, 0), g = Channel(frame, pixel, 1), b = Channel(frame, pixel, 2);
            map(x, y, r, g, b, &out.rgba[pixel * 4]);
        }
    return out;
}

}  // namespace

Image Sepia(const Image& frame)
{
    // The first two rows of weights sum to more than 1, so white saturates in red and green and
    // gets 0.937, byte 239, in blue.
    return MapPixels(frame, [](int, int, double r, double g, double b, uint8_t* out) {
        out[0] = Byte(0.393 * r + 0.769 * g + 0.189 * b);
        out[1] = Byte(0.349 * r + 0.686 * g + 0.168 * b);
        out[2] = Byte(0.272 * r + 0.534 * g + 0.131 * b);
    });
}

Image Grayscale(const Image& frame, const Image& ramp, float rampOffset)
{
    return MapPixels(frame, [&](int, int, double r, double g, double b, uint8_t* out) {
        // The weights sum to 1, so without an offset grey input keeps its own value as the ramp
        // position.
        const uint8_t* colour = RampAt(ramp, 0.299 * r + 0.587 * g + 0.114 * b + rampOffset);
        out[0] = colour[0];
        out[1] = colour[1];
        out[2] = colour[2];
    });
}

Image ColorRamp(const Image& frame, const Image& ramp)
{
    return MapPixels(frame, [&](int, int, double r, double g, double b, uint8_t* out) {
        out[0] = RampAt(ramp, r)[0];
        out[1] = RampAt(ramp, g)[1];
        out[2] = RampAt(ramp, b)[2];
    });
}

Image Vignette(const Image& frame, float intensity)
{
    return MapPixels(frame, [&](int x, int y, double r, double g, double b, uint8_t* out) {
        // The half puts the sample at the pixel's centre: in a frame 2 wide, x = 0 and 1 give -0.5
        // and 0.5. At 2x2 with intensity 1 every pixel has a squared distance of 0.5 and is scaled
        // by 0.5.
        const double vx = 2.0 * (x + 0.5) / frame.width - 1.0;
        const double vy = 2.0 * (y + 0.5) / frame.height - 1.0;
        const double scale = std::clamp(1.0 - intensity * (vx * vx + vy * vy), 0.0, 1.0);
        out[0] = Byte(r * scale);
        out[1] = Byte(g * scale);
        out[2] = Byte(b * scale);
    });
}

double Curve::At(double time) const
{
    if (keys.empty())
        return 0.0;
    if (time <= keys.front().first)
        return keys.front().second;
    // Finds the first key at or after the time; the check above ensures that a key lies before it.
    for (size_t i = 1; i < keys.size(); ++i)
        if (time <= keys[i].first) {
            const double t0 = keys[i - 1].first, t1 = keys[i].first;
            // Keys (0, 0) and (0.5, 1) at time 0.25 give f = 0.5 and the value 0.5. The test
            // avoids dividing by zero when two keys share a time.
            const double f = t1 > t0 ? (time - t0) / (t1 - t0) : 1.0;
            return keys[i - 1].second + (keys[i].second - keys[i - 1].second) * f;
        }
    return keys.back().second;
}

Image Curves(const Image& frame, const Curve& red, const Curve& green, const Curve& blue)
{
    return MapPixels(frame, [&](int, int, double r, double g, double b, uint8_t* out) {
        out[0] = Byte(red.At(r));
        out[1] = Byte(green.At(g));
        out[2] = Byte(blue.At(b));
    });
}

Table3D IdentityTable(int dim)
{
    Table3D table{dim, std::vector<float>(size_t(dim) * dim * dim * 3)};
    for (int b = 0; b < dim; ++b)
        for (int g = 0; g < dim; ++g)
            for (int r = 0; r < dim; ++r) {
                const size_t i = (size_t(r) + size_t(g) * dim + size_t(b) * dim * dim) * 3;
                // Dividing by dim - 1 puts the last texel at exactly 1, so dim must be at least 2.
                table.rgb[i] = float(r) / float(dim - 1);
                table.rgb[i + 1] = float(g) / float(dim - 1);
                table.rgb[i + 2] = float(b) / float(dim - 1);
            }
    return table;
}

Table3D RotationTable(int dim)
{
    Table3D table = IdentityTable(dim);
    for (size_t i = 0; i < table.rgb.size(); i += 3) {
        // All three are read before any is written, as the entry is rotated in place. Pure red (1,
        // 0, 0) becomes blue (0, 0, 1).
        const float r = table.rgb[i], g = table.rgb[i + 1], b = table.rgb[i + 2];
        table.rgb[i] = g;
        table.rgb[i + 1] = b;
        table.rgb[i + 2] = r;
    }
    return table;
}

Image Lookup(const Image& frame, const Table3D& table)
{
    const int dim = table.dim;
    auto texel = [&](int r, int g, int b, int c) {
        return double(table.rgb[(size_t(r) + size_t(g) * dim + size_t(b) * dim * dim) * 3 + size_t(c)]);
    };
    return MapPixels(frame, [&](int, int, double r, double g, double b, uint8_t* out) {
        const double at[3] = {r * (dim - 1), g * (dim - 1), b * (dim - 1)};
        int lo[3];
        double f[3];
        for (int i = 0; i < 3; ++i) {
            // Stopping at dim - 2 keeps the upper neighbour inside the table. For dim 2 and a
            // channel of 1, lo is 0 and f is 1, so the upper texel gets the full weight.
            lo[i] = std::clamp(static_cast<int>(std::floor(at[i])), 0, dim - 2);
            f[i] = at[i] - lo[i];
        }
        for (int c = 0; c < 3; ++c) {
            double sum = 0.0;
            for (int corner = 0; corner < 8; ++corner) {
                // The corner's three bits choose the lower or upper neighbour on each axis; the
                // eight weights sum to 1.
                const int dr = corner & 1, dg = (corner >> 1) & 1, db = (corner >> 2) & 1;
                const double w = (dr ? f[0] : 1.0 - f[0]) * (dg ? f[1] : 1.0 - f[1]) * (db ? f[2] : 1.0 - f[2]);
                sum += w * texel(lo[0] + dr, lo[1] + dg, lo[2] + db, c);
            }
            out[c] = Byte(sum);
        }
    });
}

bool ReadPng(const std::string& path, Image& image, std::string& error)
{
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str())) {
        error = png.message;
        return false;
    }
    png.format = PNG_FORMAT_RGBA;
    if (png.width == 0 || png.height == 0 || png.width > 16384 || png.height > 16384) {
        // The reading has begun but png_image_finish_read will not run, so libpng's state must be
        // freed here.
        png_image_free(&png);
        error = "the image's size is out of range";
        return false;
    }
    image.width = int(png.width);
    image.height = int(png.height);
    image.rgba.assign(PNG_IMAGE_SIZE(png), 0);
    // Rows from the bottom: a negative row stride.
    const png_int_32 stride = -png_int_32(PNG_IMAGE_ROW_STRIDE(png));
    if (!png_image_finish_read(&png, nullptr, image.rgba.data(), stride, nullptr)) {
        error = png.message;
        return false;
    }
    return true;
}

bool WritePng(const std::string& path, const Image& image, std::string& error)
{
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = png_uint_32(image.width);
    png.height = png_uint_32(image.height);
    png.format = PNG_FORMAT_RGBA;
    // The negative stride matches ReadPng's, so the first row in memory ends up as the bottom row
    // of the file.
    const png_int_32 stride = -png_int_32(image.width * 4);
    if (!png_image_write_to_file(&png, path.c_str(), 0, image.rgba.data(), stride, nullptr)) {
        error = png.message;
        return false;
    }
    return true;
}

}  // namespace ImageEffectReference
