#include "Packages/SpriteToolkit/SheetDescription.h"

#include "Platform/Transil/NumberFormat.h"

namespace SpriteToolkit {

namespace {

// Tokens 1 to 4 of a line split at spaces, as integers (a missing token raises index-out-of-range, a bad one a
// format error).
void SheetRectOfTokens(Transil::String* line, int32_t (&rect)[4])
{
    auto* tokens = line->Split(u' ');
    for (int32_t i = 0; i < 4; ++i)
        rect[i] = Transil::ParseInt32((*tokens)[i + 1]);
}

}  // namespace

SheetDescription ReadSheetDescription(Transil::String* text)
{
    SheetDescription sheet;
    sheet.names = Transil::List<Transil::String*>::New();
    Transil::String* name = Transil::String::New("");
    SheetFrame frame;
    bool trimmed = false;
    bool header = true;
    auto* lines = Transil::CheckNull(text)->Split(u'\n');
    for (Transil::String* line : *lines) {
        if (line->Length() > 0 && line->Chars()[line->Length() - 1] == u'\r')
            line = line->Substring(0, line->Length() - 1);
        if (line->Length() == 0)
            continue;
        const char16_t command = line->Chars()[0];
        Transil::String* rest = line->Length() > 2 ? line->SubstringFrom(2) : Transil::String::New("");
        if (header) {
            if (command == u'w')
                sheet.width = Transil::ParseInt32(rest);
            else if (command == u'h')
                sheet.height = Transil::ParseInt32(rest);
            else if (command == u'~')
                header = false;
            continue;
        }
        switch (command) {
        case u'n':
            name = rest;
            break;
        case u'r':
            frame.rotated = Transil::ParseInt32(rest) == 1;
            break;
        case u's':
            SheetRectOfTokens(line, frame.region);
            break;
        case u'o':
            SheetRectOfTokens(line, frame.trim);
            trimmed = true;
            break;
        case u'~': {
            SheetFrame added = frame;
            if (!trimmed) {
                const int32_t w = frame.region[2], h = frame.region[3];
                added.trim[0] = 0;
                added.trim[1] = 0;
                added.trim[2] = frame.rotated ? h : w;
                added.trim[3] = frame.rotated ? w : h;
            }
            // The frame centre, truncated towards zero to a whole texel.
            added.anchorX = int32_t(float(added.trim[2]) * 0.5f);
            added.anchorY = int32_t(float(added.trim[3]) * 0.5f);
            sheet.names->Add(name);
            sheet.frames.push_back(added);
            // The last region and trim stay for the next frame; name, rotation and the trimmed mark reset.
            name = Transil::String::New("");
            frame.rotated = false;
            trimmed = false;
            break;
        }
        default:
            break;
        }
    }
    return sheet;
}

}  // namespace SpriteToolkit
