/*
 * Tests the runtime's services against the one embedded JVM: raising the library's exceptions with
 * messages that quote a line, finding a class's loader, resolving class names through a loader,
 * interning strings, the Local reference holder and the ClassRef class cache. Failures are read
 * back by taking the pending exception with take_exception and comparing its class name and
 * message, which also clears it before the next check. JniSpy scopes count the JNI calls made
 * inside them. Weak watchers with collected() show that a reference was really deleted. The helper
 * loaders come from the class path: CountingLoader counts its loads, NullLoader answers null,
 * FailingLoader throws and IsolatingLoader defines classes of its own.
 */
#include <gtest/gtest.h>

#include <climits>
#include <thread>
#include <utility>

#include "jni_spy.h"
#include "jvm.h"
#include "runtime/local.h"
#include "runtime/services.h"
#include "runtime/translated_class.h"

using namespace testing_jvm;
using native0::ClassRef;

namespace {

struct Raised {
  std::string exception_class;
  std::string message;
};

// Throws through throw_new with the message message_at_line builds, then takes and clears the
// pending exception so the next case starts with none; the local reference to the throwable is
// deleted before returning, so only the two strings leave.
Raised raise(native0::Thrown exception_class, const char* text, jint line) {
  JNIEnv* e = env();
  // As an operation at a line raises its failure.
  native0::throw_new(e, exception_class, native0::message_at_line(text, line).c_str());
  jthrowable pending = take_exception(e);
  if (pending == nullptr) return {"<none>", ""};
  Raised raised{class_name(e, pending), message(e, pending)};
  e->DeleteLocalRef(pending);
  return raised;
}

// Each case pairs a text and a line with the expected message: the text in double quotes, then "
// on " and the line in decimal, so INT_MIN gives "on -2147483648" and an empty text gives two bare
// quotes.
TEST(ThrowNew, AtLineQuotesTheTextAndAppendsTheLine) {
  struct Case {
    const char* text;
    jint line;
    const char* expected;
  } cases[] = {
      {"INVOKEVIRTUAL Boolean npe", 8, "\"INVOKEVIRTUAL Boolean npe\" on 8"},
      {"INVOKESPECIAL Void npe", 7, "\"INVOKESPECIAL Void npe\" on 7"},
      {"AALOAD npe", 0, "\"AALOAD npe\" on 0"},
      {"AALOAD npe", -5, "\"AALOAD npe\" on -5"},
      {"AALOAD npe", INT_MIN, "\"AALOAD npe\" on -2147483648"},
      {"AALOAD npe", INT_MAX, "\"AALOAD npe\" on 2147483647"},
      {"", 1, "\"\" on 1"},
  };
  for (const Case& c : cases) {
    Raised raised = raise(native0::Thrown::NullPointerException, c.text, c.line);
    EXPECT_EQ(raised.exception_class, "java.lang.NullPointerException") << c.text;
    EXPECT_EQ(raised.message, c.expected);
  }
  // The length of one expected message, worked out: the 22-character text, plus 2 quotes, plus "
  // on " (4), plus "7" (1), is 29.
  EXPECT_EQ(std::string("\"INVOKESPECIAL Void npe\" on 7").size(), 29u);
}

// Each class of the library's own exceptions is raised from the class held
// since the load: raising looks nothing up, so it works where memory is out.
TEST(ThrowNew, EachClassIsRaisedWithoutALookUp) {
  using native0::Thrown;
  // Each Thrown enumerator paired with the binary name of the class it must raise.
  const std::pair<Thrown, const char*> cases[] = {
      {Thrown::NullPointerException, "java.lang.NullPointerException"},
      {Thrown::ClassCastException, "java.lang.ClassCastException"},
      {Thrown::NegativeArraySizeException, "java.lang.NegativeArraySizeException"},
      {Thrown::IllegalStateException, "java.lang.IllegalStateException"},
      {Thrown::IndexOutOfBoundsException, "java.lang.IndexOutOfBoundsException"},
      {Thrown::IllegalArgumentException, "java.lang.IllegalArgumentException"},
      {Thrown::NoClassDefFoundError, "java.lang.NoClassDefFoundError"},
      {Thrown::ClassCircularityError, "java.lang.ClassCircularityError"},
      {Thrown::OutOfMemoryError, "java.lang.OutOfMemoryError"},
      {Thrown::Error, "java.lang.Error"},
  };
  JNIEnv* e = env();
  for (const auto& [thrown, expected] : cases) {
    {
      // The spy closes before take_exception, so classes_found counts only lookups made inside
      // throw_new, which must be zero.
      JniSpy spy;
      native0::throw_new(e, thrown, "text");
      EXPECT_EQ(JniSpy::classes_found(), 0) << expected;
    }
    // ASSERT ends the loop at the first class that raised nothing, since the following lines would
    // read a null throwable.
    jthrowable pending = take_exception(e);
    ASSERT_NE(pending, nullptr) << expected;
    EXPECT_EQ(class_name(e, pending), expected);
    EXPECT_EQ(message(e, pending), "text");
    e->DeleteLocalRef(pending);
  }
}

// String comes from the bootstrap loader, whose classes report a null loader; no exception may be
// left pending, so a caller can tell that null from a failure. A class from the class path gets a
// non-null loader.
TEST(LoaderOfClass, BootstrapClassHasNoLoaderAndNoException) {
  JNIEnv* e = env();
  jclass string_class = e->FindClass("java/lang/String");
  EXPECT_EQ(native0::loader_of_class(e, string_class), nullptr);
  EXPECT_FALSE(e->ExceptionCheck());
  jclass support = find(e, "CountingLoader");
  jobject loader = native0::loader_of_class(e, support);
  EXPECT_NE(loader, nullptr);
  e->DeleteLocalRef(loader);
  e->DeleteLocalRef(support);
  e->DeleteLocalRef(string_class);
}

// A CountingLoader with a null parent, asked for ArrayList, must give back the same Class object
// the bootstrap loader holds.
TEST(ResolveClass, LoadsThroughTheLoader) {
  JNIEnv* e = env();
  jobject counting = new_instance(e, "CountingLoader", "(Ljava/lang/ClassLoader;)V", nullptr);
  jstring name = e->NewStringUTF("java.util.ArrayList");
  jclass loaded = native0::resolve_class(e, counting, name);
  ASSERT_NE(loaded, nullptr);
  EXPECT_FALSE(e->ExceptionCheck());
  jclass expected = e->FindClass("java/util/ArrayList");
  EXPECT_TRUE(e->IsSameObject(loaded, expected));
  e->DeleteLocalRef(expected);
  e->DeleteLocalRef(loaded);
  e->DeleteLocalRef(name);
  e->DeleteLocalRef(counting);
}

// A null loader resolves as the bootstrap loader does: ArrayList is found, while CountingLoader,
// which only the class path holds, gives null with NoClassDefFoundError pending.
TEST(ResolveClass, WithoutALoaderResolvesAsTheBootstrapLoader) {
  JNIEnv* e = env();
  jstring name = e->NewStringUTF("java.util.ArrayList");
  jclass loaded = native0::resolve_class(e, nullptr, name);
  ASSERT_NE(loaded, nullptr);
  jclass expected = e->FindClass("java/util/ArrayList");
  EXPECT_TRUE(e->IsSameObject(loaded, expected));
  jstring support = e->NewStringUTF("CountingLoader");  // on the class path only
  EXPECT_EQ(native0::resolve_class(e, nullptr, support), nullptr);
  jthrowable pending = take_exception(e);
  ASSERT_NE(pending, nullptr);
  EXPECT_EQ(class_name(e, pending), "java.lang.NoClassDefFoundError");
  for (jobject ref : {static_cast<jobject>(pending), static_cast<jobject>(support), static_cast<jobject>(expected),
                      static_cast<jobject>(loaded), static_cast<jobject>(name)})
    e->DeleteLocalRef(ref);
}

// A loader's null answer is not passed on as a class: resolve_class returns null with a
// NoClassDefFoundError whose message is the dotted name asked for.
TEST(ResolveClass, NullAnswerBecomesNoClassDefFoundError) {
  JNIEnv* e = env();
  jobject null_loader = new_instance(e, "NullLoader", "()V");
  jstring name = e->NewStringUTF("java.util.ArrayList");
  EXPECT_EQ(native0::resolve_class(e, null_loader, name), nullptr);
  jthrowable pending = take_exception(e);
  ASSERT_NE(pending, nullptr);
  EXPECT_EQ(class_name(e, pending), "java.lang.NoClassDefFoundError");
  EXPECT_EQ(message(e, pending), "java.util.ArrayList");
  for (jobject ref : {static_cast<jobject>(pending), static_cast<jobject>(name), null_loader}) e->DeleteLocalRef(ref);
}

// FailingLoader throws ClassNotFoundException; the NoClassDefFoundError raised in its place
// repeats that message and keeps the loader's exception as its cause.
TEST(ResolveClass, FailureBecomesNoClassDefFoundErrorWithTheLoadersCause) {
  JNIEnv* e = env();
  jobject failing = new_instance(e, "FailingLoader", "()V");
  jstring name = e->NewStringUTF("a.Missing");
  EXPECT_EQ(native0::resolve_class(e, failing, name), nullptr);
  jthrowable pending = take_exception(e);
  ASSERT_NE(pending, nullptr);
  EXPECT_EQ(class_name(e, pending), "java.lang.NoClassDefFoundError");
  EXPECT_EQ(message(e, pending), "no class a.Missing here");
  jclass throwable = e->FindClass("java/lang/Throwable");
  // getCause is called through JNI; the ASSERT checks that the call itself threw nothing before
  // the cause is read.
  jmethodID get_cause = e->GetMethodID(throwable, "getCause", "()Ljava/lang/Throwable;");
  auto cause = static_cast<jthrowable>(e->CallObjectMethod(pending, get_cause));
  ASSERT_FALSE(e->ExceptionCheck());
  ASSERT_NE(cause, nullptr);
  EXPECT_EQ(class_name(e, cause), "java.lang.ClassNotFoundException");
  EXPECT_EQ(message(e, cause), "no class a.Missing here");
  for (jobject ref : {static_cast<jobject>(cause), static_cast<jobject>(throwable), static_cast<jobject>(pending),
                      static_cast<jobject>(name), failing})
    e->DeleteLocalRef(ref);
}

// Two NewStringUTF calls give distinct objects with equal text; interning each must map both to
// one canonical string, which IsSameObject shows.
TEST(InternJstring, ReturnsTheCanonicalString) {
  JNIEnv* e = env();
  jstring first = e->NewStringUTF("native-library-intern-probe");
  jstring second = e->NewStringUTF("native-library-intern-probe");
  ASSERT_FALSE(e->IsSameObject(first, second));
  jstring a = native0::intern_jstring(e, first);
  jstring b = native0::intern_jstring(e, second);
  EXPECT_TRUE(e->IsSameObject(a, b));
  for (jobject ref : {first, second, a, b}) e->DeleteLocalRef(ref);
}

// A new object that only the reference under test keeps alive, watched.
struct Watched {
  // The only strong reference to the new object, so deleting it is what lets the collector reclaim
  // it.
  jobject object;   // local, handed to the code under test
  jobject watcher;  // global WeakReference to it
};

// The watcher is made before any Local takes the object, so it sees the object from its creation
// on.
Watched watch_new_object(JNIEnv* e) {
  jobject object = new_instance(e, "java.lang.Object", "()V");
  return {object, watch(e, object)};
}

// Three ways a Local gives up its reference: at scope end, when another Local is assigned over it,
// and by release(), which hands the raw reference out undeleted. collected() succeeding shows the
// JNI local reference was deleted, since nothing else held the object.
TEST(Local, DeletesItsReferenceAtScopeEndAndOnReassignment) {
  JNIEnv* e = env();
  Watched scoped = watch_new_object(e);
  { native0::Local<jobject> held(e, scoped.object); }
  // Had the destructor not deleted the local reference, the object would stay reachable as a JNI
  // local root and collected() would give up after its tries.
  EXPECT_TRUE(collected(e, scoped.watcher)) << "the scope's end did not delete the reference";

  Watched replaced = watch_new_object(e);
  native0::Local<jobject> held(e, replaced.object);
  // Assigning deletes the old reference; the new one must still be a live local reference
  // afterwards.
  held = native0::Local<jobject>(e, new_instance(e, "java.lang.Object", "()V"));
  EXPECT_TRUE(collected(e, replaced.watcher)) << "reassignment did not delete the old reference";
  EXPECT_NE(held.get(), nullptr);
  EXPECT_EQ(e->GetObjectRefType(held), JNILocalRefType);

  Watched released = watch_new_object(e);
  jobject handed_over;
  {
    native0::Local<jobject> result(e, released.object);
    // release() empties the Local, so its destructor at the closing brace deletes nothing and the
    // caller now owns handed_over.
    handed_over = result.release();
  }
  EXPECT_EQ(e->GetObjectRefType(handed_over), JNILocalRefType) << "a released reference must stay valid";
  e->DeleteLocalRef(handed_over);
  // Only after the explicit DeleteLocalRef can the object be collected.
  EXPECT_TRUE(collected(e, released.watcher));
}


// Reads CountingLoader's AtomicInteger field loads and calls get() on it; -1 when the call threw.
jint load_count(JNIEnv* e, jobject counting_loader) {
  jclass clazz = e->GetObjectClass(counting_loader);
  jfieldID field = e->GetFieldID(clazz, "loads", "Ljava/util/concurrent/atomic/AtomicInteger;");
  jobject counter = e->GetObjectField(counting_loader, field);
  jclass counter_class = e->GetObjectClass(counter);
  jint count = e->CallIntMethod(counter, e->GetMethodID(counter_class, "get", "()I"));
  if (e->ExceptionCheck()) return -1;
  for (jobject ref : {static_cast<jobject>(clazz), counter, static_cast<jobject>(counter_class)}) e->DeleteLocalRef(ref);
  return count;
}

// Two threads race on an empty ClassRef; the loader must see one load and both threads must get
// the same class. The loader is made global because a local reference may be used only by the
// thread that made it.
TEST(ClassRefCache, TwoRacingThreadsLoadTheClassOnce) {
  static ClassRef array_list("java.util.ArrayList");
  JNIEnv* e = env();
  jobject counting = e->NewGlobalRef(new_instance(e, "CountingLoader", "(Ljava/lang/ClassLoader;)V", nullptr));
  // The slot must start empty for the race to test anything.
  ASSERT_EQ(array_list.current(), nullptr);

  jobject results[2] = {nullptr, nullptr};
  // Each thread attaches through env(), turns its result into a global reference so it outlives
  // the detach, and detaches before ending, which frees that thread's locals.
  auto resolve = [&](int i) {
    JNIEnv* thread_env = env();
    jclass pinned = array_list.new_local(thread_env, nullptr, counting);
    results[i] = thread_env->NewGlobalRef(pinned);
    thread_env->DeleteLocalRef(pinned);
    vm()->DetachCurrentThread();
  };
  std::thread first(resolve, 0), second(resolve, 1);
  first.join();
  second.join();

  // Counted after both joins: exactly one load means the losing thread took the stored fill
  // instead of asking the loader again.
  EXPECT_EQ(load_count(e, counting), 1);
  ASSERT_NE(results[0], nullptr);
  EXPECT_TRUE(e->IsSameObject(results[0], results[1]));
  EXPECT_NE(array_list.current(), nullptr);
  // A third call on a filled slot must return the same class and leave the load count at one.
  jclass again = array_list.new_local(e, nullptr, counting);
  EXPECT_TRUE(e->IsSameObject(again, results[0]));
  EXPECT_EQ(load_count(e, counting), 1) << "a filled slot must not load again";
  e->DeleteLocalRef(again);
  for (jobject ref : {results[0], results[1], counting}) e->DeleteGlobalRef(ref);
}

// The class comes from an IsolatingLoader that nothing keeps once the locals are deleted, so the
// collector may unload it and the cached clazz then compares equal to null; new_local must notice
// that and load again through the new loader.
TEST(ClassRefCache, RefillsAfterTheCollectorClearedTheClass) {
  static ClassRef throwaway("Throwaway");
  JNIEnv* e = env();

  jobject loader = new_instance(e, "IsolatingLoader", "()V");
  jclass first = throwaway.new_local(e, nullptr, loader);
  ASSERT_NE(first, nullptr);
  // Kept to compare by address: a refill must install a different Fill.
  const ClassRef::Fill* first_fill = throwaway.current();
  e->DeleteLocalRef(first);
  e->DeleteLocalRef(loader);

  bool cleared = false;
  // Up to 100 collections, stopping as soon as the cached class compares equal to null.
  for (int i = 0; i < 100 && !cleared; ++i) {
    collect_garbage(e);
    cleared = e->IsSameObject(throwaway.current()->clazz, nullptr);
  }
  ASSERT_TRUE(cleared) << "the throw-away class was never unloaded";

  jobject second_loader = new_instance(e, "IsolatingLoader", "()V");
  jclass second = throwaway.new_local(e, nullptr, second_loader);
  ASSERT_NE(second, nullptr);
  EXPECT_FALSE(e->ExceptionCheck());
  // A new Fill, and a class whose defining loader is the second one, so the unloaded class was not
  // reused.
  EXPECT_NE(throwaway.current(), first_fill);
  jobject defining = native0::loader_of_class(e, second);
  EXPECT_TRUE(e->IsSameObject(defining, second_loader));
  for (jobject ref : {defining, static_cast<jobject>(second), second_loader}) e->DeleteLocalRef(ref);
}

// A loader that cannot find the name makes new_local throw JavaPending with NoClassDefFoundError
// left pending in the JVM; the slot must stay empty afterwards.
TEST(ClassRefCache, FailedLoadCachesNothing) {
  JNIEnv* e = env();
  static ClassRef missing("no.such.Missing");
  jobject loader = new_instance(e, "CountingLoader", "(Ljava/lang/ClassLoader;)V", nullptr);
  EXPECT_THROW(missing.new_local(e, nullptr, loader), native0::JavaPending);
  jthrowable pending = take_exception(e);
  ASSERT_NE(pending, nullptr);
  EXPECT_EQ(class_name(e, pending), "java.lang.NoClassDefFoundError");
  EXPECT_EQ(missing.current(), nullptr);
  e->DeleteLocalRef(pending);
  e->DeleteLocalRef(loader);
}

}  // namespace
