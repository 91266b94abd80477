// InetAddressValidator: textual IPv4 and IPv6 addresses.
#include <algorithm>
#include <optional>
#include <string_view>
#include <vector>

#include "routines/validators.h"
#include "runtime/body.h"
#include "runtime/char_scan.h"
#include "runtime/fixed_expression.h"
#include "runtime/jdk.h"
#include "runtime/shortcut.h"

namespace native0::inet_address_validator {

namespace {
using namespace jdk;
using namespace validators;
TranslatedClass& klass = translated::InetAddressValidator;

// ---- interned literals ----------------------------------------------------
Literal ZERO(klass, "0");
Literal SLASH(klass, "/");
Literal PREFIX_LENGTH_REGEX(klass, R"re(\d{1,3})re");
Literal PERCENT(klass, "%");
Literal ZONE_REGEX(klass, R"re([^\s/%]+)re");
Literal DOUBLE_COLON(klass, "::");
Literal COLON(klass, ":");
Literal EMPTY(klass, "");
Literal DOT(klass, ".");

constexpr jint kMaxIpv4Number = 255;
constexpr jint kMaxParts = 2;
constexpr jint kMaxPrefixLength = 128;
constexpr jint kMaxGroups = 8;
constexpr jint kMaxGroupDigits = 4;
constexpr jint kGroupRadix = 16;
constexpr jint kMaxGroupValue = 0xffff;
constexpr jint kIpv4TailGroups = 2;

bool is_hex_digit(jchar c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// String.split on one plain character: the parts, trailing empty ones
// dropped unless kept (a negative limit); no separator: the text whole.
std::vector<std::u16string_view> split_on(std::u16string_view text, char16_t separator, bool keep_trailing) {
  std::vector<std::u16string_view> parts;
  std::size_t start = 0;
  for (std::size_t at; (at = char_scan::find(text, separator, start)) != std::u16string_view::npos; start = at + 1)
    parts.push_back(text.substr(start, at - start));
  if (parts.empty()) return {text};
  parts.push_back(text.substr(start));
  if (!keep_trailing)
    while (!parts.empty() && parts.back().empty()) parts.pop_back();
  return parts;
}

// The value of one to three ASCII digits, as parseInt reads them.
jint small_decimal(std::u16string_view digits) {
  jint value = 0;
  for (char16_t digit : digits) value = value * 10 + (digit - u'0');
  return value;
}

// parts[1].matches("\\d{1,3}"): without flags \d is [0-9].
FixedExpression PREFIX_LENGTH(PREFIX_LENGTH_REGEX.text(), 0, [](std::u16string_view text, std::u16string_view*) {
  return !text.empty() && text.size() <= 3 && std::all_of(text.begin(), text.end(), char_scan::ascii_digit);
});

// parts[1].matches("[^\\s/%]+"): without flags \s is [ \t\n\x0B\f\r]; any
// other code point (a lone surrogate included) is one the class takes.
FixedExpression ZONE(ZONE_REGEX.text(), 0, [](std::u16string_view text, std::u16string_view*) {
  return !text.empty() && char_scan::find_any(text, u" \t\n\x0B\f\r/%") == std::u16string_view::npos;
});

// The shortcut of isValidInet4Address: its steps from
//   String[] groups = ipv4Validator.match(inet4Address);   // 88
// on, worked out from the address's characters where that is certain:
// match is the library's own RegexValidator body, run directly, and the
// validator's one pattern is verified to be InetAddressValidator_IPV4. The groups are then 1 to 3
// ASCII digits each, which parseInt reads without fail. Anything else:
// nothing, and the literal body goes on.
std::optional<jboolean> isValidInet4Address_from_characters(BodyContext& f, jregexvalidator ipv4Validator,
                                                            jstring address) {
  if (ipv4Validator == nullptr || address == nullptr || !f.runs_directly_on(ipv4Validator, RegexValidator_match))
    return std::nullopt;
  Local<jobjectArray> patterns = f.at(88).get(ipv4Validator, RegexValidator_patterns);
  if (patterns == nullptr || f.at(88).length(patterns) != 1) return std::nullopt;
  Local<jpattern> pattern = f.at(88).aaload<jpattern>(patterns, 0);
  if (pattern == nullptr || !InetAddressValidator_IPV4.is(f, pattern)) return std::nullopt;
  const StringChars text = f.chars(address);
  std::u16string_view groups[4];
  if (!InetAddressValidator_IPV4.match(text.view(), groups)) return JNI_FALSE;
  for (std::u16string_view segment : groups) {
    if (small_decimal(segment) > kMaxIpv4Number) return JNI_FALSE;
    if (segment.size() > 1 && segment[0] == u'0') return JNI_FALSE;
  }
  return JNI_TRUE;
}

// The shortcut of isValidInet6Address: the whole method from the address's
// characters. Every step but the IPv4 tail's check is a final String method,
// a match of one of its two literal expressions (PREFIX_LENGTH, ZONE),
// Integer.parseInt of digits the first allows or of at most four
// ASCII hexadecimal digits, or a list of the method's own making: the
// characters decide them all. The one call an override could see is still
// made, in its place:
//   if (!isValidInet4Address(octet)) return false;   // 192
// with the tail as split gives it: the argument itself where the tail is all
// of it, else a new String. A null address: nothing, so that the literal
// body throws where the Java does.
std::optional<jboolean> isValidInet6Address_from_characters(BodyContext& f, jinetaddressvalidator self,
                                                            jstring inet6Address) {
  if (inet6Address == nullptr) return std::nullopt;
  const StringChars text = f.chars(inet6Address);
  const std::u16string_view whole = text.view();
  // Without any of these, the address is one group of no IPv4 tail, and
  // one group is too few.
  if (char_scan::find_any(whole, u"/%:.") == std::u16string_view::npos) return JNI_FALSE;
  std::vector<std::u16string_view> parts = split_on(whole, u'/', true);
  if (parts.size() > kMaxParts) return JNI_FALSE;
  if (parts.size() == kMaxParts && (!PREFIX_LENGTH.match(parts[1], nullptr) || small_decimal(parts[1]) > kMaxPrefixLength))
    return JNI_FALSE;
  parts = split_on(parts[0], u'%', true);
  if (parts.size() > kMaxParts) return JNI_FALSE;
  if (parts.size() == kMaxParts && !ZONE.match(parts[1], nullptr)) return JNI_FALSE;
  const std::u16string_view address = parts[0];

  const std::size_t first_double = char_scan::find(address, u"::");
  const bool containsCompressedZeroes = first_double != std::u16string_view::npos;
  if (containsCompressedZeroes && first_double != address.rfind(u"::")) return JNI_FALSE;
  if ((address.starts_with(u':') && !address.starts_with(u"::")) ||
      (address.ends_with(u':') && !address.ends_with(u"::")))
    return JNI_FALSE;
  std::vector<std::u16string_view> octets = split_on(address, u':', false);
  if (containsCompressedZeroes) {
    if (address.ends_with(u"::")) octets.push_back(std::u16string_view(address.data(), 0));
    else if (address.starts_with(u"::") && !octets.empty()) octets.erase(octets.begin());
  }
  if (octets.size() > static_cast<std::size_t>(kMaxGroups)) return JNI_FALSE;
  jint validOctets = 0;
  jint emptyOctets = 0;
  for (std::size_t index = 0; index < octets.size(); ++index) {
    const std::u16string_view octet = octets[index];
    if (octet.empty()) {
      if (++emptyOctets > 1) return JNI_FALSE;
    } else {
      emptyOctets = 0;
      if (index == octets.size() - 1 && char_scan::find(octet, u'.') != std::u16string_view::npos) {
        Local<jstring> tail = f.substring(inet6Address, whole.size(), octet);
        if (!f.at(192).call(self, InetAddressValidator_isValidInet4Address, tail)) return JNI_FALSE;
        validOctets += kIpv4TailGroups;
        continue;
      }
      if (octet.size() > static_cast<std::size_t>(kMaxGroupDigits)) return JNI_FALSE;
      if (!std::all_of(octet.begin(), octet.end(), is_hex_digit)) return JNI_FALSE;
    }
    ++validOctets;
  }
  if (validOctets > kMaxGroups || (validOctets < kMaxGroups && !containsCompressedZeroes)) return JNI_FALSE;
  return JNI_TRUE;
}

// ---- bodies ---------------------------------------------------------------

// static { VALIDATOR = new InetAddressValidator(); }   // 59
void JNICALL native0_special_clinit5(JNIEnv* env, jclass clazz) {
  static_initialiser(env, klass, [&](BodyContext& f) {
    Local<jinetaddressvalidator> validator = f.at(59).construct(InetAddressValidator_init);
    f.set(InetAddressValidator_VALIDATOR, validator);
  });
}

// public static InetAddressValidator getInstance() { return VALIDATOR; }
jinetaddressvalidator JNICALL getInstance(JNIEnv* env, jclass clazz) {
  return native_body<jinetaddressvalidator>(env, [&](BodyContext& f) { return f.get(InetAddressValidator_VALIDATOR); });
}

// public boolean isValid(String inetAddress) {
//   return isValidInet4Address(inetAddress) || isValidInet6Address(inetAddress);   // 78
// }
jboolean JNICALL isValid(JNIEnv* env, jinetaddressvalidator self, jstring inetAddress) {
  return native_body<jboolean>(env, self, [&](BodyContext& f) -> jboolean {
    return f.at(78).call(self, InetAddressValidator_isValidInet4Address, inetAddress) ||
           f.at(78).call(self, InetAddressValidator_isValidInet6Address, inetAddress);
  });
}

// public boolean isValidInet4Address(String inet4Address) {
//   String[] groups = ipv4Validator.match(inet4Address);                       // 88
//   if (groups == null) return false;
//   for (String ipSegment : groups) {                                          // 95
//     if (ipSegment == null || ipSegment.length() == 0) return false;          // 96
//     int iIpSegment;
//     try { iIpSegment = Integer.parseInt(ipSegment); }                        // 109
//     catch (NumberFormatException e) { return false; }
//     if (iIpSegment > 255) return false;
//     if (ipSegment.length() > 1 && ipSegment.startsWith("0")) return false;   // 112
//   }
//   return true;
// }
jboolean JNICALL isValidInet4Address(JNIEnv* env, jinetaddressvalidator self, jstring inet4Address) {
  return native_body<jboolean>(env, self, [&](BodyContext& f) -> jboolean {
    f.catches(NumberFormatException);
    Compiled<jregexvalidator> ipv4Validator = f.at(88).get(self, InetAddressValidator_ipv4Validator);
    if (auto decided = take_shortcut(isValidInet4Address_from_characters, f, ipv4Validator.get(), inet4Address))
      return *decided;
    Local<jobjectArray> groups = f.at(88).call(ipv4Validator, RegexValidator_match, inet4Address);
    if (groups == nullptr) return JNI_FALSE;
    const jint count = f.at(95).length(groups);
    for (jint i = 0; i < count; ++i) {
      Local<jstring> ipSegment = f.at(95).aaload<jstring>(groups, i);
      // A String's length() == 0 is its isEmpty(): String is final, so no override tells them apart.
      if (ipSegment == nullptr || f.at(96).call(ipSegment, String_isEmpty)) return JNI_FALSE;
      jint iIpSegment = 0;
      const bool refused = f.guarded(
          NumberFormatException, [&] { iIpSegment = f.at(109).call(Integer_parseInt, ipSegment); });
      if (refused) return JNI_FALSE;
      if (iIpSegment > kMaxIpv4Number) return JNI_FALSE;
      if (f.at(112).call(ipSegment, String_length) > 1 &&
          f.at(112).call(ipSegment, String_startsWith, ZERO))
        return JNI_FALSE;
    }
    return JNI_TRUE;
  });
}

// public boolean isValidInet6Address(String inet6Address) {
//   String[] parts = inet6Address.split("/", -1);                                 // 131
//   if (parts.length > 2) return false;                                           // 132
//   if (parts.length == 2) {                                                      // 135
//     if (!parts[1].matches("\\d{1,3}")) return false;                            // 136
//     int bits = Integer.parseInt(parts[1]);                                      // 137
//     if (bits < 0 || bits > 128) return false;
//   }
//   parts = parts[0].split("%", -1);                                              // 146
//   if (parts.length > 2) return false;                                           // 147
//   else if (parts.length == 2) {                                                 // 149
//     if (!parts[1].matches("[^\\s/%]+")) return false;                           // 152
//   }
//   inet6Address = parts[0];                                                      // 156
//   boolean containsCompressedZeroes = inet6Address.contains("::");               // 157
//   if (containsCompressedZeroes
//       && inet6Address.indexOf("::") != inet6Address.lastIndexOf("::")) return false;   // 158
//   if ((inet6Address.startsWith(":") && !inet6Address.startsWith("::"))
//       || (inet6Address.endsWith(":") && !inet6Address.endsWith("::"))) return false;  // 161
//   String[] octets = inet6Address.split(":");                                    // 165
//   if (containsCompressedZeroes) {
//     List<String> octetList = new ArrayList<>(Arrays.asList(octets));            // 167
//     if (inet6Address.endsWith("::")) {                                          // 168
//       octetList.add("");                                                        // 170
//     } else if (inet6Address.startsWith("::") && !octetList.isEmpty()) {         // 171
//       octetList.remove(0);                                                      // 172
//     }
//     octets = octetList.toArray(new String[octetList.size()]);                   // 174
//   }
//   if (octets.length > 8) return false;                                          // 176
//   int validOctets = 0;
//   int emptyOctets = 0;
//   for (int index = 0; index < octets.length; index++) {                         // 181
//     String octet = octets[index];                                               // 182
//     if (octet.length() == 0) {                                                  // 183
//       emptyOctets++;
//       if (emptyOctets > 1) return false;
//     } else {
//       emptyOctets = 0;
//       if (index == octets.length - 1 && octet.contains(".")) {                  // 191
//         if (!isValidInet4Address(octet)) return false;                          // 192
//         validOctets += 2;
//         continue;
//       }
//       if (octet.length() > 4) return false;                                     // 198
//       // Digits 0-9, a-f, A-F only: parseInt takes signs and non-ASCII digits.
//       for (int k = 0; k < octet.length(); k++)                                  // 198
//         if (!isHexDigit(octet.charAt(k))) return false;                         // 198
//       int octetInt;
//       try { octetInt = Integer.parseInt(octet, 16); }                           // 200
//       catch (NumberFormatException e) { return false; }
//       if (octetInt < 0 || octetInt > 0xffff) return false;
//     }
//     validOctets++;
//   }
//   if (validOctets > 8 || (validOctets < 8 && !containsCompressedZeroes)) return false;
//   return true;
// }
// The digit check came after the method's lines were numbered: it shares the
// line of the length check it completes (neither can fail on a group in hand).
jboolean JNICALL isValidInet6Address(JNIEnv* env, jinetaddressvalidator self, jstring inet6Address) {
  return native_body<jboolean>(env, self, [&](BodyContext& f) -> jboolean {
    if (auto decided = take_shortcut(isValidInet6Address_from_characters, f, self, inet6Address)) return *decided;
    f.catches(NumberFormatException);
    Local<jobjectArray> parts = f.at(131).call(inet6Address, String_split_limit, SLASH, jint{-1});
    if (f.at(132).length(parts) > kMaxParts) return JNI_FALSE;
    if (f.at(135).length(parts) == kMaxParts) {
      if (!f.at(136).call(f.at(136).aaload<jstring>(parts, 1), String_matches, PREFIX_LENGTH)) return JNI_FALSE;
      const jint bits = f.at(137).call(Integer_parseInt, f.at(137).aaload<jstring>(parts, 1));
      if (bits < 0 || bits > kMaxPrefixLength) return JNI_FALSE;
    }
    parts = f.at(146).call(f.at(146).aaload<jstring>(parts, 0), String_split_limit, PERCENT, jint{-1});
    if (f.at(147).length(parts) > kMaxParts) {
      return JNI_FALSE;
    } else if (f.at(149).length(parts) == kMaxParts) {
      if (!f.at(152).call(f.at(152).aaload<jstring>(parts, 1), String_matches, ZONE)) return JNI_FALSE;
    }
    const Local<jstring> address = f.at(156).aaload<jstring>(parts, 0);
    const bool containsCompressedZeroes = f.at(157).call(address, String_contains, DOUBLE_COLON);
    if (containsCompressedZeroes) {
      const jint first = f.at(158).call(address, String_indexOf, DOUBLE_COLON);
      if (first != f.at(158).call(address, String_lastIndexOf, DOUBLE_COLON)) return JNI_FALSE;
    }
    if ((f.at(161).call(address, String_startsWith, COLON) && !f.at(161).call(address, String_startsWith, DOUBLE_COLON)) ||
        (f.at(161).call(address, String_endsWith, COLON) && !f.at(161).call(address, String_endsWith, DOUBLE_COLON)))
      return JNI_FALSE;
    Local<jobjectArray> octets = f.at(165).call(address, String_split, COLON);
    if (containsCompressedZeroes) {
      Local<jlist> octetList = f.at(167).construct(ArrayList_init_Collection, f.at(167).call(Arrays_asList, octets));
      if (f.at(168).call(address, String_endsWith, DOUBLE_COLON)) {
        f.at(170).call(octetList, List_add, EMPTY);
      } else if (f.at(171).call(address, String_startsWith, DOUBLE_COLON) && !f.at(171).call(octetList, List_isEmpty)) {
        f.at(172).call(octetList, List_remove_at, jint{0});
      }
      const jint size = f.at(174).call(octetList, List_size);
      Local<jobjectArray> array = f.at(174).call(octetList, List_toArray, f.at(174).new_object_array(String, size));
      octets = f.at(174).cast<jobjectArray>(std::move(array), StringArray);
    }
    if (f.at(176).length(octets) > kMaxGroups) return JNI_FALSE;
    jint validOctets = 0;
    jint emptyOctets = 0;
    for (jint index = 0; index < f.at(181).length(octets); ++index) {
      const Local<jstring> octet = f.at(182).aaload<jstring>(octets, index);
      if (f.at(183).call(octet, String_length) == 0) {
        ++emptyOctets;
        if (emptyOctets > 1) return JNI_FALSE;
      } else {
        emptyOctets = 0;
        if (index == f.at(191).length(octets) - 1 && f.at(191).call(octet, String_contains, DOT)) {
          if (!f.at(192).call(self, InetAddressValidator_isValidInet4Address, octet)) return JNI_FALSE;
          validOctets += kIpv4TailGroups;
          continue;
        }
        if (f.at(198).call(octet, String_length) > kMaxGroupDigits) return JNI_FALSE;
        for (jint k = 0; k < f.at(198).call(octet, String_length); ++k)
          if (!is_hex_digit(f.at(198).call(octet, String_charAt, k))) return JNI_FALSE;
        jint octetInt = 0;
        const bool refused = f.guarded(
            NumberFormatException, [&] { octetInt = f.at(200).call(Integer_parseInt_radix, octet, kGroupRadix); });
        if (refused) return JNI_FALSE;
        if (octetInt < 0 || octetInt > kMaxGroupValue) return JNI_FALSE;
      }
      ++validOctets;
    }
    if (validOctets > kMaxGroups || (validOctets < kMaxGroups && !containsCompressedZeroes)) return JNI_FALSE;
    return JNI_TRUE;
  });
}

const Native kNatives[] = {
    {"getInstance", getInstance},
    {"isValid", isValid},
    {"isValidInet4Address", isValidInet4Address},
    {"isValidInet6Address", isValidInet6Address},
    {"native0_special_clinit5", native0_special_clinit5},
};

NativesTable natives(klass, kNatives);

}  // namespace

}  // namespace native0::inet_address_validator
