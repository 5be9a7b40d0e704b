/*
 * Checks the Transil collections from C++ against the behaviour scripts expect of them: contents,
 * order, change detection during a walk, and the class of exception raised on bad input.
 * Collections are reached in two ways, by direct typed calls and through their class records,
 * where NewObject is followed by a constructor before the object is used. Walk and WalkInts give
 * several tests one route through IEnumerable and IEnumerator, and ThrownClass turns a raised
 * exception into a class to compare. Tests share no collections, but within a test the later
 * expectations build on earlier changes, so moving a statement usually changes the numbers below
 * it.
 */
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "Platform/Transil/Collections.h"
#include "Platform/Transil/Invoke.h"
#include "Platform/Transil/ObjectStack.h"
#include "Platform/Transil/TestSupport/ExceptionTestSupport.h"
#include "Platform/Transil/TestSupport/TestClasses.h"
#include "Platform/Transil/TestSupport/Unreachable.h"

using namespace Transil;
using namespace TestScripts;
using TestSupport::ThrownClass;

// Pins the shape of the class record as well as its behaviour. A field added to the list, or moved
// within it, shows up here as a wrong count, kind or offset.
TEST(List, RecordAndDeclaredFieldOrder)
{
    Class* klass = ClassOf<List<int32_t>>();
    EXPECT_STREQ("List`1", klass->Name());
    EXPECT_STREQ("System.Collections.Generic", klass->Namespace());
    EXPECT_EQ(Image::Core(), klass->GetImage());
    EXPECT_TRUE(klass->IsGeneric());
    EXPECT_EQ(ListDefinition(), klass->GenericDefinition());
    EXPECT_EQ(ListDefinition(), FindClass("System.Collections.Generic", "List`1"));
    // Different type arguments give different classes, while the generic definition they come from
    // is a single object that can also be found by name.
    EXPECT_NE(klass, ClassOf<List<String*>>());
    const std::vector<Field*>& fields = klass->Fields();
    // This has to be an ASSERT: the lines after it index up to fields[3], and a shorter vector
    // would be read past its end.
    ASSERT_EQ(4u, fields.size());
    EXPECT_TRUE(fields[0]->IsStatic());
    EXPECT_EQ(TypeKind::SzArray, fields[1]->m_Type->m_Kind);
    EXPECT_EQ(ClassOf<int32_t>(), fields[1]->m_Type->m_Class->ElementClass());
    // The first instance field, the element array, starts at offset 16. It is a reference of 8
    // bytes, so the int32 after it is expected at 16 + 8 = 24. The static field at index 0 takes
    // no part in this layout.
    EXPECT_EQ(16, fields[1]->m_Offset);
    EXPECT_EQ(TypeKind::Int32, fields[2]->m_Type->m_Kind);
    EXPECT_EQ(24, fields[2]->m_Offset);
    EXPECT_EQ(TypeKind::Int32, fields[3]->m_Type->m_Kind);
    EXPECT_EQ(TypeKind::GenericInstance, klass->GetType()->m_Kind);

    // Constructed the way the engine does: NewObject, then the default constructor.
    Object* exception = nullptr;
    Object* list = NewObject(klass);
    RunDefaultConstructor(list, &exception);
    EXPECT_EQ(nullptr, exception);
    int32_t value = 5;
    // A value type argument is passed as the address of the value. A reference argument is passed
    // as the object pointer itself, as the ObjectStack test does.
    void* args[] = {&value};
    Invoke(klass->FindMethod("Add"), list, args, &exception);
    EXPECT_EQ(1, static_cast<List<int32_t>*>(list)->Count());
    EXPECT_EQ(5, (*static_cast<List<int32_t>*>(list))[0]);
}

// Follows one list through a chain of edits, so each expected index depends on all the calls
// before it.
TEST(List, Operations)
{
    List<int32_t>* list = List<int32_t>::New();
    for (int32_t i = 0; i < 10; ++i)
        list->Add(i);
    EXPECT_EQ(10, list->Count());
    EXPECT_GE(list->Capacity(), 10);
    list->Insert(0, -1);
    // After the insert the list is -1, 0, 1, 2, 3, 4, ... 9, so index 5 holds the value 4.
    // RemoveAt takes an index, while Remove on the next line takes a value and answers whether it
    // was there.
    list->RemoveAt(5);
    EXPECT_TRUE(list->Remove(9));
    EXPECT_FALSE(list->Remove(42));
    std::vector<int32_t> seen;
    for (int32_t v : *list)
        seen.push_back(v);
    // The outer parentheses are needed because the preprocessor does not treat braces as grouping:
    // without them each comma in the list would split the macro's arguments.
    EXPECT_EQ((std::vector<int32_t>{-1, 0, 1, 2, 3, 5, 6, 7, 8}), seen);
    EXPECT_EQ(5, list->IndexOf(5));
    // A positive result puts b first, which makes the order descending: 8, 7, 6, 5, 3, 2, 1, 0,
    // -1. Hence 8 at index 0 below and -1 at index 8.
    list->Sort([](int32_t a, int32_t b) { return b - a; });
    EXPECT_EQ(8, list->get_Item(0));
    Array<int32_t>* array = list->ToArray();
    EXPECT_EQ(9, array->Length());
    EXPECT_EQ(-1, (*array)[8]);
    // The list holds nine items here, so index 9 is the first one past the end. The other two
    // probes are a negative index and an insert position beyond the count.
    EXPECT_EQ(ArgumentOutOfRangeException::StaticClass(), ThrownClass([&] { list->get_Item(9); }));
    EXPECT_EQ(ArgumentOutOfRangeException::StaticClass(), ThrownClass([&] { list->set_Item(-1, 0); }));
    EXPECT_EQ(ArgumentOutOfRangeException::StaticClass(), ThrownClass([&] { list->Insert(11, 0); }));
    // The Add inside the loop succeeds, and the exception comes when the loop tries to step on
    // from 3. It needs an item that is not the last to show this, and 2 still follows 3 in the
    // descending order.
    EXPECT_EQ(InvalidOperationException::StaticClass(), ThrownClass([&] {
                  for (int32_t v : *list)
                      if (v == 3)
                          list->Add(100);
              }));
    list->Clear();
    EXPECT_EQ(0, list->Count());

    List<String*>* strings = List<String*>::New(2);
    strings->Add(String::New("a"));
    strings->Add(nullptr);
    EXPECT_TRUE(strings->Contains(String::New("a")));  // by text
    EXPECT_EQ(1, strings->IndexOf(nullptr));
}

// Keys are deliberately not in alphabetical order, so a walk by sorted key could not pass for a
// walk by insertion. Each value is the position at which its key was added.
TEST(Dictionary, InsertionOrderThroughRemovals)
{
    Dictionary<String*, int32_t>* d = Dictionary<String*, int32_t>::New();
    EXPECT_STREQ("Dictionary`2", d->m_Class->Name());
    const char* keys[] = {"zeta", "alpha", "mid", "beta", "omega", "kappa", "eps", "delta", "gamma", "iota"};
    for (int32_t i = 0; i < 10; ++i)
        d->Add(String::New(keys[i]), i);
    std::vector<int32_t> order;
    for (auto& entry : *d)
        order.push_back(entry.m_Value);
    EXPECT_EQ((std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}), order);
    EXPECT_EQ(3, d->get_Item(String::New("beta")));
    EXPECT_EQ(KeyNotFoundException::StaticClass(), ThrownClass([&] { d->get_Item(String::New("none")); }));
    EXPECT_EQ(ArgumentException::StaticClass(), ThrownClass([&] { d->Add(String::New("mid"), 0); }));
    EXPECT_EQ(ArgumentNullException::StaticClass(), ThrownClass([&] { d->Add(nullptr, 0); }));
    d->set_Item(String::New("mid"), 20);  // replace keeps the position
    EXPECT_TRUE(d->Remove(String::New("alpha")));
    EXPECT_FALSE(d->Remove(String::New("alpha")));
    d->Add(String::New("new"), 11);  // goes last: the freed entry is not reused ahead of later keys
    order.clear();
    for (auto& entry : *d)
        order.push_back(entry.m_Value);
    // Value 2 became 20 in place, value 1 left with "alpha", and 11 came last. One removal and one
    // addition also explain the count of 10 below.
    EXPECT_EQ((std::vector<int32_t>{0, 20, 3, 4, 5, 6, 7, 8, 9, 11}), order);
    int32_t value = 0;
    EXPECT_TRUE(d->TryGetValue(String::New("new"), value));
    EXPECT_EQ(11, value);
    // A failed lookup resets the out value: the variable held 11 from the call before and must
    // read 0 afterwards.
    EXPECT_FALSE(d->TryGetValue(String::New("alpha"), value));
    EXPECT_EQ(0, value);
    EXPECT_TRUE(d->ContainsValue(20));
    EXPECT_EQ(10, d->Count());
    // The first removal goes through and the following step raises. Code that wants to remove
    // while walking has to collect the keys first.
    EXPECT_EQ(InvalidOperationException::StaticClass(), ThrownClass([&] {
                  for (auto& entry : *d)
                      d->Remove(entry.m_Key);
              }));
    d->Clear();
    EXPECT_EQ(0, d->Count());
    EXPECT_FALSE(d->ContainsKey(String::New("zeta")));
}

TEST(Dictionary, KeysValuesAndPairsFollowTheInsertionOrderThroughRemovals)
{
    Dictionary<String*, int32_t>* d = Dictionary<String*, int32_t>::New();
    for (const char* key : {"c", "a", "d", "b"})
        d->Add(String::New(key), int32_t(key[0] - 'a'));
    d->Remove(String::New("a"));
    d->Add(String::New("e"), 4);
    auto* keys = d->get_Keys();
    auto* values = d->get_Values();
    EXPECT_STREQ("Dictionary`2+KeyCollection", keys->m_Class->Name());
    EXPECT_EQ(keys->m_Class, (Dictionary<String*, int32_t>::KeyCollection::StaticClass()));
    EXPECT_EQ(4, keys->get_Count());
    std::vector<std::string> keyOrder;
    for (String* key : *keys)
        keyOrder.push_back(String::ToUtf8(key));
    EXPECT_EQ((std::vector<std::string>{"c", "d", "b", "e"}), keyOrder);
    std::vector<int32_t> valueOrder;
    for (int32_t value : *values)
        valueOrder.push_back(value);
    EXPECT_EQ((std::vector<int32_t>{2, 3, 1, 4}), valueOrder);

    // Script code walks the views and the dictionary through IEnumerator: keys, boxed values, KeyValuePairs.
    std::vector<std::string> walked;
    // The static_cast by way of Object* is unchecked, so it is right only for objects whose class
    // implements IEnumerable. The same enumerator interface then serves the keys, the values and
    // the dictionary itself.
    IEnumerator* e = static_cast<IEnumerable*>(static_cast<Object*>(keys))->GetEnumerator();
    while (e->MoveNext())
        walked.push_back(String::ToUtf8(static_cast<String*>(e->get_Current())));
    e = static_cast<IEnumerable*>(static_cast<Object*>(values))->GetEnumerator();
    while (e->MoveNext())
        walked.push_back(std::to_string(UnboxValue<int32_t>(e->get_Current())));
    e = static_cast<IEnumerable*>(static_cast<Object*>(d))->GetEnumerator();
    while (e->MoveNext()) {
        // The dictionary yields each pair boxed, so it has to be unboxed with exactly the key and
        // value types of this dictionary before its parts can be read.
        auto pair = UnboxValue<KeyValuePair<String*, int32_t>>(e->get_Current());
        walked.push_back(String::ToUtf8(pair.get_Key()) + "=" + std::to_string(pair.get_Value()));
    }
    EXPECT_EQ((std::vector<std::string>{"c", "d", "b", "e", "2", "3", "1", "4", "c=2", "d=3", "b=1", "e=4"}), walked);
    for (auto& entry : *d)  // range-for entries read as pairs
        EXPECT_EQ(entry.get_Value(), d->get_Item(entry.get_Key()));

    // The views are live, and notice changes while they are walked.
    d->Remove(String::New("d"));
    // The view was taken before "d" was removed and still reports the new count, which shows that
    // it reads the dictionary and does not hold a snapshot.
    EXPECT_EQ(3, keys->Count());
    EXPECT_EQ(InvalidOperationException::StaticClass(), ThrownClass([&] {
                  for (String* key : *keys)
                      d->Remove(key);
              }));
    e = static_cast<IEnumerable*>(static_cast<Object*>(values))->GetEnumerator();
    e->MoveNext();
    // "z" is a new key, so this adds an entry after the enumerator has already made one step. The
    // next MoveNext must notice it.
    d->set_Item(String::New("z"), 9);
    EXPECT_EQ(InvalidOperationException::StaticClass(), ThrownClass([&] { e->MoveNext(); }));

    // CopyTo checks its destination first ("c" went in the loop above, before the change was noticed).
    auto* copy = Array<int32_t>::New(5);
    // What is left is b=1, e=4 and z=9. Copying from index 1 fills slots 1 to 3 and must leave
    // slots 0 and 4 at their zeros.
    values->CopyTo(copy, 1);
    EXPECT_EQ((std::vector<int32_t>{0, 1, 4, 9, 0}), (std::vector<int32_t>(copy->Data(), copy->Data() + 5)));
    EXPECT_EQ(ArgumentNullException::StaticClass(), ThrownClass([&] { values->CopyTo(nullptr, 0); }));
    EXPECT_EQ(ArgumentOutOfRangeException::StaticClass(), ThrownClass([&] { values->CopyTo(copy, -1); }));
    // Index 3 lies inside the array, but only two slots remain for three values. That is an
    // ArgumentException, whereas a negative index is reported as out of range.
    EXPECT_EQ(ArgumentException::StaticClass(), ThrownClass([&] { values->CopyTo(copy, 3); }));
    // Reflection finds the properties.
    EXPECT_NE(nullptr, d->m_Class->FindMethod("get_Keys", 0));
    EXPECT_NE(nullptr, d->m_Class->FindMethod("get_Values", 0));
}

// Runs the same changes on the dictionary and on standard containers, then compares them. The map
// knows which keys exist and their last value, and the vector knows the insertion order, which the
// map cannot give.
TEST(Dictionary, MatchesAReferenceMapUnderRandomChanges)
{
    Dictionary<int32_t, Base*>* d = Dictionary<int32_t, Base*>::New();
    std::map<int32_t, int32_t> reference;
    std::vector<int32_t> order;  // the keys in insertion order
    // The fixed seed makes every run perform the same 20000 steps, so a failing step number can be
    // reproduced. Keys stay within 0 to 499, which makes repeated inserts, replacements and
    // removals of the same key frequent.
    std::mt19937 random(1234);
    for (int step = 0; step < 20000; ++step) {
        int32_t key = static_cast<int32_t>(random() % 500);
        if (random() % 3 == 0) {
            // Both sides change their own container and answer whether the key was there, so this
            // line compares the answers and keeps the two in step at once.
            EXPECT_EQ(reference.erase(key) == 1, d->Remove(key));
            std::erase(order, key);
        } else {
            Base* b = static_cast<Base*>(NewObject(Base::StaticClass()));
            b->m_Health = step;
            // The test must come before reference[key] is assigned, as that would insert the key.
            // Replacing the value of a present key leaves its place in the order alone, so only a
            // new key is appended.
            if (!reference.contains(key))
                order.push_back(key);
            d->set_Item(key, b);
            reference[key] = step;
        }
        // The reference map stores only the step number, not the Base object. The health values
        // read at the end therefore also check that objects held by the dictionary came through
        // these collections intact.
        if (step % 5000 == 0)
            Heap::Collect();
        if (step % 1000 == 0) {  // every walk skips the free entries, however they lie
            // Three routes are compared with the same expected order: the key view, the entries of
            // the dictionary, and the enumerator with boxed keys.
            std::vector<int32_t> keys, entries, enumerated;
            for (int32_t k : *d->get_Keys())
                keys.push_back(k);
            for (auto& entry : *d)
                entries.push_back(entry.m_Key);
            IEnumerator* e = static_cast<IEnumerable*>(static_cast<Object*>(d->get_Keys()))->GetEnumerator();
            while (e->MoveNext())
                enumerated.push_back(UnboxValue<int32_t>(e->get_Current()));
            ASSERT_EQ(order, keys) << "step " << step;
            ASSERT_EQ(order, entries) << "step " << step;
            ASSERT_EQ(order, enumerated) << "step " << step;
        }
    }
    ASSERT_EQ(static_cast<int32_t>(reference.size()), d->Count());
    for (auto& [key, health] : reference) {
        Base* b = nullptr;
        ASSERT_TRUE(d->TryGetValue(key, b));
        EXPECT_EQ(health, b->m_Health);
    }
}

namespace {

// Walks any collection the way `foreach` and the engine do: GetEnumerator through IEnumerable,
// then MoveNext and Current through IEnumerator's records.
std::vector<Object*> Walk(Object* collection)
{
    // An ASSERT cannot be used here, because it returns without a value and this function returns
    // a vector. A failure is recorded with the class name, and the walk still proceeds.
    EXPECT_TRUE(collection->m_Class->IsSubclassOf(IEnumerable::StaticClass())) << collection->m_Class->FullName();
    IEnumerator* e = static_cast<IEnumerable*>(collection)->GetEnumerator();
    std::vector<Object*> items;
    while (e->MoveNext())
        items.push_back(e->get_Current());
    return items;
}
// Each item must be a boxed int32_t, so this suits collections and arrays of int32_t and object
// collections filled with such boxes.
std::vector<int32_t> WalkInts(Object* collection)
{
    std::vector<int32_t> values;
    for (Object* item : Walk(collection))
        values.push_back(UnboxValue<int32_t>(item));
    return values;
}

// A comparer written as a script class. It counts its calls so that a test can tell that the sort
// really went through it and did not fall back on the default order.
struct ByKeyDescending : Object {
    TRANSIL_CLASS(ByKeyDescending);
    int32_t m_Calls;
    int32_t Compare(int32_t a, int32_t b)
    {
        ++m_Calls;
        // Positive when b is larger, which places larger numbers first: Compare(5, 9) gives 4, so
        // 9 precedes 5. The difference gives the right sign only while it fits in an int32_t, as
        // it does for the small numbers used here.
        return b - a;
    }
};
TRANSIL_DEFINE_CLASS(ByKeyDescending, "TestScripts", "ByKeyDescending", "TestScripts", Object)
{
    // The C++ struct derives from Object alone, so its link to the comparer interface exists in
    // this record. Callers cast to IComparerOf<int32_t> and rely on both the interface and the
    // Compare method being listed.
    b.Interface<IComparerOf<int32_t>>();
    TRANSIL_FIELD(m_Calls);
    TRANSIL_METHOD(Compare);
}

}  // namespace

TEST(List, StableSortsBinarySearchReverseAndRemoveAll)
{
    // Stability: equal keys keep their original order under every way of sorting.
    List<int64_t>* list = List<int64_t>::New();
    std::mt19937 random(7);
    std::vector<std::pair<int32_t, int32_t>> reference;
    for (int32_t i = 0; i < 300; ++i) {
        int32_t key = static_cast<int32_t>(random() % 20);
        // Packs the sort key in the upper 32 bits and the original position in the lower 32. Equal
        // keys thus stay distinguishable: key 7 added at position 12 is (7 << 32) | 12. With 300
        // items over 20 keys, some key occurs at least 15 times.
        list->Add((static_cast<int64_t>(key) << 32) | i);
        reference.emplace_back(key, i);
    }
    // Looks only at the upper half, so items with the same key compare as equal. Comparing the
    // whole number would settle ties by position and hide an unstable sort.
    auto byKey = [](int64_t a, int64_t b) { return static_cast<int32_t>(a >> 32) - static_cast<int32_t>(b >> 32); };
    auto* comparison = NewDelegateFromLambda<Comparison<int64_t>>(byKey);
    list->Sort(comparison);
    std::stable_sort(reference.begin(), reference.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (int32_t i = 0; i < 300; ++i) {
        ASSERT_EQ(reference[i].first, static_cast<int32_t>(list->get_Item(i) >> 32));
        ASSERT_EQ(reference[i].second, static_cast<int32_t>(list->get_Item(i) & 0xFFFFFFFF)) << i;
    }

    // An IComparer<T> script object and Comparer<T>.Create; the default order.
    List<int32_t>* ints = List<int32_t>::New();
    for (int32_t v : {5, 3, 9, 1, 7, 3})
        ints->Add(v);
    auto* descending = New<ByKeyDescending>();
    ints->Sort(static_cast<IComparerOf<int32_t>*>(static_cast<Object*>(descending)));
    EXPECT_EQ((std::vector<int32_t>{9, 7, 5, 3, 3, 1}), WalkInts(ints));
    EXPECT_GT(descending->m_Calls, 0);
    // A search must use the comparer the list was sorted with. In descending order 10 belongs
    // before 9, at index 0, and a missing item is reported as the complement of its insertion
    // index, here ~0 or -1.
    EXPECT_EQ(~0, ints->BinarySearch(10, static_cast<IComparerOf<int32_t>*>(static_cast<Object*>(descending))));
    ints->Sort();
    EXPECT_EQ((std::vector<int32_t>{1, 3, 3, 5, 7, 9}), WalkInts(ints));
    struct Search {
        int32_t item;
        int32_t result;
    };
    // The list is 1, 3, 3, 5, 7, 9. Searching 6 finds nothing and would insert before the 7 at
    // index 4, so the result is ~4 or -5. Searching 10 would insert at the end, giving ~6 or -7.
    // The doubled 3 is not searched, so which of two equal items is found is not pinned here.
    for (const Search& s : {Search{1, 0}, Search{5, 3}, Search{9, 5}, Search{0, ~0}, Search{6, ~4}, Search{10, ~6}}) {
        SCOPED_TRACE(s.item);
        EXPECT_EQ(s.result, ints->BinarySearch(s.item));
    }
    ints->Reverse();
    EXPECT_EQ((std::vector<int32_t>{9, 7, 5, 3, 3, 1}), WalkInts(ints));
    // In 9, 7, 5, 3, 3, 1 the value 3 stands at indexes 3 and 4, and IndexOf gives the first.
    EXPECT_EQ(3, ints->IndexOf(3));
    EXPECT_EQ(-1, ints->IndexOf(4));
    // The predicate picks multiples of three: 9, 3 and 3 are removed, which is the count of 3
    // expected below, and 7, 5, 1 keep their order.
    auto* odd = NewDelegateFromLambda<Predicate<int32_t>>([](int32_t v) { return v % 3 == 0; });
    EXPECT_EQ(3, ints->RemoveAll(odd));
    EXPECT_EQ((std::vector<int32_t>{7, 5, 1}), WalkInts(ints));
    Array<int32_t>* array = ints->ToArray();
    EXPECT_EQ(3, array->Length());
    EXPECT_EQ(1, (*array)[2]);

    // Strings sort by ordinal; a throwing comparison raises InvalidOperationException with the
    // exception inside and leaves every element in the list.
    List<String*>* words = List<String*>::New();
    for (const char* w : {"pear", "Apple", "apple", "banana"})
        words->Add(String::New(w));
    words->Sort();
    // Ordinal order compares character codes, so 'A' (65) comes before 'a' (97) and "Apple" sorts
    // ahead of "apple".
    EXPECT_EQ("Apple apple banana pear", String::ToUtf8(words->get_Item(0)) + " " + String::ToUtf8(words->get_Item(1)) +
                                             " " + String::ToUtf8(words->get_Item(2)) + " " +
                                             String::ToUtf8(words->get_Item(3)));
    // Only "banana" has six letters, so the comparison raises as soon as that word is passed on
    // the left and calls every other pair equal.
    auto* failing = NewDelegateFromLambda<Comparison<String*>>([](String* a, String*) -> int32_t {
        if (a->Length() == 6)
            Raise<NotSupportedException>("no");
        return 0;
    });
    // ThrownClass yields only a class, while this check also needs the inner exception, so the
    // exception is caught by hand. ADD_FAILURE covers a sort that returns normally, which would
    // otherwise pass unnoticed.
    try {
        words->Sort(failing);
        ADD_FAILURE() << "no exception";
    } catch (ScriptException& e) {
        EXPECT_EQ(InvalidOperationException::StaticClass(), e.Get()->m_Class);
        ASSERT_NE(nullptr, e.Get()->get_InnerException());
        EXPECT_EQ(NotSupportedException::StaticClass(), e.Get()->get_InnerException()->m_Class);
    }
    EXPECT_EQ(4, words->Count());
    EXPECT_TRUE(words->Contains(String::New("banana")));
    EXPECT_EQ(ArgumentNullException::StaticClass(),
              ThrownClass([&] { words->Sort(static_cast<Comparison<String*>*>(nullptr)); }));
    EXPECT_EQ(ArgumentNullException::StaticClass(), ThrownClass([&] { words->RemoveAll(nullptr); }));
}

// Runs one script of steps over six collections filled with the same five numbers. Those that take
// from the top are expected in reverse, the others in the order of adding.
TEST(Collections, EnumeratorsWalkEveryCollectionAndNoticeChanges)
{
    List<int32_t>* list = List<int32_t>::New();
    Queue<int32_t>* queue = Queue<int32_t>::New();
    Stack<int32_t>* stack = Stack<int32_t>::New();
    HashSet<int32_t>* set = HashSet<int32_t>::New();
    ArrayList* arrayList = ArrayList::New();
    ObjectStack* objectStack = ObjectStack::New();
    for (int32_t v : {4, 8, 15, 16, 23}) {
        list->Add(v);
        queue->Enqueue(v);
        stack->Push(v);
        set->Add(v);
        arrayList->AddItem(BoxValue(v));
        objectStack->Push(BoxValue(v));
    }
    struct Case {
        const char* name;
        Object* collection;
        std::vector<int32_t> order;
        std::function<void()> change;
    };
    // Each change runs once, late in its own case, and its effect stays: the list then starts with
    // 1, the queue ends with 42 and the stack has lost 23. The checks after the loop rely on this.
    // Replacing a list item counts as a change even though the length stays the same.
    const Case kCases[] = {
        {"List", list, {4, 8, 15, 16, 23}, [&] { list->set_Item(0, 1); }},
        {"Queue", queue, {4, 8, 15, 16, 23}, [&] { queue->Enqueue(42); }},
        {"Stack", stack, {23, 16, 15, 8, 4}, [&] { stack->Pop(); }},
        {"HashSet", set, {4, 8, 15, 16, 23}, [&] { set->Remove(8); }},
        {"ArrayList", arrayList, {4, 8, 15, 16, 23}, [&] { arrayList->Insert(0, nullptr); }},
        {"Stack of objects", objectStack, {23, 16, 15, 8, 4}, [&] { objectStack->Push(nullptr); }},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.order, WalkInts(c.collection));
        IEnumerator* e = static_cast<IEnumerable*>(c.collection)->GetEnumerator();
        // A new enumerator stands before the first item, so reading Current before any MoveNext is
        // an error. Reset returns to that same position, which is why a MoveNext follows it before
        // the value is read.
        EXPECT_EQ(InvalidOperationException::StaticClass(), ThrownClass([&] { e->get_Current(); }));
        ASSERT_TRUE(e->MoveNext());
        e->Reset();
        ASSERT_TRUE(e->MoveNext());
        EXPECT_EQ(c.order[0], UnboxValue<int32_t>(e->get_Current()));
        c.change();
        EXPECT_EQ(InvalidOperationException::StaticClass(), ThrownClass([&] { e->MoveNext(); }));
        // Once the collection has changed, the enumerator stays unusable: Reset cannot revive it,
        // and a new one has to be fetched.
        EXPECT_EQ(InvalidOperationException::StaticClass(), ThrownClass([&] { e->Reset(); }));
    }

    // Arrays of every rank walk in row-major order; references come as they are.
    Array2D<int32_t>* grid = Array2D<int32_t>::New(2, 3);
    for (int32_t r = 0; r < 2; ++r)
        for (int32_t c = 0; c < 3; ++c)
            (*grid)(r, c) = r * 10 + c;
    EXPECT_EQ((std::vector<int32_t>{0, 1, 2, 10, 11, 12}), WalkInts(grid));
    Array<String*>* words = Array<String*>::New(2);
    (*words)[1] = String::New("b");
    std::vector<Object*> walked = Walk(words);
    ASSERT_EQ(2u, walked.size());
    // The slot that was never filled is walked as null and not skipped, so the walk has as many
    // items as the array has elements.
    EXPECT_EQ(nullptr, walked[0]);
    EXPECT_EQ((*words)[1], walked[1]);

    // Through the records, as the engine calls them: IEnumerator.MoveNext resolved on the object.
    Object* exception = nullptr;
    Object* enumerator = Invoke(list->m_Class->FindMethod("GetEnumerator"), list, nullptr, &exception);
    ASSERT_EQ(nullptr, exception);
    // The method is looked up on the interface and then resolved for the class of this particular
    // enumerator. Invoking the resolved method is what reaches the enumerator's own code.
    const Method* moveNext = GetVirtualMethod(enumerator, IEnumerator::StaticClass()->FindMethod("MoveNext"));
    const Method* current = GetVirtualMethod(enumerator, IEnumerator::StaticClass()->FindMethod("get_Current"));
    ASSERT_NE(nullptr, moveNext->m_Thunk);
    Object* more = Invoke(moveNext, enumerator, nullptr, &exception);
    EXPECT_TRUE(UnboxValue<bool>(more));
    // The first item is 1 and not 4, because the List case above replaced it.
    EXPECT_EQ(1, UnboxValue<int32_t>(Invoke(current, enumerator, nullptr, &exception)));

    // Range-for over the queue and stack notices changes too.
    EXPECT_EQ(InvalidOperationException::StaticClass(), ThrownClass([&] {
                  for (int32_t v : *queue)
                      if (v == 8)
                          queue->Dequeue();
              }));
    std::vector<int32_t> popped;
    for (int32_t v : *stack)
        popped.push_back(v);
    EXPECT_EQ((std::vector<int32_t>{16, 15, 8, 4}), popped);
}

TEST(Dictionary, OrderAfterRemovalsAndCompaction)
{
    Dictionary<int32_t, int32_t>* d = Dictionary<int32_t, int32_t>::New();
    d->Add(1, 10);
    d->Add(2, 20);
    d->Add(3, 30);
    d->Remove(1);
    d->Add(4, 40);
    std::vector<int32_t> keys;
    for (auto& entry : *d)
        keys.push_back(entry.m_Key);
    // Key 1 was at the front and key 4 was added after its removal. A dictionary that walked a
    // reused slot in place would give 4, 2, 3.
    EXPECT_EQ((std::vector<int32_t>{2, 3, 4}), keys);

    // Many removals and additions: the free entries are squeezed out, order kept, and the
    // enumerator gives KeyValuePairs in that order.
    std::vector<int32_t> expected;
    // Every multiple of three removes the key two below it: 6 removes 4, 9 removes 7, and so on up
    // to 399, which removes 397. That frees 132 entries spread evenly among the 266 that remain.
    for (int32_t i = 5; i < 400; ++i) {
        d->Add(i, i * 10);
        if (i % 3 == 0)
            d->Remove(i - 2);
    }
    // Keys were added in ascending order, so counting upwards yields the insertion order and the
    // walk can be compared with it directly.
    for (int32_t i = 2; i < 400; ++i)
        if (d->ContainsKey(i))
            expected.push_back(i);
    std::vector<int32_t> walked;
    for (Object* item : Walk(d)) {
        auto pair = UnboxValue<KeyValuePair<int32_t, int32_t>>(item);
        EXPECT_EQ(pair.get_Key() * 10, pair.get_Value());
        walked.push_back(pair.get_Key());
    }
    EXPECT_EQ(expected, walked);
    EXPECT_EQ(static_cast<int32_t>(expected.size()), d->Count());
    Class* pairClass = ClassOf<KeyValuePair<int32_t, int32_t>>();
    EXPECT_STREQ("KeyValuePair`2", pairClass->Name());
    EXPECT_TRUE(pairClass->IsValueType());
    KeyValuePair<String*, float> named{String::New("hp"), 0.5f};
    // The pair is boxed so that its text comes from the same path as any other object. 0.5 is
    // exact in binary, so no rounding can appear in the text.
    EXPECT_EQ("[hp, 0.5]", String::ToUtf8(ObjectToString(BoxValue(named))));
}

// Keys and values are plain objects here, so what counts as the same key depends on both the class
// and the content of the box, never on which box is used.
TEST(Hashtable, BoxedKeysMissingReadsNullDuplicateRaises)
{
    Object* exception = nullptr;
    Class* klass = FindClass("System.Collections", "Hashtable");
    ASSERT_EQ(Hashtable::StaticClass(), klass);
    Hashtable* table = static_cast<Hashtable*>(NewObject(klass));
    RunDefaultConstructor(table, &exception);
    table->Add(BoxValue(int32_t(1)), String::New("one"));
    table->Add(String::New("two"), BoxValue(2.0f));
    // Stores a null on purpose. Reading key 3 then gives the same null as reading a missing key,
    // so ContainsKey is needed to tell the two apart.
    table->set_Item(BoxValue(int32_t(3)), nullptr);
    EXPECT_EQ("one", String::ToUtf8(static_cast<String*>(table->get_Item(BoxValue(int32_t(1))))));  // by value
    EXPECT_EQ(2.0f, UnboxValue<float>(table->get_Item(String::New("two"))));                        // by text
    EXPECT_EQ(nullptr, table->get_Item(BoxValue(int32_t(99))));
    EXPECT_EQ(nullptr, table->get_Item(BoxValue(int64_t(1))));  // another class is another key
    EXPECT_TRUE(table->ContainsKey(BoxValue(int32_t(3))));
    EXPECT_TRUE(table->ContainsValue(nullptr));
    EXPECT_EQ(ArgumentException::StaticClass(), ThrownClass([&] { table->Add(BoxValue(int32_t(1)), nullptr); }));
    EXPECT_EQ(ArgumentNullException::StaticClass(), ThrownClass([&] { table->get_Item(nullptr); }));
    table->Remove(String::New("two"));
    std::vector<Object*> items = Walk(table);
    // Keys 1 and 3 remain after "two" is removed. The size is asserted first because both items
    // are indexed below.
    ASSERT_EQ(2u, items.size());
    auto first = UnboxValue<DictionaryEntry>(items[0]);
    EXPECT_EQ(1, UnboxValue<int32_t>(first.get_Key()));
    EXPECT_EQ(3, UnboxValue<int32_t>(UnboxValue<DictionaryEntry>(items[1]).get_Key()));
    EXPECT_EQ(2, table->Count());
}

TEST(ArrayList, ObjectsSortedByTheDefaultOrder)
{
    ArrayList* list = ArrayList::New();
    // AddItem answers the index at which the item was placed: 0 for the first and 1 for the
    // second.
    EXPECT_EQ(0, list->AddItem(BoxValue(int32_t(3))));
    EXPECT_EQ(1, list->AddItem(BoxValue(int32_t(-1))));
    list->AddItem(nullptr);
    list->AddItem(BoxValue(int32_t(2)));
    // The items 3, -1, null, 2 become null, -1, 2, 3, so the checks below look at index 1 for -1
    // and index 3 for 3.
    list->SortDefault();
    EXPECT_EQ(nullptr, list->get_Item(0));  // null first
    EXPECT_EQ(-1, UnboxValue<int32_t>(list->get_Item(1)));
    EXPECT_EQ(3, UnboxValue<int32_t>(list->get_Item(3)));
    EXPECT_TRUE(list->Contains(BoxValue(int32_t(2))));
    list->AddItem(String::New("text"));
    EXPECT_EQ(InvalidOperationException::StaticClass(), ThrownClass([&] { list->SortDefault(); }));  // mixed kinds
    // With the string added the list has five items, so index 5 is just past the end.
    EXPECT_EQ(ArgumentOutOfRangeException::StaticClass(), ThrownClass([&] { list->get_Item(5); }));
}

TEST(QueueAndStack, OrderWrapAroundAndEmpty)
{
    Queue<String*>* queue = Queue<String*>::New();
    EXPECT_EQ(InvalidOperationException::StaticClass(), ThrownClass([&] { queue->Dequeue(); }));
    EXPECT_EQ(InvalidOperationException::StaticClass(), ThrownClass([&] { queue->Peek(); }));
    // Interleaved so the ring wraps before it grows.
    int32_t next = 0, expected = 0;
    // Every round adds three and takes two, a net gain of one. After 50 rounds 150 strings have
    // gone in and 100 have come out, so 50 are left, from "100" at the front to "149" at the back.
    for (int32_t round = 0; round < 50; ++round) {
        for (int32_t i = 0; i < 3; ++i)
            queue->Enqueue(String::New(std::to_string(next++)));
        for (int32_t i = 0; i < 2; ++i)
            ASSERT_EQ(std::to_string(expected++), String::ToUtf8(queue->Dequeue()));
    }
    EXPECT_EQ(50, queue->Count());
    EXPECT_EQ(std::to_string(expected), String::ToUtf8(queue->Peek()));
    // The string searched for is a new object with the same text, so this passes only if items are
    // compared by text.
    EXPECT_TRUE(queue->Contains(String::New(std::to_string(next - 1))));
    Array<String*>* items = queue->ToArray();
    EXPECT_EQ(std::to_string(expected), String::ToUtf8((*items)[0]));
    EXPECT_EQ(std::to_string(next - 1), String::ToUtf8((*items)[49]));
    queue->Clear();
    EXPECT_EQ(0, queue->Count());

    Stack<int32_t>* stack = Stack<int32_t>::New();
    EXPECT_EQ(InvalidOperationException::StaticClass(), ThrownClass([&] { stack->Pop(); }));
    for (int32_t i = 0; i < 10; ++i)
        stack->Push(i);
    EXPECT_EQ(9, stack->Peek());
    EXPECT_EQ(9, stack->Pop());
    // After 9 is popped the top is 8, and the array starts from the top, the reverse of the order
    // of pushing.
    EXPECT_EQ(8, (*stack->ToArray())[0]);  // top first
    EXPECT_TRUE(stack->Contains(0));
    EXPECT_FALSE(stack->Contains(9));
    EXPECT_STREQ("Stack`1", stack->m_Class->Name());
    EXPECT_EQ(StackDefinition(), FindClass("System.Collections.Generic", "Stack`1"));
}

// The non-generic stack as scripts reach it: found by its name, made by NewObject and its constructor, used
// through its records with boxed values (equal by value, not by box).
TEST(QueueAndStack, ObjectStackThroughItsRecords)
{
    Class* klass = FindClass("System.Collections", "Stack");
    ASSERT_EQ(ObjectStack::StaticClass(), klass);
    EXPECT_FALSE(klass->IsGeneric());
    EXPECT_EQ(Image::Core(), klass->GetImage());
    EXPECT_TRUE(klass->UnrecordedRanges().empty());
    Object* exception = nullptr;
    Object* stack = NewObject(klass);
    Invoke(klass->FindMethod(".ctor", 0), stack, nullptr, &exception);
    ASSERT_EQ(nullptr, exception);

    Object* pushed[] = {BoxValue(int32_t(7)), String::New("top")};
    for (Object* item : pushed) {
        // The object pointer itself goes in the argument slot, for the box as well as for the
        // string, because the parameter is an object.
        void* arguments[] = {item};
        Invoke(klass->FindMethod("Push", 1), stack, arguments, &exception);
        ASSERT_EQ(nullptr, exception);
    }
    auto* typed = static_cast<ObjectStack*>(stack);
    EXPECT_EQ(2, typed->Count());
    // The box here is newly made and differs from the one pushed, so the match has to come from
    // the value 7.
    EXPECT_TRUE(typed->Contains(BoxValue(int32_t(7))));
    EXPECT_EQ("top",
              String::ToUtf8(static_cast<String*>(Invoke(klass->FindMethod("Pop", 0), stack, nullptr, &exception))));
    EXPECT_EQ(7, UnboxValue<int32_t>(typed->Pop()));
    // The stack is empty now. Invoke hands the exception back through its last argument, so no try
    // block is needed, and the next line allows for a null one before reading its class.
    Invoke(klass->FindMethod("Pop", 0), stack, nullptr, &exception);
    EXPECT_EQ(InvalidOperationException::StaticClass(), exception != nullptr ? exception->m_Class : nullptr);
}

TEST(HashSet, AddRemoveContainsInInsertionOrder)
{
    HashSet<String*>* set = HashSet<String*>::New();
    EXPECT_TRUE(set->Add(String::New("b")));
    EXPECT_TRUE(set->Add(String::New("a")));
    EXPECT_FALSE(set->Add(String::New("b")));
    EXPECT_TRUE(set->Add(String::New("c")));
    EXPECT_TRUE(set->Remove(String::New("b")));
    EXPECT_FALSE(set->Remove(String::New("b")));
    // Adding "b" again after its removal puts it at the end, so b, a, c becomes a, c, b.
    EXPECT_TRUE(set->Add(String::New("b")));
    std::string order;
    for (auto& entry : *set)
        order += String::ToUtf8(entry.m_Key);
    EXPECT_EQ("acb", order);
    EXPECT_TRUE(set->Contains(String::New("a")));
    EXPECT_EQ(3, set->Count());
    EXPECT_EQ(ArgumentNullException::StaticClass(), ThrownClass([&] { set->Add(nullptr); }));
    set->Clear();
    EXPECT_EQ(0, set->Count());
    EXPECT_FALSE(set->Contains(String::New("a")));
}

// Covers allocation and change on one thread while another asks for collections. What overlaps
// depends on scheduling, so only the final contents are compared.
TEST(Collections, UsedFromASecondAttachedThread)
{
    // Built and changed on another attached thread while this one collects; checked here after.
    uint32_t handle = 0;
    std::thread worker([&] {
        // Attaches the thread before it makes its first object, and stays in scope until the
        // lambda ends so that all the work below is done while attached.
        ThreadScope attached;
        Array<Object*>* root = Array<Object*>::New(8);
        // The handle is taken as soon as the root array exists. Once the worker has ended, the
        // main thread reaches the eight collections only by way of this handle and the array, and
        // it reads the variable only after join.
        handle = GCHandleNew(root);
        auto* list = List<String*>::New();
        auto* dictionary = Dictionary<String*, int32_t>::New();
        auto* set = HashSet<int32_t>::New();
        auto* queue = Queue<int32_t>::New();
        auto* stack = Stack<String*>::New();
        auto* table = Hashtable::New();
        auto* arrayList = ArrayList::New();
        auto* grid = Array2D<int32_t>::New(3, 4);
        // The slot numbers are a contract with the checks after the join, which cast each slot
        // back to its type by number without a check.
        root->Set(0, list);
        root->Set(1, dictionary);
        root->Set(2, set);
        root->Set(3, queue);
        root->Set(4, stack);
        root->Set(5, table);
        root->Set(6, arrayList);
        root->Set(7, grid);
        for (int32_t i = 0; i < 200; ++i) {
            String* text = String::New(std::to_string(i));
            list->Add(text);
            dictionary->Add(text, i);
            set->Add(i);
            queue->Enqueue(i);
            stack->Push(text);
            table->Add(BoxValue(i), text);
            arrayList->AddItem(BoxValue(i));
            (*grid)(i % 3, i % 4) += 1;
            if (i % 50 == 0)
                Heap::Collect();
        }
        // Ordinal order is not numeric order: the texts begin "0", "1", "10", "100", which is why
        // index 2 is expected to hold "10".
        list->Sort([](String* a, String* b) { return String::CompareOrdinal(a, b); });
        // Each removal takes out one known item, so the later checks can tell it apart from a lost
        // one: the dictionary is left with 199 keys, the queue starts at 1 and the stack has "198"
        // on top.
        dictionary->Remove(String::New("0"));
        set->Remove(0);
        queue->Dequeue();
        stack->Pop();
        table->Remove(BoxValue(int32_t(0)));
        arrayList->RemoveAt(0);
    });
    for (int i = 0; i < 20; ++i)
        Heap::Collect();
    worker.join();
    // Runs after the join, so the worker's own variables are gone and the contents must survive
    // through the handle alone.
    TestSupport::CollectFully();
    auto* root = static_cast<Array<Object*>*>(GCHandleTarget(handle));
    auto* list = static_cast<List<String*>*>(root->Get(0));
    EXPECT_EQ("0", String::ToUtf8(list->get_Item(0)));
    EXPECT_EQ("1", String::ToUtf8(list->get_Item(1)));
    EXPECT_EQ("10", String::ToUtf8(list->get_Item(2)));
    using Names = Dictionary<String*, int32_t>;
    EXPECT_EQ(199, static_cast<Names*>(root->Get(1))->Count());
    EXPECT_EQ(150, static_cast<Names*>(root->Get(1))->get_Item(String::New("150")));
    EXPECT_FALSE(static_cast<HashSet<int32_t>*>(root->Get(2))->Contains(0));
    EXPECT_EQ(1, static_cast<Queue<int32_t>*>(root->Get(3))->Peek());
    EXPECT_EQ("198", String::ToUtf8(static_cast<Stack<String*>*>(root->Get(4))->Peek()));
    EXPECT_EQ("7", String::ToUtf8(static_cast<String*>(static_cast<Hashtable*>(root->Get(5))->get_Item(BoxValue(7)))));
    EXPECT_EQ(1, UnboxValue<int32_t>(static_cast<ArrayList*>(root->Get(6))->get_Item(0)));
    auto* grid = static_cast<Array2D<int32_t>*>(root->Get(7));
    int32_t total = 0;
    for (int32_t r = 0; r < 3; ++r)
        for (int32_t c = 0; c < 4; ++c)
            total += (*grid)(r, c);
    EXPECT_EQ(200, total);
    // The grid has three rows, so row 3 is the first one outside it.
    EXPECT_EQ(IndexOutOfRangeException::StaticClass(), ThrownClass([&] { (*grid)(3, 0); }));
    GCHandleFree(handle);
}

namespace {

// A comparer of the game: numbers equal when they end in the same digit.
struct LastDigit : Object {
    TRANSIL_CLASS(LastDigit);
    TRANSIL_DECLARE_FIELD(int32_t, m_Calls);
    bool Equals(int32_t a, int32_t b)
    {
        ++m_Calls;
        return a % 10 == b % 10;
    }
    int32_t GetHashCode(int32_t value) { return value % 10; }
};
TRANSIL_DEFINE_CLASS(LastDigit, "TestScripts", "LastDigit", "TestScripts", Object)
{
    b.Interface<IEqualityComparerOf<int32_t>>();
    TRANSIL_METHOD(Equals);
    TRANSIL_METHOD(GetHashCode);
}

}  // namespace

// Makes each change through an interface and often checks it on the concrete object, which shows
// that both refer to the same collection and that calls arrive at the right method.
TEST(Collections, GenericInterfacesReachTheirImplementations)
{
    List<int32_t>* list = List<int32_t>::New();
    IListOf<int32_t>* items = As<IListOf<int32_t>>(list);
    ASSERT_NE(nullptr, items);
    items->Add(5);
    items->Add(7);
    items->Insert(0, 3);
    EXPECT_EQ(3, items->get_Count());
    EXPECT_EQ(7, items->get_Item(2));
    EXPECT_EQ(1, items->IndexOf(5));
    EXPECT_TRUE(items->Remove(5));
    EXPECT_FALSE(items->Contains(5));
    // The list went from 3, 5, 7 to 3, 7 by removing the 5, and this makes it 4, 7. Copied from
    // index 1 into three slots, that reads 0, 4, 7.
    items->set_Item(0, 4);
    auto* copy = Array<int32_t>::New(3);
    items->CopyTo(copy, 1);
    EXPECT_EQ((std::vector<int32_t>{0, 4, 7}), (std::vector<int32_t>(copy->Data(), copy->Data() + 3)));
    items->RemoveAt(0);
    IEnumerator* e = As<IEnumerableOf<int32_t>>(list)->GetEnumerator();
    ASSERT_TRUE(e->MoveNext());
    EXPECT_EQ(7, UnboxValue<int32_t>(e->get_Current()));
    EXPECT_FALSE(e->MoveNext());

    using Scores = Dictionary<String*, int32_t>;
    Scores* scores = Scores::New();
    IDictionaryOf<String*, int32_t>* map = As<IDictionaryOf<String*, int32_t>>(scores);
    ASSERT_NE(nullptr, map);
    map->Add(String::New("ann"), 3);
    map->set_Item(String::New("bob"), 4);
    int32_t value = 0;
    EXPECT_TRUE(map->TryGetValue(String::New("bob"), value));
    EXPECT_EQ(4, value);
    EXPECT_TRUE(map->ContainsKey(String::New("ann")));
    EXPECT_EQ(2, map->get_Count());
    ICollectionOf<String*>* keys = map->get_Keys();
    EXPECT_TRUE(keys->Contains(String::New("ann")));
    EXPECT_TRUE(map->get_Values()->Contains(4));
    // The key and value views can be read as collections but not changed through the interface.
    // Entries are added and removed on the dictionary itself.
    EXPECT_EQ(NotSupportedException::StaticClass(), ThrownClass([&] { keys->Add(String::New("cy")); }));
    EXPECT_EQ(NotSupportedException::StaticClass(), ThrownClass([&] { map->get_Values()->Clear(); }));
    EXPECT_TRUE(map->Remove(String::New("ann")));
    EXPECT_EQ(1, scores->Count());
    EXPECT_NE(nullptr, (As<IEnumerableOf<KeyValuePair<String*, int32_t>>>(scores)));

    // A set is an ICollection`1: its Add there returns nothing (the explicit implementation beside the set's own
    // bool Add), and the members of the same signature are the set's own; queues and stacks are enumerable.
    auto* numbers = HashSet<int32_t>::New();
    EXPECT_NE(nullptr, As<IEnumerableOf<int32_t>>(numbers));
    ICollectionOf<int32_t>* collection = As<ICollectionOf<int32_t>>(numbers);
    ASSERT_NE(nullptr, collection);
    collection->Add(5);
    collection->Add(9);
    collection->Add(5);
    // The second 5 was a duplicate. The interface's Add gives no answer, so the count is the way
    // to see that it was ignored.
    EXPECT_EQ(2, collection->get_Count());
    EXPECT_TRUE(collection->Contains(9));
    EXPECT_TRUE(collection->Remove(5));
    EXPECT_FALSE(collection->Remove(5));
    collection->Add(11);
    Array<int32_t>* copied = Array<int32_t>::New(4);
    collection->CopyTo(copied, 1);
    EXPECT_EQ(0, copied->Data()[0]);
    EXPECT_EQ(9 + 11, copied->Data()[1] + copied->Data()[2]);  // enumeration order, the freed slot skipped
    EXPECT_EQ(0, copied->Data()[3]);
    // Two failures that look alike are told apart: index 3 of 4 is valid but leaves one slot for
    // two items, while index 5 lies beyond the array.
    EXPECT_EQ(ArgumentException::StaticClass(), ThrownClass([&] { collection->CopyTo(copied, 3); }));
    EXPECT_EQ(ArgumentOutOfRangeException::StaticClass(), ThrownClass([&] { collection->CopyTo(copied, 5); }));
    EXPECT_EQ(ArgumentNullException::StaticClass(), ThrownClass([&] { collection->CopyTo(nullptr, 0); }));
    EXPECT_TRUE(numbers->Add(7));  // the set's own Add still answers
    collection->Clear();
    EXPECT_EQ(0, numbers->Count());
    EXPECT_NE(nullptr, As<IEnumerableOf<int32_t>>(Queue<int32_t>::New()));
    EXPECT_STREQ("IList`1", IListOf<int32_t>::StaticClass()->Name());
    EXPECT_TRUE(List<int32_t>::StaticClass()->IsSubclassOf(IEnumerable::StaticClass()));

    // Collections made with a comparer of the game hash and compare through it.
    LastDigit* digits = New<LastDigit>();
    // All later answers follow from the last digit: 13 is a duplicate of 3, 23 is found because of
    // 3, and removing 33 removes the 3 and leaves the set empty.
    auto* set = HashSet<int32_t>::New(digits);
    EXPECT_TRUE(set->Add(3));
    EXPECT_FALSE(set->Add(13));
    EXPECT_TRUE(set->Contains(23));
    EXPECT_TRUE(set->Remove(33));
    EXPECT_EQ(0, set->Count());
    EXPECT_GT(digits->m_Calls, 0);
    EXPECT_TRUE(EqualityComparer<int32_t>::get_Default()->Equals(4, 4));
    // Two separate strings with the text "x" are hashed, so this checks both that the hash follows
    // the text and that the default comparer agrees with ValueHash.
    EXPECT_EQ(ValueHash(String::New("x")), EqualityComparer<String*>::get_Default()->GetHashCode(String::New("x")));
    // A comparer of another item type is refused.
    EXPECT_EQ(InvalidCastException::StaticClass(), ThrownClass([&] { HashSet<String*>::New(digits); }));
}

TEST(StringComparer, OrdinalAndIgnoringCaseInComparisonsAndMaps)
{
    StringComparer* ordinal = StringComparer::get_Ordinal();
    StringComparer* folded = StringComparer::get_OrdinalIgnoreCase();
    // The comparer is one shared object, so two requests must return the same pointer.
    EXPECT_EQ(ordinal, StringComparer::get_Ordinal());
    String* lower = String::New("straße a");
    String* upper = String::New("STRAßE A");
    struct Case {
        const char* a;
        const char* b;
        int ordinal;  // sign of the comparison
        int folded;
    };
    const Case kCases[] = {
        {"a", "B", 1, -1}, {"abc", "ABC", 1, 0}, {"ab", "abc", -1, -1}, {"", "", 0, 0}, {"Zeta", "alpha", -1, 1},
    };
    // Reduces a comparison to -1, 0 or 1, so the table fixes only its sign and leaves the size of
    // the result open.
    auto sign = [](int32_t v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); };
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        EXPECT_EQ(c.ordinal, sign(ordinal->Compare(String::New(c.a), String::New(c.b))));
        EXPECT_EQ(c.folded, sign(folded->Compare(String::New(c.a), String::New(c.b))));
        EXPECT_EQ(c.folded == 0, folded->Equals(String::New(c.a), String::New(c.b)));
    }
    EXPECT_TRUE(folded->Equals(lower, upper));
    EXPECT_FALSE(ordinal->Equals(lower, upper));
    // Strings that the comparer calls equal must also hash alike, or the maps below would miss a
    // key written in another case.
    EXPECT_EQ(folded->GetHashCode(lower), folded->GetHashCode(upper));
    EXPECT_TRUE(folded->Equals(nullptr, nullptr));
    EXPECT_FALSE(folded->Equals(lower, nullptr));
    // Null is accepted in comparisons and sorts before any string, yet it cannot be hashed, so the
    // next line expects an exception for it.
    EXPECT_EQ(-1, sign(folded->Compare(nullptr, lower)));
    EXPECT_EQ(ArgumentNullException::StaticClass(), ThrownClass([&] { folded->GetHashCode(nullptr); }));
    EXPECT_EQ(ArgumentException::StaticClass(), ThrownClass([&] { folded->CompareObjects(lower, BoxValue(1)); }));

    // A map and a set ignoring case: the first spelling is kept.
    auto* names = Dictionary<String*, int32_t>::New(folded);
    names->Add(String::New("Player"), 1);
    EXPECT_TRUE(names->ContainsKey(String::New("PLAYER")));
    EXPECT_EQ(ArgumentException::StaticClass(), ThrownClass([&] { names->Add(String::New("player"), 2); }));
    // Replaces the value under the existing key, so the count stays at 1 and the stored spelling
    // remains "Player", as the next checks show.
    names->set_Item(String::New("pLAYER"), 3);
    EXPECT_EQ(1, names->Count());
    EXPECT_EQ("Player", String::ToUtf8(*names->get_Keys()->begin()));
    EXPECT_EQ(3, names->get_Item(String::New("player")));
    EXPECT_TRUE(names->Remove(String::New("PLAYER")));
    auto* tags = HashSet<String*>::New(folded);
    EXPECT_TRUE(tags->Add(String::New("Enemy")));
    EXPECT_FALSE(tags->Add(String::New("ENEMY")));
    // Through the records, as script code makes them.
    auto* made = static_cast<Dictionary<String*, int32_t>*>(NewObject(Dictionary<String*, int32_t>::StaticClass()));
    // The constructor is picked by its parameter count, because the comparer has to be handed over
    // at construction. NewObject alone has only made the object, so nothing may be added before
    // this constructor has run.
    const Method* ctor = made->m_Class->FindMethod(".ctor", 1);
    ASSERT_NE(nullptr, ctor);
    void* args[] = {folded};
    InvokeOrThrow(ctor, made, args);
    made->Add(String::New("a"), 1);
    // Finding "A" after adding "a" shows that the comparer passed through the record is really in
    // use.
    EXPECT_TRUE(made->ContainsKey(String::New("A")));
}
