/*
 * Checks the JSON serializer by writing registered types to text, reading text back into them, and
 * provoking errors. The JsonScripts half declares the types twice over: as C++ structs, then as
 * registrations that give the serializer their names, fields, flags and constructors. The tests
 * share one fixture, which pins the local time offset, and one reference pair: the object
 * MakeProfile builds and the text kProfileText expects, which must change together. Failures are
 * judged by exception class and, where it matters, by path, line and column.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <thread>

#include "Platform/Transil/Collections.h"
#include "Platform/Transil/DateTime.h"
#include "Platform/Transil/Heap.h"
#include "Platform/Transil/Json.h"
#include "Platform/Transil/TestSupport/IoTestSupport.h"

namespace JsonScripts {

using namespace Transil;
using namespace TestSupport;

// The numbers matter more than the names, because the JSON carries the number: Rare is written as
// 300. Zero has no name here, yet an object whose rarity was never set still writes 0.
enum class Rarity : int32_t { Common = 100, Rare = 300 };

// A plain value without an Object base, so Profile holds it inline and it can't be null. It is
// still written as a nested JSON object.
struct Tint {
    TRANSIL_CLASS(Tint);
    TRANSIL_DECLARE_FIELD(float, r);
    TRANSIL_DECLARE_FIELD(float, g);
    TRANSIL_DECLARE_FIELD(float, b);
    TRANSIL_DECLARE_FIELD(float, a);
};

// Has no registered constructor, so whatever the text leaves out stays null or zero: reading {}
// gives a null LootName.
struct Loot : Object {
    TRANSIL_CLASS(Loot);
    String* LootName;
    int32_t LootLevel;
    // The underscore keeps the member from hiding the enum type of the same name. It is registered
    // as "Rarity", which is the key in the text.
    Rarity Rarity_;
    int32_t GoldValue;
};

// Stored in fields declared as Loot*, it shows that output follows the object's own class. Base
// fields come first, then Glow.
struct RareLoot : Loot {
    TRANSIL_CLASS(RareLoot);
    String* Glow;
};

// Shaped like a saved profile: every kind of field the mapping takes.
struct Profile : Object {
    TRANSIL_CLASS(Profile);
    String* id;
    DateTime LastSaveTime;
    int32_t CurrentGold;
    float SoundVolume;
    double Ratio;
    bool VSync;
    int64_t Big;
    uint8_t Small;
    char16_t Letter;
    Array<String*>* Tags;
    List<int32_t>* Scores;
    List<Loot*>* Inventory;
    Dictionary<String*, bool>* capturedMobs;
    // JSON keys must be strings, so the integer 6 becomes the key "6" and must parse back; "six"
    // is an error.
    Dictionary<int32_t, bool>* completedQuests;
    // Enum keys also go by number: Rarity::Common is written as "100".
    Dictionary<Rarity, int32_t>* perRarity;
    Loot* Best;
    Tint Color;
    TimeSpan Played;
    // The declared type says nothing about the content. A boxed int32_t 5 is written as 5, but a
    // whole number read from text comes back boxed as int64_t, and a JSON object is refused.
    Object* Anything;
    int32_t m_Hidden;  // private: not mapped
    void* m_Native;    // never mapped

    // Runs when a Profile is created, also during reading, before any key is applied. Keys absent
    // from the text therefore keep these values. MakeProfile relies on it too, since it adds to
    // Scores, Inventory and the dictionaries without creating them.
    void Ctor()
    {
        id = String::New("fresh");
        CurrentGold = 70;
        Tags = Array<String*>::New(1);
        Tags->Data()[0] = String::New("Pyramid");
        Scores = List<int32_t>::New();
        Inventory = List<Loot*>::New();
        capturedMobs = Dictionary<String*, bool>::New();
        completedQuests = Dictionary<int32_t, bool>::New();
        perRarity = Dictionary<Rarity, int32_t>::New();
        // MakeProfile sets 99 instead, so finding 7 after a round trip proves the field was
        // neither written nor read.
        m_Hidden = 7;
    }
};

// A single link is enough to build both a chain of chosen depth and a cycle, the two inputs of the
// write depth test.
struct Node : Object {
    TRANSIL_CLASS(Node);
    int32_t Value;
    Node* Next;
};

// C++ could create this struct; it is the abstract flag in its registration that makes the reader
// refuse it.
struct Shape : Object {
    TRANSIL_CLASS(Shape);
    int32_t Sides;
};

// Declares its field with the abstract type, so an object under "Inner" leaves the reader no class
// it can create.
struct Holder : Object {
    TRANSIL_CLASS(Holder);
    Shape* Inner;
};

// Sets, queues and stacks of values, strings and objects.
struct Pockets : Object {
    TRANSIL_CLASS(Pockets);
    HashSet<int32_t>* Seen;
    HashSet<String*>* Names;
    Queue<Loot*>* Pending;
    Stack<Rarity>* Undo;
};

// Creating one raises InvalidOperationException, which lets the tests see how the reader reports a
// failure from a constructor.
struct Throwing : Object {
    TRANSIL_CLASS(Throwing);
    int32_t Value;
    void Ctor() { ThrowInvalidOperation("no"); }
};

}  // namespace JsonScripts

TRANSIL_DECLARE_ENUM(JsonScripts::Rarity);
TRANSIL_DEFINE_ENUM(JsonScripts::Rarity, "JsonScripts", "Rarity", "JsonScripts")
{
    b.Value("Common", 100).Value("Rare", 300);
}

namespace JsonScripts {

// The body is empty because the struct already declares its fields with TRANSIL_DECLARE_FIELD; all
// four still appear in the expected text.
TRANSIL_DEFINE_STRUCT(Tint, "JsonScripts", "Tint", "JsonScripts") {}
// Fields are registered in the order the struct declares them. The expected texts list their keys
// in that order, so a field moved or added here changes them too.
TRANSIL_DEFINE_CLASS(Loot, "JsonScripts", "Loot", "JsonScripts", Object)
{
    TRANSIL_FIELD(LootName);
    TRANSIL_FIELD(LootLevel);
    // Spelled out because the field macro takes only the member's name, and here the key has to
    // differ from Rarity_.
    b.Field<&Loot::Rarity_>("Rarity");
    TRANSIL_FIELD(GoldValue);
}
TRANSIL_DEFINE_CLASS(RareLoot, "JsonScripts", "RareLoot", "JsonScripts", Loot) { TRANSIL_FIELD(Glow); }
TRANSIL_DEFINE_CLASS(Profile, "JsonScripts", "Profile", "JsonScripts", Object)
{
    TRANSIL_FIELD(id);
    TRANSIL_FIELD(LastSaveTime);
    TRANSIL_FIELD(CurrentGold);
    TRANSIL_FIELD(SoundVolume);
    TRANSIL_FIELD(Ratio);
    TRANSIL_FIELD(VSync);
    TRANSIL_FIELD(Big);
    TRANSIL_FIELD(Small);
    TRANSIL_FIELD(Letter);
    TRANSIL_FIELD(Tags);
    TRANSIL_FIELD(Scores);
    TRANSIL_FIELD(Inventory);
    TRANSIL_FIELD(capturedMobs);
    TRANSIL_FIELD(completedQuests);
    TRANSIL_FIELD(perRarity);
    TRANSIL_FIELD(Best);
    TRANSIL_FIELD(Color);
    TRANSIL_FIELD(Played);
    TRANSIL_FIELD(Anything);
    // The private flag is what keeps this field out of the text; its type alone would be mapped
    // like CurrentGold.
    TRANSIL_FIELD(m_Hidden).Flags(kFieldPrivate);
    // No flag here: the void* type itself keeps the field out, and registering it does no harm to
    // writing or reading.
    TRANSIL_FIELD(m_Native);
    TRANSIL_CONSTRUCTOR(Ctor);
}
TRANSIL_DEFINE_CLASS(Node, "JsonScripts", "Node", "JsonScripts", Object)
{
    TRANSIL_FIELD(Value);
    TRANSIL_FIELD(Next);
}
TRANSIL_DEFINE_CLASS(Shape, "JsonScripts", "Shape", "JsonScripts", Object)
{
    b.Flags(kClassAbstract);
    TRANSIL_FIELD(Sides);
}
TRANSIL_DEFINE_CLASS(Holder, "JsonScripts", "Holder", "JsonScripts", Object) { TRANSIL_FIELD(Inner); }
TRANSIL_DEFINE_CLASS(Pockets, "JsonScripts", "Pockets", "JsonScripts", Object)
{
    TRANSIL_FIELD(Seen);
    TRANSIL_FIELD(Names);
    TRANSIL_FIELD(Pending);
    TRANSIL_FIELD(Undo);
}
TRANSIL_DEFINE_CLASS(Throwing, "JsonScripts", "Throwing", "JsonScripts", Object)
{
    TRANSIL_FIELD(Value);
    TRANSIL_CONSTRUCTOR(Ctor);
}

}  // namespace JsonScripts

namespace JsonTestsFile {

using namespace Transil;
using namespace TestSupport;
using namespace JsonScripts;

namespace {

// Ignores its argument and gives a fixed two hours, so a Local time prints with +02:00 whatever
// time zone the machine is in.
int64_t PlusTwo(int64_t) noexcept { return 2 * TimeSpan::kTicksPerHour; }

// The clock hooks are shared state outside the fixture, so TearDown clears them again and later
// tests don't inherit the fixed offset.
class JsonTest : public ::testing::Test {
protected:
    void SetUp() override { SetDateTimeClockHooks({.localOffsetTicks = &PlusTwo}); }
    void TearDown() override { SetDateTimeClockHooks({}); }
};

Loot* MakeLoot(const char* name, int32_t level, Rarity rarity, int32_t gold)
{
    Loot* loot = New<Loot>();
    loot->LootName = String::New(name);
    loot->LootLevel = level;
    loot->Rarity_ = rarity;
    loot->GoldValue = gold;
    return loot;
}

// Builds the object whose text is kProfileText. Best and Anything are left null on purpose of that
// text, which shows both as null; a test that needs them filled sets them on its own copy.
Profile* MakeProfile()
{
    Profile* p = New<Profile>();
    p->id = String::New("p1");
    p->LastSaveTime = DateTime::Make(2009, 6, 15, 13, 45, 30, 0, DateTimeKind::Local);
    p->CurrentGold = 120;
    // Must be written as 0.7, the short form that reads back to the same float, not as the digits
    // of the float widened to double.
    p->SoundVolume = 0.7f;
    p->Ratio = 0.1;
    p->VSync = true;
    p->Big = -9007199254740993;  // not exact as a double
    p->Small = 255;
    p->Letter = u'q';
    p->Tags = Array<String*>::New(2);
    p->Tags->Data()[0] = String::New("Pyramid");
    // Mixes a two-byte letter, which is written as it is, with a quote, a backslash and a newline,
    // which need escapes.
    p->Tags->Data()[1] = String::New("T\xC3\xB6mb \"\\\n");
    for (int32_t i = 1; i <= 3; ++i)
        p->Scores->Add(i);
    p->Inventory->Add(MakeLoot("Gem", 3, Rarity::Rare, 5));
    p->capturedMobs->set_Item(String::New("Skeleton"), true);
    p->completedQuests->set_Item(6, true);
    p->completedQuests->set_Item(-2, false);
    p->perRarity->set_Item(Rarity::Common, 4);
    // Negative zero equals zero in a comparison, so only the "-0.0" in the text and a signbit
    // check can show that it survived.
    p->Color = Tint{1.0f, 0.5f, 0.25f, -0.0f};
    // 3723 seconds are 1 * 3600 + 2 * 60 + 3, hence "01:02:03" in the text.
    p->Played = TimeSpan::FromSeconds(3723);
    p->m_Hidden = 99;
    return p;
}

// Compared character for character, so key order, number format and the absence of spaces all
// count. The piece with the two-byte letter is an ordinary literal because a raw one would not
// turn \xC3\xB6 into bytes. m_Hidden and m_Native must not appear.
const char* const kProfileText =
    R"({"id":"p1","LastSaveTime":"2009-06-15T13:45:30.0000000+02:00","CurrentGold":120,"SoundVolume":0.7,)"
    R"("Ratio":0.1,"VSync":true,"Big":-9007199254740993,"Small":255,"Letter":"q","Tags":["Pyramid",)"
    "\"T\xC3\xB6mb \\\"\\\\\\n\"],"
    R"("Scores":[1,2,3],"Inventory":[{"LootName":"Gem","LootLevel":3,"Rarity":300,"GoldValue":5}],)"
    R"("capturedMobs":{"Skeleton":true},"completedQuests":{"6":true,"-2":false},"perRarity":{"100":4},)"
    R"("Best":null,"Color":{"r":1.0,"g":0.5,"b":0.25,"a":-0.0},"Played":"01:02:03","Anything":null})";

// Gives null a visible form, so that a null string and an empty one can't pass for each other and
// a failed expectation can still be printed.
std::string Text(String* s) { return s ? s->ToUtf8() : "(null)"; }

}  // namespace

TEST_F(JsonTest, WritesFieldsInDeclarationOrder)
{
    EXPECT_EQ(kProfileText, Text(JsonSerializer::Serialize(MakeProfile())));
    EXPECT_EQ("null", Text(JsonSerializer::Serialize(nullptr)));
    EXPECT_EQ("[]", Text(JsonSerializer::Serialize(List<int32_t>::New())));
    // A Utc time ends in Z, where the Local one in kProfileText carries its offset.
    EXPECT_EQ("\"2009-06-15T13:45:30.0000000Z\"",
              Text(JsonSerializer::SerializeValue(DateTime::Make(2009, 6, 15, 13, 45, 30, 0, DateTimeKind::Utc))));
    EXPECT_EQ("300", Text(JsonSerializer::Serialize(BoxValue(Rarity::Rare))));
    // JSON has no number for NaN or infinity, so these go out as strings, while a tiny finite
    // value stays a number in exponent form.
    Array<float>* odd = Array<float>::New(3);
    odd->Data()[0] = std::nanf("");
    odd->Data()[1] = INFINITY;
    odd->Data()[2] = 1e-7f;
    EXPECT_EQ(R"(["NaN","Infinity",1e-07])", Text(JsonSerializer::Serialize(odd)));
    // A field of a base class holding a derived object shows the derived fields too.
    Profile* p = MakeProfile();
    // Only the name and Glow are set, so the expected text shows zero for the level, rarity and
    // gold.
    RareLoot* rare = New<RareLoot>();
    rare->LootName = String::New("Crown");
    rare->Glow = String::New("gold");
    p->Best = rare;
    p->Anything = BoxValue(int32_t(5));
    std::string text = Text(JsonSerializer::Serialize(p));
    EXPECT_NE(std::string::npos,
              text.find(R"("Best":{"LootName":"Crown","LootLevel":0,"Rarity":0,"GoldValue":0,"Glow":"gold"})"));
    EXPECT_NE(std::string::npos, text.find(R"("Anything":5})"));
}

TEST_F(JsonTest, ReadsBackWhatItWrote)
{
    Profile* original = MakeProfile();
    auto* back = JsonSerializer::Deserialize<Profile*>(JsonSerializer::Serialize(original));
    ASSERT_NE(nullptr, back);
    EXPECT_EQ("p1", Text(back->id));
    EXPECT_EQ(original->LastSaveTime.get_Ticks(), back->LastSaveTime.get_Ticks());  // to the tick
    EXPECT_EQ(DateTimeKind::Local, back->LastSaveTime.get_Kind());
    EXPECT_EQ(120, back->CurrentGold);
    EXPECT_EQ(0.7f, back->SoundVolume);
    EXPECT_EQ(0.1, back->Ratio);
    EXPECT_TRUE(back->VSync);
    EXPECT_EQ(-9007199254740993, back->Big);
    EXPECT_EQ(255, back->Small);
    EXPECT_EQ(u'q', back->Letter);
    ASSERT_EQ(2, back->Tags->Length());
    // Compares contents, since reading makes a new string object rather than finding the original.
    EXPECT_TRUE(back->Tags->Data()[1]->Equals(original->Tags->Data()[1]));
    ASSERT_EQ(3, back->Scores->Count());
    EXPECT_EQ(3, back->Scores->get_Item(2));
    ASSERT_EQ(1, back->Inventory->Count());
    EXPECT_EQ(Rarity::Rare, back->Inventory->get_Item(0)->Rarity_);
    EXPECT_EQ("Gem", Text(back->Inventory->get_Item(0)->LootName));
    EXPECT_TRUE(back->capturedMobs->get_Item(String::New("Skeleton")));
    EXPECT_FALSE(back->completedQuests->get_Item(-2));
    EXPECT_EQ(4, back->perRarity->get_Item(Rarity::Common));
    EXPECT_EQ(nullptr, back->Best);
    EXPECT_EQ(0.25f, back->Color.b);
    EXPECT_TRUE(std::signbit(back->Color.a));  // -0 keeps its sign
    EXPECT_EQ(TimeSpan::FromSeconds(3723), back->Played);
    EXPECT_EQ(7, back->m_Hidden);  // not in the text: the constructor's value
    // Writing the copy again covers the fields not checked one by one above.
    EXPECT_EQ(kProfileText, Text(JsonSerializer::Serialize(back)));
    // Lists read back are lists one can go on using.
    back->Scores->Add(4);
    EXPECT_EQ(4, back->Scores->Count());
}

// Each is an array in the order it enumerates, and reads back as the collection written: the set in its
// insertion order, the queue front first, the stack with the same top.
TEST_F(JsonTest, SetsQueuesAndStacksRoundTripAsArrays)
{
    Pockets* p = New<Pockets>();
    p->Seen = HashSet<int32_t>::New();
    for (int32_t item : {5, 1, 9})
        p->Seen->Add(item);
    // Removing 1 from 5, 1, 9 and then adding 3 must give 5, 9, 3: the new item goes last, not
    // into the gap left by 1.
    p->Seen->Remove(1);
    p->Seen->Add(3);
    p->Names = HashSet<String*>::New();
    p->Names->Add(String::New("b"));
    p->Names->Add(String::New("a"));
    p->Pending = Queue<Loot*>::New();
    p->Pending->Enqueue(MakeLoot("Gem", 1, Rarity::Common, 2));
    p->Pending->Enqueue(MakeLoot("Ring", 3, Rarity::Rare, 4));
    p->Pending->Dequeue();  // the front is no longer the first slot
    // A null element must keep its place in the queue and be written as null, not dropped.
    p->Pending->Enqueue(nullptr);
    // A stack enumerates from the top, so pushing 100 and then 300 writes [300,100]. Pushing those
    // back in text order would turn the stack over; the Pop checks below catch that.
    p->Undo = Stack<Rarity>::New();
    p->Undo->Push(Rarity::Common);
    p->Undo->Push(Rarity::Rare);
    const char* const kText =
        R"({"Seen":[5,9,3],"Names":["b","a"],)"
        R"("Pending":[{"LootName":"Ring","LootLevel":3,"Rarity":300,"GoldValue":4},null],"Undo":[300,100]})";

    Heap::SetStressInterval(5);  // everything made while reading stays reachable
    String* text = JsonSerializer::Serialize(p);
    auto* back = JsonSerializer::Deserialize<Pockets*>(text);
    // Switched off before the checks, so only the write and the read run under stress.
    Heap::SetStressInterval(0);
    EXPECT_EQ(kText, Text(text));
    ASSERT_NE(nullptr, back);
    EXPECT_EQ(kText, Text(JsonSerializer::Serialize(back)));
    EXPECT_EQ(3, back->Seen->get_Count());
    EXPECT_TRUE(back->Seen->Contains(9));
    EXPECT_TRUE(back->Names->Contains(String::New("a")));
    ASSERT_EQ(2, back->Pending->Count());
    EXPECT_EQ("Ring", Text(back->Pending->Dequeue()->LootName));
    EXPECT_EQ(nullptr, back->Pending->Dequeue());
    ASSERT_EQ(2, back->Undo->Count());
    EXPECT_EQ(Rarity::Rare, back->Undo->Pop());
    EXPECT_EQ(Rarity::Common, back->Undo->Pop());

    // A set keeps one of equal items; null is null; an empty array an empty collection.
    auto* read = JsonSerializer::Deserialize<Pockets*>(String::New(R"({"Seen":[2,7,2],"Names":null,"Undo":[]})"));
    // Pending was absent and Pockets has no constructor, so it is null just like Names, which the
    // text sets to null.
    EXPECT_EQ(R"({"Seen":[2,7],"Names":null,"Pending":null,"Undo":[]})", Text(JsonSerializer::Serialize(read)));
    EXPECT_EQ(0, read->Undo->Count());
    // At the top too, and from the queue's type when the text has one.
    auto* queue = Queue<int32_t>::New();
    queue->Enqueue(4);
    EXPECT_EQ("[4]", Text(JsonSerializer::Serialize(queue)));
    EXPECT_EQ(2, JsonSerializer::Deserialize<Queue<int32_t>*>(String::New("[4,5]"))->Count());
}

TEST_F(JsonTest, AbsentKeysKeepTheConstructorsValuesAndUnknownOnesAreIgnored)
{
    // Mixes known keys with unknown ones, one of them deeply nested, to show that a skipped value
    // is passed over whole and reading resumes at the next key.
    auto* p = JsonSerializer::Deserialize<Profile*>(String::New(R"({
        "CurrentGold": 5,
        "Unknown": {"deep": [1, {"x": [true, null]}], "more": "text"},
        "Tags": ["A", "B", "A"],
        "CurrentGold": 6,
        "Best": {"LootName": "Ring", "Extra": 1},
        "Anything": 12,
        "Letter": "\u00e9"
    })"));
    EXPECT_EQ(6, p->CurrentGold);  // the last of a repeated key
    EXPECT_EQ("fresh", Text(p->id));
    EXPECT_EQ(3, p->Tags->Length());  // the text's array replaces the constructor's
    EXPECT_EQ(0, p->Scores->Count());
    EXPECT_EQ("Ring", Text(p->Best->LootName));
    EXPECT_EQ(12, UnboxValue<int64_t>(p->Anything));
    EXPECT_EQ(u'\u00E9', p->Letter);
    // An explicit null differs from an absent key: it replaces the list the constructor made.
    auto* nulls = JsonSerializer::Deserialize<Profile*>(String::New(R"({"id":null,"Scores":null,"Tags":[null]})"));
    EXPECT_EQ(nullptr, nulls->id);
    EXPECT_EQ(nullptr, nulls->Scores);
    EXPECT_EQ(nullptr, nulls->Tags->Data()[0]);
    EXPECT_EQ(nullptr, JsonSerializer::Deserialize<Profile*>(String::New(" null ")));
    // A content list: an array of objects at the top.
    auto* list = JsonSerializer::Deserialize<List<Loot*>*>(
        String::New(R"([{"LootName":"a","LootLevel":1},{"LootName":"b","Rarity":100},{}])"));
    ASSERT_EQ(3, list->Count());
    EXPECT_EQ(Rarity::Common, list->get_Item(1)->Rarity_);
    EXPECT_EQ(nullptr, list->get_Item(2)->LootName);
    EXPECT_EQ(0, JsonSerializer::Deserialize<List<Loot*>*>(String::New("[]"))->Count());
    EXPECT_EQ(1e2, JsonSerializer::Deserialize<double>(String::New("1e2")));
    EXPECT_EQ(3, JsonSerializer::Deserialize<int32_t>(String::New("3.0")));  // a whole number in any notation
    // The two surrogate escapes join into one character. The escaped backslash after them is
    // complete in itself, so the u that follows is a plain letter and starts no escape.
    EXPECT_EQ(u"\U0001F600\\u",
              std::u16string(JsonSerializer::Deserialize<String*>(String::New(R"("\ud83d\ude00\\u")"))->View()));
    // Numbers are read exactly, whatever their notation.
    EXPECT_EQ(0.0, JsonSerializer::Deserialize<double>(String::New("0e-300")));
    // Too small for a double, so it becomes zero, but the minus sign must stay.
    EXPECT_TRUE(std::signbit(JsonSerializer::Deserialize<double>(String::New("-1e-400"))));
    // Has more digits than a double can hold and must still round to the same value as 0.1.
    EXPECT_EQ(0.1, JsonSerializer::Deserialize<double>(String::New("0.1000000000000000055511151231257827")));
    // Lies just below the smallest normal double, where a rounding slip would give a different
    // value.
    EXPECT_EQ(2.2250738585072011e-308, JsonSerializer::Deserialize<double>(String::New("2.2250738585072011e-308")));
    // The largest uint64_t; going through a double would lose its last digits. One more, as tested
    // below, is an error and doesn't wrap to 0.
    EXPECT_EQ(UINT64_MAX, JsonSerializer::Deserialize<uint64_t>(String::New("18446744073709551615")));
    // Two thousand zeros after the point add nothing, so the exponent alone decides: 1 times 10 to
    // the fifth.
    EXPECT_EQ(1e5, JsonSerializer::Deserialize<double>(String::New("1." + std::string(2000, '0') + "e5")));
    // Overflow is refused instead of becoming infinity, unlike underflow, which quietly gives
    // zero.
    EXPECT_EQ(JsonException::StaticClass(),
              RaisedBy([] { JsonSerializer::Deserialize<double>(String::New("1e400")); }).klass);
    EXPECT_EQ(JsonException::StaticClass(),
              RaisedBy([] { JsonSerializer::Deserialize<uint64_t>(String::New("18446744073709551616")); }).klass);
    EXPECT_EQ(Profile::StaticClass(), JsonSerializer::Deserialize(String::New("{}"), TypeObjectOf<Profile>())->m_Class);
}

// Runs each bad text through both entry points and expects the same class, path, line and column
// from each. A value of the wrong kind or range has a path; text that isn't valid JSON has none.
TEST_F(JsonTest, BadTextAndMismatchesNameTheirPlace)
{
    struct Case {
        const char* name;
        const char* text;
        Class* type;
        const char* path;      // null: no path in the message
        int32_t line, column;  // where the value (or the bad text) starts
    };
    Class* profile = Profile::StaticClass();
    // Columns start at 1 and point at the offending value: in {"Small":256} the brace is column 1,
    // the key takes 2 to 8, the colon is 9 and the value starts at 10. A bad dictionary key is
    // reported at the key itself, with the path of the dictionary. Text that ends too early is
    // reported one past its last character.
    const Case kCases[] = {
        {"a string for an int", R"({"CurrentGold":"many"})", profile, "$.CurrentGold", 1, 16},
        {"a fraction for an int", "{\n  \"CurrentGold\": 1.5}", profile, "$.CurrentGold", 2, 18},
        {"past the range of a byte", R"({"Small":256})", profile, "$.Small", 1, 10},
        {"negative into unsigned", R"({"Small":-1})", profile, "$.Small", 1, 10},
        {"past Int64", R"({"Big":9223372036854775808})", profile, "$.Big", 1, 8},
        {"null for a value", R"({"VSync":null})", profile, "$.VSync", 1, 10},
        {"a number for a bool", R"({"VSync":1})", profile, "$.VSync", 1, 10},
        {"two letters for a char", R"({"Letter":"ab"})", profile, "$.Letter", 1, 11},
        {"not a date", R"({"LastSaveTime":"yesterday"})", profile, "$.LastSaveTime", 1, 17},
        {"an object for a list", R"({"Scores":{}})", profile, "$.Scores", 1, 11},
        {"an array for an object", R"({"Best":[]})", profile, "$.Best", 1, 9},
        {"a string in a list of ints", R"({"Scores":[1,"2"]})", profile, "$.Scores[1]", 1, 14},
        {"a bad quest key", R"({"completedQuests":{"six":true}})", profile, "$.completedQuests", 1, 21},
        {"an object for a set", R"({"Seen":{}})", Pockets::StaticClass(), "$.Seen", 1, 9},
        {"a string in a stack of enums", R"({"Undo":[100,"x"]})", Pockets::StaticClass(), "$.Undo[1]", 1, 14},
        {"a float past Single", R"({"SoundVolume":1e39})", profile, "$.SoundVolume", 1, 16},
        {"an object for System.Object", R"({"Anything":{}})", profile, "$.Anything", 1, 13},
        {"an abstract class", R"({"Inner":{"Sides":3}})", Holder::StaticClass(), "$.Inner", 1, 10},
        {"not JSON", R"({"CurrentGold":})", profile, nullptr, 1, 16},
        {"a trailing comma", R"({"a":1,})", profile, nullptr, 1, 8},
        {"text after the value", R"({} {})", profile, nullptr, 1, 4},
        {"empty", "", profile, nullptr, 1, 1},
        {"an unclosed string", "[\"abc", List<String*>::StaticClass(), nullptr, 1, 6},
        {"a lone surrogate escape", R"(["\ud800"])", List<String*>::StaticClass(), nullptr, 1, 3},
        {"a lone low surrogate escape", R"(["a\\\udc00"])", List<String*>::StaticClass(), nullptr, 1, 6},
        // Columns count UTF-16 units, not UTF-8 bytes.
        {"after a two-byte letter", "{\"Tags\":[\"T\xC3\xB6mb\",1]}", profile, "$.Tags[1]", 1, 17},
        {"not JSON after a two-byte letter", "[\"\xC3\xB6\",]", List<String*>::StaticClass(), nullptr, 1, 6},
    };
    // The text as a string, and as its UTF-8 bytes.
    for (bool bytes : {false, true})
        for (const Case& c : kCases) {
            SCOPED_TRACE(std::string(c.name) + (bytes ? " (UTF-8)" : ""));
            try {
                if (bytes)
                    JsonSerializer::DeserializeUtf8(c.text, c.type);
                else
                    JsonSerializer::Deserialize(String::New(c.text), c.type);
                // Reached only if the call returned normally; an exception jumps past it to the
                // handler.
                ADD_FAILURE() << "no exception";
            } catch (const ScriptException& e) {
                // Must stop the test on a mismatch, because the cast below is valid only for a
                // JsonException.
                ASSERT_EQ(JsonException::StaticClass(), e.Get()->m_Class) << DescribeException(e.Get());
                auto* exception = static_cast<JsonException*>(e.Get());
                std::string message = Text(exception->m_Message);
                EXPECT_EQ(c.path ? c.path : "(null)", Text(exception->get_Path())) << message;
                EXPECT_EQ(c.line, exception->get_LineNumber()) << message;
                EXPECT_EQ(c.column, exception->get_Column()) << message;
                EXPECT_NE(std::string::npos, message.find("line " + std::to_string(c.line))) << message;
            }
        }
    // The escape is found wherever it falls among the units the search takes a word at a time.
    for (size_t spaces = 0; spaces < 6; ++spaces) {
        SCOPED_TRACE(spaces);
        // The bracket is column 1, the quote is at spaces + 2 and the escape at spaces + 3, so
        // four spaces put it at column 7.
        const std::string text = "[" + std::string(spaces, ' ') + R"("\udc00"])";
        for (bool bytes : {false, true}) {
            Raised raised = RaisedBy([&] {
                if (bytes)
                    JsonSerializer::DeserializeUtf8(text, List<String*>::StaticClass());
                else
                    JsonSerializer::Deserialize(String::New(text), List<String*>::StaticClass());
            });
            EXPECT_EQ(JsonException::StaticClass(), raised.klass);
            EXPECT_NE(std::string::npos, raised.message.find("column " + std::to_string(spaces + 3))) << raised.message;
        }
    }
    // A constructor that raises: its exception rides inside.
    Raised raised =
        RaisedBy([] { JsonSerializer::Deserialize(String::New(R"([{}])"), List<Throwing*>::StaticClass()); });
    EXPECT_EQ(JsonException::StaticClass(), raised.klass);
    try {
        JsonSerializer::Deserialize(String::New(R"({"Value":1})"), Throwing::StaticClass());
    } catch (const ScriptException& e) {
        // The outer exception tells where reading failed; the one the constructor raised is kept
        // as its inner exception.
        ASSERT_NE(nullptr, e.Get()->m_InnerException);
        EXPECT_EQ(InvalidOperationException::StaticClass(), e.Get()->m_InnerException->m_Class);
    }
    // A null string is a wrong argument, not bad JSON, so it raises a different class. The text
    // "null" is valid and gives a null object.
    EXPECT_EQ(ArgumentNullException::StaticClass(),
              RaisedBy([] { JsonSerializer::Deserialize(nullptr, Profile::StaticClass()); }).klass);
}

// UTF-8 bytes read as the string String::New makes of them: ASCII, the other letters, invalid sequences (U+FFFD),
// a zero byte (which ends the text), and a view whose end is no zero byte.
TEST_F(JsonTest, ReadsUtf8BytesAsTheirString)
{
    const std::string profile = kProfileText;
    const std::string ascii = R"({"id":"p2","CurrentGold":7,"Ratio":2.5e-3,"Tags":["a\"b","\u00e9\ud83d\ude00",""],)"
                              R"("Inventory":[{"LootName":"Gem","LootLevel":3,"Rarity":300}],"Played":"00:00:05"})";
    // Continues the buffer with more JSON right after the first object, so the view taken from it
    // below ends at a comma rather than a zero byte.
    const std::string longer = ascii + R"(,"CurrentGold":99})";
    struct Case {
        const char* name;
        std::string_view text;
    };
    // In the overlong case the bytes C1 9C would decode to a backslash if accepted, and with the
    // "udc00" after them would form an escape; they must count as invalid instead. The zero byte
    // case gives its length because a view made from the bare literal would stop at the zero: 17
    // characters of JSON plus the zero make 18, leaving out the last brace.
    const Case kCases[] = {
        {"ASCII", ascii},
        {"two-byte letters", profile},
        {"an invalid sequence in a string", "{\"id\":\"a\xFF\xC3z\",\"CurrentGold\":3}"},
        {"an overlong backslash before a low surrogate", "{\"id\":\"\xC1\x9C\x75\x64\x63\x30\x30\"}"},
        {"a zero byte ends the text", std::string_view("{\"CurrentGold\":4}\0{", 18)},
        {"the view ends before its buffer", std::string_view(longer).substr(0, ascii.size())},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        auto* fromString = JsonSerializer::Deserialize<Profile*>(String::New(c.text));
        auto* fromBytes = JsonSerializer::DeserializeUtf8<Profile*>(c.text);
        ASSERT_NE(nullptr, fromBytes);
        // Both results are compared as text, which covers every mapped field at once.
        EXPECT_EQ(Text(JsonSerializer::Serialize(fromString)), Text(JsonSerializer::Serialize(fromBytes)));
    }
    auto* readBack = JsonSerializer::DeserializeUtf8<Profile*>(ascii);
    EXPECT_EQ("a\"b", Text(readBack->Tags->Data()[0]));
    // The escapes in the text come back as real characters: two UTF-8 bytes for the first, four
    // for the surrogate pair.
    EXPECT_EQ("\xC3\xA9\xF0\x9F\x98\x80", Text(readBack->Tags->Data()[1]));
    EXPECT_EQ(7, readBack->CurrentGold);                    // not the 99 past the view's end
    EXPECT_EQ(String::Empty(), readBack->Tags->Data()[2]);  // shared, not one more empty string
    EXPECT_EQ(ArgumentNullException::StaticClass(),
              RaisedBy([] { JsonSerializer::DeserializeUtf8("{}", nullptr); }).klass);
}

TEST_F(JsonTest, DepthIsLimitedBothWays)
{
    auto nested = [](int32_t depth) {
        return String::New(std::string(static_cast<size_t>(depth), '[') + std::string(static_cast<size_t>(depth), ']'));
    };
    // Unknown keys are skipped, but their nesting still counts.
    String* deepUnknown = String::New("{\"x\":" + std::string(200, '[') + std::string(200, ']') + "}");
    EXPECT_EQ(JsonException::StaticClass(),
              RaisedBy([&] { JsonSerializer::Deserialize(deepUnknown, Profile::StaticClass()); }).klass);
    // One object plus 127 arrays is exactly 128 levels, the deepest that is accepted. A null class
    // from RaisedBy means nothing was raised.
    String* justDeepEnough = String::New("{\"x\":" + std::string(127, '[') + std::string(127, ']') + "}");
    EXPECT_EQ(nullptr, RaisedBy([&] { JsonSerializer::Deserialize(justDeepEnough, Profile::StaticClass()); }).klass);
    // Far deeper than any stack would take: refused at level 129, not recursed into.
    EXPECT_EQ(JsonException::StaticClass(),
              RaisedBy([&] { JsonSerializer::Deserialize(nested(1000000), Profile::StaticClass()); }).klass);
    // Writing: a chain of 128 objects is fine, a cycle is refused.
    Node* head = nullptr;
    // Each node goes in front of the last, so the head holds 127 and the node two links further
    // holds 125. The 128 nested objects sit exactly at the limit, for the read below as well as
    // the write.
    for (int32_t i = 0; i < 128; ++i) {
        Node* node = New<Node>();
        node->Value = i;
        node->Next = head;
        head = node;
    }
    String* chain = JsonSerializer::Serialize(head);
    EXPECT_EQ(125, JsonSerializer::Deserialize<Node*>(chain)->Next->Next->Value);
    // Points to itself, so writing would never end; the depth limit stops it, and the message
    // shows the repeating path.
    Node* loop = New<Node>();
    loop->Next = loop;
    Raised raised = RaisedBy([&] { JsonSerializer::Serialize(loop); });
    EXPECT_EQ(JsonException::StaticClass(), raised.klass);
    EXPECT_NE(std::string::npos, raised.message.find("$.Next.Next")) << raised.message;
}

TEST_F(JsonTest, SurvivesCollectionsAndASecondAttachedThread)
{
    std::string texts[2];
    // Each run builds its own list on the calling thread, then writes and reads it under stress.
    // The result leaves as a std::string, which doesn't depend on the heap or on the thread that
    // made it.
    auto run = [](std::string& out) {
        List<Profile*>* profiles = List<Profile*>::New();
        for (int32_t i = 0; i < 30; ++i) {
            Profile* p = MakeProfile();
            p->CurrentGold = i;
            profiles->Add(p);
        }
        Heap::SetStressInterval(5);
        String* text = JsonSerializer::Serialize(profiles);
        auto* back = JsonSerializer::Deserialize<List<Profile*>*>(text);
        Heap::SetStressInterval(0);
        out = Text(JsonSerializer::Serialize(back));
        // The last profile was given 29, so the suffix also confirms its place and content, beyond
        // the text comparison.
        out += back->get_Item(29)->CurrentGold == 29 ? " ok" : " lost";
    };
    std::thread worker([&] {
        // Attaches the worker to the runtime for as long as it uses the heap; it must come before
        // the first allocation in run.
        ThreadScope scope;
        run(texts[1]);
    });
    // Joined before the main thread starts its own run, so the two never change the stress
    // interval at the same time and texts[1] is complete when compared.
    worker.join();
    run(texts[0]);
    EXPECT_EQ(texts[0], texts[1]);
    EXPECT_EQ(" ok", texts[0].substr(texts[0].size() - 3));
}

}  // namespace JsonTestsFile
