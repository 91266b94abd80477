// The per-thread state of C++ exception handling, for a library that carries
// its C++ runtime inside (libc++abi, linked statically by the Zig builds).
// That runtime keeps the state under a thread-specific key whose destructor
// is the library's own code: a thread that once unwound through a copy of the
// library and ends after the copy was unloaded (its class loader collected)
// would run unmapped code, and every copy would use up one more of the
// process's few keys. Defined here, the state is a plain thread-local block:
// nothing runs when a thread ends and nothing is allocated per copy. It is a
// part of the thread's context (ThreadContext), the library's one
// thread-local block.
// On macOS dyld never unloads an image that holds thread-locals, as this
// block makes ours, so there only the saving of keys counts.
//
// The block is laid out as the C++ ABI's exception globals: the stack of
// caught exceptions and the count of uncaught ones (and on ARM's exception
// ABI a list of exceptions being propagated); zero is their empty state.
#include <version>

#if defined(_LIBCPP_VERSION)
#include "direct_call.h"

extern "C" void* __cxa_get_globals() noexcept { return &native0::detail::this_thread.exception_globals; }
extern "C" void* __cxa_get_globals_fast() noexcept { return &native0::detail::this_thread.exception_globals; }
#endif
