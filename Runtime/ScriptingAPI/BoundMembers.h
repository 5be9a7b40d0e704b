#pragma once
// Script members that only forward to an internal call, written once: their B line in the class's list of
// InternalCallKeys.h gives the key, the C++ body and the record line.
//
//   // InternalCallKeys.h, the class's list (one entry per line, each ending in a backslash)
//   #define VEXIL_CALLS_GameObject(B, X)
//       B(GameObject, Method, get_layer, (), GameObject_get_layer, int32_t(GameObject*),
//         "VexilEngine.GameObject::get_layer()")
//   // the class's header: the declaration, as for any member
//   int32_t get_layer();
//   // the class's .cpp: once per class, whatever the number of members
//   TRANSIL_DEFINE_CLASS(GameObject, ...) { VEXIL_RECORD_BOUND_MEMBERS(GameObject); ... }
//   VEXIL_DEFINE_BOUND_MEMBERS(GameObject)
//
// B(Class, Kind, member, (parameter types), Id, call signature, key[, script name]): Kind is Method (the call takes
// the object first), Static (it does not), PrivateMethod or PrivateStatic (recorded private); the parameter types are
// the member's own and pick among its overloads; the script name, when given, is the one recorded.
//
// The body converts as the list's conventions say: booleans cross as int32 (a result is true when non-zero),
// enums as their underlying integer, value and reference parameters by pointer (a by-value parameter is the
// caller-stack copy), a result the call writes through a trailing pointer comes back by value, and an object
// pointer result is cast to the member's type. A member whose body does anything else is written by hand, with
// an X line in the list.
#include "Runtime/ScriptingAPI/InternalCallKeys.h"

#include "Platform/Transil/ClassRecord.h"

#include <cstddef>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace VexilEngine::BoundCalls {

// The member of the given parameter types among the overloads of a name (picked by the result of a call with
// those types, so member templates of the same name are passed over).
template <class C, class R, class... P>
using MethodPointer = R (C::*)(P...);
template <class C, class R, class... P>
using StaticPointer = R (*)(P...);

template <class F>
struct Signature;
template <class R, class... A>
struct Signature<R (*)(A...)> {
    using Result = R;
    template <size_t I>
    using Argument = typename Transil::PackElement<I, A...>::Type;
    static constexpr size_t kArity = sizeof...(A);
};

// The self argument of a static member: none.
struct NoSelf {};
inline constexpr NoSelf kNoSelf{};

// One argument of the member as the call's parameter To takes it.
template <class To, class From>
To Pass(From& value) noexcept
{
    using F = std::remove_cv_t<From>;
    if constexpr (std::is_same_v<F, bool> && std::is_integral_v<To>)
        return value ? 1 : 0;
    else if constexpr (std::is_enum_v<F> && std::is_integral_v<To>)
        return static_cast<To>(value);
    else if constexpr (std::is_pointer_v<To> && !std::is_pointer_v<F> &&
                       std::is_same_v<std::remove_cv_t<std::remove_pointer_t<To>>, F>)
        return &value;
    else
        return value;
}

// The call's result as the member returns it.
template <class R, class From>
R Return(From value) noexcept
{
    if constexpr (std::is_same_v<R, bool> && std::is_integral_v<From>)
        return value != 0;
    else if constexpr (std::is_enum_v<R> && std::is_integral_v<From>)
        return static_cast<R>(value);
    else if constexpr (std::is_pointer_v<R> && std::is_pointer_v<From> && !std::is_convertible_v<From, R>)
        return static_cast<R>(value);
    else
        return value;
}

// The body of a bound member: the call of entry Id with the member's self (or kNoSelf) and arguments.
template <class Id, class R, class Self, class... A>
R Forward(Self self, A&... arguments)
{
    using Call = Signature<std::add_pointer_t<typename Id::SignatureType>>;
    constexpr size_t kSelf = std::is_same_v<Self, NoSelf> ? 0 : 1;
    constexpr bool kOutResult = std::is_void_v<typename Call::Result> && !std::is_void_v<R>;
    static_assert(Call::kArity == kSelf + sizeof...(A) + (kOutResult ? 1 : 0),
                  "the member's parameters do not match the internal call's");
    auto function = TRANSIL_INTERNAL_CALL(typename Id::SignatureType, Id::kKey);
    return [&]<size_t... I>(std::index_sequence<I...>)->R
    {
        auto call = [&](auto... tail) {
            if constexpr (kSelf == 1)
                return function(Pass<typename Call::template Argument<0>>(self),
                                Pass<typename Call::template Argument<I + kSelf>>(arguments)..., tail...);
            else
                return function(Pass<typename Call::template Argument<I>>(arguments)..., tail...);
        };
        if constexpr (kOutResult) {
            static_assert(std::is_same_v<typename Call::template Argument<Call::kArity - 1>, R*>,
                          "a result through a pointer is the call's last parameter");
            R value{};
            call(&value);
            return value;
        } else if constexpr (std::is_void_v<R>) {
            call();
        } else {
            return Return<R>(call());
        }
    }
    (std::index_sequence_for<A...>{});
}

// ---- the record check ----

// One entry of a list as the check reads it.
struct EntryRecord {
    const char* key;
    // B lines: the member's class, the record of exactly that C++ member (null while it has none), its name.
    Transil::Class* (*klass)() noexcept = nullptr;
    const Transil::Method* (*record)() noexcept = nullptr;
    const char* member = nullptr;
    // X lines: the script methods of the key's class that reach the call.
    std::vector<const char*> scriptMembers;
};

template <auto F>
const Transil::Method* RecordOf() noexcept
{
    return Transil::MethodRecordOf<F>::s_Method.load(std::memory_order_acquire);
}

// Sets up each entry's class and names every member the entries expect that has no record, one text each. A B
// line without its record means the class's record body lacks VEXIL_RECORD_BOUND_MEMBERS.
std::vector<std::string> UnrecordedMembers(const std::vector<EntryRecord>& entries);

}  // namespace VexilEngine::BoundCalls

// The entries of a list macro taking (B, X), for UnrecordedMembers; expanded where every class of the list is
// complete.
#define VEXIL_BOUND_ENTRY_RECORD(C, Kind, Member, Parameters, Id, Signature, Key, ...)         \
    ::VexilEngine::BoundCalls::EntryRecord{                                                    \
        Key,                                                                                   \
        &::Transil::ClassOf<C>,                                                                \
        &::VexilEngine::BoundCalls::RecordOf<VEXIL_BOUND_MEMBER(C, Kind, Member, Parameters)>, \
        #Member,                                                                               \
        {}},
#define VEXIL_HAND_ENTRY_RECORD(Id, Signature, Key, ...) \
    ::VexilEngine::BoundCalls::EntryRecord{Key, nullptr, nullptr, nullptr, {__VA_ARGS__}},
#define VEXIL_ENTRY_RECORDS(List) \
    std::vector<::VexilEngine::BoundCalls::EntryRecord> { List(VEXIL_BOUND_ENTRY_RECORD, VEXIL_HAND_ENTRY_RECORD) }

// ---- the expansions of a class's list ----
#define VEXIL_BOUND_CONCAT2(a, b) a##b
#define VEXIL_BOUND_CONCAT(a, b) VEXIL_BOUND_CONCAT2(a, b)
#define VEXIL_BOUND_COUNT(...) VEXIL_BOUND_COUNT_I(__VA_OPT__(__VA_ARGS__, ) 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0)
#define VEXIL_BOUND_COUNT_I(a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, a12, n, ...) n
#define VEXIL_BOUND_TYPES(...) __VA_ARGS__
#define VEXIL_BOUND_DECLARE(...) VEXIL_BOUND_CONCAT(VEXIL_BOUND_DECLARE_, VEXIL_BOUND_COUNT(__VA_ARGS__))(__VA_ARGS__)
#define VEXIL_BOUND_ARGUMENTS(...) VEXIL_BOUND_CONCAT(VEXIL_BOUND_ARGUMENTS_, VEXIL_BOUND_COUNT(__VA_ARGS__))
#define VEXIL_BOUND_DECLVAL(...) VEXIL_BOUND_CONCAT(VEXIL_BOUND_DECLVAL_, VEXIL_BOUND_COUNT(__VA_ARGS__))(__VA_ARGS__)
// clang-format off
#define VEXIL_BOUND_DECLARE_0()
#define VEXIL_BOUND_DECLARE_1(t0) t0 a0
#define VEXIL_BOUND_DECLARE_2(t0, t1) t0 a0, t1 a1
#define VEXIL_BOUND_DECLARE_3(t0, t1, t2) t0 a0, t1 a1, t2 a2
#define VEXIL_BOUND_DECLARE_4(t0, t1, t2, t3) t0 a0, t1 a1, t2 a2, t3 a3
#define VEXIL_BOUND_DECLARE_5(t0, t1, t2, t3, t4) t0 a0, t1 a1, t2 a2, t3 a3, t4 a4
#define VEXIL_BOUND_DECLARE_6(t0, t1, t2, t3, t4, t5) t0 a0, t1 a1, t2 a2, t3 a3, t4 a4, t5 a5
#define VEXIL_BOUND_DECLARE_7(t0, t1, t2, t3, t4, t5, t6) t0 a0, t1 a1, t2 a2, t3 a3, t4 a4, t5 a5, t6 a6
#define VEXIL_BOUND_DECLARE_8(t0, t1, t2, t3, t4, t5, t6, t7) t0 a0, t1 a1, t2 a2, t3 a3, t4 a4, t5 a5, t6 a6, t7 a7
#define VEXIL_BOUND_DECLARE_9(t0, t1, t2, t3, t4, t5, t6, t7, t8) \
    t0 a0, t1 a1, t2 a2, t3 a3, t4 a4, t5 a5, t6 a6, t7 a7, t8 a8
#define VEXIL_BOUND_DECLARE_10(t0, t1, t2, t3, t4, t5, t6, t7, t8, t9) \
    t0 a0, t1 a1, t2 a2, t3 a3, t4 a4, t5 a5, t6 a6, t7 a7, t8 a8, t9 a9
#define VEXIL_BOUND_DECLARE_11(t0, t1, t2, t3, t4, t5, t6, t7, t8, t9, t10) \
    t0 a0, t1 a1, t2 a2, t3 a3, t4 a4, t5 a5, t6 a6, t7 a7, t8 a8, t9 a9, t10 a10
#define VEXIL_BOUND_DECLARE_12(t0, t1, t2, t3, t4, t5, t6, t7, t8, t9, t10, t11) \
    t0 a0, t1 a1, t2 a2, t3 a3, t4 a4, t5 a5, t6 a6, t7 a7, t8 a8, t9 a9, t10 a10, t11 a11
#define VEXIL_BOUND_DECLVAL_0()
#define VEXIL_BOUND_DECLVAL_1(t0) std::declval<t0>()
#define VEXIL_BOUND_DECLVAL_2(t0, t1) std::declval<t0>(), std::declval<t1>()
#define VEXIL_BOUND_DECLVAL_3(t0, t1, t2) std::declval<t0>(), std::declval<t1>(), std::declval<t2>()
#define VEXIL_BOUND_DECLVAL_4(t0, t1, t2, t3) \
    std::declval<t0>(), std::declval<t1>(), std::declval<t2>(), std::declval<t3>()
#define VEXIL_BOUND_DECLVAL_5(t0, t1, t2, t3, t4) \
    std::declval<t0>(), std::declval<t1>(), std::declval<t2>(), std::declval<t3>(), std::declval<t4>()
#define VEXIL_BOUND_DECLVAL_6(t0, t1, t2, t3, t4, t5) \
    std::declval<t0>(), std::declval<t1>(), std::declval<t2>(), std::declval<t3>(), std::declval<t4>(), \
    std::declval<t5>()
#define VEXIL_BOUND_DECLVAL_7(t0, t1, t2, t3, t4, t5, t6) \
    std::declval<t0>(), std::declval<t1>(), std::declval<t2>(), std::declval<t3>(), std::declval<t4>(), \
    std::declval<t5>(), std::declval<t6>()
#define VEXIL_BOUND_DECLVAL_8(t0, t1, t2, t3, t4, t5, t6, t7) \
    std::declval<t0>(), std::declval<t1>(), std::declval<t2>(), std::declval<t3>(), std::declval<t4>(), \
    std::declval<t5>(), std::declval<t6>(), std::declval<t7>()
#define VEXIL_BOUND_DECLVAL_9(t0, t1, t2, t3, t4, t5, t6, t7, t8) \
    std::declval<t0>(), std::declval<t1>(), std::declval<t2>(), std::declval<t3>(), std::declval<t4>(), \
    std::declval<t5>(), std::declval<t6>(), std::declval<t7>(), std::declval<t8>()
#define VEXIL_BOUND_DECLVAL_10(t0, t1, t2, t3, t4, t5, t6, t7, t8, t9) \
    std::declval<t0>(), std::declval<t1>(), std::declval<t2>(), std::declval<t3>(), std::declval<t4>(), \
    std::declval<t5>(), std::declval<t6>(), std::declval<t7>(), std::declval<t8>(), std::declval<t9>()
#define VEXIL_BOUND_DECLVAL_11(t0, t1, t2, t3, t4, t5, t6, t7, t8, t9, t10) \
    std::declval<t0>(), std::declval<t1>(), std::declval<t2>(), std::declval<t3>(), std::declval<t4>(), \
    std::declval<t5>(), std::declval<t6>(), std::declval<t7>(), std::declval<t8>(), std::declval<t9>(), \
    std::declval<t10>()
#define VEXIL_BOUND_DECLVAL_12(t0, t1, t2, t3, t4, t5, t6, t7, t8, t9, t10, t11) \
    std::declval<t0>(), std::declval<t1>(), std::declval<t2>(), std::declval<t3>(), std::declval<t4>(), \
    std::declval<t5>(), std::declval<t6>(), std::declval<t7>(), std::declval<t8>(), std::declval<t9>(), \
    std::declval<t10>(), std::declval<t11>()
#define VEXIL_BOUND_ARGUMENTS_0
#define VEXIL_BOUND_ARGUMENTS_1 , a0
#define VEXIL_BOUND_ARGUMENTS_2 , a0, a1
#define VEXIL_BOUND_ARGUMENTS_3 , a0, a1, a2
#define VEXIL_BOUND_ARGUMENTS_4 , a0, a1, a2, a3
#define VEXIL_BOUND_ARGUMENTS_5 , a0, a1, a2, a3, a4
#define VEXIL_BOUND_ARGUMENTS_6 , a0, a1, a2, a3, a4, a5
#define VEXIL_BOUND_ARGUMENTS_7 , a0, a1, a2, a3, a4, a5, a6
#define VEXIL_BOUND_ARGUMENTS_8 , a0, a1, a2, a3, a4, a5, a6, a7
#define VEXIL_BOUND_ARGUMENTS_9 , a0, a1, a2, a3, a4, a5, a6, a7, a8
#define VEXIL_BOUND_ARGUMENTS_10 , a0, a1, a2, a3, a4, a5, a6, a7, a8, a9
#define VEXIL_BOUND_ARGUMENTS_11 , a0, a1, a2, a3, a4, a5, a6, a7, a8, a9, a10
#define VEXIL_BOUND_ARGUMENTS_12 , a0, a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11
// clang-format on
#define VEXIL_BOUND_SELF_Method this
#define VEXIL_BOUND_SELF_Static ::VexilEngine::BoundCalls::kNoSelf
#define VEXIL_BOUND_SELF_PrivateMethod this
#define VEXIL_BOUND_SELF_PrivateStatic ::VexilEngine::BoundCalls::kNoSelf
#define VEXIL_BOUND_FLAGS_Method
#define VEXIL_BOUND_FLAGS_Static
#define VEXIL_BOUND_FLAGS_PrivateMethod , ::Transil::kMethodPrivate
#define VEXIL_BOUND_FLAGS_PrivateStatic , ::Transil::kMethodPrivate
#define VEXIL_BOUND_POINTER_Method MethodPointer
#define VEXIL_BOUND_POINTER_Static StaticPointer
#define VEXIL_BOUND_POINTER_PrivateMethod MethodPointer
#define VEXIL_BOUND_POINTER_PrivateStatic StaticPointer
#define VEXIL_BOUND_TAIL(...) __VA_OPT__(, ) __VA_ARGS__
#define VEXIL_BOUND_RESULT(C, Member, Parameters) decltype(std::declval<C&>().Member(VEXIL_BOUND_DECLVAL Parameters))
#define VEXIL_BOUND_MEMBER(C, Kind, Member, Parameters)                                                            \
    static_cast<::VexilEngine::BoundCalls::VEXIL_BOUND_POINTER_##Kind<C, VEXIL_BOUND_RESULT(C, Member, Parameters) \
                                                                             VEXIL_BOUND_TAIL Parameters>>(&C::Member)

#define VEXIL_BOUND_IGNORE(...)
// The script name: the entry's last argument when it has one, else the member's.
#define VEXIL_BOUND_FIRST(first, ...) first
#define VEXIL_BOUND_SCRIPT_NAME(Member, ...) VEXIL_BOUND_FIRST(__VA_ARGS__ __VA_OPT__(, ) #Member)
#define VEXIL_BOUND_RECORD(C, Kind, Member, Parameters, Id, Signature, Key, ...)                           \
    b.Method<VEXIL_BOUND_MEMBER(C, Kind, Member, Parameters)>(VEXIL_BOUND_SCRIPT_NAME(Member, __VA_ARGS__) \
                                                                  VEXIL_BOUND_FLAGS_##Kind);
#define VEXIL_BOUND_DEFINE(C, Kind, Member, Parameters, Id, Signature, Key, ...)              \
    VEXIL_BOUND_RESULT(C, Member, Parameters) C::Member(VEXIL_BOUND_DECLARE Parameters)       \
    {                                                                                         \
        return ::VexilEngine::BoundCalls::Forward<::VexilEngine::InternalCalls::Id,           \
                                                  VEXIL_BOUND_RESULT(C, Member, Parameters)>( \
            VEXIL_BOUND_SELF_##Kind VEXIL_BOUND_ARGUMENTS Parameters);                        \
    }

// In the class's record body: the record line of every B entry of the class's list, in list order.
#define VEXIL_RECORD_BOUND_MEMBERS(C) VEXIL_CALLS_##C(VEXIL_BOUND_RECORD, VEXIL_BOUND_IGNORE)
// In the class's .cpp, at namespace scope: the body of every B entry of the class's list.
#define VEXIL_DEFINE_BOUND_MEMBERS(C) VEXIL_CALLS_##C(VEXIL_BOUND_DEFINE, VEXIL_BOUND_IGNORE)
// A class whose record holds its bound members and nothing else: the record and their bodies in one line.
#define VEXIL_DEFINE_BOUND_CLASS(C, Namespace, Name, Image, Parent)                            \
    TRANSIL_DEFINE_CLASS(C, Namespace, Name, Image, Parent) { VEXIL_RECORD_BOUND_MEMBERS(C); } \
    VEXIL_DEFINE_BOUND_MEMBERS(C)
