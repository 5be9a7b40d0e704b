/*
 * Checks numbering, registration, inheritance and sending against a small set of test classes
 * whose handlers do nothing but log their calls. The fixture builds a fresh class registry and
 * numbers the messages before each test; a test then registers handlers, calls
 * BuildMessageHandlerTable and compares the table's answers with the call log. The log and the
 * answer of the can-handle callback are file-level variables, reset in SetUp. The last two tests
 * need no class registry and run without the fixture.
 */
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/ObjectClassImplementation.h"
#include "Runtime/Objects/TestSupport/ObjectTestSupport.h"

#include <string>
#include <vector>

namespace MessageHandlerTestsFile {

using namespace ObjectTest;

namespace MessageTest {
// The renderer and its two derived classes cover inheritance; kPlainID is the highest ID
// registered, which the class count checked in RegistrationsAfterTheBuildChangeNothing depends on.
constexpr int kRendererID = 280;
constexpr int kMeshRendererID = 281;     // derives from the renderer, adds nothing of its own
constexpr int kSkinnedRendererID = 282;  // derives from the renderer, handles "OnBecameVisible" itself
constexpr int kPlainID = 283;            // handles nothing
constexpr int kScriptBehaviourID = 114;  // default handler only

// The second argument is the base class, and this chain is what the build walks when it merges
// inherited handlers.
OBJECT_TEST_PLAIN_CLASS(StandInRenderer, Object)
OBJECT_TEST_PLAIN_CLASS(StandInMeshRenderer, StandInRenderer)
OBJECT_TEST_PLAIN_CLASS(StandInSkinnedRenderer, StandInRenderer)
OBJECT_TEST_PLAIN_CLASS(StandInPlain, Object)
OBJECT_TEST_PLAIN_CLASS(StandInScriptBehaviour, Object)
VEXIL_IMPLEMENT_OBJECT_CLASS(StandInRenderer, kRendererID, false)
VEXIL_IMPLEMENT_OBJECT_CLASS(StandInMeshRenderer, kMeshRendererID, false)
VEXIL_IMPLEMENT_OBJECT_CLASS(StandInSkinnedRenderer, kSkinnedRendererID, false)
VEXIL_IMPLEMENT_OBJECT_CLASS(StandInPlain, kPlainID, false)
VEXIL_IMPLEMENT_OBJECT_CLASS(StandInScriptBehaviour, kScriptBehaviourID, false)
}  // namespace MessageTest
using namespace MessageTest;

namespace {

// One entry per callback run, in call order, so a test can check which function ran, how often and
// with what arguments.
struct Call {
    std::string handler;
    Object* receiver;
    int messageIndex;
    // The type tag alone is kept, since the data is passed by reference and belongs to the sender.
    SInt32 dataType;
};
std::vector<Call> s_Calls;
// What ScriptCanHandle returns next; tests flip it to show that the callback's answer is what
// comes back.
bool s_CanHandleAnswer = true;

// The label names the function, not the class it is registered for: some tests register this one
// for the plain or the script class.
void RendererHandler(Object* r, int m, MessageData& d) { s_Calls.push_back({"renderer", r, m, d.type}); }
void SkinnedHandler(Object* r, int m, MessageData& d) { s_Calls.push_back({"skinned", r, m, d.type}); }
void ScriptHandler(Object* r, int m, MessageData& d) { s_Calls.push_back({"script", r, m, d.type}); }
bool ScriptCanHandle(Object* r, int m, MessageData& d)
{
    // Logged before answering, so a refusal also leaves a trace and the tests can count how often
    // the receiver was asked.
    s_Calls.push_back({"can-handle", r, m, d.type});
    return s_CanHandleAnswer;
}

class MessageHandlers : public ObjectSystemTest {
protected:
    void SetUp() override
    {
        ObjectSystemTest::SetUp();
        // The callbacks are set before InitializeClassRegistry, so that the classes are known when
        // the registry is built.
        SetClassLifecycleCallbacks(kRendererID, &StandInRenderer::RegisterClass, nullptr, nullptr, nullptr);
        SetClassLifecycleCallbacks(kMeshRendererID, &StandInMeshRenderer::RegisterClass, nullptr, nullptr, nullptr);
        SetClassLifecycleCallbacks(kSkinnedRendererID, &StandInSkinnedRenderer::RegisterClass, nullptr, nullptr,
                                   nullptr);
        SetClassLifecycleCallbacks(kPlainID, &StandInPlain::RegisterClass, nullptr, nullptr, nullptr);
        SetClassLifecycleCallbacks(kScriptBehaviourID, &StandInScriptBehaviour::RegisterClass, nullptr, nullptr,
                                   nullptr);
        InitializeClassRegistry();
        // Comes after the registry and before any registration: a handler for a message without a
        // number would be dropped without a word.
        InitializeMessageHandlers();
        s_Calls.clear();
        s_CanHandleAnswer = true;
    }
    void TearDown() override
    {
        // Frees the table while the base fixture's state is still up, the reverse of the order in
        // SetUp.
        CleanupMessageHandlerTable();
        ObjectSystemTest::TearDown();
    }
    // Fetches the pointer on each call, because some tests call InitializeMessageHandlers again
    // and that replaces the table. A reference kept across such a call would dangle.
    static const MessageHandlerTable& Table() { return *GetMessageHandlerTable(); }
};
}  // namespace

TEST_F(MessageHandlers, MessagesAreNumberedInByteWiseNameOrder)
{
    // The script layer and serialized method tables rely on these numbers staying put.
    const char* const kExpected[] = {"ForceRecreateCollider",
                                     "OnAnimatorIK",
                                     "OnAnimatorMove",
                                     "OnAnimatorMoveBuiltin",
                                     "OnApplicationFocus",
                                     "OnApplicationPause",
                                     "OnApplicationQuit",
                                     "OnBecameInvisible",
                                     "OnBecameVisible",
                                     "OnBeforeTransformParentChanged",
                                     "OnCanvasGroupChanged",
                                     "OnCanvasHierarchyChanged",
                                     "OnChangeAudioMixerBypassGroupEffects",
                                     "OnChangeAudioMixerBypassSingleEffect",
                                     "OnChangeAudioMixerFloat",
                                     "OnChangeAudioMixerMute",
                                     "OnChangeAudioMixerSolo",
                                     "OnCollisionEnter",
                                     "OnCollisionEnter2D",
                                     "OnCollisionExit",
                                     "OnCollisionExit2D",
                                     "OnCollisionStay",
                                     "OnCollisionStay2D",
                                     "OnConnectedToServer",
                                     "OnControllerColliderHit",
                                     "OnDidAddComponent",
                                     "OnDidApplyAnimationProperties",
                                     "OnDidModifyAnimatorController",
                                     "OnDidModifyAudioMixer",
                                     "OnDidModifyAvatar",
                                     "OnDidModifyMesh",
                                     "OnDidModifyMeshBounds",
                                     "OnDidModifyMeshDelete",
                                     "OnDidModifyMeshValidity",
                                     "OnDidModifyMotion",
                                     "OnDidRemoveComponent",
                                     "OnDidVelocityChange",
                                     "OnDisconnectedFromMasterServer",
                                     "OnDisconnectedFromServer",
                                     "OnFailedToConnect",
                                     "OnFailedToConnectToMasterServer",
                                     "OnJointBreak",
                                     "OnLayersChanged",
                                     "OnLevelWasLoaded",
                                     "OnMasterServerEvent",
                                     "OnMovieEvent",
                                     "OnParticleCollision",
                                     "OnPlayerConnected",
                                     "OnPlayerDisconnected",
                                     "OnPostRender",
                                     "OnPreCull",
                                     "OnPreRender",
                                     "OnRectTransformDimensionsChange",
                                     "OnRectTransformRemoved",
                                     "OnServerInitialized",
                                     "OnTerrainChanged",
                                     "OnTransformChanged",
                                     "OnTransformChildrenChanged",
                                     "OnTransformParentChanged",
                                     "OnTriggerEnter",
                                     "OnTriggerEnter2D",
                                     "OnTriggerExit",
                                     "OnTriggerExit2D",
                                     "OnTriggerStay",
                                     "OnTriggerStay2D",
                                     "OnWillRenderObject"};
    // Adding a built-in message without extending the list stops the compilation here, instead of
    // making the loop below read past the array.
    static_assert(sizeof(kExpected) / sizeof(kExpected[0]) == kNumberedBuiltinMessageCount);
    ASSERT_EQ(Table().GetMessageCount(), kNumberedBuiltinMessageCount);
    for (int i = 0; i < kNumberedBuiltinMessageCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_STREQ(Table().GetMessageName(i), kExpected[i]);
        // A record's messageID equals its position; ClassHandlesMessage uses it as the index into
        // the handlers.
        EXPECT_EQ(Table().GetMessageRecord(i)->messageID, i);
    }
    // The write-back into the identifiers is checked as well as the table. "OnCollisionEnter" is a
    // prefix of "OnCollisionEnter2D", so the two are neighbours at 17 and 18.
    EXPECT_EQ(kOnCollisionEnter.messageID, 17);
    EXPECT_EQ(kOnCollisionEnter2D.messageID, 18);
    EXPECT_EQ(kOnTransformChanged.messageID, 56);
    EXPECT_EQ(kOnWillRenderObject.messageID, 65);
    // Marked as never numbered, so it is left out of the map and keeps its -1.
    EXPECT_EQ(kOnDestroyedComponent.messageID, -1);
    // The indices run from 0 to 65, so 66 is the first one past the end and -1 the last one before
    // the start.
    EXPECT_EQ(Table().GetMessageName(66), nullptr);
    EXPECT_EQ(Table().GetMessageRecord(-1), nullptr);

    // The records are copies of the identifiers: options, parameter type and script-side class.
    const MessageRecord& disconnected = *Table().GetMessageRecord(kOnDisconnectedFromServer.messageID);
    EXPECT_STREQ(disconnected.scriptParameterClassName, "NetworkDisconnection");
    EXPECT_EQ(disconnected.parameterType, kMessageParameterInt);
    EXPECT_EQ(Table().GetMessageRecord(kOnWillRenderObject.messageID)->options, 5);
    EXPECT_EQ(Table().GetMessageParameterType(kOnTriggerEnter.messageID), 56);
    EXPECT_EQ(Table().GetMessageParameterType(kOnDidVelocityChange.messageID), kMessageParameterVelocity);
    EXPECT_EQ(Table().GetMessageRecord(kOnTriggerEnter.messageID)->scriptParameterClassName, nullptr);

    // The identifier list keeps construction order, all 67 of them.
    int count = 0;
    // Counts the list and remembers its tail. The 67 are the 66 numbered messages and the one that
    // is never numbered.
    const MessageIdentifier* last = nullptr;
    for (const MessageIdentifier* m = MessageIdentifier::GetFirst(); m != nullptr; m = m->GetNext(), ++count)
        last = m;
    EXPECT_EQ(count, kBuiltinMessageCount);
    // New identifiers join at the end, which is why a built-in message counts as the first
    // definition when a test adds a duplicate.
    EXPECT_EQ(MessageIdentifier::GetFirst(), &kOnTriggerEnter);
    EXPECT_EQ(last, &kOnCanvasHierarchyChanged);
}

TEST_F(MessageHandlers, NumberingComparesBytesAndPutsPrefixesFirst)
{
    // Constructed in a different order from the expected one, so the result cannot come from the
    // list order. Each identifier joins the global list in its constructor.
    MessageIdentifier lower("Aa", 0);
    MessageIdentifier longer("AAlpha", 0);
    MessageIdentifier prefix("AA", 0);
    MessageIdentifier hidden("AAA", kMessageNeverNumbered);
    // SetUp numbered the messages before these identifiers existed, so the numbering has to run
    // again. It shifts the built-in messages too, until the next test's SetUp numbers them afresh.
    InitializeMessageHandlers();
    // "AA" ends where "AAlpha" goes on, so it comes first; "Aa" differs at the second byte, 0x61
    // against 0x41, and follows both.
    EXPECT_EQ(prefix.messageID, 0);
    EXPECT_EQ(longer.messageID, 1);
    EXPECT_EQ(lower.messageID, 2);  // 'a' (0x61) sorts after every capital
    EXPECT_EQ(hidden.messageID, -1);
    // Three numbered names now sort ahead of every built-in one, so 17 becomes 20. The hidden one
    // takes no index.
    EXPECT_EQ(kOnCollisionEnter.messageID, 20);
    EXPECT_EQ(Table().GetMessageCount(), kNumberedBuiltinMessageCount + 3);
}

TEST_F(MessageHandlers, ConflictingDefinitionsAreLoggedAndTheFirstHolds)
{
    // Has to match the logged text word for word, because the test counts occurrences by searching
    // the log.
    const std::string definitions =
        "There are conflicting definitions of the message: OnTriggerEnter. The parameter of one message has to be "
        "the same across all definitions of that message.";
    const std::string options = "There are conflicting options of the message: OnTriggerEnter";
    struct Case {
        const char* what;
        SInt32 options;
        SInt32 parameterType;
        const char* scriptClass;
        // How many times the definitions message is expected; the options message is only looked
        // for, not counted.
        int definitionErrors;
        bool optionsError;
    };
    // Each row is compared with the built-in OnTriggerEnter, which has kMessageSendToScripts, type
    // 56 and no script class. The "both" row expects 2 because type and script class are checked
    // separately.
    const Case kCases[] = {
        {"same", kMessageSendToScripts, 56, nullptr, 0, false},
        {"parameter type", kMessageSendToScripts, 54, nullptr, 1, false},
        {"script class", kMessageSendToScripts, 56, "Collider", 1, false},
        {"both", kMessageSendToScripts, 54, "Collider", 2, false},
        {"options", 0, 56, nullptr, 0, true},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        // Lives for one round of the loop. It must be off the list before the next round, or its
        // conflicts would be logged again and spoil the counts.
        MessageIdentifier duplicate("OnTriggerEnter", c.options, c.parameterType, c.scriptClass);
        // Conflicts are reported during numbering, so the capture has to be running before
        // InitializeMessageHandlers.
        LogCapture capture;
        InitializeMessageHandlers();
        const std::string log = capture.Stop();
        int found = 0;
        // Moves on by one character after each hit, so a second identical message is found as
        // well.
        for (size_t at = log.find(definitions); at != std::string::npos; at = log.find(definitions, at + 1))
            ++found;
        EXPECT_EQ(found, c.definitionErrors);
        EXPECT_EQ(log.find(options) != std::string::npos, c.optionsError);
        const MessageRecord* record = Table().GetMessageRecord(kOnTriggerEnter.messageID);
        // The record still carries the built-in definition's values, whatever the duplicate said.
        EXPECT_EQ(record->parameterType, 56);
        EXPECT_EQ(record->options, kMessageSendToScripts);
        // The duplicate gets the index of the name it shares, so sending through either identifier
        // reaches the same message, and the message count does not grow.
        EXPECT_EQ(duplicate.messageID, kOnTriggerEnter.messageID);
        EXPECT_EQ(Table().GetMessageCount(), kNumberedBuiltinMessageCount);
    }
}

TEST_F(MessageHandlers, ParameterTypeOfAHandlerMustMatchItsMessage)
{
    // Three cases: a type equal to the message's, a different one, and 0. The handlers go to
    // different classes so that each bit can be checked alone.
    RegisterMessageHandler(kRendererID, kOnTriggerEnter, RendererHandler, 56);
    RegisterMessageHandler(kPlainID, kOnTriggerEnter, RendererHandler, 54);
    RegisterMessageHandler(kSkinnedRendererID, kOnTriggerExit, SkinnedHandler, 0);
    // Types are compared during the build, not at registration, so the build is the part to
    // capture.
    LogCapture capture;
    BuildMessageHandlerTable();
    const std::string log = capture.Stop();
    EXPECT_NE(log.find("The message: OnTriggerEnter in the class with classID: 283 uses a parameter type that is "
                       "different from the message's parameter type: 54 != 56."),
              std::string::npos);
    // The matching handler must not be reported along with the wrong one.
    EXPECT_EQ(log.find("classID: 280"), std::string::npos);
    EXPECT_TRUE(Table().HasMessageCallback(kRendererID, kOnTriggerEnter.messageID));
    EXPECT_FALSE(Table().HasMessageCallback(kPlainID, kOnTriggerEnter.messageID));
    EXPECT_TRUE(Table().HasMessageCallback(kSkinnedRendererID, kOnTriggerExit.messageID));  // 0 is never checked

    // A refused handler is never called.
    StandInPlain plain(kMemBaseObject, kCreateObjectDefault);
    MessageData data;
    // The bit was never set, so the send returns false before it gets to the class's record,
    // although the handler is still stored there.
    EXPECT_FALSE(Table().HandleMessage(&plain, kPlainID, kOnTriggerEnter.messageID, data));
    EXPECT_TRUE(s_Calls.empty());
}

TEST_F(MessageHandlers, DerivedClassesInheritHandlersUnlessTheyHaveTheirOwn)
{
    // The renderer handles two messages and the skinned renderer replaces one of them, so the
    // merge has to work message by message and not class by class.
    RegisterMessageHandler(kRendererID, kOnBecameVisible, RendererHandler, 0);
    RegisterMessageHandler(kRendererID, kOnLayersChanged, RendererHandler, 0);
    RegisterMessageHandler(kSkinnedRendererID, kOnBecameVisible, SkinnedHandler, 0);
    BuildMessageHandlerTable();

    struct Case {
        int classID;
        const MessageIdentifier* message;
        const char* handler;  // null: no bit
    };
    // The skinned renderer appears twice: its own handler for OnBecameVisible, the inherited one
    // for OnLayersChanged. The last two rows have no handler anywhere up the chain.
    const Case kCases[] = {
        {kRendererID, &kOnBecameVisible, "renderer"},       {kMeshRendererID, &kOnBecameVisible, "renderer"},
        {kSkinnedRendererID, &kOnBecameVisible, "skinned"}, {kSkinnedRendererID, &kOnLayersChanged, "renderer"},
        {kMeshRendererID, &kOnBecameInvisible, nullptr},    {kPlainID, &kOnBecameVisible, nullptr},
    };
    // One receiver serves all rows, because the table picks the handler by the class ID it is
    // given and does not ask the object for its class.
    StandInRenderer receiver(kMemBaseObject, kCreateObjectDefault);
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::to_string(c.classID) + " " + c.message->messageName);
        s_Calls.clear();
        MessageData data;
        // Gives the data a type tag that the handler logs, which shows that the sender's data
        // arrives.
        data.SetInt(7);
        // The bit and the return value of the send must agree, since HandleMessage returns true
        // exactly when the bit is set.
        EXPECT_EQ(Table().HasMessageCallback(c.classID, c.message->messageID), c.handler != nullptr);
        EXPECT_EQ(Table().HandleMessage(&receiver, c.classID, c.message->messageID, data), c.handler != nullptr);
        if (c.handler == nullptr) {
            EXPECT_TRUE(s_Calls.empty());
            continue;
        }
        // Exactly one call: an overriding handler replaces the inherited one, and the two are not
        // chained.
        ASSERT_EQ(s_Calls.size(), 1u);
        EXPECT_EQ(s_Calls[0].handler, c.handler);
        EXPECT_EQ(s_Calls[0].receiver, &receiver);
        EXPECT_EQ(s_Calls[0].messageIndex, c.message->messageID);
        EXPECT_EQ(s_Calls[0].dataType, kMessageParameterInt);
    }
    // Out of range asks nothing of the bit table.
    EXPECT_FALSE(Table().HasMessageCallback(kClassCount + 5, 0));
    // The message count is the first invalid index. With 284 classes and 66 messages, class 280
    // would ask for bit 19024, in word 594 of an array of 586.
    EXPECT_FALSE(Table().HasMessageCallback(kRendererID, Table().GetMessageCount()));
}

TEST_F(MessageHandlers, DefaultHandlerReceivesExactlyTheScriptMessages)
{
    RegisterAllMessagesHandler(kScriptBehaviourID, ScriptHandler, ScriptCanHandle);
    // OnTransformChanged is not meant for scripts, so its bit can come only from this handler. The
    // type given has to match the message's, or the build would refuse it.
    RegisterMessageHandler(kScriptBehaviourID, kOnTransformChanged, RendererHandler, kMessageParameterInt);
    BuildMessageHandlerTable();

    // Goes through every message, so both a missing bit and a surplus one would show.
    for (int m = 0; m < Table().GetMessageCount(); ++m) {
        SCOPED_TRACE(Table().GetMessageName(m));
        const bool forScripts = (Table().GetMessageRecord(m)->options & kMessageSendToScripts) != 0;
        const bool own = m == kOnTransformChanged.messageID;
        EXPECT_EQ(Table().HasMessageCallback(kScriptBehaviourID, m), forScripts || own);
    }
    // A message without the script option and without a handler of its own: having a default
    // handler is not enough to set the bit.
    EXPECT_FALSE(Table().HasMessageCallback(kScriptBehaviourID, kOnLayersChanged.messageID));

    StandInScriptBehaviour behaviour(kMemBaseObject, kCreateObjectDefault);
    MessageData data;
    data.SetBool(true);
    EXPECT_TRUE(Table().HandleMessage(&behaviour, kScriptBehaviourID, kOnApplicationPause.messageID, data));
    // Still carries the bool set above, though the handler was registered for an int: types are
    // compared in the build, not on each send.
    EXPECT_TRUE(Table().HandleMessage(&behaviour, kScriptBehaviourID, kOnTransformChanged.messageID, data));
    ASSERT_EQ(s_Calls.size(), 2u);
    EXPECT_EQ(s_Calls[0].handler, "script");
    EXPECT_EQ(s_Calls[0].messageIndex, kOnApplicationPause.messageID);
    EXPECT_EQ(s_Calls[0].dataType, kMessageParameterBool);
    EXPECT_EQ(s_Calls[1].handler, "renderer");  // its own handler wins over the default one
}

TEST_F(MessageHandlers, WillHandleMessageAsksTheReceiverOnlyForScriptMessages)
{
    // Registered for the renderer but queried through the derived mesh renderer, so the inherited
    // records are tested at the same time.
    RegisterAllMessagesHandler(kRendererID, ScriptHandler, ScriptCanHandle);
    RegisterMessageHandler(kRendererID, kOnLayersChanged, RendererHandler, 0);
    BuildMessageHandlerTable();
    StandInMeshRenderer receiver(kMemBaseObject, kCreateObjectDefault);

    // The derived class took the default handler together with its test.
    s_CanHandleAnswer = false;
    EXPECT_FALSE(Table().WillHandleMessage(&receiver, kMeshRendererID, kOnBecameVisible.messageID));
    s_CanHandleAnswer = true;
    EXPECT_TRUE(Table().WillHandleMessage(&receiver, kMeshRendererID, kOnBecameVisible.messageID));
    // One question per query and no handler run: WillHandleMessage asks without sending.
    ASSERT_EQ(s_Calls.size(), 2u);
    EXPECT_EQ(s_Calls[1].handler, "can-handle");
    EXPECT_EQ(s_Calls[1].receiver, &receiver);
    EXPECT_EQ(s_Calls[1].messageIndex, kOnBecameVisible.messageID);
    // The callback is given empty data, since there is no message value yet.
    EXPECT_EQ(s_Calls[1].dataType, kMessageParameterNone);

    s_Calls.clear();
    // With the callback set to refuse, the true result for OnLayersChanged below can come only
    // from the handler itself.
    s_CanHandleAnswer = false;
    EXPECT_FALSE(Table().WillHandleMessage(&receiver, kMeshRendererID, kOnTransformChanged.messageID));  // options 0
    EXPECT_TRUE(Table().WillHandleMessage(&receiver, kMeshRendererID, kOnLayersChanged.messageID));      // its own
    EXPECT_FALSE(Table().WillHandleMessage(&receiver, kPlainID, kOnBecameVisible.messageID));
    // None of the three queries reached the callback: the first message is not for scripts, the
    // second has a handler, and the plain class has no default handler.
    EXPECT_TRUE(s_Calls.empty());
}

TEST_F(MessageHandlers, RegistrationsAfterTheBuildChangeNothing)
{
    RegisterMessageHandler(kRendererID, kOnDestroyedComponent, RendererHandler, 0);  // never numbered: ignored
    BuildMessageHandlerTable();
    // These two calls write into the emptied registrations, while the table reads the copy made by
    // the build.
    RegisterMessageHandler(kPlainID, kOnLayersChanged, RendererHandler, 0);
    RegisterAllMessagesHandler(kPlainID, ScriptHandler, nullptr);
    // No bit may be set for either class: the plain class registered too late, and the renderer's
    // one registration was for a message without an index.
    for (int m = 0; m < Table().GetMessageCount(); ++m) {
        EXPECT_FALSE(Table().HasMessageCallback(kPlainID, m));
        EXPECT_FALSE(Table().HasMessageCallback(kRendererID, m));
    }
    // The count is the highest registered ID plus one, 284, and includes the unused IDs in
    // between.
    EXPECT_EQ(Table().GetClassCount(), kPlainID + 1);
}

TEST(MessageIdentifierList, DestroyingTheListLeavesNothingToNumber)
{
    // Makes the child process start the test program afresh instead of carrying on from a fork of
    // the parent.
    testing::FLAGS_gtest_death_test_style = "threadsafe";
    // Runs in a child process because emptying the global identifier list would spoil the
    // numbering for later tests. Exit code 1 means that the list was not empty, 2 that something
    // was still numbered. Leaving through exit also runs the destructors of the static
    // identifiers, so a crash there fails the test too.
    EXPECT_EXIT(
        {
            DestroyMessageIdentifierList();
            if (MessageIdentifier::GetFirst() != nullptr)
                exit(1);
            InitializeMessageHandlers();
            const int count = GetMessageHandlerTable()->GetMessageCount();
            CleanupMessageHandlerTable();
            // A static identifier destroyed afterwards must not touch the emptied list.
            exit(count == 0 ? 0 : 2);
        },
        testing::ExitedWithCode(0), "");
}

TEST(MessageData, HoldsOneValueOfItsType)
{
    MessageData data;
    EXPECT_EQ(data.type, kMessageParameterNone);
    // Data without a value reads as a null pointer.
    EXPECT_EQ(data.GetPointer(), nullptr);
    data.SetFloat(2.5f);
    EXPECT_EQ(data.type, kMessageParameterFloat);
    EXPECT_EQ(data.GetFloat(), 2.5f);
    data.SetBool(true);
    EXPECT_EQ(data.GetInt(), 1);  // stored as int32 1
    int target = 0;
    // The caller names the type along with the pointer, and that type comes back unchanged as the
    // tag.
    data.SetPointer(43, &target);
    EXPECT_EQ(data.type, 43);
    EXPECT_EQ(data.GetPointer(), &target);
    data.SetScriptObject(&target);
    EXPECT_EQ(data.type, kMessageParameterScriptObject);
    EXPECT_EQ(data.scriptObject, &target);
    // A script object is kept apart from a plain pointer: GetPointer gives null for it, although
    // the pointer set just before had the same address.
    EXPECT_EQ(data.GetPointer(), nullptr);
}

}  // namespace MessageHandlerTestsFile
