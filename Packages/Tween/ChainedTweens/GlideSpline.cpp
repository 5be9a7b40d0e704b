// Splines, their solvers and node files, the smoothed values, the path properties, and the duplicate rules of
// the transform properties (which name the path properties).
#include "Packages/Tween/ChainedTweens/GlideSpline.h"

#include "Packages/Tween/ChainedTweens/Internal/GlideNodeRecords.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"
#include "Runtime/ScriptingAPI/GraphicsAPI.h"
#include "Runtime/ScriptingAPI/InputClasses.h"

#include "Platform/Transil/CoreClasses.h"
#include "Platform/Transil/Exception.h"
#include "Platform/Transil/File.h"
#include "Platform/Transil/Path.h"

#include <cmath>
#include <cstring>

using Transil::String;
using VexilEngine::Quaternion;
using VexilEngine::Transform;
using VexilEngine::Vector3;

TRANSIL_DEFINE_ENUM(Packages::GlideSplineType, "Packages", "GlideSplineType", "Packages")
{
    b.Value("StraightLine", 0);
    b.Value("QuadraticBezier", 1);
    b.Value("CubicBezier", 2);
    b.Value("CatmullRom", 3);
}
TRANSIL_DEFINE_ENUM(Packages::GlideSmoothingType, "Packages", "GlideSmoothingType", "Packages")
{
    b.Value("Lerp", 0);
    b.Value("Slerp", 1);
}

namespace Packages {

// Flagged abstract, with closePath and getPoint left to the concrete solvers. A solver that
// registers no buildPath or getPointOnPath of its own, as both Bezier solvers and the Catmull-Rom
// one do, runs on the sampled distance table of this base.
TRANSIL_DEFINE_RECORD(AbstractGlideSplineSolver, "Packages", "AbstractGlideSplineSolver", "Packages",
                      &Transil::ParentClassOf<Transil::Object>, Reference,
                      Transil::kClassPublic | Transil::kClassAbstract)
{
    TRANSIL_METHOD(get_nodes);
    // The C++ name and the script name differ: the Impl body is registered as the overridable
    // buildPath, and a derived class registers its Override body under that same script name. The
    // strings must match for the two to be one method.
    TRANSIL_METHOD_AS(buildPathImpl, "buildPath").Virtual();
    TRANSIL_METHOD_AS(closePathImpl, "closePath").Virtual().Flags(Transil::kMethodAbstract);
    TRANSIL_METHOD_AS(getPointImpl, "getPoint").Virtual().Flags(Transil::kMethodAbstract);
    TRANSIL_METHOD_AS(getPointOnPathImpl, "getPointOnPath").Virtual();
    TRANSIL_METHOD_AS(drawGizmosImpl, "drawGizmos").Virtual();
    TRANSIL_METHOD(reverseNodes);
}
TRANSIL_DEFINE_CLASS(GlideSplineStraightLineSolver, "Packages", "GlideSplineStraightLineSolver", "Packages",
                     AbstractGlideSplineSolver)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD_AS(buildPathOverride, "buildPath");
    TRANSIL_METHOD_AS(closePathOverride, "closePath");
    TRANSIL_METHOD_AS(getPointOverride, "getPoint");
    TRANSIL_METHOD_AS(getPointOnPathOverride, "getPointOnPath");
}
TRANSIL_DEFINE_CLASS(GlideSplineQuadraticBezierSolver, "Packages", "GlideSplineQuadraticBezierSolver", "Packages",
                     AbstractGlideSplineSolver)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD_AS(getPointOverride, "getPoint");
    TRANSIL_METHOD_AS(drawGizmosOverride, "drawGizmos");
    TRANSIL_METHOD(quadBezierLength);
}
TRANSIL_DEFINE_CLASS(GlideSplineCubicBezierSolver, "Packages", "GlideSplineCubicBezierSolver", "Packages",
                     AbstractGlideSplineSolver)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD_AS(getPointOverride, "getPoint");
    TRANSIL_METHOD_AS(drawGizmosOverride, "drawGizmos");
}
TRANSIL_DEFINE_CLASS(GlideSplineCatmullRomSolver, "Packages", "GlideSplineCatmullRomSolver", "Packages",
                     AbstractGlideSplineSolver)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD_AS(getPointOverride, "getPoint");
    TRANSIL_METHOD_AS(closePathOverride, "closePath");
    TRANSIL_METHOD_AS(drawGizmosOverride, "drawGizmos");
}
TRANSIL_DEFINE_CLASS(GlideSpline, "Packages", "GlideSpline", "Packages", Transil::Object)
{
    // Of the constructor forms, only the one taking a node list is registered. The array and asset
    // forms are plain C++ methods that end in this one.
    TRANSIL_CONSTRUCTOR_OVERLOAD(void(GlideSpline::*)(GlideNodes, bool));
    TRANSIL_METHOD(get_nodes);
    TRANSIL_METHOD(buildPath);
    TRANSIL_METHOD(getPoint);
    TRANSIL_METHOD(getPointOnPath);
    TRANSIL_METHOD(closePath);
    TRANSIL_METHOD(reverseNodes);
    TRANSIL_METHOD(unreverseNodes);
    TRANSIL_METHOD(getLastNode);
    TRANSIL_METHOD(drawGizmos);
    TRANSIL_METHOD(nodeListFromAsset);
    TRANSIL_METHOD(bytesToVector3List);
}
TRANSIL_DEFINE_STRUCT(GlideSmoothedQuaternion, "Packages", "GlideSmoothedQuaternion", "Packages")
{
    TRANSIL_METHOD(get_smoothValue);
    TRANSIL_METHOD(set_smoothValue);
}
TRANSIL_DEFINE_STRUCT(GlideSmoothedVector3, "Packages", "GlideSmoothedVector3", "Packages")
{
    TRANSIL_METHOD(get_smoothValue);
    TRANSIL_METHOD(set_smoothValue);
}
TRANSIL_DEFINE_CLASS(PositionPathTweenProperty, "Packages", "PositionPathTweenProperty", "Packages",
                     AbstractTweenProperty)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD_AS(EqualsOverride, "Equals");
    TRANSIL_METHOD_AS(prepareForUseOverride, "prepareForUse");
    TRANSIL_METHOD_AS(tickOverride, "tick");
}
TRANSIL_DEFINE_CLASS(ScalePathTweenProperty, "Packages", "ScalePathTweenProperty", "Packages", AbstractTweenProperty)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD_AS(EqualsOverride, "Equals");
    TRANSIL_METHOD_AS(prepareForUseOverride, "prepareForUse");
    TRANSIL_METHOD_AS(tickOverride, "tick");
}
TRANSIL_DEFINE_CLASS(Vector3PathTweenProperty, "Packages", "Vector3PathTweenProperty", "Packages",
                     AbstractTweenProperty)
{
    b.Interface<IGenericProperty>();
    TRANSIL_CONSTRUCTOR(Ctor);
    // One body is registered under two names, the property getter and the method.
    TRANSIL_METHOD_AS(genericPropertyNameOverride, "get_propertyName");
    TRANSIL_METHOD_AS(genericPropertyNameOverride, "genericPropertyName");
    TRANSIL_METHOD_AS(validateTargetOverride, "validateTarget");
    TRANSIL_METHOD_AS(prepareForUseOverride, "prepareForUse");
    TRANSIL_METHOD_AS(tickOverride, "tick");
}

// ---- Solvers ----

void AbstractGlideSplineSolver::initSolver(GlideNodes nodes)
{
    // The solver keeps the list it is handed instead of copying it, so closing a path changes the
    // list the caller passed in.
    _nodes = Transil::CheckNull(nodes);
    // Sets how fine the distance table is. Distances are sums of straight chords between samples,
    // so a higher number follows the curve more closely but makes both the build and each lookup
    // longer.
    totalSubdivisionsPerNodeForLookupTable = 5;
}

// Walks the curve at equal parameter steps and records the running length at each one, which
// getPointOnPathImpl later reads backwards, from length to parameter. With 4 nodes there are 4 * 5
// = 20 samples, 0.05 apart. The lists are replaced on each call, so a rebuild after a change of
// nodes starts clean.
void AbstractGlideSplineSolver::buildPathImpl()
{
    int32_t samples = _nodes->get_Count() * totalSubdivisionsPerNodeForLookupTable;
    _pathLength = 0.0f;
    _segmentTimes = Transil::List<float>::New(samples > 0 ? samples : 0);
    _segmentDistancesForTime = Transil::List<float>::New(samples > 0 ? samples : 0);
    if (samples <= 0)
        return;
    float step = 1.0f / float(samples);
    Vector3 last = getPoint(0.0f);
    // Starts at 1, so the point at time 0 is not stored: entry 0 already belongs to time step. The
    // lookup supplies the missing zero entry itself.
    for (int32_t i = 1; i <= samples; ++i) {
        float time = step * float(i);
        Vector3 p = getPoint(time);
        _pathLength += Vector3::Distance(p, last);
        _segmentTimes->Add(time);
        _segmentDistancesForTime->Add(_pathLength);
        last = p;
    }
}

// Maps a fraction of the length to a curve parameter, so that equal steps of t cover about equal
// distances however unevenly the nodes are spaced. Suppose the table has length 4 at time 0.45 and
// length 5 at time 0.5: a target of 4.5 lies halfway, so the curve is read at 0.475.
Vector3 AbstractGlideSplineSolver::getPointOnPathImpl(float t)
{
    if (_segmentTimes == nullptr)
        buildPath();
    // A path of no length has one point: there is no distance to map.
    if (!(_pathLength > 0.0f))
        return getPoint(0.0f);
    float target = _pathLength * t;
    float prevTime = 0.0f, prevLength = 0.0f, nextTime = 0.0f, nextLength = 0.0f;
    int32_t count = _segmentTimes->get_Count();
    for (int32_t i = 0; i < count; ++i) {
        if (_segmentDistancesForTime->get_Item(i) >= target) {
            nextTime = _segmentTimes->get_Item(i);
            nextLength = _segmentDistancesForTime->get_Item(i);
            // prevTime is still 0 when the first entry already reaches the target. prevLength then
            // stays 0, and no entry at index -1 is read.
            if (prevTime > 0.0f)
                prevLength = _segmentDistancesForTime->get_Item(i - 1);
            break;
        }
        prevTime = _segmentTimes->get_Item(i);
    }
    float span = nextLength - prevLength;
    // Two samples at the same length give a span of 0, and the test avoids dividing by it.
    float u = span > 0.0f ? prevTime + (target - prevLength) / span * (nextTime - prevTime) : nextTime;
    return getPoint(u);
}

// Needs no sampling, because straight segments have exact lengths. For nodes at 0, 1 and 4 on one
// axis the segment lengths are 1 and 3, the total is 4, and the one stored start location is 1 / 4
// = 0.25. Below three nodes nothing is stored, since getPointOnPathOverride answers those cases
// straight from the nodes.
void GlideSplineStraightLineSolver::buildPathOverride()
{
    int32_t n = _nodes->get_Count();
    if (n < 3)
        return;
    _pathLength = 0.0f;
    // The first segment starts at 0 and gets no entry, so entry i is the fraction at which segment
    // i + 1 begins. That gives one entry fewer than there are segments.
    _segmentStartLocations = Transil::List<float>::New(n - 2);
    _segmentDistances = Transil::List<float>::New(n - 1);
    for (int32_t i = 0; i < n - 1; ++i) {
        float length = Vector3::Distance(node(i), node(i + 1));
        _segmentDistances->Add(length);
        _pathLength += length;
    }
    float sum = 0.0f;
    for (int32_t i = 0; i < n - 2; ++i) {
        sum += _segmentDistances->get_Item(i);
        _segmentStartLocations->Add(_pathLength > 0.0f ? sum / _pathLength : 0.0f);
    }
}

Vector3 GlideSplineStraightLineSolver::getPointOnPathOverride(float t)
{
    int32_t n = _nodes->get_Count();
    if (n == 0)
        return Vector3{};
    if (n == 1)
        return node(0);
    if (n < 3)
        return Vector3::Lerp(node(0), node(1), t);
    // Builds on first use and again when the node count has changed. A change of order or position
    // that keeps the count is not noticed here and needs an explicit buildPath.
    if (_segmentDistances == nullptr || _segmentDistances->get_Count() != n - 1)
        buildPathOverride();
    _currentSegment = 0;
    // Finds the last segment whose start lies before t. For nodes at 0, 1 and 4 with t = 0.5, the
    // entry 0.25 is below t, so segment 1 is chosen. At exactly 0.25 the loop stops and segment 0
    // answers with its end, which is the same point.
    for (int32_t i = 0; i < _segmentStartLocations->get_Count(); ++i) {
        if (!(_segmentStartLocations->get_Item(i) < t))
            break;
        _currentSegment = i + 1;
    }
    // Turns t into a length and takes off the segments already passed. In the same example 4 * 0.5
    // - 1 = 1, and 1 of the segment's 3 units gives the point at 2.
    float distance = _pathLength * t;
    for (int32_t i = 0; i < _currentSegment; ++i)
        distance -= _segmentDistances->get_Item(i);
    float length = _segmentDistances->get_Item(_currentSegment);
    // Repeated nodes make a segment of no length; its start node is the answer, and the division
    // below is avoided.
    if (!(length > 0.0f))
        return node(_currentSegment);
    return Vector3::Lerp(node(_currentSegment), node(_currentSegment + 1), distance / length);
}

// Adds a copy of the first node at the end unless the ends already meet, so a path drawn closed by
// hand gets no extra segment of no length.
void GlideSplineStraightLineSolver::closePathOverride()
{
    int32_t n = _nodes->get_Count();
    if (n > 0 && Vector3::op_Inequality(node(0), node(n - 1)))
        _nodes->Add(node(0));
}

// Uses exactly the first three nodes. The weights add up to 1; at t = 0.5 they are 0.25, 0.5 and
// 0.25, so the curve is pulled towards the middle node but need not pass through it.
Vector3 GlideSplineQuadraticBezierSolver::getPointOverride(float t)
{
    float d = 1.0f - t;
    return node(0) * (d * d) + node(1) * (2.0f * d * t) + node(2) * (t * t);
}

void GlideSplineQuadraticBezierSolver::drawGizmosOverride()
{
    // The gizmo colour is shared drawing state, so it is put back at the end for whatever draws
    // next.
    VexilEngine::Color previous = VexilEngine::Gizmos::get_color();
    VexilEngine::Gizmos::set_color(VexilEngine::Color{1.0f, 0.0f, 0.0f, 1.0f});
    VexilEngine::Gizmos::DrawLine(node(0), node(1));
    VexilEngine::Gizmos::DrawLine(node(1), node(2));
    VexilEngine::Gizmos::set_color(previous);
}

// Gives the exact length in closed form. The curve's derivative is 2 * c0 + 2 * t * c1, and its
// squared length is a * t * t + b * t + c with the three values below; the return line is the
// integral of the square root of that from 0 to 1.
float GlideSplineQuadraticBezierSolver::quadBezierLength(Vector3 startPoint, Vector3 controlPoint, Vector3 endPoint)
{
    Vector3 c0 = controlPoint - startPoint;
    Vector3 c1 = startPoint - controlPoint * 2.0f + endPoint;
    // With the control point midway between the ends, c1 is zero and so is a, which the formula
    // divides by. The speed is then constant: for points 0, 1 and 2, c0 is 1 and the length is 2.
    if (Vector3::op_Equality(c1, Vector3{}))
        return 2.0f * Vector3::Magnitude(c0);
    float a = 4.0f * Vector3::Dot(c1, c1);
    float b = 8.0f * Vector3::Dot(c0, c1);
    float c = 4.0f * Vector3::Dot(c0, c0);
    float whole = std::sqrt(a + b + c);
    return ((2.0f * a + b) * whole - b * std::sqrt(c)) / (4.0f * a) +
           (4.0f * a * c - b * b) / (8.0f * std::pow(a, 1.5f)) *
               (std::log(2.0f * a + b + 2.0f * std::sqrt(a * (a + b + c))) - std::log(b + 2.0f * std::sqrt(a * c)));
}

// Starts at node 0 and ends at node 3; nodes 1 and 2 only shape the curve. At t = 0.5 the four
// weights are 0.125, 0.375, 0.375 and 0.125.
Vector3 GlideSplineCubicBezierSolver::getPointOverride(float t)
{
    float d = 1.0f - t;
    return node(0) * (d * d * d) + node(1) * (3.0f * d * d * t) + node(2) * (3.0f * d * t * t) + node(3) * (t * t * t);
}

void GlideSplineCubicBezierSolver::drawGizmosOverride()
{
    VexilEngine::Color previous = VexilEngine::Gizmos::get_color();
    VexilEngine::Gizmos::set_color(VexilEngine::Color{1.0f, 0.0f, 0.0f, 1.0f});
    VexilEngine::Gizmos::DrawLine(node(0), node(1));
    VexilEngine::Gizmos::DrawLine(node(2), node(3));
    VexilEngine::Gizmos::set_color(previous);
}

// The first and last nodes are control points, and the curve runs from node 1 to the last but one,
// passing through the nodes between. Four consecutive nodes make a section, so 5 nodes give 2.
// With fewer than four nodes there is no section, and a fixed point is returned instead.
Vector3 GlideSplineCatmullRomSolver::getPointOverride(float t)
{
    int32_t sections = _nodes->get_Count() - 3;
    if (sections < 1)
        return _nodes->get_Count() > 1 ? node(1) : (_nodes->get_Count() == 1 ? node(0) : Vector3{});
    // The section, clamped while still a float: a parameter far past either end (or not a number) has no integer.
    const float section = std::floor(float(sections) * t);
    const int32_t i = section >= float(sections - 1) ? sections - 1 : (section > 0.0f ? int32_t(section) : 0);
    // The position inside the section, normally 0 to 1. With 2 sections, t = 0.75 gives section 1
    // and u = 0.5. At t = 1 the clamp keeps section 1 and u becomes 1, which yields node c, the
    // end of the curve.
    float u = float(sections) * t - float(i);
    Vector3 a = node(i), b = node(i + 1), c = node(i + 2), d = node(i + 3);
    return ((-a + b * 3.0f - c * 3.0f + d) * (u * u * u) + (a * 2.0f - b * 5.0f + c * 4.0f - d) * (u * u) +
            (-a + c) * u + b * 2.0f) *
           0.5f;
}

// Closes the loop in three steps: drop the two old control points, repeat the first real node at
// the end if needed, then make new control points that suit the join. It takes nodes away on each
// run, so it must run once per path; GlideSpline::closePath sees to that.
void GlideSplineCatmullRomSolver::closePathOverride()
{
    if (_nodes->get_Count() < 4)
        return;
    _nodes->RemoveAt(0);
    _nodes->RemoveAt(_nodes->get_Count() - 1);
    int32_t n = _nodes->get_Count();
    if (Vector3::op_Inequality(node(0), node(n - 1)))
        _nodes->Add(node(0));
    // Counted again because the closing node may just have been added. node(n - 1) now coincides
    // with node(0), so node(n - 2) is the neighbour on the other side of the join.
    n = _nodes->get_Count();
    float a = Vector3::Distance(node(0), node(1));
    float b = Vector3::Distance(node(0), node(n - 2));
    // Each new control point lies on the line from the join to one neighbour, at the distance of
    // the opposite neighbour. With a = 2 and b = 6, first lies 6 units from the join towards node
    // 1, and last lies 2 units towards node n - 2. The zero tests cover neighbours that sit on the
    // join.
    Vector3 first = node(0) + (node(1) - node(0)) * (a > 0.0f ? b / a : 0.0f);
    Vector3 last = node(0) + (node(n - 2) - node(0)) * (b > 0.0f ? a / b : 0.0f);
    // Both points were computed before this insert, because it shifts every index by one.
    _nodes->Insert(0, last);
    _nodes->Add(first);
}

void GlideSplineCatmullRomSolver::drawGizmosOverride()
{
    int32_t n = _nodes->get_Count();
    if (n < 2)
        return;
    VexilEngine::Color previous = VexilEngine::Gizmos::get_color();
    VexilEngine::Gizmos::set_color(VexilEngine::Color{1.0f, 1.0f, 1.0f, 0.3f});
    VexilEngine::Gizmos::DrawLine(node(0), node(1));
    VexilEngine::Gizmos::DrawLine(node(n - 1), node(n - 2));
    VexilEngine::Gizmos::set_color(previous);
}

// ---- GlideSpline ----

void GlideSpline::Ctor(GlideNodes nodes, bool useStraightLines)
{
    // A null list becomes an empty one, which is how a failed asset load still yields a usable
    // spline that stays at the origin.
    if (nodes == nullptr)
        nodes = Transil::New<Transil::List<Vector3>>();
    int32_t n = nodes->get_Count();
    // The curve type follows from the node count at construction and is not chosen again later.
    // The straight-line flag is tested first, so it wins for any count.
    if (useStraightLines || n == 2) {
        splineType = GlideSplineType::StraightLine;
        _solver = Transil::New<GlideSplineStraightLineSolver>(nodes);
    } else if (n == 3) {
        splineType = GlideSplineType::QuadraticBezier;
        _solver = Transil::New<GlideSplineQuadraticBezierSolver>(nodes);
    } else if (n == 4) {
        splineType = GlideSplineType::CubicBezier;
        _solver = Transil::New<GlideSplineCubicBezierSolver>(nodes);
    } else if (n >= 5) {
        splineType = GlideSplineType::CatmullRom;
        _solver = Transil::New<GlideSplineCatmullRomSolver>(nodes);
    } else {
        // Fewer than 2 nodes make no path: the straight-line solver answers the one node (or the origin).
        splineType = GlideSplineType::StraightLine;
        _solver = Transil::New<GlideSplineStraightLineSolver>(nodes);
    }
}

// Copies the nodes into a list of its own, so later closing or reversing leaves the caller's array
// as it was. A null array gives an empty list.
void GlideSpline::CtorArray(Transil::Array<Vector3>* nodes, bool useStraightLines)
{
    GlideNodes list = Transil::New<Transil::List<Vector3>>();
    for (int32_t i = 0; nodes != nullptr && i < nodes->Length(); ++i)
        list->Add(nodes->Get(i));
    Ctor(list, useStraightLines);
}

void GlideSpline::CtorAsset(String* pathAssetName, bool useStraightLines)
{
    Ctor(nodeListFromAsset(pathAssetName), useStraightLines);
}

void GlideSpline::ensureBuilt()
{
    // Straight-line splines are left out because their solver keeps other tables and checks them
    // itself. For the rest, only a missing table triggers a build, not an outdated one.
    if (_solver->_segmentTimes == nullptr && splineType != GlideSplineType::StraightLine)
        _solver->buildPath();
}

// Takes the raw curve parameter, so equal steps may cover unequal distances. getPointOnPath is the
// one for even speed.
Vector3 GlideSpline::getPoint(float t) { return _solver->getPoint(t); }

Vector3 GlideSpline::getPointOnPath(float t)
{
    // An easing may overshoot its range. A closed path carries on around the loop, so 1.25 becomes
    // 0.25 and -0.1 becomes 0.9; an open one stops at its nearer end.
    if (t < 0.0f || t > 1.0f) {
        if (isClosed)
            t = t < 0.0f ? t + 1.0f : t - 1.0f;
        else
            t = t < 0.0f ? 0.0f : 1.0f;
    }
    ensureBuilt();
    return _solver->getPointOnPath(t);
}

void GlideSpline::closePath()
{
    // A second pass would make the Catmull-Rom solver strip nodes again, so the flag lets the work
    // happen once. Tables are not rebuilt here; GlidePreparePath does that when a tween is
    // prepared.
    if (isClosed)
        return;
    isClosed = true;
    _solver->closePath();
}

// The flag makes repeated calls harmless: a second reversal would otherwise restore the first
// order. Any distance table built earlier describes the old direction until buildPath runs.
void GlideSpline::reverseNodes()
{
    if (_isReversed)
        return;
    _solver->reverseNodes();
    _isReversed = true;
}

void GlideSpline::unreverseNodes()
{
    if (!_isReversed)
        return;
    _solver->reverseNodes();
    _isReversed = false;
}

// Reads the end of the list in its current order, so after reverseNodes this is the node that used
// to be first. The list must not be empty.
Vector3 GlideSpline::getLastNode()
{
    GlideNodes nodes = get_nodes();
    return nodes->get_Item(nodes->get_Count() - 1);
}

void GlideSpline::drawGizmos(float resolution)
{
    _solver->drawGizmos();
    ensureBuilt();
    Vector3 previous = getPoint(0.0f);
    // The number of line pieces grows with the node count: 5 nodes at a resolution of 10 draw 50.
    // A resolution of 0 draws none, because the loop's first test already fails.
    float total = float(get_nodes()->get_Count()) * resolution;
    for (int32_t i = 1; float(i) <= total; ++i) {
        Vector3 p = getPoint(float(i) / total);
        VexilEngine::Gizmos::DrawLine(p, previous);
        previous = p;
    }
}

void GlideSpline::drawGizmosOf(Transil::Array<Vector3>* path, float resolution)
{
    // Allocates the object first and then calls CtorArray directly, since the array form is not a
    // registered constructor.
    auto* spline = static_cast<GlideSpline*>(Transil::NewObject(Transil::ClassOf<GlideSpline>()));
    spline->CtorArray(path, false);
    spline->drawGizmos(resolution);
}

// Accepts only names that can be read as relative to the folder: not empty, no leading slash of
// either kind, no colon and no part that is exactly two dots. So "sets/loop" and "a..b" pass,
// while "sets/../loop" is refused.
static bool GlideNodeNameStaysInFolder(const std::string& name)
{
    if (name.empty() || name[0] == '/' || name[0] == '\\')
        return false;
    size_t start = 0;
    // Looks at whole parts between slashes rather than searching for two dots anywhere. The <=
    // lets the empty part after a trailing slash be examined too, and the search then ends as
    // start moves past the size.
    while (start <= name.size()) {
        size_t end = name.find_first_of("/\\", start);
        if (end == std::string::npos)
            end = name.size();
        if (name.compare(start, end - start, "..") == 0)
            return false;
        start = end + 1;
    }
    return name.find(':') == std::string::npos;
}

// Failures are logged and answered with null instead of an exception: a refused name, an
// unreadable file, or fewer than 2 nodes. A null name is treated as an empty one and refused.
GlideNodes GlideSpline::nodeListFromAsset(String* pathAssetName)
{
    std::string name = pathAssetName != nullptr ? String::ToUtf8(pathAssetName) : std::string();
    if (!GlideNodeNameStaysInFolder(name)) {
        VexilEngine::Debug::LogError(
            String::New(("GlideSpline: the path name '" + name + "' does not name a file in the Raw folder").c_str()));
        return nullptr;
    }
    // The size test comes first, because size() - 6 would wrap around for shorter names. The
    // comparison is case-sensitive: "loop" becomes "loop.asset", "loop.asset" stays, and
    // "loop.ASSET" gets a second ending.
    if (name.size() < 6 || name.compare(name.size() - 6, 6, ".asset") != 0)
        name += ".asset";
    String* path =
        Transil::Path::Combine(VexilEngine::Application::get_dataPath(), String::New("Raw"), String::New(name.c_str()));
    Transil::Array<uint8_t>* bytes = nullptr;
    try {
        bytes = Transil::File::ReadAllBytes(path);
    } catch (const Transil::ScriptException&) {
        bytes = nullptr;
    }
    if (bytes == nullptr) {
        VexilEngine::Debug::LogError(
            String::New(("GlideSpline: could not read the path file " + String::ToUtf8(path)).c_str()));
        return nullptr;
    }
    GlideNodes nodes = bytesToVector3List(bytes);
    if (nodes->get_Count() < 2) {
        VexilEngine::Debug::LogError(
            String::New(("GlideSpline: the path file " + String::ToUtf8(path) + " holds fewer than 2 nodes").c_str()));
        return nullptr;
    }
    return nodes;
}

// Each record supplies three floats, read as x, y and z. The record count comes from the byte
// length alone, so the list can come back empty; nodeListFromAsset rejects that case.
GlideNodes GlideSpline::bytesToVector3List(Transil::Array<uint8_t>* bytes)
{
    size_t count = GlideNodeRecords::Count(size_t(Transil::CheckNull(bytes)->Length()));
    GlideNodes nodes = Transil::List<Vector3>::New(int32_t(count));
    for (size_t i = 0; i < count; ++i) {
        float xyz[3];
        GlideNodeRecords::Read(bytes->Data(), i, xyz);
        nodes->Add(Vector3{xyz[0], xyz[1], xyz[2]});
    }
    return nodes;
}

// ---- Smoothed values ----

GlideSmoothedQuaternion GlideSmoothedQuaternion::Make(Quaternion value)
{
    GlideSmoothedQuaternion made{};
    // Start, target and current value all agree, so reads return this value until a new target is
    // set.
    made._currentValue = made._target = made._start = value;
    made._startTime = VexilEngine::Time::get_time();
    made.smoothingType = GlideSmoothingType::Lerp;
    made.duration = 0.2f;
    return made;
}

Quaternion GlideSmoothedQuaternion::get_smoothValue()
{
    // A duration of zero or below (or not a number) rests on the goal at once.
    float f = duration > 0.0f ? (VexilEngine::Time::get_time() - _startTime) / duration : 1.0f;
    // The result is computed from the clock at each read, so nothing has to be updated per frame.
    // A type other than these two leaves the last value in place.
    if (smoothingType == GlideSmoothingType::Lerp)
        _currentValue = Quaternion::Lerp(_start, _target, f);
    else if (smoothingType == GlideSmoothingType::Slerp)
        _currentValue = Quaternion::Slerp(_start, _target, f);
    return _currentValue;
}

void GlideSmoothedQuaternion::set_smoothValue(Quaternion value)
{
    // Reads the blended value while the old start, time and target are still in place, so this
    // line must come first. A change halfway through then carries on from where the value is now,
    // without a jump.
    _start = get_smoothValue();
    _startTime = VexilEngine::Time::get_time();
    _target = value;
}

GlideSmoothedVector3 GlideSmoothedVector3::Make(Vector3 value)
{
    GlideSmoothedVector3 made{};
    made._currentValue = made._target = made._start = value;
    made._startTime = VexilEngine::Time::get_time();
    made.smoothingType = GlideSmoothingType::Lerp;
    made.duration = 0.2f;
    return made;
}

Vector3 GlideSmoothedVector3::get_smoothValue()
{
    float f = duration > 0.0f ? (VexilEngine::Time::get_time() - _startTime) / duration : 1.0f;
    if (smoothingType == GlideSmoothingType::Lerp)
        _currentValue = Vector3::Lerp(_start, _target, f);
    else if (smoothingType == GlideSmoothingType::Slerp)
        _currentValue = Vector3::Slerp(_start, _target, f);
    return _currentValue;
}

// Going from 0 to 10 in 0.2 seconds, the value is 5 after 0.1 seconds under Lerp. A new target of
// 20 set at that moment starts from 5 and takes a full 0.2 seconds again.
void GlideSmoothedVector3::set_smoothValue(Vector3 value)
{
    _start = get_smoothValue();
    _startTime = VexilEngine::Time::get_time();
    _target = value;
}

void GlideSmoothedVector3::set_x(float value)
{
    // Starts from the target and not from the blended value, so the other two axes keep their
    // goals. Setting x and then y in a row therefore ends with both new goals in force.
    Vector3 goal = _target;
    goal.x = value;
    set_smoothValue(goal);
}
void GlideSmoothedVector3::set_y(float value)
{
    Vector3 goal = _target;
    goal.y = value;
    set_smoothValue(goal);
}
void GlideSmoothedVector3::set_z(float value)
{
    Vector3 goal = _target;
    goal.z = value;
    set_smoothValue(goal);
}

// ---- Path properties ----

static Transform* GlideTransformOf(Transil::Object* target)
{
    // Checks the class before the cast and gives null for another kind of object, so callers must
    // handle null.
    return target != nullptr && target->m_Class->IsSubclassOf(Transil::ClassOf<Transform>())
               ? static_cast<Transform*>(target)
               : nullptr;
}

// Brings the spline into the direction the tween needs, then rebuilds its tables, because lengths
// measured from one end do not fit the other. The else branch matters when an earlier from-tween
// left the same spline reversed. The order is kept in the spline itself, so it holds for
// everything that shares it.
static void GlidePreparePath(GlideSpline* path, bool isFrom)
{
    if (isFrom)
        path->reverseNodes();
    else
        path->unreverseNodes();
    path->buildPath();
}

void PositionPathTweenProperty::Ctor(GlideSpline* path, bool isRelative, bool useLocalPosition,
                                     GlideLookAtType lookAtType, Transform* lookTarget)
{
    _isRelative = isRelative;
    _path = Transil::CheckNull(path);
    _useLocalPosition = useLocalPosition;
    _lookAtType = lookAtType;
    _lookTarget = lookTarget;
}

bool PositionPathTweenProperty::EqualsOverride(Transil::Object* obj)
{
    if (obj == nullptr)
        return false;
    // The cast relies on baseEquals having accepted the object. The second test makes a path tween
    // and a plain position tween equal when both write the same space;
    // PositionTweenProperty::EqualsOverride holds the mirror of this rule, and the two must change
    // together.
    if (baseEquals(obj))
        return static_cast<PositionPathTweenProperty*>(obj)->_useLocalPosition == _useLocalPosition;
    if (obj->m_Class->IsSubclassOf(Transil::ClassOf<PositionTweenProperty>()))
        return static_cast<PositionTweenProperty*>(obj)->get_useLocalPosition() == _useLocalPosition;
    return false;
}

void PositionPathTweenProperty::prepareForUseOverride()
{
    _target = GlideTransformOf(tweenTarget());
    // Must come before getLastNode below, which depends on the direction. For a from-tween over A,
    // B, C the list is then C, B, A, so the start value is A.
    GlidePreparePath(_path, tweenIsFrom());
    Transform* target = Transil::CheckNull(_target);
    if (tweenIsFrom())
        _startValue = _path->getLastNode();
    else
        _startValue = _useLocalPosition ? target->get_localPosition() : target->get_position();
    // With no transform to look at, the mode drops to None, so tickOverride never calls LookAt
    // with a missing target.
    if (_lookAtType == GlideLookAtType::TargetTransform && VexilEngine::Object::op_Equality(_lookTarget, nullptr))
        _lookAtType = GlideLookAtType::None;
    // Smoothing starts from the rotation the target has now, so the first turn does not snap from
    // some other pose.
    _smoothedRotation = GlideSmoothedQuaternion::Make(target->get_rotation());
}

void PositionPathTweenProperty::tickOverride(float t)
{
    Vector3 p = _path->getPointOnPath(easedTime(t));
    if (_isRelative)
        p = p + _startValue;
    if (_lookAtType == GlideLookAtType::NextPathNode) {
        // The position before this step's move. The rotation has to be worked out before the
        // position is written below, or the direction of travel would already be gone.
        Vector3 here = _target->get_position();
        // An unchanged position gives a zero vector, which has no direction for LookRotation, so
        // identity is used instead.
        Quaternion wanted = p.x == here.x && p.y == here.y && p.z == here.z
                                ? Quaternion::get_identity()
                                : Quaternion::LookRotation(p - here, Vector3::get_up());
        // Each step restarts the blend from the rotation reached so far. With the clock unchanged
        // between the two calls, a step of 0.02 seconds at a duration of 0.2 covers a tenth of the
        // gap to the previous step's goal, so the turn eases in behind the movement.
        _smoothedRotation.set_smoothValue(wanted);
        _target->set_rotation(_smoothedRotation.get_smoothValue());
    } else if (_lookAtType == GlideLookAtType::TargetTransform) {
        _target->LookAt(_lookTarget, Vector3::get_up());
    }
    if (_useLocalPosition)
        _target->set_localPosition(p);
    else
        _target->set_position(p);
}

void ScalePathTweenProperty::Ctor(GlideSpline* path, bool isRelative)
{
    _isRelative = isRelative;
    _path = Transil::CheckNull(path);
}

bool ScalePathTweenProperty::EqualsOverride(Transil::Object* obj)
{
    if (obj == nullptr)
        return false;
    // Counts a plain scale tween as the same, since both write the local scale. The class must
    // match exactly, so a class derived from ScaleTweenProperty is not caught by the second test.
    return baseEquals(obj) || obj->m_Class == Transil::ClassOf<ScaleTweenProperty>();
}

void ScalePathTweenProperty::prepareForUseOverride()
{
    _target = GlideTransformOf(tweenTarget());
    GlidePreparePath(_path, tweenIsFrom());
    _startValue = tweenIsFrom() ? _path->getLastNode() : Transil::CheckNull(_target)->get_localScale();
}

void ScalePathTweenProperty::tickOverride(float t)
{
    // The path supplies the whole scale value; in relative mode the start value is added to it,
    // not multiplied.
    Vector3 p = _path->getPointOnPath(easedTime(t));
    if (_isRelative)
        p = p + _startValue;
    _target->set_localScale(p);
}

void Vector3PathTweenProperty::Ctor(String* name, GlideSpline* path, bool isRelative)
{
    _isRelative = isRelative;
    propertyName = name;
    _path = Transil::CheckNull(path);
}

// Also looks up and stores the setter that tickOverride calls without a null test, so ticking
// requires that this returned true.
bool Vector3PathTweenProperty::validateTargetOverride(Transil::Object* target)
{
    _setter = GlideTweenUtils::setterForProperty<Vector3>(target, propertyName);
    return _setter != nullptr;
}

void Vector3PathTweenProperty::prepareForUseOverride()
{
    GlidePreparePath(_path, tweenIsFrom());
    if (tweenIsFrom()) {
        _startValue = _path->getLastNode();
    } else {
        GlideAccessor* getter = GlideTweenUtils::getterForProperty<Vector3>(tweenTarget(), propertyName);
        // A property that can be written but has no getter starts from zero, so a relative path
        // then runs as if it were absolute.
        _startValue = getter != nullptr ? getter->Get<Vector3>() : Vector3{};
    }
}

void Vector3PathTweenProperty::tickOverride(float t)
{
    Vector3 p = _path->getPointOnPath(easedTime(t));
    if (_isRelative)
        p = p + _startValue;
    _setter->Set<Vector3>(p);
}

// ---- The transform properties' duplicate rules ----

bool PositionTweenProperty::EqualsOverride(Transil::Object* obj)
{
    // Mirror of PositionPathTweenProperty::EqualsOverride. A world and a local position tween are
    // not equal, because the flags must match in both branches.
    if (obj == nullptr)
        return false;
    if (baseEquals(obj))
        return static_cast<PositionTweenProperty*>(obj)->_useLocalPosition == _useLocalPosition;
    if (obj->m_Class->IsSubclassOf(Transil::ClassOf<PositionPathTweenProperty>()))
        return static_cast<PositionPathTweenProperty*>(obj)->get_useLocalPosition() == _useLocalPosition;
    return false;
}

bool ScaleTweenProperty::EqualsOverride(Transil::Object* obj)
{
    if (obj == nullptr)
        return false;
    return baseEquals(obj) || obj->m_Class == Transil::ClassOf<ScalePathTweenProperty>();
}

// Euler angles and rotation are two ways of writing the same orientation, so the two kinds match
// when both are local or both are world. RotationTweenProperty::EqualsOverride repeats the rule
// from its side, which keeps the answer the same whichever object is asked.
bool EulerAnglesTweenProperty::EqualsOverride(Transil::Object* obj)
{
    if (obj == nullptr)
        return false;
    if (baseEquals(obj))
        return static_cast<EulerAnglesTweenProperty*>(obj)->_useLocalEulers == _useLocalEulers;
    if (obj->m_Class->IsSubclassOf(Transil::ClassOf<RotationTweenProperty>()))
        return static_cast<RotationTweenProperty*>(obj)->get_useLocalRotation() == _useLocalEulers;
    return false;
}

bool RotationTweenProperty::EqualsOverride(Transil::Object* obj)
{
    if (obj == nullptr)
        return false;
    if (baseEquals(obj))
        return static_cast<RotationTweenProperty*>(obj)->_useLocalRotation == _useLocalRotation;
    if (obj->m_Class->IsSubclassOf(Transil::ClassOf<EulerAnglesTweenProperty>()))
        return static_cast<EulerAnglesTweenProperty*>(obj)->get_useLocalEulers() == _useLocalRotation;
    return false;
}

bool RotationQuaternionTweenProperty::EqualsOverride(Transil::Object* obj)
{
    // The order of the tests matters: the cast is reached only after the null test and baseEquals
    // have passed.
    return obj != nullptr && baseEquals(obj) &&
           static_cast<RotationQuaternionTweenProperty*>(obj)->_useLocalRotation == _useLocalRotation;
}

bool MaterialColorTweenProperty::EqualsOverride(Transil::Object* obj)
{
    // The colour name is part of the identity, so tweens of two differently named colours on one
    // material are not duplicates.
    return obj != nullptr && baseEquals(obj) &&
           String::Equals(static_cast<MaterialColorTweenProperty*>(obj)->_materialColorName, _materialColorName);
}

// ---- The config's path builders ----

GlideTweenConfig* GlideTweenConfig::positionPath(GlideSpline* path, bool isRelative, GlideLookAtType lookAtType,
                                                 Transform* lookTarget)
{
    // The fixed false selects world position; paths added through this builder do not drive the
    // local position.
    return addTweenProperty(Transil::New<PositionPathTweenProperty>(path, isRelative, false, lookAtType, lookTarget));
}
GlideTweenConfig* GlideTweenConfig::scalePath(GlideSpline* path, bool isRelative)
{
    return addTweenProperty(Transil::New<ScalePathTweenProperty>(path, isRelative));
}
GlideTweenConfig* GlideTweenConfig::vector3PathProp(String* name, GlideSpline* path, bool isRelative)
{
    return addTweenProperty(Transil::New<Vector3PathTweenProperty>(name, path, isRelative));
}

}  // namespace Packages
