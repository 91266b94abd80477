// The native String and Integer operations against the real calls: every
// case that must fall back (out of range, null, a non-String argument, a
// non-ASCII or non-English lower-casing, a sign or overflow) gives the same
// result or the same exception, and a result that Java gives as the very
// receiver is the very receiver.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "jni_spy.h"
#include "jvm.h"
#include "runtime/body.h"
#include "runtime/char_scan.h"
#include "runtime/jdk.h"

using namespace testing_jvm;
using namespace native0;

namespace {

// The same members, always called through the virtual machine.
Method<jint()> real_length(jdk::String, "length");
Method<jboolean()> real_isEmpty(jdk::String, "isEmpty");
Method<jchar(jint)> real_charAt(jdk::String, "charAt");
Method<jboolean(jobject)> real_equals(jdk::String, "equals");
Method<jboolean(jcharsequence)> real_contains(jdk::String, "contains");
Method<jboolean(jstring)> real_startsWith(jdk::String, "startsWith");
Method<jboolean(jstring)> real_endsWith(jdk::String, "endsWith");
Method<jstring(jlocale)> real_toLowerCase(jdk::String, "toLowerCase");
Method<jstring()> real_trim(jdk::String, "trim");
Method<jstring(jint)> real_substring(jdk::String, "substring");
Method<jint(jstring, jint)> real_indexOf_from(jdk::String, "indexOf");
StaticMethod<jint(jstring)> real_parseInt(jdk::Integer, "parseInt");

ClassRef LocaleClass("java.util.Locale");
StaticMethod<jlocale(jstring)> Locale_forLanguageTag(LocaleClass, "forLanguageTag");

// What an operation gave: its value as text (or the identity of a String
// result), or its exception as "class: message".
struct Outcome {
  std::string text;
  bool operator==(const Outcome&) const = default;
  friend void PrintTo(const Outcome& outcome, std::ostream* out) { *out << outcome.text; }
};

class FastPathTest : public ::testing::Test {
 protected:
  void SetUp() override {
    e = env();
    resolve_through_application_loader(e);
  }

  jstring str(const std::u16string& text) {
    jstring made = fresh(text);
    held.push_back(made);
    return made;
  }
  // A new String the caller deletes.
  jstring fresh(const std::u16string& text) {
    return e->NewString(reinterpret_cast<const jchar*>(text.data()), static_cast<jsize>(text.size()));
  }
  void TearDown() override {
    for (jobject ref : held) e->DeleteLocalRef(ref);
  }

  // Runs an operation in a body; a String result is described by its text
  // and whether it is the receiver itself.
  Outcome run(jobject receiver, const std::function<std::string(BodyContext&)>& operation) {
    std::string text;
    native_body<void>(e, [&](BodyContext& f) { text = operation(f); });
    jthrowable thrown = take_exception(e);
    if (thrown == nullptr) return {text};
    Outcome failed{"throws " + class_name(e, thrown) + ": " + message(e, thrown)};
    e->DeleteLocalRef(thrown);
    return failed;
  }
  std::string describe(jobject receiver, const Local<jstring>& result) {
    if (result == nullptr) return "null";
    const bool same = e->IsSameObject(result, receiver);
    return "\"" + to_string(e, result) + "\"" + (same ? " (the receiver)" : "");
  }

  JNIEnv* e = nullptr;
  std::vector<jobject> held;
};

TEST_F(FastPathTest, IntegerResultsAndFailuresMatchTheRealCalls) {
  jstring abc = str(u"abcabc");
  jstring empty = str(u"");
  jobject builder = new_instance(e, "java.lang.StringBuilder", "(Ljava/lang/String;)V", str(u"bca"));
  held.push_back(builder);
  struct Case {
    const char* name;
    std::function<std::string(BodyContext&, bool fast)> op;
  } cases[] = {
      {"length", [&](BodyContext& f, bool fast) { return std::to_string(fast ? f.at(1).call(abc, jdk::String_length) : f.at(1).call(abc, real_length)); }},
      {"length of empty", [&](BodyContext& f, bool fast) { return std::to_string(fast ? f.at(1).call(empty, jdk::String_length) : f.at(1).call(empty, real_length)); }},
      {"isEmpty", [&](BodyContext& f, bool fast) { return std::to_string(fast ? f.at(1).call(abc, jdk::String_isEmpty) : f.at(1).call(abc, real_isEmpty)); }},
      {"isEmpty of empty", [&](BodyContext& f, bool fast) { return std::to_string(fast ? f.at(1).call(empty, jdk::String_isEmpty) : f.at(1).call(empty, real_isEmpty)); }},
  };
  for (const Case& c : cases) {
    Outcome fast;
    int calls_made = -1;
    {
      JniSpy spy;
      fast = run(abc, [&](BodyContext& f) { return c.op(f, true); });
      calls_made = JniSpy::calls_into_java();
    }
    EXPECT_EQ(fast, run(abc, [&](BodyContext& f) { return c.op(f, false); })) << c.name;
    EXPECT_EQ(calls_made, 0) << c.name << ": the fast path was not taken";
  }
  // Index, search and comparison cases: (fast, real) pairs on the same inputs.
  for (jint index : {-1, 0, 5, 6, 100}) {
    auto op = [&](auto& slot) { return [&, index](BodyContext& f) { return std::to_string(f.at(2).call(abc, slot, index)); }; };
    EXPECT_EQ(run(abc, op(jdk::String_charAt)), run(abc, op(real_charAt))) << "charAt " << index;
  }
  for (jobject other : {static_cast<jobject>(str(u"abcabc")), static_cast<jobject>(str(u"abcab")), builder,
                        static_cast<jobject>(nullptr), static_cast<jobject>(empty)}) {
    auto eq = [&](auto& slot) { return [&](BodyContext& f) { return std::to_string(f.at(3).call(abc, slot, other)); }; };
    EXPECT_EQ(run(abc, eq(jdk::String_equals)), run(abc, eq(real_equals)));
    // Each is a CharSequence, which contains takes.
    auto has = [&](auto& slot) { return [&](BodyContext& f) { return std::to_string(f.at(4).call(abc, slot, static_cast<jcharsequence>(other))); }; };
    EXPECT_EQ(run(abc, has(jdk::String_contains)), run(abc, has(real_contains)));
  }
  for (jstring part : {str(u"abc"), str(u"bc"), str(u"abcabcx"), empty, static_cast<jstring>(nullptr), str(u"zz")}) {
    auto with = [&](auto& slot) { return [&](BodyContext& f) { return std::to_string(f.at(5).call(abc, slot, part)); }; };
    EXPECT_EQ(run(abc, with(jdk::String_startsWith)), run(abc, with(real_startsWith)));
    EXPECT_EQ(run(abc, with(jdk::String_endsWith)), run(abc, with(real_endsWith)));
    for (jint from : {-5, 0, 1, 4, 6, 7, 100}) {
      auto at = [&](auto& slot) { return [&, from](BodyContext& f) { return std::to_string(f.at(6).call(abc, slot, part, from)); }; };
      EXPECT_EQ(run(abc, at(jdk::String_indexOf_from)), run(abc, at(real_indexOf_from))) << "from " << from;
    }
  }
}

// The same operations on a receiver read before in the entry (its
// characters known, not read again) against the real calls.
TEST_F(FastPathTest, AReceiverReadBeforeAnswersAsTheRealCalls) {
  jstring abc = str(u"abcabc");
  const auto held_abc = [&](BodyContext& f) {
    Local<jstring> held = f.own(static_cast<jstring>(e->NewLocalRef(abc)));
    EXPECT_TRUE(f.chars(held).view() == u"abcabc");
    return held;
  };
  for (jint index : {-1, 0, 5, 6}) {
    Outcome fast = run(abc, [&](BodyContext& f) {
      const Local<jstring> held = held_abc(f);
      return std::to_string(f.at(2).call(held, jdk::String_charAt, index)) + " " +
             std::to_string(f.at(2).call(held, jdk::String_length));
    });
    Outcome real = run(abc, [&](BodyContext& f) {
      return std::to_string(f.at(2).call(abc, real_charAt, index)) + " " + std::to_string(f.at(2).call(abc, real_length));
    });
    EXPECT_EQ(fast, real) << "charAt " << index;
  }
  for (jstring part : {str(u"abc"), str(u"bc"), str(u"abcabcx"), str(u""), static_cast<jstring>(nullptr)}) {
    Outcome fast = run(abc, [&](BodyContext& f) {
      const Local<jstring> held = held_abc(f);
      return std::to_string(f.at(5).call(held, jdk::String_startsWith, part)) +
             std::to_string(f.at(5).call(held, jdk::String_endsWith, part)) + " " +
             std::to_string(f.at(5).call(held, jdk::String_contains, part));
    });
    Outcome real = run(abc, [&](BodyContext& f) {
      return std::to_string(f.at(5).call(abc, real_startsWith, part)) +
             std::to_string(f.at(5).call(abc, real_endsWith, part)) + " " +
             std::to_string(f.at(5).call(abc, real_contains, part));
    });
    EXPECT_EQ(fast, real);
  }
}

// A long receiver not read yet is asked only for the part an operation
// compares: that part must be taken at its own offset, at the start, in the
// middle, at the end and at the last character alike.
TEST_F(FastPathTest, ALongReceiverNotReadYetIsComparedAtEachOffset) {
  constexpr std::size_t kLength = 3000;  // above the reader's long-string threshold
  std::u16string text(kLength, u'a');
  const std::u16string head = u"<head>", middle = u"[mid]", tail = u"{tail}";
  text.replace(0, head.size(), head);
  text.replace(kLength / 2, middle.size(), middle);
  text.replace(kLength - tail.size(), tail.size(), tail);
  text.back() = u'Z';
  const std::u16string parts[] = {head, middle, u"{tail", u"{tailZ", u"tailZ", u"Z", u"a", u"aZ",
                                  head.substr(0, 5) + u"a", u"aa" + middle, text.substr(1), text,
                                  text + u"Z", text.substr(0, kLength - 1)};
  for (const std::u16string& part_text : parts) {
    // A fresh receiver for each operation, so that none finds it read.
    auto with = [&](auto& slot) {
      return [&](BodyContext& f) {
        const Local<jstring> receiver = f.own(fresh(text)), part = f.own(fresh(part_text));
        return std::to_string(f.at(5).call(receiver, slot, part));
      };
    };
    const std::string shown(part_text.begin(), part_text.begin() + std::min<std::size_t>(part_text.size(), 12));
    EXPECT_EQ(run(nullptr, with(jdk::String_startsWith)), run(nullptr, with(real_startsWith))) << shown;
    EXPECT_EQ(run(nullptr, with(jdk::String_endsWith)), run(nullptr, with(real_endsWith))) << shown;
    EXPECT_EQ(run(nullptr, with(jdk::String_contains)), run(nullptr, with(real_contains))) << shown;
    for (jint from : {0, 1, static_cast<jint>(kLength / 2), static_cast<jint>(kLength / 2 + 1),
                      static_cast<jint>(kLength - 6), static_cast<jint>(kLength - 1)}) {
      auto at = [&](auto& slot) {
        return [&, from](BodyContext& f) {
          const Local<jstring> receiver = f.own(fresh(text)), part = f.own(fresh(part_text));
          return std::to_string(f.at(6).call(receiver, slot, part, from));
        };
      };
      EXPECT_EQ(run(nullptr, at(jdk::String_indexOf_from)), run(nullptr, at(real_indexOf_from)))
          << shown << " from " << from;
    }
  }
  for (jint index : {0, 1, 2, static_cast<jint>(kLength / 2), static_cast<jint>(kLength - 6),
                     static_cast<jint>(kLength - 1), static_cast<jint>(kLength)}) {
    auto at = [&](auto& slot) {
      return [&, index](BodyContext& f) {
        const Local<jstring> receiver = f.own(fresh(text));
        return std::to_string(f.at(2).call(receiver, slot, index));
      };
    };
    EXPECT_EQ(run(nullptr, at(jdk::String_charAt)), run(nullptr, at(real_charAt))) << "charAt " << index;
  }
}

TEST_F(FastPathTest, StringResultsKeepTheReceiverWhereJavaDoes) {
  jlocale english_ref = nullptr;
  jlocale turkish_ref = nullptr;
  native_body<void>(e, [&](BodyContext& f) {
    jlocale english = f.get(jdk::Locale_ENGLISH);
    Local<jlocale> turkish = f.at(1).call(Locale_forLanguageTag, str(u"tr"));
    english_ref = static_cast<jlocale>(e->NewGlobalRef(english));
    turkish_ref = static_cast<jlocale>(e->NewGlobalRef(turkish));
  });
  for (const std::u16string& text : {u"", u"abc", u"ABC", u"MiXeD-09", u"  pad ", u"   ", u"\u0130stanbul",
                                     u"I", u"caf\u00e9", u"\u0000x\u0001"}) {
    jstring s = str(text);
    for (jlocale locale : {english_ref, turkish_ref, static_cast<jlocale>(nullptr)}) {
      auto lower = [&](auto& slot) { return [&](BodyContext& f) { return describe(s, f.at(7).call(s, slot, locale)); }; };
      EXPECT_EQ(run(s, lower(jdk::String_toLowerCase)), run(s, lower(real_toLowerCase)));
    }
    auto trim = [&](auto& slot) { return [&](BodyContext& f) { return describe(s, f.at(8).call(s, slot)); }; };
    EXPECT_EQ(run(s, trim(jdk::String_trim)), run(s, trim(real_trim)));
    for (jint begin : {-1, 0, 1, static_cast<jint>(text.size()), static_cast<jint>(text.size()) + 1}) {
      auto sub = [&](auto& slot) { return [&, begin](BodyContext& f) { return describe(s, f.at(9).call(s, slot, begin)); }; };
      Outcome fast = run(s, sub(jdk::String_substring)), real = run(s, sub(real_substring));
      // An empty result may be a new empty string rather than the JDK's shared one.
      if (begin == static_cast<jint>(text.size()) && begin > 0) EXPECT_EQ(fast.text, "\"\"");
      else EXPECT_EQ(fast, real) << "substring " << begin;
    }
  }
  e->DeleteGlobalRef(english_ref);
  e->DeleteGlobalRef(turkish_ref);
}

// String hands out the interned "" for every empty part: so do the fast
// paths and the parts a body makes, so that a caller comparing with == sees
// the same strings.
TEST_F(FastPathTest, AnEmptyPartIsTheInternedEmptyString) {
  Method<jstring()> String_intern(jdk::String, "intern");
  jstring abc = str(u"abc");
  jstring blanks = str(u"  ");
  jstring interned = nullptr;
  bool parts_interned = false;
  native_body<void>(e, [&](BodyContext& f) {
    Local<jstring> shared = f.at(1).call(str(u""), String_intern);
    Local<jstring> made = f.new_string(u"");
    Local<jstring> part = f.substring(abc, 3, std::u16string_view(u"abc").substr(3));
    Local<jstring> tail = f.at(2).call(abc, jdk::String_substring, 3);
    Local<jstring> trimmed = f.at(3).call(blanks, jdk::String_trim);
    parts_interned = e->IsSameObject(made, shared) && e->IsSameObject(part, shared) &&
                     e->IsSameObject(tail, shared) && e->IsSameObject(trimmed, shared);
    interned = static_cast<jstring>(e->NewGlobalRef(shared));
  });
  EXPECT_TRUE(parts_interned);
  // What Java's own substring gives, for comparison with the real call.
  jmethodID substring = e->GetMethodID(find(e, "java.lang.String"), "substring", "(I)Ljava/lang/String;");
  jobject java_tail = e->CallObjectMethod(abc, substring, 3);
  ASSERT_FALSE(e->ExceptionCheck());
  EXPECT_TRUE(e->IsSameObject(java_tail, interned));
  e->DeleteLocalRef(java_tail);
  e->DeleteGlobalRef(interned);
}

TEST_F(FastPathTest, ParsingFallsBackOnSignsOverflowAndOtherDigits) {
  for (const std::u16string& text : {u"0", u"7", u"007", u"123456789", u"2147483647", u"2147483648", u"-1", u"+5",
                                     u"", u"12a", u"\u0661\u0662", u"ffff", u"FfFf", u"1234567", u"12345678",
                                     u"7fffffff", u"80000000", u"g", u" 1", u"0000000080", u"00000000080",
                                     u"4294967296", u"4294967376", u"9999999999", u"12345678901",
                                     u"\u0668\u0660", u"\uff18\uff10", u"\u0660"}) {
    jstring s = str(text);
    auto dec = [&](auto& slot) { return [&](BodyContext& f) { return std::to_string(f.at(1).call(slot, s)); }; };
    EXPECT_EQ(run(s, dec(jdk::Integer_parseInt)), run(s, dec(real_parseInt)));
  }
  auto null_text = [&](auto& slot) { return [&](BodyContext& f) { return std::to_string(f.at(1).call(slot, nullptr)); }; };
  EXPECT_EQ(run(nullptr, null_text(jdk::Integer_parseInt)), run(nullptr, null_text(real_parseInt)));
}

}  // namespace

namespace {

TEST(StringChars, LongStringsAreReadOncePerEntryAndReleasedAfter) {
  JNIEnv* e = env();
  resolve_through_application_loader(e);
  std::u16string first_text(5000, u'a'), second_text(5000, u'a');
  second_text[4999] = u'b';
  jstring first = e->NewString(reinterpret_cast<const jchar*>(first_text.data()), 5000);
  jstring second = e->NewString(reinterpret_cast<const jchar*>(second_text.data()), 5000);
  jobject watcher = watch(e, first);
  bool same_buffer = false, distinct = false, contents_right = false;
  native_body<void>(e, [&](BodyContext& f) {
    const StringChars a = f.chars(first);
    const StringChars b = f.chars(second);
    const StringChars again = f.chars(first);
    same_buffer = a.data() == again.data();
    distinct = a.data() != b.data();
    contents_right = a.view() == first_text && b.view() == second_text;
  });
  EXPECT_TRUE(same_buffer) << "a long string read twice in one entry";
  EXPECT_TRUE(distinct) << "two strings of one length told apart by identity";
  EXPECT_TRUE(contents_right);
  e->DeleteLocalRef(first);
  EXPECT_TRUE(collected(e, watcher)) << "the entry kept a long string alive after it returned";
  e->DeleteLocalRef(second);
}

// An interned literal is known by its global reference: its text comes from
// the table, not from the virtual machine (the test registers a text that
// differs from the string's to tell them apart); any other reference to the
// same string, a literal that is not ASCII, and a released literal are read.
TEST(StringChars, LiteralsAreKnownByTheirReferenceOnly) {
  JNIEnv* e = env();
  resolve_through_application_loader(e);
  jstring local = e->NewStringUTF("ab");
  auto literal = static_cast<jstring>(e->NewGlobalRef(local));
  auto accented = static_cast<jstring>(e->NewGlobalRef(local));
  StringChars::add_literal(literal, "xy");
  StringChars::add_literal(accented, "\xc3\xa9");
  native_body<void>(e, [&](BodyContext& f) {
    EXPECT_TRUE(f.chars(literal).view() == u"xy");
    EXPECT_TRUE(f.chars(local).view() == u"ab");
    EXPECT_TRUE(f.chars(accented).view() == u"ab");
  });
  StringChars::remove_literal(literal);
  native_body<void>(e, [&](BodyContext& f) { EXPECT_TRUE(f.chars(literal).view() == u"ab"); });
  e->DeleteGlobalRef(literal);
  e->DeleteGlobalRef(accented);
  e->DeleteLocalRef(local);
}

// A literal of any length reads safely, and from the table (the test
// registers capitals to tell its text from the string's own), without a
// question to the virtual machine, inside an entry and outside one.
TEST(StringChars, ALiteralOfEveryLengthReadsSafely) {
  JNIEnv* e = env();
  resolve_through_application_loader(e);
  for (std::size_t length : {1, 96, 97, 128, 129, 5000}) {
    std::string own(length, 'a'), registered(length, 'A');
    for (std::size_t i = 0; i < length; ++i) {
      own[i] = static_cast<char>('a' + i % 26);
      registered[i] = static_cast<char>('A' + i % 26);
    }
    jstring local = e->NewStringUTF(own.c_str());
    auto literal = static_cast<jstring>(e->NewGlobalRef(local));
    StringChars::add_literal(literal, registered.c_str());
    std::u16string read, read_outside;
    int asked = 0;
    {
      JniSpy spy;
      native_body<void>(e, [&](BodyContext& f) {
        const StringChars chars = f.chars(literal);
        read.assign(chars.view());
      });
      read_outside.assign(StringChars(e, literal).view());
      asked = JniSpy::strings_read();
    }
    const std::u16string expected(registered.begin(), registered.end());
    EXPECT_EQ(read, expected) << "a literal of " << length << " characters";
    EXPECT_EQ(read_outside, expected) << "a literal of " << length << " characters, outside an entry";
    EXPECT_EQ(asked, 0) << "a literal of " << length << " characters";
    StringChars::remove_literal(literal);
    e->DeleteGlobalRef(literal);
    e->DeleteLocalRef(local);
  }
}

jstring repeated(JNIEnv* e, std::size_t length, char16_t unit) {
  std::u16string text(length, unit);
  return e->NewString(reinterpret_cast<const jchar*>(text.data()), static_cast<jsize>(length));
}

// However many long strings an entry has read, one more is copied once:
// after eight others, a long path read again and again (as countToken's
// indexOf calls read it) costs its characters once.
TEST(StringChars, ALongStringIsCopiedOnceHoweverManyCameBefore) {
  JNIEnv* e = env();
  resolve_through_application_loader(e);
  constexpr jsize kOthers = 8, kOtherLength = 5000, kPathLength = 160000, kReads = 20;
  jstring others[kOthers];
  for (jsize i = 0; i < kOthers; ++i) others[i] = repeated(e, kOtherLength, static_cast<char16_t>(u'a' + i));
  jstring path = repeated(e, kPathLength, u'/');
  long copied = 0;
  bool contents_right = true;
  {
    JniSpy spy;
    native_body<void>(e, [&](BodyContext& f) {
      for (jstring other : others) f.chars(other);
      for (jsize i = 0; i < kReads; ++i) {
        const StringChars chars = f.chars(path);
        contents_right = contents_right && chars.size() == kPathLength && chars[kPathLength - 1] == u'/';
      }
      for (jsize i = 0; i < kOthers; ++i) contents_right = contents_right && f.chars(others[i])[0] == u'a' + i;
    });
    copied = JniSpy::chars_copied();
  }
  EXPECT_TRUE(contents_right);
  EXPECT_EQ(copied, long{kOthers} * kOtherLength + kPathLength);
  for (jstring other : others) e->DeleteLocalRef(other);
  e->DeleteLocalRef(path);
}

// A native entered while another runs on the thread (a call into Java that
// calls the library again) shares the outer entry's long strings and frees
// none of them: the outer one still reads what it read before.
TEST(StringChars, ANestedEntryLeavesTheOuterEntrysStrings) {
  JNIEnv* e = env();
  resolve_through_application_loader(e);
  jstring outer_text = repeated(e, 5000, u'o');
  jstring inner_text = repeated(e, 5000, u'i');
  long copied = 0;
  bool outer_intact = false, inner_shared = false;
  {
    JniSpy spy;
    native_body<void>(e, [&](BodyContext& f) {
      const StringChars outer = f.chars(outer_text);
      native_body<void>(e, [&](BodyContext& nested) {
        inner_shared = nested.chars(outer_text).data() == outer.data();
        nested.chars(inner_text);
      });
      outer_intact = outer.view() == std::u16string(5000, u'o') && f.chars(outer_text).data() == outer.data() &&
                     f.chars(inner_text)[4999] == u'i';
    });
    copied = JniSpy::chars_copied();
  }
  EXPECT_TRUE(outer_intact) << "the nested entry freed or replaced a string its outer entry reads";
  EXPECT_TRUE(inner_shared) << "the nested entry read again what its outer entry holds";
  EXPECT_EQ(copied, 2 * 5000);
  e->DeleteLocalRef(outer_text);
  e->DeleteLocalRef(inner_text);
}

// Within an entry each String is asked once, whichever operations use it
// and in whichever order: its length, then its characters; a literal, as
// receiver or argument, never; a String a fast path made or handed back
// under a new reference, never either.
TEST(StringChars, EachStringIsAskedOncePerEntryAndALiteralNever) {
  JNIEnv* e = env();
  resolve_through_application_loader(e);
  jstring local = e->NewStringUTF("  Path/To/x  ");
  jstring other = e->NewStringUTF("path");
  // The table keeps the text itself, as it keeps a Literal's.
  const std::string long_text(300, 'p');
  auto literal = static_cast<jstring>(e->NewGlobalRef(e->NewStringUTF(long_text.c_str())));
  auto slash = static_cast<jstring>(e->NewGlobalRef(e->NewStringUTF("/")));
  StringChars::add_literal(literal, long_text.c_str());
  StringChars::add_literal(slash, "/");
  int asked_of_local = -1, asked_of_literals = -1, asked_of_results = -1;
  std::string answers;
  // The first String.trim and toLowerCase of a JVM decide, once, whether
  // their fast paths may be taken; what this test counts comes after.
  native_body<void>(e, [&](BodyContext& f) {
    Local<jstring> lower = f.at(3).call(other, jdk::String_toLowerCase, f.get(jdk::Locale_ENGLISH));
    Local<jstring> trimmed = f.at(3).call(lower, jdk::String_trim);
  });
  {
    JniSpy spy;
    native_body<void>(e, [&](BodyContext& f) {
      answers += std::to_string(f.at(1).call(local, jdk::String_length));
      answers += std::to_string(f.at(1).call(local, jdk::String_indexOf_from, slash, 0));
      answers += std::to_string(f.at(1).call(local, jdk::String_equals, other));
      answers += std::to_string(f.at(1).call(other, jdk::String_equals, local));
      answers += std::to_string(f.at(1).call(local, jdk::String_startsWith, slash));
      asked_of_local = JniSpy::strings_read();
      answers += std::to_string(f.at(2).call(literal, jdk::String_length));
      answers += std::to_string(f.at(2).call(literal, jdk::String_equals, slash));
      answers += std::to_string(f.at(2).call(slash, jdk::String_endsWith, slash));
      answers += std::to_string(f.at(2).call(literal, jdk::String_contains, slash));
      asked_of_literals = JniSpy::strings_read() - asked_of_local;
      Local<jstring> trimmed = f.at(3).call(local, jdk::String_trim);
      Local<jstring> lower = f.at(3).call(trimmed, jdk::String_toLowerCase, f.get(jdk::Locale_ENGLISH));
      Local<jstring> same = f.at(3).call(lower, jdk::String_toLowerCase, f.get(jdk::Locale_ENGLISH));
      Local<jstring> tail = f.at(3).call(same, jdk::String_substring, 5);
      answers += " " + std::to_string(f.at(3).call(same, jdk::String_length)) + " " +
                 std::to_string(f.at(3).call(tail, jdk::String_indexOf_from, slash, 0));
      asked_of_results = JniSpy::strings_read() - asked_of_local - asked_of_literals;
    });
  }
  EXPECT_EQ(answers, "136000300010 9 2");
  EXPECT_EQ(asked_of_local, 3) << "the local string: its length, its characters, and the other's length";
  EXPECT_EQ(asked_of_literals, 0);
  EXPECT_EQ(asked_of_results, 0);
  StringChars::remove_literal(literal);
  StringChars::remove_literal(slash);
  e->DeleteGlobalRef(literal);
  e->DeleteGlobalRef(slash);
  e->DeleteLocalRef(local);
  e->DeleteLocalRef(other);
}

// What was read through a reference names nothing once the reference is
// deleted: the virtual machine hands the same value out again for other
// strings, to the same entry (a result its body takes over) or to a native
// entered inside it (an argument, in a frame of its own), and each must
// read as itself.
TEST(StringChars, AReferenceDeletedIsForgotten) {
  JNIEnv* e = env();
  resolve_through_application_loader(e);
  constexpr int kStrings = 200;
  for (const bool nested : {false, true}) {
    SCOPED_TRACE(nested ? "handed to a nested entry" : "taken over in the same entry");
    int wrong = 0;
    bool reused = false;
    // A frame of its own, as a native called from Java has: its references
    // come back as the entry deletes them, whatever the tests before left.
    ASSERT_EQ(e->PushLocalFrame(16), JNI_OK);
    native_body<void>(e, [&](BodyContext& f) {
      std::vector<jobject> seen;
      for (int i = 0; i < kStrings; ++i) {
        const std::string text = "s" + std::to_string(i);
        const std::u16string expected(text.begin(), text.end());
        const auto reads_as_itself = [&](BodyContext& body, jstring string) {
          return body.at(1).call(string, jdk::String_length) == static_cast<jint>(text.size()) &&
                 body.chars(string).view() == expected;
        };
        if (!nested) {
          Local<jstring> made = f.own(e->NewStringUTF(text.c_str()));
          reused = reused || std::find(seen.begin(), seen.end(), made.get()) != seen.end();
          seen.push_back(made.get());
          if (!reads_as_itself(f, made)) ++wrong;
          continue;
        }
        {
          Local<jstring> outer = f.own(e->NewStringUTF(("o" + std::to_string(i)).c_str()));  // as long as text
          seen.push_back(outer.get());
          if (f.chars(outer).size() != static_cast<jsize>(text.size())) ++wrong;
        }
        jstring argument = e->NewStringUTF(text.c_str());
        reused = reused || std::find(seen.begin(), seen.end(), argument) != seen.end();
        native_body<void>(e, [&](BodyContext& inner) {
          if (!reads_as_itself(inner, argument)) ++wrong;
        });
        e->DeleteLocalRef(argument);
      }
    });
    e->PopLocalFrame(nullptr);
    EXPECT_TRUE(reused) << "no reference value came back: the test shows nothing";
    EXPECT_EQ(wrong, 0);
  }
}

// A String handed back unchanged under a new reference (substring(0), as
// Java returns the receiver) may take a value the virtual machine gave
// before to another String, read in the same entry and deleted since. When
// that reference is deleted in turn and the value comes back once more, it
// must read as the String it names then, not as the one read first.
TEST(StringChars, AValueHandedBackUnchangedForgetsWhatItNamedBefore) {
  JNIEnv* e = env();
  resolve_through_application_loader(e);
  constexpr int kRounds = 2000;
  jstring kept = e->NewStringUTF("kept");
  int wrong = 0;
  bool lent_over_read = false, read_over_lent = false;
  // A frame of its own, as a native called from Java has: its references
  // come back as the entry deletes them, whatever the tests before left.
  ASSERT_EQ(e->PushLocalFrame(16), JNI_OK);
  native_body<void>(e, [&](BodyContext& f) {
    std::set<jobject> read_values, lent_values;
    const auto reads_as = [&](jstring string, const std::string& text) {
      const std::u16string expected(text.begin(), text.end());
      return f.at(1).call(string, jdk::String_length) == static_cast<jint>(text.size()) &&
             f.chars(string).view() == expected;
    };
    for (int i = 0; i < kRounds; ++i) {
      // One to three Strings read, then one handed back, so that a value
      // takes either part in turn; lengths vary, so that a record of another
      // String reads wrong.
      for (int j = 0; j <= i % 3; ++j) {
        const std::string text(static_cast<std::size_t>(1 + (i + j) % 37), static_cast<char>('a' + i % 26));
        Local<jstring> read = f.own(e->NewStringUTF(text.c_str()));
        read_over_lent = read_over_lent || lent_values.count(read.get()) > 0;
        read_values.insert(read.get());
        if (!reads_as(read, text)) ++wrong;
      }
      Local<jstring> lent = f.at(1).call(kept, jdk::String_substring, 0);
      lent_over_read = lent_over_read || read_values.count(lent.get()) > 0;
      lent_values.insert(lent.get());
      if (!reads_as(lent, "kept")) ++wrong;
    }
  });
  e->PopLocalFrame(nullptr);
  EXPECT_TRUE(lent_over_read && read_over_lent) << "no value went round: the test shows nothing";
  EXPECT_EQ(wrong, 0);
  e->DeleteLocalRef(kept);
}

// java.net.URI's getters read as fields where the platform is known to hand
// them back, and called where it is not or the field is not there; all three
// answer alike.
bool any_platform(JNIEnv*) { return true; }
bool no_platform(JNIEnv*) { return false; }
FieldGetter<jstring> authority_read(jdk::URI, "getRawAuthority", "authority", any_platform);
FieldGetter<jstring> authority_called(jdk::URI, "getRawAuthority", "authority", no_platform);
FieldGetter<jstring> authority_missing(jdk::URI, "getRawAuthority", "noSuchField", any_platform);
Method<jstring()> real_getRawAuthority(jdk::URI, "getRawAuthority");

TEST_F(FastPathTest, UriGettersReadTheirFieldsOnlyWhereThatIsTheCode) {
  for (const char16_t* text : {u"http://user@example.com:80/p?q#f", u"mailto:a@b", u"/relative", u"http://[::1]/"}) {
    jobject uri = new_instance(e, "java.net.URI", "(Ljava/lang/String;)V", str(text));
    held.push_back(uri);
    auto get = [&](auto& slot) {
      return [&](BodyContext& f) {
        Local<jstring> value = f.at(1).call(uri, slot);
        return value == nullptr ? std::string("null") : to_string(e, value);
      };
    };
    const Outcome real = run(uri, get(real_getRawAuthority));
    EXPECT_EQ(run(uri, get(authority_read)), real);
    EXPECT_EQ(run(uri, get(authority_called)), real);
    EXPECT_EQ(run(uri, get(authority_missing)), real);
  }
  EXPECT_EQ(authority_read.state.load(), FieldGetter<jstring>::Read);
  EXPECT_EQ(authority_called.state.load(), FieldGetter<jstring>::Called);
  EXPECT_EQ(authority_missing.state.load(), FieldGetter<jstring>::Called);
  EXPECT_EQ(run(nullptr, [&](BodyContext& f) { return std::to_string(f.at(7).call(nullptr, authority_read) == nullptr); }),
            Outcome{"throws java.lang.NullPointerException: \"INVOKEVIRTUAL Object npe\" on 7"});
}

// The real call of a getter the library may read as a field.
template <class T, class Self>
const MethodSlot<T(), Dispatch::Virtual, Self>& real(const FieldGetter<T, Self>& getter) {
  return getter;
}

// Each getter the bodies use, read as its field, against its real call; on
// this JDK the read is what happens (no call into Java).
TEST_F(FastPathTest, EachGetterReadAsAFieldAnswersAsItsCall) {
  // Decided once per JVM, by calls: before the spy counts.
  ASSERT_TRUE(jdk::fast::uri_getters_return_fields(e) && jdk::fast::pattern_getters_known(e));
  auto value_of = [&](Local<jstring> value) { return value == nullptr ? std::string("null") : to_string(e, value); };
  auto compare = [&](jobject receiver, const char* name, const std::function<std::string(BodyContext&, bool fast)>& op) {
    Outcome fast;
    int calls_made = -1;
    {
      JniSpy spy;
      fast = run(receiver, [&](BodyContext& f) { return op(f, true); });
      calls_made = JniSpy::calls_into_java();
    }
    EXPECT_EQ(fast, run(receiver, [&](BodyContext& f) { return op(f, false); })) << name;
    EXPECT_EQ(calls_made, 0) << name << ": the field was not read";
  };
  for (const char16_t* text : {u"s://u@h:1/p%41?q%41#f%41", u"mailto:a@b", u"/relative?x", u"//auth#frag", u"file:///x"}) {
    auto uri = static_cast<juri>(new_instance(e, "java.net.URI", "(Ljava/lang/String;)V", str(text)));
    held.push_back(uri);
    for (const auto& [name, getter] : {std::pair{"getScheme", &jdk::URI_getScheme},
                                       std::pair{"getRawAuthority", &jdk::URI_getRawAuthority},
                                       std::pair{"getRawPath", &jdk::URI_getRawPath},
                                       std::pair{"getRawQuery", &jdk::URI_getRawQuery},
                                       std::pair{"getRawFragment", &jdk::URI_getRawFragment}}) {
      compare(uri, name, [&](BodyContext& f, bool fast) {
        return value_of(fast ? f.at(1).call(uri, *getter) : f.at(1).call(uri, real(*getter)));
      });
    }
  }
  StaticMethod<jpattern(jstring, jint)> compile_with_flags(jdk::Pattern, "compile");
  for (jint flags : {0, 2, 66}) {
    jpattern pattern = native_body<jpattern>(e, [&](BodyContext& f) {
      return f.at(1).call(compile_with_flags, str(u"a+(b)"), flags).release();
    });
    held.push_back(pattern);
    compare(pattern, "pattern", [&](BodyContext& f, bool fast) {
      return value_of(fast ? f.at(1).call(pattern, jdk::Pattern_pattern) : f.at(1).call(pattern, real(jdk::Pattern_pattern)));
    });
    compare(pattern, "flags", [&](BodyContext& f, bool fast) {
      return std::to_string(fast ? f.at(1).call(pattern, jdk::Pattern_flags) : f.at(1).call(pattern, real(jdk::Pattern_flags)));
    });
  }
}


// A decision about the platform clears only the refusal it expects: any
// other exception stays pending, unwinds the body and leaves the decision to
// a later call, which then holds.
ClassRef NoSuchFieldErrorClass("java.lang.NoSuchFieldError");

void raise_in(JNIEnv* env, const char* exception_class) {
  jclass clazz = env->FindClass(exception_class);
  env->ThrowNew(clazz, "raised while deciding");
  env->DeleteLocalRef(clazz);
  throw JavaPending{};
}

TEST_F(FastPathTest, ADecisionClearsOnlyTheRefusalItExpects) {
  struct Case {
    const char* raised;
    const char* outcome;
    int answer_after;
  } cases[] = {
      {"java/lang/OutOfMemoryError", "throws java.lang.OutOfMemoryError: raised while deciding", 0},
      {"java/lang/StackOverflowError", "throws java.lang.StackOverflowError: raised while deciding", 0},
      {"java/lang/NoSuchFieldError", "2", 2},
      {nullptr, "1", 1},
  };
  for (const Case& c : cases) {
    std::atomic<int> answer{0};
    const Outcome first = run(nullptr, [&](BodyContext& f) {
      return std::to_string(decide_once(f, answer, {&NoSuchFieldErrorClass}, 2, [&](BodyContext& g) {
        if (c.raised != nullptr) raise_in(g.env(), c.raised);
        return 1;
      }));
    });
    EXPECT_EQ(first, Outcome{c.outcome}) << (c.raised ? c.raised : "nothing raised");
    EXPECT_EQ(answer.load(), c.answer_after) << (c.raised ? c.raised : "nothing raised");
    // Asked again, the undecided one decides; a decided one is not asked.
    const Outcome again = run(nullptr, [&](BodyContext& f) {
      return std::to_string(decide_once(f, answer, {&NoSuchFieldErrorClass}, 2, [](BodyContext&) { return 1; }));
    });
    EXPECT_EQ(again, Outcome{std::to_string(c.answer_after == 0 ? 1 : c.answer_after)});
  }
}

// The probe of a field getter: a fault while it looks the field up reaches
// the caller as the call would have let it, and the next call decides for good.
FieldGetter<jstring> authority_probed(jdk::URI, "getRawAuthority", "authority", any_platform);

TEST_F(FastPathTest, AFaultWhileProbingAGetterStaysPendingAndIsNotRecorded) {
  jobject uri = new_instance(e, "java.net.URI", "(Ljava/lang/String;)V", str(u"http://user@example.com/"));
  held.push_back(uri);
  auto authority = [&](BodyContext& f) {
    Local<jstring> value = f.at(3).call(uri, authority_probed);
    return to_string(e, value);
  };
  {
    JniSpy spy;
    JniSpy::fail_next_lookup_of_field("authority");
    EXPECT_EQ(run(uri, authority), Outcome{"throws java.lang.OutOfMemoryError: Java heap space"});
    EXPECT_EQ(authority_probed.state.load(), FieldGetter<jstring>::Unknown);
  }
  EXPECT_EQ(run(uri, authority), Outcome{"user@example.com"});
  EXPECT_EQ(authority_probed.state.load(), FieldGetter<jstring>::Read);
}

// The JDK the gtests embed is one whose URI and Pattern fields the library reads.
TEST_F(FastPathTest, GettersOfThisJdkAreSeenToReturnTheirFields) {
  EXPECT_TRUE(jdk::fast::uri_getters_return_fields(e));
  EXPECT_TRUE(jdk::fast::pattern_getters_known(e));
  EXPECT_FALSE(e->ExceptionCheck());
}

}  // namespace

namespace {

// The word-at-a-time scans against the standard library's, at every offset
// and with units whose high bits could fool a word test (0x8000, 0xFFFF,
// 0x0001 next to the sought unit).
TEST(CharScan, AgreesWithTheStandardSearches) {
  using namespace std::string_literals;
  const std::u16string units = u"\u0001\u8000\uffffa.:\u007f\u0080\u0000b"s;
  std::u16string text;
  for (int i = 0; i < 300; ++i) text += units[(i * 7 + i / 11) % units.size()];
  const std::u16string_view view(text);
  for (char16_t c : units) {
    for (std::size_t from = 0; from <= view.size() + 1; ++from)
      ASSERT_EQ(char_scan::find(view, c, from), view.find(c, from)) << static_cast<int>(c) << " from " << from;
  }
  for (const std::u16string& part : {u""s, u"a."s, u".:\u007f"s, u"\uffffa"s, u"zz"s, u"\u0000b\u0001"s}) {
    for (std::size_t from = 0; from <= view.size() + 1; ++from)
      ASSERT_EQ(char_scan::find(view, part, from), view.find(part, from)) << "from " << from;
  }
  // The last set finds only its fifth and sixth units in the text.
  for (const std::u16string& set : {u"a"s, u".:"s, u"\u0000\uffff"s, u"zyx\u8000"s, u"zyxw\u0080b"s}) {
    for (std::size_t from = 0; from <= view.size() + 1; ++from)
      ASSERT_EQ(char_scan::find_any(view, set, from), view.find_first_of(set, from)) << "from " << from;
  }
  for (std::size_t length = 0; length < 70; ++length) {
    std::u16string ascii(length, u'x');
    EXPECT_TRUE(char_scan::all_ascii(ascii));
    for (std::size_t at = 0; at < length; ++at) {
      std::u16string other = ascii;
      other[at] = u'\u0080';
      EXPECT_FALSE(char_scan::all_ascii(other)) << length << " " << at;
    }
  }
  EXPECT_FALSE(char_scan::all_ascii(std::u16string(5000, u'a') + u"\uffff"));
}

}  // namespace
