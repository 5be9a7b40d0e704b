/*
 * Works on whole 64-bit words to flip spans, search for set cells and turn a pixel mask into the
 * grid of its corners. The word loops count on the bits past a row's width being clear, so code
 * that shifts a row must mask its last word again.
 */
#include "Runtime/TextureObjects/Internal/OutlineBitGrid.h"

#include <algorithm>

void OutlineBitGrid::ToggleRow(int32_t from, int32_t to, int32_t y)
{
    if (y < 0 || y >= height)
        return;
    from = std::max(from, 0);
    to = std::min(to, width);
    uint64_t* row = Row(y);
    for (int32_t x = from; x < to;) {
        // Cuts the span at word borders: 60 to 130 becomes 4, 64 and 2 bits. A full word has its
        // own mask because shifting by 64 is undefined.
        const int32_t bit = x & 63, count = std::min(64 - bit, to - x);
        const uint64_t mask = count == 64 ? ~uint64_t(0) : ((uint64_t(1) << count) - 1) << bit;
        row[x >> 6] ^= mask;
        x += count;
    }
}

bool OutlineBitGrid::FindFirst(size_t from, size_t& index) const
{
    if (width == 0 || from >= CellCount())
        return false;
    int32_t y = int32_t(from / size_t(width)), x = int32_t(from % size_t(width));
    for (; y < height; ++y, x = 0) {
        const uint64_t* row = Row(y);
        // Cells before the start are masked off in the first word only. At width 100, index 170 is
        // x 70 of row 1, so word 1 loses its low 6 bits; a hit at x 75 gives 100 + 64 + 11 = 175.
        for (size_t word = size_t(x) >> 6; word < stride; ++word) {
            uint64_t bits = row[word];
            if (word == (size_t(x) >> 6))
                bits &= ~uint64_t(0) << (x & 63);
            if (bits != 0) {
                index = size_t(y) * size_t(width) + word * 64 + size_t(__builtin_ctzll(bits));
                return true;
            }
        }
    }
    return false;
}

void OutlineBitGrid::BuildCorners(OutlineBitGrid& pixels, int32_t e)
{
    const int32_t w = pixels.width, h = pixels.height;
    const size_t words = pixels.stride;
    // A width of 70 keeps 6 bits of the last word; a multiple of 64 keeps them all, where the
    // shift formula would give 0.
    const uint64_t lastMask = (w & 63) == 0 ? ~uint64_t(0) : (uint64_t(1) << (w & 63)) - 1;
    std::vector<uint64_t> grown(pixels.words.size());
    for (int32_t step = 0; step < e; ++step) {
        for (int32_t y = 0; y < h; ++y) {
            const uint64_t* row = pixels.Row(y);
            const uint64_t* below = y > 0 ? pixels.Row(y - 1) : nullptr;
            const uint64_t* above = y + 1 < h ? pixels.Row(y + 1) : nullptr;
            uint64_t* out = grown.data() + size_t(y) * words;
            for (size_t i = 0; i < words; ++i) {
                const uint64_t left = (row[i] << 1) | (i > 0 ? row[i - 1] >> 63 : 0);
                const uint64_t right = (row[i] >> 1) | (i + 1 < words ? row[i + 1] << 63 : 0);
                uint64_t v = row[i] | left | right;
                if (below != nullptr)
                    v |= below[i];
                if (above != nullptr)
                    v |= above[i];
                out[i] = v;
            }
            if (words > 0)
                out[words - 1] &= lastMask;
        }
        pixels.words.swap(grown);
    }
    // Clears this grid, so `pixels`, which now holds the grown mask, must be a different object.
    // 64 pixels need 65 corners and thus a second word, hence the bounds tests on `words` below.
    Resize(w + 1, h + 1);
    // A pixel row grown by one to the right covers its corners x and x + 1; corner row y gathers pixel rows
    // y - 1 and y.
    std::vector<uint64_t> spread(stride);
    for (int32_t y = 0; y < h; ++y) {
        const uint64_t* row = pixels.Row(y);
        for (size_t i = 0; i < stride; ++i) {
            const uint64_t here = i < words ? row[i] : 0;
            spread[i] = here | (here << 1) | (i > 0 && i - 1 < words ? row[i - 1] >> 63 : 0);
        }
        uint64_t* lower = Row(y);
        uint64_t* upper = Row(y + 1);
        for (size_t i = 0; i < stride; ++i) {
            lower[i] |= spread[i];
            upper[i] |= spread[i];
        }
    }
}
