#pragma once
// Points, sizes and rectangles in points (double precision), as the platform's geometry types hold them.

namespace iOS {

struct Point {
    double x = 0;
    double y = 0;
};

struct Size {
    double width = 0;
    double height = 0;
};

struct Rect {
    Point origin;
    Size size;
};

inline Rect MakeRect(double x, double y, double width, double height) { return Rect{{x, y}, {width, height}}; }
inline bool operator==(const Point& a, const Point& b) { return a.x == b.x && a.y == b.y; }
inline bool operator==(const Size& a, const Size& b) { return a.width == b.width && a.height == b.height; }
inline bool operator==(const Rect& a, const Rect& b) { return a.origin == b.origin && a.size == b.size; }

}  // namespace iOS
