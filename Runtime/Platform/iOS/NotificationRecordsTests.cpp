/*
 * Checks notification handling from two sides. Payloads built in memory go straight to the
 * record's constructor to test parsing, defaults and warnings; the shell's entry points are called
 * to test that events travel through the installed hooks into the lists, the token and the error.
 * The state is process-wide, so the fixture rebuilds it around every test, and the calendar test
 * rebuilds it once more under an older system version.
 */
#include "Runtime/Platform/iOS/NotificationRecords.h"

#include "Platform/iOS/LocalNotification.h"
#include "Platform/iOS/PropertyList.h"
#include "Runtime/Platform/iOS/EntryPointForwards.h"
#include "Runtime/Platform/iOS/PlatformDeviceInfoHooks.h"
#include "Runtime/Platform/iOS/PlatformLayerHooks.h"
#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using iOS::PropertyValue;
using Kind = iOS::PropertyValue::Kind;

class NotificationRecordsTest : public ::testing::Test {
protected:
    // Empties the lists and installs the notification hooks, without which the entry points would
    // not reach the functions under test.
    void SetUp() override { NotificationStaticInit(); }
    void TearDown() override
    {
        // The order matters. NotificationStaticInit reads the system version, so a version hook
        // left by a test goes first; it also installs the notification hooks again, so a second
        // reset follows to leave none behind.
        ResetPlatformLayerHooks();
        NotificationStaticInit();
        ResetPlatformLayerHooks();
    }
    // Wraps the value as the payload's only key, so a record made from it has no user info.
    static PropertyValue Payload(PropertyValue aps) { return PropertyValue::Dictionary({{"aps", std::move(aps)}}); }
};

TEST_F(NotificationRecordsTest, TheApsDictionaryFillsTheRecordAndOtherKeysTheUserInfo)
{
    // "aps" stands between two other keys, which shows that reading goes on after it and that the
    // user info keeps the payload's order.
    PropertyValue payload = PropertyValue::Dictionary({
        {"id", PropertyValue::Integer(7)},
        {"aps", PropertyValue::Dictionary(
                    {{"alert", PropertyValue::Dictionary({{"body", PropertyValue::String("Hi")},
                                                          {"show-view", PropertyValue::Boolean(false)}})},
                     {"badge", PropertyValue::Integer(3)},
                     {"sound", PropertyValue::String("ping.caf")}})},
        {"level", PropertyValue::String("2")},
    });
    const RemoteNotificationRecord record(payload);
    EXPECT_EQ(record.alertBody, "Hi");
    EXPECT_FALSE(record.hasAction);
    EXPECT_EQ(record.applicationIconBadgeNumber, 3);
    EXPECT_EQ(record.soundName, "ping.caf");
    // Fatal, like the count check below it, because the lines after them dereference the user info
    // and index its entries.
    ASSERT_NE(record.userInfo, nullptr);
    ASSERT_EQ(record.userInfo->Count(), 2u);
    EXPECT_EQ(record.userInfo->Entries()[0].first, "id");
    EXPECT_EQ(record.userInfo->Find("level")->StringValue(), "2");
    EXPECT_EQ(record.userInfo->Find("aps"), nullptr);

    // A plain-text alert; "aps" alone leaves the user info absent.
    const RemoteNotificationRecord plain(Payload(PropertyValue::Dictionary({{"alert", PropertyValue::String("Go")}})));
    EXPECT_EQ(plain.alertBody, "Go");
    EXPECT_TRUE(plain.hasAction);
    EXPECT_EQ(plain.userInfo, nullptr);

    // No "aps": the defaults.
    const RemoteNotificationRecord none(PropertyValue::Dictionary({{"x", PropertyValue::Boolean(true)}}));
    EXPECT_EQ(none.alertBody, "");
    EXPECT_TRUE(none.hasAction);
    EXPECT_EQ(none.applicationIconBadgeNumber, 0);
    // The key "x" is what creates the user info; without any such key this pointer would be null.
    EXPECT_EQ(none.userInfo->Count(), 1u);
}

TEST_F(NotificationRecordsTest, ValuesOfTheWrongTypeAreSkippedWithAWarning)
{
    // The field is the key that the warning must name; the other member is the whole value stored
    // under "aps", which lets the last case pass plain text there.
    struct Case {
        const char* field;
        PropertyValue aps;
    };
    const Case kCases[] = {
        {"alert", PropertyValue::Dictionary({{"alert", PropertyValue::Array({PropertyValue::String("x")})}})},
        {"body",
         PropertyValue::Dictionary({{"alert", PropertyValue::Dictionary({{"body", PropertyValue::Integer(5)}})}})},
        {"show-view", PropertyValue::Dictionary(
                          {{"alert", PropertyValue::Dictionary({{"show-view", PropertyValue::String("no")}})}})},
        {"badge", PropertyValue::Dictionary({{"badge", PropertyValue::String("9")}})},
        {"sound", PropertyValue::Dictionary({{"sound", PropertyValue::Dictionary()}})},
        {"aps", PropertyValue::String("not a dictionary")},
    };
    for (const Case& c : kCases) {
        // A new capture for each case, so a warning from one case cannot satisfy the check of the
        // next.
        ConsoleCapture console;
        const RemoteNotificationRecord record(Payload(c.aps));
        // All four fields are compared with their defaults in every case, so a bad value must not
        // spill into another field either.
        EXPECT_EQ(record.alertBody, "") << c.field;
        EXPECT_TRUE(record.hasAction) << c.field;
        EXPECT_EQ(record.applicationIconBadgeNumber, 0) << c.field;
        EXPECT_EQ(record.soundName, "") << c.field;
        // Matches the start of the message, such as "badge" is not, and leaves the wording of the
        // expected type free.
        EXPECT_TRUE(console.Contains(std::string("\"") + c.field + "\" is not")) << c.field;
    }
    // A badge beyond 32 bits is clamped, a real one truncated.
    EXPECT_EQ(
        RemoteNotificationRecord(Payload(PropertyValue::Dictionary({{"badge", PropertyValue::Integer(1ll << 40)}})))
            .applicationIconBadgeNumber,
        INT32_MAX);
    EXPECT_EQ(RemoteNotificationRecord(Payload(PropertyValue::Dictionary({{"badge", PropertyValue::Real(4.9)}})))
                  .applicationIconBadgeNumber,
              4);
}

TEST_F(NotificationRecordsTest, TheShellsEventsReachTheListsWhichKeepOnlyTheLatest)
{
    iOS::LocalNotification local;
    local.alertBody = "wake up";
    VexilDidReceiveLocalNotification(&local);
    // Changes the caller's object after delivery; the stored body must still read "wake up".
    local.alertBody = "changed afterwards";
    ASSERT_EQ(GetLocalNotifications().size(), 1u);
    EXPECT_EQ(GetLocalNotifications()[0]->alertBody, "wake up");  // a copy

    ConsoleCapture console;
    // Sends 69 payloads with badges 0 to 68. The limit of 64 pushes out the first five, 0 to 4, so
    // the front holds 5 and the back 68.
    for (int i = 0; i < int(kMaxKeptNotifications) + 5; ++i) {
        const PropertyValue payload = Payload(PropertyValue::Dictionary({{"badge", PropertyValue::Integer(i)}}));
        VexilDidReceiveRemoteNotification(&payload);
    }
    ASSERT_EQ(GetRemoteNotifications().size(), kMaxKeptNotifications);
    EXPECT_EQ(GetRemoteNotifications().front()->applicationIconBadgeNumber, 5);
    EXPECT_EQ(GetRemoteNotifications().back()->applicationIconBadgeNumber, int(kMaxKeptNotifications) + 4);
    EXPECT_TRUE(console.Contains("the oldest are dropped"));

    const UInt8 token[] = {0xDE, 0xAD, 0xBE, 0xEF};
    VexilDidRegisterForRemoteNotifications(token, sizeof(token));
    EXPECT_EQ(GetDeviceToken(), (std::vector<UInt8>{0xDE, 0xAD, 0xBE, 0xEF}));
    // A second registration with two bytes must replace the four stored ones: appending would give
    // six, and overwriting in place would leave four.
    VexilDidRegisterForRemoteNotifications(token, 2);
    EXPECT_EQ(GetDeviceToken().size(), 2u);
    // Has to precede the failure calls: a successful registration leaves the error empty.
    EXPECT_EQ(GetRegistrationError(), "");
    VexilDidFailToRegisterForRemoteNotifications("no network");
    EXPECT_EQ(GetRegistrationError(), "no network");
    // A null description also replaces the earlier "no network", so the old reason does not
    // linger.
    VexilDidFailToRegisterForRemoteNotifications(nullptr);
    EXPECT_EQ(GetRegistrationError(), "unknown error");
}

TEST_F(NotificationRecordsTest, CalendarNumbersAndIdentifiersMapBothWays)
{
    // Refers to the live state rather than a copy, so its contents change when the maps are
    // rebuilt below; the later checks fetch them again.
    const CalendarIdentifierMaps& maps = GetCalendarIdentifierMaps();
    EXPECT_EQ(maps.identifierForNumber.at(0), iOS::kGregorianCalendar);
    EXPECT_EQ(maps.numberForIdentifier.at(iOS::kISO8601Calendar), 10);
    // Expects the default system version to be at least 4.0, as no version hook is set yet.
    EXPECT_EQ(maps.identifierForNumber.size(), 11u);
    // Would fail if two numbers shared an identifier: the later one would overwrite the earlier in
    // the reverse map.
    for (const auto& [number, identifier] : maps.identifierForNumber)
        EXPECT_EQ(maps.numberForIdentifier.at(identifier), number);

    // Before system version 4.0 the last four calendars did not exist.
    SetPlatformDeviceInfoHooks({.getSystemVersion = [] { return "3.2"; }});
    // The version is read only while the maps are built, so the hook needs this second run to have
    // an effect.
    NotificationStaticInit();
    EXPECT_EQ(GetCalendarIdentifierMaps().identifierForNumber.size(), 7u);
    // This calendar has number 7, the first one cut off when only 0 to 6 are filled.
    EXPECT_EQ(GetCalendarIdentifierMaps().numberForIdentifier.count(iOS::kRepublicOfChinaCalendar), 0u);
}

}  // namespace
