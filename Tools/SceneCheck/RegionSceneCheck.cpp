/*
 * Reads the regions listed in a scene's JSON and tests the pixels of an image against them.
 * ReadSceneRegions parses the list, with ReadRegion checking one entry and returning the reason it
 * is refused. CheckSceneRegions then runs CheckSceneRegion on each region and turns the counts
 * into lines of text. Which pixels count is decided by SignedPolygonDistance, taken at the pixel's
 * centre for the outer polygon and for its cut-outs. No state is kept between calls: the two steps
 * share just the list the caller holds.
 */
#include "Tools/SceneCheck/RegionSceneCheck.h"

#include "Tools/SceneCheck/SceneCheck.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>

namespace {

// Appends to polygon as it goes, so a refusal part way leaves the earlier points in it;
// ReadSceneRegions drops the whole list in that case.
bool ReadPolygon(const rapidjson::Value& value, std::vector<ScenePoint>& polygon)
{
    if (!value.IsArray() || value.Size() < 3)
        return false;
    for (const rapidjson::Value& point : value.GetArray()) {
        if (!point.IsArray() || point.Size() != 2 || !point[0].IsNumber() || !point[1].IsNumber())
            return false;
        const double x = point[0].GetDouble(), y = point[1].GetDouble();
        if (!std::isfinite(x) || !std::isfinite(y))
            return false;
        polygon.push_back({x, y});
    }
    return true;
}

bool ReadColour(const rapidjson::Value& value, std::array<int, 3>& colour)
{
    if (!value.IsArray() || value.Size() != 3)
        return false;
    for (rapidjson::SizeType i = 0; i < 3; ++i) {
        if (!value[i].IsInt() || value[i].GetInt() < 0 || value[i].GetInt() > 255)
            return false;
        colour[i] = value[i].GetInt();
    }
    return true;
}

// Why the region can't be read, empty when it can.
std::string ReadRegion(const rapidjson::Value& value, SceneRegion& region)
{
    if (!value.IsObject())
        return "a region must be an object";
    if (!value.HasMember("name") || !value["name"].IsString())
        return "a region needs a 'name' string";
    region.name = value["name"].GetString();
    if (!value.HasMember("inside") || !ReadPolygon(value["inside"], region.inside))
        return region.name + ": 'inside' must be a polygon of at least three [x, y] points";
    if (value.HasMember("outside")) {
        if (!value["outside"].IsArray())
            return region.name + ": 'outside' must be a list of polygons";
        for (const rapidjson::Value& cut : value["outside"].GetArray()) {
            region.outside.emplace_back();
            if (!ReadPolygon(cut, region.outside.back()))
                return region.name + ": each polygon of 'outside' needs at least three [x, y] points";
        }
    }
    if (value.HasMember("margin")) {
        // Negating >= also refuses a NaN, which a plain test for < 0 would let through.
        if (!value["margin"].IsNumber() || !(value["margin"].GetDouble() >= 0.0) ||
            !std::isfinite(value["margin"].GetDouble()))
            return region.name + ": 'margin' must be a number of pixels, 0 or more";
        region.margin = value["margin"].GetDouble();
    }
    if (value.HasMember("tolerance")) {
        if (!value["tolerance"].IsInt() || value["tolerance"].GetInt() < 0 || value["tolerance"].GetInt() > 255)
            return region.name + ": 'tolerance' must be 0 to 255";
        region.tolerance = value["tolerance"].GetInt();
    }
    const bool hasColour = value.HasMember("colour"), hasDiffers = value.HasMember("differs"),
               hasBrighter = value.HasMember("brighter"), hasStroke = value.HasMember("stroke");
    // The key names both the test and the colour it uses, so two of them would contradict each
    // other and none would leave nothing to test. With 'colour' the three flags below stay false,
    // which CheckSceneRegion takes as a match within the tolerance.
    if (int(hasColour) + int(hasDiffers) + int(hasBrighter) + int(hasStroke) != 1)
        return region.name + ": a region needs one of 'colour', 'differs', 'brighter' and 'stroke'";
    region.differs = hasDiffers;
    region.brighter = hasBrighter;
    region.stroke = hasStroke;
    const char* key = hasColour ? "colour" : hasDiffers ? "differs" : hasBrighter ? "brighter" : "stroke";
    if (!ReadColour(value[key], region.colour))
        return region.name + ": the colour must be [r, g, b], each 0 to 255";
    return std::string();
}

// Projects p on the line through a and b and keeps the foot t within the segment. For a (0, 0), b
// (10, 0) and p (13, 4), t is 1.3, clamped to 1, so the distance is taken to b: sqrt(9 + 16) = 5.
// Two equal points give t = 0, which avoids a division by zero.
double SegmentDistance(ScenePoint p, ScenePoint a, ScenePoint b)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double length2 = dx * dx + dy * dy;
    double t = length2 > 0.0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / length2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    const double x = a.x + t * dx - p.x, y = a.y + t * dy - p.y;
    return std::sqrt(x * x + y * y);
}

}  // namespace

bool ReadSceneRegions(const std::string& sceneFile, std::vector<SceneRegion>& regions, std::string& why)
{
    regions.clear();
    std::ifstream in(sceneFile, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    rapidjson::Document document;
    document.Parse(text.c_str(), text.size());
    if (!in || document.HasParseError()) {
        why = sceneFile + ": " +
              (in ? std::string(rapidjson::GetParseError_En(document.GetParseError())) : "can't be read");
        return false;
    }
    // A scene without test.regions is valid and leaves the list empty, so a caller that needs
    // regions must test for that itself.
    if (!document.IsObject() || !document.HasMember("test") || !document["test"].IsObject() ||
        !document["test"].HasMember("regions"))
        return true;
    const rapidjson::Value& list = document["test"]["regions"];
    if (!list.IsArray()) {
        why = sceneFile + ": test.regions must be a list";
        return false;
    }
    for (const rapidjson::Value& value : list.GetArray()) {
        regions.emplace_back();
        const std::string problem = ReadRegion(value, regions.back());
        if (!problem.empty()) {
            why = sceneFile + ": test.regions: " + problem;
            regions.clear();
            return false;
        }
    }
    return true;
}

// Takes the smallest distance to an edge, and its sign from how many edges a ray to the right
// crosses: odd is inside. In the square (0, 0) to (10, 10) the point (4, 5) crosses the side at x
// = 10 alone, so the result is +4. The direction of the points does not matter, and an empty
// polygon gives minus infinity.
double SignedPolygonDistance(const std::vector<ScenePoint>& polygon, ScenePoint point)
{
    double nearest = std::numeric_limits<double>::infinity();
    bool inside = false;
    for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const ScenePoint a = polygon[i], b = polygon[j];
        nearest = std::min(nearest, SegmentDistance(point, a, b));
        // b.y - a.y is never zero in the division, since the first test holds only when the ends
        // lie on different sides of the ray's height.
        if ((a.y > point.y) != (b.y > point.y) && point.x < (b.x - a.x) * (point.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside ? nearest : -nearest;
}

SceneRegionResult CheckSceneRegion(const SceneRegion& region, const SceneImage& image)
{
    SceneRegionResult result;
    if (region.inside.size() < 3)
        return result;
    double left = region.inside[0].x, right = left, top = region.inside[0].y, bottom = top;
    for (const ScenePoint& p : region.inside) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    // Clips the bounding box to the image, so a part of the region off the picture is not checked.
    // Rounding outwards may add a column whose centre is outside the polygon; the distance test
    // below drops it.
    const int x0 = std::max(0, int(std::floor(left))), x1 = std::min(image.width - 1, int(std::ceil(right)));
    const int y0 = std::max(0, int(std::floor(top))), y1 = std::min(image.height - 1, int(std::ceil(bottom)));
    for (int y = y0; y <= y1; ++y) {
        // A stroke's row: whether it had a pixel inside, and its brightest (by its darkest channel).
        bool rowChecked = false, rowAbove = false;
        int rowBest = -1, rowX = -1;
        for (int x = x0; x <= x1; ++x) {
            const ScenePoint centre{x + 0.5, y + 0.5};
            // With a margin of 2 and a left edge at x = 10, column 11 has its centre 1.5 inside
            // and is skipped; column 12, at 2.5, counts.
            if (SignedPolygonDistance(region.inside, centre) < region.margin)
                continue;
            bool cut = false;
            for (const std::vector<ScenePoint>& polygon : region.outside)
                cut = cut || (polygon.size() >= 3 && SignedPolygonDistance(polygon, centre) > -region.margin);
            if (cut)
                continue;
            const uint8_t* pixel = &image.rgba[(size_t(y) * size_t(image.width) + size_t(x)) * 4];
            bool within = true, above = true;
            for (int c = 0; c < 3; ++c) {
                // within and above are not opposites. For colour 100 100 100 and tolerance 10, a
                // pixel of 105 120 120 is neither: two channels are too far off to match, and 105
                // is not over 110.
                within = within && std::abs(int(pixel[c]) - region.colour[c]) <= region.tolerance;
                above = above && int(pixel[c]) > region.colour[c] + region.tolerance;
            }
            if (region.stroke) {
                const int darkest = std::min({int(pixel[0]), int(pixel[1]), int(pixel[2])});
                rowChecked = true;
                rowAbove = rowAbove || above;
                // Starts from -1, so even a black pixel is taken and rowX is valid whenever
                // rowChecked is set. Equal pixels keep the leftmost.
                if (darkest > rowBest) {
                    rowBest = darkest;
                    rowX = x;
                }
                continue;
            }
            ++result.pixelsChecked;
            // A pixel is off when it is not above, for brighter; when it is within, for differs;
            // when it is not within, for a plain colour.
            if (region.brighter ? !above : within == region.differs) {
                if (result.pixelsOff++ == 0) {
                    result.firstX = x;
                    result.firstY = y;
                    result.firstColour = {pixel[0], pixel[1], pixel[2]};
                }
            }
        }
        if (!rowChecked)
            continue;
        ++result.pixelsChecked;
        if (!rowAbove && result.pixelsOff++ == 0) {
            const uint8_t* pixel = &image.rgba[(size_t(y) * size_t(image.width) + size_t(rowX)) * 4];
            result.firstX = rowX;
            result.firstY = y;
            result.firstColour = {pixel[0], pixel[1], pixel[2]};
        }
    }
    return result;
}

std::string CheckSceneRegions(const std::vector<SceneRegion>& regions, const SceneImage& image)
{
    std::string out;
    for (const SceneRegion& region : regions) {
        const SceneRegionResult result = CheckSceneRegion(region, image);
        const std::string colour = std::to_string(region.colour[0]) + " " + std::to_string(region.colour[1]) + " " +
                                   std::to_string(region.colour[2]);
        // A strip 3 pixels wide with a margin of 2 has no pixel to check; without this line it
        // would pass untested.
        if (result.pixelsChecked == 0) {
            out += region.name + ": no pixel lies inside it by the margin\n";
        } else if (result.pixelsOff > 0) {
            out += region.name + ": " + std::to_string(result.pixelsOff) + " of " +
                   std::to_string(result.pixelsChecked) + (region.stroke ? " rows" : " pixels") + " off, first at " +
                   std::to_string(result.firstX) + ", " + std::to_string(result.firstY) + " from the top: " +
                   (region.stroke     ? "a pixel above "
                    : region.brighter ? "above "
                    : region.differs  ? "not "
                                      : "") +
                   colour + " expected, got " + std::to_string(result.firstColour[0]) + " " +
                   std::to_string(result.firstColour[1]) + " " + std::to_string(result.firstColour[2]) + "\n";
        }
    }
    return out;
}
