// The C++ types a body's operations take and give for each JNI type: a
// reference result is a Local the body owns, a reference argument is
// borrowed.
#pragma once

#include <jni.h>

#include <type_traits>

#include "local.h"
#include "translated_class.h"

namespace native0::detail {

template <class R>
constexpr bool is_reference = std::is_pointer_v<R>;
// A field typed Compiled<T> (see FieldSlot).
template <class T>
constexpr bool is_compiled = !std::is_same_v<T, typename JavaType<T>::type>;

// What an operation with a JNI result type R gives the body.
template <class R>
using Result = std::conditional_t<is_reference<R>, Local<R>, R>;

// How an operation takes a parameter of JNI type P.
template <class P>
using Arg = std::conditional_t<is_reference<P>, Borrow<P>, P>;

}  // namespace native0::detail
