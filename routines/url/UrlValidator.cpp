// UrlValidator: lets java.net.URI split a URL, then judges scheme,
// authority, path, query and fragment under three option bits.
#include <algorithm>
#include <string_view>

#include "routines/validators.h"
#include "runtime/body.h"
#include "runtime/char_scan.h"
#include "runtime/fixed_expression.h"
#include "runtime/jdk.h"

namespace native0::url_validator {

namespace {
using namespace jdk;
using namespace validators;
TranslatedClass& klass = translated::UrlValidator;

// ---- interned literals ----------------------------------------------------
Literal EMPTY(klass, "");
Literal COLON(klass, ":");
Literal HTTP(klass, "http");
Literal AUTHORITY_REGEX(klass, UrlValidator_AUTHORITY.text());
Literal PATH_REGEX(klass, UrlValidator_PATH.text());
Literal SCHEME_REGEX(klass, UrlValidator_SCHEME.text());
Literal QUERY_REGEX(klass, UrlValidator_QUERY.text());
Literal HTTPS(klass, "https");
Literal FILE(klass, "file");
Literal FTP(klass, "ftp");
Literal DOUBLE_SLASH(klass, "//");
Literal CLIMB(klass, "/..");
Literal LOCALHOST(klass, "localhost");
Literal CLIMB_PREFIX(klass, "/../");
Literal EMPTY_TOKEN(klass, "token must not be empty");

// Option bits of `options`.
constexpr jlong SCHEMES_UNCHECKED = 1;
constexpr jlong DOUBLE_SLASHES_ALLOWED = 2;
constexpr jlong FRAGMENTS_FORBIDDEN = 4;

// ---- bodies ---------------------------------------------------------------

// public static UrlValidator getInstance() {
//   return DEFAULT_URL_VALIDATOR;
// }
jurlvalidator JNICALL getInstance(JNIEnv* env, jclass clazz) {
  return native_body<jurlvalidator>(env, [&](BodyContext& f) { return f.get(UrlValidator_DEFAULT_URL_VALIDATOR); });
}

// public boolean isValid(String value) {
//   if (value == null) return false;
//   URI uri;
//   try {
//     uri = new URI(value);                                                                    // 306
//   } catch (URISyntaxException e) {
//     return false;
//   } catch (NumberFormatException e) {
//     return false;
//   }
//   String scheme = uri.getScheme();                                                           // 312
//   if (!isValidScheme(scheme)) return false;                                                  // 313
//   String authority = uri.getRawAuthority();                                                  // 317
//   if ("file".equals(scheme) && (authority == null || "".equals(authority))) return true;     // 318
//   if ("file".equals(scheme) && authority != null && authority.contains(":")) return false;   // 320
//   if (!isValidAuthority(authority)) return false;                                            // 324
//   if (!isValidPath(uri.getRawPath())) return false;                                          // 329
//   if (!isValidQuery(uri.getRawQuery())) return false;                                        // 333
//   if (!isValidFragment(uri.getRawFragment())) return false;                                  // 337
//   return true;
// }
jboolean JNICALL isValid(JNIEnv* env, jurlvalidator self, jstring value) {
  return native_body<jboolean>(env, self, [&](BodyContext& f) -> jboolean {
    f.catches(URISyntaxException);
    f.catches(NumberFormatException);
    if (value == nullptr) return false;
    Local<juri> uri;
    bool syntax_error = false;
    // The URI parser throws NumberFormatException for some malformed
    // addresses; a malformed URL is refused, never thrown.
    const bool number_error = f.guarded(
        NumberFormatException,
        [&] {
          syntax_error = f.guarded(
              URISyntaxException, [&] { uri = f.at(306).construct(URI_init, value); });
        });
    if (syntax_error || number_error) return false;
    Local<jstring> scheme = f.at(312).call(uri, URI_getScheme);
    if (!f.at(313).call(self, UrlValidator_isValidScheme, scheme)) return false;
    Local<jstring> authority = f.at(317).call(uri, URI_getRawAuthority);
    if (f.at(318).call(FILE, String_equals, scheme) &&
        (authority == nullptr || f.at(318).call(EMPTY, String_equals, authority)))
      return true;
    if (f.at(320).call(FILE, String_equals, scheme) && authority != nullptr &&
        f.at(320).call(authority, String_contains, COLON))
      return false;
    if (!f.at(324).call(self, UrlValidator_isValidAuthority, authority)) return false;
    if (!f.at(329).call(self, UrlValidator_isValidPath, f.at(329).call(uri, URI_getRawPath))) return false;
    if (!f.at(333).call(self, UrlValidator_isValidQuery, f.at(333).call(uri, URI_getRawQuery))) return false;
    if (!f.at(337).call(self, UrlValidator_isValidFragment, f.at(337).call(uri, URI_getRawFragment))) return false;
    return true;
  });
}

// protected boolean isValidScheme(String scheme) {
//   if (scheme == null) return false;
//   if (!SCHEME_PATTERN.matcher(scheme).matches()) return false;   // 358
//   if (isOff(SCHEMES_UNCHECKED)                                   // 362
//       && !allowedSchemes.contains(scheme.toLowerCase(Locale.ENGLISH))) return false;
//   return true;
// }
jboolean JNICALL isValidScheme(JNIEnv* env, jurlvalidator self, jstring scheme) {
  return native_body<jboolean>(env, self, [&](BodyContext& f) -> jboolean {
    if (scheme == nullptr) return false;
    if (!f.at(358).call(f.at(358).call(f.get(UrlValidator_SCHEME_PATTERN), Pattern_matcher, scheme), Matcher_matches))
      return false;
    if (f.at(362).call(self, UrlValidator_isOff, SCHEMES_UNCHECKED)) {
      Local<jset> schemes = f.at(362).get(self, UrlValidator_allowedSchemes);
      Local<jstring> lower = f.at(362).call(scheme, String_toLowerCase, f.get(Locale_ENGLISH));
      if (!f.at(362).call(schemes, Set_contains, lower)) return false;
    }
    return true;
  });
}

// protected boolean isValidAuthority(String authority) {
//   if (authority == null) return false;
//   if (authorityValidator != null && authorityValidator.isValid(authority)) return true;   // 385
//   String authorityASCII = DomainValidator.unicodeToASCII(authority);                      // 390
//   Matcher authorityMatcher = AUTHORITY_PATTERN.matcher(authorityASCII);                   // 391
//   if (!authorityMatcher.matches()) return false;                                          // 392
//   String ipv6 = authorityMatcher.group(1);                                                // 397
//   if (ipv6 != null) {
//     InetAddressValidator inetAddressValidator = InetAddressValidator.getInstance();       // 399
//     if (!inetAddressValidator.isValidInet6Address(ipv6)) return false;                    // 400
//   } else {
//     String hostLocation = authorityMatcher.group(2);                                      // 404
//     if (!domainValidator.isValid(hostLocation)) {                                         // 407
//       InetAddressValidator inetAddressValidator = InetAddressValidator.getInstance();     // 409
//       if (!inetAddressValidator.isValidInet4Address(hostLocation)) return false;          // 410
//     }
//   }
//   String port = authorityMatcher.group(3);                                                // 415
//   if (port != null && port.length() > 0) {                                                // 416
//     try {
//       int iPort = Integer.parseInt(port);                                                 // 422
//       if (iPort < 0 || iPort > 65535) return false;
//     } catch (NumberFormatException nfe) {
//       return false;
//     }
//   }
//   String extra = authorityMatcher.group(4);                                               // 428
//   if (extra != null && extra.trim().length() > 0) return false;                           // 429
//   return true;
// }
jboolean JNICALL isValidAuthority(JNIEnv* env, jurlvalidator self, jstring authority) {
  return native_body<jboolean>(env, self, [&](BodyContext& f) -> jboolean {
    f.catches(NumberFormatException);
    if (authority == nullptr) return false;
    if (f.at(385).get(self, UrlValidator_authorityValidator) != nullptr &&
        f.at(385).call(f.at(385).get(self, UrlValidator_authorityValidator), RegexValidator_isValid, authority))
      return true;
    Local<jstring> ascii = f.at(390).call(DomainValidator_unicodeToASCII, authority);
    Matching authorityMatcher = f.at(391).call(f.get(UrlValidator_AUTHORITY_PATTERN), Pattern_matcher, ascii);
    if (!f.at(392).call(authorityMatcher, Matcher_matches)) return false;
    Local<jstring> ipv6 = f.at(397).call(authorityMatcher, Matcher_group, 1);
    if (ipv6 != nullptr) {
      Local<jinetaddressvalidator> inet = f.at(399).call(InetAddressValidator_getInstance);
      if (!f.at(400).call(inet, InetAddressValidator_isValidInet6Address, ipv6)) return false;
    } else {
      Local<jstring> host = f.at(404).call(authorityMatcher, Matcher_group, 2);
      if (!f.at(407).call(f.at(407).get(self, UrlValidator_domainValidator), DomainValidator_isValid, host)) {
        Local<jinetaddressvalidator> inet = f.at(409).call(InetAddressValidator_getInstance);
        if (!f.at(410).call(inet, InetAddressValidator_isValidInet4Address, host)) return false;
      }
    }
    // Bracketed addresses get the same port check as host names.
    Local<jstring> port = f.at(415).call(authorityMatcher, Matcher_group, 3);
    if (port != nullptr && f.at(416).call(port, String_length) > 0) {
      bool out_of_range = false;
      const bool not_a_number = f.guarded(
          NumberFormatException,
          [&] {
            const jint number = f.at(422).call(Integer_parseInt, port);
            out_of_range = number < 0 || number > 65535;
          });
      if (not_a_number || out_of_range) return false;
    }
    Local<jstring> extra = f.at(428).call(authorityMatcher, Matcher_group, 4);
    if (extra != nullptr && f.at(429).call(f.at(429).call(extra, String_trim), String_length) > 0) return false;
    return true;
  });
}

// protected boolean isValidPath(String path) {
//   if (path == null) return false;
//   if (!PATH_PATTERN.matcher(path).matches()) return false;              // 446
//   try {
//     URI uri = new URI(null, "localhost", path, null);                   // 452
//     String norm = uri.normalize().getPath();                            // 453
//     if (norm.startsWith("/../") || norm.equals("/..")) return false;    // 454
//   } catch (URISyntaxException e) {
//     return false;
//   }
//   int slash2Count = countToken("//", path);                             // 462
//   if (isOff(DOUBLE_SLASHES_ALLOWED) && slash2Count > 0) return false;   // 463
//   return true;
// }
jboolean JNICALL isValidPath(JNIEnv* env, jurlvalidator self, jstring path) {
  return native_body<jboolean>(env, self, [&](BodyContext& f) -> jboolean {
    f.catches(URISyntaxException);
    if (path == nullptr) return false;
    if (!f.at(446).call(f.at(446).call(f.get(UrlValidator_PATH_PATTERN), Pattern_matcher, path), Matcher_matches))
      return false;
    bool climbs = false;
    const bool syntax_error = f.guarded(
        URISyntaxException,
        [&] {
          // A host, so that a path starting with "//" stays a path.
          Local<juri> uri = f.at(452).construct(URI_init_parts, nullptr, LOCALHOST, path, nullptr);
          Local<jstring> norm = f.at(453).call(f.at(453).call(uri, URI_normalize), URI_getPath);
          climbs = f.at(454).call(norm, String_startsWith, CLIMB_PREFIX) ||
                   f.at(454).call(norm, String_equals, CLIMB);
        });
    if (syntax_error || climbs) return false;
    const jint slash2_count = f.at(462).call(self, UrlValidator_countToken, DOUBLE_SLASH, path);
    if (f.at(463).call(self, UrlValidator_isOff, DOUBLE_SLASHES_ALLOWED) && slash2_count > 0) return false;
    return true;
  });
}

// protected boolean isValidQuery(String query) {
//   if (query == null) return true;
//   return QUERY_PATTERN.matcher(query).matches();   // 480
// }
jboolean JNICALL isValidQuery(JNIEnv* env, jurlvalidator self, jstring query) {
  return native_body<jboolean>(env, self, [&](BodyContext& f) -> jboolean {
    if (query == nullptr) return true;
    return f.at(480).call(f.at(480).call(f.get(UrlValidator_QUERY_PATTERN), Pattern_matcher, query), Matcher_matches);
  });
}

// protected boolean isValidFragment(String fragment) {
//   if (fragment == null) return true;
//   return isOff(FRAGMENTS_FORBIDDEN);   // 493
// }
jboolean JNICALL isValidFragment(JNIEnv* env, jurlvalidator self, jstring fragment) {
  return native_body<jboolean>(env, self, [&](BodyContext& f) -> jboolean {
    if (fragment == nullptr) return true;
    return f.at(493).call(self, UrlValidator_isOff, FRAGMENTS_FORBIDDEN);
  });
}

// protected int countToken(String token, String target) {
//   if ("".equals(token)) throw new IllegalArgumentException("token must not be empty");   // 502
//   int tokenIndex = 0;
//   int count = 0;
//   while (tokenIndex != -1) {
//     tokenIndex = target.indexOf(token, tokenIndex);                                      // 506
//     if (tokenIndex > -1) {
//       tokenIndex++;
//       count++;
//     }
//   }
//   return count;
// }
jint JNICALL countToken(JNIEnv* env, jurlvalidator self, jstring token, jstring target) {
  return native_body<jint>(env, self, [&](BodyContext& f) -> jint {
    // An empty token matches at every index, so the loop below would never end.
    if (f.at(502).call(EMPTY, String_equals, token))
      f.at(502).athrow(f.at(502).construct(IllegalArgumentException_init, EMPTY_TOKEN));
    jint token_index = 0;
    jint count = 0;
    while (token_index != -1) {
      token_index = f.at(506).call(target, String_indexOf_from, token, token_index);
      if (token_index > -1) {
        ++token_index;
        ++count;
      }
    }
    return count;
  });
}

// private boolean isOn(long flag) {
//   return (options & flag) > 0;   // 524
// }
jboolean JNICALL isOn(JNIEnv* env, jurlvalidator self, jlong flag) {
  return native_body<jboolean>(
      env, self, [&](BodyContext& f) -> jboolean { return (f.at(524).get(self, UrlValidator_options) & flag) > 0; });
}

// private static boolean isOn(long flag, long options) {
//   return (options & flag) > 0;
// }
jboolean JNICALL isOn_static(JNIEnv* env, jclass clazz, jlong flag, jlong options_word) {
  return native_body<jboolean>(env, [&](BodyContext&) -> jboolean { return (options_word & flag) > 0; });
}

// private boolean isOff(long flag) {
//   return (options & flag) == 0;   // 549
// }
jboolean JNICALL isOff(JNIEnv* env, jurlvalidator self, jlong flag) {
  return native_body<jboolean>(
      env, self, [&](BodyContext& f) -> jboolean { return (f.at(549).get(self, UrlValidator_options) & flag) == 0; });
}

// static {
//   SCHEME_PATTERN = Pattern.compile(SCHEME_REGEX);            // 166
//   AUTHORITY_PATTERN = Pattern.compile(AUTHORITY_REGEX);      // 167
//   PATH_PATTERN = Pattern.compile(PATH_REGEX);                // 168
//   QUERY_PATTERN = Pattern.compile(QUERY_REGEX);              // 169
//   DEFAULT_SCHEMES = new String[] {"http", "https", "ftp"};   // 170
//   DEFAULT_URL_VALIDATOR = new UrlValidator();                // 175
// }
void JNICALL native0_special_clinit18(JNIEnv* env, jclass clazz) {
  static_initialiser(env, klass, [&](BodyContext& f) {
    f.set(UrlValidator_SCHEME_PATTERN, f.at(166).call(Pattern_compile, SCHEME_REGEX));
    f.set(UrlValidator_AUTHORITY_PATTERN, f.at(167).call(Pattern_compile, AUTHORITY_REGEX));
    f.set(UrlValidator_PATH_PATTERN, f.at(168).call(Pattern_compile, PATH_REGEX));
    f.set(UrlValidator_QUERY_PATTERN, f.at(169).call(Pattern_compile, QUERY_REGEX));
    Local<jobjectArray> schemes = f.at(170).new_object_array(String, 3);
    f.at(170).aastore(schemes, 0, HTTP);
    f.at(170).aastore(schemes, 1, HTTPS);
    f.at(170).aastore(schemes, 2, FTP);
    f.set(UrlValidator_DEFAULT_SCHEMES, schemes);
    f.set(UrlValidator_DEFAULT_URL_VALIDATOR, f.at(175).construct(UrlValidator_init));
  });
}

const Native kNatives[] = {
    {"getInstance", getInstance},
    {"isValid", isValid},
    {"isValidScheme", isValidScheme},
    {"isValidAuthority", isValidAuthority},
    {"isValidPath", isValidPath},
    {"isValidQuery", isValidQuery},
    {"isValidFragment", isValidFragment},
    {"countToken", countToken},
    {"isOn", isOn},
    {"isOn", isOn_static},
    {"isOff", isOff},
    {"native0_special_clinit18", native0_special_clinit18},
};

NativesTable natives(klass, kNatives);

}  // namespace

}  // namespace native0::url_validator
