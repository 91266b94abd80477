// DomainValidator: domain names and top-level domains, the top-level-domain
// tables, the shared instances and the run-time overrides of the tables.
#include <algorithm>
#include <iterator>
#include <optional>
#include <string_view>

#include "routines/domain/tld_tables.h"
#include "routines/validators.h"
#include "runtime/body.h"
#include "runtime/char_scan.h"
#include "runtime/fixed_expression.h"
#include "runtime/jdk.h"

namespace native0::domain_validator {

namespace {
using namespace jdk;
using namespace validators;
TranslatedClass& klass = translated::DomainValidator;

// ---- interned literals ----------------------------------------------------
Literal DOT(klass, ".");
Literal ONLY_BEFORE_GET_INSTANCE(klass, "Can only invoke this method before calling getInstance");
Literal CANNOT_UPDATE(klass, "Cannot update the table: ");
Literal UNEXPECTED_ENUM(klass, "Unexpected enum value: ");
// The four tables, entry by entry; the initialiser copies them into the
// table arrays.
constexpr std::array<const char*, 1> kInfrastructure = {"arpa"};
constexpr std::array<const char*, 2> kLocal = {"localdomain", "localhost"};

// A table's labels: interned at registration, made into the String[] the
// initialiser stores, and from then on that array is known by its identity.
// Nothing writes it (the field is private; getTLDEntries hands out copies),
// so a search in it can run on the labels here.
constexpr std::size_t kLongestLabel = 63;

template <std::size_t N>
class TldTable final : public GlobalRefHolder {
 public:
  TldTable(TranslatedClass& owner, const std::array<const char*, N>& labels) : labels_(labels), literals_(owner, labels) {}

  static constexpr std::size_t size() { return N; }
  const LiteralTable<N>& literals() const { return literals_; }

  // Held strongly: a String[] of interned literals holds nothing of the
  // class's loader, and identity against a strong reference is the cheaper
  // test.
  void remember(JNIEnv* env, jobjectArray array) {
    const jobject global = new_global_ref(env, array);
    if (jobject previous = array_.exchange(global)) env->DeleteGlobalRef(previous);
  }
  bool is(JNIEnv* env, jobjectArray array) const {
    jobject global = array_.load(std::memory_order_acquire);
    return global != nullptr && env->IsSameObject(array, global);
  }
  // Arrays.binarySearch(table, key) >= 0, by String.compareTo's order. No
  // label is longer than kLongestLabel: a longer key is in no table.
  bool contains(std::u16string_view key) const {
    if (key.size() > kLongestLabel) return false;
    return std::binary_search(labels_.begin(), labels_.end(), key, Before{});
  }

 private:
  // UTF-16 code units against the ASCII labels, as compareTo compares:
  // negative, zero or positive.
  struct Before {
    static int compare(std::u16string_view key, const char* label) {
      for (std::size_t i = 0;; ++i) {
        const bool key_ends = i == key.size(), label_ends = label[i] == '\0';
        if (key_ends || label_ends) return key_ends == label_ends ? 0 : key_ends ? -1 : 1;
        const int difference = static_cast<int>(key[i]) - static_cast<unsigned char>(label[i]);
        if (difference != 0) return difference;
      }
    }
    bool operator()(const char* label, std::u16string_view key) const { return compare(key, label) > 0; }
    bool operator()(std::u16string_view key, const char* label) const { return compare(key, label) < 0; }
  };

  void release(JNIEnv* env) override {
    if (jobject global = array_.exchange(nullptr)) env->DeleteGlobalRef(global);
  }

  const std::array<const char*, N>& labels_;
  LiteralTable<N> literals_;
  std::atomic<jobject> array_{nullptr};
};

TldTable INFRASTRUCTURE(klass, kInfrastructure);
TldTable GENERIC(klass, tld::kGeneric);
TldTable COUNTRY_CODE(klass, tld::kCountryCode);
TldTable LOCAL(klass, kLocal);
static_assert(GENERIC.size() == 1201 && COUNTRY_CODE.size() == 307, "the TLD lists changed size");
static_assert(std::all_of(tld::kGeneric.begin(), tld::kGeneric.end(),
                          [](std::string_view label) { return label.size() <= kLongestLabel; }) &&
                  std::all_of(tld::kCountryCode.begin(), tld::kCountryCode.end(),
                              [](std::string_view label) { return label.size() <= kLongestLabel; }),
              "a label is longer than a DNS label may be");

// What each case number of the switch map designates: the class-level
// override array (cases 1 to 6) or table (7 to 10), and the instance override
// array (1 to 6) with the line that reads it in getOverrides.
constexpr jint kOverrideCases = 6;
constexpr jint kCases = 10;
StaticField<jstringArray>* const kClassLevelArrays[kCases + 1] = {
    nullptr,
    &DomainValidator_countryCodeTLDsMinus,
    &DomainValidator_countryCodeTLDsPlus,
    &DomainValidator_genericTLDsMinus,
    &DomainValidator_genericTLDsPlus,
    &DomainValidator_localTLDsMinus,
    &DomainValidator_localTLDsPlus,
    &DomainValidator_COUNTRY_CODE_TLDS,
    &DomainValidator_GENERIC_TLDS,
    &DomainValidator_INFRASTRUCTURE_TLDS,
    &DomainValidator_LOCAL_TLDS,
};
Field<jstringArray, jdomainvalidator>* const kInstanceArrays[kOverrideCases + 1] = {
    nullptr,
    &DomainValidator_mycountryCodeTLDsMinus,
    &DomainValidator_mycountryCodeTLDsPlus,
    &DomainValidator_mygenericTLDsMinus,
    &DomainValidator_mygenericTLDsPlus,
    &DomainValidator_mylocalTLDsMinus,
    &DomainValidator_mylocalTLDsPlus,
};
constexpr jint kInstanceArrayLines[kOverrideCases + 1] = {0, 2214, 2217, 2220, 2223, 2226, 2229};

// ---- shared steps ---------------------------------------------------------

// $SwitchMap$...$ArrayType[table.ordinal()]   // line
jint case_number(BodyContext& f, jint line, jarraytype table) {
  Local<jintArray> map = f.get(DomainValidator_1_SwitchMap);
  jint ordinal = f.at(line).call(table, ArrayType_ordinal);
  return f.at(line).iaload(map, ordinal);
}

// throw new IllegalArgumentException(text + table);   // line
[[noreturn]] void throw_with_constant(BodyContext& f, jint line, const Literal& text, jarraytype table) {
  Local<jstringbuilder> builder = f.at(line).construct(StringBuilder_init);
  builder = f.at(line).call(builder, StringBuilder_append_String, text);
  builder = f.at(line).call(builder, StringBuilder_append_Object, table);
  Local<jstring> message = f.at(line).call(builder, StringBuilder_toString);
  Local<jthrowable> exception = f.at(line).construct(IllegalArgumentException_init, message);
  f.at(line).athrow(exception);
}

// return Arrays.copyOf(array, array.length);   // line
Local<jobjectArray> copy_of(BodyContext& f, jint line, jobjectArray array) {
  jint length = f.at(line).length(array);
  Local<jobjectArray> copy = f.at(line).call(Arrays_copyOf, array, length);
  return f.at(line).cast<jobjectArray>(std::move(copy), StringArray);
}

// Arrays.binarySearch(array, key) >= 0 where that is certain without the
// call: an empty array holds nothing, whatever the key; one of the four
// tables (told apart by their lengths, then by identity) holds its labels.
// `key` gives the key's characters, read only if needed.
template <class KeyChars>
std::optional<bool> certainly_contains(JNIEnv* env, jobjectArray array, KeyChars&& key) {
  if (!shortcuts_on()) return std::nullopt;
  const jsize length = env->GetArrayLength(array);
  if (length == 0) return false;
  const auto in = [&](const auto& table) -> std::optional<bool> {
    if (!table.is(env, array)) return std::nullopt;
    return table.contains(key());
  };
  switch (length) {
    case GENERIC.size(): return in(GENERIC);
    case COUNTRY_CODE.size(): return in(COUNTRY_CODE);
    case INFRASTRUCTURE.size(): return in(INFRASTRUCTURE);
    case LOCAL.size(): return in(LOCAL);
    default: return std::nullopt;
  }
}

// An ASCII label's characters as the key: lower case, a leading dot dropped
// (begin 1). Longer labels are in no table; they take the calls.
struct KeyChars {
  static constexpr jsize kMost = 64;
  jsize size = 0;
  jsize begin = 0;
  bool changed = false;  // some letter lowered
  char16_t chars[kMost];

  std::u16string_view key() const {
    return std::u16string_view(chars + begin, static_cast<std::size_t>(size - begin));
  }
  // Works the key out of the label's characters; false where it cannot be.
  bool work_out(const StringChars& label) {
    size = label.size();
    if (size > kMost) return false;
    const std::u16string_view text = label.view();
    for (jsize i = 0; i < size; ++i) {
      char16_t c = text[static_cast<std::size_t>(i)];
      if (c > 0x7F) return false;
      if (c >= u'A' && c <= u'Z') {
        c = static_cast<char16_t>(c - u'A' + u'a');
        changed = true;
      }
      chars[i] = c;
    }
    begin = size > 0 && chars[0] == u'.' ? 1 : 0;
    return true;
  }
};

// The lookup key of the category checks and its searches, arrayContains(array, key).
//
// For an ASCII label the key is worked out from its characters: unicodeToASCII
// hands such a label back, lower-casing ASCII under ENGLISH is fixed, and
// chompLeadingDot drops one leading dot. That is certain only while
// unicodeToASCII, isOnlyASCII, chompLeadingDot and arrayContains are this
// library's own bodies, run directly, so that no Java code runs in between;
// otherwise, and for anything unusual, the calls are made (lookup_key). A
// search the tables cannot answer gets the key as a String.
class LookupKey {
 public:
  explicit LookupKey(jstring label) : label_(label) {}
  LookupKey(const LookupKey&) = delete;

  // Works the key out from the label, if that is certain.
  bool work_out(BodyContext& f) {
    if (!shortcuts_on() || label_ == nullptr || f.get(Locale_ENGLISH) == nullptr ||
        !f.runs_directly(DomainValidator_unicodeToASCII) || !f.runs_directly(DomainValidator_isOnlyASCII) ||
        !f.runs_directly(DomainValidator_chompLeadingDot) || !f.runs_directly(DomainValidator_arrayContains))
      return false;
    worked_ = chars_.work_out(f.chars(label_));
    return worked_;
  }
  // The key the calls gave.
  void take(Local<jstring>&& key) { string_ = std::move(key); }

  // arrayContains(array, key) at its line, where the array is most likely
  // `expected` (the table the caller read), if that is given.
  template <std::size_t N = 0>
  bool in(AtLine at, Borrow<jstringArray> array, const TldTable<N>* expected = nullptr) {
    JNIEnv* env = at.context().env();
    if (worked_ && array != nullptr) {
      const auto chars = [&] { return chars_.key(); };
      // Its identity alone tells that table.
      if (expected != nullptr && expected->is(env, array)) return expected->contains(chars());
      if (auto certain = certainly_contains(env, array, chars)) return *certain;
    }
    return at.call(DomainValidator_arrayContains, array, string(at.context()));
  }

 private:
  // The key as a String: the label itself where Java would hand that back.
  jstring string(BodyContext& f) {
    if (!worked_ || string_ != nullptr) return string_;
    if (!chars_.changed && chars_.begin == 0) return label_;
    string_ = f.new_string(chars_.key());
    return string_;
  }

  jstring label_ = nullptr;
  bool worked_ = false;  // false: the calls were made
  KeyChars chars_;
  Local<jstring> string_;
};

// final String key = chompLeadingDot(unicodeToASCII(label).toLowerCase(Locale.ENGLISH));   // line
// (filling key, which the caller made for the label: no copy of it is made).
void lookup_key(BodyContext& f, jint line, jdomainvalidator self, LookupKey& key, jstring label) {
  if (key.work_out(f)) return;
  Local<jstring> ascii = f.at(line).call(DomainValidator_unicodeToASCII, label);
  Local<jstring> lower = f.at(line).call(ascii, String_toLowerCase, f.get(Locale_ENGLISH));
  key.take(f.at(line).call(self, DomainValidator_chompLeadingDot, lower));
}

// The generic, country-code and local checks (TABLE holds `expected`'s array
// unless replaced):
//   final String key = chompLeadingDot(unicodeToASCII(label).toLowerCase(Locale.ENGLISH));   // first_line
//   return (arrayContains(TABLE, key) || arrayContains(myPlus, key))                         // second_line
//       && !arrayContains(myMinus, key);
template <std::size_t N>
jboolean listed_for_instance(BodyContext& f, jdomainvalidator self, jstring label, StaticField<jstringArray>& table,
                             const TldTable<N>& expected, Field<jstringArray, jdomainvalidator>& plus,
                             Field<jstringArray, jdomainvalidator>& minus,
                             jint first_line, jint second_line) {
  LookupKey key(label);
  lookup_key(f, first_line, self, key, label);
  bool listed = key.in(f.at(second_line), f.get(table), &expected);
  if (!listed) listed = key.in(f.at(second_line), f.at(second_line).get(self, plus));
  if (!listed) return false;
  return !key.in(f.at(second_line), f.at(second_line).get(self, minus));
}

// The steps isValid and isValidDomainSyntax begin with; null where they
// return false:
//   if (domain == null) {
//     return false;
//   }
//   domain = unicodeToASCII(domain);   // converted_at
//   if (domain.length() > 253) {       // checked_at
//     return false;
//   }
Local<jstring> ascii_within_limit(BodyContext& f, jstring domain, jint converted_at, jint checked_at) {
  if (domain == nullptr) return nullptr;
  Local<jstring> ascii = f.at(converted_at).call(DomainValidator_unicodeToASCII, domain);
  if (f.at(checked_at).call(ascii, String_length) > 253) return nullptr;
  return ascii;
}

// A table filled from its literals:
//   new String[] {...}   // line
template <std::size_t N>
Local<jobjectArray> table_of(BodyContext& f, jint line, TldTable<N>& labels) {
  Local<jobjectArray> table = f.at(line).new_object_array(String, static_cast<jint>(N));
  for (std::size_t i = 0; i < N; ++i) f.at(line).aastore(table, static_cast<jint>(i), labels.literals()[i]);
  labels.remember(f.env(), table);
  return table;
}

// ---- bodies: instances ----------------------------------------------------

// public static synchronized DomainValidator getInstance() {
//   inUse = true;
//   return LazyHolder.DOMAIN_VALIDATOR;   // 156
// }
jdomainvalidator JNICALL getInstance(JNIEnv* env, jclass clazz) {
  return native_body<jdomainvalidator>(env, [&](BodyContext& f) {
    f.set(DomainValidator_inUse, jboolean{JNI_TRUE});
    return f.at(156).call(LazyHolder_access100);
  });
}

// public static synchronized DomainValidator getInstance(boolean allowLocal) {
//   inUse = true;
//   if (allowLocal) {
//     return LazyHolder.DOMAIN_VALIDATOR_WITH_LOCAL;   // 161
//   }
//   return LazyHolder.DOMAIN_VALIDATOR;                // 163
// }
jdomainvalidator JNICALL getInstance_local(JNIEnv* env, jclass clazz, jboolean allowLocal) {
  return native_body<jdomainvalidator>(env, [&](BodyContext& f) {
    f.set(DomainValidator_inUse, jboolean{JNI_TRUE});
    if (allowLocal) return f.at(161).call(LazyHolder_access200);
    return f.at(163).call(LazyHolder_access100);
  });
}

// public static synchronized DomainValidator getInstance(boolean allowLocal, List<Item> items) {
//   inUse = true;
//   return new DomainValidator(allowLocal, items);   // 169
// }
jdomainvalidator JNICALL getInstance_items(JNIEnv* env, jclass clazz, jboolean allowLocal, jlist items) {
  return native_body<jdomainvalidator>(env, [&](BodyContext& f) {
    f.set(DomainValidator_inUse, jboolean{JNI_TRUE});
    return f.at(169).construct(DomainValidator_init_items, allowLocal, items);
  });
}

// public boolean isAllowLocal() {
//   return this.allowLocal;   // 388
// }
jboolean JNICALL isAllowLocal(JNIEnv* env, jdomainvalidator self) {
  return native_body<jboolean>(env, self, [&](BodyContext& f) { return f.at(388).get(self, DomainValidator_allowLocal); });
}

// ---- bodies: checks -------------------------------------------------------

// public boolean isValid(String domain) {
//   if (domain == null) {
//     return false;
//   }
//   domain = unicodeToASCII(domain);                      // 280
//   if (domain.length() > 253) {                          // 281
//     return false;
//   }
//   String[] groups = domainRegex.match(domain);          // 284
//   if (groups != null && groups.length > 0) {            // 285
//     return isValidTld(groups[0]);                       // 286
//   }
//   return allowLocal && hostnameRegex.isValid(domain);   // 288
// }
jboolean JNICALL isValid(JNIEnv* env, jdomainvalidator self, jstring domain) {
  return native_body<jboolean>(env, self, [&](BodyContext& f) -> jboolean {
    // The parameter is borrowed; its reassigned value is ours.
    Local<jstring> ascii = ascii_within_limit(f, domain, 280, 281);
    if (ascii == nullptr) return false;
    Local<jobjectArray> groups =
        f.at(284).call(f.at(284).get(self, DomainValidator_domainRegex), RegexValidator_match, ascii);
    if (groups != nullptr && f.at(285).length(groups) > 0) {
      Local<jstring> tld = f.at(286).aaload<jstring>(groups, 0);
      return f.at(286).call(self, DomainValidator_isValidTld, tld);
    }
    if (!f.at(288).get(self, DomainValidator_allowLocal)) return false;
    return f.at(288).call(f.at(288).get(self, DomainValidator_hostnameRegex), RegexValidator_isValid, ascii);
  });
}

// final boolean isValidDomainSyntax(String domain) {
//   if (domain == null) {
//     return false;
//   }
//   domain = unicodeToASCII(domain);               // 301
//   if (domain.length() > 253) {                   // 302
//     return false;
//   }
//   String[] groups = domainRegex.match(domain);   // 305
//   return (groups != null && groups.length > 0)   // 306
//       || hostnameRegex.isValid(domain);
// }
jboolean JNICALL isValidDomainSyntax(JNIEnv* env, jdomainvalidator self, jstring domain) {
  return native_body<jboolean>(env, self, [&](BodyContext& f) -> jboolean {
    Local<jstring> ascii = ascii_within_limit(f, domain, 301, 302);
    if (ascii == nullptr) return false;
    Local<jobjectArray> groups =
        f.at(305).call(f.at(305).get(self, DomainValidator_domainRegex), RegexValidator_match, ascii);
    if (groups != nullptr && f.at(306).length(groups) > 0) return true;
    return f.at(306).call(f.at(306).get(self, DomainValidator_hostnameRegex), RegexValidator_isValid, ascii);
  });
}

// public boolean isValidTld(String tld) {
//   if (allowLocal && isValidLocalTld(tld)) {   // 322
//     return true;
//   }
//   return isValidInfrastructureTld(tld)        // 325
//       || isValidGenericTld(tld)
//       || isValidCountryCodeTld(tld);
// }
jboolean JNICALL isValidTld(JNIEnv* env, jdomainvalidator self, jstring tld) {
  return native_body<jboolean>(env, self, [&](BodyContext& f) -> jboolean {
    if (f.at(322).get(self, DomainValidator_allowLocal) && f.at(322).call(self, DomainValidator_isValidLocalTld, tld))
      return true;
    if (f.at(325).call(self, DomainValidator_isValidInfrastructureTld, tld)) return true;
    if (f.at(325).call(self, DomainValidator_isValidGenericTld, tld)) return true;
    return f.at(325).call(self, DomainValidator_isValidCountryCodeTld, tld);
  });
}

// public boolean isValidInfrastructureTld(String iTld) {
//   final String key = chompLeadingDot(unicodeToASCII(iTld).toLowerCase(Locale.ENGLISH));   // 338
//   return arrayContains(INFRASTRUCTURE_TLDS, key);                                          // 339
// }
jboolean JNICALL isValidInfrastructureTld(JNIEnv* env, jdomainvalidator self, jstring iTld) {
  return native_body<jboolean>(env, self, [&](BodyContext& f) -> jboolean {
    LookupKey key(iTld);
    lookup_key(f, 338, self, key, iTld);
    return key.in(f.at(339), f.get(DomainValidator_INFRASTRUCTURE_TLDS), &INFRASTRUCTURE);
  });
}

// public boolean isValidGenericTld(String gTld) {
//   final String key = chompLeadingDot(unicodeToASCII(gTld).toLowerCase(Locale.ENGLISH));   // 350
//   return (arrayContains(GENERIC_TLDS, key) || arrayContains(mygenericTLDsPlus, key))      // 351
//       && !arrayContains(mygenericTLDsMinus, key);
// }
jboolean JNICALL isValidGenericTld(JNIEnv* env, jdomainvalidator self, jstring gTld) {
  return native_body<jboolean>(env, self, [&](BodyContext& f) {
    return listed_for_instance(f, self, gTld, DomainValidator_GENERIC_TLDS, GENERIC, DomainValidator_mygenericTLDsPlus,
                               DomainValidator_mygenericTLDsMinus, 350, 351);
  });
}

// public boolean isValidCountryCodeTld(String ccTld) {
//   final String key = chompLeadingDot(unicodeToASCII(ccTld).toLowerCase(Locale.ENGLISH));        // 363
//   return (arrayContains(COUNTRY_CODE_TLDS, key) || arrayContains(mycountryCodeTLDsPlus, key))   // 364
//       && !arrayContains(mycountryCodeTLDsMinus, key);
// }
jboolean JNICALL isValidCountryCodeTld(JNIEnv* env, jdomainvalidator self, jstring ccTld) {
  return native_body<jboolean>(env, self, [&](BodyContext& f) {
    return listed_for_instance(f, self, ccTld, DomainValidator_COUNTRY_CODE_TLDS, COUNTRY_CODE,
                               DomainValidator_mycountryCodeTLDsPlus, DomainValidator_mycountryCodeTLDsMinus, 363, 364);
  });
}

// public boolean isValidLocalTld(String lTld) {
//   final String key = chompLeadingDot(unicodeToASCII(lTld).toLowerCase(Locale.ENGLISH));   // 376
//   return (arrayContains(LOCAL_TLDS, key) || arrayContains(mylocalTLDsPlus, key))          // 377
//       && !arrayContains(mylocalTLDsMinus, key);
// }
jboolean JNICALL isValidLocalTld(JNIEnv* env, jdomainvalidator self, jstring lTld) {
  return native_body<jboolean>(env, self, [&](BodyContext& f) {
    return listed_for_instance(f, self, lTld, DomainValidator_LOCAL_TLDS, LOCAL, DomainValidator_mylocalTLDsPlus,
                               DomainValidator_mylocalTLDsMinus, 376, 377);
  });
}

// String chompLeadingDot(String str) {
//   if (str.startsWith(".")) {   // 392
//     return str.substring(1);   // 393
//   }
//   return str;
// }
jstring JNICALL chompLeadingDot(JNIEnv* env, jdomainvalidator self, jstring str) {
  return native_body<jstring>(env, self, [&](BodyContext& f) -> Returned<jstring> {
    if (f.at(392).call(str, String_startsWith, DOT)) return f.at(393).call(str, String_substring, 1);
    return str;
  });
}

// static String unicodeToASCII(String input) {
//   if (isOnlyASCII(input)) {                                   // 2245
//     return input;
//   }
//   try {
//     final String ascii = IDN.toASCII(input);                  // 2249
//     if (IDNBUGHOLDER.IDN_TOASCII_PRESERVES_TRAILING_DOTS) {   // 2250
//       return ascii;
//     }
//     final int length = input.length();                        // 2253
//     if (length == 0) {
//       return input;
//     }
//     char lastChar = input.charAt(length - 1);                 // 2262
//     switch (lastChar) {
//       case '\u002E': case '\u3002': case '\uFF0E': case '\uFF61':
//         return ascii + ".";                                   // 2268
//       default:
//         return ascii;
//     }
//   } catch (IllegalArgumentException e) {
//     return input;
//   }
// }
jstring JNICALL unicodeToASCII(JNIEnv* env, jclass clazz, jstring input) {
  return native_body<jstring>(env, [&](BodyContext& f) -> Returned<jstring> {
    f.catches(IllegalArgumentException);
    if (f.at(2245).call(DomainValidator_isOnlyASCII, input)) return input;
    Returned<jstring> result = nullptr;
    f.guarded(
        IllegalArgumentException,
        [&] {
          Local<jstring> ascii = f.at(2249).call(IDN_toASCII, input);
          if (f.at(2250).call(IDNBUGHOLDER_access300)) {
            result = std::move(ascii);
            return;
          }
          jint length = f.at(2253).call(input, String_length);
          if (length == 0) {
            result = input;
            return;
          }
          switch (f.at(2262).call(input, String_charAt, length - 1)) {
            case 0x002E:
            case 0x3002:
            case 0xFF0E:
            case 0xFF61: {
              Local<jstringbuilder> builder = f.at(2268).construct(StringBuilder_init);
              builder = f.at(2268).call(builder, StringBuilder_append_String, ascii);
              builder = f.at(2268).call(builder, StringBuilder_append_String, DOT);
              result = f.at(2268).call(builder, StringBuilder_toString);
              return;
            }
            default:
              result = std::move(ascii);
          }
        },
        [&](jthrowable) { result = input; });
    return result;
  });
}

// private static boolean isOnlyASCII(String input) {
//   if (input == null) {
//     return true;
//   }
//   // length() and charAt(i) cannot fail here: the characters are read
//   // once and looped over natively, unless the fast paths are off.
//   for (int i = 0; i < input.length(); i++) {          // 2293
//     if (input.charAt(i) > 0x7F) {                     // 2294
//       return false;
//     }
//   }
//   return true;
// }
jboolean JNICALL isOnlyASCII(JNIEnv* env, jclass clazz, jstring input) {
  return native_body<jboolean>(env, [&](BodyContext& f) -> jboolean {
    if (input == nullptr) return true;
    if (shortcuts_on()) return char_scan::all_ascii(f.chars(input).view());
    for (jint i = 0; i < f.at(2293).call(input, String_length); i++)
      if (f.at(2294).call(input, String_charAt, i) > 0x7F) return false;
    return true;
  });
}

// private static boolean arrayContains(String[] sortedArray, String key) {
//   return Arrays.binarySearch(sortedArray, key) >= 0;   // 2302
// }
jboolean JNICALL arrayContains(JNIEnv* env, jclass clazz, jstringArray sortedArray, jstring key) {
  return native_body<jboolean>(env, [&](BodyContext& f) -> jboolean {
    if (sortedArray != nullptr && shortcuts_on()) {
      if (key == nullptr && env->GetArrayLength(sortedArray) == 0) return false;
      if (key != nullptr) {
        const StringChars text = f.chars(key);
        const auto chars = [&] {
          // Longer than any label: in no table, whatever its characters.
          static constexpr char16_t kLonger[kLongestLabel + 1] = {};
          return text.size() > static_cast<jsize>(kLongestLabel) ? std::u16string_view(kLonger, std::size(kLonger))
                                                                 : text.view();
        };
        if (auto certain = certainly_contains(env, sortedArray, chars)) return *certain;
      }
    }
    return f.at(2302).call(Arrays_binarySearch, sortedArray, key) >= 0;
  });
}

// ---- bodies: overrides ----------------------------------------------------

// public static synchronized void updateTLDOverride(ArrayType table, String[] tlds) {
//   if (inUse) {
//     throw new IllegalStateException(                                             // 2120
//         "Can only invoke this method before calling getInstance");
//   }
//   String[] copy = new String[tlds.length];                                       // 2122
//   for (int i = 0; i < tlds.length; i++) {                                        // 2124
//     copy[i] = tlds[i].toLowerCase(Locale.ENGLISH);                               // 2125
//   }
//   Arrays.sort(copy);                                                             // 2127
//   switch (table) {                                                               // 2128
//     case COUNTRY_CODE_MINUS: countryCodeTLDsMinus = copy; break;
//     case COUNTRY_CODE_PLUS: countryCodeTLDsPlus = copy; break;
//     case GENERIC_MINUS: genericTLDsMinus = copy; break;
//     case GENERIC_PLUS: genericTLDsPlus = copy; break;
//     case LOCAL_MINUS: localTLDsMinus = copy; break;
//     case LOCAL_PLUS: localTLDsPlus = copy; break;
//     case COUNTRY_CODE_RO: case GENERIC_RO: case INFRASTRUCTURE_RO: case LOCAL_RO:
//       throw new IllegalArgumentException("Cannot update the table: " + table);   // 2151
//     default:
//       throw new IllegalArgumentException("Unexpected enum value: " + table);     // 2153
//   }
// }
void JNICALL updateTLDOverride(JNIEnv* env, jclass clazz, jarraytype table, jstringArray tlds) {
  native_body<void>(env, [&](BodyContext& f) {
    if (f.get(DomainValidator_inUse)) {
      Local<jthrowable> exception = f.at(2120).construct(IllegalStateException_init, ONLY_BEFORE_GET_INSTANCE);
      f.at(2120).athrow(exception);
    }
    Local<jobjectArray> copy = f.at(2122).new_object_array(String, f.at(2122).length(tlds));
    for (jint i = 0;; ++i) {
      if (i >= f.at(2124).length(tlds)) break;
      Local<jstring> label = f.at(2125).aaload<jstring>(tlds, i);
      f.at(2125).aastore(copy, i, f.at(2125).call(label, String_toLowerCase, f.get(Locale_ENGLISH)));
    }
    f.at(2127).call(Arrays_sort, copy);
    const jint which = case_number(f, 2128, table);
    if (which >= 1 && which <= kOverrideCases) {
      f.set(*kClassLevelArrays[which], copy);
    } else if (which > kOverrideCases && which <= kCases) {
      throw_with_constant(f, 2151, CANNOT_UPDATE, table);
    } else {
      throw_with_constant(f, 2153, UNEXPECTED_ENUM, table);
    }
  });
}

// public static String[] getTLDEntries(ArrayType table) {
//   final String[] array;
//   switch (table) {                                                             // 2166
//     case COUNTRY_CODE_MINUS: array = countryCodeTLDsMinus; break;
//     ... the other five override arrays ...
//     case COUNTRY_CODE_RO: array = COUNTRY_CODE_TLDS; break;
//     case GENERIC_RO: array = GENERIC_TLDS; break;
//     case INFRASTRUCTURE_RO: array = INFRASTRUCTURE_TLDS; break;
//     case LOCAL_RO: array = LOCAL_TLDS; break;
//     default:
//       throw new IllegalArgumentException("Unexpected enum value: " + table);   // 2198
//   }
//   return Arrays.copyOf(array, array.length);                                   // 2200
// }
jstringArray JNICALL getTLDEntries(JNIEnv* env, jclass clazz, jarraytype table) {
  return native_body<jstringArray>(env, [&](BodyContext& f) {
    const jint which = case_number(f, 2166, table);
    if (which < 1 || which > kCases) throw_with_constant(f, 2198, UNEXPECTED_ENUM, table);
    Local<jobjectArray> array = f.get(*kClassLevelArrays[which]);
    return copy_of(f, 2200, array);
  });
}

// public String[] getOverrides(ArrayType table) {
//   final String[] array;
//   switch (table) {                                                             // 2212
//     case COUNTRY_CODE_MINUS: array = mycountryCodeTLDsMinus; break;            // 2214
//     case COUNTRY_CODE_PLUS: array = mycountryCodeTLDsPlus; break;              // 2217
//     case GENERIC_MINUS: array = mygenericTLDsMinus; break;                     // 2220
//     case GENERIC_PLUS: array = mygenericTLDsPlus; break;                       // 2223
//     case LOCAL_MINUS: array = mylocalTLDsMinus; break;                         // 2226
//     case LOCAL_PLUS: array = mylocalTLDsPlus; break;                           // 2229
//     default:
//       throw new IllegalArgumentException("Unexpected enum value: " + table);   // 2232
//   }
//   return Arrays.copyOf(array, array.length);                                   // 2234
// }
jstringArray JNICALL getOverrides(JNIEnv* env, jdomainvalidator self, jarraytype table) {
  return native_body<jstringArray>(env, self, [&](BodyContext& f) {
    const jint which = case_number(f, 2212, table);
    if (which < 1 || which > kOverrideCases) throw_with_constant(f, 2232, UNEXPECTED_ENUM, table);
    Local<jobjectArray> array = f.at(kInstanceArrayLines[which]).get(self, *kInstanceArrays[which]);
    return copy_of(f, 2234, array);
  });
}

// ---- static initialiser ---------------------------------------------------

// static {
//   EMPTY_STRING_ARRAY = new String[0];                       // 70
//   INFRASTRUCTURE_TLDS = new String[] {"arpa"};              // 414
//   GENERIC_TLDS = new String[] {"aaa", ..., "zuerich"};      // 419
//   COUNTRY_CODE_TLDS = new String[] {"ac", ..., "zw"};       // 1685
//   LOCAL_TLDS = new String[] {"localdomain", "localhost"};   // 1999
//   inUse = false;
//   countryCodeTLDsPlus = EMPTY_STRING_ARRAY;
//   genericTLDsPlus = EMPTY_STRING_ARRAY;
//   countryCodeTLDsMinus = EMPTY_STRING_ARRAY;
//   genericTLDsMinus = EMPTY_STRING_ARRAY;
//   localTLDsMinus = EMPTY_STRING_ARRAY;
//   localTLDsPlus = EMPTY_STRING_ARRAY;
// }
void JNICALL native0_special_clinit21(JNIEnv* env, jclass clazz) {
  static_initialiser(env, klass, [&](BodyContext& f) {
    f.set(DomainValidator_EMPTY_STRING_ARRAY, f.at(70).new_object_array(String, 0));
    f.set(DomainValidator_INFRASTRUCTURE_TLDS, table_of(f, 414, INFRASTRUCTURE));
    f.set(DomainValidator_GENERIC_TLDS, table_of(f, 419, GENERIC));
    f.set(DomainValidator_COUNTRY_CODE_TLDS, table_of(f, 1685, COUNTRY_CODE));
    f.set(DomainValidator_LOCAL_TLDS, table_of(f, 1999, LOCAL));
    f.set(DomainValidator_inUse, jboolean{JNI_FALSE});
    for (StaticField<jstringArray>* overrides :
         {&DomainValidator_countryCodeTLDsPlus, &DomainValidator_genericTLDsPlus, &DomainValidator_countryCodeTLDsMinus,
          &DomainValidator_genericTLDsMinus, &DomainValidator_localTLDsMinus, &DomainValidator_localTLDsPlus})
      f.set(*overrides, f.get(DomainValidator_EMPTY_STRING_ARRAY));
  });
}

const Native kNatives[] = {
    {"getInstance", getInstance},
    {"getInstance", getInstance_local},
    {"getInstance", getInstance_items},
    {"isValid", isValid},
    {"isValidDomainSyntax", isValidDomainSyntax},
    {"isValidTld", isValidTld},
    {"isValidInfrastructureTld", isValidInfrastructureTld},
    {"isValidGenericTld", isValidGenericTld},
    {"isValidCountryCodeTld", isValidCountryCodeTld},
    {"isValidLocalTld", isValidLocalTld},
    {"isAllowLocal", isAllowLocal},
    {"chompLeadingDot", chompLeadingDot},
    {"updateTLDOverride", updateTLDOverride},
    {"getTLDEntries", getTLDEntries},
    {"getOverrides", getOverrides},
    {"unicodeToASCII", unicodeToASCII},
    {"isOnlyASCII", isOnlyASCII},
    {"arrayContains", arrayContains},
    {"native0_special_clinit21", native0_special_clinit21},
};

NativesTable natives(klass, kNatives);

}  // namespace

}  // namespace native0::domain_validator
