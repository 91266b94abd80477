#include <gtest/gtest.h>
#include "jni_spy.h"
#include "jvm.h"
#include "runtime/translated_class.h"

using namespace testing_jvm;
using native0::TranslatedClass;

namespace {

TranslatedClass klass("PressureTests");
// Interned in declaration order.
native0::Literal literals[] = {{klass, "zero"}, {klass, "one"}, {klass, "two"}, {klass, "three"}, {klass, "four"}};
TranslatedClass second("SecondOfTheTable");

}  // namespace

// The tests' registration table, which the runtime reads as the library's.
std::span<TranslatedClass* const> native0::translated_classes() {
  static TranslatedClass* const table[] = {&klass, &second};
  return table;
}

namespace {

// Registration reads the one table, by class number.
TEST(Registration, FindsTheClassesOfTheTableByNumber) {
  EXPECT_EQ(TranslatedClass::numbered(0), &klass);
  EXPECT_EQ(TranslatedClass::numbered(1), &second);
  for (jint outside : {-1, 2, 1 << 30}) EXPECT_EQ(TranslatedClass::numbered(outside), nullptr) << outside;
}

TEST(Registration, StopsAtTheFirstFailureAndReportsIt) {
  JNIEnv* e = env();
  jclass own = find(e, "CountingLoader");
  std::string report;
  {
    JniSpy exhausted(3);
    testing::internal::CaptureStderr();
    klass.register_natives(e, own);
    report = testing::internal::GetCapturedStderr();
    EXPECT_EQ(JniSpy::strings_made(), 3);
    EXPECT_EQ(JniSpy::calls_with_exception_pending(), 0);
  }
  EXPECT_FALSE(e->ExceptionCheck());
  EXPECT_EQ(report.rfind("native_library: exception while registering the natives of PressureTests\n", 0), 0u) << report;
  EXPECT_NE(report.find("java.lang.OutOfMemoryError: Java heap space"), std::string::npos) << report;
  // Interned in declaration order until the failure.
  EXPECT_NE(literals[0].get(), nullptr);
  EXPECT_NE(literals[1].get(), nullptr);
  EXPECT_EQ(literals[2].get(), nullptr);
  EXPECT_EQ(literals[4].get(), nullptr);

  // A later registration interns only what is missing.
  jstring first = literals[0];
  {
    JniSpy healthy;
    klass.register_natives(e, own);
    EXPECT_EQ(JniSpy::strings_made(), 3);
  }
  EXPECT_EQ(literals[0].get(), first);
  for (const native0::Literal& literal : literals) EXPECT_EQ(to_string(e, literal), literal.text());
  e->DeleteLocalRef(own);
}

}  // namespace
