// The validator classes and the members of them that the bodies reach,
// declared once for every file: a body of one class calling into another
// uses the same slot as that class's own bodies, so a class fill, a member
// identifier and the direct body found for it are shared. The JDK's own are
// in runtime/jdk.h.
#pragma once

#include <jni.h>

#include "runtime/translated_class.h"

namespace native0::validators {

// DomainValidator$1: the switch map over ArrayType.
extern ClassRef DomainValidator_1;
extern StaticField<jintArray> DomainValidator_1_SwitchMap;

// DomainValidator$ArrayType
extern ClassRef ArrayType;
extern ClassRef ArrayTypeArray;
extern Constructor<jstring, jint> ArrayType_init;
extern StaticMethod<jobjectArray()> ArrayType_values;
extern Method<jint()> ArrayType_ordinal;
extern StaticField<jobjectArray> ArrayType_VALUES;
extern Method<jobject()> ArrayTypeArray_clone;
extern StaticField<jobject> ArrayType_GENERIC_PLUS;
extern StaticField<jobject> ArrayType_GENERIC_MINUS;
extern StaticField<jobject> ArrayType_COUNTRY_CODE_PLUS;
extern StaticField<jobject> ArrayType_COUNTRY_CODE_MINUS;
extern StaticField<jobject> ArrayType_GENERIC_RO;
extern StaticField<jobject> ArrayType_COUNTRY_CODE_RO;
extern StaticField<jobject> ArrayType_INFRASTRUCTURE_RO;
extern StaticField<jobject> ArrayType_LOCAL_RO;
extern StaticField<jobject> ArrayType_LOCAL_PLUS;
extern StaticField<jobject> ArrayType_LOCAL_MINUS;

// DomainValidator$IDNBUGHOLDER
extern ClassRef IDNBUGHOLDER;
extern StaticMethod<jboolean()> IDNBUGHOLDER_keepsTrailingDot;
extern StaticMethod<jboolean()> IDNBUGHOLDER_access300;
extern StaticField<jboolean> IDNBUGHOLDER_IDN_TOASCII_PRESERVES_TRAILING_DOTS;

// DomainValidator$LazyHolder
extern ClassRef LazyHolder;
extern StaticMethod<jobject()> LazyHolder_access100;
extern StaticMethod<jobject()> LazyHolder_access200;
extern StaticField<jobject> LazyHolder_DOMAIN_VALIDATOR;
extern StaticField<jobject> LazyHolder_DOMAIN_VALIDATOR_WITH_LOCAL;

// DomainValidator
extern ClassRef DomainValidator;
// new DomainValidator(allowLocal, items) and the synthetic one LazyHolder
// reaches the private constructor through.
extern Constructor<jboolean, jobject> DomainValidator_init_items;
extern Constructor<jboolean, jobject> DomainValidator_init_synthetic;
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
extern Field<jboolean> DomainValidator_allowLocal;
extern Field<jobject> DomainValidator_domainRegex;
extern Field<jobject> DomainValidator_hostnameRegex;
extern Field<jobjectArray> DomainValidator_mycountryCodeTLDsMinus;
extern Field<jobjectArray> DomainValidator_mycountryCodeTLDsPlus;
extern Field<jobjectArray> DomainValidator_mygenericTLDsMinus;
extern Field<jobjectArray> DomainValidator_mygenericTLDsPlus;
extern Field<jobjectArray> DomainValidator_mylocalTLDsMinus;
extern Field<jobjectArray> DomainValidator_mylocalTLDsPlus;
extern StaticMethod<jstring(jstring)> DomainValidator_unicodeToASCII;
extern StaticMethod<jboolean(jstring)> DomainValidator_isOnlyASCII;
extern StaticMethod<jboolean(jobjectArray, jstring)> DomainValidator_arrayContains;
extern Method<jboolean(jstring)> DomainValidator_isValid;
extern Method<jboolean(jstring)> DomainValidator_isValidTld;
extern Method<jboolean(jstring)> DomainValidator_isValidInfrastructureTld;
extern Method<jboolean(jstring)> DomainValidator_isValidGenericTld;
extern Method<jboolean(jstring)> DomainValidator_isValidCountryCodeTld;
extern Method<jboolean(jstring)> DomainValidator_isValidLocalTld;
extern PrivateMethod<jstring(jstring)> DomainValidator_chompLeadingDot;

// InetAddressValidator
extern ClassRef InetAddressValidator;
extern Constructor<> InetAddressValidator_init;
extern StaticField<jobject> InetAddressValidator_VALIDATOR;
extern Field<jobject> InetAddressValidator_ipv4Validator;
extern StaticMethod<jobject()> InetAddressValidator_getInstance;
extern Method<jboolean(jstring)> InetAddressValidator_isValidInet4Address;
extern Method<jboolean(jstring)> InetAddressValidator_isValidInet6Address;

// RegexValidator
extern ClassRef RegexValidator;
extern Field<jobjectArray> RegexValidator_patterns;
extern Method<jboolean(jstring)> RegexValidator_isValid;
extern Method<jobjectArray(jstring)> RegexValidator_match;

// UrlValidator
extern ClassRef UrlValidator;
extern Constructor<> UrlValidator_init;
extern StaticField<jobject> UrlValidator_SCHEME_PATTERN;
extern StaticField<jobject> UrlValidator_AUTHORITY_PATTERN;
extern StaticField<jobject> UrlValidator_PATH_PATTERN;
extern StaticField<jobject> UrlValidator_QUERY_PATTERN;
extern StaticField<jobjectArray> UrlValidator_DEFAULT_SCHEMES;
extern StaticField<jobject> UrlValidator_DEFAULT_URL_VALIDATOR;
extern Field<jlong> UrlValidator_options;
extern Field<jobject> UrlValidator_allowedSchemes;
extern Field<jobject> UrlValidator_authorityValidator;
extern Field<jobject> UrlValidator_domainValidator;
extern Method<jboolean(jstring)> UrlValidator_isValidScheme;
extern Method<jboolean(jstring)> UrlValidator_isValidAuthority;
extern Method<jboolean(jstring)> UrlValidator_isValidPath;
extern Method<jboolean(jstring)> UrlValidator_isValidQuery;
extern Method<jboolean(jstring)> UrlValidator_isValidFragment;
extern Method<jint(jstring, jstring)> UrlValidator_countToken;
extern PrivateMethod<jboolean(jlong)> UrlValidator_isOff;

}  // namespace native0::validators
