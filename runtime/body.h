// The helpers every native body is written with. A body reads like its Java
// method: one line per operation, the failure line beside it, e.g.
//
//   token_index = f.at(506).call(target, String_indexOf_from, token, token_index);
//
// Each helper makes sure of the class and member it needs (cached), makes the
// operation's null or size check, calls JNI with arguments of the slot's own
// C++ types, and checks for a pending exception. A reference result comes
// back as a Local, which deletes it when it goes out of scope or is
// reassigned. A pending exception unwinds the body with JavaPending; the
// entry wrapper turns that into the default result.
#pragma once

#include "at_line.h"
#include "body_context.h"
#include "direct_call.h"
#include "matching.h"
#include "method_slots.h"
#include "native_entry.h"
