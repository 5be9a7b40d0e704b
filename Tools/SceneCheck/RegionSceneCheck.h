#pragma once
// A picture's regions: parts of a scene's frame whose colour the scene computes from its geometry (a shadow cast
// on a flat floor, the lit floor around it), each a polygon in pixels with the polygons cut out of it. Every
// pixel whose centre lies inside the polygon and outside each cut-out, at least the margin away from all their
// edges, must be the region's colour within the tolerance, or, for a region that only has to differ from a
// colour, further than the tolerance from it in some channel, or, for one that has to be brighter than a colour,
// above it by more than the tolerance in every channel; a region a stroke crosses (a letter's stem drawn small,
// wherever it meets the pixel grid) holds instead when each row of its pixels has one brighter than the colour that
// way. The pixels near an edge are the picture
// comparison's alone, so a region checks that an outline lies within the margin of where the geometry puts it.
#include <array>
#include <string>
#include <vector>

struct SceneImage;

struct ScenePoint {
    double x = 0.0;  // pixels from the left
    double y = 0.0;  // pixels from the top
};

struct SceneRegion {
    std::string name;
    std::vector<ScenePoint> inside;                // a simple polygon
    std::vector<std::vector<ScenePoint>> outside;  // polygons cut out of it
    double margin = 2.0;
    std::array<int, 3> colour = {0, 0, 0};
    bool differs = false;   // the pixels differ from the colour instead
    bool brighter = false;  // the pixels are brighter than the colour in every channel instead
    bool stroke = false;    // each row holds a pixel brighter than the colour in every channel instead
    int tolerance = 0;
};

// Reads test.regions of a scene's Scene.json: [{"name", "inside": [[x, y], ...], "outside": [[[x, y], ...], ...],
// "margin", "colour": [r, g, b], "differs": [r, g, b], "brighter": [r, g, b] or "stroke": [r, g, b], "tolerance"}]. False with why when the file or a region
// is malformed; no regions is an empty list.
bool ReadSceneRegions(const std::string& sceneFile, std::vector<SceneRegion>& regions, std::string& why);

// The signed distance from the point to the polygon's outline: positive inside, negative outside.
double SignedPolygonDistance(const std::vector<ScenePoint>& polygon, ScenePoint point);

struct SceneRegionResult {
    long pixelsChecked = 0;  // a stroke's region counts its rows
    long pixelsOff = 0;
    int firstX = -1, firstY = -1;  // the first pixel off (a stroke's: its row's brightest), y from the top
    std::array<int, 3> firstColour = {0, 0, 0};
};

// The region's pixels in the image and how many are off.
SceneRegionResult CheckSceneRegion(const SceneRegion& region, const SceneImage& image);
// Every region: empty when all hold, else a line per region that does not ("shadow: 12 of 830 pixels off, first
// at 40, 61 from the top: 31 31 31 expected, got 148 136 124"); a region of no pixels fails too.
std::string CheckSceneRegions(const std::vector<SceneRegion>& regions, const SceneImage& image);
