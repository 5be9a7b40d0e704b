/*
 * Drives canvas updates with a scripted probe component and checks which elements are rebuilt, at
 * which stage and in what order. A test queues probes in CanvasUpdateRegistry, may set a hook that
 * interferes in the middle of a rebuild, and runs one update with Canvas::SendWillRenderCanvases.
 * Probe calls land in one static list that the fixture joins into a string, so a single comparison
 * covers order, stages and repeats. List and hook are shared by all probes, so the fixture resets
 * them around each test. The IndexedSet container is tested directly, without a canvas.
 */
#include "Packages/UI/Core/CanvasUpdateRegistry.h"
#include "Packages/UI/Graphics/TestSupport/UIGraphicsTestSupport.h"

#include "Runtime/ScriptingAPI/UIAPI.h"
#include "TestSupport/LogCapture.h"

#include "Platform/Transil/Exception.h"

#include <gtest/gtest.h>

#include <functional>

namespace UIGraphicsTest {
using namespace VexilEngine;
using VexilEngine::UI::CanvasUpdate;
using VexilEngine::UI::CanvasUpdateRegistry;
using VexilEngine::UI::ICanvasElement;
using VexilEngine::UI::Collections::IndexedSet;

// A canvas element that records each rebuild as "<name> <stage>" and runs the test's hook first.
struct RebuildProbe : EventSystems::UIBehaviour {
    TRANSIL_CLASS(RebuildProbe);
    // Static because the tests compare the order of calls across probes, which a list per probe
    // would lose.
    static std::vector<std::string> s_Calls;
    static std::function<void(RebuildProbe*, CanvasUpdate)> s_Hook;
    void Rebuild(CanvasUpdate stage)
    {
        // Recorded before the hook runs, so a call whose hook throws still leaves its entry, such
        // as "Two 1" in the layout test.
        s_Calls.push_back(UITest::NameOf(get_gameObject()) + " " + std::to_string(int32_t(stage)));
        if (s_Hook)
            s_Hook(this, stage);
    }
    Transform* get_transform() { return Component::get_transform(); }
    // The interface comes from the class record and not from a C++ base, so the pointer is
    // reinterpreted and keeps the object's address.
    ICanvasElement* AsElement() { return reinterpret_cast<ICanvasElement*>(this); }
};
std::vector<std::string> RebuildProbe::s_Calls;
std::function<void(RebuildProbe*, CanvasUpdate)> RebuildProbe::s_Hook;

TRANSIL_DEFINE_CLASS(RebuildProbe, "", "UITestRebuildProbe", "TestScripts", EventSystems::UIBehaviour)
{
    b.Interface<ICanvasElement>();
    TRANSIL_METHOD(Rebuild);
    TRANSIL_METHOD(get_transform);
}

namespace {

class CanvasUpdateRegistryTest : public UIGraphicsTest {
protected:
    void SetUp() override
    {
        RebuildProbe::s_Calls.clear();
        RebuildProbe::s_Hook = nullptr;
        UIGraphicsTest::SetUp();
    }
    void TearDown() override
    {
        // Hooks capture locals of the test body by reference, and those are gone by now. Dropping
        // the hook before the base tears down keeps a late rebuild from reaching them.
        RebuildProbe::s_Hook = nullptr;
        UIGraphicsTest::TearDown();
    }
    // Creates a probe below a chain of `depth` new objects. Probe("Two", 2) makes Two-up0, Two-up1
    // under it, and Two under Two-up1; depth 0 sets no parent at all.
    RebuildProbe* Probe(const char* name, int depth = 0)
    {
        GameObject* parent = nullptr;
        for (int i = 0; i < depth; ++i) {
            GameObject* level = MakeObject((std::string(name) + "-up" + std::to_string(i)).c_str());
            if (parent != nullptr)
                level->get_transform()->SetParent(parent->get_transform());
            parent = level;
        }
        GameObject* go = MakeObject(name);
        if (parent != nullptr)
            go->get_transform()->SetParent(parent->get_transform());
        return go->AddComponent<RebuildProbe>();
    }
    static std::string Calls()
    {
        std::string all;
        for (const std::string& call : RebuildProbe::s_Calls)
            all += (all.empty() ? "" : ", ") + call;
        return all;
    }
};

// An object with no content, so that the set can tell its items apart by identity alone.
struct Box : Transil::Object {
    TRANSIL_CLASS(Box);
};
TRANSIL_DEFINE_CLASS(Box, "", "UITestBox", "TestScripts", Transil::Object) {}

TEST_F(CanvasUpdateRegistryTest, IndexedSetSwapsTheLastIntoAFreedSlotAndRefusesInsertionAndEnumeration)
{
    auto* set = Transil::New<IndexedSet>();
    auto* a = Transil::New<Box>();
    auto* b = Transil::New<Box>();
    auto* c = Transil::New<Box>();
    auto* d = Transil::New<Box>();
    set->Add(a);
    set->Add(b);
    set->Add(c);
    // A duplicate: the count stays at 3 and a keeps its slot.
    set->Add(a);
    ASSERT_EQ(set->Count(), 3);
    // Removing slot 0 of [a, b, c] moves the last item there, giving [c, b]; b keeps index 1.
    EXPECT_TRUE(set->Remove(a));
    EXPECT_FALSE(set->Remove(a));
    ASSERT_EQ(set->Count(), 2);
    EXPECT_EQ(set->get_Item(0), c);
    EXPECT_EQ(set->get_Item(1), b);
    EXPECT_EQ(set->IndexOf(b), 1);
    EXPECT_EQ(set->IndexOf(a), -1);
    // Replacing an item must update the lookup as well as the slot: c is no longer found and d
    // answers with index 0.
    set->set_Item(0, d);
    EXPECT_TRUE(set->Contains(d));
    EXPECT_FALSE(set->Contains(c));
    EXPECT_EQ(set->IndexOf(d), 0);

    // A predicate matching the first and the last: the last moves into the first slot and is tested again.
    auto* all = Transil::New<IndexedSet>();
    all->Add(a);
    all->Add(b);
    all->Add(c);
    // Traced: a goes and c takes slot 0, giving [c, b]; slot 0 is tested again, c goes and b takes
    // its place. Stepping on after the first removal would have left c in the set.
    all->RemoveAll([&](Transil::Object* item) { return item == a || item == c; });
    ASSERT_EQ(all->Count(), 1);
    EXPECT_EQ(all->get_Item(0), b);
    EXPECT_EQ(all->IndexOf(b), 0);
    all->RemoveAll([](Transil::Object*) { return true; });
    EXPECT_EQ(all->Count(), 0);

    auto* empty = Transil::New<IndexedSet>();
    for (IndexedSet* s : {set, empty}) {
        EXPECT_THROW(s->Insert(0, a), Transil::ScriptException);
        EXPECT_THROW(s->GetEnumerator(), Transil::ScriptException);
    }
    // Caught by hand to read the message and the class. If nothing were thrown these checks would
    // be skipped, which the EXPECT_THROW above covers.
    try {
        empty->Insert(0, a);
    } catch (const Transil::ScriptException& e) {
        auto* error = static_cast<Transil::Exception*>(e.Get());
        EXPECT_EQ(error->get_Message()->ToUtf8(),
                  "Random Insertion is semantically invalid, since this structure does not guarantee ordering.");
        EXPECT_STREQ(e.Get()->m_Class->Name(), "NotSupportedException");
    }
}

TEST_F(CanvasUpdateRegistryTest, AnElementRegisteredThriceIsRebuiltOncePerRenderStage)
{
    RebuildProbe* probe = Probe("P");
    for (int i = 0; i < 3; ++i)
        CanvasUpdateRegistry::RegisterCanvasElementForGraphicRebuild(probe->AsElement());
    Canvas::SendWillRenderCanvases();
    EXPECT_EQ(Calls(), "P 3, P 4");
    // The list is not cleared in between, so an unchanged string means that the second update made
    // no calls.
    Canvas::SendWillRenderCanvases();
    EXPECT_EQ(Calls(), "P 3, P 4") << "the queue is emptied by the update";
}

TEST_F(CanvasUpdateRegistryTest, LayoutStagesRunParentsFirstAndReachElementsAddedDuringTheWalk)
{
    RebuildProbe* deep = Probe("Three", 3);
    RebuildProbe* top = Probe("One", 1);
    RebuildProbe* middle = Probe("Two", 2);
    RebuildProbe* late = Probe("Late");
    RebuildProbe* graphic = Probe("Graphic");
    RebuildProbe* nextFrame = Probe("Next");
    // Queued out of depth order on purpose, so that the expected order can only come from sorting
    // by depth.
    for (RebuildProbe* p : {deep, top, middle})
        CanvasUpdateRegistry::RegisterCanvasElementForLayoutRebuild(p->AsElement());
    RebuildProbe::s_Hook = [&](RebuildProbe* p, CanvasUpdate stage) {
        if (p == top && stage == CanvasUpdate::Layout) {
            // Joins while stage 1 is running: it misses stage 0 but still gets 1 and 2. It comes
            // last although it has no parents, so the queue is not sorted again.
            CanvasUpdateRegistry::RegisterCanvasElementForLayoutRebuild(late->AsElement());
            // The render stages are still ahead, so this one is served in the same update.
            CanvasUpdateRegistry::RegisterCanvasElementForGraphicRebuild(graphic->AsElement());
        }
        // The layout stages of this update are over, so the request is kept for the next one.
        if (p == graphic && stage == CanvasUpdate::PreRender)
            CanvasUpdateRegistry::RegisterCanvasElementForLayoutRebuild(nextFrame->AsElement());
        // The exception must end only this call: Three still gets stage 1, and Two itself is
        // called again at stage 2.
        if (p == middle && stage == CanvasUpdate::Layout)
            Transil::ThrowInvalidOperation("layout failed");
    };
    ::LogCapture log;
    Canvas::SendWillRenderCanvases();
    const std::string printed = log.Stop();
    EXPECT_EQ(Calls(),
              "One 0, Two 0, Three 0, One 1, Two 1, Three 1, Late 1, One 2, Two 2, Three 2, Late 2, "
              "Graphic 3, Graphic 4");
    EXPECT_NE(printed.find("layout failed"), std::string::npos) << printed;
    RebuildProbe::s_Calls.clear();
    Canvas::SendWillRenderCanvases();
    EXPECT_EQ(Calls(), "Next 0, Next 1, Next 2") << "a layout registration during the render stages waits";
}

TEST_F(CanvasUpdateRegistryTest, AGraphicRegistrationDuringTheRenderStagesIsRefusedAndLost)
{
    RebuildProbe* first = Probe("First");
    RebuildProbe* second = Probe("Second");
    CanvasUpdateRegistry::RegisterCanvasElementForGraphicRebuild(first->AsElement());
    RebuildProbe::s_Hook = [&](RebuildProbe* p, CanvasUpdate stage) {
        if (p == first && stage == CanvasUpdate::PreRender) {
            EXPECT_TRUE(CanvasUpdateRegistry::IsRebuildingGraphics());
            EXPECT_FALSE(CanvasUpdateRegistry::IsRebuildingLayout());
            // Refused with a logged error, and not kept for later: Second appears in neither
            // update.
            CanvasUpdateRegistry::RegisterCanvasElementForGraphicRebuild(second->AsElement());
            // Refused as well, which is why First still receives stage 4.
            CanvasUpdateRegistry::UnRegisterCanvasElementForRebuild(first->AsElement());
        }
    };
    ::LogCapture log;
    Canvas::SendWillRenderCanvases();
    const std::string printed = log.Stop();
    EXPECT_NE(printed.find("Trying to add Second (UITestRebuildProbe) for graphic rebuild while we are already inside "
                           "a graphic rebuild loop. This is not supported."),
              std::string::npos)
        << printed;
    EXPECT_NE(printed.find("Trying to remove First (UITestRebuildProbe) from rebuild list while we are already inside "
                           "a rebuild loop. This is not supported."),
              std::string::npos)
        << printed;
    EXPECT_EQ(Calls(), "First 3, First 4") << "the refused removal leaves it queued";
    RebuildProbe::s_Calls.clear();
    Canvas::SendWillRenderCanvases();
    EXPECT_EQ(Calls(), "");
}

TEST_F(CanvasUpdateRegistryTest, DestroyedElementsAreNeverCalled)
{
    // Two ways to die while queued: Gone loses its whole object before the update, Killed only its
    // component during it. The probe has no code to unregister itself, so the registry has to skip
    // both.
    RebuildProbe* gone = Probe("Gone");
    RebuildProbe* killedEarly = Probe("Killed");
    RebuildProbe* killer = Probe("Killer");
    CanvasUpdateRegistry::RegisterCanvasElementForGraphicRebuild(gone->AsElement());
    CanvasUpdateRegistry::RegisterCanvasElementForLayoutRebuild(killer->AsElement());
    // Queued after Killer at the same depth, so Killer's hook runs before Killed would get its
    // first call.
    CanvasUpdateRegistry::RegisterCanvasElementForLayoutRebuild(killedEarly->AsElement());
    VexilEngine::Object::DestroyImmediate(gone->get_gameObject());
    RebuildProbe::s_Hook = [&](RebuildProbe* p, CanvasUpdate stage) {
        if (p == killer && stage == CanvasUpdate::Prelayout)
            VexilEngine::Object::DestroyImmediate(killedEarly);
    };
    Canvas::SendWillRenderCanvases();
    EXPECT_EQ(Calls(), "Killer 0, Killer 1, Killer 2");
}

TEST_F(CanvasUpdateRegistryTest, AForcedCanvasUpdateInsideARebuildReturnsAtOnce)
{
    RebuildProbe* forcing = Probe("Forcing");
    RebuildProbe* other = Probe("Other");
    RebuildProbe* graphic = Probe("Graphic");
    CanvasUpdateRegistry::RegisterCanvasElementForLayoutRebuild(forcing->AsElement());
    CanvasUpdateRegistry::RegisterCanvasElementForLayoutRebuild(other->AsElement());
    CanvasUpdateRegistry::RegisterCanvasElementForGraphicRebuild(graphic->AsElement());
    // Queued for both kinds of rebuild, so the nested update is attempted in all five stages.
    CanvasUpdateRegistry::RegisterCanvasElementForGraphicRebuild(forcing->AsElement());
    RebuildProbe::s_Hook = [&](RebuildProbe* p, CanvasUpdate) {
        // The nested call must do nothing: if it ran the queues again, the hook would recurse and
        // the list would hold repeated entries. Ten calls are expected, one per element and stage.
        if (p == forcing)
            Canvas::ForceUpdateCanvases();
    };
    Canvas::SendWillRenderCanvases();
    EXPECT_EQ(Calls(),
              "Forcing 0, Other 0, Forcing 1, Other 1, Forcing 2, Other 2, Graphic 3, Forcing 3, Graphic 4, "
              "Forcing 4");
}

}  // namespace
}  // namespace UIGraphicsTest
