#include <gtest/gtest.h>

#include <map>
#include <random>
#include <vector>

#include "Platform/Transil/Collections.h"
#include "Platform/Transil/Invoke.h"
#include "Platform/Transil/TestSupport/ExceptionTestSupport.h"
#include "Platform/Transil/TestSupport/TestClasses.h"
#include "Platform/Transil/TestSupport/Unreachable.h"

using namespace Transil;
using namespace TestScripts;
using TestSupport::ThrownClass;

TEST(List, RecordAndDeclaredFieldOrder)
{
    Class* klass = ClassOf<List<int32_t>>();
    EXPECT_STREQ("List`1", klass->Name());
    EXPECT_STREQ("System.Collections.Generic", klass->Namespace());
    EXPECT_EQ(Image::Core(), klass->GetImage());
    EXPECT_TRUE(klass->IsGeneric());
    EXPECT_EQ(ListDefinition(), klass->GenericDefinition());
    EXPECT_EQ(ListDefinition(), FindClass("System.Collections.Generic", "List`1"));
    EXPECT_NE(klass, ClassOf<List<String*>>());
    const std::vector<Field*>& fields = klass->Fields();
    ASSERT_EQ(4u, fields.size());
    EXPECT_TRUE(fields[0]->IsStatic());
    EXPECT_EQ(TypeKind::SzArray, fields[1]->m_Type->m_Kind);
    EXPECT_EQ(ClassOf<int32_t>(), fields[1]->m_Type->m_Class->ElementClass());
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
    void* args[] = {&value};
    Invoke(klass->FindMethod("Add"), list, args, &exception);
    EXPECT_EQ(1, static_cast<List<int32_t>*>(list)->Count());
    EXPECT_EQ(5, (*static_cast<List<int32_t>*>(list))[0]);
}

TEST(List, Operations)
{
    List<int32_t>* list = List<int32_t>::New();
    for (int32_t i = 0; i < 10; ++i)
        list->Add(i);
    EXPECT_EQ(10, list->Count());
    EXPECT_GE(list->Capacity(), 10);
    list->Insert(0, -1);
    list->RemoveAt(5);
    EXPECT_TRUE(list->Remove(9));
    EXPECT_FALSE(list->Remove(42));
    std::vector<int32_t> seen;
    for (int32_t v : *list)
        seen.push_back(v);
    EXPECT_EQ((std::vector<int32_t>{-1, 0, 1, 2, 3, 5, 6, 7, 8}), seen);
    EXPECT_EQ(5, list->IndexOf(5));
    list->Sort([](int32_t a, int32_t b) { return b - a; });
    EXPECT_EQ(8, list->get_Item(0));
    Array<int32_t>* array = list->ToArray();
    EXPECT_EQ(9, array->Length());
    EXPECT_EQ(-1, (*array)[8]);
    EXPECT_EQ(ArgumentOutOfRangeException::StaticClass(), ThrownClass([&] { list->get_Item(9); }));
    EXPECT_EQ(ArgumentOutOfRangeException::StaticClass(), ThrownClass([&] { list->set_Item(-1, 0); }));
    EXPECT_EQ(ArgumentOutOfRangeException::StaticClass(), ThrownClass([&] { list->Insert(11, 0); }));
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

TEST(Dictionary, InsertionOrderUntilARemoval)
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
    d->Add(String::New("new"), 11);  // reuses the freed slot
    order.clear();
    for (auto& entry : *d)
        order.push_back(entry.m_Value);
    EXPECT_EQ((std::vector<int32_t>{0, 11, 20, 3, 4, 5, 6, 7, 8, 9}), order);
    int32_t value = 0;
    EXPECT_TRUE(d->TryGetValue(String::New("new"), value));
    EXPECT_EQ(11, value);
    EXPECT_FALSE(d->TryGetValue(String::New("alpha"), value));
    EXPECT_EQ(0, value);
    EXPECT_TRUE(d->ContainsValue(20));
    EXPECT_EQ(10, d->Count());
    EXPECT_EQ(InvalidOperationException::StaticClass(), ThrownClass([&] {
                  for (auto& entry : *d)
                      d->Remove(entry.m_Key);
              }));
    d->Clear();
    EXPECT_EQ(0, d->Count());
    EXPECT_FALSE(d->ContainsKey(String::New("zeta")));
}

TEST(Dictionary, MatchesAReferenceMapUnderRandomChanges)
{
    Dictionary<int32_t, Base*>* d = Dictionary<int32_t, Base*>::New();
    std::map<int32_t, int32_t> reference;
    std::mt19937 random(1234);
    for (int step = 0; step < 20000; ++step) {
        int32_t key = static_cast<int32_t>(random() % 500);
        if (random() % 3 == 0) {
            EXPECT_EQ(reference.erase(key) == 1, d->Remove(key));
        } else {
            Base* b = static_cast<Base*>(NewObject(Base::StaticClass()));
            b->m_Health = step;
            d->set_Item(key, b);
            reference[key] = step;
        }
        if (step % 5000 == 0)
            Heap::Collect();
    }
    ASSERT_EQ(static_cast<int32_t>(reference.size()), d->Count());
    for (auto& [key, health] : reference) {
        Base* b = nullptr;
        ASSERT_TRUE(d->TryGetValue(key, b));
        EXPECT_EQ(health, b->m_Health);
    }
}
