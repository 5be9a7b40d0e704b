// The JSON serializer mapping objects of ten fields to text and back, beside RapidJSON alone reading and
// printing the same text into its own document (no objects made).
#include <benchmark/benchmark.h>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <string>

#include "Benchmarks/Common/BenchmarkRatio.h"
#include "Platform/Transil/Collections.h"
#include "Platform/Transil/Json.h"
#include "Platform/Transil/RuntimeApi.h"

using namespace Transil;

namespace {

// Initialised at namespace scope, so the runtime is up before any benchmark body creates an
// object.
RuntimeApi::Domain* const g_Domain = RuntimeApi::Initialize("Transil Root Domain");

enum class Kind : int32_t { Common = 100, Rare = 300 };

struct Record : Object {
    TRANSIL_CLASS(Record);
    String* Name;
    int32_t Level;
    Kind Rarity;
    int32_t Gold;
    int32_t Dust;
    float Weight;
    double Chance;
    bool Owned;
    int64_t Serial;
    String* Note;
};

}  // namespace

TRANSIL_DECLARE_ENUM(Kind);
// Names and numbers are repeated by hand, so a change to the enumerators of Kind has to be made
// here as well.
TRANSIL_DEFINE_ENUM(Kind, "Benchmarks", "Kind", "Benchmarks") { b.Value("Common", 100).Value("Rare", 300); }

namespace {

// The fields are listed by hand too: one added to Record needs its own line here to be registered.
TRANSIL_DEFINE_CLASS(Record, "Benchmarks", "Record", "Benchmarks", Object)
{
    TRANSIL_FIELD(Name);
    TRANSIL_FIELD(Level);
    TRANSIL_FIELD(Rarity);
    TRANSIL_FIELD(Gold);
    TRANSIL_FIELD(Dust);
    TRANSIL_FIELD(Weight);
    TRANSIL_FIELD(Chance);
    TRANSIL_FIELD(Owned);
    TRANSIL_FIELD(Serial);
    TRANSIL_FIELD(Note);
}

List<Record*>* MakeRecords(int32_t count)
{
    List<Record*>* records = List<Record*>::New(count);
    for (int32_t i = 0; i < count; ++i) {
        Record* record = New<Record>();
        record->Name = String::New("Record " + std::to_string(i));
        record->Level = i % 50;
        // Multiples of 3, including 0, are Rare: 334 of 1000 records.
        record->Rarity = i % 3 ? Kind::Common : Kind::Rare;
        record->Gold = i * 7;
        record->Dust = i * 3;
        record->Weight = 0.25f * static_cast<float>(i);
        // Adding 1 avoids a division by zero for the first record. Many results have no short
        // decimal form, such as 1.0 / 3 at i = 2, so the text carries long numbers.
        record->Chance = 1.0 / (i + 1);
        record->Owned = i % 2 == 0;
        // Widened before multiplying: from i = 2148 on, the product no longer fits in 32 bits.
        record->Serial = int64_t(i) * 1000003;
        record->Note = String::New("a note of some length");
        records->Add(record);
    }
    return records;
}

void BM_JsonMapObject(benchmark::State& state)
{
    List<Record*>* records = MakeRecords(static_cast<int32_t>(state.range(0)));
    for (auto _ : state) {
        String* text = JsonSerializer::Serialize(records);
        auto* back = JsonSerializer::Deserialize<List<Record*>*>(text);
        benchmark::DoNotOptimize(back);
        // Compares only the list lengths, not the field values, so the check adds little to the
        // timed work.
        if (back->Count() != records->Count()) {
            state.SkipWithError("the list did not come back");
            break;
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_JsonMapObject)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_JsonDocumentOnly(benchmark::State& state)
{
    // The text is made once before the loop, so the serializer's own cost is not timed here.
    std::string text = JsonSerializer::Serialize(MakeRecords(static_cast<int32_t>(state.range(0))))->ToUtf8();
    for (auto _ : state) {
        // Document and output buffer are new in each iteration, so their allocations are part of
        // the measured time.
        rapidjson::Document document;
        document.Parse<rapidjson::kParseFullPrecisionFlag>(text.c_str(), text.size());
        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
        // Accept walks the parsed tree and sends each value to the writer, which prints it into
        // the buffer.
        document.Accept(writer);
        benchmark::DoNotOptimize(buffer.GetString());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_JsonDocumentOnly)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

// An item is one record written and read back, so 100000 a second means 10 ms for an iteration of
// 1000 records.
VEXIL_BENCHMARK_MIN_ITEMS_PER_SECOND("BM_JsonMapObject/1000", 100000);
