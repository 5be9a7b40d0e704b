#pragma once
// The UI fuzz target's whole run (UIFieldsFuzzer.cpp) and its seeds, shared with its test: the stored-fields run,
// the text run and the controls and layout run one after the other on one input, each reading the bytes after
// the last one's, so every field has bytes of its own. The seeds are a plain input (each value a plain one of its
// kind) and, for each field the plain input reads, copies of it with that field at each of its extremes.
#include "Packages/UI/Fuzz/UIControlsFieldsRun.h"
#include "Packages/UI/Fuzz/UIFieldsRun.h"
#include "Packages/UI/Fuzz/UITextFieldsRun.h"

#include "Runtime/Canvas/Canvas.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace VexilEngine::UI::Fuzz {

// False when a run's own check fails (a vertex list above the limit, a rectangle that is not finite).
inline bool RunUIFields(Transform* canvasRoot, Texture2D* texture, Font* font, FieldBytes& in)
{
    bool ok = RunStoredFields(canvasRoot, texture, in);
    ok = RunTextFields(canvasRoot, font, in) && ok;
    Canvas::SendWillRenderCanvases();
    return RunControlFields(canvasRoot, in) && ok;
}

// The values a field is set to in the seeds: 0, -1 and the ends of its range; a float's also not-a-number, the
// infinities and the largest finite ones. A byte (a flag or a chooser) also takes 2.
inline std::vector<std::vector<uint8_t>> FieldExtremes(const FieldSpot& field)
{
    std::vector<std::vector<uint8_t>> values;
    auto add = [&values](const auto& value) {
        const auto* p = reinterpret_cast<const uint8_t*>(&value);
        values.emplace_back(p, p + sizeof(value));
    };
    if (field.floating) {
        for (float f : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                        -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::max(),
                        -std::numeric_limits<float>::max()})
            add(f);
        return values;
    }
    // Two's complement: all ones is -1 (or the unsigned maximum), the top bit alone the signed minimum.
    const uint64_t ones = field.size >= 8 ? ~uint64_t(0) : (uint64_t(1) << (field.size * 8)) - 1;
    const uint64_t top = uint64_t(1) << (field.size * 8 - 1);
    std::vector<uint64_t> bits = {0, ones, top, ones ^ top};
    if (field.size == 1)
        bits.push_back(2);
    for (uint64_t b : bits) {
        std::vector<uint8_t> value(field.size);
        std::memcpy(value.data(), &b, field.size);  // little-endian
        values.push_back(value);
    }
    return values;
}

// The plain input (made by running the runs once) and its copies with one field at one extreme each, with a name
// saying which ("plain", "field-<index>-<value>").
inline std::vector<std::pair<std::string, std::vector<uint8_t>>> MakeUIFieldSeeds(Transform* canvasRoot,
                                                                                  Texture2D* texture, Font* font)
{
    std::vector<FieldSpot> fields;
    std::vector<uint8_t> plain;
    FieldBytes maker{nullptr, 0};
    maker.fields = &fields;
    maker.made = &plain;
    RunUIFields(canvasRoot, texture, font, maker);
    std::vector<std::pair<std::string, std::vector<uint8_t>>> seeds;
    seeds.emplace_back("plain", plain);
    for (size_t i = 0; i < fields.size(); ++i) {
        const std::vector<std::vector<uint8_t>> extremes = FieldExtremes(fields[i]);
        for (size_t v = 0; v < extremes.size(); ++v) {
            std::vector<uint8_t> seed = plain;
            std::memcpy(seed.data() + fields[i].at, extremes[v].data(), extremes[v].size());
            seeds.emplace_back("field-" + std::to_string(i) + "-" + std::to_string(v), std::move(seed));
        }
    }
    return seeds;
}

}  // namespace VexilEngine::UI::Fuzz
