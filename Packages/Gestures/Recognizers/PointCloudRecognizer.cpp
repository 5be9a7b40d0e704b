/*
 * Recognizes a drawn shape by comparing it, as a cloud of points, with a set of templates.
 * Templates are normalized once when they are added; a gesture collects raw samples while the
 * fingers are down and is normalized and matched when the finger count drops below the required
 * number. Both sides go through the same GestureNormalizer and must end with NormalizedPointCount
 * points, or they cannot be compared. The template with the lowest pairing cost wins, and that
 * cost then has to stay under MaxMatchDistance. The normalizer and the matcher reuse their buffers
 * between calls, so results that must last are copied.
 */
#include "Packages/Gestures/Recognizers/PointCloudRecognizer.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"
#include "Runtime/ScriptingAPI/ColorTypes.h"
#include "Runtime/ScriptingAPI/GraphicsAPI.h"

#include <algorithm>
#include <cmath>
#include <limits>

using namespace VexilEngine;

GESTURES_DEFINE_GENERIC_RECORD(::Packages::GestureEventHandlerOf<::Packages::PointCloudGesture>,
                               "GestureRecognizerTS`1/GestureEventHandler[PointCloudGesture]",
                               ::Transil::MulticastDelegate)
{
    b.Method<&::Packages::GestureEventHandlerOf<::Packages::PointCloudGesture>::Invoke>("Invoke");
}
// Each generic type used with PointCloudGesture gets a record of its own, and each recognizer
// record names the one above it in the inheritance chain as its base.
GESTURES_DEFINE_GENERIC_RECORD(::Packages::GestureRecognizerTS<::Packages::PointCloudGesture>,
                               "GestureRecognizerTS`1[PointCloudGesture]", ::Packages::GestureRecognizer)
{
    DescribeShared(b);
}
GESTURES_DEFINE_GENERIC_RECORD(::Packages::DiscreteGestureRecognizer<::Packages::PointCloudGesture>,
                               "DiscreteGestureRecognizer`1[PointCloudGesture]",
                               ::Packages::GestureRecognizerTS<::Packages::PointCloudGesture>)
{
    DescribeShared(b);
}

namespace Packages {

namespace {
// Serves both as the start value of a minimum and as the cost of "no match". Costs are compared
// with a strict less-than, so an infinite cost never replaces the start value.
constexpr float kPointCloudInfinity = std::numeric_limits<float>::infinity();

// The bounding box of positions; false for none.
template <class Get>
bool PointCloudBounds(int32_t count, Get get, Vector2& min, Vector2& max)
{
    // The box starts inside out, so the first point replaces all four bounds. With no points it
    // stays that way, and callers must test the result before using min and max.
    min = Vector2{kPointCloudInfinity, kPointCloudInfinity};
    max = Vector2{-kPointCloudInfinity, -kPointCloudInfinity};
    for (int32_t i = 0; i < count; ++i) {
        const Vector2 p = get(i);
        min = Vector2{std::min(min.x, p.x), std::min(min.y, p.y)};
        max = Vector2{std::max(max.x, p.x), std::max(max.y, p.y)};
    }
    return count > 0;
}
}  // namespace

TRANSIL_DEFINE_STRUCT(Point, "Packages", "Point", "Packages") {}

// ---- Template ----

TRANSIL_DEFINE_CLASS(PointCloudGestureTemplate, "Packages", "PointCloudGestureTemplate", "Packages",
                     VexilEngine::ScriptableObject)
{
    TRANSIL_METHOD(Awake);
    TRANSIL_METHOD(BeginPoints);
    TRANSIL_METHOD(AddPoint);
    // The overload that takes separate coordinates is registered under the same script name as
    // AddPoint.
    TRANSIL_METHOD_AS(AddPointXY, "AddPoint");
    TRANSIL_METHOD(EndPoints);
    TRANSIL_METHOD(MakeDirty);
    TRANSIL_METHOD(GetPosition);
    TRANSIL_METHOD(GetStrokeId);
    TRANSIL_METHOD(get_PointCount);
    TRANSIL_METHOD(get_StrokeCount);
    TRANSIL_METHOD(get_Size);
    TRANSIL_METHOD(get_Width);
    TRANSIL_METHOD(get_Height);
}

// Creates only the lists that are missing, so points already in the asset are kept. The building
// methods call it first, which lets a template be filled from code before the engine has woken it.
void PointCloudGestureTemplate::Awake()
{
    if (strokeIds == nullptr)
        strokeIds = Transil::New<Transil::List<int32_t>>();
    if (positions == nullptr)
        positions = Transil::New<Transil::List<Vector2>>();
}

// Building goes BeginPoints, then AddPoint for each point, then EndPoints. Starting again discards
// the earlier shape.
void PointCloudGestureTemplate::BeginPoints()
{
    Awake();
    strokeIds->Clear();
    positions->Clear();
    strokeCount = 0;
    size = Vector2{0, 0};
}

void PointCloudGestureTemplate::AddPoint(int32_t stroke, Vector2 p)
{
    Awake();
    strokeIds->Add(stroke);
    positions->Add(p);
}

// Closes the building sequence. Until it runs, the positions are still in the caller's units and
// the size and stroke count are still zero.
void PointCloudGestureTemplate::EndPoints()
{
    Awake();
    Normalize();
    // Counts each id where it first appears, so ids need not be consecutive or grouped: 0, 0, 1, 0
    // gives 2.
    int32_t distinct = 0;
    for (int32_t i = 0; i < strokeIds->get_Count(); ++i) {
        bool seen = false;
        for (int32_t j = 0; j < i && !seen; ++j)
            seen = strokeIds->get_Item(j) == strokeIds->get_Item(i);
        if (!seen)
            ++distinct;
    }
    strokeCount = distinct;
}

// Scales the longer side of the bounding box to 1 and centres the box on the origin, with one
// factor for both axes to keep the proportions. Points (10, 20) and (30, 60) have a box of 20 by
// 40, so the factor is 1/40, the size (0.5, 1) and the points (-0.25, -0.5) and (0.25, 0.5).
void PointCloudGestureTemplate::Normalize()
{
    Vector2 min, max;
    if (!PointCloudBounds(
            positions->get_Count(), [this](int32_t i) { return positions->get_Item(i); }, min, max))
        return;
    const float w = max.x - min.x;
    const float h = max.y - min.y;
    // A shape of one point has no size to scale to 1: it stays of size zero, at the origin.
    const float extent = std::max(w, h);
    const float s = extent > 0 ? 1.0f / extent : 0.0f;
    size = Vector2{w * s, h * s};
    for (int32_t i = 0; i < positions->get_Count(); ++i)
        positions->set_Item(i, (positions->get_Item(i) - min) * s - 0.5f * size);
}

TRANSIL_DEFINE_CLASS(NormalizedTemplate, "Packages", "NormalizedTemplate", "Packages", Transil::Object) {}

// ---- Normalizer ----

TRANSIL_DEFINE_CLASS(GestureNormalizer, "Packages", "GestureNormalizer", "Packages", Transil::Object)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(Apply);
    TRANSIL_METHOD(Resample);
    TRANSIL_METHOD(PathLength);
    TRANSIL_METHOD(Scale);
    TRANSIL_METHOD(TranslateToOrigin);
    TRANSIL_METHOD(Centroid);
}

void GestureNormalizer::Ctor()
{
    normalizedPoints = Transil::New<PointList>();
    pointBuffer = Transil::New<PointList>();
}

// The returned list belongs to the normalizer and is cleared by the next call, so a caller that
// keeps it must copy it. Callers detect failure by the count: a result with fewer than
// normalizedPointsCount points is neither scaled nor centred.
PointList* GestureNormalizer::Apply(PointList* inputPoints, int32_t normalizedPointsCount)
{
    normalizedPoints->Clear();
    // Resample reads the first point and divides by the count minus one, so it needs at least one
    // point and a count of 2 or more.
    if (inputPoints->get_Count() == 0 || normalizedPointsCount < 2)
        return normalizedPoints;
    Resample(inputPoints, normalizedPointsCount, normalizedPoints);
    if (normalizedPoints->get_Count() != normalizedPointsCount)
        return normalizedPoints;
    // Scaling comes first because it also moves the corner of the box to the origin, which would
    // undo the centring.
    Scale(normalizedPoints);
    TranslateToOrigin(normalizedPoints);
    return normalizedPoints;
}

// Jumps between strokes are left out, so lifting the finger adds no length.
float GestureNormalizer::PathLength(PointList* points)
{
    float length = 0;
    for (int32_t i = 1; i < points->get_Count(); ++i) {
        const Point a = points->get_Item(i - 1);
        const Point b = points->get_Item(i);
        if (a.StrokeId == b.StrokeId)
            length += Vector2::Distance(a.Position, b.Position);
    }
    return length;
}

// Walks the path and places points at equal distances along it, so that drawing speed and sampling
// rate do not affect the match. The caller must pass at least one point and an n of 2 or more.
void GestureNormalizer::Resample(PointList* points, int32_t n, PointList* result)
{
    // n points enclose n - 1 intervals: a path of length 100 with n = 5 gives 25.
    const float interval = PathLength(points) / float(n - 1);
    result->Clear();
    result->Add(points->get_Item(0));
    pointBuffer->Clear();
    // Works on a copy because the loop inserts points, which must not end up in the caller's list.
    for (int32_t i = 0; i < points->get_Count(); ++i)
        pointBuffer->Add(points->get_Item(i));
    // Distance walked since the last point was placed. It carries over from one segment to the
    // next, and across a change of stroke.
    float D = 0;
    for (int32_t i = 0; i + 1 < pointBuffer->get_Count(); ++i) {
        const Point a = pointBuffer->get_Item(i);
        const Point b = pointBuffer->get_Item(i + 1);
        if (a.StrokeId != b.StrokeId)
            continue;
        const float d = Vector2::Distance(a.Position, b.Position);
        // D never exceeds the interval, so d is above zero whenever this holds and the division is
        // valid. With an interval of 25, D = 10 and a segment of 30, the new point lies (25 - 10)
        // / 30 = 0.5 along it.
        if (D + d > interval) {
            const Point q = MakePoint(a.StrokeId, a.Position + (b.Position - a.Position) * ((interval - D) / d));
            result->Add(q);
            // The new point becomes the start of the next segment, so one long segment can yield
            // several points. A segment from 0 to 60 with an interval of 25 gives points at 25 and
            // 50 and leaves D at 10.
            pointBuffer->Insert(i + 1, q);
            D = 0;
        } else {
            D += d;
        }
        // A path without length adds nothing here; so many points that rounding keeps adding are cut at n.
        if (result->get_Count() >= n)
            break;
    }
    // Because the test above is strict, a step that lands exactly on the end of the path places no
    // point, and rounding can miss it as well. The end point fills that last place.
    if (result->get_Count() == n - 1)
        result->Add(pointBuffer->get_Item(pointBuffer->get_Count() - 1));
}

void GestureNormalizer::Scale(PointList* points)
{
    Vector2 min, max;
    if (!PointCloudBounds(
            points->get_Count(), [points](int32_t i) { return points->get_Item(i).Position; }, min, max))
        return;
    const float extent = std::max(max.x - min.x, max.y - min.y);
    if (!(extent > 0))
        return;
    for (int32_t i = 0; i < points->get_Count(); ++i) {
        const Point p = points->get_Item(i);
        points->set_Item(i, MakePoint(p.StrokeId, (p.Position - min) / extent));
    }
}

// The mean of the points, or zero for an empty list. Unlike the middle of the bounding box, it
// shifts toward the places where points are dense.
Vector2 GestureNormalizer::Centroid(PointList* points)
{
    Vector2 sum{0, 0};
    for (int32_t i = 0; i < points->get_Count(); ++i)
        sum = sum + points->get_Item(i).Position;
    return points->get_Count() > 0 ? sum / float(points->get_Count()) : sum;
}

void GestureNormalizer::TranslateToOrigin(PointList* points)
{
    // Taken once before the loop, since it would shift as the points are moved.
    const Vector2 c = Centroid(points);
    for (int32_t i = 0; i < points->get_Count(); ++i) {
        const Point p = points->get_Item(i);
        points->set_Item(i, MakePoint(p.StrokeId, p.Position - c));
    }
}

// ---- Gesture and recognizer ----

TRANSIL_DEFINE_CLASS(PointCloudGesture, "Packages", "PointCloudGesture", "Packages", DiscreteGesture)
{
    TRANSIL_CONSTRUCTOR(Ctor);
}

// The lists are created once and then cleared and refilled for each attempt; OnBeginSlot uses
// RawPoints without testing for null.
void PointCloudGesture::Ctor()
{
    Gesture::Ctor();
    RawPoints = Transil::New<PointList>();
    NormalizedPoints = Transil::New<PointList>();
}

// Scratch flags for CloudDistance, shared by all recognizers of this type. It grows when needed
// and holds nothing of value between calls, but two matches must not run at the same time.
std::vector<uint8_t> PointCloudRegognizer::matched(32);

TRANSIL_DEFINE_CLASS(PointCloudRegognizer, "Packages", "PointCloudRegognizer", "Packages",
                     DiscreteGestureRecognizer<PointCloudGesture>)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(GetDefaultEventMessageNameSlot);
    TRANSIL_METHOD(AwakeSlot);
    TRANSIL_METHOD(OnBeginSlot);
    TRANSIL_METHOD(OnRecognizeSlot);
    TRANSIL_METHOD(AddTemplate);
    TRANSIL_METHOD(FindNormalizedTemplate);
    TRANSIL_METHOD(Normalize);
    TRANSIL_METHOD(RecognizePointCloud);
    TRANSIL_METHOD(GreedyCloudMatch);
    TRANSIL_METHOD(CloudDistance);
    TRANSIL_METHOD(OnDrawGizmosSelected);
}

void PointCloudRegognizer::Ctor()
{
    CtorRecognizer();
    // Compared directly with gesture positions, with no unit conversion.
    MinDistanceBetweenSamples = 5;
    // The limit applies to the sum over all point pairs, not to the average, so it has to be tuned
    // again if NormalizedPointCount changes.
    MaxMatchDistance = 3.5f;
    Templates = Transil::New<Transil::List<PointCloudGestureTemplate*>>();
}

// Starts a new normalized list from Templates as it stands now. A template put into Templates
// later takes part only once AddTemplate is called for it.
void PointCloudRegognizer::AwakeSlot()
{
    DiscreteGestureRecognizer<PointCloudGesture>::AwakeSlot();
    normalizer = Transil::New<GestureNormalizer>();
    normalizedTemplates = Transil::New<Transil::List<NormalizedTemplate*>>();
    if (Templates == nullptr)
        return;
    for (int32_t i = 0; i < Templates->get_Count(); ++i)
        AddTemplate(Templates->get_Item(i));
}

namespace {
Transil::String* PointCloudTemplateText(const char* before, PointCloudGestureTemplate* gestureTemplate,
                                        const char* after)
{
    // The name is read only when the object tests as present; otherwise the message says "null".
    Transil::String* name = Object::op_Implicit(gestureTemplate) ? gestureTemplate->get_name() : nullptr;
    return Transil::String::Concat(
        Transil::String::Concat(Transil::String::New(before), name != nullptr ? name : Transil::String::New("null")),
        Transil::String::New(after));
}
}  // namespace

// Registers a normalized snapshot of the template and returns false when it is a duplicate, is
// missing or has no shape. Points changed in the template afterwards do not reach the snapshot.
bool PointCloudRegognizer::AddTemplate(PointCloudGestureTemplate* gestureTemplate)
{
    // Lets templates be added before AwakeSlot has created these objects.
    if (normalizer == nullptr) {
        normalizer = Transil::New<GestureNormalizer>();
        normalizedTemplates = Transil::New<Transil::List<NormalizedTemplate*>>();
    }
    if (FindNormalizedTemplate(gestureTemplate) != nullptr) {
        Debug::LogWarning(
            PointCloudTemplateText("The PointCloud template ", gestureTemplate, " is already present in the list"));
        return false;
    }
    if (!Object::op_Implicit(gestureTemplate)) {
        Debug::LogWarning(Transil::String::New("A PointCloud template is missing: skipped"));
        return false;
    }
    auto* points = Transil::New<PointList>();
    for (int32_t i = 0; i < gestureTemplate->get_PointCount(); ++i)
        points->Add(MakePoint(gestureTemplate->GetStrokeId(i), gestureTemplate->GetPosition(i)));
    PointList* normalized = Normalize(points);
    // A template with no points, or with all its points in one place, cannot be resampled to the
    // full count.
    if (normalized->get_Count() != NormalizedPointCount) {
        Debug::LogWarning(
            PointCloudTemplateText("The PointCloud template ", gestureTemplate, " has no shape to match: skipped"));
        return false;
    }
    auto* entry = Transil::New<NormalizedTemplate>();
    entry->Source = gestureTemplate;
    entry->Points = normalized;
    normalizedTemplates->Add(entry);
    return true;
}

NormalizedTemplate* PointCloudRegognizer::FindNormalizedTemplate(PointCloudGestureTemplate* gestureTemplate)
{
    if (normalizedTemplates == nullptr)
        return nullptr;
    for (int32_t i = 0; i < normalizedTemplates->get_Count(); ++i)
        if (Object::CompareBaseObjects(normalizedTemplates->get_Item(i)->Source, gestureTemplate))
            return normalizedTemplates->get_Item(i);
    return nullptr;
}

// Returns a list of its own because the one from Apply is overwritten by the next call; without
// the copy, all templates would share the same points.
PointList* PointCloudRegognizer::Normalize(PointList* points)
{
    if (normalizer == nullptr)
        normalizer = Transil::New<GestureNormalizer>();
    PointList* result = normalizer->Apply(points, NormalizedPointCount);
    auto* copy = Transil::New<PointList>();
    for (int32_t i = 0; i < result->get_Count(); ++i)
        copy->Add(result->get_Item(i));
    return copy;
}

// Stores the first sample at once, so OnRecognizeSlot can rely on there being a last point.
// Samples use stroke id 0 throughout, so the whole trace counts as one stroke.
void PointCloudRegognizer::OnBeginSlot(PointCloudGesture* gesture, IFingerList* touches)
{
    gesture->startPosition = touches->GetAverageStartPosition();
    gesture->position = touches->GetAveragePosition();
    gesture->RawPoints->Clear();
    gesture->RawPoints->Add(MakePoint(0, gesture->position));
}

GestureRecognitionState PointCloudRegognizer::OnRecognizeSlot(PointCloudGesture* gesture, IFingerList* touches)
{
    const int32_t required = get_RequiredFingerCount();
    // An extra finger fails the gesture, while a missing one means the drawing is finished and
    // starts the matching.
    if (touches->get_Count() != required) {
        if (touches->get_Count() > required)
            return GestureRecognitionState::Failed;
        return RecognizePointCloud(gesture) ? GestureRecognitionState::Recognized : GestureRecognitionState::Failed;
    }
    gesture->position = touches->GetAveragePosition();
    const Point last = gesture->RawPoints->get_Item(gesture->RawPoints->get_Count() - 1);
    // Squared lengths save a square root. With a minimum of 5, a move of (3, 4) gives 25 and is
    // not stored, while (4, 4) gives 32 and is.
    if ((gesture->position - last.Position).get_sqrMagnitude() > MinDistanceBetweenSamples * MinDistanceBetweenSamples)
        gesture->RawPoints->Add(MakePoint(0, gesture->position));
    return GestureRecognitionState::InProgress;
}

// Clears the previous result first, so a failed attempt does not show an older match. When a
// template is found but lies too far away, the method returns false with RecognizedTemplate and
// MatchDistance still set to the nearest one.
bool PointCloudRegognizer::RecognizePointCloud(PointCloudGesture* gesture)
{
    debugLastGesture = gesture;
    gesture->RecognizedTemplate = nullptr;
    gesture->MatchDistance = 0;
    gesture->MatchScore = 0;
    gesture->NormalizedPoints->Clear();
    // A press that hardly moved has just its first sample and no path to compare.
    if (gesture->RawPoints->get_Count() < 2)
        return false;
    if (normalizer == nullptr)
        normalizer = Transil::New<GestureNormalizer>();
    // The points are copied into the gesture because the normalizer reuses its list; the gizmos
    // read the gesture's copy later.
    PointList* normalized = normalizer->Apply(gesture->RawPoints, NormalizedPointCount);
    for (int32_t i = 0; i < normalized->get_Count(); ++i)
        gesture->NormalizedPoints->Add(normalized->get_Item(i));
    // Samples all in one place resample to fewer points: there is no shape to match.
    if (gesture->NormalizedPoints->get_Count() != NormalizedPointCount)
        return false;
    float best = kPointCloudInfinity;
    if (normalizedTemplates != nullptr) {
        for (int32_t i = 0; i < normalizedTemplates->get_Count(); ++i) {
            NormalizedTemplate* candidate = normalizedTemplates->get_Item(i);
            const float cost = GreedyCloudMatch(gesture->NormalizedPoints, candidate->Points);
            // On equal costs the template added first is kept.
            if (cost < best) {
                best = cost;
                gesture->RecognizedTemplate = candidate->Source;
                debugLastMatchedTemplate = candidate;
            }
        }
    }
    // Reached with no templates, or when no candidate had a finite cost.
    if (gesture->RecognizedTemplate == nullptr)
        return false;
    gesture->MatchDistance = best;
    // Falls in a straight line from 1 for a perfect match to 0 at the limit. With a limit of 3.5,
    // a cost of 0.7 scores 0.8, and a cost of 3.5 or more scores 0 and is not recognized.
    gesture->MatchScore = std::max((MaxMatchDistance - best) / MaxMatchDistance, 0.0f);
    return gesture->MatchScore > 0;
}

// The greedy pairing depends on where it starts and which cloud chooses, so several starts are
// tried in both directions and the lowest cost is taken. Clouds of different sizes cost infinity.
float PointCloudRegognizer::GreedyCloudMatch(PointList* points, PointList* refPoints)
{
    const int32_t n = points->get_Count();
    if (n == 0 || refPoints->get_Count() != n)
        return kPointCloudInfinity;
    // Trying about the square root of n starts limits the work, as each pairing is quadratic. For
    // n = 32 the step is 5, so starts 0, 5 and so on up to 30 make 7 starts and 14 pairings. The
    // lower bound of 1 keeps the loop moving.
    const int32_t step = std::max(1, int32_t(std::floor(std::pow(float(n), 0.5f))));
    float result = kPointCloudInfinity;
    for (int32_t start = 0; start < n; start += step) {
        result = std::min(result, CloudDistance(points, refPoints, start));
        result = std::min(result, CloudDistance(refPoints, points, start));
    }
    return result;
}

// Pairs each point of points1 with the nearest point of points2 that is still free and sums the
// distances. Early points get first choice, so the result depends on startIndex and on the order
// of the two arguments.
float PointCloudRegognizer::CloudDistance(PointList* points1, PointList* points2, int32_t startIndex)
{
    const int32_t n = points1->get_Count();
    if (n == 0 || points2->get_Count() != n || startIndex < 0 || startIndex >= n)
        return kPointCloudInfinity;
    if (matched.size() < size_t(n))
        matched.assign(size_t(n), 0);
    // The buffer still holds the flags of the previous call and may be longer than n, so the first
    // n entries are cleared each time.
    std::fill(matched.begin(), matched.begin() + n, uint8_t(0));
    float sum = 0;
    int32_t i = startIndex;
    // The test comes last because i begins equal to startIndex. The index wraps round: with n = 32
    // and a start of 30, the order is 30, 31, 0 and so on to 29.
    do {
        int32_t index = -1;
        float minDistance = kPointCloudInfinity;
        const Vector2 a = points1->get_Item(i).Position;
        for (int32_t j = 0; j < n; ++j) {
            if (matched[size_t(j)] != 0)
                continue;
            const float d = Vector2::Distance(a, points2->get_Item(j).Position);
            if (d < minDistance) {
                minDistance = d;
                index = j;
            }
        }
        if (index < 0)
            return kPointCloudInfinity;  // distances that are not numbers: nothing pairs
        matched[size_t(index)] = 1;
        sum += minDistance;
        i = (i + 1) % n;
    } while (i != startIndex);
    return sum;
}

// Draws the last matched template in yellow and the last gesture in green, both around the origin,
// so the overlay shows how well they fit. Normalized shapes are at most 1 unit across, hence the
// enlargement by 15.
void PointCloudRegognizer::OnDrawGizmosSelected()
{
    if (debugLastMatchedTemplate != nullptr) {
        Gizmos::set_color(Color{1, 0.92f, 0.016f, 1});
        DrawNormalizedPointCloud(debugLastMatchedTemplate->Points, 15);
    }
    if (debugLastGesture != nullptr) {
        Gizmos::set_color(Color{0, 1, 0, 1});
        DrawNormalizedPointCloud(debugLastGesture->NormalizedPoints, 15);
    }
}

void PointCloudRegognizer::DrawNormalizedPointCloud(PointList* points, float scale)
{
    if (points == nullptr || points->get_Count() == 0)
        return;
    auto at = [points, scale](int32_t i) {
        const Vector2 p = points->get_Item(i).Position * scale;
        return Vector3{p.x, p.y, 0};
    };
    // The first point has no line leading to it, so it is drawn before the loop. The lines join
    // points in list order, including across a change of stroke.
    Gizmos::DrawWireSphere(at(0), gizmoSphereRadius);
    for (int32_t i = 1; i < points->get_Count(); ++i) {
        Gizmos::DrawLine(at(i - 1), at(i));
        Gizmos::DrawWireSphere(at(i), gizmoSphereRadius);
    }
}

}  // namespace Packages
