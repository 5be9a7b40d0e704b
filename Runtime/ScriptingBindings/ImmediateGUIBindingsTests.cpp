// The immediate-mode GUI through the script classes: events over their native records, the copy buffer, and a
// real script behaviour's OnGUI run by the GUI manager's passes from the input event queue, with the clip
// stack mapping its mouse positions and control IDs stable between the layout and the event.
#include "Runtime/ScriptingBindings/ScriptingBindings.h"
#include "Runtime/ScriptingBindings/TestSupport/BindingsTestSupport.h"

#include "Runtime/Foundation/BaseAllocator.h"
#include "Runtime/Foundation/MemorySystem.h"
#include "Runtime/Foundation/SystemCopyBuffer.h"
#include "Runtime/ImmediateGUI/GUIManager.h"
#include "Runtime/ImmediateGUI/GUIState.h"
#include "Runtime/ImmediateGUI/ImmediateGUIModule.h"
#include "Runtime/ImmediateGUI/InputEventQueue.h"
#include "Runtime/Objects/ScriptingBridge.h"
#include "Runtime/Platform/iOS/PlatformGUIInputHooks.h"
#include "Runtime/Platform/iOS/PlatformLayerHooks.h"
#include "Runtime/Player/PlayerGUIHooks.h"
#include "Runtime/Player/PlayerHooks.h"
#include "Runtime/ScriptingAPI/GUILayoutClasses.h"
#include "Runtime/ScriptingAPI/GUISkinClasses.h"
#include "Runtime/ScriptingAPI/GUIStyleClasses.h"
#include "Runtime/ScriptingAPI/ImmediateGUIClasses.h"
#include "Runtime/ScriptingAPI/TextEditorClass.h"
#include "Runtime/Transil/ScriptFieldGUIStyle.h"
#include "Runtime/ScriptingBindings/TestSupport/RaisedText.h"
#include "Runtime/Transil/TestSupport/LifecycleTestSupport.h"
#include "TestSupport/LogCapture.h"

#include "Platform/Transil/CoreClasses.h"
#include "Platform/Transil/Heap.h"
#include "Platform/Transil/RuntimeApi.h"

#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace VexilEngine {

namespace {

// The GUI manager calls the probes, so a test can't take a result from them directly. They append
// a line here instead, and the number of lines tells how many times a handler ran. SetUp empties
// it.
std::vector<std::string> g_GUIProbeTrace;
// Makes GUIProbe raise an ordinary exception, and the flag below makes it raise ExitGUIException.
// SetUp resets both, so a raising probe does not carry over into the next test.
bool g_GUIProbeThrows = false;
bool g_GUIProbeExits = false;

// The cast cuts the fraction off towards zero, so 10.000001 prints as 10. The expected texts work
// only because the tests that use it have whole positions.
std::string GUIProbeText(const Vector2& p) { return std::to_string(int(p.x)) + "," + std::to_string(int(p.y)); }

// Each OnGUI: the event's type and position, then inside a group at (10, 20, 100, 50) the position, the
// filtered type and a control ID.
struct GUIProbe : TransilBehaviour {
    TRANSIL_CLASS(GUIProbe);
    void OnGUI()
    {
        Event* event = Event::get_current();
        // Raw type and position are taken before the group is pushed. Together with the readings
        // inside the group they show in one line what the clip stack changes.
        std::string line =
            std::to_string(int(event->get_rawType())) + " at " + GUIProbeText(event->get_mousePosition());
        Rect group;
        group.m_XMin = 10;
        group.m_YMin = 20;
        group.m_Width = 100;
        group.m_Height = 50;
        // Neither scrolled nor shifted, so the group only moves the origin by its corner: (15, 25)
        // becomes (5, 5) and (5, 5) becomes (-5, -15).
        GUIClip::Push(group, Vector2{0, 0}, Vector2{0, 0}, false);
        line += " in group " + GUIProbeText(event->get_mousePosition()) + " type " +
                std::to_string(int(event->get_type())) + " id " +
                std::to_string(GUIUtility::GetControlID(7, FocusType::Keyboard));
        // Popped before either exception below is raised. The exception test therefore looks at
        // the clip level that the pass itself opened, not at a group this handler left behind.
        GUIClip::Pop();
        // Recorded before the exceptions, so a call that ends in one still counts. The exception
        // test relies on this when it expects four lines.
        g_GUIProbeTrace.push_back(line);
        if (g_GUIProbeThrows)
            Transil::Raise<Transil::InvalidOperationException>("probe failed");
        if (g_GUIProbeExits)
            Transil::Raise<ExitGUIException>("leave");
    }
};
TRANSIL_DEFINE_CLASS(GUIProbe, "Game", "GUIProbe", "TestScripts", TransilBehaviour) { TRANSIL_METHOD(OnGUI); }

class ImmediateGUIBindingsTest : public BindingsTest {
protected:
    void SetUp() override
    {
        BindingsTest::SetUp();
        RegisterImmediateGUIModule();
        // The manager is created through the player's GUI hooks, so the module is registered
        // first. Both need the runtime that the base class has just set up.
        GetPlayerGUIHooks().createGUIManager();
        g_GUIProbeTrace.clear();
        g_GUIProbeThrows = g_GUIProbeExits = false;
    }
    void TearDown() override
    {
        ScriptBehaviourTest::TearDown();
        // The scripts are gone before the manager that calls them is destroyed. The manager is
        // destroyed through a player hook, so this has to come before the hooks are reset.
        GetPlayerGUIHooks().destroyGUIManager();
        ResetPlayerHooks();
        ResetPlatformLayerHooks();
    }
    // Puts one mouse event into the input queue through the platform's hook, the way real input
    // arrives. The type is up to the caller, so the tests queue releases with it as well as
    // presses.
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
    // The starting state of a fresh record: type Ignore and no command name, which the getter
    // turns into an empty string. The name is then set on the native record, to show that the
    // wrapper reads through to it and keeps no copy.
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
    // The queue held one record and the pop before took it. The call returns false and the type
    // read next is still MouseDown, so a script must go by the return value and not by the event's
    // contents.
    EXPECT_FALSE(Event::PopEvent(event));
    EXPECT_EQ(event->get_rawType(), EventType::MouseDown);

    event->Cleanup();
    // Both a plain getter and one that returns a string have to raise after the clean-up, since
    // each reads through the same released handle.
    EXPECT_EQ(RaisedText([&] { event->get_rawType(); }), "System.NullReferenceException: GetRef");
    EXPECT_EQ(RaisedText([&] { event->get_commandName(); }), "System.NullReferenceException: GetRef");
    event->Cleanup();  // a second clean-up does nothing
}

namespace {

// Writes the fields straight into the native record, bypassing the queue, so a test can build
// combinations that no real input would give. Fields that are not parameters keep their starting
// values.
Event* MakeGUIBindingsEvent(SInt64 type, float x, float y, SInt32 modifiers, UInt16 character, UInt16 keyCode)
{
    Event* event = Transil::New<Event>();
    GUIEventRecord& record = *static_cast<GUIEventRecord*>(event->m_Ptr);
    record.m_Type = type;
    record.m_MousePosition = Vector2f(x, y);
    record.m_Modifiers = modifiers;
    record.m_Character = character;
    record.m_KeyCode = keyCode;
    return event;
}

}  // namespace

TEST_F(ImmediateGUIBindingsTest, EventsCompareHashAndPrintByTheirKind)
{
    // Mouse events: positions closer than 1e-5 are the same event, CapsLock aside; others are not.
    Event* click = MakeGUIBindingsEvent(kGUIEventMouseDown, 10, 20, kGUIModifierShift, 0, 0);
    // The nearest float to 10.000001 is less than 1e-5 away from 10, so this is the same position.
    // The 10.01 used below is 0.01 away and counts as another one.
    Event* near =
        MakeGUIBindingsEvent(kGUIEventMouseDown, 10.000001f, 20, kGUIModifierShift | kGUIModifierCapsLock, 0, 0);
    EXPECT_TRUE(Transil::ObjectEquals(click, near));
    EXPECT_FALSE(
        Transil::ObjectEquals(click, MakeGUIBindingsEvent(kGUIEventMouseDown, 10.01f, 20, kGUIModifierShift, 0, 0)));
    EXPECT_FALSE(Transil::ObjectEquals(click, MakeGUIBindingsEvent(kGUIEventMouseUp, 10, 20, kGUIModifierShift, 0, 0)));
    EXPECT_FALSE(
        Transil::ObjectEquals(click, MakeGUIBindingsEvent(kGUIEventMouseDown, 10, 20, kGUIModifierControl, 0, 0)));
    // Comparing with null or with an object of another class has to answer false and not raise.
    // The string holds the name of the event's type, to show that no text is compared.
    EXPECT_FALSE(Transil::ObjectEquals(click, nullptr));
    EXPECT_FALSE(Transil::ObjectEquals(click, Transil::String::New("MouseDown")));
    // The multiplication is done on unsigned numbers, where overflow wraps around; in signed
    // numbers it would be undefined. The bitwise OR is applied last, to the converted result.
    EXPECT_EQ(Transil::ObjectGetHashCode(click), int32_t(uint32_t(Vector2{10, 20}.GetHashCodeImpl()) * 37u) | 1);

    // Key events compare their key codes and hash them; any other type equals only itself.
    Event* keyA = MakeGUIBindingsEvent(kGUIEventKeyDown, 0, 0, 0, 'a', 97);
    // Position and character differ and the events are still equal, because only the key code
    // counts. The next line keeps the character and changes the key code, and that is enough to
    // make them differ.
    EXPECT_TRUE(Transil::ObjectEquals(keyA, MakeGUIBindingsEvent(kGUIEventKeyDown, 5, 5, 0, 'b', 97)));
    EXPECT_FALSE(Transil::ObjectEquals(keyA, MakeGUIBindingsEvent(kGUIEventKeyDown, 0, 0, 0, 'a', 98)));
    EXPECT_EQ(Transil::ObjectGetHashCode(keyA), 97 * 37);
    Event* repaint = MakeGUIBindingsEvent(kGUIEventRepaint, 0, 0, 0, 0, 0);
    EXPECT_TRUE(Transil::ObjectEquals(repaint, repaint));
    // Two repaints with the same fields are still different, while the line before shows one equal
    // to itself. Types without a comparison of their own go by identity.
    EXPECT_FALSE(Transil::ObjectEquals(repaint, MakeGUIBindingsEvent(kGUIEventRepaint, 0, 0, 0, 0, 0)));
    EXPECT_EQ(Transil::ObjectGetHashCode(repaint), 37);

    // Each kind of event has its own text form. A key event prints its character as a number, with
    // 0 shown as an escaped zero; a mouse event prints position and modifiers; a repaint prints
    // its type alone.
    const struct {
        Event* event;
        const char* text;
    } cases[] = {
        {keyA, "Event:KeyDown   Character:97   Modifiers:None   KeyCode:A"},
        {MakeGUIBindingsEvent(kGUIEventKeyUp, 0, 0, kGUIModifierShift, 0, 97),
         "Event:KeyUp   Character:\\0   Modifiers:Shift   KeyCode:A"},
        {click, "Event: MouseDown   Position: (10.0, 20.0) Modifiers: Shift"},
        {repaint, "Repaint"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Transil::String::ToUtf8(Transil::ObjectToString(c.event)), c.text);
    Event* command = MakeGUIBindingsEvent(kGUIEventExecuteCommand, 0, 0, 0, 0, 0);
    static_cast<GUIEventRecord*>(command->m_Ptr)->SetCommandName("Copy");
    EXPECT_EQ(Transil::String::ToUtf8(Transil::ObjectToString(command)), "Event: ExecuteCommand  \"Copy\"");
}

TEST_F(ImmediateGUIBindingsTest, CopyBufferIsTheEnginesOwnAndGUICallsNeedAPass)
{
    // The line break is two characters and has to come back unchanged. Turning breaks into blanks
    // is the text editor's work when it pastes, not the copy buffer's.
    GUIUtility::set_systemCopyBuffer(Transil::String::New("line one\r\nline two"));
    EXPECT_EQ(Transil::String::ToUtf8(GUIUtility::get_systemCopyBuffer()), "line one\r\nline two");
    EXPECT_EQ(std::string(GetSystemCopyBuffer()), "line one\r\nline two");
    GUIUtility::set_systemCopyBuffer(nullptr);
    EXPECT_EQ(Transil::String::ToUtf8(GUIUtility::get_systemCopyBuffer()), "");

    // No pass is running in this test, so the check that guards GUI functions raises. The full
    // text is compared because scripts see it.
    EXPECT_EQ(RaisedText([] { GUIUtility::CheckOnGUI(); }),
              "System.ArgumentException: You can only call GUI functions from inside OnGUI.");
}

TEST_F(ImmediateGUIBindingsTest, QueuedClickRunsLayoutThenTheEventThroughTheClipStack)
{
    AddScript(MakeObject("Probe"), GUIProbe::StaticClass());
    QueueClick(kGUIEventMouseDown, 15, 25);
    QueueClick(kGUIEventMouseUp, 5, 5);  // outside the group
    GetPlayerGUIHooks().handleQueuedGUIEvents();
    // Two queued events with two handler calls each, a layout and then the event itself. Entries 0
    // and 1 belong to the press, 2 and 3 to the release. ASSERT is used because the lines below
    // index into the trace.
    ASSERT_EQ(g_GUIProbeTrace.size(), 4u);
    // Layout (8) then MouseDown (0): the same control ID; the group maps (15, 25) to (5, 5).
    const std::string id = g_GUIProbeTrace[0].substr(g_GUIProbeTrace[0].rfind(' ') + 1);
    // The ID was cut from this same line, so here only the other parts are tested. The ID becomes
    // a real check in the later lines, which have to show the same one for the event, the release
    // and the repaint.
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
    // The queue is empty by now, yet the repaint reports (5, 5): the mouse position of the last
    // event is remembered. Entry 0 is the layout that runs before the repaint.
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
        // An ordinary exception ends the handler, is logged with its text and does not reach the
        // caller of the repaint hook. An exception that escaped would end the test here.
        EXPECT_NE(log.Stop().find("probe failed"), std::string::npos);
    }
    g_GUIProbeThrows = false;
    g_GUIProbeExits = true;
    {
        LogCapture log;
        GetPlayerGUIHooks().repaintGUI();
        // The probe raised ExitGUIException with this text. Its absence from the log shows that
        // leaving the GUI this way is treated as normal control flow and not as an error.
        EXPECT_EQ(log.Stop().find("leave"), std::string::npos);
    }
    // The clip stack and the nesting are back to rest after both.
    EXPECT_EQ(GetImmediateGUIState()->nesting, 0);
    EXPECT_EQ(GetImmediateGUIState()->clips.Depth(), 0u);
    // Two repaints with a layout and a repaint call each. The handler raised in every one of them,
    // so an exception in the layout does not cancel the call that follows it.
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
    // The offsets are left 1, right 2, top 3 and bottom 4. Removing them moves the corner to 10 +
    // 1 = 11 and 10 + 3 = 13, and shrinks the size to 100 - 1 - 2 = 97 and 50 - 3 - 4 = 43.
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
    // A reference to the style's own record, so the checks below see what the wrappers wrote
    // without going through them. Border and overflow have to stay 0: a wrapper bound to the wrong
    // part of the record would show up there.
    const ::GUIStyle& native = style->Native();
    EXPECT_EQ(native.m_Margin.left, 5);
    EXPECT_EQ(native.m_Padding.top, 6);
    EXPECT_EQ(native.m_Border.left, 0);
    EXPECT_EQ(native.m_Overflow.left, 0);
    style->get_normal()->set_textColor(Color{1, 0, 0, 1});
    EXPECT_EQ(native.m_Normal.textColor.r, 1.0f);
    style->set_name(Transil::String::New("box"));
    EXPECT_EQ(Transil::String::ToUtf8(style->ToString()), "GUIStyle 'box'");

    // Called by hand, as the collector would do it later. The style's record is released, so the
    // native reference taken above must not be read from here on; the wrapper itself raises on
    // access.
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
    BaseAllocator* records = MemorySystem::Get().GetAllocatorForLabel(kMemScriptingNativeRuntime);
    // Garbage left by earlier work is collected and finalized first. Otherwise records freed later
    // in the test would make the final difference look smaller than it is.
    RuntimeApi::CollectGarbage();
    RuntimeApi::RunPendingFinalizers();
    const int recordsBefore = records->GetNumberOfAllocations();
    // Lives in the script heap and keeps the wrappers reachable. Offsets go to the even slots and
    // states to the odd ones, so style i owns slots 2 * i and 2 * i + 1. The styles themselves are
    // not stored.
    Transil::Array<Transil::Object*>* kept = Transil::Array<Transil::Object*>::New(2 * kCount);
    for (int i = 0; i < kCount; ++i) {
        GUIStyle* style = Transil::New<GUIStyle>();
        // The loop number is stored as the right margin and as the green part of the text colour.
        // Each wrapper can then be matched with its style, and a mix-up between records gives a
        // wrong number.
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
            // Four styles for each of 64 checks in four rounds make 1024 short-lived records. New
            // records can land in memory that was freed too early, which would change the values
            // read next.
            for (int n = 0; n < 4; ++n)
                Transil::New<GUIStyle>();  // garbage to collect
            ASSERT_EQ(static_cast<RectOffset*>(kept->Get(2 * i))->get_right(), i);
            ASSERT_EQ(static_cast<GUIStyleState*>(kept->Get(2 * i + 1))->get_textColor().g, float(i));
        }
    }
    // Back to 0 so that the rest of the test and later ones allocate without the added
    // collections.
    Transil::Heap::SetStressInterval(0);
    // A state of its own is freed by its own finalizer; the wrappers of styles never are.
    GUIStyleState* own = Transil::New<GUIStyleState>();
    // The link to the source style tells the two kinds apart. A state made alone has none and owns
    // its record; slot 1 holds the state of the first style, which has one, and through it the
    // style stays alive.
    EXPECT_EQ(own->m_SourceStyle, nullptr);
    EXPECT_NE(static_cast<GUIStyleState*>(kept->Get(1))->m_SourceStyle, nullptr);

    // Once the wrappers go too, each style (on a cycle with its wrappers) is finalized and frees its record.
    for (int i = 0; i < 2 * kCount; ++i)
        kept->Set(i, nullptr);
    own = nullptr;
    // One round may not be enough: a finalizer runs only after a collection has found its object,
    // and what that object held may become free only in the next. The rounds repeat both steps.
    for (int round = 0; round < 4; ++round) {
        RuntimeApi::CollectGarbage();
        RuntimeApi::RunPendingFinalizers();
    }
    // The collector scans the stack conservatively: a stray word may keep a few alive.
    EXPECT_LT(records->GetNumberOfAllocations() - recordsBefore, kCount / 4);
}

TEST_F(ImmediateGUIBindingsTest, MeasuringANullContentIsLoggedAndReadsEmpty)
{
    GUIStyle* style = Transil::New<GUIStyle>();
    style->get_padding()->set_left(2);
    style->get_padding()->set_right(2);
    LogCapture log;
    const Vector2 size = style->CalcSize(nullptr);
    EXPECT_NE(log.Stop().find("GUIContent is null. Use GUIContent.none."), std::string::npos);
    // Empty content has no width, so the padding alone is left: 2 on the left and 2 on the right.
    // The call logs the missing content and still returns a usable size.
    EXPECT_EQ(size.x, 4.0f);
}

namespace {

// Replaces the text of the editor's own content and leaves the cursor where a new editor has it.
// Tests that need a selection set pos and selectPos afterwards.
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
    // A marker that can't come from the editor's text. As long as it is still there, Copy has
    // written nothing.
    SetSystemCopyBuffer("kept");
    TextEditor* editor = EditorWith("secret words");
    // Cursor and selection end are equal, which is what an empty selection means here. Copy has to
    // leave the buffer alone and not overwrite it with an empty string.
    editor->pos = editor->selectPos = 3;
    editor->Copy();
    EXPECT_EQ(std::string(GetSystemCopyBuffer()), "kept");  // nothing selected
    editor->OnFocus();                                      // single line: selects all
    editor->isPasswordField = true;
    editor->Copy();
    EXPECT_EQ(std::string(GetSystemCopyBuffer()), "kept");  // a password is never copied
    editor->isPasswordField = false;
    // The cursor stands after the selection's start: positions 0 to 6 cover the first six
    // characters. The field is a plain one again, so the copy goes through and replaces the
    // marker.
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
    // On a single line a carriage return followed by a line feed becomes one blank. In the third
    // case the order is reversed, so the two don't form a pair and give a blank each, and the lone
    // return at the end gives one more. A multi-line field keeps the text as it is.
    for (const Case& test :
         {Case{"a\r\nb", false, "a b"}, Case{"a\r\nb", true, "a\r\nb"}, Case{"a\n\rb\r", false, "a  b "}}) {
        SetSystemCopyBuffer(test.buffer);
        TextEditor* editor = EditorWith("", test.multiline);
        EXPECT_TRUE(editor->Paste());
        EXPECT_EQ(EditorText(editor), test.expected) << test.buffer;
        // After a paste the cursor stands behind the inserted text with nothing selected. The
        // length is taken from the resulting text because blanks may have replaced pairs, making
        // it shorter than the buffer.
        EXPECT_EQ(editor->pos, editor->content->m_Text->Length());
        EXPECT_EQ(editor->selectPos, editor->pos);
    }
    SetSystemCopyBuffer("");
    TextEditor* editor = EditorWith("same");
    // An empty buffer is reported as nothing pasted, and the text stays as it was.
    EXPECT_FALSE(editor->Paste());
    EXPECT_EQ(EditorText(editor), "same");
}

TEST_F(ImmediateGUIBindingsTest, TextEditorDeletesBackwardSelectionsAndPullsBackStaleIndexes)
{
    TextEditor* editor = EditorWith("0123456");
    // The cursor lies after the selection end. Positions 2 to 5 cover the characters 2, 3 and 4,
    // which leaves 0156, and both indexes collapse to the lower one. A second deletion has nothing
    // selected and returns false.
    editor->pos = 5;
    editor->selectPos = 2;
    EXPECT_TRUE(editor->DeleteSelection());
    EXPECT_EQ(EditorText(editor), "0156");
    EXPECT_EQ(editor->pos, 2);
    EXPECT_EQ(editor->selectPos, 2);
    EXPECT_FALSE(editor->DeleteSelection());

    // The text shortened behind the editor's back: the next deletion pulls the cursor back to the end.
    editor->content->m_Text = Transil::String::New("01");
    // The text has only 2 characters now, so 9 is pulled back to 2. The selection is then 1 to 2,
    // the last character goes and the cursor ends at 1.
    editor->pos = 9;
    editor->selectPos = 1;
    EXPECT_TRUE(editor->DeleteSelection());
    EXPECT_EQ(EditorText(editor), "0");
    EXPECT_EQ(editor->pos, 1);

    // Looking for the text at position 0 alone makes this a test of the beginning. The rest of the
    // message is left open on purpose of the check, as only the kind of exception matters here.
    EXPECT_EQ(RaisedText([&] { editor->ReplaceSelection(nullptr); }).rfind("System.ArgumentNullException", 0), 0u);
}

namespace {

// Filled by the layout probes in their Repaint call, when the rectangles are final. Both probes
// assign the whole list, so it holds the result of the last repaint and does not grow.
std::vector<Rect> g_OverlayRects;
bool g_OverlayExtraInRepaint = false;

Rect LayoutTestRect(float x, float y, float width, float height)
{
    Rect rect;
    rect.m_XMin = x;
    rect.m_YMin = y;
    rect.m_Width = width;
    rect.m_Height = height;
    return rect;
}
std::string LayoutRectText(const Rect& r)
{
    return std::to_string(int(r.m_XMin)) + "," + std::to_string(int(r.m_YMin)) + "," + std::to_string(int(r.m_Width)) +
           "," + std::to_string(int(r.m_Height));
}

// The finger overlay's calls: an area, a vertical run, labels and a space; in Repaint it records the area's
// rectangle and the labels'.
struct OverlayProbe : TransilBehaviour {
    TRANSIL_CLASS(OverlayProbe);
    void OnGUI()
    {
        const bool repaint = Event::get_current()->get_type() == EventType::Repaint;
        // The handler runs for the layout and again for the repaint, and it has to declare the
        // same controls in the same order both times: the layout call measures them, the repaint
        // call fetches their places by position.
        GUILayout::BeginArea(LayoutTestRect(10, 20, 200, 100));
        GUILayout::BeginVertical(nullptr);
        const Rect first = GUILayoutUtility::GetRect(GUIContent::Temp(Transil::String::New("Input.Touches: 0")),
                                                     GUI::LabelStyle(), nullptr);
        GUILayout::Space(8);
        const Rect second = GUILayoutUtility::GetRect(GUIContent::Temp(Transil::String::New("Clusters: 0")),
                                                      GUI::LabelStyle(), nullptr);
        // Breaks that rule deliberately when the flag is set: the label was not declared during
        // the layout, so there is no place stored for it.
        if (repaint && g_OverlayExtraInRepaint)
            GUILayout::Label(Transil::String::New("only in repaint"), nullptr);
        GUILayout::EndVertical();
        GUILayout::EndArea();
        if (repaint) {
            // The area is the only window entry this probe declares, so it is the first. Its
            // rectangle is in the outer coordinates, while the two label rectangles are relative
            // to the area.
            GUILayoutEntry* area = GUILayoutUtility::current->windows->entries->get_Item(0);
            g_OverlayRects = {area->rect, first, second};
        }
    }
};
TRANSIL_DEFINE_CLASS(OverlayProbe, "Game", "OverlayProbe", "TestScripts", TransilBehaviour) { TRANSIL_METHOD(OnGUI); }

// Two 10 x 10 rectangles around a space of 8 in an area whose group runs across.
struct RowSpaceProbe : TransilBehaviour {
    TRANSIL_CLASS(RowSpaceProbe);
    void OnGUI()
    {
        GUILayout::BeginArea(LayoutTestRect(0, 0, 200, 100));
        // Turns the area's group into a row, in the layout call and in the repaint call alike. It
        // has to happen before the first control is added, so that all of them are placed side by
        // side.
        GUILayoutUtility::current->topLevel->isVertical = false;
        GUIStyle* fixed = Transil::New<GUIStyle>();
        // Without this the rectangles could take a share of the spare width of the 200-pixel area,
        // and their width would no longer be the 10 asked for.
        fixed->set_stretchWidth(false);
        const Rect first = GUILayoutUtility::GetRectOfSize(10, 10, fixed, nullptr);
        GUILayout::Space(8);
        const Rect second = GUILayoutUtility::GetRectOfSize(10, 10, fixed, nullptr);
        GUILayout::EndArea();
        if (Event::get_current()->get_type() == EventType::Repaint)
            g_OverlayRects = {first, second};
    }
};
TRANSIL_DEFINE_CLASS(RowSpaceProbe, "Game", "RowSpaceProbe", "TestScripts", TransilBehaviour) { TRANSIL_METHOD(OnGUI); }

// Minimum and maximum width are the same, so only the stretch flag lets the entry grow. The height
// is 10 throughout, and the margins are set on a style of its own so that entries don't affect
// each other.
GUILayoutEntry* FixedEntry(float width, int32_t leftMargin, int32_t rightMargin, bool stretch = false)
{
    GUIStyle* style = Transil::New<GUIStyle>();
    style->get_margin()->set_left(leftMargin);
    style->get_margin()->set_right(rightMargin);
    style->set_stretchWidth(stretch);
    return Transil::New<GUILayoutEntry>(width, width, 10.0f, 10.0f, style, nullptr);
}

}  // namespace

TEST_F(ImmediateGUIBindingsTest, OverlayAreaPlacesItsLabelsFromItsOrigin)
{
    g_OverlayRects.clear();
    g_OverlayExtraInRepaint = false;
    AddScript(MakeObject("Overlay"), OverlayProbe::StaticClass());
    GetPlayerGUIHooks().repaintGUI();
    ASSERT_EQ(g_OverlayRects.size(), 3u);
    EXPECT_EQ(LayoutRectText(g_OverlayRects[0]), "10,20,200,100");
    // The first label starts at (0, 0) although the area is at (10, 20): positions inside an area
    // count from the area's corner.
    EXPECT_EQ(g_OverlayRects[1].m_XMin, 0.0f);
    EXPECT_EQ(g_OverlayRects[1].m_YMin, 0.0f);
    // The space keeps the labels 8 pixels apart.
    EXPECT_EQ(g_OverlayRects[2].m_YMin, g_OverlayRects[1].m_YMin + g_OverlayRects[1].m_Height + 8.0f);

    // A control declared only in Repaint ends the handler with the GetNext error.
    g_OverlayExtraInRepaint = true;
    LogCapture log;
    GetPlayerGUIHooks().repaintGUI();
    // The layout declared three controls: a label, the space and another label. The extra label
    // asks for the one with index 3, which is one past the end.
    EXPECT_NE(log.Stop().find("Getting control 3's position in a group with only 3 controls when doing Repaint"),
              std::string::npos);
    // The exception left the handler before EndVertical and EndArea could run. The pass still has
    // to bring the clip stack back to empty.
    EXPECT_EQ(GetImmediateGUIState()->clips.Depth(), 0u);
}

TEST_F(ImmediateGUIBindingsTest, ASpaceAcrossARowIsAsWideAsItsPixels)
{
    g_OverlayRects.clear();
    AddScript(MakeObject("Row"), RowSpaceProbe::StaticClass());
    GetPlayerGUIHooks().repaintGUI();
    ASSERT_EQ(g_OverlayRects.size(), 2u);
    EXPECT_EQ(LayoutRectText(g_OverlayRects[0]), "0,0,10,10");
    // The first rectangle ends at 10 and the space adds 8, so the second starts at 18. In a column
    // the same call would separate them downwards.
    EXPECT_EQ(LayoutRectText(g_OverlayRects[1]), "18,0,10,10");
}

TEST_F(ImmediateGUIBindingsTest, RowsCollapseFacingMarginsAndShareSurplusByWeight)
{
    // Facing margins 4 and 6 leave 6 between the two, not 10.
    GUILayoutGroup* row = Transil::New<GUILayoutGroup>();
    row->isVertical = false;
    row->Add(FixedEntry(30, 0, 4));
    row->Add(FixedEntry(40, 6, 0));
    row->CalcWidth();
    // The larger of the two facing margins counts, so 30 + 6 + 40 = 76. The group is then given
    // exactly that width, which puts the second entry at 30 + 6 = 36.
    EXPECT_EQ(row->minWidth, 76.0f);
    row->SetHorizontal(0, 76);
    EXPECT_EQ(row->entries->get_Item(1)->rect.m_XMin, 36.0f);

    // Surplus beyond the summed maximum goes to the stretching children by weight; the running x keeps the
    // unrounded widths, so the rounding of each one does not add up.
    GUILayoutGroup* stretchRow = Transil::New<GUILayoutGroup>();
    stretchRow->isVertical = false;
    for (int i = 0; i < 3; ++i)
        stretchRow->Add(FixedEntry(10, 0, 0, true));
    stretchRow->entries->get_Item(0)->stretchWidth = 2;
    stretchRow->CalcWidth();
    stretchRow->SetHorizontal(0, 50);  // 20 surplus over 4 weights: 5 each
    // The first entry has weight 2 and gets 10 + 2 * 5 = 20; the others get 10 + 5 = 15. The
    // heights are 0 because only the horizontal step has run.
    EXPECT_EQ(LayoutRectText(stretchRow->entries->get_Item(0)->rect), "0,0,20,0");
    EXPECT_EQ(LayoutRectText(stretchRow->entries->get_Item(1)->rect), "20,0,15,0");
    EXPECT_EQ(LayoutRectText(stretchRow->entries->get_Item(2)->rect), "35,0,15,0");

    GUILayoutGroup* thirds = Transil::New<GUILayoutGroup>();
    thirds->isVertical = false;
    for (int i = 0; i < 3; ++i)
        thirds->Add(FixedEntry(0, 0, 0, true));
    thirds->CalcWidth();
    thirds->SetHorizontal(0, 100);  // 33.33 each
    // The third entry starts at 66.67, which rounds to 67, while its width of 33.33 rounds to 33.
    // Adding up rounded widths would have put it at 66 and left the row a pixel short.
    EXPECT_EQ(thirds->entries->get_Item(2)->rect.m_XMin, 67.0f);
    EXPECT_EQ(thirds->entries->get_Item(2)->rect.m_Width, 33.0f);

    // An option of the wrong boxed kind is refused.
    GUILayoutOptions* options = GUILayoutOptions::New(1);
    // The option's value is a boxed whole number, which is not the kind the entry takes for a
    // fixed width. The cast fails while the entry is built, so the mistake shows at the call that
    // made it and not in a later layout.
    options->Set(0, Transil::New<GUILayoutOption>(int32_t(GUILayoutOption::fixedWidth), Transil::BoxValue(int32_t(3))));
    EXPECT_EQ(RaisedText([&] {
                  Transil::New<GUILayoutEntry>(0.f, 0.f, 0.f, 0.f, GUIStyle::get_none(), options);
              }).rfind("System.InvalidCastException", 0),
              0u);
}

TEST_F(ImmediateGUIBindingsTest, LayoutCallsNeedAPassAndGroupsMustMatch)
{
    EXPECT_EQ(RaisedText([] { GUILayout::Space(8); }),
              "System.ArgumentException: You can only call GUI functions from inside OnGUI.");
    // A null type takes the same path as a type that isn't a layout group: it gets the argument
    // message and not a null reference.
    EXPECT_EQ(RaisedText([] { GUILayoutUtility::CreateGUILayoutGroupInstanceOfType(nullptr); }),
              "System.ArgumentException: LayoutType needs to be of type GUILayoutGroup");
}

namespace {

// Draws a style over (10, 10, 50, 50) as control 42 and a label beside it, on every event.
struct StyleDrawProbe : TransilBehaviour {
    TRANSIL_CLASS(StyleDrawProbe);
    void OnGUI()
    {
        GUIStyle* style = Transil::New<GUIStyle>();
        Rect rect;
        rect.m_XMin = 10;
        rect.m_YMin = 10;
        rect.m_Width = 50;
        rect.m_Height = 50;
        // Covers x and y from 10 to 60, and the label starts at x = 70 with the same size. A click
        // at (100, 100) misses both, while one at (20, 20) hits the style.
        style->Draw(rect, GUIContent::none, 42, false);
        rect.m_XMin = 70;
        GUI::Label(rect, GUIContent::Temp(Transil::String::New("beside")), style);
        g_GUIProbeTrace.push_back("drawn");
    }
};
TRANSIL_DEFINE_CLASS(StyleDrawProbe, "Game", "StyleDrawProbe", "TestScripts", TransilBehaviour)
{
    TRANSIL_METHOD(OnGUI);
}

}  // namespace

TEST_F(ImmediateGUIBindingsTest, DrawingAStyleUnderTheMouseMarksTheMouseUsed)
{
    AddScript(MakeObject("Drawer"), StyleDrawProbe::StaticClass());
    QueueClick(kGUIEventMouseDown, 100, 100);
    GetPlayerGUIHooks().handleQueuedGUIEvents();
    EXPECT_FALSE(GetPlayerGUIHooks().guiMouseUsed());
    // Empties the queue so that only the second click is handled next. The first would otherwise
    // still be there, as no script used it.
    GetPlayerGUIHooks().clearGUIEventQueue();
    QueueClick(kGUIEventMouseDown, 20, 20);
    GetPlayerGUIHooks().handleQueuedGUIEvents();
    EXPECT_TRUE(GetPlayerGUIHooks().guiMouseUsed());
    GetPlayerGUIHooks().clearGUIEventQueue();
    // A repaint draws the label without a device and without a built-in font: the missing font is logged,
    // not thrown, and the pass ends balanced.
    LogCapture log;
    GetPlayerGUIHooks().repaintGUI();
    EXPECT_NE(log.Stop().find("Couldn't load default font or font material!"), std::string::npos);
    // The trace line comes after both draw calls, so it shows that the handler ran to its end in
    // spite of the logged font.
    EXPECT_EQ(g_GUIProbeTrace.back(), "drawn");
    EXPECT_EQ(GetImmediateGUIState()->nesting, 0);
}

namespace {

// Draws a style over (10, 10, 50, 50) as control 42 with no content at all.
struct NullContentDrawProbe : TransilBehaviour {
    TRANSIL_CLASS(NullContentDrawProbe);
    void OnGUI()
    {
        GUIStyle* style = Transil::New<GUIStyle>();
        Rect rect;
        rect.m_XMin = 10;
        rect.m_YMin = 10;
        rect.m_Width = 50;
        rect.m_Height = 50;
        style->Draw(rect, nullptr, 42, false);
        // Reached only when Draw returns normally. If the null content raised an exception, the
        // line would be missing from the trace.
        g_GUIProbeTrace.push_back("returned");
    }
};
TRANSIL_DEFINE_CLASS(NullContentDrawProbe, "Game", "NullContentDrawProbe", "TestScripts", TransilBehaviour)
{
    TRANSIL_METHOD(OnGUI);
}

}  // namespace

// A draw with null content says so and draws nothing: the style under the click does not take the mouse.
TEST_F(ImmediateGUIBindingsTest, DrawingAStyleWithNullContentIsLoggedAndDrawsNothing)
{
    AddScript(MakeObject("Drawer"), NullContentDrawProbe::StaticClass());
    // Captures the click and the repaint together, so the text checks below cover every event the
    // probe received.
    LogCapture log;
    QueueClick(kGUIEventMouseDown, 20, 20);
    GetPlayerGUIHooks().handleQueuedGUIEvents();
    EXPECT_FALSE(GetPlayerGUIHooks().guiMouseUsed());
    GetPlayerGUIHooks().clearGUIEventQueue();
    GetPlayerGUIHooks().repaintGUI();
    const std::string text = log.Stop();
    EXPECT_NE(text.find("Style.Draw may not be called with GUIContent that is null."), std::string::npos) << text;
    // The first message belongs to the style's Draw method. This second one comes from the binding
    // that reads the content, and its absence shows that Draw stopped before it got that far.
    EXPECT_EQ(text.find("GUIContent is null. Use GUIContent.none."), std::string::npos) << text;
    ASSERT_FALSE(g_GUIProbeTrace.empty());
    EXPECT_EQ(g_GUIProbeTrace.back(), "returned");
    EXPECT_EQ(GetImmediateGUIState()->nesting, 0);
}

namespace {

// Uses every MouseDown it gets, and records the type it then reads.
struct UseProbe : TransilBehaviour {
    TRANSIL_CLASS(UseProbe);
    void OnGUI()
    {
        Event* event = Event::get_current();
        // The layout and the release leave here, so the trace gets a line only for a press that
        // was used.
        if (event->get_type() != EventType::MouseDown)
            return;
        event->Use();
        // The type is read again from the same event after Use. The test expects 12 for it, which
        // shows that the change is visible at once within the handler.
        g_GUIProbeTrace.push_back(std::to_string(int(event->get_type())));
    }
};
TRANSIL_DEFINE_CLASS(UseProbe, "Game", "UseProbe", "TestScripts", TransilBehaviour) { TRANSIL_METHOD(OnGUI); }

}  // namespace

TEST_F(ImmediateGUIBindingsTest, AUsedClickLeavesTheQueueAndReadsUsed)
{
    AddScript(MakeObject("User"), UseProbe::StaticClass());
    QueueClick(kGUIEventMouseDown, 20, 20);
    QueueClick(kGUIEventMouseUp, 20, 20);
    GetPlayerGUIHooks().handleQueuedGUIEvents();
    ASSERT_EQ(g_GUIProbeTrace.size(), 1u);
    EXPECT_EQ(g_GUIProbeTrace[0], "12");
    // Only the unused release stays queued for script code.
    EXPECT_EQ(GetInputEventQueue()->Count(), 1);
    GetPlayerGUIHooks().clearGUIEventQueue();
    Event* loose = Transil::New<Event>();
    loose->Cleanup();
    // Using an event whose record is gone has to raise: there is no record left to mark.
    EXPECT_EQ(RaisedText([&] { loose->Use(); }), "System.NullReferenceException: GetRef");
}

TEST_F(ImmediateGUIBindingsTest, SkinsNameTheirStylesAndFindThemIgnoringCase)
{
    GUISkin* skin = ScriptableObject::CreateInstance<GUISkin>();
    ASSERT_NE(skin, nullptr);
    skin->set_name(Transil::String::New("Probe Skin"));
    // Every missing built-in style is made and named; lookups ignore letter case.
    skin->Apply();
    ASSERT_NE(skin->get_label(), nullptr);
    EXPECT_EQ(Transil::String::ToUtf8(skin->get_label()->get_name()), "label");
    EXPECT_EQ(Transil::String::ToUtf8(skin->get_horizontalScrollbarThumb()->get_name()), "horizontalscrollbarthumb");
    for (const char* name : {"label", "Label", "LABEL"})
        EXPECT_EQ(skin->FindStyle(Transil::String::New(name)), skin->get_label()) << name;

    // A custom style named Button takes the name over; the property keeps the built-in style.
    GUIStyle* custom = Transil::New<GUIStyle>();
    custom->set_name(Transil::String::New("Button"));
    // Slot 0 is left null on purpose, so the skin has to pass over an empty entry while it builds
    // its look-up.
    auto* customs = Transil::Array<GUIStyle*>::New(2);
    (*customs)[1] = custom;
    // Taken before the custom styles are set, so that the later checks can tell the two styles
    // apart by identity and not by name.
    GUIStyle* builtinButton = skin->get_button();
    skin->set_customStyles(customs);
    EXPECT_EQ(skin->FindStyle(Transil::String::New("button")), custom);
    EXPECT_EQ(skin->get_button(), builtinButton);
    EXPECT_EQ(Transil::String::ToUtf8(custom->get_name()), "Button");

    // An unknown name: a warning naming it, the skin and the event type, and the red error style.
    Event::Internal_MakeMasterEventCurrent();
    // The warning ends with the type of the current event, so an event has to be current and have
    // a known type before the look-up.
    static_cast<GUIEventRecord*>(Event::get_current()->m_Ptr)->m_Type = kGUIEventRepaint;
    LogCapture log;
    GUIStyle* error = skin->GetStyle(Transil::String::New("missing"));
    EXPECT_NE(log.Stop().find("Unable to find style 'missing' in skin 'Probe Skin' Repaint"), std::string::npos);
    // The shared error style is returned and not null, so a script that draws with the result
    // keeps working and the mistake is visible on screen.
    EXPECT_EQ(error, GUISkin::get_error());
    EXPECT_TRUE(error->get_stretchHeight());
    EXPECT_EQ(error->get_normal()->get_textColor().r, 1.0f);
    EXPECT_EQ(error->get_normal()->get_textColor().g, 0.0f);

    // Without a custom style array the skin says so and still works.
    LogCapture noCustoms;
    skin->set_customStyles(nullptr);
    EXPECT_NE(noCustoms.Stop().find("custom styles is null"), std::string::npos);
    // With the custom styles gone the name leads back to the built-in style, found here in
    // capitals. The look-up is therefore rebuilt when the array changes.
    EXPECT_EQ(skin->FindStyle(Transil::String::New("BUTTON")), builtinButton);
}

TEST_F(ImmediateGUIBindingsTest, ADestroyedSkinFindsNoStyleAndSaysSo)
{
    GUISkin* skin = ScriptableObject::CreateInstance<GUISkin>();
    skin->Apply();
    // Shows that the look-up works while the skin is alive, so the null below can only come from
    // its destruction. The script object itself can still be called afterwards.
    ASSERT_NE(skin->FindStyle(Transil::String::New("label")), nullptr);
    VexilEngine::Object::DestroyImmediate(skin);
    LogCapture log;
    EXPECT_EQ(skin->FindStyle(Transil::String::New("label")), nullptr);
    EXPECT_NE(log.Stop().find("GUISkin is NULL"), std::string::npos);
}

TEST_F(ImmediateGUIBindingsTest, TheCurrentSkinLabelsTheLayoutAndNeedsAPass)
{
    EXPECT_EQ(RaisedText([] { GUI::get_skin(); }),
              "System.ArgumentException: You can only call GUI functions from inside OnGUI.");
    GUISkin* skin = ScriptableObject::CreateInstance<GUISkin>();
    skin->Apply();
    GUIState& state = *GetImmediateGUIState();
    // Stands in for a running OnGUI, so that the functions that require one can be called
    // directly. It is taken back at the end; only EXPECT checks lie between, which don't leave the
    // test early.
    ++state.nesting;
    GUI::set_skin(skin);
    EXPECT_EQ(GUI::get_skin(), skin);
    EXPECT_EQ(GUISkin::current, skin);
    EXPECT_EQ(GUI::LabelStyle(), skin->get_label());
    // Without built-in resources there is no default skin to fall back on.
    GUI::set_skin(nullptr);
    EXPECT_EQ(GUI::get_skin(), nullptr);
    --state.nesting;
}

TEST_F(ImmediateGUIBindingsTest, AScrollGroupLaysItsContentOutUnconstrainedAndNotesItsBars)
{
    // Wider than its frame: the content keeps its minimum width, the group notes a horizontal bar, and its own
    // minimum never exceeds 32 unless one was given.
    GUIScrollGroup* wide = Transil::New<GUIScrollGroup>();
    wide->Add(FixedEntry(300, 0, 0));
    wide->CalcWidth();
    EXPECT_EQ(wide->calcMinWidth, 300.0f);
    // The content needs 300, but a scroll group may be narrower than what it holds. Its minimum is
    // cut to 32, and the measured 300 is kept apart in calcMinWidth for laying out the content.
    EXPECT_EQ(wide->minWidth, 32.0f);
    wide->SetHorizontal(0, 100);
    EXPECT_TRUE(wide->needsHorizontalScrollbar);
    EXPECT_EQ(wide->clientWidth, 300.0f);
    EXPECT_EQ(wide->rect.m_Width, 100.0f);
    EXPECT_EQ(wide->entries->get_Item(0)->rect.m_Width, 300.0f);
    // The bar's height joins the measured height; needed without its style, it is the caller's error.
    wide->allowVerticalScroll = false;
    // The horizontal bar is already known to be needed from SetHorizontal, but no style was given
    // for it, so measuring its height raises. Vertical scrolling was switched off to keep the
    // other bar out of this check.
    EXPECT_EQ(RaisedText([&] { wide->CalcHeight(); }).rfind("System.NullReferenceException", 0), 0u);
    wide->horizontalScrollbar = Transil::New<GUIStyle>();
    wide->horizontalScrollbar->Native().m_FixedHeight = 12.0f;
    wide->horizontalScrollbar->get_margin()->set_top(2);
    wide->CalcHeight();
    // The content is 10 high, the bar 12, and the bar's top margin adds 2.
    EXPECT_EQ(wide->minHeight, 24.0f);

    GUIScrollGroup* given = Transil::New<GUIScrollGroup>();
    given->Add(FixedEntry(300, 0, 0));
    given->minWidth = 50.0f;
    given->CalcWidth();
    // A minimum that was set before measuring wins over the limit of 32 and is not raised to the
    // 300 of the content.
    EXPECT_EQ(given->minWidth, 50.0f);

    // Taller than its frame: laid out again narrower, to leave room for the vertical bar, at its full height.
    GUIScrollGroup* tall = Transil::New<GUIScrollGroup>();
    for (int i = 0; i < 3; ++i)
        tall->Add(FixedEntry(40, 0, 0, true));
    tall->verticalScrollbar = Transil::New<GUIStyle>();
    tall->verticalScrollbar->Native().m_FixedWidth = 8.0f;
    tall->verticalScrollbar->get_margin()->set_left(2);
    tall->CalcWidth();
    tall->SetHorizontal(0, 100);
    EXPECT_EQ(tall->entries->get_Item(0)->rect.m_Width, 100.0f);
    tall->CalcHeight();
    tall->SetVertical(0, 20);
    // The three entries are 30 high in a frame of 20, so the vertical bar is needed. It takes its
    // width of 8 and its left margin of 2 from the 100, and the entries are laid out again at 90.
    // The group's own rectangle stays 100 wide.
    EXPECT_EQ(tall->clientWidth, 90.0f);
    EXPECT_EQ(tall->entries->get_Item(0)->rect.m_Width, 90.0f);
    EXPECT_EQ(tall->rect.m_Width, 100.0f);
    EXPECT_EQ(tall->rect.m_Height, 20.0f);
    EXPECT_EQ(tall->clientHeight, 30.0f);
    // Two entries of 10 come before it. The entries keep their full height instead of being
    // squeezed into the 20 pixels of the frame.
    EXPECT_EQ(tall->entries->get_Item(2)->rect.m_YMin, 20.0f);
}

namespace {
// Starts at a value that no window in these tests uses, so a window function that was not called
// can't pass for one.
int32_t g_WindowCalledWith = -1;
GUISkin* g_WindowSkinSeen = nullptr;
}  // namespace

TEST_F(ImmediateGUIBindingsTest, AWindowRunsInItsSkinAndForceRectSizesItsLayout)
{
    GUIState& state = *GetImmediateGUIState();
    ++state.nesting;
    Event::Internal_MakeMasterEventCurrent();
    static_cast<GUIEventRecord*>(Event::get_current()->m_Ptr)->m_Type = kGUIEventLayout;
    auto* body = Transil::NewDelegateFromLambda<WindowFunction>([](int32_t id) {
        g_WindowCalledWith = id;
        g_WindowSkinSeen = GUI::get_skin();
        // Gives the window's group something to measure: a fixed 30 by 20. The second call below
        // reads this width back as the group's maximum.
        GUILayoutUtility::GetRectOfSize(30, 20, GUIStyle::get_none(), nullptr);
    });
    GUISkin* windowSkin = ScriptableObject::CreateInstance<GUISkin>();
    windowSkin->Apply();
    // The fourth argument, 1, forces the rectangle, so the window's layout group takes the given
    // 120 by 80 and not the 30 by 20 its content measures.
    GUI::CallWindowDelegate(body, 5, windowSkin, 1, 120, 80, GUIStyle::get_none());
    EXPECT_EQ(g_WindowCalledWith, 5);
    EXPECT_EQ(g_WindowSkinSeen, windowSkin);
    EXPECT_EQ(GUI::get_skin(), nullptr);  // the skin before it is back
    // Layouts of windows are stored by window ID. The result can therefore be read after the call
    // has returned and the window is no longer the current one.
    GUILayoutGroup* forced = GUILayoutUtility::storedWindows->get_Item(5)->topLevel;
    EXPECT_EQ(forced->rect.m_Width, 120.0f);
    EXPECT_EQ(forced->rect.m_Height, 80.0f);
    EXPECT_TRUE(forced->userSpecifiedWidth);

    // Without forceRect the window's group gets no size options: its measured size is clamped to the zero
    // range it had before measuring (the window handling that would size it is not the GUI's).
    GUI::CallWindowDelegate(body, 6, windowSkin, 0, 120, 80, GUIStyle::get_none());
    GUILayoutGroup* free = GUILayoutUtility::storedWindows->get_Item(6)->topLevel;
    EXPECT_FALSE(free->userSpecifiedWidth);
    EXPECT_EQ(free->maxWidth, 30.0f);
    EXPECT_EQ(free->rect.m_Width, 0.0f);
    --state.nesting;
    // The nesting is back at 0, so the same call that worked above is now outside a pass and is
    // refused before the window function runs.
    EXPECT_EQ(RaisedText([&] { GUI::CallWindowDelegate(body, 7, windowSkin, 0, 1, 1, GUIStyle::get_none()); }),
              "System.ArgumentException: You can only call GUI functions from inside OnGUI.");
}

TEST_F(ImmediateGUIBindingsTest, AFlaggedWindowGroupIsSizedFromTheZeroWindowRectangleWithinItsMeasure)
{
    // The class's static data may not exist yet, as no GUI pass has run in this test.
    Transil::ClassOf<GUILayoutUtility>()->EnsureStaticInitialized();
    const Rect window = GUILayoutUtility::Internal_GetWindowRect(3);
    EXPECT_EQ(LayoutRectText(window), "0,0,0,0");
    GUILayoutGroup* group = Transil::New<GUILayoutGroup>();
    group->isWindow = true;
    group->windowID = 3;
    // A rectangle that differs from zero in every field, so the check below can tell that the
    // layout replaced it and didn't just leave it alone.
    group->rect.Set(40, 50, 60, 70);
    group->Add(Transil::New<GUILayoutEntry>(30.0f, 30.0f, 20.0f, 20.0f, GUIStyle::get_none(), nullptr));
    GUILayoutUtility::LayoutSingleGroup(group);
    // The window's zero rectangle, widened to what the group measures at least; moving it changes nothing.
    EXPECT_EQ(LayoutRectText(group->rect), "0,0,30,20");
    EXPECT_EQ(LayoutRectText(GUILayoutUtility::Internal_GetWindowRect(3)), "0,0,0,0");
}

TEST_F(ImmediateGUIBindingsTest, AStyledGroupUsesTheMouseInsideItsLeftAndTopEdgesOnlyAndEveryGroupClips)
{
    GUIState& state = *GetImmediateGUIState();
    ++state.nesting;
    Event::Internal_MakeMasterEventCurrent();
    GUIEventRecord& record = *static_cast<GUIEventRecord*>(Event::get_current()->m_Ptr);
    Rect rect;
    rect.m_XMin = 10;
    rect.m_YMin = 20;
    rect.m_Width = 100;
    rect.m_Height = 50;
    GUIStyle* styled = Transil::New<GUIStyle>();
    struct Case {
        float x, y;
        bool styledGroup;
        bool used;
    };
    // The rectangle covers x from 10 up to but not including 110, and y from 20 up to but not
    // including 70. So (10, 20) and (109, 69) are inside, while 110, 70 and 9 are outside. The
    // point (50, 40) is inside, but its group has no style, so the mouse stays free.
    const Case kCases[] = {{10, 20, true, true},  {109, 69, true, true},  {110, 30, true, false},
                           {50, 70, true, false}, {50, 40, false, false}, {9, 40, true, false}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::to_string(int(c.x)) + "," + std::to_string(int(c.y)));
        record.m_Type = kGUIEventMouseDown;
        // Written anew for each case, because the clip stack changes the position in this record
        // as groups open and close.
        record.m_MousePosition = Vector2f(c.x, c.y);
        record.m_Delta = Vector2f(0, 0);
        // Opens the outermost clip, as a pass would before calling a handler. That is why the
        // depth is 2 inside the group and 1 after it ends, and why the stack is cleared before the
        // next case.
        state.clips.BeginOnGUI(record);
        state.mouseUsed = false;
        if (c.styledGroup)
            GUI::BeginGroup(rect, GUIContent::none, styled);
        else
            GUI::BeginGroup(rect, GUIContent::none, GUIStyle::get_none());
        EXPECT_EQ(state.mouseUsed, c.used);
        // Inside, positions are the group's own.
        EXPECT_EQ(state.clips.Depth(), 2u);
        EXPECT_EQ(Event::get_current()->get_mousePosition().x, c.x - 10);
        GUI::EndGroup();
        EXPECT_EQ(state.clips.Depth(), 1u);
        state.clips.Clear();
    }
    --state.nesting;
}

}  // namespace VexilEngine
