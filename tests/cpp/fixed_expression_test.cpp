// Which Patterns a FixedExpression takes for its own, and what knowing one
// costs: none verified by a call into Java on the platforms whose getters
// are read as fields, each of any number verified by the same two reads, and
// the few it remembers known again without verifying, each of the others
// told apart from them by one identity test per remembered pattern.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "jni_spy.h"
#include "jvm.h"
#include "runtime/body.h"
#include "runtime/fixed_expression.h"

using namespace testing_jvm;
using namespace native0;

namespace {

constexpr char kRegex[] = "^(a+)b$";
constexpr int kSlots = FixedExpression::kMostRemembered;

bool a_then_b(std::u16string_view text, std::u16string_view* groups) {
  if (text.size() < 2 || text.back() != u'b' || text.find_first_not_of(u'a') != text.size() - 1) return false;
  groups[0] = text.substr(0, text.size() - 1);
  return true;
}

// Each test has expressions of its own, whose slots no other test filled.
// Like the runtime's, they live as long as the program.
FixedExpression warmed{kRegex, 1, a_then_b};
FixedExpression told_apart{kRegex, 1, a_then_b};
FixedExpression eight{kRegex, 1, a_then_b, kSlots};
FixedExpression eight_one_slot{kRegex, 1, a_then_b, 1};
FixedExpression thousand{kRegex, 1, a_then_b, kSlots};
FixedExpression thousand_one_slot{kRegex, 1, a_then_b, 1};
FixedExpression told_by_identity{kRegex, 1, a_then_b, kSlots};
FixedExpression told_by_identity_one_slot{kRegex, 1, a_then_b, 1};
FixedExpression collected_first{kRegex, 1, a_then_b, kSlots};
FixedExpression from_constant{kRegex, 1, a_then_b};
constexpr int kRaces = 20;
FixedExpression raced[kRaces] = {
    {kRegex, 1, a_then_b, kSlots}, {kRegex, 1, a_then_b, kSlots}, {kRegex, 1, a_then_b, kSlots}, {kRegex, 1, a_then_b, kSlots},
    {kRegex, 1, a_then_b, kSlots}, {kRegex, 1, a_then_b, kSlots}, {kRegex, 1, a_then_b, kSlots}, {kRegex, 1, a_then_b, kSlots},
    {kRegex, 1, a_then_b, kSlots}, {kRegex, 1, a_then_b, kSlots}, {kRegex, 1, a_then_b, kSlots}, {kRegex, 1, a_then_b, kSlots},
    {kRegex, 1, a_then_b, kSlots}, {kRegex, 1, a_then_b, kSlots}, {kRegex, 1, a_then_b, kSlots}, {kRegex, 1, a_then_b, kSlots},
    {kRegex, 1, a_then_b, kSlots}, {kRegex, 1, a_then_b, kSlots}, {kRegex, 1, a_then_b, kSlots}, {kRegex, 1, a_then_b, kSlots}};

class FixedExpressionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    e = env();
    resolve_through_application_loader(e);
    // The first verification looks up members and the platform's release.
    jobject warm = compile(kRegex);
    is(warmed, warm);
    e->DeleteLocalRef(warm);
  }

  // A String of its own, as a pattern built at run time has, or the
  // interned one a constant's Pattern holds.
  jobject compile(const char* regex, jint flags = 0, bool interned = false) {
    jclass pattern = find(e, "java.util.regex.Pattern");
    jmethodID compile = e->GetStaticMethodID(pattern, "compile", "(Ljava/lang/String;I)Ljava/util/regex/Pattern;");
    jstring text = e->NewStringUTF(regex);
    if (interned) {
      jstring made = text;
      text = intern_jstring(e, made);
      e->DeleteLocalRef(made);
    }
    jobject compiled = e->CallStaticObjectMethod(pattern, compile, text, flags);
    EXPECT_FALSE(e->ExceptionCheck());
    e->DeleteLocalRef(text);
    e->DeleteLocalRef(pattern);
    return compiled;
  }

  // In a frame of its own, as a native's call has: what the entry keeps for
  // its return to free is freed.
  bool is(const FixedExpression& expression, jobject pattern) {
    e->PushLocalFrame(16);
    const bool taken =
        native_body<jboolean>(e, [&](BodyContext& f) { return expression.is(f, static_cast<jpattern>(pattern)); });
    e->PopLocalFrame(nullptr);
    return taken;
  }

  // The expression's first verification interns its text, once: done here
  // on a pattern of other text, which it neither takes nor remembers.
  void prime(const FixedExpression& expression) {
    jobject other = compile("x");
    EXPECT_FALSE(is(expression, other));
    e->DeleteLocalRef(other);
  }

  // Patterns verified (fields read or calls made) while each is asked twice.
  struct Costs {
    int first_round;
    int second_round;
    bool all_taken;
  };
  Costs ask_twice(const FixedExpression& expression, const std::vector<jobject>& patterns) {
    prime(expression);
    Costs costs{0, 0, true};
    {
      JniSpy spy;
      for (jobject pattern : patterns) costs.all_taken = is(expression, pattern) && costs.all_taken;
      costs.first_round = JniSpy::calls_into_java() + JniSpy::field_reads();
      EXPECT_EQ(JniSpy::calls_into_java(), 0) << "a pattern verified by calling into Java";
    }
    {
      JniSpy spy;
      for (jobject pattern : patterns) costs.all_taken = is(expression, pattern) && costs.all_taken;
      costs.second_round = JniSpy::calls_into_java() + JniSpy::field_reads();
      EXPECT_EQ(JniSpy::calls_into_java(), 0) << "a pattern verified by calling into Java";
    }
    return costs;
  }

  std::vector<jobject> compile_many(int count, bool interned = false) {
    std::vector<jobject> patterns;
    for (int i = 0; i < count; ++i) {
      jobject local = compile(kRegex, 0, interned);
      patterns.push_back(e->NewGlobalRef(local));
      e->DeleteLocalRef(local);
    }
    return patterns;
  }
  void drop(std::vector<jobject>& patterns) {
    for (jobject pattern : patterns) e->DeleteGlobalRef(pattern);
    patterns.clear();
  }

  JNIEnv* e = nullptr;
};

TEST_F(FixedExpressionTest, TakesOnlyItsOwnTextWithoutFlags) {
  struct Case {
    const char* regex;
    jint flags;
    bool taken;
    bool interned = false;
  } cases[] = {
      {kRegex, 0, true},
      {kRegex, 0, true, true},
      {"^(a+)b$|(?s:.*)", 0, false},  // longer, starting with it
      {"^(a+)b", 0, false},           // shorter
      {"^(a+)c$", 0, false},          // same length
      {kRegex, 2 /* CASE_INSENSITIVE */, false},
      {kRegex, 2 /* CASE_INSENSITIVE */, false, true},
  };
  for (const Case& c : cases) {
    jobject pattern = compile(c.regex, c.flags, c.interned);
    EXPECT_EQ(is(told_apart, pattern), c.taken) << c.regex << " flags " << c.flags;
    EXPECT_EQ(is(told_apart, pattern), c.taken) << c.regex << " flags " << c.flags << ", asked again";
    e->DeleteLocalRef(pattern);
  }
}

struct Slots {
  FixedExpression& expression;
  int remembered;
};

TEST_F(FixedExpressionTest, AsManyAsItsSlotsAreKnownAgainWithoutVerifying) {
  for (const Slots& c : {Slots{eight, kSlots}, Slots{eight_one_slot, 1}}) {
    std::vector<jobject> patterns = compile_many(c.remembered);
    const Costs costs = ask_twice(c.expression, patterns);
    EXPECT_TRUE(costs.all_taken);
    EXPECT_GT(costs.first_round, 0);
    EXPECT_EQ(costs.second_round, 0) << "a remembered pattern was verified again, slots " << c.remembered;
    drop(patterns);
  }
}

// Past the remembered ones, each pattern costs its two field reads, the
// thousandth as the third: no memory to outgrow, none searched.
TEST_F(FixedExpressionTest, AThousandPatternsAreEachTakenAtTheSameCost) {
  for (const Slots& c : {Slots{thousand, kSlots}, Slots{thousand_one_slot, 1}}) {
    std::vector<jobject> patterns = compile_many(1000);
    const Costs costs = ask_twice(c.expression, patterns);
    EXPECT_TRUE(costs.all_taken);
    EXPECT_EQ(costs.first_round, 2 * 1000);
    EXPECT_EQ(costs.second_round, 2 * (1000 - c.remembered)) << "slots " << c.remembered;
    drop(patterns);
  }
}

// What knowing a pattern costs in JNI calls: a remembered one, one identity
// test; any other, one per slot, then its two field reads and the identity
// test of its text with the constant's. An expression of one shared
// validator keeps one slot, so that the patterns of the others cost the least.
TEST_F(FixedExpressionTest, APatternIsToldApartByOneIdentityTestPerSlot) {
  for (const Slots& c : {Slots{told_by_identity, kSlots}, Slots{told_by_identity_one_slot, 1}}) {
    std::vector<jobject> patterns = compile_many(c.remembered + 1, true);
    ask_twice(c.expression, patterns);
    {
      JniSpy spy;
      EXPECT_TRUE(is(c.expression, patterns.front()));
      EXPECT_EQ(JniSpy::identity_tests(), 1) << "slots " << c.remembered;
      EXPECT_EQ(JniSpy::field_reads(), 0) << "slots " << c.remembered;
    }
    {
      JniSpy spy;
      EXPECT_TRUE(is(c.expression, patterns.back()));
      EXPECT_EQ(JniSpy::identity_tests(), c.remembered + 1) << "slots " << c.remembered;
      EXPECT_EQ(JniSpy::field_reads(), 2) << "slots " << c.remembered;
    }
    drop(patterns);
  }
}

// A pattern compiled from the library's constant holds the interned String:
// it is known by that String's identity, its characters never read.
TEST_F(FixedExpressionTest, APatternOfTheConstantIsVerifiedWithoutReadingItsText) {
  std::vector<jobject> patterns = compile_many(kSlots + 3, true);
  prime(from_constant);
  JniSpy spy;
  for (jobject pattern : patterns) EXPECT_TRUE(is(from_constant, pattern));
  EXPECT_EQ(JniSpy::strings_read(), 0);
  EXPECT_EQ(JniSpy::calls_into_java(), 0);
  drop(patterns);
}

// The remembered slots are never emptied while the library is loaded, so no
// reader can meet a deleted reference: once their patterns are collected,
// every pattern is verified, and still taken.
TEST_F(FixedExpressionTest, PatternsAfterTheRememberedOnesAreCollectedAreStillTaken) {
  std::vector<jobject> first = compile_many(kSlots);
  EXPECT_EQ(ask_twice(collected_first, first).second_round, 0);
  std::vector<jobject> watchers;
  for (jobject pattern : first) watchers.push_back(watch(e, pattern));
  drop(first);
  for (jobject watcher : watchers) ASSERT_TRUE(collected(e, watcher));
  std::vector<jobject> second = compile_many(kSlots);
  const Costs costs = ask_twice(collected_first, second);
  EXPECT_TRUE(costs.all_taken);
  EXPECT_EQ(costs.second_round, 2 * kSlots);
  drop(second);
}

// Threads that verify one pattern at once leave it in one slot: the slots
// left hold as many other patterns.
TEST_F(FixedExpressionTest, RacingThreadsRememberAPatternOnce) {
  for (FixedExpression& fresh : raced) {
    std::vector<jobject> patterns = compile_many(kSlots);
    std::atomic<int> ready{0};
    std::atomic<bool> all_taken{true};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
      threads.emplace_back([&] {
        JNIEnv* te = env();
        ready.fetch_add(1);
        while (ready.load() < 4) std::this_thread::yield();
        if (!native_body<jboolean>(te, [&](BodyContext& f) { return fresh.is(f, static_cast<jpattern>(patterns[0])); })) all_taken = false;
        vm()->DetachCurrentThread();
      });
    for (std::thread& thread : threads) thread.join();
    EXPECT_TRUE(all_taken);
    EXPECT_EQ(ask_twice(fresh, patterns).second_round, 0) << "one pattern took two slots";
    drop(patterns);
  }
}

}  // namespace
