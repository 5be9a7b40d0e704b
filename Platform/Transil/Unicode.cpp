/*
 * Classifies and case-maps single UTF-16 units from small constant tables. Both case mappings
 * answer ASCII directly, then scan the run table and then the pair table; the upper mapping has
 * one more table of one-way entries. IsUpper and IsLower are derived from whether the opposite
 * mapping changes the unit, and IsLetter builds on them, so a change to a case table also changes
 * classification. Nothing is modified at run time.
 */
#include "Platform/Transil/Unicode.h"

namespace Transil {
namespace {

// A run of letters whose upper and lower forms are `delta` apart (lower = upper + delta), or that
// alternate upper, lower (delta 1, `alternating`) starting at `first`.
struct CaseRange {
    char16_t first;
    char16_t last;  // of the upper forms (alternating: of the whole run)
    // With delta 32, 0x0410 pairs with 0x0430. Alternating rows are stepped by one in the code,
    // which does not read this field for them.
    int16_t delta;
    bool alternating;
};
// The first matching row decides, so rows must not claim the same unit. Gaps are deliberate
// limits: 0x00D7 and 0x00F7, the multiplication and division signs, sit between two Latin rows and
// stay unmapped.
const CaseRange kCaseRanges[] = {
    {0x0041, 0x005A, 32, false}, {0x00C0, 0x00D6, 32, false}, {0x00D8, 0x00DE, 32, false}, {0x0100, 0x012F, 1, true},
    {0x0132, 0x0137, 1, true},   {0x0139, 0x0148, 1, true},   {0x014A, 0x0177, 1, true},   {0x0179, 0x017E, 1, true},
    {0x0182, 0x0185, 1, true},   {0x01A0, 0x01A5, 1, true},   {0x01CD, 0x01DC, 1, true},   {0x01DE, 0x01EF, 1, true},
    {0x01F8, 0x021F, 1, true},   {0x0222, 0x0233, 1, true},   {0x0391, 0x03A1, 32, false}, {0x03A3, 0x03AB, 32, false},
    {0x0388, 0x038A, 37, false}, {0x03D8, 0x03EF, 1, true},   {0x0400, 0x040F, 80, false}, {0x0410, 0x042F, 32, false},
    {0x0460, 0x0481, 1, true},   {0x048A, 0x04BF, 1, true},   {0x04C1, 0x04CE, 1, true},   {0x04D0, 0x052F, 1, true},
    {0x0531, 0x0556, 48, false}, {0x1E00, 0x1E95, 1, true},   {0x1EA0, 0x1EFF, 1, true},   {0x2160, 0x216F, 16, false},
    {0x24B6, 0x24CF, 26, false}, {0xFF21, 0xFF3A, 32, false},
};
// Pairs that fit no run.
struct CasePair {
    char16_t upper;
    char16_t lower;
};
// The offset varies and may be negative, as in 0x0178 with its lower form 0x00FF.
const CasePair kCasePairs[] = {
    {0x0178, 0x00FF}, {0x0386, 0x03AC}, {0x038C, 0x03CC}, {0x038E, 0x03CD}, {0x038F, 0x03CE},
    {0x04C0, 0x04CF}, {0x0187, 0x0188}, {0x018B, 0x018C}, {0x0191, 0x0192}, {0x0198, 0x0199},
};
// Lower forms whose upper form is not their own pair's (one way only).
const CasePair kUpperOnly[] = {
    {0x039C, 0x00B5},  // micro sign
    {0x0049, 0x0131},  // dotless i
    {0x0053, 0x017F},  // long s
    {0x03A3, 0x03C2},  // final sigma
};

}  // namespace

char16_t ToUpperInvariant(char16_t c) noexcept
{
    if (c < 0x80)
        return (c >= 'a' && c <= 'z') ? static_cast<char16_t>(c - 32) : c;
    for (const CaseRange& r : kCaseRanges) {
        if (r.alternating) {
            // Parity is counted from the start of the run, not from the code itself, since some
            // runs start on an odd value: in the run from 0x0139, 0x013A has offset 1 and maps
            // back to 0x0139.
            if (c >= r.first && c <= r.last && ((c - r.first) & 1) == 1)
                return static_cast<char16_t>(c - 1);
        } else if (c >= r.first + r.delta && c <= r.last + r.delta) {
            return static_cast<char16_t>(c - r.delta);
        }
    }
    for (const CasePair& p : kCasePairs)
        if (p.lower == c)
            return p.upper;
    // One-way entries: final sigma 0x03C2 goes up to 0x03A3, but 0x03A3 goes down to 0x03C3.
    // ToLowerInvariant therefore does not search this table.
    for (const CasePair& p : kUpperOnly)
        if (p.lower == c)
            return p.upper;
    return c;
}

char16_t ToLowerInvariant(char16_t c) noexcept
{
    if (c < 0x80)
        return (c >= 'A' && c <= 'Z') ? static_cast<char16_t>(c + 32) : c;
    if (c == 0x0130)
        return u'i';
    for (const CaseRange& r : kCaseRanges) {
        if (r.alternating) {
            if (c >= r.first && c <= r.last && ((c - r.first) & 1) == 0)
                return static_cast<char16_t>(c + 1);
        } else if (c >= r.first && c <= r.last) {
            return static_cast<char16_t>(c + r.delta);
        }
    }
    for (const CasePair& p : kCasePairs)
        if (p.upper == c)
            return p.lower;
    return c;
}

bool IsWhiteSpace(char16_t c) noexcept
{
    // The range ending at 0x200A leaves out the zero width space, 0x200B.
    return c == 0x20 || (c >= 0x09 && c <= 0x0D) || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

bool IsDigit(char16_t c) noexcept
{
    // The zero of each digit block; the nine units after it are its other digits, so 0x0660 covers
    // 0x0660 to 0x0669.
    static const char16_t kZeros[] = {0x0030, 0x0660, 0x06F0, 0x07C0, 0x0966, 0x09E6, 0x0A66, 0x0AE6, 0x0B66,
                                      0x0BE6, 0x0C66, 0x0CE6, 0x0D66, 0x0E50, 0x0ED0, 0x0F20, 0x1040, 0xFF10};
    for (char16_t zero : kZeros)
        if (c >= zero && c <= zero + 9)
            return true;
    return false;
}

bool IsUpper(char16_t c) noexcept { return ToLowerInvariant(c) != c; }
bool IsLower(char16_t c) noexcept
{
    // The units listed by code are lowercase although the tables give them no upper form, so the
    // mapping test alone would miss them.
    return ToUpperInvariant(c) != c || c == 0x00DF || c == 0x0138 || c == 0x0149 || c == 0x00AA || c == 0x00BA;
}

bool IsLetter(char16_t c) noexcept
{
    // Setting bit 0x20 folds capitals onto small letters, so one range test serves both: '@'
    // becomes 0x60 and '[' becomes 0x7B, just outside a to z.
    if (c < 0x80)
        return (c | 0x20) >= 'a' && (c | 0x20) <= 'z';
    if (IsUpper(c) || IsLower(c))
        return true;
    struct Range {
        char16_t first, last;
    };
    // Caseless letters of the common scripts.
    static const Range kLetters[] = {
        {0x01BB, 0x01BB}, {0x01C0, 0x01C3}, {0x0294, 0x0294}, {0x02B0, 0x02C1}, {0x05D0, 0x05EA}, {0x0620, 0x064A},
        {0x0671, 0x06D3}, {0x0904, 0x0939}, {0x0E01, 0x0E30}, {0x0E40, 0x0E46}, {0x1100, 0x11FF}, {0x3041, 0x3096},
        {0x309D, 0x309F}, {0x30A1, 0x30FA}, {0x30FC, 0x30FF}, {0x3105, 0x312F}, {0x3131, 0x318E}, {0x3400, 0x4DBF},
        {0x4E00, 0x9FFF}, {0xAC00, 0xD7A3}, {0xF900, 0xFAFF}, {0xFF66, 0xFFDC},
    };
    for (const Range& r : kLetters)
        if (c >= r.first && c <= r.last)
            return true;
    return false;
}

bool IsLetterOrDigit(char16_t c) noexcept { return IsLetter(c) || IsDigit(c); }

bool IsPunctuation(char16_t c) noexcept
{
    // The ASCII symbols $ + < = > ^ ` | ~ are left out, as Unicode classes them as symbols rather
    // than punctuation.
    if (c < 0x80)
        return (c >= '!' && c <= '#') || (c >= '%' && c <= '*') || (c >= ',' && c <= '/') || c == ':' || c == ';' ||
               c == '?' || c == '@' || (c >= '[' && c <= ']') || c == '_' || c == '{' || c == '}';
    return c == 0xA1 || c == 0xA7 || c == 0xAB || c == 0xB6 || c == 0xB7 || c == 0xBB || c == 0xBF ||
           (c >= 0x2010 && c <= 0x2027) || (c >= 0x2030 && c <= 0x205E) || (c >= 0x3001 && c <= 0x3003) ||
           (c >= 0x3008 && c <= 0x3011);
}

}  // namespace Transil
