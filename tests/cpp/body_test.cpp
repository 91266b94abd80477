/*
 * Tests that run lambdas as native bodies through native_body against a live virtual machine from
 * env(), then check the value handed back and the exception left pending. Each failing site
 * reports the number given to f.at(n), in the form "\"OPCODE kind npe\" on n", so the tests pass
 * distinct numbers to tell sites apart. The slots below sit at namespace scope and are shared by
 * every test, so a slot filled by one test stays filled for the next. TearDown fails any test that
 * leaves an exception pending, so each test that expects one must clear it through pending().
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "jni_spy.h"
#include "jvm.h"
#include "runtime/body.h"

using namespace testing_jvm;
using namespace native0;

namespace {

ClassRef String("java.lang.String");
ClassRef NumberFormatException("java.lang.NumberFormatException");
ClassRef Integer("java.lang.Integer");
ClassRef StringBuilder("java.lang.StringBuilder");
// Named by its array descriptor rather than a dotted class name, so that a failing cast reports
// the descriptor as it stands.
ClassRef StringArray("[Ljava/lang/String;");

Method<jboolean()> String_isEmpty(String, "isEmpty");
Method<jint()> String_length(String, "length");
StaticMethod<jint(jstring)> Integer_parseInt(Integer, "parseInt");
Constructor<jobject()> StringBuilder_init(StringBuilder);
Method<jstringbuilder(jint)> StringBuilder_append(StringBuilder, "append");
Method<jstring()> StringBuilder_toString(StringBuilder, "toString");

class BodyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Runs before each test, so every test starts with the same resolution setup.
    e = env();
    resolve_through_application_loader(e);
  }
  // A test that leaves an exception pending fails here, including one that expected it but never
  // read it with pending().
  void TearDown() override { EXPECT_FALSE(e->ExceptionCheck()); }
  // The pending exception as "class: message", cleared.
  std::string pending() {
    jthrowable thrown = take_exception(e);
    if (thrown == nullptr) return "<none>";
    std::string text = class_name(e, thrown) + ": " + message(e, thrown);
    // Deleted so that calling pending() inside a loop of cases does not pile up local references.
    e->DeleteLocalRef(thrown);
    return text;
  }
  JNIEnv* e = nullptr;
};

TEST_F(BodyTest, CallOnNullRaisesTheSiteAndSkipsTheCall) {
  bool reached_after = false;
  jboolean result = native_body<jboolean>(e, [&](BodyContext& f) {
    // A null receiver raises the NullPointerException tagged with 8 and unwinds, so the assignment
    // below never runs and native_body hands back the default JNI_FALSE.
    jboolean empty = f.at(8).call(nullptr, String_isEmpty);
    reached_after = true;
    return empty;
  });
  EXPECT_EQ(result, JNI_FALSE);
  EXPECT_FALSE(reached_after);
  EXPECT_EQ(pending(), "java.lang.NullPointerException: \"INVOKEVIRTUAL Boolean npe\" on 8");
}

TEST_F(BodyTest, CallsReturnTheJavaResult) {
  jstring text = e->NewStringUTF("four");
  // text is a borrowed argument: the body never deletes it, so the test deletes it itself below.
  jint length = native_body<jint>(e, [&](BodyContext& f) { return f.at(3).call(text, String_length); });
  EXPECT_EQ(length, 4);
  jint parsed = native_body<jint>(e, [&](BodyContext& f) {
    // own adopts a reference made by raw JNI, so it is deleted when the Local goes out of scope.
    Local<jstring> digits = f.own(e->NewStringUTF("-17"));
    return f.at(4).call(Integer_parseInt, digits);
  });
  EXPECT_EQ(parsed, -17);
  e->DeleteLocalRef(text);
}

TEST_F(BodyTest, FailingCastNamesTheArrayDescriptor) {
  jstring text = e->NewStringUTF("not an array");
  jobject result = native_body<jobject>(e, [&](BodyContext& f) -> Returned<jobject> {
    // Casting null succeeds and gives null with nothing raised; only the non-null, non-array text
    // below fails, at 174.
    EXPECT_EQ(f.at(173).cast<jobjectArray>(nullptr, StringArray), nullptr);
    return f.at(174).cast<jobjectArray>(text, StringArray);
  });
  EXPECT_EQ(result, nullptr);
  EXPECT_EQ(pending(), "java.lang.ClassCastException: \"cannot cast to [Ljava/lang/String;\" on 174");
  e->DeleteLocalRef(text);
}

TEST_F(BodyTest, FailingCastNamesTheInternalClassName) {
  jobject array = e->NewObjectArray(0, e->FindClass("java/lang/String"), nullptr);
  // ClassRef takes the dotted name, but the failure message shows the internal, slash-separated
  // form.
  native_body<void>(e, [&](BodyContext& f) { f.at(12).cast(array, Integer); });
  EXPECT_EQ(pending(), "java.lang.ClassCastException: \"cannot cast to java/lang/Integer\" on 12");
  e->DeleteLocalRef(array);
}

TEST_F(BodyTest, NegativeArraySizeCreatesNothing) {
  jint length = native_body<jint>(e, [&](BodyContext& f) {
    // A size of 0 is allowed and yields an empty array; only a negative size raises.
    Local<jobjectArray> empty = f.at(20).new_object_array(String, 0);
    return f.at(21).length(empty);
  });
  EXPECT_EQ(length, 0);
  EXPECT_EQ(pending(), "<none>");
  struct Case {
    bool int_array;
    const char* expected;
  } cases[] = {{false, "java.lang.NegativeArraySizeException: \"ANEWARRAY array size < 0\" on 30"},
               {true, "java.lang.NegativeArraySizeException: \"NEWARRAY Int array size < 0\" on 30"}};
  for (const Case& c : cases) {
    jobject array = native_body<jobject>(e, [&](BodyContext& f) -> Returned<jobject> {
      // Both branches report the same site 30; only the opcode in the message (ANEWARRAY or
      // NEWARRAY Int) tells them apart.
      if (c.int_array) return f.at(30).new_int_array(-1);
      return f.at(30).new_object_array(String, -1);
    });
    EXPECT_EQ(array, nullptr);
    EXPECT_EQ(pending(), c.expected);
  }
}

// A JNI function that makes a reference gives null when it fails, with the
// exception pending: the body unwinds there and the native hands it to Java.
TEST_F(BodyTest, AFailedAllocationOrElementUnwindsWithItsException) {
  // Number is abstract, so constructing it raises InstantiationException; static keeps the slot
  // filled across the cases.
  static ClassRef Number("java.lang.Number");
  static Constructor<jobject()> Number_init(Number);
  struct Case {
    int operation;
    const char* expected_class;
  } cases[] = {{0, "java.lang.ArrayIndexOutOfBoundsException"},
               {1, "java.lang.InstantiationException"},
               {2, "java.lang.OutOfMemoryError"},
               {3, "java.lang.OutOfMemoryError"}};
  for (const Case& c : cases) {
    bool went_on = false;
    jobject made = native_body<jobject>(e, [&](BodyContext& f) -> Returned<jobject> {
      Local<jobject> result;
      switch (c.operation) {
        // Index 2 in an array of length 2 is one past its end.
        case 0: result = f.at(6).aaload(f.at(6).new_object_array(String, 2), 2); break;
        case 1: result = f.at(6).construct(Number_init); break;  // abstract
        // 0x7fffffff elements is more than the heap can take, so the allocation gives null with
        // OutOfMemoryError pending.
        case 2: result = f.at(6).new_object_array(String, 0x7fffffff); break;
        default: result = f.at(6).new_int_array(0x7fffffff);
      }
      went_on = true;
      return std::move(result);
    });
    EXPECT_EQ(made, nullptr);
    EXPECT_FALSE(went_on) << c.expected_class;
    const std::string thrown = pending();
    EXPECT_EQ(thrown.substr(0, thrown.find(':')), c.expected_class);
  }
}

TEST_F(BodyTest, ArrayOperationsCheckForNull) {
  struct Case {
    int operation;
    const char* expected;
  } cases[] = {
      {0, "\"ARRAYLENGTH npe\" on 5"}, {1, "\"AALOAD npe\" on 5"}, {2, "\"AASTORE npe\" on 5"},
      {3, "\"IALOAD npe\" on 5"},      {4, "\"IASTORE npe\" on 5"}, {5, "\"ATHROW npe\" on 5"},
  };
  for (const Case& c : cases) {
    native_body<void>(e, [&](BodyContext& f) {
      // One AtLine is reused for every operation, so each failure reports site 5.
      AtLine site = f.at(5);
      switch (c.operation) {
        case 0: site.length(nullptr); break;
        case 1: site.aaload(nullptr, 0); break;
        case 2: site.aastore(nullptr, 0, nullptr); break;
        case 3: site.iaload(nullptr, 0); break;
        case 4: site.iastore(nullptr, 0, 1); break;
        default: site.athrow(nullptr);
      }
    });
    EXPECT_EQ(pending(), std::string("java.lang.NullPointerException: ") + c.expected);
  }
}

TEST_F(BodyTest, IntArrayElementsRoundTrip) {
  jint value = native_body<jint>(e, [&](BodyContext& f) {
    // The new array's elements start at 0, so the sum is 42 + 0 = 42.
    Local<jintArray> numbers = f.at(1).new_int_array(3);
    f.at(2).iastore(numbers, 2, 42);
    return f.at(3).iaload(numbers, 2) + f.at(3).iaload(numbers, 0);
  });
  EXPECT_EQ(value, 42);
}

TEST_F(BodyTest, HandlerTakesItsClassAndRethrowsOthers) {
  jstring bad = e->NewStringUTF("x1");
  // NumberFormatException from the region: the handler runs, nothing is pending.
  jint handled = native_body<jint>(e, [&](BodyContext& f) {
    f.catches(NumberFormatException);
    jint value = 0;
    // guarded returns true when the region raised the class it guards and the handler took it;
    // value stays 0 and the body answers -1.
    bool caught = f.guarded(NumberFormatException, [&] { value = f.at(5).call(Integer_parseInt, bad); });
    return caught ? -1 : value;
  });
  EXPECT_EQ(handled, -1);
  EXPECT_EQ(pending(), "<none>");

  // A NullPointerException in the same region passes through unchanged.
  bool handler_ran = false;
  jint passed = native_body<jint>(e, [&](BodyContext& f) {
    f.catches(NumberFormatException);
    // The NullPointerException does not match NumberFormatException, so the handler is skipped and
    // the exception unwinds the body. native_body then hands back the default 0, not 7.
    f.guarded(
        NumberFormatException, [&] { f.at(9).call(nullptr, String_length); },
        [&](jthrowable) { handler_ran = true; });
    return 7;
  });
  EXPECT_EQ(passed, 0);
  EXPECT_FALSE(handler_ran);
  EXPECT_EQ(pending(), "java.lang.NullPointerException: \"INVOKEVIRTUAL Int npe\" on 9");
  e->DeleteLocalRef(bad);
}

TEST_F(BodyTest, LocalsKeepLoopsBounded) {
  // Each pass makes three objects; the first pass's builder must be gone by
  // the end, which it is only if every reassigned or scoped Local deleted
  // its reference (a leak would also exceed the reserved capacity, which
  // -Xcheck:jni reports).
  jobject watcher = nullptr;
  jint total = native_body<jint>(e, [&](BodyContext& f) {
    jint sum = 0;
    Local<jobject> builder;
    for (jint i = 0; i < 5000; ++i) {
      builder = f.at(40).construct(StringBuilder_init);
      // The first pass's builder is watched so that collected() can later confirm its reference
      // was released.
      if (i == 0) watcher = watch(e, builder);
      // Reassigning builder deletes the reference it held before taking the one append returns.
      builder = f.at(40).call(builder, StringBuilder_append, i % 10);
      Local<jstring> text = f.at(41).call(builder, StringBuilder_toString);
      // Each pass appends one digit (i % 10), so each string has length 1 and 5000 passes sum to
      // 5000.
      sum += f.at(42).call(text, String_length);
    }
    return sum;
  });
  EXPECT_EQ(total, 5000);
  EXPECT_TRUE(collected(e, watcher)) << "the first builder was never deleted";
}

TEST_F(BodyTest, KeptReferencesStayWithinTheEntrysAllowance) {
  static StaticField<Instance<"java.util.Comparator">> order(String, "CASE_INSENSITIVE_ORDER");
  // A native method's own local frame, as the virtual machine gives it.
  ASSERT_EQ(e->PushLocalFrame(16), JNI_OK);
  // Recorded so the test can check that the allowance is back to this value after the body ends.
  const int outside = detail::this_thread.handoff.kept_left;
  jint nested_left = -1;
  jint read = native_body<jint>(e, [&](BodyContext& f) {
    jint count = 0;
    // Far past the allowance: what is not kept is deleted, or the frame
    // would outgrow its capacity, which -Xcheck:jni reports.
    for (int i = 0; i < 5000; ++i) count += f.get(order) != nullptr;
    const int left = detail::this_thread.handoff.kept_left;
    // A nested entry (Java calling the library again) has an allowance of
    // its own, and this one gets its own back.
    native_body<void>(e, [&](BodyContext& inner) { nested_left = detail::this_thread.handoff.kept_left; });
    EXPECT_EQ(detail::this_thread.handoff.kept_left, left);
    return count;
  });
  EXPECT_EQ(read, 5000);
  EXPECT_EQ(nested_left, detail::kKeptLocals);
  EXPECT_EQ(detail::this_thread.handoff.kept_left, outside);
  // Pops the frame pushed above, releasing whatever the body kept in it.
  e->PopLocalFrame(nullptr);
}

TEST_F(BodyTest, ReassignedHandleStaysUsable) {
  jstring text = e->NewStringUTF("held");
  jint length = native_body<jint>(e, [&](BodyContext& f) {
    Local<jobject> builder = f.at(1).construct(StringBuilder_init);
    builder = f.at(2).call(builder, StringBuilder_append, 5);
    builder = f.at(2).call(builder, StringBuilder_append, 6);
    Local<jstring> joined = f.at(3).call(builder, StringBuilder_toString);
    // The builder holds "56", so joined has length 2, and "held" adds 4, giving 6.
    return f.at(3).call(joined, String_length) + f.at(4).call(text, String_length);
  });
  EXPECT_EQ(length, 6);
  EXPECT_EQ(e->GetObjectRefType(text), JNILocalRefType) << "an argument is borrowed, never deleted";
  e->DeleteLocalRef(text);
}

TEST_F(BodyTest, ReturnedLocalReachesTheCaller) {
  jobject text = native_body<jstring>(e, [&](BodyContext& f) {
    Local<jobject> builder = f.at(1).construct(StringBuilder_init);
    builder = f.at(2).call(builder, StringBuilder_append, 42);
    // The returned Local's reference outlives the body and reaches the caller as a local
    // reference, which the test deletes after reading "42".
    return f.at(3).call(builder, StringBuilder_toString);
  });
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(to_string(e, static_cast<jstring>(text)), "42");
  e->DeleteLocalRef(text);
}

TEST_F(BodyTest, IdentifiersAreLookedUpOnce) {
  static Method<jint()> fresh_length(String, "length");
  static StaticMethod<jint(jstring)> fresh_parse(Integer, "parseInt");
  // Each run parses "7" and measures its length 1, so it gives 7 + 1 = 8.
  auto run = [&] {
    return native_body<jint>(e, [&](BodyContext& f) {
      Local<jobject> builder = f.at(1).construct(StringBuilder_init);
      builder = f.at(2).call(builder, StringBuilder_append, 7);
      Local<jstring> text = f.at(3).call(builder, StringBuilder_toString);
      return f.at(4).call(text, fresh_length) + f.at(5).call(fresh_parse, text);
    });
  };
  {
    // The spy counts lookups only while it is in scope. The first run must fill the two fresh
    // slots, and the second run must look up nothing.
    JniSpy spy;
    EXPECT_EQ(run(), 8);
    EXPECT_GE(JniSpy::lookups(), 2) << "the fresh slots were never looked up";
  }
  JniSpy spy;
  EXPECT_EQ(run(), 8);
  EXPECT_EQ(JniSpy::lookups(), 0) << "a filled slot was looked up again";
}

TEST_F(BodyTest, CxxFailuresBecomeJavaErrors) {
  // A C++ exception is turned into a Java error: runtime_error becomes java.lang.Error carrying
  // what(), and bad_alloc becomes OutOfMemoryError with a fixed message.
  jint result = native_body<jint>(e, [&](BodyContext&) -> jint { throw std::runtime_error("boom"); });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(pending(), "java.lang.Error: boom");
  jobject none = native_body<jobject>(e, [&](BodyContext&) -> jobject { throw std::bad_alloc(); });
  EXPECT_EQ(none, nullptr);
  EXPECT_EQ(pending(), "java.lang.OutOfMemoryError: native_library: out of native memory");
}

// A body that unwinds leaves its exception pending; one that unwound with
// nothing pending must still not hand back its default as an answer.
TEST_F(BodyTest, AnUnwindingWithNothingPendingRaisesAnError) {
  // JavaPending signals an unwinding. With no Java exception pending, the runtime raises an Error
  // so the default JNI_FALSE is not taken as an answer.
  jboolean result = native_body<jboolean>(e, [&](BodyContext&) -> jboolean { throw JavaPending{}; });
  EXPECT_EQ(result, JNI_FALSE);
  EXPECT_EQ(pending(), "java.lang.Error: native_library: a native failed without raising an exception");
}

// A static initialiser is done only once its body ran to the end: one that
// failed, with or without an exception, leaves the class not initialised.
TEST_F(BodyTest, AStaticInitialiserIsDoneOnlyWhenItCompleted) {
  // static, so each class object outlives the test. Each is checked with initialised() after its
  // initialiser has run.
  static TranslatedClass failing("FailingInitialiser"), unwinding("UnwindingInitialiser"),
      completing("CompletingInitialiser");
  static_initialiser(e, failing, [&](BodyContext& f) { f.at(5).call(nullptr, String_isEmpty); });
  EXPECT_EQ(pending(), "java.lang.NullPointerException: \"INVOKEVIRTUAL Boolean npe\" on 5");
  EXPECT_FALSE(failing.initialised());
  static_initialiser(e, unwinding, [&](BodyContext&) { throw JavaPending{}; });
  EXPECT_EQ(pending(), "java.lang.Error: native_library: a native failed without raising an exception");
  EXPECT_FALSE(unwinding.initialised());
  bool ran = false;
  static_initialiser(e, completing, [&](BodyContext&) { ran = true; });
  EXPECT_TRUE(ran);
  EXPECT_TRUE(completing.initialised());
}

TEST_F(BodyTest, NamesResolveThroughTheLibraryClassLoader) {
  // A class defined by an IsolatingLoader makes that loader the one that
  // resolves: it defines Throwaway itself.
  static ClassRef throwaway("Throwaway");
  jobject isolating = new_instance(e, "IsolatingLoader", "()V");
  jstring name = e->NewStringUTF("Throwaway");
  // The IsolatingLoader defines Throwaway itself, so loader_class is a class whose defining loader
  // is isolating.
  jclass loader_class = native0::resolve_class(e, isolating, name);
  ASSERT_NE(loader_class, nullptr);
  // Makes the loader of loader_class, which is isolating, the one that resolves the names used in
  // later bodies.
  set_library_class(e, loader_class);
  jboolean same = native_body<jboolean>(e, [&](BodyContext& f) -> jboolean {
    Local<jclass> pinned = f.new_local(throwaway);
    Local<jobject> defining = f.own(native0::loader_of_class(e, pinned));
    // True only if the class was resolved through the library loader that set_library_class
    // installed, not through the application loader.
    return e->IsSameObject(defining, isolating);
  });
  EXPECT_EQ(same, JNI_TRUE);
  // Each of the three local references made by the test is deleted here.
  for (jobject ref : {static_cast<jobject>(loader_class), static_cast<jobject>(name), isolating}) e->DeleteLocalRef(ref);
}

}  // namespace

namespace {

// A class that may be unloaded before the library is comes as a local
// reference of its own; a permanent one (the bootstrap loader's or the
// library loader's) is lent as the cache's weak reference.
TEST_F(BodyTest, OnlyPermanentClassesAreLentWithoutALocalReference) {
  static ClassRef elsewhere("Throwaway");
  jobject isolating = new_instance(e, "IsolatingLoader", "()V");
  // Loads Throwaway through the isolating loader, giving a class whose defining loader is not
  // permanent.
  jclass pinned = elsewhere.new_local(e, nullptr, isolating);
  ASSERT_NE(pinned, nullptr);
  native_body<void>(e, [&](BodyContext& f) {
    ClassForOperation string = f.class_for_operation(String);
    ClassForOperation throwaway = f.class_for_operation(elsewhere);
    // String comes from the bootstrap loader, which is permanent, so it is lent as the cache's
    // weak global reference.
    EXPECT_EQ(e->GetObjectRefType(string), JNIWeakGlobalRefType);
    // Throwaway's loader is not permanent, so the class comes as a local reference of its own,
    // naming the same class that was pinned above.
    EXPECT_EQ(e->GetObjectRefType(throwaway), JNILocalRefType);
    EXPECT_TRUE(e->IsSameObject(throwaway, pinned));
  });
  // The permanent flag is recorded on each ref's current resolution, and it matches the kind of
  // reference that was lent for it.
  EXPECT_TRUE(String.current()->permanent);
  EXPECT_FALSE(elsewhere.current()->permanent);
  e->DeleteLocalRef(pinned);
  e->DeleteLocalRef(isolating);
}

}  // namespace
