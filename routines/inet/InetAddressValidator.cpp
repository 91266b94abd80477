// InetAddressValidator: textual IPv4 and IPv6 addresses.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "routines/validators.h"
#include "runtime/body.h"
#include "runtime/char_scan.h"
#include "runtime/fixed_expression.h"
#include "runtime/jdk.h"
#include "runtime/shortcut.h"
#include "runtime/translated_classes.h"

namespace native0 {

template <>
TranslatedClass translated_class<6>{"org.vornix.kelvari.validator.routines.InetAddressValidator"};

namespace {
using namespace jdk;
using namespace validators;
TranslatedClass& klass = translated_class<6>;

// ---- interned literals ----------------------------------------------------
Literal ZERO(klass, "0");
Literal SLASH(klass, "/");

constexpr jint kMaxIpv4Number = 255;
constexpr jint kMaxParts = 2;
constexpr std::uint32_t kMaxPrefixLength = 128;
constexpr jint kMaxGroups = 8;
constexpr jint kMaxGroupDigits = 4;
constexpr jint kIpv4TailGroups = 2;

bool is_hex_digit(jchar c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// The expression of ipv4Validator as the Java constructor compiles it,
// matched natively where the pattern in hand is verified to be it (no
// flags: \d is [0-9]; matches() takes the whole text, so $ is its end):
// four groups of one to three digits, joined by dots.
FixedExpression IPV4(R"re(^(\d{1,3})\.(\d{1,3})\.(\d{1,3})\.(\d{1,3})$)re", 4,
                     [](std::u16string_view text, std::u16string_view* groups) {
                       for (int group = 0; group < 4; ++group) {
                         std::size_t digits = 0;
                         while (digits < text.size() && text[digits] >= u'0' && text[digits] <= u'9') ++digits;
                         if (digits < 1 || digits > 3) return false;
                         groups[group] = text.substr(0, digits);
                         text.remove_prefix(digits);
                         if (group < 3) {
                           if (text.empty() || text.front() != u'.') return false;
                           text.remove_prefix(1);
                         }
                       }
                       return text.empty();
                     });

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
bool is_prefix_length(std::u16string_view text) {
  return !text.empty() && text.size() <= 3 && std::all_of(text.begin(), text.end(), char_scan::ascii_digit);
}

// parts[1].matches("[^\\s/%]+"): without flags \s is [ \t\n\x0B\f\r]; any
// other code point (a lone surrogate included) is one the class takes.
bool is_zone_id(std::u16string_view text) {
  return !text.empty() && char_scan::find_any(text, u" \t\n\x0B\f\r/%") == std::u16string_view::npos;
}

// From line 157 on, on the address as line 156 leaves it: every step is a
// final String method, Integer.parseInt of at most four hexadecimal digits,
// or a list of the method's own making, whose outcomes the characters
// decide. The one call an override could see is still made, in its place:
//   if (!isValidInet4Address(octet)) return false;   // 192
// with the tail as split gives it: the argument itself where the tail is
// all of it (of whole_size characters), else a new String.
jboolean plain_ipv6(BodyContext& f, jobject self, jstring whole, std::size_t whole_size, std::u16string_view address) {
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
        Local<jstring> tail = f.substring(whole, whole_size, octet);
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

// The shortcut of isValidInet4Address: its steps from
//   String[] groups = ipv4Validator.match(inet4Address);   // 88
// on, worked out from the address's characters where that is certain:
// match is the library's own RegexValidator body, run directly, and the
// validator's one pattern is verified to be IPV4. The groups are then 1 to 3
// ASCII digits each, which parseInt reads without fail. Anything else:
// nothing, and the literal body goes on.
std::optional<jboolean> isValidInet4Address_from_characters(BodyContext& f, jobject ipv4Validator,
                                                            jstring address) {
  if (ipv4Validator == nullptr || address == nullptr || !f.runs_directly_on(ipv4Validator, RegexValidator_match))
    return std::nullopt;
  Local<jobjectArray> patterns = f.at(88).get(ipv4Validator, RegexValidator_patterns);
  if (patterns == nullptr || f.at(88).length(patterns) != 1) return std::nullopt;
  Local<jobject> pattern = f.at(88).aaload(patterns, 0);
  if (pattern == nullptr || !IPV4.is(f.env(), pattern)) return std::nullopt;
  const StringChars text = f.chars(address);
  std::u16string_view groups[4];
  if (!IPV4.match(text.view(), groups)) return JNI_FALSE;
  for (std::u16string_view segment : groups) {
    if (small_decimal(segment) > kMaxIpv4Number) return JNI_FALSE;
    if (segment.size() > 1 && segment[0] == u'0') return JNI_FALSE;
  }
  return JNI_TRUE;
}

// ---- bodies ---------------------------------------------------------------

// static { VALIDATOR = new InetAddressValidator(); }   // 59
void JNICALL native0_special_clinit5(JNIEnv* env, jclass clazz) {
  static_initialiser(env, klass, [&](BodyContext& f) {
    Local<jobject> validator = f.at(59).construct(InetAddressValidator_init);
    f.set(InetAddressValidator_VALIDATOR, validator);
  });
}

// public static InetAddressValidator getInstance() { return VALIDATOR; }
jobject JNICALL getInstance(JNIEnv* env, jclass clazz) {
  return native_body<jobject>(env, [&](BodyContext& f) { return f.get(InetAddressValidator_VALIDATOR); });
}

// public boolean isValid(String inetAddress) {
//   return isValidInet4Address(inetAddress) || isValidInet6Address(inetAddress);   // 78
// }
jboolean JNICALL isValid(JNIEnv* env, jobject self, jstring inetAddress) {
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
//     try { iIpSegment = Integer.parseInt(ipSegment); }
//     catch (NumberFormatException e) { return false; }
//     if (iIpSegment > 255) return false;
//     if (ipSegment.length() > 1 && ipSegment.startsWith("0")) return false;   // 112
//   }
//   return true;
// }
jboolean JNICALL isValidInet4Address(JNIEnv* env, jobject self, jstring inet4Address) {
  return native_body<jboolean>(env, self, [&](BodyContext& f) -> jboolean {
    f.catches(NumberFormatException);
    Local<jobject> ipv4Validator = f.at(88).get(self, InetAddressValidator_ipv4Validator);
    if (auto decided = take_shortcut(isValidInet4Address_from_characters, f, ipv4Validator.get(), inet4Address))
      return *decided;
    Local<jobjectArray> groups = f.at(88).call(ipv4Validator, expecting(RegexValidator_match, IPV4), inet4Address);
    if (groups == nullptr) return JNI_FALSE;
    const jint count = f.at(95).length(groups);
    for (jint i = 0; i < count; ++i) {
      const StringReadOnce ipSegment(f.at(95).aaload<jstring>(groups, i));
      if (ipSegment == nullptr || f.at(96).call(ipSegment, String_length) == 0) return JNI_FALSE;
      jint iIpSegment = 0;
      const bool refused = f.guarded(
          NumberFormatException, [&] { iIpSegment = f.call(Integer_parseInt, ipSegment); });
      if (refused) return JNI_FALSE;
      if (iIpSegment > kMaxIpv4Number) return JNI_FALSE;
      if (f.at(112).call(ipSegment, String_length) > 1 &&
          f.at(112).call(ipSegment, String_startsWith, ZERO))
        return JNI_FALSE;
    }
    return JNI_TRUE;
  });
}

// Every step but the IPv4 tail's check is a final String method, a match of
// one of its two literal expressions (is_prefix_length, is_zone_id),
// Integer.parseInt of digits the first allows, or a list of the method's own
// making: the characters decide them all, and only the tail's check is a
// call (in plain_ipv6).
// public boolean isValidInet6Address(String inet6Address) {
//   String[] parts = inet6Address.split("/", -1);                           // 131
//   if (parts.length > 2) return false;
//   if (parts.length == 2) {
//     if (!parts[1].matches("\\d{1,3}")) return false;
//     int bits = Integer.parseInt(parts[1]);
//     if (bits < 0 || bits > 128) return false;
//   }
//   parts = parts[0].split("%", -1);
//   if (parts.length > 2) return false;
//   else if (parts.length == 2) {
//     if (!parts[1].matches("[^\\s/%]+")) return false;
//   }
//   inet6Address = parts[0];
//   boolean containsCompressedZeroes = inet6Address.contains("::");
//   if (containsCompressedZeroes
//       && inet6Address.indexOf("::") != inet6Address.lastIndexOf("::")) return false;
//   if ((inet6Address.startsWith(":") && !inet6Address.startsWith("::"))
//       || (inet6Address.endsWith(":") && !inet6Address.endsWith("::"))) return false;
//   String[] octets = inet6Address.split(":");
//   if (containsCompressedZeroes) {
//     List<String> octetList = new ArrayList<>(Arrays.asList(octets));
//     if (inet6Address.endsWith("::")) {
//       octetList.add("");
//     } else if (inet6Address.startsWith("::") && !octetList.isEmpty()) {
//       octetList.remove(0);
//     }
//     octets = octetList.toArray(new String[octetList.size()]);
//   }
//   if (octets.length > 8) return false;
//   int validOctets = 0;
//   int emptyOctets = 0;
//   for (int index = 0; index < octets.length; index++) {
//     String octet = octets[index];
//     if (octet.length() == 0) {
//       emptyOctets++;
//       if (emptyOctets > 1) return false;
//     } else {
//       emptyOctets = 0;
//       if (index == octets.length - 1 && octet.contains(".")) {
//         if (!isValidInet4Address(octet)) return false;
//         validOctets += 2;
//         continue;
//       }
//       if (octet.length() > 4) return false;
//       // Digits 0-9, a-f, A-F only: parseInt takes signs and non-ASCII digits.
//       for (int k = 0; k < octet.length(); k++)
//         if (!isHexDigit(octet.charAt(k))) return false;
//       int octetInt;
//       try { octetInt = Integer.parseInt(octet, 16); }
//       catch (NumberFormatException e) { return false; }
//       if (octetInt < 0 || octetInt > 0xffff) return false;
//     }
//     validOctets++;
//   }
//   if (validOctets > 8 || (validOctets < 8 && !containsCompressedZeroes)) return false;
//   return true;
// }
jboolean JNICALL isValidInet6Address(JNIEnv* env, jobject self, jstring inet6Address) {
  return native_body<jboolean>(env, self, [&](BodyContext& f) -> jboolean {
    // Only the null address needs the call: it throws.
    if (inet6Address == nullptr) f.at(131).call(inet6Address, String_split_limit, SLASH, jint{-1});
    const StringChars text = f.chars(inet6Address);
    // Without any of these, the address is one group of no IPv4 tail, and
    // one group is too few.
    if (char_scan::find_any(text.view(), u"/%:.") == std::u16string_view::npos) return JNI_FALSE;
    std::vector<std::u16string_view> parts = split_on(text.view(), u'/', true);
    if (parts.size() > kMaxParts) return JNI_FALSE;
    if (parts.size() == kMaxParts) {
      if (!is_prefix_length(parts[1])) return JNI_FALSE;
      if (static_cast<std::uint32_t>(small_decimal(parts[1])) > kMaxPrefixLength) return JNI_FALSE;
    }
    parts = split_on(parts[0], u'%', true);
    if (parts.size() > kMaxParts) return JNI_FALSE;
    if (parts.size() == kMaxParts && !is_zone_id(parts[1])) return JNI_FALSE;
    return plain_ipv6(f, self, inet6Address, text.view().size(), parts[0]);
  });
}

const Native kNatives[] = {
    {"getInstance", "()Lorg/vornix/kelvari/validator/routines/InetAddressValidator;", getInstance},
    {"isValid", "(Ljava/lang/String;)Z", isValid},
    {"isValidInet4Address", "(Ljava/lang/String;)Z", isValidInet4Address},
    {"isValidInet6Address", "(Ljava/lang/String;)Z", isValidInet6Address},
    {"native0_special_clinit5", "()V", native0_special_clinit5},
};

NativesTable natives(klass, kNatives);

}  // namespace

}  // namespace native0
