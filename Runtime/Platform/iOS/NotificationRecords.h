#pragma once
// The notifications the shell hands the engine: received local notifications (copies), received remote
// notifications turned into records, the last registration's device token and error, and the two maps between
// the script-side calendar numbers and the platform's calendar identifiers. A notification's payload comes
// from outside: values of the wrong type are skipped (logged), and each list keeps only the latest
// kMaxKeptNotifications. Main thread.
#include "Runtime/Serialization/SerializationTypes.h"

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace iOS {
class PropertyValue;
struct LocalNotification;
}  // namespace iOS

struct RemoteNotificationRecord {
    // From the notification's dictionary; anything but a dictionary gives the defaults.
    explicit RemoteNotificationRecord(const iOS::PropertyValue& dictionary);

    std::string alertBody;
    bool hasAction = true;
    SInt32 applicationIconBadgeNumber = 0;
    std::string soundName;
    // Every top-level key but "aps" with its value; null until the first such key.
    std::unique_ptr<iOS::PropertyValue> userInfo;
};

constexpr size_t kMaxKeptNotifications = 64;

// The lists, oldest first.
const std::deque<std::shared_ptr<const iOS::LocalNotification>>& GetLocalNotifications();
const std::deque<std::unique_ptr<RemoteNotificationRecord>>& GetRemoteNotifications();
// Copies and appends; the oldest goes when the list is full. A null pointer adds nothing.
void AddLocalNotification(const iOS::LocalNotification* notification);
void AddRemoteNotification(const iOS::PropertyValue* dictionary);

// A retained reference to the object in the slot (the previous one released).
void RetainPlatformObject(std::shared_ptr<const iOS::LocalNotification>& slot,
                          std::shared_ptr<const iOS::LocalNotification> object);

void StoreDeviceToken(const void* bytes, size_t length);
const std::vector<UInt8>& GetDeviceToken();
// Null or empty descriptions are kept as "unknown error".
void StoreRegistrationError(const char* localizedDescription);
const std::string& GetRegistrationError();

struct CalendarIdentifierMaps {
    std::map<SInt32, std::string> identifierForNumber;
    std::map<std::string, SInt32> numberForIdentifier;
};
const CalendarIdentifierMaps& GetCalendarIdentifierMaps();

// Once at process start: the calendar maps, an empty registration error, and the platform layer's notification
// hooks filled with the functions above. Again in tests: everything back to that state.
void NotificationStaticInit();
