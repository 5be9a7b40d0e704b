#pragma once
// The boats' checks, run with the content's at start-up (the build's content check fails on any line they log):
// the loader holds a boat for each of the seven ark levels, and each boat has one "Start", station tags the
// dispatch knows (each station once, the helm among them), an animation for each link, links to its own points
// only, every station reachable from "Start" along the one-way links, and a voyage that rows it out of view
// (strokes against the current, the voyage's own numbers) within BoatCheck::kMaxStrokesOut strokes.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Game {

struct Ark;
struct ArkLoader;
struct Progressor;

// A navigation point as the checks see it: its object's name, its tag, its links (indices into the boat's points; -1 for a link to
// nothing or to a point of another boat) and the length of its animations.
struct BoatPointShape {
    std::string name;
    std::string tag;
    std::vector<int32_t> links;
    int32_t animations = 0;
};

// A boat: its name (the prefab's), its points in hierarchy order and its rowing bonuses.
struct BoatShape {
    std::string name;
    std::vector<BoatPointShape> points;
    float arkBoostBonus = 0.0f;
    float waterBoostBonus = 0.0f;
};

// The scene's rowing values the voyage starts from: the boat's offset, the offset at which it counts as out of
// view and one stroke's push over its normalised time (the voyage's JumpBoostCurve; a straight ramp without one).
struct RowingShape {
    float startOffset = 0.0f;
    float switchOffset = 0.0f;
    std::function<float(float)> push;
};

struct BoatCheck {
    using Problem = std::function<void(const std::string&)>;
    static constexpr int32_t kArkLevels = 7;
    // Strokes out at most: a boat the current holds longer rows for ever, or until the voyage gives up.
    static constexpr int32_t kMaxStrokesOut = 40;
    // The voyage's clock: one frame of the game's nominal 60 a second.
    static constexpr float kFrameTime = 1.0f / 60.0f;

    // The strokes the voyage takes to row the boat out (0 when it starts out of view), or nullopt when it is
    // not out after kMaxStrokesOut.
    static std::optional<int32_t> StrokesToRowOut(const BoatShape& boat, const RowingShape& rowing);
    // One line to problem per fault of the boat, each naming it; answers the count. Without rowing values the
    // voyage is not checked.
    static int32_t Check(const BoatShape& boat, const RowingShape* rowing, const Problem& problem);

    // The shape of a boat (a prefab or a live one): its navigation points among its children, inactive too.
    static BoatShape ShapeOf(Ark* ark);
    // The rowing values of a voyage's driver.
    static RowingShape RowingOf(Progressor* progressor);
    // The loader's boats, one for each ark level, each checked against the rowing values (when given).
    static int32_t CheckLoader(ArkLoader* loader, const RowingShape* rowing, const Problem& problem);
    // The scene's loader, with the scene's voyage when it has one; a scene without a loader has no boats.
    static int32_t CheckScene(const Problem& problem);
};

}  // namespace Game
