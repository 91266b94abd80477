// The translated classes, the validator classes and the members of them that
// the bodies reach, each declared once, in one line, for every file: a body of
// one class calling into another uses the same slot as that class's own
// bodies, so a class fill, a member identifier and the direct body found for
// it are shared. Each member's descriptor is derived from its C++ type. The
// JDK's own are in runtime/jdk.h.
#pragma once

#include <jni.h>

#include <algorithm>
#include <string_view>

#include "runtime/char_scan.h"
#include "runtime/fixed_expression.h"
#include "runtime/signature.h"
#include "runtime/translated_class.h"

namespace native0::validators {

// The validator classes' binary names, each written only here: the class's
// TranslatedClass, its ClassRef and its reference type take it from here.
namespace binary_names {
inline constexpr char DomainValidator_1[] = "org.vornix.kelvari.validator.routines.DomainValidator$1";
inline constexpr char ArrayType[] = "org.vornix.kelvari.validator.routines.DomainValidator$ArrayType";
inline constexpr char IDNBUGHOLDER[] = "org.vornix.kelvari.validator.routines.DomainValidator$IDNBUGHOLDER";
inline constexpr char LazyHolder[] = "org.vornix.kelvari.validator.routines.DomainValidator$LazyHolder";
inline constexpr char DomainValidator[] = "org.vornix.kelvari.validator.routines.DomainValidator";
inline constexpr char InetAddressValidator[] = "org.vornix.kelvari.validator.routines.InetAddressValidator";
inline constexpr char RegexValidator[] = "org.vornix.kelvari.validator.routines.RegexValidator";
inline constexpr char UrlValidator[] = "org.vornix.kelvari.validator.routines.UrlValidator";
}  // namespace binary_names

// The registry: the nine translated classes, each with the number the Java
// side registers it under. Registration reads kInClassNumbers, which does
// not compile unless it lists each number once, in order.
namespace translated {
inline NumberedClass<0> HelloWorldClient{"HelloWorldClient"};
inline NumberedClass<1> DomainValidator_1{binary_names::DomainValidator_1};
inline NumberedClass<2> ArrayType{binary_names::ArrayType};
inline NumberedClass<3> IDNBUGHOLDER{binary_names::IDNBUGHOLDER};
inline NumberedClass<4> LazyHolder{binary_names::LazyHolder};
inline NumberedClass<5> DomainValidator{binary_names::DomainValidator};
inline NumberedClass<6> InetAddressValidator{binary_names::InetAddressValidator};
inline NumberedClass<7> RegexValidator{binary_names::RegexValidator};
inline NumberedClass<8> UrlValidator{binary_names::UrlValidator};
inline constexpr auto kInClassNumbers = in_class_numbers(HelloWorldClient, DomainValidator_1, ArrayType, IDNBUGHOLDER,
                                                         LazyHolder, DomainValidator, InetAddressValidator,
                                                         RegexValidator, UrlValidator);
}  // namespace translated

// The validators' reference types (see Instance).
using jurlvalidator = Instance<binary_names::UrlValidator>;
using jdomainvalidator = Instance<binary_names::DomainValidator>;
using jdomainvalidator_1 = Instance<binary_names::DomainValidator_1>;
using jinetaddressvalidator = Instance<binary_names::InetAddressValidator>;
using jregexvalidator = Instance<binary_names::RegexValidator>;
using jarraytype = Instance<binary_names::ArrayType>;

// The library's own expressions that its Pattern and RegexValidator fields
// are declared with, each beside its field with its native matcher, which
// decides as Matcher.matches() does for the whole text. Without flags
// \p{Alpha}, \p{Alnum}, \d, \w and \S are the ASCII classes; matches() takes
// the whole text, so $ is its end.
namespace matchers {
using char_scan::ascii_alnum;
using char_scan::ascii_letter;
using char_scan::ascii_digit;
}  // namespace matchers

// DomainValidator$1: the switch map over ArrayType.
inline ClassRef DomainValidator_1{translated::DomainValidator_1};
inline StaticField<jintArray> DomainValidator_1_SwitchMap{
    DomainValidator_1, "$SwitchMap$org$vornix$kelvari$validator$routines$DomainValidator$ArrayType"};

// DomainValidator$ArrayType
inline ClassRef ArrayType{translated::ArrayType};
inline ClassRef ArrayTypeArray{class_of<ObjectArray<jarraytype>>};
inline Constructor<jarraytype(jstring, jint)> ArrayType_init{ArrayType};
inline StaticMethod<ObjectArray<jarraytype>()> ArrayType_values{ArrayType, "values"};
inline Method<jint(), jarraytype> ArrayType_ordinal{ArrayType, "ordinal"};
inline StaticField<ObjectArray<jarraytype>> ArrayType_VALUES{ArrayType, "$VALUES"};
inline Method<jobject(), jobjectArray> ArrayTypeArray_clone{ArrayTypeArray, "clone"};
inline StaticField<jarraytype> ArrayType_GENERIC_PLUS{ArrayType, "GENERIC_PLUS"};
inline StaticField<jarraytype> ArrayType_GENERIC_MINUS{ArrayType, "GENERIC_MINUS"};
inline StaticField<jarraytype> ArrayType_COUNTRY_CODE_PLUS{ArrayType, "COUNTRY_CODE_PLUS"};
inline StaticField<jarraytype> ArrayType_COUNTRY_CODE_MINUS{ArrayType, "COUNTRY_CODE_MINUS"};
inline StaticField<jarraytype> ArrayType_GENERIC_RO{ArrayType, "GENERIC_RO"};
inline StaticField<jarraytype> ArrayType_COUNTRY_CODE_RO{ArrayType, "COUNTRY_CODE_RO"};
inline StaticField<jarraytype> ArrayType_INFRASTRUCTURE_RO{ArrayType, "INFRASTRUCTURE_RO"};
inline StaticField<jarraytype> ArrayType_LOCAL_RO{ArrayType, "LOCAL_RO"};
inline StaticField<jarraytype> ArrayType_LOCAL_PLUS{ArrayType, "LOCAL_PLUS"};
inline StaticField<jarraytype> ArrayType_LOCAL_MINUS{ArrayType, "LOCAL_MINUS"};

// DomainValidator$IDNBUGHOLDER
inline ClassRef IDNBUGHOLDER{translated::IDNBUGHOLDER};
inline StaticMethod<jboolean()> IDNBUGHOLDER_keepsTrailingDot{IDNBUGHOLDER, "keepsTrailingDot"};
inline StaticMethod<jboolean()> IDNBUGHOLDER_access300{IDNBUGHOLDER, "access$300"};
inline StaticField<jboolean> IDNBUGHOLDER_IDN_TOASCII_PRESERVES_TRAILING_DOTS{IDNBUGHOLDER, "IDN_TOASCII_PRESERVES_TRAILING_DOTS"};

// DomainValidator$LazyHolder
inline ClassRef LazyHolder{translated::LazyHolder};
inline StaticMethod<jdomainvalidator()> LazyHolder_access100{LazyHolder, "access$100"};
inline StaticMethod<jdomainvalidator()> LazyHolder_access200{LazyHolder, "access$200"};
inline StaticField<jdomainvalidator> LazyHolder_DOMAIN_VALIDATOR{LazyHolder, "DOMAIN_VALIDATOR"};
inline StaticField<jdomainvalidator> LazyHolder_DOMAIN_VALIDATOR_WITH_LOCAL{LazyHolder, "DOMAIN_VALIDATOR_WITH_LOCAL"};

// DomainValidator
inline ClassRef DomainValidator{translated::DomainValidator};
// new DomainValidator(allowLocal, items), and the synthetic constructor
// LazyHolder reaches the private one through.
inline Constructor<jdomainvalidator(jboolean, jlist)> DomainValidator_init_items{DomainValidator};
inline Constructor<jdomainvalidator(jboolean, jdomainvalidator_1)> DomainValidator_init_synthetic{DomainValidator};
inline StaticField<jstringArray> DomainValidator_EMPTY_STRING_ARRAY{DomainValidator, "EMPTY_STRING_ARRAY"};
inline StaticField<jstringArray> DomainValidator_INFRASTRUCTURE_TLDS{DomainValidator, "INFRASTRUCTURE_TLDS"};
inline StaticField<jstringArray> DomainValidator_GENERIC_TLDS{DomainValidator, "GENERIC_TLDS"};
inline StaticField<jstringArray> DomainValidator_COUNTRY_CODE_TLDS{DomainValidator, "COUNTRY_CODE_TLDS"};
inline StaticField<jstringArray> DomainValidator_LOCAL_TLDS{DomainValidator, "LOCAL_TLDS"};
inline StaticField<jboolean> DomainValidator_inUse{DomainValidator, "inUse"};
inline StaticField<jstringArray> DomainValidator_countryCodeTLDsPlus{DomainValidator, "countryCodeTLDsPlus"};
inline StaticField<jstringArray> DomainValidator_genericTLDsPlus{DomainValidator, "genericTLDsPlus"};
inline StaticField<jstringArray> DomainValidator_countryCodeTLDsMinus{DomainValidator, "countryCodeTLDsMinus"};
inline StaticField<jstringArray> DomainValidator_genericTLDsMinus{DomainValidator, "genericTLDsMinus"};
inline StaticField<jstringArray> DomainValidator_localTLDsMinus{DomainValidator, "localTLDsMinus"};
inline StaticField<jstringArray> DomainValidator_localTLDsPlus{DomainValidator, "localTLDsPlus"};
inline Field<jboolean, jdomainvalidator> DomainValidator_allowLocal{DomainValidator, "allowLocal"};
// The expressions of domainRegex and hostnameRegex as the Java constructors
// compile them.
namespace matchers {
#define LABEL "[A-Za-z0-9](?:[A-Za-z0-9-]{0,61}[A-Za-z0-9])?"
#define TOP_LABEL "[A-Za-z](?:[A-Za-z0-9-]{0,61}[A-Za-z0-9])?"
inline constexpr char kDomainNameRegex[] = "^(?:" LABEL "\\.)+(" TOP_LABEL ")\\.?$";
inline constexpr char kHostNameRegex[] = "^" LABEL "\\.?$";
#undef LABEL
#undef TOP_LABEL

// LABEL, or TOP_LABEL when `top`: 1 to 63 letters, digits and hyphens, no
// hyphen first or last; TOP_LABEL begins with a letter.
inline bool is_label(std::u16string_view label, bool top) {
  if (label.empty() || label.size() > 63) return false;
  if (!(top ? ascii_letter(label.front()) : ascii_alnum(label.front())) || !ascii_alnum(label.back())) return false;
  return std::all_of(label.begin(), label.end(), [](char16_t c) { return ascii_alnum(c) || c == u'-'; });
}

// The text without one trailing dot (\.?$). A label holds no dot, so where
// the text ends in one, only \.? can have taken it.
inline std::u16string_view without_trailing_dot(std::u16string_view text) {
  return !text.empty() && text.back() == u'.' ? text.substr(0, text.size() - 1) : text;
}
}  // namespace matchers

// The two shared DomainValidators of LazyHolder (local names refused and
// allowed) each hold a pattern of each of its expressions: both are remembered.
inline constexpr int kSharedDomainValidators = 2;

// Two or more labels: every one but the last a LABEL followed by a dot, the
// last a TOP_LABEL (group 1).
inline FixedExpression DomainValidator_DOMAIN_NAME{matchers::kDomainNameRegex, 1, [](std::u16string_view text,
                                                                                     std::u16string_view* groups) {
  using namespace matchers;
  const std::u16string_view name = without_trailing_dot(text);
  const std::size_t last_dot = name.rfind(u'.');
  if (last_dot == std::u16string_view::npos || !is_label(name.substr(last_dot + 1), true)) return false;
  for (std::size_t begin = 0; begin <= last_dot;) {
    const std::size_t dot = name.find(u'.', begin);
    if (!is_label(name.substr(begin, dot - begin), false)) return false;
    begin = dot + 1;
  }
  groups[0] = name.substr(last_dot + 1);
  return true;
}, kSharedDomainValidators};
inline FixedExpression DomainValidator_HOST_NAME{matchers::kHostNameRegex, 0, [](std::u16string_view text,
                                                                                 std::u16string_view*) {
  return matchers::is_label(matchers::without_trailing_dot(text), false);
}, kSharedDomainValidators};
inline Field<Compiled<jregexvalidator>, jdomainvalidator> DomainValidator_domainRegex{DomainValidator, "domainRegex", DomainValidator_DOMAIN_NAME};
inline Field<Compiled<jregexvalidator>, jdomainvalidator> DomainValidator_hostnameRegex{DomainValidator, "hostnameRegex", DomainValidator_HOST_NAME};
inline Field<jstringArray, jdomainvalidator> DomainValidator_mycountryCodeTLDsMinus{DomainValidator, "mycountryCodeTLDsMinus"};
inline Field<jstringArray, jdomainvalidator> DomainValidator_mycountryCodeTLDsPlus{DomainValidator, "mycountryCodeTLDsPlus"};
inline Field<jstringArray, jdomainvalidator> DomainValidator_mygenericTLDsMinus{DomainValidator, "mygenericTLDsMinus"};
inline Field<jstringArray, jdomainvalidator> DomainValidator_mygenericTLDsPlus{DomainValidator, "mygenericTLDsPlus"};
inline Field<jstringArray, jdomainvalidator> DomainValidator_mylocalTLDsMinus{DomainValidator, "mylocalTLDsMinus"};
inline Field<jstringArray, jdomainvalidator> DomainValidator_mylocalTLDsPlus{DomainValidator, "mylocalTLDsPlus"};
inline StaticMethod<jstring(jstring)> DomainValidator_unicodeToASCII{DomainValidator, "unicodeToASCII"};
inline StaticMethod<jboolean(jstring)> DomainValidator_isOnlyASCII{DomainValidator, "isOnlyASCII"};
inline StaticMethod<jboolean(jstringArray, jstring)> DomainValidator_arrayContains{DomainValidator, "arrayContains"};
inline Method<jboolean(jstring), jdomainvalidator> DomainValidator_isValid{DomainValidator, "isValid"};
inline Method<jboolean(jstring), jdomainvalidator> DomainValidator_isValidTld{DomainValidator, "isValidTld"};
inline Method<jboolean(jstring), jdomainvalidator> DomainValidator_isValidInfrastructureTld{DomainValidator, "isValidInfrastructureTld"};
inline Method<jboolean(jstring), jdomainvalidator> DomainValidator_isValidGenericTld{DomainValidator, "isValidGenericTld"};
inline Method<jboolean(jstring), jdomainvalidator> DomainValidator_isValidCountryCodeTld{DomainValidator, "isValidCountryCodeTld"};
inline Method<jboolean(jstring), jdomainvalidator> DomainValidator_isValidLocalTld{DomainValidator, "isValidLocalTld"};
inline PrivateMethod<jstring(jstring), jdomainvalidator> DomainValidator_chompLeadingDot{DomainValidator, "chompLeadingDot"};

// InetAddressValidator
inline ClassRef InetAddressValidator{translated::InetAddressValidator};
inline Constructor<jinetaddressvalidator()> InetAddressValidator_init{InetAddressValidator};
inline StaticField<jinetaddressvalidator> InetAddressValidator_VALIDATOR{InetAddressValidator, "VALIDATOR"};
// The expression of ipv4Validator as the Java constructor compiles it: four
// groups of one to three digits, joined by dots.
inline FixedExpression InetAddressValidator_IPV4{R"re(^(\d{1,3})\.(\d{1,3})\.(\d{1,3})\.(\d{1,3})$)re", 4,
                                                 [](std::u16string_view text, std::u16string_view* groups) {
                                                   for (int group = 0; group < 4; ++group) {
                                                     std::size_t digits = 0;
                                                     while (digits < text.size() && matchers::ascii_digit(text[digits])) ++digits;
                                                     if (digits < 1 || digits > 3) return false;
                                                     groups[group] = text.substr(0, digits);
                                                     text.remove_prefix(digits);
                                                     if (group < 3) {
                                                       if (text.empty() || text.front() != u'.') return false;
                                                       text.remove_prefix(1);
                                                     }
                                                   }
                                                   return text.empty();
                                                 }};
inline Field<Compiled<jregexvalidator>, jinetaddressvalidator> InetAddressValidator_ipv4Validator{InetAddressValidator, "ipv4Validator", InetAddressValidator_IPV4};
inline StaticMethod<jinetaddressvalidator()> InetAddressValidator_getInstance{InetAddressValidator, "getInstance"};
inline Method<jboolean(jstring), jinetaddressvalidator> InetAddressValidator_isValidInet4Address{InetAddressValidator, "isValidInet4Address"};
inline Method<jboolean(jstring), jinetaddressvalidator> InetAddressValidator_isValidInet6Address{InetAddressValidator, "isValidInet6Address"};

// RegexValidator
inline ClassRef RegexValidator{translated::RegexValidator};
inline Field<ObjectArray<jpattern>, jregexvalidator> RegexValidator_patterns{RegexValidator, "patterns"};
inline Method<jboolean(jstring), jregexvalidator> RegexValidator_isValid{RegexValidator, "isValid"};
inline Method<jstringArray(jstring), jregexvalidator> RegexValidator_match{RegexValidator, "match"};

// UrlValidator
inline ClassRef UrlValidator{translated::UrlValidator};
inline Constructor<jurlvalidator()> UrlValidator_init{UrlValidator};
inline Method<jboolean(jstring), jurlvalidator> UrlValidator_isValid{UrlValidator, "isValid"};
// The expressions of the four Pattern fields, as the static initialiser
// compiles them from its literals.
namespace matchers {
inline bool ipv6_char(char16_t c) { return ascii_alnum(c) ? (c <= u'9' || (c | 0x20) <= u'f') : c == u':' || c == u'.'; }
inline bool user_char(char16_t c) {
  constexpr std::u16string_view kPunctuation = u"_~!$&'()*+,;=";
  return ascii_alnum(c) || (c >= u'%' && c <= u'.') || kPunctuation.find(c) != std::u16string_view::npos;
}
inline bool host_char(char16_t c) { return ascii_alnum(c) || c == u'-' || c == u'.'; }
}  // namespace matchers

inline FixedExpression UrlValidator_SCHEME{R"re(^\p{Alpha}[\p{Alnum}\+\-\.]*)re", 0, [](std::u16string_view text,
                                                                                 std::u16string_view*) {
  return !text.empty() && matchers::ascii_letter(text[0]) && std::all_of(text.begin() + 1, text.end(), [](char16_t c) {
           return matchers::ascii_alnum(c) || c == u'+' || c == u'-' || c == u'.';
         });
}};
// Its groups: 1 a bracketed IPv6 address, 2 the host (after any user
// information), 3 the port, 4 the rest. Nothing in it takes a line
// terminator, and (.*)? takes any other rest, so a text without one always
// matches and one with one never does; each part is then the longest run of
// its class, as the greedy engine leaves it.
inline FixedExpression UrlValidator_AUTHORITY{
    R"re((?:\[([0-9a-fA-F:.]+)\]|(?:(?:[a-zA-Z0-9%-._~!$&'()*+,;=]+(?::[a-zA-Z0-9%-._~!$&'()*+,;=]*)?@)?([\p{Alnum}\-\.]*)))(?::(\d*))?(.*)?)re",
    4, [](std::u16string_view text, std::u16string_view* groups) {
      using namespace matchers;
      if (text.find_first_of(u"\n\r\u0085\u2028\u2029") != std::u16string_view::npos) return false;
      const auto run = [&](std::size_t from, auto in_class) {
        std::size_t to = from;
        while (to < text.size() && in_class(text[to])) ++to;
        return to;
      };
      std::size_t at = 0;
      const std::size_t address_end = text.starts_with(u'[') ? run(1, ipv6_char) : 0;
      if (address_end > 1 && address_end < text.size() && text[address_end] == u']') {
        groups[0] = text.substr(1, address_end - 1);
        groups[1] = {};
        at = address_end + 1;
      } else {
        // [user[:password]@]host
        std::size_t user_end = run(0, user_char);
        if (user_end > 0 && user_end < text.size() && text[user_end] == u':') user_end = run(user_end + 1, user_char);
        if (user_end > 0 && user_end < text.size() && text[user_end] == u'@') at = user_end + 1;
        const std::size_t host_end = run(at, host_char);
        groups[0] = {};
        groups[1] = text.substr(at, host_end - at);
        at = host_end;
      }
      groups[2] = {};
      if (at < text.size() && text[at] == u':') {
        const std::size_t port_end = run(at + 1, ascii_digit);
        groups[2] = text.substr(at + 1, port_end - at - 1);
        at = port_end;
      }
      groups[3] = text.substr(at);
      return true;
    }};
inline FixedExpression UrlValidator_PATH{R"re(^(/[-\w:@&?=+,.!/~*'%$_;\(\)]*)?$)re", 0, [](std::u16string_view text,
                                                                                  std::u16string_view*) {
  constexpr std::u16string_view kPunctuation = u"-:@&?=+,.!/~*'%$_;()";
  return text.empty() || (text[0] == u'/' && std::all_of(text.begin() + 1, text.end(), [&](char16_t c) {
                            return matchers::ascii_alnum(c) || kPunctuation.find(c) != std::u16string_view::npos;
                          }));
}};
inline FixedExpression UrlValidator_QUERY{R"re(^(\S*)$)re", 0, [](std::u16string_view text, std::u16string_view*) {
  return text.find_first_of(u" \t\n\x0B\f\r") == std::u16string_view::npos;
}};
inline StaticField<Compiled<jpattern>> UrlValidator_SCHEME_PATTERN{UrlValidator, "SCHEME_PATTERN", UrlValidator_SCHEME};
inline StaticField<Compiled<jpattern>> UrlValidator_AUTHORITY_PATTERN{UrlValidator, "AUTHORITY_PATTERN", UrlValidator_AUTHORITY};
inline StaticField<Compiled<jpattern>> UrlValidator_PATH_PATTERN{UrlValidator, "PATH_PATTERN", UrlValidator_PATH};
inline StaticField<Compiled<jpattern>> UrlValidator_QUERY_PATTERN{UrlValidator, "QUERY_PATTERN", UrlValidator_QUERY};
inline StaticField<jstringArray> UrlValidator_DEFAULT_SCHEMES{UrlValidator, "DEFAULT_SCHEMES"};
inline StaticField<jurlvalidator> UrlValidator_DEFAULT_URL_VALIDATOR{UrlValidator, "DEFAULT_URL_VALIDATOR"};
inline Field<jlong, jurlvalidator> UrlValidator_options{UrlValidator, "options"};
inline Field<jset, jurlvalidator> UrlValidator_allowedSchemes{UrlValidator, "allowedSchemes"};
inline Field<jregexvalidator, jurlvalidator> UrlValidator_authorityValidator{UrlValidator, "authorityValidator"};
inline Field<jdomainvalidator, jurlvalidator> UrlValidator_domainValidator{UrlValidator, "domainValidator"};
inline Method<jboolean(jstring), jurlvalidator> UrlValidator_isValidScheme{UrlValidator, "isValidScheme"};
inline Method<jboolean(jstring), jurlvalidator> UrlValidator_isValidAuthority{UrlValidator, "isValidAuthority"};
inline Method<jboolean(jstring), jurlvalidator> UrlValidator_isValidPath{UrlValidator, "isValidPath"};
inline Method<jboolean(jstring), jurlvalidator> UrlValidator_isValidQuery{UrlValidator, "isValidQuery"};
inline Method<jboolean(jstring), jurlvalidator> UrlValidator_isValidFragment{UrlValidator, "isValidFragment"};
inline Method<jint(jstring, jstring), jurlvalidator> UrlValidator_countToken{UrlValidator, "countToken"};
inline PrivateMethod<jboolean(jlong), jurlvalidator> UrlValidator_isOff{UrlValidator, "isOff"};

}  // namespace native0::validators
