#pragma once
// A local notification: what the application scheduled and the system hands back when it fires.
#include "Platform/iOS/PropertyList.h"

#include <cstdint>
#include <string>

namespace iOS {

// The platform's calendar identifiers.
inline constexpr const char* kGregorianCalendar = "gregorian";
inline constexpr const char* kBuddhistCalendar = "buddhist";
inline constexpr const char* kChineseCalendar = "chinese";
inline constexpr const char* kHebrewCalendar = "hebrew";
inline constexpr const char* kIslamicCalendar = "islamic";
inline constexpr const char* kIslamicCivilCalendar = "islamic-civil";
inline constexpr const char* kJapaneseCalendar = "japanese";
inline constexpr const char* kRepublicOfChinaCalendar = "roc";
inline constexpr const char* kPersianCalendar = "persian";
inline constexpr const char* kIndianCalendar = "indian";
inline constexpr const char* kISO8601Calendar = "iso8601";

struct LocalNotification {
    double fireDate = 0;  // seconds since 1970
    std::string timeZone;
    int64_t repeatInterval = 0;  // the platform's calendar unit, 0 none
    std::string repeatCalendar;  // a calendar identifier, "" the current calendar
    std::string alertBody;
    std::string alertAction;
    bool hasAction = true;
    std::string alertLaunchImage;
    int64_t applicationIconBadgeNumber = 0;
    std::string soundName;
    PropertyValue userInfo;
};

}  // namespace iOS
