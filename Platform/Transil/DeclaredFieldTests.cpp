// A field of a class that its holder's header and record only declare (TestSupport/DeclaredShip.h): its type is
// the class's record, and reflection, the JSON mapping and the collector treat it as the field of a class the
// header includes (Dock, recorded below with Crew complete).
#include <gtest/gtest.h>

#include <string>

#include "Platform/Transil/Collections.h"
#include "Platform/Transil/Heap.h"
#include "Platform/Transil/Json.h"
#include "Platform/Transil/Reflection.h"
#include "Platform/Transil/TestSupport/DeclaredCrew.h"
#include "Platform/Transil/TestSupport/DeclaredShip.h"
#include "Platform/Transil/TestSupport/ExceptionTestSupport.h"
#include "Platform/Transil/TestSupport/Unreachable.h"

namespace DeclaredScripts {

// Ship's twin, recorded where Crew is complete.
struct Dock : Transil::Object {
    TRANSIL_CLASS(Dock);
    // The fields follow Ship's in name, type, flags and order, because the first test compares the
    // offset and flags of each pair.
    TRANSIL_DECLARE_FIELD(Crew*, m_Captain);
    TRANSIL_DECLARE_FIELD(int32_t, m_Decks);
    TRANSIL_DECLARE_FIELD(Crew*, m_Stowaway, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(Transil::List<Crew*>*, m_Watch);
};

TRANSIL_DEFINE_CLASS(Dock, "DeclaredScripts", "Dock", "TestScripts", Transil::Object) {}

}  // namespace DeclaredScripts

namespace DeclaredFieldTestsFile {

using namespace Transil;
using namespace DeclaredScripts;

namespace {

String* S(const char* text) { return String::New(text); }

// A null string becomes visible text, so an unexpected null shows up as a failed comparison.
std::string Text(String* text) { return text == nullptr ? "<null>" : String::ToUtf8(text); }

Crew* MakeCrew(const char* name, int32_t rank)
{
    Crew* crew = New<Crew>();
    crew->m_Name = S(name);
    crew->m_Rank = rank;
    return crew;
}

TEST(DeclaredFields, TheTypeIsTheRecordOfTheClassAndEveryFlagAsDeclared)
{
    const Class* ship = Ship::StaticClass();
    const Class* dock = Dock::StaticClass();
    // Looks up each name in both classes and compares what the two records say. The null checks
    // are ASSERTs because the lines after them dereference both fields.
    for (const char* name : {"m_Captain", "m_Decks", "m_Stowaway", "m_Watch"}) {
        SCOPED_TRACE(name);
        const Field* declared = const_cast<Class*>(ship)->FindField(name);
        const Field* complete = const_cast<Class*>(dock)->FindField(name);
        ASSERT_NE(nullptr, declared);
        ASSERT_NE(nullptr, complete);
        // Types are compared by address, so this passes only if both records lead to the same Type
        // object, not merely to one with an equal name.
        EXPECT_EQ(complete->m_Type, declared->m_Type);
        EXPECT_EQ(complete->m_Offset, declared->m_Offset);
        EXPECT_EQ(complete->m_Flags, declared->m_Flags);
    }
    // The pairs above would also agree if both were wrong in the same way, so the two pointer
    // types are checked against the classes themselves.
    EXPECT_EQ(Crew::StaticClass()->GetType(), const_cast<Class*>(ship)->FindField("m_Captain")->m_Type);
    EXPECT_EQ(List<Crew*>::StaticClass()->GetType(), const_cast<Class*>(ship)->FindField("m_Watch")->m_Type);

    // The same facts seen through the reflection objects that scripts use.
    FieldInfo* captain = TypeObjectOf<Ship>()->GetField(S("m_Captain"));
    ASSERT_NE(nullptr, captain);
    EXPECT_EQ(TypeObjectOf<Crew>(), captain->get_FieldType());
    EXPECT_TRUE(captain->get_IsPublic());
}

TEST(DeclaredFields, ReflectionReadsAndWritesThemAndChecksTheClass)
{
    Ship* ship = New<Ship>();
    FieldInfo* captain = TypeObjectOf<Ship>()->GetField(S("m_Captain"));
    ASSERT_NE(nullptr, captain);
    Crew* ann = MakeCrew("Ann", 3);
    // Written through reflection and read back both directly and through reflection, so a wrong
    // offset cannot hide behind a matching pair of errors.
    captain->SetValue(ship, ann);
    EXPECT_EQ(ann, ship->m_Captain);
    EXPECT_EQ(ann, captain->GetValue(ship));
    Officer* officer = New<Officer>();  // a derived class is a Crew
    captain->SetValue(ship, officer);
    EXPECT_EQ(officer, ship->m_Captain);
    // Null is accepted as a value, and it also sets up the next check: a refused object that was
    // stored anyway would leave the field non-null.
    captain->SetValue(ship, nullptr);
    EXPECT_EQ(nullptr, ship->m_Captain);
    // An object of another class is refused, as for a field of a complete class.
    EXPECT_EQ(ArgumentException::StaticClass(),
              TestSupport::ThrownClass([&] { captain->SetValue(ship, New<Dock>()); }));
    // The class check comes before the store, so a refused SetValue leaves the field as it was.
    EXPECT_EQ(nullptr, ship->m_Captain);
}

TEST(DeclaredFields, JsonWritesAndReadsThemAsTheCompleteClasssFields)
{
    Ship* ship = New<Ship>();
    ship->m_Captain = MakeCrew("Ann", 3);
    ship->m_Decks = 2;
    ship->m_Stowaway = MakeCrew("Bo", 1);
    Dock* dock = New<Dock>();
    // Dock shares Ship's captain, stowaway and watch list, so any difference between the two texts
    // comes from how the holders' own fields are mapped.
    dock->m_Captain = ship->m_Captain;
    dock->m_Decks = 2;
    dock->m_Stowaway = ship->m_Stowaway;
    ship->m_Watch = List<Crew*>::New();
    ship->m_Watch->Add(MakeCrew("Cy", 2));
    dock->m_Watch = ship->m_Watch;
    const std::string text = Text(JsonSerializer::Serialize(ship));
    EXPECT_EQ(Text(JsonSerializer::Serialize(dock)), text);
    // Comparing with Dock shows the texts agree; this pins what they say, with the captain written
    // as a nested object.
    EXPECT_NE(std::string::npos, text.find(R"("m_Captain":{"m_Name":"Ann","m_Rank":3})")) << text;

    auto* back = JsonSerializer::Deserialize<Ship*>(S(text.c_str()));
    ASSERT_NE(nullptr, back);
    ASSERT_NE(nullptr, back->m_Captain);
    // The reader has to create the object from the field's type, so its class shows that the
    // declared type led to the real Crew record.
    EXPECT_EQ(Crew::StaticClass(), back->m_Captain->m_Class);
    EXPECT_EQ("Ann", Text(back->m_Captain->m_Name));
    EXPECT_EQ(3, back->m_Captain->m_Rank);
    EXPECT_EQ(2, back->m_Decks);
    ASSERT_NE(nullptr, back->m_Watch);
    ASSERT_EQ(1, back->m_Watch->Count());
    EXPECT_EQ("Cy", Text(back->m_Watch->get_Item(0)->m_Name));
    // Writing the copy again gives the first text, which covers the written fields not checked one
    // by one above.
    EXPECT_EQ(text, Text(JsonSerializer::Serialize(back)));
}

TEST(DeclaredFields, TheCollectorFollowsThem)
{
    uint32_t shipHandle = 0;
    uint32_t captainHandle = 0;
    // The object pointers are locals of this lambda on another thread; just the two handle numbers
    // outlive it, so the test's own frame keeps none of the objects reachable.
    TestSupport::OnFreshThread([&] {
        Ship* ship = New<Ship>();
        ship->m_Captain = MakeCrew("Ann", 3);
        ship->m_Watch = List<Crew*>::New();
        ship->m_Watch->Add(MakeCrew("Cy", 2));
        // The strong handle keeps the ship alive. The weak one watches the captain without keeping
        // it, so the captain survives only if the collector follows m_Captain.
        shipHandle = GCHandleNew(ship, HandleKind::Strong);
        captainHandle = GCHandleNew(ship->m_Captain, HandleKind::Weak);
    });
    TestSupport::CollectFully();
    auto* ship = static_cast<Ship*>(GCHandleTarget(shipHandle));
    ASSERT_NE(nullptr, ship);
    // If the captain had been collected, the weak handle would no longer give it back and the
    // comparison would fail. It must hold before the name is read through the pointer.
    ASSERT_EQ(ship->m_Captain, GCHandleTarget(captainHandle));  // reached only through the declared field
    EXPECT_EQ("Ann", Text(ship->m_Captain->m_Name));
    ASSERT_NE(nullptr, ship->m_Watch);
    // Reaching this name takes two steps from the ship: the declared list field, then the list's
    // element.
    EXPECT_EQ("Cy", Text(ship->m_Watch->get_Item(0)->m_Name));
    GCHandleFree(shipHandle);
    GCHandleFree(captainHandle);
}

TEST(DeclaredFieldsDeathTest, AClassWhoseRecordIsMissingStopsTheSetupNamingTheField)
{
    // The threadsafe style runs the test binary afresh for the child process instead of continuing
    // from a bare fork, which matters when other threads may exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // A null class stands for the missing record. The expected text is a regular expression
    // matched against the child's error output, so the message has to contain the field's name.
    EXPECT_DEATH(ForwardDeclaredType(nullptr, "Raft.m_Crew"), "Raft.m_Crew points to a declared class");
}

}  // namespace

}  // namespace DeclaredFieldTestsFile
