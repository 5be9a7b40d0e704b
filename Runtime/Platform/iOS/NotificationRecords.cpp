/*
 * Holds what the shell reports about notifications in one process-wide state object.
 * NotificationStaticInit empties it, builds the calendar maps and installs the hooks; from then on
 * the shell's events arrive through those hooks in the add and store functions. A remote payload
 * is parsed once, on arrival, into a record, while a local notification is kept as a copy. The
 * getters return references into the state, so their contents change with later events.
 */
#include "Runtime/Platform/iOS/NotificationRecords.h"

#include "Platform/iOS/LocalNotification.h"
#include "Platform/iOS/PropertyList.h"
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Platform/iOS/PlatformNotificationHooks.h"
#include "Runtime/Platform/iOS/PlatformServices.h"

#include <climits>
#include <string>

namespace {

// A dropped local notification lives on while a caller still shares its pointer; a dropped remote
// record is destroyed at once, so a raw pointer to one must not be kept across an add.
struct NotificationState {
    std::deque<std::shared_ptr<const iOS::LocalNotification>> local;
    std::deque<std::unique_ptr<RemoteNotificationRecord>> remote;
    std::vector<UInt8> deviceToken;
    std::string registrationError;
    CalendarIdentifierMaps calendars;
};

// Built on the first call, so it does not depend on the initialization order of other files'
// statics.
NotificationState& State()
{
    static NotificationState s_State;
    return s_State;
}

void Warn(const char* field, const char* expected)
{
    VEXIL_WARNING((std::string("remote notification: \"") + field + "\" is not " + expected + "; ignored").c_str());
}

// Compares in 64 bits before narrowing: 1 << 40 gives INT_MAX, where a plain cast would keep the
// low 32 bits, which are 0.
SInt32 ClampedInt32(const iOS::PropertyValue& value)
{
    const int64_t number = value.IntegerValue();
    return number > INT_MAX ? INT_MAX : number < INT_MIN ? INT_MIN : SInt32(number);
}

// Each field is checked on its own: a value of the wrong type leaves that field at its default and
// the rest are still read. Only an "aps" that is no dictionary ends the reading early.
void ReadAps(RemoteNotificationRecord& record, const iOS::PropertyValue& aps)
{
    if (aps.GetKind() != iOS::PropertyValue::Kind::Dictionary) {
        Warn("aps", "a dictionary");
        return;
    }
    // The alert comes in two forms: a dictionary with "body" and "show-view", or plain text, which
    // becomes the body and leaves hasAction true.
    if (const iOS::PropertyValue* alert = aps.Find("alert")) {
        if (alert->GetKind() == iOS::PropertyValue::Kind::Dictionary) {
            if (const iOS::PropertyValue* body = alert->Find("body")) {
                if (body->GetKind() == iOS::PropertyValue::Kind::String)
                    record.alertBody = body->StringValue();
                else
                    Warn("body", "text");
            }
            // A boolean passes IsNumber, so false clears hasAction; the text "no" does not pass
            // and leaves it true.
            if (const iOS::PropertyValue* showView = alert->Find("show-view")) {
                if (showView->IsNumber())
                    record.hasAction = showView->BoolValue();
                else
                    Warn("show-view", "a boolean");
            }
        } else if (alert->GetKind() == iOS::PropertyValue::Kind::String) {
            record.alertBody = alert->StringValue();
        } else {
            Warn("alert", "text or a dictionary");
        }
    }
    if (const iOS::PropertyValue* badge = aps.Find("badge")) {
        if (badge->IsNumber())
            record.applicationIconBadgeNumber = ClampedInt32(*badge);
        else
            Warn("badge", "a number");
    }
    if (const iOS::PropertyValue* sound = aps.Find("sound")) {
        if (sound->GetKind() == iOS::PropertyValue::Kind::String)
            record.soundName = sound->StringValue();
        else
            Warn("sound", "text");
    }
}

// Call after every single append: the list is then at most one over the limit, so removing one
// entry is enough. With a limit of 64, the 65th append drops the first entry and leaves 64.
template <typename List>
void KeepLatest(List& list, const char* what)
{
    if (list.size() <= kMaxKeptNotifications)
        return;
    list.pop_front();
    LogMessageOnce((std::string("more than ") + std::to_string(kMaxKeptNotifications) + " " + what +
                    " notifications received: the oldest are dropped")
                       .c_str(),
                   kLogModeWarning, 0);
}

}  // namespace

RemoteNotificationRecord::RemoteNotificationRecord(const iOS::PropertyValue& dictionary)
{
    for (const iOS::PropertyValue::Entry& entry : dictionary.Entries()) {
        if (entry.first == "aps") {
            ReadAps(*this, entry.second);
            continue;
        }
        // Made only when a key other than "aps" turns up, so null tells readers that the payload
        // carried no user data.
        if (userInfo == nullptr)
            userInfo = std::make_unique<iOS::PropertyValue>();
        userInfo->Set(entry.first, entry.second);
    }
}

const std::deque<std::shared_ptr<const iOS::LocalNotification>>& GetLocalNotifications() { return State().local; }

const std::deque<std::unique_ptr<RemoteNotificationRecord>>& GetRemoteNotifications() { return State().remote; }

void AddLocalNotification(const iOS::LocalNotification* notification)
{
    if (notification == nullptr)
        return;
    State().local.emplace_back();
    // The copy cuts the tie to the shell's object, which may change or go away after this call.
    // The slot is appended empty and filled here, before KeepLatest trims the list.
    RetainPlatformObject(State().local.back(), std::make_shared<const iOS::LocalNotification>(*notification));
    KeepLatest(State().local, "local");
}

void AddRemoteNotification(const iOS::PropertyValue* dictionary)
{
    if (dictionary == nullptr)
        return;
    // Only warns: the record is still appended with default values, takes a place in the list and
    // can push out the oldest one.
    if (dictionary->GetKind() != iOS::PropertyValue::Kind::Dictionary)
        VEXIL_WARNING("remote notification: the payload is not a dictionary; kept as an empty notification");
    State().remote.push_back(std::make_unique<RemoteNotificationRecord>(*dictionary));
    KeepLatest(State().remote, "remote");
}

void RetainPlatformObject(std::shared_ptr<const iOS::LocalNotification>& slot,
                          std::shared_ptr<const iOS::LocalNotification> object)
{
    // The assignment releases whatever the slot held before; moving the parameter hands its
    // reference over without another count change.
    slot = std::move(object);
}

void StoreDeviceToken(const void* bytes, size_t length)
{
    const UInt8* begin = static_cast<const UInt8*>(bytes);
    // Null bytes give an empty range whatever the length says. assign replaces the whole token, so
    // a shorter one leaves no tail of the previous one.
    State().deviceToken.assign(begin, begin != nullptr ? begin + length : begin);
}

const std::vector<UInt8>& GetDeviceToken() { return State().deviceToken; }

void StoreRegistrationError(const char* localizedDescription)
{
    // Null is tested before the first character is read. An empty stored error means that no
    // failure was reported, so a failure without a description needs a text of its own.
    State().registrationError =
        localizedDescription != nullptr && *localizedDescription != '\0' ? localizedDescription : "unknown error";
}

const std::string& GetRegistrationError() { return State().registrationError; }

const CalendarIdentifierMaps& GetCalendarIdentifierMaps() { return State().calendars; }

void NotificationStaticInit()
{
    // Must come first: it clears the lists, the token, the error and the maps, and would wipe the
    // calendars if it ran after the loop.
    State() = NotificationState();
    // A calendar's position is its script-side number, so reordering the table or inserting into
    // it changes what scripts get: Gregorian is 0 and ISO 8601 is 10.
    const char* const kIdentifiers[] = {
        iOS::kGregorianCalendar, iOS::kBuddhistCalendar,     iOS::kChineseCalendar,  iOS::kHebrewCalendar,
        iOS::kIslamicCalendar,   iOS::kIslamicCivilCalendar, iOS::kJapaneseCalendar, iOS::kRepublicOfChinaCalendar,
        iOS::kPersianCalendar,   iOS::kIndianCalendar,       iOS::kISO8601Calendar};
    // The last four calendars came with system version 4.0.
    const SInt32 count = CompareRunningSystemVersion(4, 0) >= 0 ? 11 : 7;
    CalendarIdentifierMaps& maps = State().calendars;
    // On system version 3.2 the count is 7, so numbers 0 to 6 are filled, Gregorian to Japanese,
    // and lookups of 7 to 10 find nothing in either map.
    for (SInt32 number = 0; number < count; ++number) {
        maps.identifierForNumber[number] = kIdentifiers[number];
        maps.numberForIdentifier[kIdentifiers[number]] = number;
    }
    // The two add hooks receive untyped pointers, so the lambdas cast them back; the shell has to
    // pass exactly these types.
    SetPlatformNotificationHooks({
        .addLocalNotification =
            [](const void* n) { AddLocalNotification(static_cast<const iOS::LocalNotification*>(n)); },
        .addRemoteNotification =
            [](const void* d) { AddRemoteNotification(static_cast<const iOS::PropertyValue*>(d)); },
        .setDeviceToken = &StoreDeviceToken,
        .setRegistrationError = &StoreRegistrationError,
    });
}
