/*
 * Checks DateTime against known calendar values, range limits, fixed texts and round trips. The
 * fixture swaps the system clock and time zone for a settable moment and a made-up zone before
 * each test and restores the defaults afterwards, so local results do not depend on the machine.
 * Most checks run as tables of cases, with a trace naming the failing row, and expected exceptions
 * are compared by class. Comparing two DateTime values ignores the kind, so tests that care about
 * it check it separately.
 */
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <thread>

#include "Platform/Transil/DateTime.h"
#include "Platform/Transil/Heap.h"
#include "Platform/Transil/TestSupport/IoTestSupport.h"

namespace DateTimeTestsFile {

using namespace Transil;
using namespace TestSupport;

namespace {

// A made-up time zone: UTC+1, and UTC+2 from 2009-03-29 01:00 UTC to 2009-10-25 01:00 UTC.
const int64_t kSummerStart = DateTime::Make(2009, 3, 29, 1, 0, 0).get_Ticks();
// Both bounds are UTC instants. At this one, local clocks go from 03:00 back to 02:00, which makes
// the hour from 02:00 repeat.
const int64_t kSummerEnd = DateTime::Make(2009, 10, 25, 1, 0, 0).get_Ticks();
// The hooks are plain function pointers and carry no state, so the moment they report lives in a
// global. It is in UTC ticks.
int64_t g_Now = 0;
int64_t FixedNow() noexcept { return g_Now; }
int64_t MadeUpOffset(int64_t utc) noexcept
{
    // The start belongs to summer and the end to winter: exactly 01:00 UTC on 25 October already
    // gets one hour and reads 02:00.
    return (utc >= kSummerStart && utc < kSummerEnd ? 2 : 1) * TimeSpan::kTicksPerHour;
}

class DateTimeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Set anew before each test, since a test may move it. With the summer offset this moment
        // reads 13:45:30 local time.
        g_Now = DateTime::Make(2009, 6, 15, 11, 45, 30).get_Ticks();
        SetDateTimeClockHooks({.utcNowTicks = &FixedNow, .localOffsetTicks = &MadeUpOffset});
    }
    // Without this, code that runs after the fixture would go on reading the fixed clock.
    void TearDown() override { SetDateTimeClockHooks({}); }
};

// Comparing names rather than pointers makes a failed check readable, and a null class shows up as
// "(none)".
std::string ClassName(Class* klass) { return klass ? klass->Name() : "(none)"; }
std::string Text(String* s) { return s ? s->ToUtf8() : "(null)"; }

}  // namespace

TEST_F(DateTimeTest, CalendarKnownResults)
{
    struct Case {
        int32_t year, month, day, hour, minute, second, millisecond;
        int64_t ticks;
        DayOfWeek weekday;
        int32_t dayOfYear;
    };
    // The rows take in the first tick, the last millisecond of year 1, the Unix epoch and the leap
    // day of a century year. The day of the year can be checked by hand: 15 June 2009 is
    // 31+28+31+30+31+15 = 166.
    const Case kCases[] = {
        {1, 1, 1, 0, 0, 0, 0, 0, DayOfWeek::Monday, 1},
        {1, 12, 31, 23, 59, 59, 999, 315359999990000, DayOfWeek::Monday, 365},
        {1970, 1, 1, 0, 0, 0, 0, 621355968000000000, DayOfWeek::Thursday, 1},
        {2000, 2, 29, 12, 34, 56, 789, 630874244967890000, DayOfWeek::Tuesday, 60},
        {2009, 6, 15, 13, 45, 30, 9, 633806703300090000, DayOfWeek::Monday, 166},
        {2024, 3, 10, 1, 2, 3, 0, 638456293230000000, DayOfWeek::Sunday, 70},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.ticks);
        DateTime time = DateTime::Make(c.year, c.month, c.day, c.hour, c.minute, c.second, c.millisecond);
        EXPECT_EQ(c.ticks, time.get_Ticks());
        EXPECT_EQ(c.year, time.get_Year());
        EXPECT_EQ(c.month, time.get_Month());
        EXPECT_EQ(c.day, time.get_Day());
        EXPECT_EQ(c.hour, time.get_Hour());
        EXPECT_EQ(c.minute, time.get_Minute());
        EXPECT_EQ(c.second, time.get_Second());
        EXPECT_EQ(c.millisecond, time.get_Millisecond());
        EXPECT_EQ(c.weekday, time.get_DayOfWeek());
        EXPECT_EQ(c.dayOfYear, time.get_DayOfYear());
        EXPECT_EQ(DateTimeKind::Unspecified, time.get_Kind());
    }
    // Make goes down to milliseconds only, so the last 9999 ticks from .9990000 to .9999999 are
    // added by hand.
    EXPECT_EQ(DateTime::MaxTicks, DateTime::Make(9999, 12, 31, 23, 59, 59, 999).AddTicks(9999).get_Ticks());
    // Components of any moment build it again.
    std::mt19937_64 random(7);
    // The fixed seed gives the same moments on each run, and the remainder keeps them between 0
    // and just below MaxTicks.
    for (int i = 0; i < 2000; ++i) {
        DateTime time = DateTime::FromTicks(static_cast<int64_t>(random() % uint64_t(DateTime::MaxTicks)));
        DateTime again = DateTime::Make(time.get_Year(), time.get_Month(), time.get_Day(), time.get_Hour(),
                                        time.get_Minute(), time.get_Second(), time.get_Millisecond());
        // Compared in whole milliseconds, because the components do not carry the ticks below one.
        ASSERT_EQ(time.get_Ticks() / TimeSpan::kTicksPerMillisecond,
                  again.get_Ticks() / TimeSpan::kTicksPerMillisecond);
    }
    // 2000 divides by 400 and is a leap year; 1900 divides by 100 but not by 400 and is not.
    EXPECT_TRUE(DateTime::IsLeapYear(2000));
    EXPECT_FALSE(DateTime::IsLeapYear(1900));
    EXPECT_EQ(29, DateTime::DaysInMonth(2024, 2));
    EXPECT_EQ(30, DateTime::DaysInMonth(2023, 11));
}

TEST_F(DateTimeTest, ArithmeticAndItsLimits)
{
    // Has the UTC kind, while many expected values below are unspecified; they still compare equal
    // because only ticks count.
    DateTime jan31 = DateTime::Make(2024, 1, 31, 10, 0, 0, 0, DateTimeKind::Utc);
    EXPECT_EQ(DateTime::Make(2024, 2, 29, 10, 0, 0), jan31.AddMonths(1));  // cut to the month's last day
    // Two months back crosses into 2023, and the 31st is cut to the 30th of November.
    EXPECT_EQ(DateTime::Make(2023, 11, 30, 10, 0, 0), jan31.AddMonths(-2));
    EXPECT_EQ(DateTimeKind::Utc, jan31.AddMonths(1).get_Kind());  // the kind is kept
    EXPECT_EQ(DateTime::Make(2025, 2, 28), DateTime::Make(2024, 2, 29).AddYears(1));
    EXPECT_EQ(DateTime::Make(2024, 1, 31, 22, 0, 0), jan31.AddDays(0.5));
    EXPECT_EQ(DateTime::Make(2024, 1, 31, 9, 59, 58, 500), jan31.AddSeconds(-1.5));
    // 0.00019 ms is 1.9 ticks, of which one whole tick is added.
    EXPECT_EQ(jan31.get_Ticks() + 1, jan31.AddMilliseconds(0.00019).get_Ticks());  // to the tick, toward zero
    EXPECT_EQ(DateTime::Make(2024, 1, 31), jan31.get_Date());
    EXPECT_EQ(TimeSpan::FromHours(10), jan31.get_TimeOfDay());
    DateTime later = jan31 + TimeSpan::FromMinutes(90);
    EXPECT_EQ(TimeSpan::FromMinutes(90), later - jan31);
    EXPECT_EQ(jan31, later - TimeSpan::FromMinutes(90));
    EXPECT_TRUE(jan31 < later);
    // Kinds do not take part in comparisons.
    EXPECT_EQ(DateTime::SpecifyKind(jan31, DateTimeKind::Local), jan31);
    EXPECT_EQ(0, DateTime::Compare(DateTime::SpecifyKind(jan31, DateTimeKind::Local), jan31));
    // Boxed values are compared as objects, a different path from the operators above, and must
    // ignore the kind as well.
    EXPECT_TRUE(ObjectEquals(BoxValue(jan31), BoxValue(DateTime::SpecifyKind(jan31, DateTimeKind::Local))));

    struct Case {
        const char* name;
        std::function<void()> call;
        Class* raises;
    };
    // The overflow row adds INT64_MAX to the largest time, a sum beyond 64 bits, so the range
    // check cannot rely on a wrapped result. Kind 3 is refused from callers because that bit
    // pattern marks the first pass of the repeated hour; it raises ArgumentException, not the
    // out-of-range class.
    const Case kCases[] = {
        {"February 29 of a common year", [] { DateTime::Make(2023, 2, 29); },
         ArgumentOutOfRangeException::StaticClass()},
        {"year 10000", [] { DateTime::Make(10000, 1, 1); }, ArgumentOutOfRangeException::StaticClass()},
        {"hour 24", [] { DateTime::Make(2023, 1, 1, 24, 0, 0); }, ArgumentOutOfRangeException::StaticClass()},
        {"negative ticks", [] { DateTime::FromTicks(-1); }, ArgumentOutOfRangeException::StaticClass()},
        {"past the end", [] { DateTime::MaxValue.AddTicks(1); }, ArgumentOutOfRangeException::StaticClass()},
        {"before the start", [] { DateTime::MinValue.AddDays(-1); }, ArgumentOutOfRangeException::StaticClass()},
        {"NaN days", [] { DateTime::MinValue.AddDays(std::nan("")); }, ArgumentOutOfRangeException::StaticClass()},
        {"months past the range", [] { DateTime::MaxValue.AddMonths(1); }, ArgumentOutOfRangeException::StaticClass()},
        {"tick overflow", [] { DateTime::MaxValue.AddTicks(INT64_MAX); }, ArgumentOutOfRangeException::StaticClass()},
        {"a bad kind", [] { DateTime::FromTicks(0, static_cast<DateTimeKind>(3)); }, ArgumentException::StaticClass()},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // The class must match exactly by name: an ArgumentOutOfRangeException would not do where
        // ArgumentException is expected.
        EXPECT_EQ(ClassName(c.raises), ClassName(RaisedBy(c.call).klass));
    }
}

TEST_F(DateTimeTest, ClockAndTimeZoneComeFromTheHooks)
{
    DateTime utc = DateTime::get_UtcNow();
    EXPECT_EQ(g_Now, utc.get_Ticks());
    EXPECT_EQ(DateTimeKind::Utc, utc.get_Kind());
    DateTime now = DateTime::get_Now();
    EXPECT_EQ(DateTime::Make(2009, 6, 15, 13, 45, 30), now);  // summer: two hours ahead
    EXPECT_EQ(DateTimeKind::Local, now.get_Kind());
    EXPECT_EQ(DateTime::Make(2009, 6, 15), DateTime::get_Today());
    EXPECT_EQ(utc, now.ToUniversalTime());
    // Half an hour before midnight UTC on New Year's Eve, so the winter offset also carries the
    // day, month and year.
    g_Now = DateTime::Make(2009, 12, 31, 23, 30, 0).get_Ticks();
    EXPECT_EQ(DateTime::Make(2010, 1, 1, 0, 30, 0), DateTime::get_Now());  // winter: one hour
    // Unspecified counts as UTC going local and as local going to UTC.
    DateTime plain = DateTime::Make(2009, 1, 1, 12, 0, 0);
    // The same noon gives 13:00 one way and 11:00 the other, as January has an offset of one hour.
    EXPECT_EQ(DateTime::Make(2009, 1, 1, 13, 0, 0), plain.ToLocalTime());
    EXPECT_EQ(DateTime::Make(2009, 1, 1, 11, 0, 0), plain.ToUniversalTime());
    EXPECT_EQ(TimeSpan::FromHours(1), DateTime::SpecifyKind(plain, DateTimeKind::Local).Offset());
    EXPECT_EQ(TimeSpan::s_Zero, DateTime::SpecifyKind(plain, DateTimeKind::Utc).Offset());
    // Near the ends the conversion stays in the range.
    EXPECT_EQ(DateTime::MaxTicks,
              DateTime::SpecifyKind(DateTime::MaxValue, DateTimeKind::Utc).ToLocalTime().get_Ticks());
    // Taking one hour off tick 0 would go negative, so the result is held at 0; the check above is
    // the same at the upper end.
    EXPECT_EQ(0, DateTime::SpecifyKind(DateTime::MinValue, DateTimeKind::Local).ToUniversalTime().get_Ticks());
}

TEST_F(DateTimeTest, FormatsKnownText)
{
    // The 9 ms show that leading zeros of the fraction are kept. As a local time, this June date
    // has offset +02:00.
    DateTime time = DateTime::Make(2009, 6, 15, 13, 45, 30, 9);
    DateTime utc = DateTime::SpecifyKind(time, DateTimeKind::Utc);
    DateTime local = DateTime::SpecifyKind(time, DateTimeKind::Local);
    // Just after midnight, with one-digit fields and no fraction: it covers hour 12 of the
    // twelve-hour clock, unpadded numbers and the dropped decimal point. Its January offset is
    // +01:00.
    DateTime whole = DateTime::Make(2009, 1, 5, 0, 5, 7);
    struct Case {
        DateTime value;
        const char* format;
        const char* text;
    };
    const Case kCases[] = {
        {time, "o", "2009-06-15T13:45:30.0090000"},
        {utc, "o", "2009-06-15T13:45:30.0090000Z"},
        {local, "O", "2009-06-15T13:45:30.0090000+02:00"},
        {DateTime::SpecifyKind(whole, DateTimeKind::Local), "o", "2009-01-05T00:05:07.0000000+01:00"},
        {time, "s", "2009-06-15T13:45:30"},
        {time, "u", "2009-06-15 13:45:30Z"},
        {time, "G", "06/15/2009 13:45:30"},
        {time, "", "06/15/2009 13:45:30"},
        {time, "d", "06/15/2009"},
        {time, "D", "Monday, 15 June 2009"},
        {time, "f", "Monday, 15 June 2009 13:45"},
        {time, "F", "Monday, 15 June 2009 13:45:30"},
        {local, "U", "Monday, 15 June 2009 11:45:30"},
        {time, "g", "06/15/2009 13:45"},
        {time, "R", "Mon, 15 Jun 2009 13:45:30 GMT"},
        {time, "M", "June 15"},
        {time, "Y", "2009 June"},
        {time, "t", "13:45"},
        {time, "T", "13:45:30"},
        {time, "yyyy-MM-dd HH:mm:ss.fff", "2009-06-15 13:45:30.009"},
        {time, "h:mm tt", "1:45 PM"},
        {whole, "h:m:s t", "12:5:7 A"},
        {time, "%d", "15"},
        {time, "ddd d MMM yy", "Mon 15 Jun 09"},
        {whole, "M/d/y", "1/5/9"},
        {time, "ss.FFFF", "30.009"},
        {whole, "HH:mm:ss.FFF", "00:05:07"},
        {time, "'at' HH \\h", "at 13 h"},
        {time, "\"quoted\" yyyyy", "quoted 02009"},
        {local, "zzz z zz K", "+02:00 +2 +02 +02:00"},
        {utc, "zzz K", "+00:00 Z"},
        {time, "g yyyy", "A.D. 2009"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(c.text, Text(c.value.ToString(String::New(c.format))));
    }
    // The boxed value reaches its text without a format and must give the same as "G".
    EXPECT_EQ("06/15/2009 13:45:30", Text(ObjectToString(BoxValue(time))));
    // "\" and "%" are single characters, so they fail as unknown standard letters, like "q". The
    // eight f and the open quote fail inside the custom format loop.
    for (const char* bad : {"q", "ffffffff", "'open", "\\", "%"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(FormatException::StaticClass(), RaisedBy([&] { time.ToString(String::New(bad)); }).klass);
    }
}

TEST_F(DateTimeTest, ParsesRoundTripText)
{
    struct Case {
        const char* text;
        bool ok;
        DateTime value;
        DateTimeKind kind;
    };
    // The rows with an offset all name 11:45:30 UTC, for instance 06:45:30 at -05:00, and so read
    // as 13:45:30 in the made-up zone.
    const DateTime kMoment = DateTime::Make(2009, 6, 15, 13, 45, 30);
    // Failing rows leave value and kind empty, as these are compared only for texts that parse.
    const Case kCases[] = {
        {"2009-06-15T13:45:30.0090000", true, DateTime::Make(2009, 6, 15, 13, 45, 30, 9), DateTimeKind::Unspecified},
        {"2009-06-15T13:45:30Z", true, kMoment, DateTimeKind::Utc},
        {"2009-06-15T11:45:30+00:00", true, kMoment, DateTimeKind::Local},  // read as local time
        {"2009-06-15T06:45:30-05:00", true, kMoment, DateTimeKind::Local},
        {"2009-06-15T13:45:30+0200", true, kMoment, DateTimeKind::Local},
        {"2009-06-15 13:45:30", true, kMoment, DateTimeKind::Unspecified},
        {"2009-06-15T13:45", true, DateTime::Make(2009, 6, 15, 13, 45, 0), DateTimeKind::Unspecified},
        {"2009-06-15", true, DateTime::Make(2009, 6, 15), DateTimeKind::Unspecified},
        {" 06/15/2009 13:45:30 ", true, kMoment, DateTimeKind::Unspecified},
        {"6/5/2009", true, DateTime::Make(2009, 6, 5), DateTimeKind::Unspecified},
        {"2009-06-15T13:45:30.123456789", true, DateTime::Make(2009, 6, 15, 13, 45, 30).AddTicks(1234567),
         DateTimeKind::Unspecified},
        {"2009-02-29", false, {}, {}},
        {"2009-13-01", false, {}, {}},
        {"2009-06-15T24:00", false, {}, {}},
        {"2009-06-15T13:60", false, {}, {}},
        {"2009-06-15T13:45:30+15:00", false, {}, {}},
        {"2009-06-15T13:45:30Zx", false, {}, {}},
        {"2009-06-15T13:45:30.", false, {}, {}},
        {"0000-01-01", false, {}, {}},
        {"hello", false, {}, {}},
        {"", false, {}, {}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.text);
        DateTime parsed;
        ASSERT_EQ(c.ok, DateTime::TryParse(String::New(c.text), parsed));
        if (c.ok) {
            // Ticks and kind are checked apart, because equality of the times would not notice a
            // wrong kind.
            EXPECT_EQ(c.value.get_Ticks(), parsed.get_Ticks());
            EXPECT_EQ(c.kind, parsed.get_Kind());
        } else {
            // Each text TryParse refuses must make Parse raise, so the two stay in step.
            EXPECT_EQ(FormatException::StaticClass(), RaisedBy([&] { DateTime::Parse(String::New(c.text)); }).klass);
        }
    }
    DateTime ignored;
    // The cast names the String overload. Null is a plain false here but an ArgumentNullException
    // from Parse.
    EXPECT_FALSE(DateTime::TryParse(static_cast<String*>(nullptr), ignored));
    EXPECT_EQ(ArgumentNullException::StaticClass(), RaisedBy([] { DateTime::Parse(nullptr); }).klass);

    // The hour that repeats: 02:30 local comes at 00:30 UTC (+02:00) and again at 01:30 UTC (+01:00).
    DateTime first = DateTime::Make(2009, 10, 25, 0, 30, 0, 0, DateTimeKind::Utc).ToLocalTime();
    DateTime second = DateTime::Make(2009, 10, 25, 1, 30, 0, 0, DateTimeKind::Utc).ToLocalTime();
    EXPECT_EQ(first, second);  // the same clock reading
    // Equal ticks yet different offsets: the pass is kept in the kind bits, which comparison
    // leaves out but the text needs.
    EXPECT_EQ("2009-10-25T02:30:00.0000000+02:00", Text(first.ToString(String::New("o"))));
    EXPECT_EQ("2009-10-25T02:30:00.0000000+01:00", Text(second.ToString(String::New("o"))));
    // A skipped local time (02:30 on 2009-03-29) converts with the offset before the change.
    EXPECT_EQ(DateTime::Make(2009, 3, 29, 1, 30, 0),
              DateTime::Make(2009, 3, 29, 2, 30, 0, 0, DateTimeKind::Local).ToUniversalTime());

    // Every local time the clock hands out reads back to the tick from its "o" text, through both changes
    // of the made-up zone (the hour that repeats in October included).
    for (int64_t change : {kSummerStart, kSummerEnd}) {
        // Walks six hours around the change. The odd 1234567 ticks in the step vary the fraction,
        // so all seven digits of the text are put to use.
        for (int64_t utc = change - 3 * TimeSpan::kTicksPerHour; utc < change + 3 * TimeSpan::kTicksPerHour;
             utc += 7 * TimeSpan::kTicksPerMinute + 1234567) {
            DateTime local = DateTime::FromTicks(utc, DateTimeKind::Utc).ToLocalTime();
            String* text = local.ToString(String::New("o"));
            DateTime back = DateTime::Parse(text);
            ASSERT_EQ(local.get_Ticks(), back.get_Ticks()) << text->ToUtf8();
            ASSERT_EQ(DateTimeKind::Local, back.get_Kind());
            // The check that tells the two passes apart: in the repeated hour, two UTC instants
            // share one clock reading, so matching local ticks alone would not prove that the
            // right moment came back.
            ASSERT_EQ(utc, back.ToUniversalTime().get_Ticks()) << text->ToUtf8();
        }
    }
}

TEST_F(DateTimeTest, UsedFromASecondAttachedThreadUnderCollections)
{
    // One text per run, so the worker and the main thread do not write to the same string.
    std::string texts[2];
    auto run = [](std::string& out) {
        Heap::SetStressInterval(3);
        for (int32_t i = 0; i < 200; ++i) {
            // The clock is fixed, so both runs go through the same 200 minutes and should build
            // identical texts.
            DateTime now = DateTime::get_Now().AddMinutes(i);
            DateTime back = DateTime::Parse(now.ToString(String::New("o")));
            // A failed round trip leaves a word in the text, to be searched for once both runs are
            // done.
            out += back == now ? back.ToString()->ToUtf8() : "mismatch";
        }
        Heap::SetStressInterval(0);
    };
    std::thread worker([&] {
        // Declared ahead of the run so that it stays alive until all managed strings of this
        // thread have been used.
        ThreadScope scope;
        run(texts[1]);
    });
    // Joined before the main thread starts its own run, so the two follow one another and texts[1]
    // is complete when compared.
    worker.join();
    run(texts[0]);
    EXPECT_EQ(texts[0], texts[1]);
    // Needed besides the comparison: if both runs failed in the same way, their texts would still
    // be equal.
    EXPECT_EQ(std::string::npos, texts[0].find("mismatch"));
}

}  // namespace DateTimeTestsFile
