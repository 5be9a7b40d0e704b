// ImageEffectReference <effect> <frame.png> <out.png> [arguments]: writes the frame that an effect with simple
// math makes of a frame without effects.
//   sepia
//   grayscale <ramp.png> <rampOffset>
//   colorramp <ramp.png>
//   vignette <intensity>
#include "Tools/ImageEffectReference/ReferenceEffects.h"

#include <cstdio>
#include <cstdlib>
#include <string>

using namespace ImageEffectReference;

namespace {

int Fail(const std::string& message)
{
    std::fprintf(stderr, "ImageEffectReference: %s\n", message.c_str());
    return 1;
}

bool ParseFloat(const char* text, float& value)
{
    char* end = nullptr;
    value = std::strtof(text, &end);
    return end != text && *end == '\0';
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 4)
        return Fail("usage: ImageEffectReference sepia|grayscale|colorramp|vignette <frame.png> <out.png> [...]");
    const std::string effect = argv[1];
    std::string error;
    Image frame;
    if (!ReadPng(argv[2], frame, error))
        return Fail(std::string(argv[2]) + ": " + error);
    Image out;
    if (effect == "sepia" && argc == 4) {
        out = Sepia(frame);
    } else if ((effect == "grayscale" && argc == 6) || (effect == "colorramp" && argc == 5)) {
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
    } else {
        return Fail("unknown effect or wrong arguments: " + effect);
    }
    if (!WritePng(argv[3], out, error))
        return Fail(std::string(argv[3]) + ": " + error);
    return 0;
}
