#pragma once
// The sprite outline's cell grids, one bit per cell: the pixels over the alpha tolerance and the corner grids
// the contours are traced on. Private to the texture objects library.
#include <cstddef>
#include <cstdint>
#include <vector>

// A bit grid, each row a run of 64-bit words of its own (bit x of a row is bit x % 64 of its word x / 64; the
// bits past the width stay clear). Reads outside give 0, writes outside are ignored. Row order is the index
// order x + y * width of the cells.
struct OutlineBitGrid {
    int32_t width = 0, height = 0;
    size_t stride = 0;  // words per row
    std::vector<uint64_t> words;

    void Resize(int32_t w, int32_t h)
    {
        width = w;
        height = h;
        stride = (size_t(w) + 63) / 64;
        words.assign(stride * size_t(h), 0);
    }
    size_t CellCount() const { return size_t(width) * size_t(height); }
    bool Inside(int32_t x, int32_t y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    uint64_t* Row(int32_t y) { return words.data() + size_t(y) * stride; }
    const uint64_t* Row(int32_t y) const { return words.data() + size_t(y) * stride; }
    bool Get(int32_t x, int32_t y) const { return Inside(x, y) && ((Row(y)[x >> 6] >> (x & 63)) & 1u) != 0; }
    void Set(int32_t x, int32_t y)
    {
        if (Inside(x, y))
            Row(y)[x >> 6] |= uint64_t(1) << (x & 63);
    }
    void Clear(int32_t x, int32_t y)
    {
        if (Inside(x, y))
            Row(y)[x >> 6] &= ~(uint64_t(1) << (x & 63));
    }
    // Flips the cells from, ..., to - 1 of row y (those inside the grid).
    void ToggleRow(int32_t from, int32_t to, int32_t y);
    // The first set cell at index `from` or after it (in index order); false when there is none.
    bool FindFirst(size_t from, size_t& index) const;
    // The corner grid of the pixels set in `pixels` (w x h), grown by e pixels of city-block distance: e steps of
    // growth by the four neighbours set exactly the pixels within distance e of a set one, as the two passes of
    // a distance transform would find them. Corner (x, y) is set when one of the pixels it touches, (x - 1 or x,
    // y - 1 or y), is.
    void BuildCorners(OutlineBitGrid& pixels, int32_t e);
};
