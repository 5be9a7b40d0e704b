#pragma once
// Drawn shapes: while the fingers are down their average position is sampled into a path; when they lift the
// path, resampled to 32 points, scaled and centred, is matched as an unordered cloud against the stored templates
// (greedy pairing from several starts, both ways) and the closest one is reported when it is close enough.
#include "Packages/Gestures/Core/GestureRecognizer.h"

#include "Runtime/ScriptingAPI/ScriptAttributes.h"

#include <vector>

namespace Packages {

struct Point {
    TRANSIL_CLASS(Point);
    TRANSIL_DECLARE_FIELD(int32_t, StrokeId, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Vector2, Position, .Flags(Transil::kFieldPublic));
};

inline Point MakePoint(int32_t strokeId, Vector2 position)
{
    Point point;
    point.StrokeId = strokeId;
    point.Position = position;
    return point;
}

using PointList = Transil::List<Point>;

// The stored shape: points with their stroke ids, normalised when authoring ends.
struct PointCloudGestureTemplate : VexilEngine::ScriptableObject {
    TRANSIL_CLASS(PointCloudGestureTemplate);
    TRANSIL_DECLARE_FIELD(Transil::List<int32_t>*, strokeIds,
                          .Flags(Transil::kFieldPrivate).Attribute<VexilEngine::SerializeField>());
    TRANSIL_DECLARE_FIELD(Transil::List<Vector2>*, positions,
                          .Flags(Transil::kFieldPrivate).Attribute<VexilEngine::SerializeField>());
    TRANSIL_DECLARE_FIELD(int32_t, strokeCount,
                          .Flags(Transil::kFieldPrivate).Attribute<VexilEngine::SerializeField>());
    TRANSIL_DECLARE_FIELD(Vector2, size, .Flags(Transil::kFieldPrivate).Attribute<VexilEngine::SerializeField>());

    void Awake();
    void BeginPoints();
    void AddPoint(int32_t stroke, Vector2 p);
    void AddPointXY(int32_t stroke, float x, float y) { AddPoint(stroke, Vector2{x, y}); }
    void EndPoints();
    void MakeDirty() {}
    Vector2 GetPosition(int32_t index) { return positions->get_Item(index); }
    int32_t GetStrokeId(int32_t index) { return strokeIds->get_Item(index); }
    int32_t get_PointCount() { return positions != nullptr ? positions->get_Count() : 0; }
    int32_t get_StrokeCount() { return strokeCount; }
    Vector2 get_Size() { return size; }
    float get_Width() { return size.x; }
    float get_Height() { return size.y; }
    void Normalize();
};

struct NormalizedTemplate : Transil::Object {
    TRANSIL_CLASS(NormalizedTemplate);
    TRANSIL_DECLARE_FIELD(PointCloudGestureTemplate*, Source, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(PointList*, Points, .Flags(Transil::kFieldPublic));
};

struct GestureNormalizer : Transil::Object {
    TRANSIL_CLASS(GestureNormalizer);
    TRANSIL_DECLARE_FIELD(PointList*, normalizedPoints, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(PointList*, pointBuffer, .Flags(Transil::kFieldPrivate));

    void Ctor();
    // The normalizer's own list (overwritten by the next call): resampled, scaled and centred. A path without
    // length resamples to fewer than pointCount points and is left unscaled: callers test the count.
    PointList* Apply(PointList* inputPoints, int32_t normalizedPointsCount);
    void Resample(PointList* points, int32_t n, PointList* result);
    static float PathLength(PointList* points);
    static void Scale(PointList* points);
    static void TranslateToOrigin(PointList* points);
    static Vector2 Centroid(PointList* points);
};

struct PointCloudGesture : DiscreteGesture {
    TRANSIL_CLASS(PointCloudGesture);
    TRANSIL_DECLARE_FIELD(PointList*, RawPoints, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(PointList*, NormalizedPoints, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(PointCloudGestureTemplate*, RecognizedTemplate, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, MatchDistance, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, MatchScore, .Flags(Transil::kFieldPublic));
    void Ctor();
};

}  // namespace Packages

GESTURES_DECLARE_RECOGNIZER_BASES(PointCloudGesture, DiscreteGestureRecognizer);

namespace Packages {

struct PointCloudRegognizer : DiscreteGestureRecognizer<PointCloudGesture> {
    TRANSIL_CLASS(PointCloudRegognizer);
    using TemplateList = Transil::List<PointCloudGestureTemplate*>*;
    using Normalized = Transil::List<NormalizedTemplate*>*;
    TRANSIL_DECLARE_FIELD(float, MinDistanceBetweenSamples, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, MaxMatchDistance, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(TemplateList, Templates, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(GestureNormalizer*, normalizer, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(Normalized, normalizedTemplates, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(PointCloudGesture*, debugLastGesture, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(NormalizedTemplate*, debugLastMatchedTemplate, .Flags(Transil::kFieldPrivate));

    static constexpr int32_t NormalizedPointCount = 32;
    static constexpr float gizmoSphereRadius = 0.01f;
    // The matcher's flags, shared by every recognizer (main thread only).
    static std::vector<uint8_t> matched;

    void Ctor();
    Transil::String* GetDefaultEventMessageNameSlot() { return Transil::String::New("OnCustomGesture"); }
    void AwakeSlot();
    void OnBeginSlot(PointCloudGesture* gesture, IFingerList* touches);
    GestureRecognitionState OnRecognizeSlot(PointCloudGesture* gesture, IFingerList* touches);
    // False with a warning for a template already present, and for one that has no shape to match (no points,
    // or all in one place).
    bool AddTemplate(PointCloudGestureTemplate* gestureTemplate);
    NormalizedTemplate* FindNormalizedTemplate(PointCloudGestureTemplate* gestureTemplate);
    PointList* Normalize(PointList* points);
    bool RecognizePointCloud(PointCloudGesture* gesture);
    // Clouds of unequal sizes (or empty) cost +infinity.
    static float GreedyCloudMatch(PointList* points, PointList* refPoints);
    static float CloudDistance(PointList* points1, PointList* points2, int32_t startIndex);
    void OnDrawGizmosSelected();
    static void DrawNormalizedPointCloud(PointList* points, float scale);
};

}  // namespace Packages
