/*
 * Checks the pooled lists and the property setters. The pool test follows one list through get,
 * release and a double release, then confirms that the component and canvas pools count
 * separately. The setter test checks both the returned flag and the stored value.
 */
#include "Packages/UI/Core/ObjectPool.h"
#include "Packages/UI/EventSystems/TestSupport/UITestSupport.h"

#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

namespace UITest {
using namespace VexilEngine;
using namespace VexilEngine::UI;
namespace {

using ObjectPoolTest = UIEventsTest;

TEST_F(ObjectPoolTest, AReleasedListComesBackEmptyAndADoubleReleaseNeverHandsItOutTwice)
{
    ComponentList* list = ComponentListPool::Get();
    // Leaves an entry in the list, so that the count of 0 after the next Get proves that Release
    // cleared it.
    list->Add(MakeObject("A")->get_transform());
    ComponentListPool::Release(list);
    ComponentList* again = ComponentListPool::Get();
    EXPECT_EQ(again, list);
    EXPECT_EQ(again->Count(), 0);

    ConsoleCapture console;
    ComponentListPool::Release(again);
    // The list is already on top of the stack, so this call logs the error and pushes nothing.
    ComponentListPool::Release(again);
    EXPECT_EQ(console.Count("Internal error. Trying to destroy object that is already released to pool."), 1);
    // Had the double release been pushed, these two calls would pop the same list.
    ComponentList* first = ComponentListPool::Get();
    ComponentList* second = ComponentListPool::Get();
    EXPECT_NE(first, second);
    ComponentListPool::Release(second);
    ComponentListPool::Release(first);

    const int32_t made = ComponentListPool::s_ComponentListPool->get_countAll();
    CanvasList* canvases = CanvasListPool::Get();
    EXPECT_EQ(canvases->Count(), 0);
    CanvasListPool::Release(canvases);
    EXPECT_EQ(CanvasListPool::Get(), canvases);
    // Using the canvas pool must not change the number of lists the component pool has made.
    EXPECT_EQ(ComponentListPool::s_ComponentListPool->get_countAll(), made);
    // Active is made minus stored, so 0 means that every component list is back.
    EXPECT_EQ(ComponentListPool::s_ComponentListPool->get_countActive(), 0);
}

TEST_F(ObjectPoolTest, SettersStoreOnlyADifferentValue)
{
    enum class Mode : int32_t { A, B };
    Mode mode = Mode::A;
    EXPECT_FALSE(SetPropertyUtility::SetStruct(mode, Mode::A));
    EXPECT_TRUE(SetPropertyUtility::SetStruct(mode, Mode::B));
    EXPECT_EQ(mode, Mode::B);
    float value = 1.0f;
    EXPECT_FALSE(SetPropertyUtility::SetStruct(value, 1.0f));
    EXPECT_TRUE(SetPropertyUtility::SetStruct(value, 2.0f));

    GameObject* a = MakeObject("A");
    GameObject* none = nullptr;
    EXPECT_FALSE(SetPropertyUtility::SetClass(none, static_cast<GameObject*>(nullptr)));
    EXPECT_TRUE(SetPropertyUtility::SetClass(none, a));
    EXPECT_FALSE(SetPropertyUtility::SetClass(none, a));
    // Null replacing a stored reference counts as a change; only null over null does not.
    EXPECT_TRUE(SetPropertyUtility::SetClass(none, static_cast<GameObject*>(nullptr)));
    EXPECT_EQ(none, nullptr);

    Color color{1, 1, 1, 1};
    EXPECT_FALSE(SetPropertyUtility::SetColor(color, Color{1, 1, 1, 1}));
    EXPECT_TRUE(SetPropertyUtility::SetColor(color, Color{1, 1, 1, 0.5f}));
    EXPECT_EQ(color.a, 0.5f);
}

}  // namespace
}  // namespace UITest
