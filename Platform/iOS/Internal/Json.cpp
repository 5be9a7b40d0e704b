/*
 * Reads one JSON object into a map of typed values and writes such a map back as text. A recursive
 * descent parser walks the text with a single position that only moves forward, and the first
 * error ends the parse with the byte reached. The public readers parse into local maps and hand
 * them over only on success. Strings are checked as UTF-8 once complete, and the writer marks
 * reals so that they are not read back as integers.
 */
#include "Platform/iOS/Internal/Json.h"

#include "Platform/iOS/Log.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace iOS {

// Decodes each sequence and checks the resulting code, not just the bit patterns. E2 82 AC gives
// 0x2, then 0x82, then 0x20AC, which is within the three-byte range. Empty text is valid.
bool IsValidUTF8(std::string_view text)
{
    size_t i = 0, n = text.size();
    while (i < n) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        int extra;
        uint32_t code;
        if ((c & 0xE0) == 0xC0)
            extra = 1, code = c & 0x1F;
        else if ((c & 0xF0) == 0xE0)
            extra = 2, code = c & 0x0F;
        else if ((c & 0xF8) == 0xF0)
            extra = 3, code = c & 0x07;
        else
            return false;
        // i + extra is the index of the last continuation byte, so it must lie inside the text.
        if (i + extra >= n)
            return false;
        for (int k = 1; k <= extra; ++k) {
            unsigned char next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and values past the last code point are not UTF-8.
        static const uint32_t kMinimum[] = {0, 0x80, 0x800, 0x10000};
        // The table is indexed by the number of continuation bytes. C0 80 decodes to 0, below the
        // 0x80 a two-byte form must reach, so it is refused.
        if (code < kMinimum[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += extra + 1;
    }
    return true;
}

namespace {

// Good for one parse of one text, since the position is never reset. The text is held as a view,
// so the caller's buffer must outlive the parser. m_Pos never exceeds the text's size, which
// substr in Literal relies on.
class Parser {
public:
    explicit Parser(std::string_view text, std::map<std::string, std::vector<std::string>>* arrays = nullptr)
        : m_Text(text), m_Arrays(arrays)
    {
    }

    // Stores members in out as it goes, so a failure can leave some behind; ParseDefaultsJson and
    // ParseInfoJson pass temporary maps and drop them then.
    bool Parse(std::map<std::string, DefaultsValue>& out, std::string& error)
    {
        SkipSpace();
        if (!Expect('{'))
            return Fail(error, "an object was expected");
        SkipSpace();
        if (Peek() == '}') {
            ++m_Pos;
        } else {
            for (;;) {
                SkipSpace();
                std::string key;
                if (!ParseString(key))
                    return Fail(error, "a key string was expected");
                SkipSpace();
                if (!Expect(':'))
                    return Fail(error, "':' was expected");
                SkipSpace();
                // Arrays are diverted only when the caller asked for them. Otherwise they go
                // through ParseValue, which checks them and reports them as not kept.
                if (m_Arrays != nullptr && Peek() == '[') {
                    std::vector<std::string> items;
                    if (!ParseStringArray(key, items))
                        return Fail(error, "an array was expected");
                    (*m_Arrays)[key] = std::move(items);
                    SkipSpace();
                    if (Expect(','))
                        continue;
                    if (Expect('}'))
                        break;
                    return Fail(error, "',' or '}' was expected");
                }
                DefaultsValue value;
                bool kept = false;
                if (!ParseValue(value, kept))
                    return Fail(error, "a value was expected");
                // A skipped value leaves the map untouched: {"a":1,"a":null} still holds 1 for a.
                if (kept)
                    out[key] = std::move(value);
                else
                    LogWarning("User defaults: the value of \"%s\" is of a kind the store does not hold; skipped",
                               key.c_str());
                SkipSpace();
                // After a comma the loop demands another key, so {"a":1,} is refused.
                if (Expect(','))
                    continue;
                if (Expect('}'))
                    break;
                return Fail(error, "',' or '}' was expected");
            }
        }
        SkipSpace();
        if (m_Pos != m_Text.size())
            return Fail(error, "text follows the object");
        return true;
    }

private:
    // The end of the text reads as '\0', but so does a zero byte inside it; Expect therefore
    // checks the position as well.
    char Peek() const { return m_Pos < m_Text.size() ? m_Text[m_Pos] : '\0'; }
    bool Expect(char c)
    {
        if (Peek() != c || m_Pos >= m_Text.size())
            return false;
        ++m_Pos;
        return true;
    }
    void SkipSpace()
    {
        while (m_Pos < m_Text.size() &&
               (m_Text[m_Pos] == ' ' || m_Text[m_Pos] == '\t' || m_Text[m_Pos] == '\n' || m_Text[m_Pos] == '\r'))
            ++m_Pos;
    }
    // The answer is false in every case, so callers can return it directly. The byte given is
    // where the failing step stopped, which can be past the start of the bad value.
    bool Fail(std::string& error, const char* what)
    {
        char buffer[128];
        std::snprintf(buffer, sizeof(buffer), "%s at byte %zu", what, m_Pos);
        error = buffer;
        return false;
    }
    bool Literal(std::string_view word)
    {
        // substr shortens itself at the end of the text, so a cut-off "tru" compares unequal
        // instead of being read past the end.
        if (m_Text.substr(m_Pos, word.size()) != word)
            return false;
        m_Pos += word.size();
        return true;
    }

    // Needs exactly four hex digits in either case and shifts in four bits for each: 20aC gives
    // 0x20AC.
    bool ParseHex4(uint32_t& value)
    {
        if (m_Pos + 4 > m_Text.size())
            return false;
        value = 0;
        for (int i = 0; i < 4; ++i) {
            char c = m_Text[m_Pos++];
            value <<= 4;
            if (c >= '0' && c <= '9')
                value |= uint32_t(c - '0');
            else if (c >= 'a' && c <= 'f')
                value |= uint32_t(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                value |= uint32_t(c - 'A' + 10);
            else
                return false;
        }
        return true;
    }

    // Expects a code that is no surrogate and at most 0x10FFFF, which ParseString ensures. 0x20AC
    // takes the three-byte branch and gives E2, 82, AC.
    static void AppendUTF8(std::string& out, uint32_t code)
    {
        if (code < 0x80) {
            out += char(code);
        } else if (code < 0x800) {
            out += char(0xC0 | (code >> 6));
            out += char(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += char(0xE0 | (code >> 12));
            out += char(0x80 | ((code >> 6) & 0x3F));
            out += char(0x80 | (code & 0x3F));
        } else {
            out += char(0xF0 | (code >> 18));
            out += char(0x80 | ((code >> 12) & 0x3F));
            out += char(0x80 | ((code >> 6) & 0x3F));
            out += char(0x80 | (code & 0x3F));
        }
    }

    // Appends to out, so it must come in empty. Raw bytes are copied unchecked and the whole
    // string is checked at the closing quote; text that ends before that quote is an error.
    bool ParseString(std::string& out)
    {
        if (!Expect('"'))
            return false;
        size_t start = m_Pos;
        while (m_Pos < m_Text.size()) {
            char c = m_Text[m_Pos++];
            if (c == '"')
                return IsValidUTF8(out);
            // JSON allows control characters in a string only as escapes, so a raw line break or
            // tab is refused.
            if (static_cast<unsigned char>(c) < 0x20)
                return false;
            if (c != '\\') {
                out += c;
                continue;
            }
            if (m_Pos >= m_Text.size())
                return false;
            char escape = m_Text[m_Pos++];
            switch (escape) {
            case '"':
                out += '"';
                break;
            case '\\':
                out += '\\';
                break;
            case '/':
                out += '/';
                break;
            case 'b':
                out += '\b';
                break;
            case 'f':
                out += '\f';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            case 'u': {
                uint32_t code;
                if (!ParseHex4(code))
                    return false;
                // A high surrogate must be followed at once by an escaped low one. D83D and DE00
                // give 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. A lone half has no valid UTF-8
                // form, so either kind is refused.
                if (code >= 0xD800 && code <= 0xDBFF) {
                    uint32_t low;
                    if (!Literal("\\u") || !ParseHex4(low) || low < 0xDC00 || low > 0xDFFF)
                        return false;
                    code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                } else if (code >= 0xDC00 && code <= 0xDFFF) {
                    return false;
                }
                AppendUTF8(out, code);
                break;
            }
            default:
                return false;
            }
        }
        (void)start;
        return false;
    }

    // Walks the JSON grammar first, because the C conversions accept more than JSON does, such as
    // leading spaces or a plus sign.
    bool ParseNumber(DefaultsValue& value)
    {
        size_t start = m_Pos;
        bool integral = true;
        if (Peek() == '-')
            ++m_Pos;
        // A leading zero stands alone: of 012 only the 0 is taken, and the caller then fails on
        // the 1.
        if (Peek() == '0') {
            ++m_Pos;
        } else if (Peek() >= '1' && Peek() <= '9') {
            while (Peek() >= '0' && Peek() <= '9')
                ++m_Pos;
        } else {
            return false;
        }
        if (Peek() == '.') {
            integral = false;
            ++m_Pos;
            if (!(Peek() >= '0' && Peek() <= '9'))
                return false;
            while (Peek() >= '0' && Peek() <= '9')
                ++m_Pos;
        }
        if (Peek() == 'e' || Peek() == 'E') {
            integral = false;
            ++m_Pos;
            if (Peek() == '+' || Peek() == '-')
                ++m_Pos;
            if (!(Peek() >= '0' && Peek() <= '9'))
                return false;
            while (Peek() >= '0' && Peek() <= '9')
                ++m_Pos;
        }
        // The C conversions need a terminated string, which the view does not provide.
        std::string number(m_Text.substr(start, m_Pos - start));
        if (integral) {
            // strtoll reports overflow through errno, which it never clears itself.
            // 9223372036854775808 is one too big for a 64-bit long long, so it falls through and
            // becomes a real.
            errno = 0;
            long long parsed = std::strtoll(number.c_str(), nullptr, 10);
            if (errno == 0) {
                value.kind = DefaultsValue::Kind::Integer;
                value.integer = parsed;
                return true;
            }
        }
        double real = std::strtod(number.c_str(), nullptr);
        // A number such as 1e999 overflows to infinity and is refused.
        if (!std::isfinite(real))
            return false;
        value.kind = DefaultsValue::Kind::Real;
        value.real = real;
        return true;
    }

    // kept: false for a well-formed value the store has no kind for.
    bool ParseValue(DefaultsValue& value, bool& kept, int depth = 0)
    {
        kept = false;
        // Limits the recursion, and with it the stack used. A member's own value is at depth 0, so
        // 65 nested brackets pass and a 66th fails.
        if (depth > 64)
            return false;
        char c = Peek();
        if (c == '"') {
            value.kind = DefaultsValue::Kind::String;
            kept = true;
            return ParseString(value.string);
        }
        if (c == 't' || c == 'f') {
            value.kind = DefaultsValue::Kind::Boolean;
            value.integer = c == 't';
            kept = true;
            return Literal(c == 't' ? "true" : "false");
        }
        if (c == 'n')
            return Literal("null");
        if (c == '[' || c == '{') {
            // The contents must be well formed but are dropped; kept stays false for the container
            // whatever it holds.
            char close = c == '[' ? ']' : '}';
            ++m_Pos;
            SkipSpace();
            if (Expect(close))
                return true;
            for (;;) {
                SkipSpace();
                if (close == '}') {
                    std::string ignored;
                    if (!ParseString(ignored))
                        return false;
                    SkipSpace();
                    if (!Expect(':'))
                        return false;
                    SkipSpace();
                }
                DefaultsValue inner;
                bool innerKept;
                if (!ParseValue(inner, innerKept, depth + 1))
                    return false;
                SkipSpace();
                if (Expect(','))
                    continue;
                return Expect(close);
            }
        }
        // Whatever is left must be a number, so a stray character fails in ParseNumber.
        kept = true;
        return ParseNumber(value);
    }

    // The strings of an array; other elements are skipped with a warning.
    bool ParseStringArray(const std::string& key, std::vector<std::string>& items)
    {
        if (!Expect('['))
            return false;
        SkipSpace();
        if (Expect(']'))
            return true;
        for (;;) {
            SkipSpace();
            DefaultsValue item;
            bool kept = false;
            // Starts at depth 1 because the array itself counts as a level.
            if (!ParseValue(item, kept, 1))
                return false;
            // kept is tested as well as the kind, because a null or a nested container never sets
            // the item's kind.
            if (kept && item.kind == DefaultsValue::Kind::String)
                items.push_back(std::move(item.string));
            else
                LogWarning("An element of \"%s\" is not a string; skipped", key.c_str());
            SkipSpace();
            if (Expect(','))
                continue;
            return Expect(']');
        }
    }

    std::string_view m_Text;
    size_t m_Pos = 0;
    // Not owned; null when arrays are to be skipped.
    std::map<std::string, std::vector<std::string>>* m_Arrays;
};

void WriteString(std::string& out, const std::string& text)
{
    out += '"';
    for (char c : text) {
        // Where char is signed, bytes from 0x80 up are negative and would pass for control
        // characters without this cast.
        unsigned char u = static_cast<unsigned char>(c);
        if (c == '"')
            out += "\\\"";
        else if (c == '\\')
            out += "\\\\";
        else if (u < 0x20) {
            char buffer[8];
            std::snprintf(buffer, sizeof(buffer), "\\u%04X", u);
            out += buffer;
        } else {
            out += c;
        }
    }
    out += '"';
}

}  // namespace

// The error text is written only on failure; after a success it still holds whatever the caller
// had in it.
bool ParseDefaultsJson(std::string_view text, std::map<std::string, DefaultsValue>& out, std::string& error)
{
    std::map<std::string, DefaultsValue> values;
    Parser parser(text);
    if (!parser.Parse(values, error)) {
        out.clear();
        return false;
    }
    out = std::move(values);
    return true;
}

// Both results are replaced together or cleared together. A key given once as an array and once as
// a plain value ends up in both maps.
bool ParseInfoJson(std::string_view text, std::map<std::string, DefaultsValue>& values,
                   std::map<std::string, std::vector<std::string>>& arrays, std::string& error)
{
    std::map<std::string, DefaultsValue> parsedValues;
    std::map<std::string, std::vector<std::string>> parsedArrays;
    Parser parser(text, &parsedArrays);
    if (!parser.Parse(parsedValues, error)) {
        values.clear();
        arrays.clear();
        return false;
    }
    values = std::move(parsedValues);
    arrays = std::move(parsedArrays);
    return true;
}

// Keys come out in the map's sorted order, so equal maps give equal text. An empty map gives {}
// and a line break.
std::string WriteDefaultsJson(const std::map<std::string, DefaultsValue>& values)
{
    std::string out = "{";
    bool first = true;
    for (const auto& [key, value] : values) {
        out += first ? "\n  " : ",\n  ";
        first = false;
        WriteString(out, key);
        out += ": ";
        char buffer[40];
        switch (value.kind) {
        case DefaultsValue::Kind::Integer:
            std::snprintf(buffer, sizeof(buffer), "%lld", static_cast<long long>(value.integer));
            out += buffer;
            break;
        case DefaultsValue::Kind::Boolean:
            out += value.integer ? "true" : "false";
            break;
        case DefaultsValue::Kind::Real: {
            // Seventeen significant digits are enough to restore a finite double exactly: 0.1 is
            // written as 0.10000000000000001. A whole value such as 3 prints as "3" and gets its
            // ".0" below.
            std::snprintf(buffer, sizeof(buffer), "%.17g", value.real);
            std::string text = buffer;
            // A real must read back as a real, not as an integer.
            if (text.find_first_of(".eE") == std::string::npos)
                text += ".0";
            out += text;
            break;
        }
        case DefaultsValue::Kind::String:
            WriteString(out, value.string);
            break;
        }
    }
    out += first ? "}\n" : "\n}\n";
    return out;
}

}  // namespace iOS
