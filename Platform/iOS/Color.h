#pragma once
// Colours as the platform's colour objects hold them: red, green, blue and alpha from 0 to 1.

namespace iOS {

struct Color {
    double red = 0, green = 0, blue = 0, alpha = 0;
};
inline bool operator==(const Color& a, const Color& b)
{
    return a.red == b.red && a.green == b.green && a.blue == b.blue && a.alpha == b.alpha;
}
inline constexpr Color kWhiteColor{1, 1, 1, 1};
inline constexpr Color kClearColor{0, 0, 0, 0};

}  // namespace iOS
