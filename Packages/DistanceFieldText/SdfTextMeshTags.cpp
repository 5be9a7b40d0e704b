// The rich-text tags: read between '<' and '>', recognised by two positional hashes and applied to the text's
// style state.
#include "Packages/DistanceFieldText/SdfTextMesh.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"

#include <algorithm>

namespace SdfText {

using VexilEngine::Color32;

namespace {

float TagSubFactor(SdfTextMeshFont* font)
{
    if (font == nullptr || font->m_fontInfo == nullptr)
        return 1.0f;
    float size = font->m_fontInfo->SubSize;
    return size > 0.0f ? size : 1.0f;
}

// The named colours, as the engine's colours convert to bytes.
Color32 TagColor(uint8_t r, uint8_t g, uint8_t b) { return Color32{r, g, b, 255}; }

}  // namespace

bool SdfTextMesh::ValidateHtmlTag(Transil::Array<int32_t>* chars, int32_t startIndex, int32_t& endIndex)
{
    char16_t* tag = m_htmlTag->Data();
    std::fill(tag, tag + 16, char16_t(0));
    endIndex = startIndex;
    int32_t tagHash = 0;
    int32_t attributeHash = 0;
    bool inName = true;
    int32_t valueStart = 0;
    int32_t decimalPoint = 0;
    int32_t length = chars != nullptr ? chars->Length() : 0;
    int32_t i = 0;
    for (;; ++i) {
        int32_t at = startIndex + i;
        if (at < 0 || at >= length)
            return false;
        int32_t c = (*chars)[at];
        if (c == 0 || i > 15)
            return false;
        if (c == '<')
            return false;
        if (c == '>')
            break;
        tag[i] = static_cast<char16_t>(c);
        if (c == '=')
            inName = false;
        if (inName)
            tagHash += (i + 1) * c;
        else
            attributeHash += (i + 1) * c;
        if (c == '.')
            decimalPoint = i;
        else if (c == '=')
            valueStart = i + 1;
    }
    endIndex = startIndex + i;
    tag[i] = 0;
    auto value = [&]() { return ConvertToFloat(m_htmlTag, valueStart, i - 1, decimalPoint); };

    if (tag[0] == '#' && (i == 7 || i == 9)) {
        m_htmlColor = HexCharsToColor(m_htmlTag, i);
        return true;
    }
    FaceInfo* face = m_fontAsset != nullptr ? m_fontAsset->m_fontInfo : nullptr;
    switch (tagHash) {
    case 98:
        m_style = WithStyle(m_style, FontStyles::Bold);
        return true;
    case 243:
        m_style = WithoutStyle(m_style, FontStyles::Bold);
        return true;
    case 105:
        m_style = WithStyle(m_style, FontStyles::Italic);
        return true;
    case 257:
        m_style = WithoutStyle(m_style, FontStyles::Italic);
        return true;
    case 117:
        m_style = WithStyle(m_style, FontStyles::Underline);
        return true;
    case 281:
        m_style = WithoutStyle(m_style, FontStyles::Underline);
        return true;
    case 2995:
        m_style = WithStyle(m_style, FontStyles::UpperCase);
        return true;
    case 3778:
        m_style = WithoutStyle(m_style, FontStyles::UpperCase);
        return true;
    case 4800:
        m_style = WithStyle(m_style, FontStyles::SmallCaps);
        return true;
    case 5807:
        m_currentFontSize = m_fontSize;
        m_style = WithoutStyle(m_style, FontStyles::SmallCaps);
        m_isRecalculateScaleRequired = true;
        return true;
    case 643:
        m_currentFontSize *= TagSubFactor(m_fontAsset);
        m_baselineOffset = face != nullptr ? face->SubscriptOffset : 0.0f;
        m_isRecalculateScaleRequired = true;
        return true;
    case 685:
        m_currentFontSize *= TagSubFactor(m_fontAsset);
        m_baselineOffset = face != nullptr ? face->SuperscriptOffset : 0.0f;
        m_isRecalculateScaleRequired = true;
        return true;
    case 1020:
    case 1076:
        m_currentFontSize /= TagSubFactor(m_fontAsset);
        m_baselineOffset = 0.0f;
        m_isRecalculateScaleRequired = true;
        return true;
    case 1095: {
        float size = value();
        char16_t first = tag[valueStart];
        if (first == '%')
            size = size * m_fontSize / 100.0f;
        else if (first == '+' || first == '-')
            size = m_fontSize + size;
        m_currentFontSize = size;
        m_isRecalculateScaleRequired = true;
        return true;
    }
    case 1585:
        m_currentFontSize = m_fontSize;
        m_isRecalculateScaleRequired = true;
        return true;
    case 1659:
        if (tag[6] == '#' && (i == 13 || i == 15)) {
            m_htmlColor = HexCharsToColor(m_htmlTag, i);
            return true;
        }
        switch (attributeHash) {
        case 2872:
            m_htmlColor = TagColor(255, 0, 0);
            return true;
        case 3979:
            m_htmlColor = TagColor(0, 0, 255);
            return true;
        case 4956:
            m_htmlColor = TagColor(0, 0, 0);
            return true;
        case 5128:
            m_htmlColor = TagColor(0, 255, 0);
            return true;
        case 5247:
            m_htmlColor = TagColor(255, 255, 255);
            return true;
        case 6373:
            m_htmlColor = TagColor(255, 128, 0);
            return true;
        case 6632:
            m_htmlColor = TagColor(160, 32, 240);
            return true;
        case 6722:
            m_htmlColor = TagColor(255, 235, 4);
            return true;
        default:
            return false;
        }
    case 2249:
        m_htmlColor = m_fontColor32;
        return true;
    case 1590:
        switch (attributeHash) {
        case 4008:
            m_lineJustification = TextAlignmentOptions::Left;
            return true;
        case 6496:
            m_lineJustification = TextAlignmentOptions::Center;
            return true;
        case 5247:
            m_lineJustification = TextAlignmentOptions::Right;
            return true;
        case 10897:
            m_lineJustification = TextAlignmentOptions::Justified;
            return true;
        default:
            return false;
        }
    case 2160:
        m_lineJustification = m_textAlignment;
        return true;
    case 679:
        m_tabSpacing = value();
        return true;
    case 1531:
        m_spacing = value();
        return true;
    case 2154:
        m_cSpacing = value();
        return true;
    case 2824:
        m_cSpacing = 0.0f;
        return true;
    case 2164:
        m_monoSpacing = value();
        return true;
    case 2844:
        m_monoSpacing = 0.0f;
        return true;
    case 2275: {
        float indent = value() * 5.0f * m_fontScale;
        m_indent = indent;
        m_xAdvance = indent;
        return true;
    }
    case 2964:
        m_indent = 0.0f;
        return true;
    case 1901:
        m_lineHeight = value();
        return true;
    case 2521:
        m_lineHeight = 0.0f;
        return true;
    case 1019:
        if (m_overflowMode == TextOverflowModes::Page) {
            m_xAdvance = m_indent;
            m_lineOffset = 0.0f;
            m_pageNumber += 1;
            m_isNewPage = true;
        }
        return true;
    case 1118:
        VexilEngine::Debug::Log(Transil::String::New("Font Tag used."));
        return true;
    case 2287:
        VexilEngine::Debug::Log(Transil::String::New("Sprite Tag used."));
        return true;
    default:
        return false;
    }
}

float SdfTextMesh::ConvertToFloat(Transil::Array<char16_t>* chars, int32_t startIndex, int32_t endIndex,
                                  int32_t decimalPointIndex)
{
    float sign = 1.0f;
    if ((*chars)[startIndex] == '-') {
        sign = -1.0f;
        ++startIndex;
    }
    if ((*chars)[startIndex] == '+' || (*chars)[startIndex] == '%')
        ++startIndex;
    int32_t point = decimalPointIndex > 0 ? decimalPointIndex : endIndex + 1;
    float sum = 0.0f;
    for (int32_t k = startIndex; k <= endIndex; ++k) {
        float digit = static_cast<float>(static_cast<int32_t>((*chars)[k]) - '0');
        switch (point - k) {
        case 4:
            sum += digit * 1000.0f;
            break;
        case 3:
            sum += digit * 100.0f;
            break;
        case 2:
            sum += digit * 10.0f;
            break;
        case 1:
            sum += digit;
            break;
        case -1:
            sum += digit * 0.1f;
            break;
        case -2:
            sum += digit * 0.01f;
            break;
        case -3:
            sum += digit * 0.001f;
            break;
        default:
            break;
        }
    }
    return sign * sum;
}

int32_t SdfTextMesh::HexToInt(char16_t hex)
{
    if (hex >= '0' && hex <= '9')
        return hex - '0';
    if (hex >= 'A' && hex <= 'E')
        return hex - 'A' + 10;
    if (hex >= 'a' && hex <= 'e')
        return hex - 'a' + 10;
    return 15;
}

Color32 SdfTextMesh::HexCharsToColor(Transil::Array<char16_t>* hexChars, int32_t tagCount)
{
    auto channel = [hexChars](int32_t at) {
        return static_cast<uint8_t>(HexToInt((*hexChars)[at]) * 16 + HexToInt((*hexChars)[at + 1]));
    };
    switch (tagCount) {
    case 7:
        return Color32{channel(1), channel(3), channel(5), 255};
    case 9:
        return Color32{channel(1), channel(3), channel(5), channel(7)};
    case 13:
        return Color32{channel(7), channel(9), channel(11), 255};
    case 15:
        return Color32{channel(7), channel(9), channel(11), channel(13)};
    default:
        return Color32{255, 255, 255, 255};
    }
}

}  // namespace SdfText
