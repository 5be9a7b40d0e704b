// ImageEffectReference <effect> <frame.png> <out.png> [arguments]: writes the frame that an effect with simple
// math makes of a frame without effects.
//   sepia
//   grayscale <ramp.png> <rampOffset>
//   colorramp <ramp.png>
//   vignette <intensity>
//   curves <red> <green> <blue>      each curve its keys "time:value,time:value,..." in rising time
//   lut identity|rotation <dim>      the table (r, g, b) -> (r, g, b) or (g, b, r) of dim^3 texels
#include "Tools/ImageEffectReference/ReferenceEffects.h"

#include <cstdio>
#include <cstdlib>
#include <string>

using namespace ImageEffectReference;

namespace {

// Returns the exit code 1, so that main can report and leave in one statement.
int Fail(const std::string& message)
{
    std::fprintf(stderr, "ImageEffectReference: %s\n", message.c_str());
    return 1;
}

bool ParseFloat(const char* text, float& value)
{
    char* end = nullptr;
    value = std::strtof(text, &end);
    // The whole text must be a number: an empty argument and one such as "0.5x" are both refused.
    return end != text && *end == '\0';
}

// "t:v,t:v,...": at least one key, times rising.
bool ParseCurve(const char* text, Curve& curve)
{
    // Each round reads one key and moves past its comma: "0:0,0.5:1" gives the keys (0, 0) and
    // (0.5, 1). On failure the curve may already hold earlier keys, so the caller must drop it.
    const char* at = text;
    while (*at != '\0') {
        char* end = nullptr;
        const float time = std::strtof(at, &end);
        if (end == at || *end != ':')
            return false;
        at = end + 1;
        const float value = std::strtof(at, &end);
        if (end == at || (*end != ',' && *end != '\0'))
            return false;
        // An equal time is refused too, which keeps the spans that Curve::At divides by above
        // zero.
        if (!curve.keys.empty() && time <= curve.keys.back().first)
            return false;
        curve.keys.emplace_back(time, value);
        at = *end == ',' ? end + 1 : end;
    }
    return !curve.keys.empty();
}

}  // namespace

int main(int argc, char** argv)
{
    // From here on argv[2] and argv[3] exist; each effect checks its own further arguments through
    // the exact argc.
    if (argc < 4)
        return Fail(
            "usage: ImageEffectReference sepia|grayscale|colorramp|vignette|curves|lut <frame.png> <out.png> [...]");
    const std::string effect = argv[1];
    std::string error;
    Image frame;
    // The frame is read before the effect's name is looked at, so an unreadable frame is reported
    // ahead of an unknown effect.
    if (!ReadPng(argv[2], frame, error))
        return Fail(std::string(argv[2]) + ": " + error);
    Image out;
    if (effect == "sepia" && argc == 4) {
        out = Sepia(frame);
    } else if ((effect == "grayscale" && argc == 6) || (effect == "colorramp" && argc == 5)) {
        // Both ramp effects load the ramp the same way; only grayscale takes an offset after it.
        Image ramp;
        if (!ReadPng(argv[4], ramp, error))
            return Fail(std::string(argv[4]) + ": " + error);
        if (effect == "colorramp") {
            out = ColorRamp(frame, ramp);
        } else {
            float offset = 0;
            if (!ParseFloat(argv[5], offset))
                return Fail(std::string("not a number: ") + argv[5]);
            out = Grayscale(frame, ramp, offset);
        }
    } else if (effect == "vignette" && argc == 5) {
        float intensity = 0;
        if (!ParseFloat(argv[4], intensity))
            return Fail(std::string("not a number: ") + argv[4]);
        out = Vignette(frame, intensity);
    } else if (effect == "curves" && argc == 7) {
        Curve curves[3];
        // The arguments 4, 5 and 6 are the red, green and blue curves, in that order.
        for (int c = 0; c < 3; ++c)
            if (!ParseCurve(argv[4 + c], curves[c]))
                return Fail(std::string("not a curve: ") + argv[4 + c]);
        out = Curves(frame, curves[0], curves[1], curves[2]);
    } else if (effect == "lut" && argc == 6) {
        const std::string kind = argv[4];
        char* end = nullptr;
        const long dim = std::strtol(argv[5], &end, 10);
        // Two is the least size that Lookup can interpolate in and IdentityTable can divide for;
        // 64 bounds the table at 64 * 64 * 64 * 3 = 786432 floats.
        if (end == argv[5] || *end != '\0' || dim < 2 || dim > 64 || (kind != "identity" && kind != "rotation"))
            return Fail("lut wants identity|rotation and a size of 2 to 64");
        out = Lookup(frame, kind == "identity" ? IdentityTable(int(dim)) : RotationTable(int(dim)));
    } else {
        // A known effect with the wrong number of arguments ends here as well, since each branch
        // tests both.
        return Fail("unknown effect or wrong arguments: " + effect);
    }
    // The output file is touched only after the effect has succeeded, so bad arguments leave an
    // existing one alone.
    if (!WritePng(argv[3], out, error))
        return Fail(std::string(argv[3]) + ": " + error);
    return 0;
}
