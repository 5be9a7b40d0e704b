#pragma once
// The record of one instance of a generic script class of the package (FingerEventDetector<T>,
// GestureRecognizerTS<T> ...): each instance is a class of its own, named with its argument, abstract.
#include "Platform/Transil/ClassRecord.h"

// In the header, after the template: declares the instance's two record members.
#define GESTURES_DECLARE_GENERIC_RECORD(T)       \
    template <>                                  \
    ::Transil::Class* T::StaticClass() noexcept; \
    template <>                                  \
    void T::TransilDescribe(::Transil::ClassBuilder<T>& b)

// In one .cpp: the record; the body follows (the template's shared lines are its DescribeShared(b)).
#define GESTURES_DEFINE_GENERIC_RECORD(T, NAME, PARENT)                                                            \
    template <>                                                                                                    \
    ::Transil::Class* T::StaticClass() noexcept                                                                    \
    {                                                                                                              \
        static ::Transil::Class* s_Class = ::Transil::Class::Register(::Transil::ClassDesc{                        \
            "Packages", NAME, "Packages", &::Transil::ParentClassOf<PARENT>, static_cast<int32_t>(sizeof(T)),      \
            ::Transil::kClassPublic, ::Transil::ClassDesc::Kind::Reference, &::Transil::DescribeThunk<T>, nullptr, \
            static_cast<int32_t>(alignof(T))});                                                                    \
        return s_Class;                                                                                            \
    }                                                                                                              \
    static const ::Transil::ClassRegistrar TRANSIL_CONCAT(s_GesturesRecord, __COUNTER__){&T::StaticClass};         \
    template <>                                                                                                    \
    void T::TransilDescribe([[maybe_unused]] ::Transil::ClassBuilder<T>& b)
