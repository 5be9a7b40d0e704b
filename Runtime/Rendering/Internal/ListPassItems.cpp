/*
 * Settles what a record draws with: which subshader of its shader's parsed form, and which
 * vertex-lit passes suit its lightmap state. The subshader choice is stored in the record's packed
 * index-and-flags word, so a record goes through the render-path slots once and later calls read
 * the stored index.
 */
#include "Runtime/Rendering/Internal/ListPassItems.h"

#include "Runtime/GraphicsDevice/QualitySettings.h"
#include "Runtime/Tessary/ParsedShader.h"

bool SoftVegetationOn()
{
    // The current level is asked for only when the settings exist and hold at least one level.
    QualitySettings* quality = GetQualitySettingsPtr();
    return quality != nullptr && !quality->GetQualitySettings().empty() && quality->GetCurrent().softVegetation != 0;
}

bool IsVertexLitLightModeDrawn(int passType, bool lightmapped, bool rgbmLightmaps)
{
    switch (passType) {
    case Tessary::kLightModeAlways:
        return true;
    case Tessary::kLightModeVertex:
        return !lightmapped;
    case Tessary::kLightModeVertexLM:
        return lightmapped && !rgbmLightmaps;
    case Tessary::kLightModeVertexLMRGBM:
        return lightmapped && rgbmLightmaps;
    default:
        return false;
    }
}

const Tessary::SubShader* ChooseListSubShader(RenderObjectRecord& record, std::initializer_list<int> slots,
                                              int& chosenSlot)
{
    chosenSlot = -1;
    const Tessary::ParsedShader* parsed = record.shader->GetParsedForm();
    if (parsed == nullptr)
        return nullptr;
    int index = record.subShaderIndexAndFlags & kNoSubShaderChosen;
    if (index == kNoSubShaderChosen) {
        int position = 0;
        for (int slot : slots) {
            index = parsed->renderPathSubShaders[slot];
            if (index >= 0) {
                chosenSlot = position;
                break;
            }
            ++position;
        }
        if (index < 0)
            return nullptr;
        // The mirroring flag shares this word, so it is carried over and the index is masked to
        // keep out of its bit. A record that found no slot returned above unchanged.
        record.subShaderIndexAndFlags = uint16_t((record.subShaderIndexAndFlags & kRecordOddNegativeScale) |
                                                 (uint16_t(index) & kNoSubShaderChosen));
    }
    if (size_t(index) >= parsed->subShaders.size())
        return nullptr;
    return parsed->subShaders[size_t(index)].get();
}
