// The immediate-mode GUI through the script classes: events over their native records, the copy buffer, and a
// real script behaviour's OnGUI run by the GUI manager's passes from the input event queue, with the clip
// stack mapping its mouse positions and control IDs stable between the layout and the event.
#include "Runtime/ScriptingBindings/ScriptingBindings.h"

#include "Runtime/Foundation/SystemCopyBuffer.h"
#include "Runtime/ImmediateGUI/GUIManager.h"
#include "Runtime/ImmediateGUI/GUIState.h"
#include "Runtime/ImmediateGUI/ImmediateGUIModule.h"
#include "Runtime/ImmediateGUI/InputEventQueue.h"
#include "Runtime/Objects/ScriptingBridge.h"
#include "Runtime/Platform/iOS/PlatformGUIInputHooks.h"
#include "Runtime/Platform/iOS/PlatformLayerHooks.h"
#include "Runtime/Player/HeadlessKeyboard.h"
#include "Runtime/Player/PlayerGUIHooks.h"
#include "Runtime/Player/PlayerHooks.h"
#include "Runtime/ScriptingAPI/GUIStyleClasses.h"
#include "Runtime/ScriptingAPI/ImmediateGUIClasses.h"
#include "Runtime/ScriptingAPI/TextEditorClass.h"
#include "Runtime/Transil/ScriptFieldGUIStyle.h"
#include "Runtime/ScriptingBindings/TestSupport/RaisedText.h"
#include "Runtime/Transil/TestSupport/LifecycleTestSupport.h"

#include "Platform/Transil/Heap.h"
#include "Platform/Transil/RuntimeApi.h"

#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace VexilEngine {

namespace {

std::vector<std::string> g_GUIProbeTrace;
bool g_GUIProbeThrows = false;
bool g_GUIProbeExits = false;

std::string GUIProbeText(const Vector2& p) { return std::to_string(int(p.x)) + "," + std::to_string(int(p.y)); }

// Each OnGUI: the event's type and position, then inside a group at (10, 20, 100, 50) the position, the
// filtered type and a control ID.
struct GUIProbe : TransilBehaviour {
    TRANSIL_CLASS(GUIProbe);
    void OnGUI()
    {
        Event* event = Event::get_current();
        std::string line =
            std::to_string(int(event->get_rawType())) + " at " + GUIProbeText(event->get_mousePosition());
        Rect group;
        group.m_XMin = 10;
        group.m_YMin = 20;
        group.m_Width = 100;
        group.m_Height = 50;
        GUIClip::Push(group, Vector2{0, 0}, Vector2{0, 0}, false);
        line += " in group " + GUIProbeText(event->get_mousePosition()) + " type " +
                std::to_string(int(event->get_type())) + " id " +
                std::to_string(GUIUtility::GetControlID(7, FocusType::Keyboard));
        GUIClip::Pop();
        g_GUIProbeTrace.push_back(line);
        if (g_GUIProbeThrows)
            Transil::Raise<Transil::InvalidOperationException>("probe failed");
        if (g_GUIProbeExits)
            Transil::Raise<ExitGUIException>("leave");
    }
};
TRANSIL_DEFINE_CLASS(GUIProbe, "Game", "GUIProbe", "TestScripts", TransilBehaviour) { TRANSIL_METHOD(OnGUI); }

class ImmediateGUIBindingsTest : public LifecycleTest::ScriptBehaviourTest {
protected:
    void SetUp() override
    {
        RegisterHeadlessKeyboardInternalCalls();
        SetInternalCallRegistrationList(&RegisterScriptingBindings);
        ScriptBehaviourTest::SetUp();
        RegisterImmediateGUIModule();
        GetPlayerGUIHooks().createGUIManager();
        g_GUIProbeTrace.clear();
        g_GUIProbeThrows = g_GUIProbeExits = false;
    }
    void TearDown() override
    {
        ScriptBehaviourTest::TearDown();
        GetPlayerGUIHooks().destroyGUIManager();
        ResetPlayerHooks();
        ResetPlatformLayerHooks();
    }
    void QueueClick(SInt64 type, float x, float y)
    {
        GUIEventRecord event;
        event.m_Type = type;
        event.m_MousePosition = Vector2f(x, y);
        GetPlatformGUIInputHooks().pushGUIInputEvent(event);
    }
};

}  // namespace

TEST_F(ImmediateGUIBindingsTest, EventsWrapTheirOwnRecords)
{
    Event* event = Transil::New<Event>();
    EXPECT_EQ(event->get_rawType(), EventType::Ignore);
    EXPECT_EQ(Transil::String::ToUtf8(event->get_commandName()), "");
    static_cast<GUIEventRecord*>(event->m_Ptr)->SetCommandName("Paste");
    EXPECT_EQ(Transil::String::ToUtf8(event->get_commandName()), "Paste");

    // Popping from the queue copies the front record; an empty queue leaves the event as it was.
    QueueClick(kGUIEventMouseDown, 3, 4);
    EXPECT_TRUE(Event::PopEvent(event));
    EXPECT_EQ(event->get_rawType(), EventType::MouseDown);
    EXPECT_TRUE(event->get_isMouse());
    EXPECT_EQ(GUIProbeText(event->get_mousePosition()), "3,4");
    EXPECT_FALSE(Event::PopEvent(event));
    EXPECT_EQ(event->get_rawType(), EventType::MouseDown);

    event->Cleanup();
    EXPECT_EQ(RaisedText([&] { event->get_rawType(); }), "System.NullReferenceException: GetRef");
    EXPECT_EQ(RaisedText([&] { event->get_commandName(); }), "System.NullReferenceException: GetRef");
    event->Cleanup();  // a second clean-up does nothing
}

TEST_F(ImmediateGUIBindingsTest, CopyBufferIsTheEnginesOwnAndGUICallsNeedAPass)
{
    GUIUtility::set_systemCopyBuffer(Transil::String::New("line one\r\nline two"));
    EXPECT_EQ(Transil::String::ToUtf8(GUIUtility::get_systemCopyBuffer()), "line one\r\nline two");
    EXPECT_EQ(std::string(GetSystemCopyBuffer()), "line one\r\nline two");
    GUIUtility::set_systemCopyBuffer(nullptr);
    EXPECT_EQ(Transil::String::ToUtf8(GUIUtility::get_systemCopyBuffer()), "");

    EXPECT_EQ(RaisedText([] { GUIUtility::CheckOnGUI(); }),
              "System.ArgumentException: You can only call GUI functions from inside OnGUI.");
}

TEST_F(ImmediateGUIBindingsTest, QueuedClickRunsLayoutThenTheEventThroughTheClipStack)
{
    AddScript(MakeObject("Probe"), GUIProbe::StaticClass());
    QueueClick(kGUIEventMouseDown, 15, 25);
    QueueClick(kGUIEventMouseUp, 5, 5);  // outside the group
    GetPlayerGUIHooks().handleQueuedGUIEvents();
    ASSERT_EQ(g_GUIProbeTrace.size(), 4u);
    // Layout (8) then MouseDown (0): the same control ID; the group maps (15, 25) to (5, 5).
    const std::string id = g_GUIProbeTrace[0].substr(g_GUIProbeTrace[0].rfind(' ') + 1);
    EXPECT_EQ(g_GUIProbeTrace[0], "8 at 15,25 in group 5,5 type 8 id " + id);
    EXPECT_EQ(g_GUIProbeTrace[1], "0 at 15,25 in group 5,5 type 0 id " + id);
    // A release outside the group reads Ignore (11) inside it, its raw type stays MouseUp (1).
    EXPECT_EQ(g_GUIProbeTrace[3], "1 at 5,5 in group -5,-15 type 11 id " + id);
    EXPECT_FALSE(GetPlayerGUIHooks().guiMouseUsed());
    // Nothing used them: both stay queued for script code.
    EXPECT_EQ(GetInputEventQueue()->Count(), 2);
    GetPlayerGUIHooks().clearGUIEventQueue();
    EXPECT_EQ(GetInputEventQueue()->Count(), 0);

    g_GUIProbeTrace.clear();
    GetPlayerGUIHooks().repaintGUI();
    ASSERT_EQ(g_GUIProbeTrace.size(), 2u);
    EXPECT_EQ(g_GUIProbeTrace[1], "7 at 5,5 in group -5,-15 type 7 id " + id);
    EXPECT_EQ(GetImmediateGUIState()->nesting, 0);
}

TEST_F(ImmediateGUIBindingsTest, ExceptionsEndTheCallAndOnlyExitGUIIsSilent)
{
    AddScript(MakeObject("Probe"), GUIProbe::StaticClass());
    g_GUIProbeThrows = true;
    {
        LogCapture log;
        GetPlayerGUIHooks().repaintGUI();
        EXPECT_NE(log.Stop().find("probe failed"), std::string::npos);
    }
    g_GUIProbeThrows = false;
    g_GUIProbeExits = true;
    {
        LogCapture log;
        GetPlayerGUIHooks().repaintGUI();
        EXPECT_EQ(log.Stop().find("leave"), std::string::npos);
    }
    // The clip stack and the nesting are back to rest after both.
    EXPECT_EQ(GetImmediateGUIState()->nesting, 0);
    EXPECT_EQ(GetImmediateGUIState()->clips.Depth(), 0u);
    EXPECT_EQ(g_GUIProbeTrace.size(), 4u);
}

TEST_F(ImmediateGUIBindingsTest, RectOffsetsAndStatesWrapTheirStylesRecordInOrder)
{
    RectOffset* offset = Transil::New<RectOffset>();
    offset->CtorValues(1, 2, 3, 4);
    Rect rect;
    rect.m_XMin = 10;
    rect.m_YMin = 10;
    rect.m_Width = 100;
    rect.m_Height = 50;
    const Rect removed = offset->Remove(rect);
    EXPECT_EQ(removed.m_XMin, 11.0f);
    EXPECT_EQ(removed.m_YMin, 13.0f);
    EXPECT_EQ(removed.m_Width, 97.0f);
    EXPECT_EQ(removed.m_Height, 43.0f);
    EXPECT_EQ(offset->get_horizontal(), 3);
    EXPECT_EQ(offset->get_vertical(), 7);
    EXPECT_EQ(Transil::String::ToUtf8(offset->ToString()), "RectOffset (l:1 r:2 t:3 b:4)");

    // The record's order is border, margin, padding, overflow: `margin` changes the margin alone.
    GUIStyle* style = Transil::New<GUIStyle>();
    style->get_margin()->set_left(5);
    style->get_padding()->set_top(6);
    EXPECT_EQ(style->get_margin(), style->get_margin());  // cached
    const ::GUIStyle& native = style->Native();
    EXPECT_EQ(native.m_Margin.left, 5);
    EXPECT_EQ(native.m_Padding.top, 6);
    EXPECT_EQ(native.m_Border.left, 0);
    EXPECT_EQ(native.m_Overflow.left, 0);
    style->get_normal()->set_textColor(Color{1, 0, 0, 1});
    EXPECT_EQ(native.m_Normal.textColor.r, 1.0f);
    style->set_name(Transil::String::New("box"));
    EXPECT_EQ(Transil::String::ToUtf8(style->ToString()), "GUIStyle 'box'");

    style->Finalize();
    EXPECT_EQ(RaisedText([&] { style->get_wordWrap(); }), "System.NullReferenceException: GetRef");
    offset->Finalize();
    EXPECT_EQ(RaisedText([&] { offset->get_left(); }), "System.NullReferenceException: GetRef");
}

TEST_F(ImmediateGUIBindingsTest, PartWrappersKeepTheirStyleAliveThroughCollections)
{
    // Styles dropped at once, their state and offset wrappers kept: every collection and finalizer run leaves
    // the wrappers reading their style's record.
    constexpr int kCount = 64;
    Transil::Array<Transil::Object*>* kept = Transil::Array<Transil::Object*>::New(2 * kCount);
    for (int i = 0; i < kCount; ++i) {
        GUIStyle* style = Transil::New<GUIStyle>();
        style->get_margin()->set_right(i);
        style->get_normal()->set_textColor(Color{0, float(i), 0, 1});
        kept->Set(2 * i, style->get_margin());
        kept->Set(2 * i + 1, style->get_normal());
    }
    Transil::Heap::SetStressInterval(16);
    for (int round = 0; round < 4; ++round) {
        RuntimeApi::CollectGarbage();
        RuntimeApi::RunPendingFinalizers();
        for (int i = 0; i < kCount; ++i) {
            for (int n = 0; n < 4; ++n)
                Transil::New<GUIStyle>();  // garbage to collect
            ASSERT_EQ(static_cast<RectOffset*>(kept->Get(2 * i))->get_right(), i);
            ASSERT_EQ(static_cast<GUIStyleState*>(kept->Get(2 * i + 1))->get_textColor().g, float(i));
        }
    }
    Transil::Heap::SetStressInterval(0);
    // A state of its own is freed by its own finalizer; the wrappers of styles never are.
    GUIStyleState* own = Transil::New<GUIStyleState>();
    EXPECT_EQ(own->m_SourceStyle, nullptr);
    EXPECT_NE(static_cast<GUIStyleState*>(kept->Get(1))->m_SourceStyle, nullptr);
}

TEST_F(ImmediateGUIBindingsTest, MeasuringANullContentIsLoggedAndReadsEmpty)
{
    GUIStyle* style = Transil::New<GUIStyle>();
    style->get_padding()->set_left(2);
    style->get_padding()->set_right(2);
    LogCapture log;
    const Vector2 size = style->CalcSize(nullptr);
    EXPECT_NE(log.Stop().find("GUIContent is null. Use GUIContent.none."), std::string::npos);
    EXPECT_EQ(size.x, 4.0f);
}

namespace {

TextEditor* EditorWith(const char* text, bool multiline = false)
{
    TextEditor* editor = Transil::New<TextEditor>();
    editor->content->m_Text = Transil::String::New(text);
    editor->multiline = multiline;
    return editor;
}
std::string EditorText(TextEditor* editor) { return Transil::String::ToUtf8(editor->content->m_Text); }

}  // namespace

TEST_F(ImmediateGUIBindingsTest, TextEditorCopiesOnlyASelectionOfAPlainField)
{
    SetSystemCopyBuffer("kept");
    TextEditor* editor = EditorWith("secret words");
    editor->pos = editor->selectPos = 3;
    editor->Copy();
    EXPECT_EQ(std::string(GetSystemCopyBuffer()), "kept");  // nothing selected
    editor->OnFocus();                                      // single line: selects all
    editor->isPasswordField = true;
    editor->Copy();
    EXPECT_EQ(std::string(GetSystemCopyBuffer()), "kept");  // a password is never copied
    editor->isPasswordField = false;
    editor->pos = 6;
    editor->selectPos = 0;
    editor->Copy();
    EXPECT_EQ(std::string(GetSystemCopyBuffer()), "secret");
}

TEST_F(ImmediateGUIBindingsTest, TextEditorPastesLineBreaksAsBlanksOnASingleLine)
{
    struct Case {
        const char* buffer;
        bool multiline;
        const char* expected;
    };
    for (const Case& test :
         {Case{"a\r\nb", false, "a b"}, Case{"a\r\nb", true, "a\r\nb"}, Case{"a\n\rb\r", false, "a  b "}}) {
        SetSystemCopyBuffer(test.buffer);
        TextEditor* editor = EditorWith("", test.multiline);
        EXPECT_TRUE(editor->Paste());
        EXPECT_EQ(EditorText(editor), test.expected) << test.buffer;
        EXPECT_EQ(editor->pos, editor->content->m_Text->Length());
        EXPECT_EQ(editor->selectPos, editor->pos);
    }
    SetSystemCopyBuffer("");
    TextEditor* editor = EditorWith("same");
    EXPECT_FALSE(editor->Paste());
    EXPECT_EQ(EditorText(editor), "same");
}

TEST_F(ImmediateGUIBindingsTest, TextEditorDeletesBackwardSelectionsAndPullsBackStaleIndexes)
{
    TextEditor* editor = EditorWith("0123456");
    editor->pos = 5;
    editor->selectPos = 2;
    EXPECT_TRUE(editor->DeleteSelection());
    EXPECT_EQ(EditorText(editor), "0156");
    EXPECT_EQ(editor->pos, 2);
    EXPECT_EQ(editor->selectPos, 2);
    EXPECT_FALSE(editor->DeleteSelection());

    // The text shortened behind the editor's back: the next deletion pulls the cursor back to the end.
    editor->content->m_Text = Transil::String::New("01");
    editor->pos = 9;
    editor->selectPos = 1;
    EXPECT_TRUE(editor->DeleteSelection());
    EXPECT_EQ(EditorText(editor), "0");
    EXPECT_EQ(editor->pos, 1);

    EXPECT_EQ(RaisedText([&] { editor->ReplaceSelection(nullptr); }).rfind("System.ArgumentNullException", 0), 0u);
}

}  // namespace VexilEngine
