// InetAddressValidator: textual IPv4 and IPv6 addresses.
#include <cstdint>

#include "runtime/body.h"
#include "runtime/registrars.h"

namespace native0 {
namespace {

// ---- interned literals ----------------------------------------------------
enum Literal : int {
  InetAddressValidator_name = 0,
  NumberFormatException_name = 1,
  RegexValidator_name = 2,
  String_name = 3,
  Integer_name = 4,
  ZERO = 5,
  SLASH = 6,
  PREFIX_PATTERN = 7,
  PERCENT = 8,
  ZONE_PATTERN = 9,
  DOUBLE_COLON = 10,
  COLON = 11,
  ArrayList_name = 12,
  Arrays_name = 13,
  EMPTY = 14,
  List_name = 15,
  DOT = 16,
};
constexpr std::array<const char*, 17> kLiterals = {
    "org.vornix.kelvari.validator.routines.InetAddressValidator",
    "java.lang.NumberFormatException",
    "org.vornix.kelvari.validator.routines.RegexValidator",
    "java.lang.String",
    "java.lang.Integer",
    "0",
    "/",
    "\\d{1,3}",
    "%",
    "[^\\s/%]+",
    "::",
    ":",
    "java.util.ArrayList",
    "java.util.Arrays",
    "",
    "java.util.List",
    ".",
};
constexpr std::array<int, 17> kCreationOrder = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};

TranslatedClass klass("org.vornix.kelvari.validator.routines.InetAddressValidator", kLiterals, kCreationOrder);

// ---- class ref caches -----------------------------------------------------
ClassRef InetAddressValidator(klass, InetAddressValidator_name);
ClassRef NumberFormatException(klass, NumberFormatException_name);
ClassRef RegexValidator(klass, RegexValidator_name);
ClassRef String(klass, String_name);
ClassRef Integer(klass, Integer_name);
ClassRef ArrayList(klass, ArrayList_name);
ClassRef Arrays(klass, Arrays_name);
ClassRef List(klass, List_name);
ClassRef StringArray("[Ljava/lang/String;");

// ---- member-ID caches -----------------------------------------------------
Constructor InetAddressValidator_init(InetAddressValidator, "()V");
StaticField<jobject> InetAddressValidator_VALIDATOR(InetAddressValidator, "VALIDATOR",
                                                    "Lorg/vornix/kelvari/validator/routines/InetAddressValidator;");
Field<jobject> InetAddressValidator_ipv4Validator(InetAddressValidator, "ipv4Validator",
                                                  "Lorg/vornix/kelvari/validator/routines/RegexValidator;");
Method<jboolean> InetAddressValidator_isValidInet4Address(InetAddressValidator, "isValidInet4Address",
                                                          "(Ljava/lang/String;)Z");
Method<jboolean> InetAddressValidator_isValidInet6Address(InetAddressValidator, "isValidInet6Address",
                                                          "(Ljava/lang/String;)Z");
Method<jobjectArray> RegexValidator_match(RegexValidator, "match", "(Ljava/lang/String;)[Ljava/lang/String;");
Method<jint> String_length(String, "length", "()I");
Method<jchar> String_charAt(String, "charAt", "(I)C");
Method<jboolean> String_startsWith(String, "startsWith", "(Ljava/lang/String;)Z");
Method<jboolean> String_endsWith(String, "endsWith", "(Ljava/lang/String;)Z");
Method<jobjectArray> String_split_limit(String, "split", "(Ljava/lang/String;I)[Ljava/lang/String;");
Method<jobjectArray> String_split(String, "split", "(Ljava/lang/String;)[Ljava/lang/String;");
Method<jboolean> String_matches(String, "matches", "(Ljava/lang/String;)Z");
Method<jboolean> String_contains(String, "contains", "(Ljava/lang/CharSequence;)Z");
Method<jint> String_indexOf(String, "indexOf", "(Ljava/lang/String;)I");
Method<jint> String_lastIndexOf(String, "lastIndexOf", "(Ljava/lang/String;)I");
StaticMethod<jint> Integer_parseInt(Integer, "parseInt", "(Ljava/lang/String;)I");
StaticMethod<jint> Integer_parseInt_radix(Integer, "parseInt", "(Ljava/lang/String;I)I");
StaticMethod<jobject> Arrays_asList(Arrays, "asList", "([Ljava/lang/Object;)Ljava/util/List;");
Constructor ArrayList_init(ArrayList, "(Ljava/util/Collection;)V");
InterfaceMethod<jboolean> List_add(List, "add", "(Ljava/lang/Object;)Z");
InterfaceMethod<jboolean> List_isEmpty(List, "isEmpty", "()Z");
InterfaceMethod<jobject> List_remove(List, "remove", "(I)Ljava/lang/Object;");
InterfaceMethod<jint> List_size(List, "size", "()I");
InterfaceMethod<jobject> List_toArray(List, "toArray", "([Ljava/lang/Object;)[Ljava/lang/Object;");

constexpr jint kMaxIpv4Number = 255;
constexpr jint kMaxParts = 2;
constexpr std::uint32_t kMaxPrefixLength = 128;
constexpr jint kMaxGroups = 8;
constexpr jint kMaxGroupDigits = 4;
constexpr jint kGroupRadix = 16;
constexpr std::uint32_t kMaxGroupValue = 0xffff;
constexpr jint kIpv4TailGroups = 2;

bool is_hex_digit(jchar c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// ---- bodies ---------------------------------------------------------------

// static { VALIDATOR = new InetAddressValidator(); }
void JNICALL native0_special_clinit5(JNIEnv* env, jclass clazz) {
  static_initialiser(env, klass, [&](Frame& f) {
    jobject validator = f.at(59).construct(InetAddressValidator_init);
    f.set(InetAddressValidator_VALIDATOR, validator);
  });
}

// public static InetAddressValidator getInstance() { return VALIDATOR; }
jobject JNICALL getInstance(JNIEnv* env, jclass clazz) {
  return static_body<jobject>(env, clazz, {}, [&](Frame& f) { return f.get(InetAddressValidator_VALIDATOR); });
}

// public boolean isValid(String inetAddress) {
//   return isValidInet4Address(inetAddress) || isValidInet6Address(inetAddress);
// }
jboolean JNICALL isValid(JNIEnv* env, jobject self, jstring inetAddress) {
  return instance_body<jboolean>(env, self, {inetAddress}, [&](Frame& f) -> jboolean {
    return f.at(78).call(self, InetAddressValidator_isValidInet4Address, inetAddress) ||
           f.at(78).call(self, InetAddressValidator_isValidInet6Address, inetAddress);
  });
}

// public boolean isValidInet4Address(String inet4Address) {
//   String[] groups = ipv4Validator.match(inet4Address);
//   if (groups == null) return false;
//   for (String ipSegment : groups) {
//     if (ipSegment == null || ipSegment.length() == 0) return false;
//     int iIpSegment;
//     try { iIpSegment = Integer.parseInt(ipSegment); }
//     catch (NumberFormatException e) { return false; }
//     if (iIpSegment > 255) return false;
//     if (ipSegment.length() > 1 && ipSegment.startsWith("0")) return false;
//   }
//   return true;
// }
jboolean JNICALL isValidInet4Address(JNIEnv* env, jobject self, jstring inet4Address) {
  return instance_body<jboolean>(env, self, {inet4Address}, [&](Frame& f) -> jboolean {
    f.catches(NumberFormatException);
    jobject ipv4Validator = f.at(88).get(self, InetAddressValidator_ipv4Validator);
    jobjectArray groups = f.at(88).call(ipv4Validator, RegexValidator_match, inet4Address);
    if (groups == nullptr) return JNI_FALSE;
    const jint count = f.at(95).length(groups);
    for (jint i = 0; i < count; ++i) {
      f.release_point({self, inet4Address, groups});
      auto ipSegment = static_cast<jstring>(f.at(95).aaload(groups, i));
      if (ipSegment == nullptr || f.at(96).call(ipSegment, String_length) == 0) return JNI_FALSE;
      jint iIpSegment = 0;
      const bool refused = f.guarded(
          NumberFormatException, [&] { iIpSegment = f.call(Integer_parseInt, ipSegment); },
          [&](jthrowable e) { f.release_point({self, inet4Address, groups, ipSegment, e}); });
      if (refused) return JNI_FALSE;
      f.release_point({self, inet4Address, groups, ipSegment});
      if (iIpSegment > kMaxIpv4Number) return JNI_FALSE;
      if (f.at(112).call(ipSegment, String_length) > 1 &&
          f.at(112).call(ipSegment, String_startsWith, klass.literal(ZERO)))
        return JNI_FALSE;
    }
    return JNI_TRUE;
  });
}

// public boolean isValidInet6Address(String inet6Address) {
//   String[] parts = inet6Address.split("/", -1);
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
//   if (containsCompressedZeroes && inet6Address.indexOf("::") != inet6Address.lastIndexOf("::")) return false;
//   if ((inet6Address.startsWith(":") && !inet6Address.startsWith("::"))
//       || (inet6Address.endsWith(":") && !inet6Address.endsWith("::"))) return false;
//   String[] octets = inet6Address.split(":");
//   if (containsCompressedZeroes) {
//     List<String> octetList = new ArrayList<>(Arrays.asList(octets));
//     if (inet6Address.endsWith("::")) octetList.add("");
//     else if (inet6Address.startsWith("::") && !octetList.isEmpty()) octetList.remove(0);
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
//       for (int k = 0; k < octet.length(); k++)      // digits 0-9, a-f, A-F only:
//         if (!isHexDigit(octet.charAt(k))) return false;  // parseInt takes signs and non-ASCII digits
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
  return instance_body<jboolean>(env, self, {inet6Address}, [&](Frame& f) -> jboolean {
    f.catches(NumberFormatException);
    jobjectArray parts = f.at(131).call(inet6Address, String_split_limit, klass.literal(SLASH), jint{-1});
    if (f.at(132).length(parts) > kMaxParts) return JNI_FALSE;
    if (f.at(135).length(parts) == kMaxParts) {
      f.release_point({self, inet6Address, parts});
      jobject prefix = f.at(136).aaload(parts, 1);
      if (!f.at(136).call(prefix, String_matches, klass.literal(PREFIX_PATTERN))) return JNI_FALSE;
      const jint bits = f.call(Integer_parseInt, f.at(137).aaload(parts, 1));
      if (static_cast<std::uint32_t>(bits) > kMaxPrefixLength) return JNI_FALSE;
    }

    f.release_point({self, inet6Address, parts});
    parts = f.at(146).call(f.at(146).aaload(parts, 0), String_split_limit, klass.literal(PERCENT), jint{-1});
    if (f.at(147).length(parts) > kMaxParts) return JNI_FALSE;
    if (f.at(149).length(parts) == kMaxParts) {
      f.release_point({self, inet6Address, parts});
      jobject zone = f.at(152).aaload(parts, 1);
      if (!f.at(152).call(zone, String_matches, klass.literal(ZONE_PATTERN))) return JNI_FALSE;
    }

    f.release_point({self, inet6Address, parts});
    inet6Address = static_cast<jstring>(f.at(156).aaload(parts, 0));
    const bool containsCompressedZeroes = f.at(157).call(inet6Address, String_contains, klass.literal(DOUBLE_COLON));
    if (containsCompressedZeroes && f.at(158).call(inet6Address, String_indexOf, klass.literal(DOUBLE_COLON)) !=
                                        f.at(158).call(inet6Address, String_lastIndexOf, klass.literal(DOUBLE_COLON)))
      return JNI_FALSE;
    if ((f.at(161).call(inet6Address, String_startsWith, klass.literal(COLON)) &&
         !f.at(161).call(inet6Address, String_startsWith, klass.literal(DOUBLE_COLON))) ||
        (f.at(161).call(inet6Address, String_endsWith, klass.literal(COLON)) &&
         !f.at(161).call(inet6Address, String_endsWith, klass.literal(DOUBLE_COLON))))
      return JNI_FALSE;

    f.release_point({self, inet6Address, parts});
    jobjectArray octets = f.at(165).call(inet6Address, String_split, klass.literal(COLON));
    if (containsCompressedZeroes) {
      jobject octetList = f.at(167).construct(ArrayList_init, f.call(Arrays_asList, octets));
      if (f.at(168).call(inet6Address, String_endsWith, klass.literal(DOUBLE_COLON))) {
        f.release_point({self, inet6Address, parts, octets, octetList});
        f.at(170).call(octetList, List_add, klass.literal(EMPTY));
      } else if (f.at(171).call(inet6Address, String_startsWith, klass.literal(DOUBLE_COLON)) &&
                 !f.at(171).call(octetList, List_isEmpty)) {
        f.release_point({self, inet6Address, parts, octets, octetList});
        f.at(172).call(octetList, List_remove, jint{0});
      }
      f.release_point({self, inet6Address, parts, octets, octetList});
      jobjectArray target = f.at(174).new_object_array(String, f.at(174).call(octetList, List_size));
      octets = f.at(174).cast<jobjectArray>(f.at(174).call(octetList, List_toArray, target), StringArray);
    }

    f.release_point({self, inet6Address, parts, octets});
    if (f.at(176).length(octets) > kMaxGroups) return JNI_FALSE;
    jint validOctets = 0;
    jint emptyOctets = 0;
    for (jint index = 0; index < f.at(181).length(octets); ++index) {
      f.release_point({self, inet6Address, parts, octets});
      auto octet = static_cast<jstring>(f.at(182).aaload(octets, index));
      if (f.at(183).call(octet, String_length) == 0) {
        if (++emptyOctets > 1) return JNI_FALSE;
      } else {
        emptyOctets = 0;
        if (index == f.at(191).length(octets) - 1 && f.at(191).call(octet, String_contains, klass.literal(DOT))) {
          if (!f.at(192).call(self, InetAddressValidator_isValidInet4Address, octet)) return JNI_FALSE;
          validOctets += kIpv4TailGroups;
          continue;
        }
        const jint digits = f.at(198).call(octet, String_length);
        if (digits > kMaxGroupDigits) return JNI_FALSE;
        for (jint k = 0; k < digits; ++k)
          if (!is_hex_digit(f.at(198).call(octet, String_charAt, k))) return JNI_FALSE;
        jint octetInt = 0;
        const bool refused = f.guarded(
            NumberFormatException, [&] { octetInt = f.call(Integer_parseInt_radix, octet, kGroupRadix); },
            [&](jthrowable e) { f.release_point({self, inet6Address, parts, octets, octet, e}); });
        if (refused) return JNI_FALSE;
        if (static_cast<std::uint32_t>(octetInt) > kMaxGroupValue) return JNI_FALSE;
      }
      ++validOctets;
    }
    if (validOctets > kMaxGroups || (validOctets < kMaxGroups && !containsCompressedZeroes)) return JNI_FALSE;
    return JNI_TRUE;
  });
}

const Native kNatives[] = {
    {"getInstance", "()Lorg/vornix/kelvari/validator/routines/InetAddressValidator;", getInstance},
    {"isValid", "(Ljava/lang/String;)Z", isValid},
    {"isValidInet4Address", "(Ljava/lang/String;)Z", isValidInet4Address},
    {"isValidInet6Address", "(Ljava/lang/String;)Z", isValidInet6Address},
    {"native0_special_clinit5", "()V", native0_special_clinit5},
};

}  // namespace

const ClassEntry InetAddressValidator_entry{klass, kNatives};

}  // namespace native0
