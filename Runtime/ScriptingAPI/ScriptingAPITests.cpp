// The engine's script classes: the layouts the engine copies and reads at fixed offsets, the native values
// behind the curve and gradient wrappers, and the static helpers the engine calls by name.
#include "Runtime/ScriptingAPI/EngineObjects.h"
#include "Runtime/ScriptingAPI/EngineHelpers.h"
#include "Runtime/ScriptingAPI/GuiSupportClasses.h"
#include "Runtime/ScriptingAPI/InputClasses.h"
#include "Runtime/ScriptingAPI/NativeValueWrappers.h"
#include "Runtime/ScriptingAPI/ScriptAttributes.h"
#include "Runtime/ScriptingAPI/ScriptingAPI.h"
#include "Runtime/ScriptingAPI/TrackedReference.h"
#include "Runtime/ScriptingAPI/ValueTypes.h"
#include "Runtime/ScriptingAPI/YieldInstructions.h"
#include "Runtime/ScriptingAPI/TestSupport/RaisedText.h"
#include "Runtime/ScriptingAPI/TestSupport/ScriptClassesTest.h"

#include "Runtime/Foundation/AnimationCurve.h"
#include "Runtime/Foundation/Gradient.h"

#include "Platform/Transil/Delegate.h"
#include "Platform/Transil/Exception.h"
#include "Platform/Transil/Invoke.h"
#include "Platform/Transil/RuntimeApi.h"
#include "Platform/Transil/String.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

using Transil::Class;

namespace {

using TestSupport::RaisedText;

using ScriptingAPITest = TestSupport::ScriptClassesTest;

// Offsets include the 16-byte object header even for value types: the y of a Vector2 lies 4 bytes
// into the value and reads as 20. A name the class does not record gives -1, which matches none of
// the offsets the tests expect, so a missing field shows up as a failed comparison and not as a
// null dereference.
int FieldOffset(Class* klass, const char* name)
{
    // The lookup must reach fields of base classes too: the wrapper test asks Holder for
    // m_InstanceID, which Holder itself does not declare.
    Transil::Field* field = klass->FindField(name);
    return field != nullptr ? field->m_Offset : -1;
}

// A script class of the test that carries a serialized private field and the old name of another.
struct Holder : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(Holder);
    int32_t m_Hidden;
    float m_Speed;
};
TRANSIL_DEFINE_CLASS(Holder, "Game", "Holder", "TestScripts", VexilEngine::TransilBehaviour)
{
    // The field is private to scripts but carries SerializeField, the pair that marks a hidden
    // field as one to be saved. EngineWrappersStartWithInstanceIDAndNativePointer looks for the
    // attribute on this record.
    TRANSIL_FIELD(m_Hidden).Flags(Transil::kFieldPrivate).Attribute<VexilEngine::SerializeField>();
    // The record keeps the argument "speed"; the attribute object is built from it when
    // CreateAttribute is called.
    TRANSIL_FIELD(m_Speed).Attribute<VexilEngine::FormerlySerializedAsAttribute>("speed");
}

// A state machine behaviour of the game that overrides one callback.
struct EnteringBehaviour : VexilEngine::StateMachineBehaviour {
    TRANSIL_CLASS(EnteringBehaviour);
    // Recorded below under the name of the base's callback, which is how a virtual lookup on an
    // instance arrives here and not at the base's method.
    void OnStateEnter(VexilEngine::Animator*, VexilEngine::AnimatorStateInfo, int32_t layerIndex)
    {
        s_EnteredLayer = layerIndex;
    }
    // Starts at -1 so that a callback that did not run can be told from one that ran with layer 3,
    // the value the test passes.
    static inline int32_t s_EnteredLayer = -1;
};
TRANSIL_DEFINE_CLASS(EnteringBehaviour, "Game", "EnteringBehaviour", "TestScripts", VexilEngine::StateMachineBehaviour)
{
    TRANSIL_METHOD(OnStateEnter);
}

}  // namespace

// Size and last offset together pin a layout: a field added, widened or moved in front of the last
// one shifts at least one of the two numbers. Bounds, for example, is 24 bytes with its last
// vector 12 bytes in, so m_Extents is expected at 16 + 12 = 28.
TEST_F(ScriptingAPITest, ValueTypesKeepTheEngineLayout)
{
    struct Case {
        const char* name;
        int valueSize;
        const char* lastField;
        int lastOffset;  // counted with the 16-byte header, as the serializer sees it
    };
    // The sizes leave the header out while the offsets count it. Vector3 has 12 bytes and its z
    // starts at 16 + 8 = 24; Color32 packs four single bytes, so its a sits at 16 + 3 = 19.
    const Case kCases[] = {
        {"Vector2", 8, "y", 20},
        {"Vector3", 12, "z", 24},
        {"Vector4", 16, "w", 28},
        {"Rect", 16, "m_Height", 28},
        {"Quaternion", 16, "w", 28},
        {"Matrix4x4", 64, "m33", 76},
        {"Bounds", 24, "m_Extents", 28},
        {"Color", 16, "a", 28},
        {"Color32", 4, "a", 19},
        {"LayerMask", 4, "m_Mask", 16},
        {"Keyframe", 16, "m_OutTangent", 28},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Class* klass = Transil::FindClass("VexilEngine", c.name);
        // An ASSERT leaves the whole test, so the cases after a class that is not found are not
        // run; going on would dereference the null class.
        ASSERT_NE(klass, nullptr);
        // Sets the class up first, so that the results do not depend on whether an earlier test
        // has already used it.
        klass->EnsureSetup();
        EXPECT_TRUE(klass->IsValueType());
        EXPECT_EQ(klass->ValueSize(), c.valueSize);
        EXPECT_EQ(FieldOffset(klass, c.lastField), c.lastOffset);
    }
    // Column-major: element (row 1, column 0) follows (0, 0).
    EXPECT_EQ(FieldOffset(VexilEngine::Matrix4x4::StaticClass(), "m10"), 16 + 4);
    // One column is four floats, 16 bytes, so m01 begins at 16 + 16 = 32. A row-major matrix would
    // have it at 20, where m10 belongs here.
    EXPECT_EQ(FieldOffset(VexilEngine::Matrix4x4::StaticClass(), "m01"), 16 + 16);
}

// The ID and the native pointer have to stay at the same offsets whatever class derives from
// Object, so that code holding just an Object can read them. The loop therefore takes engine
// classes and a script class of the test.
TEST_F(ScriptingAPITest, EngineWrappersStartWithInstanceIDAndNativePointer)
{
    for (Class* klass : {VexilEngine::Object::StaticClass(), VexilEngine::TransilBehaviour::StaticClass(),
                         VexilEngine::ScriptableObject::StaticClass(), Holder::StaticClass()}) {
        SCOPED_TRACE(klass->Name());
        EXPECT_EQ(FieldOffset(klass, "m_InstanceID"), 16);
        EXPECT_EQ(FieldOffset(klass, "m_CachedPtr"), 24);
    }
    // The 8-byte pointer at 24 ends at 32. Holder's first own field starting right there proves
    // that the classes between Object and Holder add no instance data of their own.
    EXPECT_EQ(FieldOffset(Holder::StaticClass(), "m_Hidden"), 32);
    EXPECT_TRUE(Holder::StaticClass()->IsSubclassOf(VexilEngine::Component::StaticClass()));
    EXPECT_TRUE(
        VexilEngine::StateMachineBehaviour::StaticClass()->IsSubclassOf(VexilEngine::ScriptableObject::StaticClass()));
    // Null once the native object is gone.
    Transil::Ref<VexilEngine::Object> wrapper = Transil::New<VexilEngine::Object>();
    // New did return an object, yet the comparison gives true: Ref looks at the native object
    // behind the wrapper, and nothing native was attached to this one.
    EXPECT_TRUE(wrapper == nullptr);

    EXPECT_TRUE(Holder::StaticClass()->FindField("m_Hidden")->HasAttribute(VexilEngine::SerializeField::StaticClass()));
    // The checked at() makes a missing attribute fail the test with an exception, where plain
    // indexing would read past the end of an empty list.
    const Transil::AttributeRecord& old = Holder::StaticClass()->FindField("m_Speed")->m_Attributes.at(0);
    // The cast is unchecked and relies on m_Speed carrying FormerlySerializedAs as its first
    // attribute.
    auto* attribute = static_cast<VexilEngine::FormerlySerializedAsAttribute*>(Class::CreateAttribute(old));
    ASSERT_NE(attribute, nullptr);
    EXPECT_EQ(Transil::String::ToUtf8(attribute->m_oldName), "speed");
    // In these three classes the value follows the header directly, so it is expected at 16 with
    // no base fields in front of it.
    EXPECT_EQ(FieldOffset(VexilEngine::WaitForSeconds::StaticClass(), "m_Seconds"), 16);
    EXPECT_EQ(FieldOffset(VexilEngine::Coroutine::StaticClass(), "m_Ptr"), 16);
    EXPECT_EQ(FieldOffset(VexilEngine::AsyncOperation::StaticClass(), "m_Ptr"), 16);
}

// The curve wrapper makes and frees its curve through its Init and Cleanup calls (AnimationBindingsTests.cpp).
TEST_F(ScriptingAPITest, GradientWrappersOwnANativeValue)
{
    // Constructing the wrapper already makes the native gradient, so the pointer is set before any
    // script touches it.
    VexilEngine::Gradient* gradient = Transil::New<VexilEngine::Gradient>();
    ASSERT_NE(gradient->m_Ptr, nullptr);
    EXPECT_EQ(FieldOffset(VexilEngine::Gradient::StaticClass(), "m_Ptr"), 16);
    // Called by hand so the test need not wait for the collector. Finalize also clears m_Ptr,
    // which keeps a later run of the finalizer from seeing a pointer to a value already freed.
    gradient->Finalize();
    EXPECT_EQ(gradient->m_Ptr, nullptr);
    // The collector can free the native value only if the class has a finalizer on record; the
    // direct call above would work without one.
    EXPECT_NE(VexilEngine::Gradient::StaticClass()->FinalizerFunction(), nullptr);
}

// Needs an exception that was really thrown, since a merely constructed one has an empty trace.
// Asking InvokeStatic for a method that Object does not have supplies one, with InvokeStatic
// itself on the stack.
TEST_F(ScriptingAPITest, StackTraceUtilityDescribesExceptions)
{
    Transil::Object* thrown = nullptr;
    Transil::Method* thrower = VexilEngine::SetupCoroutine::StaticClass()->FindMethod("InvokeStatic");
    Transil::String* name = Transil::String::New("NoSuchMethod");
    Transil::Object* type = VexilEngine::Object::StaticClass()->TypeObject();
    void* arguments[] = {type, name, nullptr};
    // Invoke hands a script exception back through its last argument, so the failure arrives in
    // thrown and does not leave the test as a C++ exception.
    Transil::Invoke(thrower, nullptr, arguments, &thrown);
    ASSERT_NE(thrown, nullptr);

    Transil::String* message = nullptr;
    Transil::String* trace = nullptr;
    // The last two parameters are passed by reference, so the array holds the addresses of the
    // locals; the exception is an object and goes in as its own pointer.
    void* extractArguments[] = {thrown, &message, &trace};
    Transil::Object* failure = nullptr;
    Transil::Invoke(VexilEngine::StackTraceUtility::StaticClass()->FindMethod("ExtractStringFromExceptionInternal"),
                    nullptr, extractArguments, &failure);
    // A separate variable takes any failure of the extraction, which keeps it apart from the
    // exception being described.
    ASSERT_EQ(failure, nullptr);
    EXPECT_NE(Transil::String::ToUtf8(message).find("MissingMethodException"), std::string::npos);
    EXPECT_NE(Transil::String::ToUtf8(message).find("VexilEngine.Object.NoSuchMethod"), std::string::npos);
    // Trace lines join class and method with a colon, whereas the message above joins them with a
    // dot.
    EXPECT_NE(Transil::String::ToUtf8(trace).find("SetupCoroutine:InvokeStatic"), std::string::npos);
}

TEST_F(ScriptingAPITest, SetupCoroutineCallsMembersByName)
{
    VexilEngine::WaitForSeconds* wait = Transil::New<VexilEngine::WaitForSeconds>(0.5f);
    EXPECT_EQ(wait->m_Seconds, 0.5f);
    VexilEngine::Gradient* gradient = Transil::New<VexilEngine::Gradient>();
    // An instance method without argument: the object's own ToString through its record.
    Transil::Object* result =
        VexilEngine::SetupCoroutine::InvokeMember(gradient, Transil::String::New("ToString"), nullptr);
    // The result comes back as a plain object and is cast without a check, which holds because
    // ToString returns a string.
    EXPECT_EQ(Transil::String::ToUtf8(static_cast<Transil::String*>(result)), "VexilEngine.Gradient");
    // InvokeMember is called straight from C++ here, without Invoke around it, so the missing
    // member surfaces as a C++ ScriptException.
    EXPECT_THROW(VexilEngine::SetupCoroutine::InvokeMember(gradient, Transil::String::New("Missing"), nullptr),
                 Transil::ScriptException);
    // Frees the native gradient now and does not leave it to the collector.
    gradient->Finalize();
}

namespace {

// Gives a null string a visible text, so that a failed comparison prints "(null)" and does not
// dereference null.
std::string Utf8(Transil::String* text) { return text != nullptr ? Transil::String::ToUtf8(text) : "(null)"; }

}  // namespace

TEST_F(ScriptingAPITest, ExceptionTextNamesTheInnermostAndTracesEachWrapper)
{
    using VexilEngine::StackTraceUtility;
    auto* inner = Transil::New<Transil::ArgumentException>();
    inner->CtorMessage(Transil::String::New("inner"));
    auto* outer = Transil::New<Transil::InvalidOperationException>();
    // Makes inner the cause of outer, the chain that the extraction walks down to its innermost
    // exception.
    outer->CtorMessageInner(Transil::String::New("outer"), inner);
    Transil::String* message = nullptr;
    Transil::String* trace = nullptr;
    StackTraceUtility::ExtractStringFromExceptionInternal(outer, message, trace);
    // The message is taken from the innermost exception alone; the text of the outer one goes into
    // the trace as a "Rethrow as" line.
    EXPECT_EQ(Utf8(message), "ArgumentException: inner");
    // Neither was thrown, so their own traces are empty: the inner one, then the wrapper's line and trace.
    EXPECT_EQ(Utf8(trace).rfind("\nRethrow as InvalidOperationException: outer\n\n", 0), 0u) << Utf8(trace);

    auto* blank = Transil::New<VexilEngine::VexilException>();
    // A message made of blanks counts as none: the result is the bare class name, without the
    // colon that would otherwise follow it.
    blank->CtorMessage(Transil::String::New("   "));
    StackTraceUtility::ExtractStringFromExceptionInternal(blank, message, trace);
    EXPECT_EQ(Utf8(message), "VexilException");
    // Here the two parts come back as one text, the message, a line break and then the trace.
    // Searching backwards from position 0 can match only at the start, so this tests the beginning
    // and leaves the trace open.
    EXPECT_EQ(Utf8(StackTraceUtility::ExtractStringFromException(blank)).rfind("VexilException\n", 0), 0u);

    EXPECT_EQ(RaisedText([&] { StackTraceUtility::ExtractStringFromExceptionInternal(nullptr, message, trace); }),
              "System.ArgumentException: ExtractStringFromExceptionInternal called with null exception");
    // A string is accepted by the compiler because the parameter is a plain object, so the wrong
    // class has to be refused at run time.
    EXPECT_EQ(RaisedText([&] {
                  StackTraceUtility::ExtractStringFromExceptionInternal(Transil::String::New("x"), message, trace);
              }),
              "System.ArgumentException: ExtractStringFromExceptionInternal called with an exceptoin that was not of "
              "type System.Exception");
    // The argument is expected to be a string; another class must fail as a script cast error.
    // Only the start of the text is compared, which leaves the names of the two classes open.
    EXPECT_EQ(RaisedText([] {
                  StackTraceUtility::IsSystemStacktraceType(Transil::New<VexilEngine::Object>());
              }).rfind("System.InvalidCastException", 0),
              0u);

    // The default constructor fills in both the message and the result code, so an exception
    // raised without a text still says something.
    auto* plain = Transil::New<VexilEngine::VexilException>();
    plain->CtorDefault();
    EXPECT_EQ(Utf8(plain->m_Message), "A Vexil Runtime error occurred!");
    EXPECT_EQ(plain->m_HResult, -2147467261);
}

// Each case feeds one raw trace through PostprocessStacktrace. The output ends every kept line
// with a line break, even when the input's last line had none.
TEST_F(ScriptingAPITest, PostprocessingCleansRawTraceLines)
{
    using VexilEngine::StackTraceUtility;
    struct Case {
        const char* raw;
        bool strip;
        const char* cleaned;
    };
    // The first case shows the usual rewriting: the leading "at " and the bracketed offset go, and
    // " in /src/Player.cs:42" becomes " (at /src/Player.cs:42)". An unknown file name leaves no
    // location at all, and blank, wrapper and unmanaged lines vanish. With stripping on, the
    // RenderGameViewCameras line ends the trace, so Game.C:D after it is lost too. Backslashes in
    // a path come out as forward slashes.
    const Case kCases[] = {
        {"at Game.Player:Jump () [0x0001a] in /src/Player.cs:42", false,
         "Game.Player:Jump () (at /src/Player.cs:42)\n"},
        {"Game.Player:Jump ()  in <filename unknown>:0", false, "Game.Player:Jump ()\n"},
        {"  \n(wrapper managed-to-native) Game.X:Y ()\nin (unmanaged) foo\nGame.A:B ()\n", false, "Game.A:B ()\n"},
        // Stripping: of two engine lines in a row the first goes, the second is cut before " (at".
        {"VexilEngine.A:B () (at x.cs:1)\nVexilEngine.C:D () (at y.cs:2)\nGame.E:F ()", true,
         "VexilEngine.C:D ()\nGame.E:F ()\n"},
        {"VexilEngine.A:B () (at x.cs:1)\nVexilEngine.C:D () (at y.cs:2)\nGame.E:F ()", false,
         "VexilEngine.A:B () (at x.cs:1)\nVexilEngine.C:D () (at y.cs:2)\nGame.E:F ()\n"},
        {"[0x00000]\nGame.A:B ()\nVexilEditor.EditorGUIUtility:RenderGameViewCameras ()\nGame.C:D ()", true,
         "Game.A:B ()\n"},
        {"at Game.A:B ()  in C:\\proj\\A.cs:3", false, "Game.A:B () (at C:/proj/A.cs:3)\n"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.raw);
        EXPECT_EQ(Utf8(StackTraceUtility::PostprocessStacktrace(Transil::String::New(c.raw), c.strip)), c.cleaned);
    }
    // A null trace is allowed and gives an empty text, so callers need no check of their own.
    EXPECT_EQ(Utf8(StackTraceUtility::PostprocessStacktrace(nullptr, true)), "");
    // The project folder comes off file names.
    StackTraceUtility::SetProjectFolder(Transil::String::New("/work/proj/"));
    // The folder was set with its closing slash, so what remains of /work/proj/Assets/A.cs is the
    // relative path Assets/A.cs with no slash in front.
    EXPECT_EQ(Utf8(StackTraceUtility::PostprocessStacktrace(
                  Transil::String::New("at Game.A:B ()  in /work/proj/Assets/A.cs:3"), false)),
              "Game.A:B () (at Assets/A.cs:3)\n");
    // The folder belongs to the class and not to an object, so it would outlive this test and
    // shorten paths in later ones.
    StackTraceUtility::SetProjectFolder(Transil::String::New(""));
}

TEST_F(ScriptingAPITest, SmallClassesCompareAndPrintAsDeclared)
{
    using VexilEngine::TrackedReference;
    auto* empty = Transil::New<TrackedReference>();
    auto* live = Transil::New<TrackedReference>();
    auto* same = Transil::New<TrackedReference>();
    // Any address will do as the native pointer here: the comparisons look at m_Ptr as a value,
    // and a local variable gives two wrappers one shared address.
    int record = 0;
    live->m_Ptr = &record;
    same->m_Ptr = &record;
    EXPECT_TRUE(TrackedReference::op_Equality(empty, nullptr));  // a null pointer counts as null
    EXPECT_TRUE(TrackedReference::op_Equality(nullptr, empty));
    EXPECT_FALSE(TrackedReference::op_Implicit(empty));
    EXPECT_TRUE(TrackedReference::op_Implicit(live));
    EXPECT_TRUE(TrackedReference::op_Equality(live, same));
    EXPECT_FALSE(TrackedReference::op_Inequality(live, same));
    // EqualsImpl takes any object, unlike the typed operators, and must agree with them for two
    // wrappers of one pointer.
    EXPECT_TRUE(live->EqualsImpl(same));
    EXPECT_FALSE(live->EqualsImpl(Transil::String::New("x")));  // another class compares as null
    // The string turns into null in the conversion, and an empty wrapper equals null, so the
    // answer is true. The same string against live gives false because live has a pointer.
    EXPECT_TRUE(empty->EqualsImpl(Transil::String::New("x")));

    using VexilEngine::DefaultValueAttribute;
    // A null value still makes an attribute object; it stands for an attribute whose default is
    // null, which is not the same as the text "0".
    auto makeDefault = [](const char* value) {
        auto* attribute = Transil::New<DefaultValueAttribute>(value != nullptr ? Transil::String::New(value) : nullptr);
        return attribute;
    };
    EXPECT_TRUE(makeDefault(nullptr)->EqualsImpl(makeDefault(nullptr)));
    EXPECT_FALSE(makeDefault(nullptr)->EqualsImpl(makeDefault("0")));
    // The null value is tried on both sides, since comparing through the left value would
    // dereference null in one of the two orders.
    EXPECT_FALSE(makeDefault("0")->EqualsImpl(makeDefault(nullptr)));
    EXPECT_TRUE(makeDefault("0")->EqualsImpl(makeDefault("0")));
    // An attribute holding "0" does not equal the string "0": the other side has to be an
    // attribute as well.
    EXPECT_FALSE(makeDefault("0")->EqualsImpl(Transil::String::New("0")));
    // The hash is that of the value. It matches the hash of a second, separate string "7", so it
    // depends on content and equal attributes hash alike.
    EXPECT_EQ(makeDefault("7")->GetHashCodeImpl(), Transil::ObjectGetHashCode(Transil::String::New("7")));

    // NewObject allocates without running a constructor, so the test can pick the one that takes a
    // rule and call it itself.
    auto* rule = Transil::NewObject(VexilEngine::TypeInferenceRuleAttribute::StaticClass());
    auto* typed = static_cast<VexilEngine::TypeInferenceRuleAttribute*>(rule);
    typed->CtorRules(VexilEngine::TypeInferenceRules::ArrayOfTypeReferencedByFirstArgument);
    // The rule is kept as the enum value's name, so ToString gives readable text and not a number.
    EXPECT_EQ(Utf8(typed->ToStringImpl()), "ArrayOfTypeReferencedByFirstArgument");
    EXPECT_EQ(Transil::New<VexilEngine::TRANSILStructAlignmentAttribute>()->Align, 1);
}

TEST_F(ScriptingAPITest, GuiStateAndAnimatorClassesAreFoundByNameAndLaidOutAsDeclared)
{
    // The GUI's stack: the runtime's non-generic stack under its own name, used through the base's records.
    Class* genericStack = Transil::FindClass("VexilEngineInternal", "GenericStack");
    ASSERT_NE(genericStack, nullptr);
    EXPECT_EQ(genericStack->Parent(), Transil::FindClass("System.Collections", "Stack"));
    Transil::Object* exception = nullptr;
    Transil::Object* stack = Transil::NewObject(genericStack);
    // The new stack is unusable until its constructor has run; NewObject alone leaves its fields
    // as allocated.
    Transil::RunDefaultConstructor(stack, &exception);
    ASSERT_EQ(exception, nullptr);
    Transil::Object* group = Transil::String::New("group");
    void* arguments[] = {group};
    // Methods are found by name and number of arguments, and the method comes from GenericStack
    // although Push is written in its base, so this also proves that the lookup climbs to the
    // parent.
    Transil::Invoke(genericStack->FindMethod("Push", 1), stack, arguments, &exception);
    ASSERT_EQ(exception, nullptr);
    // Compares pointers: Peek must return the very object that was pushed, not an equal string.
    EXPECT_EQ(Transil::Invoke(genericStack->FindMethod("Peek", 0), stack, nullptr, &exception), group);

    struct FieldCase {
        Class* klass;
        const char* name;
        int offset;
    };
    Class* slider = Transil::FindClass("VexilEngine", "SliderState");
    Class* dialog = Transil::FindClass("VexilEngine", "UserAuthorizationDialog");
    ASSERT_NE(slider, nullptr);
    ASSERT_NE(dialog, nullptr);
    // SliderState packs its fields behind the header: 16, then 4 bytes on to 20, then 24. The
    // dialog's offsets are computed from the C++ sizes, because its fields follow those of its
    // base; the icon comes directly after the rectangle.
    const FieldCase kFields[] = {
        {slider, "dragStartPos", 16},
        {slider, "dragStartValue", 20},
        {slider, "isDragging", 24},
        {dialog, "windowRect", int(sizeof(VexilEngine::TransilBehaviour))},
        {dialog, "warningIcon", int(sizeof(VexilEngine::TransilBehaviour) + sizeof(VexilEngine::Rect))},
    };
    for (const FieldCase& c : kFields)
        EXPECT_EQ(FieldOffset(c.klass, c.name), c.offset) << c.name;
    // An unrecorded range is a stretch of the object that no record explains, so an empty list
    // shows that no field was forgotten.
    for (Class* klass : {slider, dialog, genericStack})
        EXPECT_TRUE(klass->UnrecordedRanges().empty()) << klass->Name();
    EXPECT_TRUE(dialog->IsSubclassOf(VexilEngine::TransilBehaviour::StaticClass()));
    // Messages are looked up by name with no arguments, so a renamed method or an added parameter
    // would make them unreachable.
    for (const char* message : {"Start", "OnGUI", "DoUserAuthorizationDialog"})
        EXPECT_NE(dialog->FindMethod(message, 0), nullptr) << message;

    // The state machine callbacks: virtual, in their order, reached in a script class that overrides one and
    // doing nothing where none does.
    Class* behaviour = VexilEngine::StateMachineBehaviour::StaticClass();
    const char* const kCallbacks[] = {"OnStateEnter", "OnStateUpdate",       "OnStateExit",       "OnStateMove",
                                      "OnStateIK",    "OnStateMachineEnter", "OnStateMachineExit"};
    std::vector<std::string> virtuals;
    // Keeps the order in which the class lists its methods and skips the ones that are not
    // virtual. The comparison below thus fails on a swapped, missing or additional callback.
    for (const Transil::Method* method : behaviour->Methods())
        if (method->IsVirtual())
            virtuals.push_back(method->m_Name);
    EXPECT_EQ(virtuals, std::vector<std::string>(std::begin(kCallbacks), std::end(kCallbacks)));
    Transil::Object* entering = Transil::NewObject(EnteringBehaviour::StaticClass());
    int32_t layer = 3;
    VexilEngine::AnimatorStateInfo state{};
    // The animator is a reference and goes in as null itself, while the state and the layer are
    // values and go in by address.
    void* enterArguments[] = {nullptr, &state, &layer};
    const Transil::Method* enter = behaviour->FindMethod("OnStateEnter", 3);
    // GetVirtualMethod turns the base's callback into the one that the object's class provides.
    // Invoking enter directly would run the base's method and leave s_EnteredLayer at -1.
    Transil::Invoke(Transil::GetVirtualMethod(entering, enter), entering, enterArguments, &exception);
    EXPECT_EQ(exception, nullptr);
    EXPECT_EQ(EnteringBehaviour::s_EnteredLayer, 3);
    const Transil::Method* exit = behaviour->FindMethod("OnStateExit", 3);
    // EnteringBehaviour does not override OnStateExit, so the lookup returns the base's own
    // method.
    EXPECT_EQ(Transil::GetVirtualMethod(entering, exit), exit);
}

TEST_F(ScriptingAPITest, KeyCodesSpacesAndTheLayoutMembersThePackagesCall)
{
    // Key codes print by the names the input settings use for them; the spaces by theirs.
    struct Named {
        Class* klass;
        int64_t value;
        const char* name;
    };
    // The joystick entries check the spacing of the codes: each stick has 20 buttons starting at
    // 350, so button 19 of stick 11 is 350 + 10 * 20 + 19 = 569. Anchors checks a combined flag:
    // 3840 is 256 + 512 + 1024 + 2048, four bits that must print as one name.
    const Named kNames[] = {
        {Transil::ClassOf<VexilEngine::KeyCode>(), 0, "None"},
        {Transil::ClassOf<VexilEngine::KeyCode>(), 27, "Escape"},
        {Transil::ClassOf<VexilEngine::KeyCode>(), 97, "A"},
        {Transil::ClassOf<VexilEngine::KeyCode>(), 271, "KeypadEnter"},
        {Transil::ClassOf<VexilEngine::KeyCode>(), 296, "F15"},
        {Transil::ClassOf<VexilEngine::KeyCode>(), 325, "Mouse2"},
        {Transil::ClassOf<VexilEngine::KeyCode>(), 330, "JoystickButton0"},
        {Transil::ClassOf<VexilEngine::KeyCode>(), 350, "Joystick1Button0"},
        {Transil::ClassOf<VexilEngine::KeyCode>(), 569, "Joystick11Button19"},
        {Transil::ClassOf<VexilEngine::Space>(), 0, "World"},
        {Transil::ClassOf<VexilEngine::Space>(), 1, "Self"},
        {Transil::ClassOf<VexilEngine::DrivenTransformProperties>(), 3840, "Anchors"},
    };
    // "G" is the general format, which prints the name of a value; the 1 is the length of that
    // format text.
    for (const Named& n : kNames)
        EXPECT_EQ(Transil::String::ToUtf8(Transil::EnumToString(n.klass, n.value, u"G", 1)), n.name) << n.value;

    // A null argument raises with the caller's message; a wrapper without its engine object passes.
    auto* message = Transil::String::New("nothing to copy");
    EXPECT_EQ(RaisedText([&] { VexilEngine::Object::CheckNullArgument(nullptr, message); }),
              "System.ArgumentException: nothing to copy");
    Transil::Object* unbound = Transil::NewObject(VexilEngine::GameObject::StaticClass());
    // The check looks at the reference alone. A wrapper without a native object, which a Ref would
    // treat as null, therefore raises nothing, and RaisedText returns an empty text.
    EXPECT_EQ(RaisedText([&] { VexilEngine::Object::CheckNullArgument(unbound, message); }), "");

    // The re-apply event: handlers combine in order, removal takes one out, and the send reaches what is left.
    using VexilEngine::RectTransform;
    // Static so that the lambdas can write to it without capturing anything. It keeps its content
    // between runs of the test in one process, hence the clear that follows.
    static std::vector<std::string> s_Sent;
    s_Sent.clear();
    auto* first = Transil::NewDelegateFromLambda<VexilEngine::ReapplyDrivenProperties>(
        [](RectTransform* driven) { s_Sent.push_back(driven != nullptr ? "first" : "first null"); });
    auto* second = Transil::NewDelegateFromLambda<VexilEngine::ReapplyDrivenProperties>(
        [](RectTransform*) { s_Sent.push_back("second"); });
    RectTransform::SendReapplyDrivenProperties(nullptr);  // nothing added yet
    RectTransform::add_reapplyDrivenProperties(first);
    RectTransform::add_reapplyDrivenProperties(second);
    RectTransform::SendReapplyDrivenProperties(nullptr);
    // Removal is given the same delegate object that was added; second stays and is reached by the
    // next send.
    RectTransform::remove_reapplyDrivenProperties(first);
    RectTransform::SendReapplyDrivenProperties(nullptr);
    RectTransform::remove_reapplyDrivenProperties(second);
    // With the last handler gone the event is null again, the same state in which the very first
    // send had to do nothing.
    EXPECT_EQ(RectTransform::reapplyDrivenProperties, nullptr);
    // The send before any handler adds nothing, the one with both adds "first null" and "second",
    // and the one after the removal adds "second". "first null" also shows that the null argument
    // reaches the handler unchanged.
    EXPECT_EQ(s_Sent, (std::vector<std::string>{"first null", "second", "second"}));
    Class* tracker = VexilEngine::DrivenRectTransformTracker::StaticClass();
    EXPECT_TRUE(tracker->IsValueType());
    EXPECT_NE(tracker->FindMethod("Add", 3), nullptr);
    EXPECT_NE(tracker->FindMethod("Clear", 0), nullptr);
    // Every byte of the new records is a recorded field or a declared native one.
    for (Class* klass : {tracker, Transil::ClassOf<VexilEngine::KeyCode>(), Transil::ClassOf<VexilEngine::Space>(),
                         Transil::ClassOf<VexilEngine::DrivenTransformProperties>(),
                         VexilEngine::ReapplyDrivenProperties::StaticClass()}) {
        klass->EnsureSetup();
        // Comparing with an empty list makes a failure print the ranges themselves, which says
        // where the missing record is.
        EXPECT_EQ(klass->UnrecordedRanges(), std::vector<std::string>{}) << klass->FullName();
    }
}
