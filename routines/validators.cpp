#include "routines/validators.h"

namespace native0::validators {

#define PACKAGE "org/vornix/kelvari/validator/routines/"
#define ARRAY_TYPE "L" PACKAGE "DomainValidator$ArrayType;"
#define DOMAIN_VALIDATOR "L" PACKAGE "DomainValidator;"
#define REGEX_VALIDATOR "L" PACKAGE "RegexValidator;"
#define STRING "Ljava/lang/String;"
#define STRING_ARRAY "[Ljava/lang/String;"
#define PATTERN "Ljava/util/regex/Pattern;"

ClassRef DomainValidator_1("org.vornix.kelvari.validator.routines.DomainValidator$1");
StaticField<jintArray> DomainValidator_1_SwitchMap(
    DomainValidator_1, "$SwitchMap$org$vornix$kelvari$validator$routines$DomainValidator$ArrayType", "[I");

ClassRef ArrayType("org.vornix.kelvari.validator.routines.DomainValidator$ArrayType");
ClassRef ArrayTypeArray("[" ARRAY_TYPE);
Constructor<jstring, jint> ArrayType_init(ArrayType, "(" STRING "I)V");
StaticMethod<jobjectArray()> ArrayType_values(ArrayType, "values", "()[" ARRAY_TYPE);
Method<jint()> ArrayType_ordinal(ArrayType, "ordinal", "()I");
StaticField<jobjectArray> ArrayType_VALUES(ArrayType, "$VALUES", "[" ARRAY_TYPE);
Method<jobject()> ArrayTypeArray_clone(ArrayTypeArray, "clone", "()Ljava/lang/Object;");
StaticField<jobject> ArrayType_GENERIC_PLUS(ArrayType, "GENERIC_PLUS", ARRAY_TYPE);
StaticField<jobject> ArrayType_GENERIC_MINUS(ArrayType, "GENERIC_MINUS", ARRAY_TYPE);
StaticField<jobject> ArrayType_COUNTRY_CODE_PLUS(ArrayType, "COUNTRY_CODE_PLUS", ARRAY_TYPE);
StaticField<jobject> ArrayType_COUNTRY_CODE_MINUS(ArrayType, "COUNTRY_CODE_MINUS", ARRAY_TYPE);
StaticField<jobject> ArrayType_GENERIC_RO(ArrayType, "GENERIC_RO", ARRAY_TYPE);
StaticField<jobject> ArrayType_COUNTRY_CODE_RO(ArrayType, "COUNTRY_CODE_RO", ARRAY_TYPE);
StaticField<jobject> ArrayType_INFRASTRUCTURE_RO(ArrayType, "INFRASTRUCTURE_RO", ARRAY_TYPE);
StaticField<jobject> ArrayType_LOCAL_RO(ArrayType, "LOCAL_RO", ARRAY_TYPE);
StaticField<jobject> ArrayType_LOCAL_PLUS(ArrayType, "LOCAL_PLUS", ARRAY_TYPE);
StaticField<jobject> ArrayType_LOCAL_MINUS(ArrayType, "LOCAL_MINUS", ARRAY_TYPE);

ClassRef IDNBUGHOLDER("org.vornix.kelvari.validator.routines.DomainValidator$IDNBUGHOLDER");
StaticMethod<jboolean()> IDNBUGHOLDER_keepsTrailingDot(IDNBUGHOLDER, "keepsTrailingDot", "()Z");
StaticMethod<jboolean()> IDNBUGHOLDER_access300(IDNBUGHOLDER, "access$300", "()Z");
StaticField<jboolean> IDNBUGHOLDER_IDN_TOASCII_PRESERVES_TRAILING_DOTS(IDNBUGHOLDER,
                                                                        "IDN_TOASCII_PRESERVES_TRAILING_DOTS", "Z");

ClassRef LazyHolder("org.vornix.kelvari.validator.routines.DomainValidator$LazyHolder");
StaticMethod<jobject()> LazyHolder_access100(LazyHolder, "access$100", "()" DOMAIN_VALIDATOR);
StaticMethod<jobject()> LazyHolder_access200(LazyHolder, "access$200", "()" DOMAIN_VALIDATOR);
StaticField<jobject> LazyHolder_DOMAIN_VALIDATOR(LazyHolder, "DOMAIN_VALIDATOR", DOMAIN_VALIDATOR);
StaticField<jobject> LazyHolder_DOMAIN_VALIDATOR_WITH_LOCAL(LazyHolder, "DOMAIN_VALIDATOR_WITH_LOCAL",
                                                            DOMAIN_VALIDATOR);

ClassRef DomainValidator("org.vornix.kelvari.validator.routines.DomainValidator");
Constructor<jboolean, jobject> DomainValidator_init_items(DomainValidator, "(ZLjava/util/List;)V");
Constructor<jboolean, jobject> DomainValidator_init_synthetic(DomainValidator, "(ZL" PACKAGE "DomainValidator$1;)V");
StaticField<jobjectArray> DomainValidator_EMPTY_STRING_ARRAY(DomainValidator, "EMPTY_STRING_ARRAY", STRING_ARRAY);
StaticField<jobjectArray> DomainValidator_INFRASTRUCTURE_TLDS(DomainValidator, "INFRASTRUCTURE_TLDS", STRING_ARRAY);
StaticField<jobjectArray> DomainValidator_GENERIC_TLDS(DomainValidator, "GENERIC_TLDS", STRING_ARRAY);
StaticField<jobjectArray> DomainValidator_COUNTRY_CODE_TLDS(DomainValidator, "COUNTRY_CODE_TLDS", STRING_ARRAY);
StaticField<jobjectArray> DomainValidator_LOCAL_TLDS(DomainValidator, "LOCAL_TLDS", STRING_ARRAY);
StaticField<jboolean> DomainValidator_inUse(DomainValidator, "inUse", "Z");
StaticField<jobjectArray> DomainValidator_countryCodeTLDsPlus(DomainValidator, "countryCodeTLDsPlus", STRING_ARRAY);
StaticField<jobjectArray> DomainValidator_genericTLDsPlus(DomainValidator, "genericTLDsPlus", STRING_ARRAY);
StaticField<jobjectArray> DomainValidator_countryCodeTLDsMinus(DomainValidator, "countryCodeTLDsMinus", STRING_ARRAY);
StaticField<jobjectArray> DomainValidator_genericTLDsMinus(DomainValidator, "genericTLDsMinus", STRING_ARRAY);
StaticField<jobjectArray> DomainValidator_localTLDsMinus(DomainValidator, "localTLDsMinus", STRING_ARRAY);
StaticField<jobjectArray> DomainValidator_localTLDsPlus(DomainValidator, "localTLDsPlus", STRING_ARRAY);
Field<jboolean> DomainValidator_allowLocal(DomainValidator, "allowLocal", "Z");
Field<jobject> DomainValidator_domainRegex(DomainValidator, "domainRegex", REGEX_VALIDATOR);
Field<jobject> DomainValidator_hostnameRegex(DomainValidator, "hostnameRegex", REGEX_VALIDATOR);
Field<jobjectArray> DomainValidator_mycountryCodeTLDsMinus(DomainValidator, "mycountryCodeTLDsMinus", STRING_ARRAY);
Field<jobjectArray> DomainValidator_mycountryCodeTLDsPlus(DomainValidator, "mycountryCodeTLDsPlus", STRING_ARRAY);
Field<jobjectArray> DomainValidator_mygenericTLDsMinus(DomainValidator, "mygenericTLDsMinus", STRING_ARRAY);
Field<jobjectArray> DomainValidator_mygenericTLDsPlus(DomainValidator, "mygenericTLDsPlus", STRING_ARRAY);
Field<jobjectArray> DomainValidator_mylocalTLDsMinus(DomainValidator, "mylocalTLDsMinus", STRING_ARRAY);
Field<jobjectArray> DomainValidator_mylocalTLDsPlus(DomainValidator, "mylocalTLDsPlus", STRING_ARRAY);
StaticMethod<jstring(jstring)> DomainValidator_unicodeToASCII(DomainValidator, "unicodeToASCII",
                                                              "(" STRING ")" STRING);
StaticMethod<jboolean(jstring)> DomainValidator_isOnlyASCII(DomainValidator, "isOnlyASCII", "(" STRING ")Z");
StaticMethod<jboolean(jobjectArray, jstring)> DomainValidator_arrayContains(DomainValidator, "arrayContains",
                                                                            "(" STRING_ARRAY STRING ")Z");
Method<jboolean(jstring)> DomainValidator_isValid(DomainValidator, "isValid", "(" STRING ")Z");
Method<jboolean(jstring)> DomainValidator_isValidTld(DomainValidator, "isValidTld", "(" STRING ")Z");
Method<jboolean(jstring)> DomainValidator_isValidInfrastructureTld(DomainValidator, "isValidInfrastructureTld",
                                                                   "(" STRING ")Z");
Method<jboolean(jstring)> DomainValidator_isValidGenericTld(DomainValidator, "isValidGenericTld", "(" STRING ")Z");
Method<jboolean(jstring)> DomainValidator_isValidCountryCodeTld(DomainValidator, "isValidCountryCodeTld",
                                                                "(" STRING ")Z");
Method<jboolean(jstring)> DomainValidator_isValidLocalTld(DomainValidator, "isValidLocalTld", "(" STRING ")Z");
PrivateMethod<jstring(jstring)> DomainValidator_chompLeadingDot(DomainValidator, "chompLeadingDot",
                                                                "(" STRING ")" STRING);

ClassRef InetAddressValidator("org.vornix.kelvari.validator.routines.InetAddressValidator");
Constructor<> InetAddressValidator_init(InetAddressValidator, "()V");
StaticField<jobject> InetAddressValidator_VALIDATOR(InetAddressValidator, "VALIDATOR",
                                                    "L" PACKAGE "InetAddressValidator;");
Field<jobject> InetAddressValidator_ipv4Validator(InetAddressValidator, "ipv4Validator", REGEX_VALIDATOR);
StaticMethod<jobject()> InetAddressValidator_getInstance(InetAddressValidator, "getInstance",
                                                         "()L" PACKAGE "InetAddressValidator;");
Method<jboolean(jstring)> InetAddressValidator_isValidInet4Address(InetAddressValidator, "isValidInet4Address",
                                                                   "(" STRING ")Z");
Method<jboolean(jstring)> InetAddressValidator_isValidInet6Address(InetAddressValidator, "isValidInet6Address",
                                                                   "(" STRING ")Z");

ClassRef RegexValidator("org.vornix.kelvari.validator.routines.RegexValidator");
Field<jobjectArray> RegexValidator_patterns(RegexValidator, "patterns", "[" PATTERN);
Method<jboolean(jstring)> RegexValidator_isValid(RegexValidator, "isValid", "(" STRING ")Z");
Method<jobjectArray(jstring)> RegexValidator_match(RegexValidator, "match", "(" STRING ")" STRING_ARRAY);

ClassRef UrlValidator("org.vornix.kelvari.validator.routines.UrlValidator");
Constructor<> UrlValidator_init(UrlValidator, "()V");
StaticField<jobject> UrlValidator_SCHEME_PATTERN(UrlValidator, "SCHEME_PATTERN", PATTERN);
StaticField<jobject> UrlValidator_AUTHORITY_PATTERN(UrlValidator, "AUTHORITY_PATTERN", PATTERN);
StaticField<jobject> UrlValidator_PATH_PATTERN(UrlValidator, "PATH_PATTERN", PATTERN);
StaticField<jobject> UrlValidator_QUERY_PATTERN(UrlValidator, "QUERY_PATTERN", PATTERN);
StaticField<jobjectArray> UrlValidator_DEFAULT_SCHEMES(UrlValidator, "DEFAULT_SCHEMES", STRING_ARRAY);
StaticField<jobject> UrlValidator_DEFAULT_URL_VALIDATOR(UrlValidator, "DEFAULT_URL_VALIDATOR",
                                                        "L" PACKAGE "UrlValidator;");
Field<jlong> UrlValidator_options(UrlValidator, "options", "J");
Field<jobject> UrlValidator_allowedSchemes(UrlValidator, "allowedSchemes", "Ljava/util/Set;");
Field<jobject> UrlValidator_authorityValidator(UrlValidator, "authorityValidator", REGEX_VALIDATOR);
Field<jobject> UrlValidator_domainValidator(UrlValidator, "domainValidator", DOMAIN_VALIDATOR);
Method<jboolean(jstring)> UrlValidator_isValidScheme(UrlValidator, "isValidScheme", "(" STRING ")Z");
Method<jboolean(jstring)> UrlValidator_isValidAuthority(UrlValidator, "isValidAuthority", "(" STRING ")Z");
Method<jboolean(jstring)> UrlValidator_isValidPath(UrlValidator, "isValidPath", "(" STRING ")Z");
Method<jboolean(jstring)> UrlValidator_isValidQuery(UrlValidator, "isValidQuery", "(" STRING ")Z");
Method<jboolean(jstring)> UrlValidator_isValidFragment(UrlValidator, "isValidFragment", "(" STRING ")Z");
Method<jint(jstring, jstring)> UrlValidator_countToken(UrlValidator, "countToken", "(" STRING STRING ")I");
PrivateMethod<jboolean(jlong)> UrlValidator_isOff(UrlValidator, "isOff", "(J)Z");

#undef PACKAGE
#undef ARRAY_TYPE
#undef DOMAIN_VALIDATOR
#undef REGEX_VALIDATOR
#undef STRING
#undef STRING_ARRAY
#undef PATTERN

}  // namespace native0::validators
