// Two-way user links: both sides stay exact under every unlink (checked after each step of a seeded random
// walk), clearing from either side, and message sends whose receivers unlink entries.
#include "Runtime/Player/UserList.h"

#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/TestSupport/ObjectTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>
#include <vector>

namespace {

// File-wide because the message handler is registered as a plain function and cannot carry a
// test's state. Receivers are stored in the order in which they were reached.
std::vector<Object*> g_Received;
std::function<void(Object*)> g_OnReceive;

// The receiver is recorded before the action runs, so one that unlinks itself or clears the list
// still shows up. The 7 has to match the value that Send puts in.
void RecordMessage(Object* receiver, int, MessageData& data)
{
    EXPECT_EQ(data.GetInt(), 7);
    g_Received.push_back(receiver);
    if (g_OnReceive)
        g_OnReceive(receiver);
}

class UserListTest : public ObjectTest::ObjectSystemTest {
protected:
    void SetUp() override
    {
        ObjectSystemTest::SetUp();
        ObjectTest::RegisterTestClasses();
        InitializeMessageHandlers();
        // Registered before the table is built, because SendMessage finds its handler through that
        // table and returns at once when there is none.
        RegisterMessageHandler(ObjectTest::kTestThingClassID, kOnLevelWasLoaded, &RecordMessage, kMessageParameterInt);
        BuildMessageHandlerTable();
        g_Received.clear();
        g_OnReceive = nullptr;
    }
    void TearDown() override
    {
        // The action captures locals of the test body by reference, and those are gone by now, so
        // it is dropped before the owners are deleted.
        g_OnReceive = nullptr;
        for (Object* owner : m_Owners)
            DeleteObject(owner);
        CleanupMessageHandlerTable();
        ObjectSystemTest::TearDown();
    }
    // Gives each list or node an owner of its own, so a recorded receiver identifies exactly one
    // peer. The fixture deletes the owners in TearDown, after the test's lists and nodes are gone.
    Object* Owner()
    {
        m_Owners.push_back(
            CreateObjectFromClassID(ObjectTest::kTestThingClassID, 0, kMemBaseObject, kCreateObjectDefault));
        return m_Owners.back();
    }
    void Send(UserList& list)
    {
        MessageData data;
        data.SetInt(7);
        list.SendMessage(kOnLevelWasLoaded, data);
    }

    std::vector<Object*> m_Owners;
};

// Every link is recorded on both sides with exact positions.
void ExpectConsistent(const UserList& list)
{
    for (size_t i = 0; i < list.GetSize(); ++i) {
        const UserList::Entry& entry = list.GetEntry(i);
        if (entry.backIndex == -1) {
            const UserListNode& node = *static_cast<const UserListNode*>(entry.peer);
            ASSERT_EQ(node.GetList(), &list) << i;
            ASSERT_EQ(node.GetIndex(), int32_t(i)) << i;
        } else {
            const UserList& peer = *static_cast<const UserList*>(entry.peer);
            // The bound is asserted before the peer's entry is read; a failed assertion leaves
            // this function. The two checks after it close the circle: if entry 2 here names the
            // peer's entry 0, that entry must name this list and position 2.
            ASSERT_LT(size_t(entry.backIndex), peer.GetSize()) << i;
            ASSERT_EQ(peer.GetEntry(size_t(entry.backIndex)).peer, &list) << i;
            ASSERT_EQ(peer.GetEntry(size_t(entry.backIndex)).backIndex, int32_t(i)) << i;
        }
    }
}

// A count rather than a yes or no, since two lists may be linked more than once.
size_t LinksTo(const UserList& list, const void* peer)
{
    size_t count = 0;
    for (size_t i = 0; i < list.GetSize(); ++i)
        count += list.GetEntry(i).peer == peer ? 1 : 0;
    return count;
}

TEST_F(UserListTest, NodesKeepExactPositionsAndMoveBetweenLists)
{
    UserList list(Owner()), other(Owner());
    UserListNode n0(Owner()), n1(Owner()), n2(Owner());
    list.AddUser(n0);
    list.AddUser(n1);
    list.AddUser(n2);
    // The entries are n0, n1, n2. Removing position 0 moves n2 there from position 2, while n1
    // stays at 1.
    n0.Clear();
    // The last entry took the freed place.
    EXPECT_FALSE(n0.IsConnected());
    EXPECT_EQ(n0.GetIndex(), -1);
    EXPECT_EQ(n2.GetIndex(), 0);
    EXPECT_EQ(list.GetSize(), 2u);
    ExpectConsistent(list);

    other.AddUser(n2);  // leaves `list` first
    EXPECT_EQ(n2.GetList(), &other);
    EXPECT_EQ(list.GetSize(), 1u);
    EXPECT_EQ(n1.GetIndex(), 0);
    ExpectConsistent(list);
    ExpectConsistent(other);
    // AddUser clears the node before it reads the list's size, so the new index is 0 again and not
    // 1.
    other.AddUser(n2);  // entering the same list again keeps one entry
    EXPECT_EQ(other.GetSize(), 1u);
    ExpectConsistent(other);
}

TEST_F(UserListTest, ClearingOneListRemovesItFromEveryPeer)
{
    UserList a(Owner()), b(Owner()), c(Owner());
    UserListNode node(Owner());
    AddMutualLink(a, b);
    AddMutualLink(b, c);
    AddMutualLink(a, c);
    AddMutualLink(c, a);  // two links between the same pair
    AddMutualLink(b, a);
    a.AddUser(node);
    for (const UserList* list : {&a, &b, &c})
        ExpectConsistent(*list);

    // The entries 0 and 3 of `a` both lead to `b`, at its positions 0 and 2. Removing position 0
    // moves the second link there and rewrites entry 3 of `a` to match; the old value 2 would be
    // past the end of `b` when the loop gets to it.
    a.Clear();
    EXPECT_EQ(a.GetSize(), 0u);
    EXPECT_FALSE(node.IsConnected());
    EXPECT_EQ(LinksTo(b, &a), 0u);
    EXPECT_EQ(LinksTo(c, &a), 0u);
    EXPECT_EQ(LinksTo(b, &c), 1u);
    ExpectConsistent(b);
    ExpectConsistent(c);
}

TEST_F(UserListTest, DestroyingEitherSideUnlinksIt)
{
    UserList a(Owner());
    auto node = std::make_unique<UserListNode>(Owner());
    {
        // When `b` is destroyed at the end of this block it removes entry 0 of `a`, which moves
        // the node's entry from 1 to 0. The node's own destruction below depends on that corrected
        // index.
        UserList b(Owner());
        AddMutualLink(a, b);
        a.AddUser(*node);
    }
    EXPECT_EQ(a.GetSize(), 1u);
    node.reset();
    EXPECT_EQ(a.GetSize(), 0u);
    {
        auto c = std::make_unique<UserList>(Owner());
        UserListNode user(Owner());
        c->AddUser(user);
        c.reset();
        EXPECT_FALSE(user.IsConnected());
    }
}

TEST_F(UserListTest, RandomLinkingAndUnlinkingStaysConsistent)
{
    // A fixed seed makes the walk repeatable, so the step number in a failure message can be
    // reached again.
    std::mt19937 random(1234);
    std::vector<std::unique_ptr<UserList>> lists;
    std::vector<std::unique_ptr<UserListNode>> nodes;
    for (int i = 0; i < 5; ++i)
        lists.push_back(std::make_unique<UserList>(Owner()));
    for (int i = 0; i < 8; ++i)
        nodes.push_back(std::make_unique<UserListNode>(Owner()));
    for (int step = 0; step < 2000; ++step) {
        UserList& list = *lists[random() % lists.size()];
        UserList& peer = *lists[random() % lists.size()];
        UserListNode& node = *nodes[random() % nodes.size()];
        switch (random() % 5) {
        case 0:
        case 1:
            // A list may not be linked with itself; AddMutualLink asserts on that.
            if (&list != &peer)
                AddMutualLink(list, peer);
            break;
        case 2:
            list.AddUser(node);
            break;
        case 3:
            node.Clear();
            break;
        case 4:
            // Clearing happens in about one step in twenty, which leaves the lists time to build
            // up several links between the same pair.
            if (random() % 4 == 0)
                list.Clear();
            break;
        }
        for (const auto& each : lists) {
            ExpectConsistent(*each);
            // A fatal assertion inside ExpectConsistent returns only from that helper, so the loop
            // has to ask for it.
            if (HasFatalFailure())
                FAIL() << "step " << step;
        }
    }
}

TEST_F(UserListTest, SendMessageReachesEveryPeerOwnerLastFirst)
{
    UserList list(Owner()), peer(Owner());
    UserListNode n0(Owner()), n1(Owner());
    list.AddUser(n0);
    AddMutualLink(list, peer);
    list.AddUser(n1);
    // The peer list's owner gets the message, but nothing is passed on to the peer's own users.
    Send(list);
    EXPECT_EQ(g_Received, (std::vector<Object*>{n1.GetOwner(), peer.GetOwner(), n0.GetOwner()}));
}

TEST_F(UserListTest, ReceiversThatUnlinkAreNeverVisitedTwiceOrOutOfRange)
{
    UserList list(Owner());
    UserListNode n0(Owner()), n1(Owner()), n2(Owner()), n3(Owner());
    for (UserListNode* node : {&n0, &n1, &n2, &n3})
        list.AddUser(*node);

    // The first receiver clears the whole list: nobody else is reached.
    g_OnReceive = [&](Object*) { list.Clear(); };
    // SendMessage has already taken all four peers, but it looks each one up again before sending.
    // After the clear the other three are not found.
    Send(list);
    EXPECT_EQ(g_Received, (std::vector<Object*>{n3.GetOwner()}));

    // A receiver that unlinks itself and an entry already sent to: the rest are each reached once.
    for (UserListNode* node : {&n0, &n1, &n2, &n3})
        list.AddUser(*node);
    g_Received.clear();
    g_OnReceive = [&](Object* receiver) {
        if (receiver == n2.GetOwner()) {
            n2.Clear();
            n3.Clear();
        }
    };
    Send(list);
    EXPECT_EQ(g_Received, (std::vector<Object*>{n3.GetOwner(), n2.GetOwner(), n1.GetOwner(), n0.GetOwner()}));
    ExpectConsistent(list);

    // A receiver that unlinks an entry not yet reached: the removal moves the last (already reached) entry
    // into its place, which must not be reached again; the unlinked one gets nothing.
    for (UserListNode* node : {&n0, &n1, &n2, &n3})
        list.AddUser(*node);
    // Entering a node again moves it to the end, so the order is once more n0, n1, n2, n3 even
    // though n0 and n1 had stayed linked.
    g_Received.clear();
    g_OnReceive = [&](Object* receiver) {
        if (receiver == n3.GetOwner())
            n0.Clear();
    };
    // Removing n0 leaves n3, n1, n2 in the list. The send follows the order taken at the start, so
    // n3 in the first place is not met again.
    Send(list);
    EXPECT_EQ(g_Received, (std::vector<Object*>{n3.GetOwner(), n2.GetOwner(), n1.GetOwner()}));
    ExpectConsistent(list);
}

}  // namespace
