#include <gtest/gtest.h>

#include <stdexcept>

#include "jvm.h"
#include "runtime/body.h"

using namespace testing_jvm;
using namespace native0;

namespace {

enum Literal : int { String_name, NumberFormatException_name, Integer_name, StringBuilder_name };
constexpr std::array<const char*, 4> kLiterals = {"java.lang.String", "java.lang.NumberFormatException",
                                                  "java.lang.Integer", "java.lang.StringBuilder"};
constexpr std::array<int, 4> kOrder = {0, 1, 2, 3};
TranslatedClass klass("BodyTests", kLiterals, kOrder);

ClassRef String(klass, String_name);
ClassRef NumberFormatException(klass, NumberFormatException_name);
ClassRef Integer(klass, Integer_name);
ClassRef StringBuilder(klass, StringBuilder_name);
ClassRef StringArray("[Ljava/lang/String;");

Method<jboolean> String_isEmpty(String, "isEmpty", "()Z");
Method<jint> String_length(String, "length", "()I");
StaticMethod<jint> Integer_parseInt(Integer, "parseInt", "(Ljava/lang/String;)I");
Constructor StringBuilder_init(StringBuilder, "()V");
Method<jobject> StringBuilder_append(StringBuilder, "append", "(I)Ljava/lang/StringBuilder;");
Method<jobject> StringBuilder_toString(StringBuilder, "toString", "()Ljava/lang/String;");

class BodyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    e = env();
    own_class = find(e, "CountingLoader");  // any class of a real class loader
    klass.register_natives(e, own_class, {});  // its loader resolves the names
  }
  void TearDown() override {
    EXPECT_FALSE(e->ExceptionCheck());
    e->DeleteLocalRef(own_class);
  }
  // The pending exception as "class: message", cleared.
  std::string pending() {
    jthrowable thrown = take_exception(e);
    if (thrown == nullptr) return "<none>";
    std::string text = class_name(e, thrown) + ": " + message(e, thrown);
    e->DeleteLocalRef(thrown);
    return text;
  }
  JNIEnv* e = nullptr;
  jclass own_class = nullptr;
};

TEST_F(BodyTest, CallOnNullRaisesTheSiteAndSkipsTheCall) {
  bool reached_after = false;
  jboolean result = static_body<jboolean>(e, own_class, {}, [&](Frame& f) {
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
  jint length = static_body<jint>(e, own_class, {text}, [&](Frame& f) { return f.at(3).call(text, String_length); });
  EXPECT_EQ(length, 4);
  jint parsed = static_body<jint>(e, own_class, {}, [&](Frame& f) {
    jstring digits = f.track(e->NewStringUTF("-17"));
    return f.call(Integer_parseInt, digits);
  });
  EXPECT_EQ(parsed, -17);
  e->DeleteLocalRef(text);
}

TEST_F(BodyTest, FailingCastNamesTheArrayDescriptor) {
  jstring text = e->NewStringUTF("not an array");
  jobject result = static_body<jobject>(e, own_class, {text}, [&](Frame& f) -> jobject {
    EXPECT_EQ(f.at(173).cast<jobjectArray>(nullptr, StringArray), nullptr);
    return f.at(174).cast<jobjectArray>(text, StringArray);
  });
  EXPECT_EQ(result, nullptr);
  EXPECT_EQ(pending(), "java.lang.ClassCastException: \"cannot cast to [Ljava/lang/String;\" on 174");
  e->DeleteLocalRef(text);
}

TEST_F(BodyTest, FailingCastNamesTheInternalClassName) {
  jobject array = e->NewObjectArray(0, e->FindClass("java/lang/String"), nullptr);
  static_body<void>(e, own_class, {array}, [&](Frame& f) { f.at(12).cast(array, Integer); });
  EXPECT_EQ(pending(), "java.lang.ClassCastException: \"cannot cast to java/lang/Integer\" on 12");
  e->DeleteLocalRef(array);
}

TEST_F(BodyTest, NegativeArraySizeCreatesNothing) {
  jint length = static_body<jint>(e, own_class, {}, [&](Frame& f) {
    jobjectArray empty = f.at(20).new_object_array(String, 0);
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
    jobject array = static_body<jobject>(e, own_class, {}, [&](Frame& f) -> jobject {
      if (c.int_array) return f.at(30).new_int_array(-1);
      return f.at(30).new_object_array(String, -1);
    });
    EXPECT_EQ(array, nullptr);
    EXPECT_EQ(pending(), c.expected);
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
    static_body<void>(e, own_class, {}, [&](Frame& f) {
      Site site = f.at(5);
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
  jint value = static_body<jint>(e, own_class, {}, [&](Frame& f) {
    jintArray numbers = f.at(1).new_int_array(3);
    f.at(2).iastore(numbers, 2, 42);
    return f.at(3).iaload(numbers, 2) + f.at(3).iaload(numbers, 0);
  });
  EXPECT_EQ(value, 42);
}

TEST_F(BodyTest, HandlerTakesItsClassAndRethrowsOthers) {
  jstring bad = e->NewStringUTF("x1");
  // NumberFormatException from the region: the handler runs, nothing is pending.
  jint handled = static_body<jint>(e, own_class, {bad}, [&](Frame& f) {
    f.catches(NumberFormatException);
    jint value = 0;
    bool caught = f.guarded(
        NumberFormatException, [&] { value = f.call(Integer_parseInt, bad); },
        [&](jthrowable e) { f.release_point({bad, e}); });
    return caught ? -1 : value;
  });
  EXPECT_EQ(handled, -1);
  EXPECT_EQ(pending(), "<none>");

  // A NullPointerException in the same region passes through unchanged.
  bool handler_ran = false;
  jint passed = static_body<jint>(e, own_class, {bad}, [&](Frame& f) {
    f.catches(NumberFormatException);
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

TEST_F(BodyTest, ReleasePointsKeepLoopsBounded) {
  std::size_t most_tracked = 0;
  jint total = static_body<jint>(e, own_class, {}, [&](Frame& f) {
    jint sum = 0;
    for (jint i = 0; i < 5000; ++i) {
      f.release_point({});
      jobject builder = f.at(40).construct(StringBuilder_init);
      builder = f.at(40).call(builder, StringBuilder_append, i % 10);
      jstring text = static_cast<jstring>(f.at(41).call(builder, StringBuilder_toString));
      sum += f.at(42).call(text, String_length);
      most_tracked = std::max(most_tracked, f.tracked().size());
    }
    return sum;
  });
  EXPECT_EQ(total, 5000);
  // Three objects a pass; a leak would also exceed the reserved local
  // capacity, which -Xcheck:jni reports.
  EXPECT_EQ(most_tracked, 3u);
}

TEST_F(BodyTest, ReleasePointKeepsHeldReferences) {
  jstring text = e->NewStringUTF("held");
  jint length = static_body<jint>(e, own_class, {text}, [&](Frame& f) {
    jobject builder = f.at(1).construct(StringBuilder_init);
    f.release_point({text, builder});
    builder = f.at(2).call(builder, StringBuilder_append, 5);
    return f.at(3).call(text, String_length);
  });
  EXPECT_EQ(length, 4);
  e->DeleteLocalRef(text);
}

TEST_F(BodyTest, CxxFailuresBecomeJavaErrors) {
  jint result = static_body<jint>(e, own_class, {}, [&](Frame&) -> jint { throw std::runtime_error("boom"); });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(pending(), "java.lang.Error: boom");
  jobject none = static_body<jobject>(e, own_class, {}, [&](Frame&) -> jobject { throw std::bad_alloc(); });
  EXPECT_EQ(none, nullptr);
  EXPECT_EQ(pending(), "java.lang.OutOfMemoryError: native_library: out of native memory");
}

TEST_F(BodyTest, InstanceBodyFindsTheLoaderOfTheReceiversClass) {
  jobject loader = new_instance(e, "CountingLoader", "(Ljava/lang/ClassLoader;)V", nullptr);
  jboolean ran = instance_body<jboolean>(e, loader, {}, [&](Frame& f) {
    EXPECT_TRUE(f.tracked().contains(loader));
    return JNI_TRUE;
  });
  EXPECT_EQ(ran, JNI_TRUE);
  e->DeleteLocalRef(loader);
}

}  // namespace
