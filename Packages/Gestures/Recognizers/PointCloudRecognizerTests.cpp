// Drawn shapes: a circle drawn with a finger matches a circle template; a tap, a stroke whose samples coincide
// and a cost at the limit are not recognized; equal templates go to the earlier; a template without a shape is
// skipped with a warning; the authoring normalisation and resampling across strokes.
#include "Packages/Gestures/Recognizers/PointCloudRecognizer.h"
#include "Packages/Gestures/Core/TestSupport/GesturesTestSupport.h"

#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Packages;

namespace GesturesTest {
namespace {

// Each test gets a fresh recognizer on its own inactive object, fills Templates and then activates
// it. Templates added to the list after activation would miss the preparation that activation
// does.
class PointCloudTest : public GesturesEngineTest {
protected:
    void SetUp() override
    {
        GesturesEngineTest::SetUp();
        MakeManager();
        m_Object = MakeObject("Shapes");
        // Has to come before AddComponent: the recognizer then wakes only when a test calls
        // SetActive(true), with its Templates list already filled.
        m_Object->SetActive(false);
        m_Recognizer = m_Object->AddComponent<PointCloudRegognizer>();
    }
    static PointCloudGestureTemplate* Template(const char* name)
    {
        auto* shape = VexilEngine::ScriptableObject::CreateInstance<PointCloudGestureTemplate>();
        shape->set_name(Transil::String::New(name));
        shape->BeginPoints();
        return shape;
    }
    // A unit circle in one stroke, starting at (1, 0). The last point stops one step short of the
    // start, so with 64 points a gap of 1/64 turn stays open.
    static PointCloudGestureTemplate* Circle(const char* name, int points = 64)
    {
        PointCloudGestureTemplate* shape = Template(name);
        for (int i = 0; i < points; ++i) {
            const float a = 6.2831853f * float(i) / float(points);
            shape->AddPoint(0, VexilEngine::Vector2{std::cos(a), std::sin(a)});
        }
        shape->EndPoints();
        return shape;
    }
    // Sixteen points from (0, 0) to (15, 0): a shape with width but no height, so only one axis
    // gives it a size.
    static PointCloudGestureTemplate* Line(const char* name)
    {
        PointCloudGestureTemplate* shape = Template(name);
        for (int i = 0; i < 16; ++i)
            shape->AddPoint(0, VexilEngine::Vector2{float(i), 0});
        shape->EndPoints();
        return shape;
    }
    // Fills RawPoints directly, all in stroke 0, so a test can call RecognizePointCloud without
    // fingers or frames.
    PointCloudGesture* Gesture(const std::vector<VexilEngine::Vector2>& samples)
    {
        auto* gesture = Transil::New<PointCloudGesture>();
        for (VexilEngine::Vector2 p : samples)
            gesture->RawPoints->Add(MakePoint(0, p));
        return gesture;
    }
    VexilEngine::GameObject* m_Object = nullptr;
    PointCloudRegognizer* m_Recognizer = nullptr;
};

TEST_F(PointCloudTest, ACircleDrawnWithAFingerMatchesTheCircleTemplate)
{
    // The line goes into the list before the circle, so a matcher that simply took the first
    // template would fail this test.
    PointCloudGestureTemplate* line = Line("line");
    PointCloudGestureTemplate* circle = Circle("circle");
    m_Recognizer->Templates->Add(line);
    m_Recognizer->Templates->Add(circle);
    m_Object->AddComponent<Receiver>();
    PointCloudGesture* seen = nullptr;
    m_Object->SetActive(true);
    Frame();
    m_Recognizer->OnGesture += Transil::NewDelegateFromLambda<GestureEventHandlerOf<PointCloudGesture>>(
        [&seen](PointCloudGesture* g) { seen = g; });
    // (700, 500) is angle 0 of the circle with radius 200 around (500, 500), so the first move
    // continues the path without a jump. The 40 moves are about 31 pixels apart.
    Down(0, 700, 500);
    Frame();
    for (int i = 1; i <= 40; ++i) {  // 200 pixels across, sampled at another density than the template
        const float a = 6.2831853f * float(i) / 40.0f;
        Move(0, 500 + 200 * std::cos(a), 500 + 200 * std::sin(a));
        Frame(0.02);
    }
    // Nothing is matched while the finger is down; lifting it ends the path, and the frame after
    // it delivers the gesture to the handler.
    Up(0);
    Frame();
    ASSERT_NE(seen, nullptr);
    EXPECT_TRUE(VexilEngine::Object::CompareBaseObjects(seen->RecognizedTemplate, circle));
    EXPECT_GT(seen->MatchScore, 0.0f);
    EXPECT_EQ(seen->NormalizedPoints->get_Count(), 32);
}

TEST_F(PointCloudTest, ATapSamplesInOnePlaceAndTheLimitCostAreNotRecognized)
{
    m_Recognizer->Templates->Add(Circle("circle"));
    m_Object->SetActive(true);
    // A single sample has no path to resample, so the gesture is refused although a template is
    // present.
    EXPECT_FALSE(m_Recognizer->RecognizePointCloud(Gesture({{10, 10}})));
    // Samples that coincide resample to fewer than 32 points: not matched, nothing read past the cloud.
    PointCloudGesture* still = Gesture({{10, 10}, {10, 10}, {10, 10}});
    EXPECT_FALSE(m_Recognizer->RecognizePointCloud(still));
    EXPECT_LT(still->NormalizedPoints->get_Count(), 32);
    EXPECT_EQ(still->RecognizedTemplate, nullptr);

    std::vector<VexilEngine::Vector2> square;
    // An L of 40 samples: x runs from 0 to 10 on y = 0, then y climbs to 29 at x = 10. It is far
    // from a circle, so its cost is clearly above zero.
    for (int i = 0; i < 40; ++i)
        square.push_back({float(std::min(i, 10)), float(std::max(0, i - 10))});
    PointCloudGesture* stroke = Gesture(square);
    // The wide limit lets the poor match pass, so that the stroke carries its real MatchDistance.
    // That cost then becomes the limit, and the same stroke is matched again: a cost equal to the
    // limit must fail.
    m_Recognizer->MaxMatchDistance = 1000;
    ASSERT_TRUE(m_Recognizer->RecognizePointCloud(stroke));
    m_Recognizer->MaxMatchDistance = stroke->MatchDistance;  // the cost at the limit: score 0
    EXPECT_FALSE(m_Recognizer->RecognizePointCloud(stroke));
    EXPECT_FLOAT_EQ(stroke->MatchScore, 0.0f);
}

TEST_F(PointCloudTest, EqualTemplatesGoToTheEarlierAndShapelessOnesAreSkipped)
{
    PointCloudGestureTemplate* first = Circle("first");
    PointCloudGestureTemplate* second = Circle("second");
    PointCloudGestureTemplate* dot = Template("dot");
    // Two equal points give a path of length zero, which is a different case from the template
    // with no points at all.
    dot->AddPoint(0, {3, 3});
    dot->AddPoint(0, {3, 3});
    dot->EndPoints();
    PointCloudGestureTemplate* empty = Template("empty");
    empty->EndPoints();
    // The shapeless templates stand between and after the circles, so skipping one must not stop
    // the later ones from being prepared.
    m_Recognizer->Templates->Add(first);
    m_Recognizer->Templates->Add(dot);
    m_Recognizer->Templates->Add(second);
    m_Recognizer->Templates->Add(empty);
    {
        ConsoleCapture log;
        // Activation prepares the templates, so the capture has to be open before it to see the
        // warnings.
        m_Object->SetActive(true);
        EXPECT_TRUE(log.Contains("The PointCloud template dot has no shape to match: skipped")) << log.Text();
        EXPECT_TRUE(log.Contains("The PointCloud template empty has no shape to match: skipped")) << log.Text();
        EXPECT_FALSE(m_Recognizer->AddTemplate(first));
        EXPECT_TRUE(log.Contains("The PointCloud template first is already present in the list")) << log.Text();
    }
    EXPECT_EQ(m_Recognizer->FindNormalizedTemplate(dot), nullptr);
    EXPECT_EQ(dot->get_Size(), (VexilEngine::Vector2{0, 0}));
    std::vector<VexilEngine::Vector2> ring;
    // The step is 1/50 turn, so sample 50 closes the ring of radius 5. Both circle templates hold
    // the same points and cost the same, which leaves the list order to decide.
    for (int i = 0; i <= 50; ++i)
        ring.push_back({5 * std::cos(0.1256637f * float(i)), 5 * std::sin(0.1256637f * float(i))});
    PointCloudGesture* gesture = Gesture(ring);
    ASSERT_TRUE(m_Recognizer->RecognizePointCloud(gesture));
    EXPECT_TRUE(VexilEngine::Object::CompareBaseObjects(gesture->RecognizedTemplate, first));
}

TEST_F(PointCloudTest, AuthoringNormalisesAndResamplingSkipsTheJumpBetweenStrokes)
{
    PointCloudGestureTemplate* flat = Template("flat");
    // The bounds are 10 by 2. Both axes are divided by the larger side, giving 1 by 0.2, and the
    // centre of the bounds (5, 1) moves to the origin: (0, 0) becomes (-0.5, -0.1). The mean of
    // the points, with x near 4.67, would give other values.
    flat->AddPoint(0, {0, 0});
    flat->AddPoint(0, {10, 2});
    flat->AddPoint(1, {4, 1});
    flat->EndPoints();
    EXPECT_FLOAT_EQ(flat->get_Width(), 1.0f);
    EXPECT_FLOAT_EQ(flat->get_Height(), 0.2f);
    EXPECT_EQ(flat->get_StrokeCount(), 2);
    EXPECT_EQ(flat->GetPosition(0), (VexilEngine::Vector2{-0.5f, -0.1f}));
    EXPECT_EQ(flat->GetPosition(1), (VexilEngine::Vector2{0.5f, 0.1f}));

    // Two strokes of length 10 on y = 0 and y = 100: no resampled point lies between them.
    auto* points = Transil::New<PointList>();
    // The strokes add up to a length of 20, while the jump from (10, 0) to (0, 100) is about 100.
    // If it counted as path, most of the 8 points would fall between the two lines.
    points->Add(MakePoint(0, {0, 0}));
    points->Add(MakePoint(0, {10, 0}));
    points->Add(MakePoint(1, {0, 100}));
    points->Add(MakePoint(1, {10, 100}));
    auto* normalizer = Transil::New<GestureNormalizer>();
    auto* result = Transil::New<PointList>();
    normalizer->Resample(points, 8, result);
    ASSERT_EQ(result->get_Count(), 8);
    for (int32_t i = 0; i < result->get_Count(); ++i) {
        const float y = result->get_Item(i).Position.y;
        EXPECT_TRUE(y == 0 || y == 100) << i << ": " << y;
    }
}

}  // namespace
}  // namespace GesturesTest
