// The reference types of the platform classes whose instances the bodies
// hold, each its own type (see Instance): a slot of java.net.URI takes a
// juri, never a jstring or a jobject.
#pragma once

#include "signature.h"

namespace native0 {

using juri = Instance<"java/net/URI">;
using jpattern = Instance<"java/util/regex/Pattern">;
using jmatcher = Instance<"java/util/regex/Matcher">;
using jlocale = Instance<"java/util/Locale">;
using jstringbuilder = Instance<"java/lang/StringBuilder">;
using jprintstream = Instance<"java/io/PrintStream">;
using jenum = Instance<"java/lang/Enum">;
using jclassloader = Instance<"java/lang/ClassLoader">;
using jset = Instance<"java/util/Set">;
using jlist = Instance<"java/util/List">;
// Interfaces that the bodies pass their subtypes as.
using jcharsequence = Instance<"java/lang/CharSequence", jstring>;
using jcollection = Instance<"java/util/Collection", jlist, jset>;

}  // namespace native0
