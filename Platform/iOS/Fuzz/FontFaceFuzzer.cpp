// Fuzz target: the font face reader on arbitrary bytes (damaged fonts, collections with absurd face counts).
#include "Platform/iOS/Log.h"
#include "Platform/iOS/SystemFonts.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool s_Quiet = [] {
        iOS::SetLogHook([](iOS::LogLevel, const char*) {});
        return true;
    }();
    (void)s_Quiet;
    std::vector<iOS::FontFaceInfo> faces;
    if (iOS::ReadFontFacesFromMemory(data, size, faces)) {
        for (const iOS::FontFaceInfo& face : faces)
            if (face.index < 0 || face.styleFlags > 3)
                __builtin_trap();
    }
    return 0;
}
