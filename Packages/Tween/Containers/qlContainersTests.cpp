// The queue and the stack: their orders, the empty-container errors, Peek, Clear and null entries.
#include "Packages/Tween/Containers/qlContainers.h"

#include "Platform/Transil/CoreClasses.h"
#include "Platform/Transil/Exception.h"
#include "Platform/Transil/String.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Packages;
using Transil::String;

namespace {

std::string qlParamOfRaise(const std::function<void()>& action)
{
    try {
        action();
    } catch (const Transil::ScriptException& e) {
        auto* exception = static_cast<Transil::Exception*>(e.Get());
        if (!exception->m_Class->IsSubclassOf(Transil::ClassOf<Transil::ArgumentOutOfRangeException>()))
            return "another exception";
        return String::ToUtf8(exception->m_ParamName);
    }
    return "nothing raised";
}

}  // namespace

TEST(qlContainers, AStackPopsInReverseAndRefusesWhenEmpty)
{
    auto* stack = qlStack<Transil::Object>::New();
    for (int32_t i = 1; i <= 3; ++i)
        stack->Push(Transil::BoxValue(i));
    std::vector<std::string> popped;
    for (int i = 0; i < 3; ++i)
        popped.push_back(String::ToUtf8(Transil::ObjectToString(stack->Pop())));
    EXPECT_EQ(popped, (std::vector<std::string>{"3", "2", "1"}));
    EXPECT_EQ(qlParamOfRaise([&] { stack->Pop(); }), "index");
    EXPECT_EQ(qlParamOfRaise([&] { stack->Peek(); }), "index");
    EXPECT_EQ(stack->get_Count(), 0);
    stack->Push(Transil::BoxValue(7));
    EXPECT_EQ(String::ToUtf8(Transil::ObjectToString(stack->Peek())), "7");
    EXPECT_EQ(stack->get_Count(), 1);
    stack->Push(nullptr);
    EXPECT_EQ(stack->Pop(), nullptr);
    stack->Clear();
    EXPECT_EQ(stack->get_Count(), 0);
}

TEST(qlContainers, AQueueDequeuesTheFrontEntryItself)
{
    auto* queue = qlQueue<String>::New();
    String* a = String::New("A");
    String* b = String::New("B");
    queue->Enqueue(a);
    queue->Enqueue(b);
    queue->Enqueue(a);
    EXPECT_EQ(queue->Dequeue(), a);
    EXPECT_EQ(queue->get_Count(), 2);
    EXPECT_EQ(queue->Dequeue(), b);
    EXPECT_EQ(queue->Dequeue(), a);
    EXPECT_EQ(qlParamOfRaise([&] { queue->Dequeue(); }), "index");
    queue->Enqueue(nullptr);
    EXPECT_EQ(queue->Dequeue(), nullptr);
    queue->Enqueue(b);
    queue->Clear();
    EXPECT_EQ(queue->get_Count(), 0);
}
