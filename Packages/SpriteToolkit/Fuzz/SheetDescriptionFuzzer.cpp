// libFuzzer target of the run-time sprite sheet description (Tools/RunFuzzer.sh SheetDescriptionFuzzer builds
// and runs it). Whatever the text, reading it either raises a script exception or gives one name per frame,
// each frame's anchor the centre of its trim rectangle.
#include "Packages/SpriteToolkit/SheetDescription.h"

#include "Platform/Transil/Exception.h"
#include "Platform/Transil/RuntimeApi.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool started = [] {
        RuntimeApi::Initialize("Fuzz Root Domain");
        return true;
    }();
    (void)started;
    Transil::String* text = Transil::String::New(reinterpret_cast<const char*>(data), size);
    SpriteToolkit::SheetDescription sheet;
    try {
        sheet = SpriteToolkit::ReadSheetDescription(text);
    } catch (const Transil::ScriptException&) {
        return 0;  // refused: a bad number or a short region line
    }
    if (size_t(sheet.names->get_Count()) != sheet.frames.size())
        __builtin_trap();
    for (const SpriteToolkit::SheetFrame& frame : sheet.frames)
        if (frame.anchorX != int32_t(float(frame.trim[2]) * 0.5f) ||
            frame.anchorY != int32_t(float(frame.trim[3]) * 0.5f))
            __builtin_trap();
    return 0;
}
