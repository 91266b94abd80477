// The validator classes and the members of them that the bodies reach,
// declared once for every file: a body of one class calling into another
// uses the same slot as that class's own bodies, so a class fill, a member
// identifier and the direct body found for it are shared. The JDK's own are
// in runtime/jdk.h.
#pragma once

#include <jni.h>

#include "runtime/jdk_types.h"
#include "runtime/translated_class.h"

namespace native0::validators {

// The validator classes' binary names, each written only here: the class's
// TranslatedClass (in its own file), its ClassRef and its reference type
// take it from here.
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

// The validators' reference types (see Instance).
using jurlvalidator = Instance<binary_names::UrlValidator>;
using jdomainvalidator = Instance<binary_names::DomainValidator>;
using jinetaddressvalidator = Instance<binary_names::InetAddressValidator>;
using jregexvalidator = Instance<binary_names::RegexValidator>;
using jarraytype = Instance<binary_names::ArrayType>;

// The library's own expressions that its Pattern and RegexValidator fields
// are declared with, each defined, with its native twin, beside the bodies
// of the class that compiles it.
extern FixedExpression UrlValidator_SCHEME;
extern FixedExpression UrlValidator_AUTHORITY;
extern FixedExpression UrlValidator_PATH;
extern FixedExpression UrlValidator_QUERY;
extern FixedExpression InetAddressValidator_IPV4;
extern FixedExpression DomainValidator_DOMAIN_NAME;
extern FixedExpression DomainValidator_HOST_NAME;


// DomainValidator$1: the switch map over ArrayType.
extern ClassRef DomainValidator_1;
extern StaticField<jintArray> DomainValidator_1_SwitchMap;

// DomainValidator$ArrayType
extern ClassRef ArrayType;
extern ClassRef ArrayTypeArray;
extern Constructor<jarraytype(jstring, jint)> ArrayType_init;
extern StaticMethod<jobjectArray()> ArrayType_values;
extern Method<jint(), jarraytype> ArrayType_ordinal;
extern StaticField<jobjectArray> ArrayType_VALUES;
extern Method<jobject(), jobjectArray> ArrayTypeArray_clone;
extern StaticField<jarraytype> ArrayType_GENERIC_PLUS;
extern StaticField<jarraytype> ArrayType_GENERIC_MINUS;
extern StaticField<jarraytype> ArrayType_COUNTRY_CODE_PLUS;
extern StaticField<jarraytype> ArrayType_COUNTRY_CODE_MINUS;
extern StaticField<jarraytype> ArrayType_GENERIC_RO;
extern StaticField<jarraytype> ArrayType_COUNTRY_CODE_RO;
extern StaticField<jarraytype> ArrayType_INFRASTRUCTURE_RO;
extern StaticField<jarraytype> ArrayType_LOCAL_RO;
extern StaticField<jarraytype> ArrayType_LOCAL_PLUS;
extern StaticField<jarraytype> ArrayType_LOCAL_MINUS;

// DomainValidator$IDNBUGHOLDER
extern ClassRef IDNBUGHOLDER;
extern StaticMethod<jboolean()> IDNBUGHOLDER_keepsTrailingDot;
extern StaticMethod<jboolean()> IDNBUGHOLDER_access300;
extern StaticField<jboolean> IDNBUGHOLDER_IDN_TOASCII_PRESERVES_TRAILING_DOTS;

// DomainValidator$LazyHolder
extern ClassRef LazyHolder;
extern StaticMethod<jdomainvalidator()> LazyHolder_access100;
extern StaticMethod<jdomainvalidator()> LazyHolder_access200;
extern StaticField<jdomainvalidator> LazyHolder_DOMAIN_VALIDATOR;
extern StaticField<jdomainvalidator> LazyHolder_DOMAIN_VALIDATOR_WITH_LOCAL;

// DomainValidator
extern ClassRef DomainValidator;
// new DomainValidator(allowLocal, items) and the synthetic one LazyHolder
// reaches the private constructor through.
extern Constructor<jdomainvalidator(jboolean, jobject)> DomainValidator_init_items;
extern Constructor<jdomainvalidator(jboolean, jobject)> DomainValidator_init_synthetic;
extern StaticField<jobjectArray> DomainValidator_EMPTY_STRING_ARRAY;
extern StaticField<jobjectArray> DomainValidator_INFRASTRUCTURE_TLDS;
extern StaticField<jobjectArray> DomainValidator_GENERIC_TLDS;
extern StaticField<jobjectArray> DomainValidator_COUNTRY_CODE_TLDS;
extern StaticField<jobjectArray> DomainValidator_LOCAL_TLDS;
extern StaticField<jboolean> DomainValidator_inUse;
extern StaticField<jobjectArray> DomainValidator_countryCodeTLDsPlus;
extern StaticField<jobjectArray> DomainValidator_genericTLDsPlus;
extern StaticField<jobjectArray> DomainValidator_countryCodeTLDsMinus;
extern StaticField<jobjectArray> DomainValidator_genericTLDsMinus;
extern StaticField<jobjectArray> DomainValidator_localTLDsMinus;
extern StaticField<jobjectArray> DomainValidator_localTLDsPlus;
extern Field<jboolean, jdomainvalidator> DomainValidator_allowLocal;
extern Field<Compiled<jregexvalidator>, jdomainvalidator> DomainValidator_domainRegex;
extern Field<Compiled<jregexvalidator>, jdomainvalidator> DomainValidator_hostnameRegex;
extern Field<jobjectArray, jdomainvalidator> DomainValidator_mycountryCodeTLDsMinus;
extern Field<jobjectArray, jdomainvalidator> DomainValidator_mycountryCodeTLDsPlus;
extern Field<jobjectArray, jdomainvalidator> DomainValidator_mygenericTLDsMinus;
extern Field<jobjectArray, jdomainvalidator> DomainValidator_mygenericTLDsPlus;
extern Field<jobjectArray, jdomainvalidator> DomainValidator_mylocalTLDsMinus;
extern Field<jobjectArray, jdomainvalidator> DomainValidator_mylocalTLDsPlus;
extern StaticMethod<jstring(jstring)> DomainValidator_unicodeToASCII;
extern StaticMethod<jboolean(jstring)> DomainValidator_isOnlyASCII;
extern StaticMethod<jboolean(jobjectArray, jstring)> DomainValidator_arrayContains;
extern Method<jboolean(jstring), jdomainvalidator> DomainValidator_isValid;
extern Method<jboolean(jstring), jdomainvalidator> DomainValidator_isValidTld;
extern Method<jboolean(jstring), jdomainvalidator> DomainValidator_isValidInfrastructureTld;
extern Method<jboolean(jstring), jdomainvalidator> DomainValidator_isValidGenericTld;
extern Method<jboolean(jstring), jdomainvalidator> DomainValidator_isValidCountryCodeTld;
extern Method<jboolean(jstring), jdomainvalidator> DomainValidator_isValidLocalTld;
extern PrivateMethod<jstring(jstring), jdomainvalidator> DomainValidator_chompLeadingDot;

// InetAddressValidator
extern ClassRef InetAddressValidator;
extern Constructor<jinetaddressvalidator()> InetAddressValidator_init;
extern StaticField<jinetaddressvalidator> InetAddressValidator_VALIDATOR;
extern Field<Compiled<jregexvalidator>, jinetaddressvalidator> InetAddressValidator_ipv4Validator;
extern StaticMethod<jinetaddressvalidator()> InetAddressValidator_getInstance;
extern Method<jboolean(jstring), jinetaddressvalidator> InetAddressValidator_isValidInet4Address;
extern Method<jboolean(jstring), jinetaddressvalidator> InetAddressValidator_isValidInet6Address;

// RegexValidator
extern ClassRef RegexValidator;
extern Field<jobjectArray, jregexvalidator> RegexValidator_patterns;
extern Method<jboolean(jstring), jregexvalidator> RegexValidator_isValid;
extern Method<jobjectArray(jstring), jregexvalidator> RegexValidator_match;

// UrlValidator
extern ClassRef UrlValidator;
extern Constructor<jurlvalidator()> UrlValidator_init;
extern Method<jboolean(jstring), jurlvalidator> UrlValidator_isValid;
extern StaticField<Compiled<jpattern>> UrlValidator_SCHEME_PATTERN;
extern StaticField<Compiled<jpattern>> UrlValidator_AUTHORITY_PATTERN;
extern StaticField<Compiled<jpattern>> UrlValidator_PATH_PATTERN;
extern StaticField<Compiled<jpattern>> UrlValidator_QUERY_PATTERN;
extern StaticField<jobjectArray> UrlValidator_DEFAULT_SCHEMES;
extern StaticField<jurlvalidator> UrlValidator_DEFAULT_URL_VALIDATOR;
extern Field<jlong, jurlvalidator> UrlValidator_options;
extern Field<jset, jurlvalidator> UrlValidator_allowedSchemes;
extern Field<jregexvalidator, jurlvalidator> UrlValidator_authorityValidator;
extern Field<jdomainvalidator, jurlvalidator> UrlValidator_domainValidator;
extern Method<jboolean(jstring), jurlvalidator> UrlValidator_isValidScheme;
extern Method<jboolean(jstring), jurlvalidator> UrlValidator_isValidAuthority;
extern Method<jboolean(jstring), jurlvalidator> UrlValidator_isValidPath;
extern Method<jboolean(jstring), jurlvalidator> UrlValidator_isValidQuery;
extern Method<jboolean(jstring), jurlvalidator> UrlValidator_isValidFragment;
extern Method<jint(jstring, jstring), jurlvalidator> UrlValidator_countToken;
extern PrivateMethod<jboolean(jlong), jurlvalidator> UrlValidator_isOff;

}  // namespace native0::validators
