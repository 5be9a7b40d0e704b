/*
 * Turns a tween's progress into points on a path and writes them to a transform or a setter.
 * GlideSpline keeps the path-level state (closed, reversed) and leaves the geometry to its solver,
 * whose public methods dispatch to an Impl that a concrete solver may replace with an Override.
 * Order matters: closing or reversing changes the node list, while the stored lengths describe the
 * nodes as the last build found them. The smoothed types run on engine time, not on the path; the
 * position path embeds one for its heading.
 */
#pragma once
// Splines through 3-D nodes and the properties that move along them at constant speed. A spline hands its
// geometry to one solver chosen by the node count (straight lines, a quadratic or cubic Bezier curve, a
// Catmull-Rom curve); `buildPath` measures it into an arc-length table that the constant-speed lookup walks.
#include "Packages/Tween/ChainedTweens/GlideProperties.h"

namespace Packages {

enum class GlideSplineType : int32_t { StraightLine = 0, QuadraticBezier = 1, CubicBezier = 2, CatmullRom = 3 };
enum class GlideSmoothingType : int32_t { Lerp = 0, Slerp = 1 };

using GlideNodes = Transil::List<VexilEngine::Vector3>*;
using GlideFloats = Transil::List<float>*;

// Callers use the short names (buildPath, getPoint); CallVirtual then picks the Impl below or a
// solver's Override. A new solver therefore supplies Overrides and leaves the short names alone,
// as redefining those would only hide them from code holding a base pointer.
struct AbstractGlideSplineSolver : Transil::Object {
    TRANSIL_CLASS(AbstractGlideSplineSolver);
    TRANSIL_DECLARE_FIELD(GlideNodes, _nodes, .Flags(Transil::kFieldFamily));
    TRANSIL_DECLARE_FIELD(float, _pathLength, .Flags(Transil::kFieldFamily));
    TRANSIL_DECLARE_FIELD(int32_t, totalSubdivisionsPerNodeForLookupTable, .Flags(Transil::kFieldPublic));
    // The arc-length table: sample times and the cumulative lengths at them, in ascending time; none until the
    // first buildPath.
    TRANSIL_DECLARE_FIELD(GlideFloats, _segmentTimes, .Flags(Transil::kFieldFamily));
    // Runs parallel to _segmentTimes, entry for entry, so both lists must change together. If
    // lengths 1 and 4 stand at times 0.5 and 1, length 2 lies a third of the way between them, at
    // about time 0.667.
    TRANSIL_DECLARE_FIELD(GlideFloats, _segmentDistancesForTime, .Flags(Transil::kFieldFamily));

    GlideNodes get_nodes() { return _nodes; }
    float pathLength() const { return _pathLength; }
    void buildPath() { Transil::CallVirtual<&AbstractGlideSplineSolver::buildPathImpl>(this); }
    void closePath() { Transil::CallVirtual<&AbstractGlideSplineSolver::closePathImpl>(this); }
    VexilEngine::Vector3 getPoint(float t)
    {
        return Transil::CallVirtual<&AbstractGlideSplineSolver::getPointImpl>(this, t);
    }
    VexilEngine::Vector3 getPointOnPath(float t)
    {
        return Transil::CallVirtual<&AbstractGlideSplineSolver::getPointOnPathImpl>(this, t);
    }
    void drawGizmos() { Transil::CallVirtual<&AbstractGlideSplineSolver::drawGizmosImpl>(this); }
    // Reorders the list in place and touches neither the table nor the length; both keep
    // describing the old order until the next buildPath.
    void reverseNodes() { _nodes->Reverse(); }

    void buildPathImpl();
    // Stays in force for the two Bezier solvers, which declare no override: closing them adds no
    // node. The straight-line and Catmull-Rom solvers replace it.
    void closePathImpl() {}
    // A fallback that ignores the nodes: a solver without its own override would answer the origin
    // for every t. The four solvers here each declare one.
    VexilEngine::Vector3 getPointImpl(float) { return VexilEngine::Vector3{}; }
    VexilEngine::Vector3 getPointOnPathImpl(float t);
    void drawGizmosImpl() {}

protected:
    void initSolver(GlideNodes nodes);
    VexilEngine::Vector3 node(int32_t index) { return _nodes->get_Item(index); }
};

struct GlideSplineStraightLineSolver : AbstractGlideSplineSolver {
    TRANSIL_CLASS(GlideSplineStraightLineSolver);
    // Segment i + 1 starts at _segmentStartLocations[i] (a fraction of the path's length); segment i is
    // _segmentDistances[i] long.
    TRANSIL_DECLARE_FIELD(GlideFloats, _segmentStartLocations, .Flags(Transil::kFieldPrivate));
    // Nodes (0,0,0), (1,0,0), (1,3,0) give distances 1 and 3 and a single start location, 0.25,
    // since the first segment's start at 0 is not stored. For t = 0.5 the second segment has been
    // entered by 0.25 of the total length 4, so 1 of its 3 units, which is the point (1,1,0).
    TRANSIL_DECLARE_FIELD(GlideFloats, _segmentDistances, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(int32_t, _currentSegment, .Flags(Transil::kFieldPrivate));
    void Ctor(GlideNodes nodes) { initSolver(nodes); }
    void buildPathOverride();
    void closePathOverride();
    // Both lookups agree here, because t is a share of the length for straight lines even in
    // getPoint. On the curved solvers getPoint takes the curve's own parameter, which does not
    // advance at constant speed.
    VexilEngine::Vector3 getPointOverride(float t) { return getPointOnPathOverride(t); }
    VexilEngine::Vector3 getPointOnPathOverride(float t);
};

// Takes start, control and end node in that order. The curve is only pulled towards the control
// node: (0,0,0), (1,2,0), (2,0,0) give (1,1,0) at t = 0.5, half of the control node plus a quarter
// of each end.
struct GlideSplineQuadraticBezierSolver : AbstractGlideSplineSolver {
    TRANSIL_CLASS(GlideSplineQuadraticBezierSolver);
    void Ctor(GlideNodes nodes) { initSolver(nodes); }
    VexilEngine::Vector3 getPointOverride(float t);
    void drawGizmosOverride();
    static float quadBezierLength(VexilEngine::Vector3 startPoint, VexilEngine::Vector3 controlPoint,
                                  VexilEngine::Vector3 endPoint);
};

struct GlideSplineCubicBezierSolver : AbstractGlideSplineSolver {
    TRANSIL_CLASS(GlideSplineCubicBezierSolver);
    void Ctor(GlideNodes nodes) { initSolver(nodes); }
    VexilEngine::Vector3 getPointOverride(float t);
    void drawGizmosOverride();
};

// The first and last nodes only shape the curve, which runs from the second node to the last but
// one. Five nodes thus make two sections: t = 0 is node 1, t = 0.5 is node 2 and t = 1 is node 3,
// counted from 0.
struct GlideSplineCatmullRomSolver : AbstractGlideSplineSolver {
    TRANSIL_CLASS(GlideSplineCatmullRomSolver);
    void Ctor(GlideNodes nodes) { initSolver(nodes); }
    VexilEngine::Vector3 getPointOverride(float t);
    void closePathOverride();
    void drawGizmosOverride();
};

struct GlideSpline : Transil::Object {
    TRANSIL_CLASS(GlideSpline);
    TRANSIL_DECLARE_FIELD(bool, _isReversed, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(AbstractGlideSplineSolver*, _solver, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(int32_t, currentSegment, .Flags(Transil::kFieldPublic));
    // Decides what a lookup past the end does: an open path clamps, so 1.25 gives the last node,
    // while a closed one wraps once, so 1.25 gives the point at 0.25.
    TRANSIL_DECLARE_FIELD(bool, isClosed, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(GlideSplineType, splineType, .Flags(Transil::kFieldPublic));

    // With useStraightLines set, three nodes make two straight segments; without it the same three
    // become a quadratic curve whose middle node is off the path.
    void Ctor(GlideNodes nodes, bool useStraightLines);
    void CtorArray(Transil::Array<VexilEngine::Vector3>* nodes, bool useStraightLines);
    void CtorAsset(Transil::String* pathAssetName, bool useStraightLines);

    GlideNodes get_nodes() { return _solver->get_nodes(); }
    // Returns the stored length and, unlike a lookup by getPointOnPath, does not build on demand,
    // so call buildPath first and again after changing nodes.
    float pathLength() const { return _solver->pathLength(); }
    void buildPath() { _solver->buildPath(); }
    VexilEngine::Vector3 getPoint(float t);
    VexilEngine::Vector3 getPointOnPath(float t);
    // Closing a straight-line path appends a node, so three become four. A second call finds the
    // path closed and adds nothing.
    void closePath();
    void reverseNodes();
    void unreverseNodes();
    // Follows the current order: after a reversal this is the node that used to be first.
    VexilEngine::Vector3 getLastNode();
    void drawGizmos(float resolution);
    static void drawGizmosOf(Transil::Array<VexilEngine::Vector3>* path, float resolution);

    // The nodes of the file "<name>.asset" in the player's "Raw" folder, or none (logged) when the name leaves
    // that folder, the file cannot be read or holds fewer than 2 nodes.
    static GlideNodes nodeListFromAsset(Transil::String* pathAssetName);
    // A node per whole 12 bytes (x, y, z, little-endian floats); a short tail is dropped.
    static GlideNodes bytesToVector3List(Transil::Array<uint8_t>* bytes);

private:
    // A built table: built on demand when a lookup comes before the first buildPath.
    void ensureBuilt();
};

// A vector or rotation easing towards a goal over `duration` seconds of engine time; a new goal starts from
// wherever the value stands.
struct GlideSmoothedQuaternion {
    TRANSIL_CLASS(GlideSmoothedQuaternion);
    TRANSIL_DECLARE_FIELD(GlideSmoothingType, smoothingType, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, duration, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Quaternion, _currentValue, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(VexilEngine::Quaternion, _target, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(VexilEngine::Quaternion, _start, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(float, _startTime, .Flags(Transil::kFieldPrivate));

    static GlideSmoothedQuaternion Make(VexilEngine::Quaternion value);
    VexilEngine::Quaternion get_smoothValue();
    void set_smoothValue(VexilEngine::Quaternion value);
    // The component getters return the value as last stored and do not read the clock;
    // get_smoothValue is the call that moves it on.
    float get_x() const { return _currentValue.x; }
    float get_y() const { return _currentValue.y; }
    float get_z() const { return _currentValue.z; }
    float get_w() const { return _currentValue.w; }
};

struct GlideSmoothedVector3 {
    TRANSIL_CLASS(GlideSmoothedVector3);
    TRANSIL_DECLARE_FIELD(GlideSmoothingType, smoothingType, .Flags(Transil::kFieldPublic));
    // With a duration of 0 the value is on its goal at the next read. Make starts with 0.2 s.
    TRANSIL_DECLARE_FIELD(float, duration, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Vector3, _currentValue, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(VexilEngine::Vector3, _target, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(VexilEngine::Vector3, _start, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(float, _startTime, .Flags(Transil::kFieldPrivate));

    static GlideSmoothedVector3 Make(VexilEngine::Vector3 value);
    VexilEngine::Vector3 get_smoothValue();
    void set_smoothValue(VexilEngine::Vector3 value);
    float get_x() const { return _currentValue.x; }
    float get_y() const { return _currentValue.y; }
    float get_z() const { return _currentValue.z; }
    void set_x(float value);
    void set_y(float value);
    void set_z(float value);
};

struct PositionPathTweenProperty : AbstractTweenProperty {
    TRANSIL_CLASS(PositionPathTweenProperty);
    TRANSIL_DECLARE_FIELD(bool, _useLocalPosition, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(VexilEngine::Transform*, _target, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(VexilEngine::Vector3, _startValue, .Flags(Transil::kFieldPrivate));
    // A from tween reverses this very spline, not a copy, so the caller's object changes direction
    // too. Tweens that share a spline share that change.
    TRANSIL_DECLARE_FIELD(GlideSpline*, _path, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(GlideLookAtType, _lookAtType, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(VexilEngine::Transform*, _lookTarget, .Flags(Transil::kFieldPrivate));
    // Carries state between ticks: the goal set in one tick is what the next one reads, so the
    // heading trails the movement by a tick.
    TRANSIL_DECLARE_FIELD(GlideSmoothedQuaternion, _smoothedRotation, .Flags(Transil::kFieldPrivate));

    void Ctor(GlideSpline* path, bool isRelative, bool useLocalPosition, GlideLookAtType lookAtType,
              VexilEngine::Transform* lookTarget);
    bool get_useLocalPosition() const { return _useLocalPosition; }
    bool EqualsOverride(Transil::Object* obj);
    void prepareForUseOverride();
    void tickOverride(float totalElapsedTime);
};

struct ScalePathTweenProperty : AbstractTweenProperty {
    TRANSIL_CLASS(ScalePathTweenProperty);
    TRANSIL_DECLARE_FIELD(VexilEngine::Transform*, _target, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(VexilEngine::Vector3, _startValue, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(GlideSpline*, _path, .Flags(Transil::kFieldPrivate));

    void Ctor(GlideSpline* path, bool isRelative);
    bool EqualsOverride(Transil::Object* obj);
    void prepareForUseOverride();
    void tickOverride(float totalElapsedTime);
};

// Reaches its value through an accessor and a property name instead of a Transform, and so
// overrides target validation, which the two properties above do not.
struct Vector3PathTweenProperty : AbstractTweenProperty {
    TRANSIL_CLASS(Vector3PathTweenProperty);
    TRANSIL_DECLARE_FIELD(GlideAccessor*, _setter, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(GlideSpline*, _path, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(VexilEngine::Vector3, _startValue, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(Transil::String*, propertyName, .Flags(Transil::kFieldPublic));

    void Ctor(Transil::String* name, GlideSpline* path, bool isRelative);
    bool validateTargetOverride(Transil::Object* target);
    void prepareForUseOverride();
    void tickOverride(float totalElapsedTime);
    Transil::String* genericPropertyNameOverride() { return propertyName; }
};

}  // namespace Packages

TRANSIL_DECLARE_ENUM(Packages::GlideSplineType);
TRANSIL_DECLARE_ENUM(Packages::GlideSmoothingType);
