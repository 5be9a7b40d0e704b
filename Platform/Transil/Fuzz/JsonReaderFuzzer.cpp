// libFuzzer target of the JSON reader (Tools/RunFuzzer.sh JsonReaderFuzzer builds and runs it). The first
// byte picks the type to read; the rest is the text, as UTF-8. Whatever the text, reading either raises a
// script exception or gives a value; a value written and read again must give the same text. Read from its
// bytes, the text gives the same value or the same refusal as read from its string.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "Platform/Transil/Collections.h"
#include "Platform/Transil/DateTime.h"
#include "Platform/Transil/Json.h"
#include "Platform/Transil/RuntimeApi.h"

using namespace Transil;

namespace FuzzScripts {

enum class Level : int16_t { Low = 1, High = 2 };

struct Pair {
    TRANSIL_CLASS(Pair);
    TRANSIL_DECLARE_FIELD(float, x);
    TRANSIL_DECLARE_FIELD(String*, label);
};

struct Item : Object {
    TRANSIL_CLASS(Item);
    String* name;
    int32_t count;
    Level level;
    Item* next;
};

// A field of every kind the mapping knows.
struct Everything : Object {
    TRANSIL_CLASS(Everything);
    bool flag;
    char16_t letter;
    int8_t tiny;
    uint8_t small;
    int16_t shortValue;
    uint16_t shortUnsigned;
    int32_t number;
    uint32_t unsignedNumber;
    int64_t big;
    uint64_t bigUnsigned;
    float single;
    double real;
    String* text;
    Level level;
    DateTime when;
    TimeSpan span;
    Pair pair;
    Item* item;
    Array<int32_t>* numbers;
    Array<Pair>* pairs;
    List<String*>* words;
    List<Item*>* items;
    Dictionary<String*, int32_t>* byName;
    Dictionary<int64_t, List<double>*>* byNumber;
    Dictionary<Level, Item*>* byLevel;
    Object* anything;
    void Ctor() { words = List<String*>::New(); }
};

}  // namespace FuzzScripts

TRANSIL_DECLARE_ENUM(FuzzScripts::Level);
TRANSIL_DEFINE_ENUM(FuzzScripts::Level, "FuzzScripts", "Level", "FuzzScripts") { b.Value("Low", 1).Value("High", 2); }

namespace FuzzScripts {

TRANSIL_DEFINE_STRUCT(Pair, "FuzzScripts", "Pair", "FuzzScripts") {}
TRANSIL_DEFINE_CLASS(Item, "FuzzScripts", "Item", "FuzzScripts", Object)
{
    TRANSIL_FIELD(name);
    TRANSIL_FIELD(count);
    TRANSIL_FIELD(level);
    TRANSIL_FIELD(next);
}
TRANSIL_DEFINE_CLASS(Everything, "FuzzScripts", "Everything", "FuzzScripts", Object)
{
    TRANSIL_FIELD(flag);
    TRANSIL_FIELD(letter);
    TRANSIL_FIELD(tiny);
    TRANSIL_FIELD(small);
    TRANSIL_FIELD(shortValue);
    TRANSIL_FIELD(shortUnsigned);
    TRANSIL_FIELD(number);
    TRANSIL_FIELD(unsignedNumber);
    TRANSIL_FIELD(big);
    TRANSIL_FIELD(bigUnsigned);
    TRANSIL_FIELD(single);
    TRANSIL_FIELD(real);
    TRANSIL_FIELD(text);
    TRANSIL_FIELD(level);
    TRANSIL_FIELD(when);
    TRANSIL_FIELD(span);
    TRANSIL_FIELD(pair);
    TRANSIL_FIELD(item);
    TRANSIL_FIELD(numbers);
    TRANSIL_FIELD(pairs);
    TRANSIL_FIELD(words);
    TRANSIL_FIELD(items);
    TRANSIL_FIELD(byName);
    TRANSIL_FIELD(byNumber);
    TRANSIL_FIELD(byLevel);
    TRANSIL_FIELD(anything);
    TRANSIL_CONSTRUCTOR(Ctor);
}

}  // namespace FuzzScripts

namespace {

int64_t FixedOffset(int64_t) noexcept { return 90 * TimeSpan::kTicksPerMinute; }

Class* TargetClass(uint8_t selector)
{
    switch (selector % 5) {
    case 0:
        return FuzzScripts::Everything::StaticClass();
    case 1:
        return List<FuzzScripts::Everything*>::StaticClass();
    case 2:
        return Dictionary<String*, List<int32_t>*>::StaticClass();
    case 3:
        return Array<FuzzScripts::Pair>::StaticClass();
    default:
        return Object::StaticClass();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool started = [] {
        RuntimeApi::Initialize("Fuzz Root Domain");
        SetDateTimeClockHooks({.localOffsetTicks = &FixedOffset});  // local times read back alike
        return true;
    }();
    (void)started;
    if (size == 0)
        return 0;
    Class* type = TargetClass(data[0]);
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    auto read = [type](auto&& deserialize, std::string& refusal) -> Object* {
        try {
            return deserialize(type);
        } catch (const ScriptException& e) {
            refusal = DescribeException(e.Get());
            return nullptr;
        }
    };
    std::string refused, refusedBytes;
    Object* value = read([&](Class* t) { return JsonSerializer::Deserialize(String::New(bytes), t); }, refused);
    Object* fromBytes = read([&](Class* t) { return JsonSerializer::DeserializeUtf8(bytes, t); }, refusedBytes);
    if (refused != refusedBytes)
        __builtin_trap();
    if (!refused.empty())
        return 0;  // refused: the expected answer to most inputs
    // What was read must write, and read back to the same text.
    String* written = JsonSerializer::Serialize(value);
    if (!written->Equals(JsonSerializer::Serialize(fromBytes)))
        __builtin_trap();
    String* again = JsonSerializer::Serialize(JsonSerializer::Deserialize(written, type));
    if (!written->Equals(again))
        __builtin_trap();
    return 0;
}
