/*
 * Binds each validator class, and each member its bodies reach, to a JNI handle whose type
 * descriptor is written out here as a string, built by joining the macro literals below. The class
 * references come first, and every member handle names the ClassRef it belongs to. Namespace-scope
 * objects in one file are constructed in definition order, so each ClassRef exists before the
 * handles built on it. Handles for regex-backed fields also take a FixedExpression from the
 * included header, which ties that field to a native matcher. The macros are undefined at the end,
 * so none of them reaches another file.
 */
#include "routines/validators.h"

namespace native0::validators {

// Package prefix in slash-separated internal form. It ends in a slash so adjacent literals join
// into full names: "L" PACKAGE "RegexValidator;" becomes
// Lorg/vornix/kelvari/validator/routines/RegexValidator;.
#define PACKAGE "org/vornix/kelvari/validator/routines/"
// A nested class is named with $ after its outer class. The leading L and the trailing semicolon
// make this an object descriptor that works on its own and also after a [ for arrays.
#define ARRAY_TYPE "L" PACKAGE "DomainValidator$ArrayType;"
#define DOMAIN_VALIDATOR "L" PACKAGE "DomainValidator;"
#define REGEX_VALIDATOR "L" PACKAGE "RegexValidator;"
#define STRING "Ljava/lang/String;"
#define STRING_ARRAY "[Ljava/lang/String;"
#define PATTERN "Ljava/util/regex/Pattern;"

ClassRef DomainValidator_1(binary_names::DomainValidator_1);
StaticField<jintArray> DomainValidator_1_SwitchMap(
    DomainValidator_1, "$SwitchMap$org$vornix$kelvari$validator$routines$DomainValidator$ArrayType", "[I");

ClassRef ArrayType(binary_names::ArrayType);
// The array class itself, so that clone is looked up on ArrayType[] rather than on ArrayType.
ClassRef ArrayTypeArray("[" ARRAY_TYPE);
// The descriptor expands to (Ljava/lang/String;I)V, meaning a String and an int, with the void
// return every constructor descriptor carries.
Constructor<jarraytype(jstring, jint)> ArrayType_init(ArrayType, "(" STRING "I)V");
StaticMethod<jobjectArray()> ArrayType_values(ArrayType, "values", "()[" ARRAY_TYPE);
Method<jint(), jarraytype> ArrayType_ordinal(ArrayType, "ordinal", "()I");
StaticField<jobjectArray> ArrayType_VALUES(ArrayType, "$VALUES", "[" ARRAY_TYPE);
// Looked up with the ()Ljava/lang/Object; descriptor, so the handle's result type is jobject
// rather than the array type.
Method<jobject(), jobjectArray> ArrayTypeArray_clone(ArrayTypeArray, "clone", "()Ljava/lang/Object;");
// The ten enum constants, each read by its name with the enum's own descriptor.
StaticField<jarraytype> ArrayType_GENERIC_PLUS(ArrayType, "GENERIC_PLUS", ARRAY_TYPE);
StaticField<jarraytype> ArrayType_GENERIC_MINUS(ArrayType, "GENERIC_MINUS", ARRAY_TYPE);
StaticField<jarraytype> ArrayType_COUNTRY_CODE_PLUS(ArrayType, "COUNTRY_CODE_PLUS", ARRAY_TYPE);
StaticField<jarraytype> ArrayType_COUNTRY_CODE_MINUS(ArrayType, "COUNTRY_CODE_MINUS", ARRAY_TYPE);
StaticField<jarraytype> ArrayType_GENERIC_RO(ArrayType, "GENERIC_RO", ARRAY_TYPE);
StaticField<jarraytype> ArrayType_COUNTRY_CODE_RO(ArrayType, "COUNTRY_CODE_RO", ARRAY_TYPE);
StaticField<jarraytype> ArrayType_INFRASTRUCTURE_RO(ArrayType, "INFRASTRUCTURE_RO", ARRAY_TYPE);
StaticField<jarraytype> ArrayType_LOCAL_RO(ArrayType, "LOCAL_RO", ARRAY_TYPE);
StaticField<jarraytype> ArrayType_LOCAL_PLUS(ArrayType, "LOCAL_PLUS", ARRAY_TYPE);
StaticField<jarraytype> ArrayType_LOCAL_MINUS(ArrayType, "LOCAL_MINUS", ARRAY_TYPE);

ClassRef IDNBUGHOLDER(binary_names::IDNBUGHOLDER);
StaticMethod<jboolean()> IDNBUGHOLDER_keepsTrailingDot(IDNBUGHOLDER, "keepsTrailingDot", "()Z");
// This method and keepsTrailingDot share the no-argument, boolean-returning descriptor ()Z, so
// only the name tells them apart.
StaticMethod<jboolean()> IDNBUGHOLDER_access300(IDNBUGHOLDER, "access$300", "()Z");
StaticField<jboolean> IDNBUGHOLDER_IDN_TOASCII_PRESERVES_TRAILING_DOTS(IDNBUGHOLDER,
                                                                        "IDN_TOASCII_PRESERVES_TRAILING_DOTS", "Z");

ClassRef LazyHolder(binary_names::LazyHolder);
// Both accessors return DomainValidator, the type of the two LazyHolder fields below them.
StaticMethod<jdomainvalidator()> LazyHolder_access100(LazyHolder, "access$100", "()" DOMAIN_VALIDATOR);
StaticMethod<jdomainvalidator()> LazyHolder_access200(LazyHolder, "access$200", "()" DOMAIN_VALIDATOR);
StaticField<jdomainvalidator> LazyHolder_DOMAIN_VALIDATOR(LazyHolder, "DOMAIN_VALIDATOR", DOMAIN_VALIDATOR);
StaticField<jdomainvalidator> LazyHolder_DOMAIN_VALIDATOR_WITH_LOCAL(LazyHolder, "DOMAIN_VALIDATOR_WITH_LOCAL",
                                                            DOMAIN_VALIDATOR);

ClassRef DomainValidator(binary_names::DomainValidator);
// Both constructors take a boolean first and differ only in the second parameter's type: List
// here, DomainValidator$1 below. The descriptor alone therefore decides which one is bound.
Constructor<jdomainvalidator(jboolean, jobject)> DomainValidator_init_items(DomainValidator, "(ZLjava/util/List;)V");
// The Z comes before the L that opens the object type, giving (ZL…DomainValidator$1;)V with the
// package path in between.
Constructor<jdomainvalidator(jboolean, jobject)> DomainValidator_init_synthetic(
    DomainValidator, "(ZL" PACKAGE "DomainValidator$1;)V");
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
Field<jboolean, jdomainvalidator> DomainValidator_allowLocal(DomainValidator, "allowLocal", "Z");
Field<Compiled<jregexvalidator>, jdomainvalidator> DomainValidator_domainRegex(
    DomainValidator, "domainRegex", REGEX_VALIDATOR, DomainValidator_DOMAIN_NAME);
// HOST_NAME takes a single label with an optional trailing dot, so "localhost" and "localhost."
// pass here even though DOMAIN_NAME refuses them.
Field<Compiled<jregexvalidator>, jdomainvalidator> DomainValidator_hostnameRegex(
    DomainValidator, "hostnameRegex", REGEX_VALIDATOR, DomainValidator_HOST_NAME);
Field<jobjectArray, jdomainvalidator> DomainValidator_mycountryCodeTLDsMinus(
    DomainValidator, "mycountryCodeTLDsMinus", STRING_ARRAY);
Field<jobjectArray, jdomainvalidator> DomainValidator_mycountryCodeTLDsPlus(
    DomainValidator, "mycountryCodeTLDsPlus", STRING_ARRAY);
Field<jobjectArray, jdomainvalidator> DomainValidator_mygenericTLDsMinus(
    DomainValidator, "mygenericTLDsMinus", STRING_ARRAY);
Field<jobjectArray, jdomainvalidator> DomainValidator_mygenericTLDsPlus(
    DomainValidator, "mygenericTLDsPlus", STRING_ARRAY);
Field<jobjectArray, jdomainvalidator> DomainValidator_mylocalTLDsMinus(
    DomainValidator, "mylocalTLDsMinus", STRING_ARRAY);
Field<jobjectArray, jdomainvalidator> DomainValidator_mylocalTLDsPlus(DomainValidator, "mylocalTLDsPlus", STRING_ARRAY);
StaticMethod<jstring(jstring)> DomainValidator_unicodeToASCII(DomainValidator, "unicodeToASCII",
                                                              "(" STRING ")" STRING);
StaticMethod<jboolean(jstring)> DomainValidator_isOnlyASCII(DomainValidator, "isOnlyASCII", "(" STRING ")Z");
// The two arguments are written back to back inside the parentheses, with no separator:
// ([Ljava/lang/String;Ljava/lang/String;)Z.
StaticMethod<jboolean(jobjectArray, jstring)> DomainValidator_arrayContains(DomainValidator, "arrayContains",
                                                                            "(" STRING_ARRAY STRING ")Z");
Method<jboolean(jstring), jdomainvalidator> DomainValidator_isValid(DomainValidator, "isValid", "(" STRING ")Z");
Method<jboolean(jstring), jdomainvalidator> DomainValidator_isValidTld(DomainValidator, "isValidTld", "(" STRING ")Z");
Method<jboolean(jstring), jdomainvalidator> DomainValidator_isValidInfrastructureTld(DomainValidator, "isValidInfrastructureTld",
                                                                   "(" STRING ")Z");
Method<jboolean(jstring), jdomainvalidator> DomainValidator_isValidGenericTld(
    DomainValidator, "isValidGenericTld", "(" STRING ")Z");
Method<jboolean(jstring), jdomainvalidator> DomainValidator_isValidCountryCodeTld(DomainValidator, "isValidCountryCodeTld",
                                                                "(" STRING ")Z");
Method<jboolean(jstring), jdomainvalidator> DomainValidator_isValidLocalTld(
    DomainValidator, "isValidLocalTld", "(" STRING ")Z");
PrivateMethod<jstring(jstring), jdomainvalidator> DomainValidator_chompLeadingDot(DomainValidator, "chompLeadingDot",
                                                                "(" STRING ")" STRING);

ClassRef InetAddressValidator(binary_names::InetAddressValidator);
Constructor<jinetaddressvalidator()> InetAddressValidator_init(InetAddressValidator, "()V");
// VALIDATOR has the class's own type, spelled out with the package prefix because no macro names
// InetAddressValidator.
StaticField<jinetaddressvalidator> InetAddressValidator_VALIDATOR(InetAddressValidator, "VALIDATOR",
                                                    "L" PACKAGE "InetAddressValidator;");
Field<Compiled<jregexvalidator>, jinetaddressvalidator> InetAddressValidator_ipv4Validator(
    InetAddressValidator, "ipv4Validator", REGEX_VALIDATOR, InetAddressValidator_IPV4);
StaticMethod<jinetaddressvalidator()> InetAddressValidator_getInstance(InetAddressValidator, "getInstance",
                                                         "()L" PACKAGE "InetAddressValidator;");
Method<jboolean(jstring), jinetaddressvalidator> InetAddressValidator_isValidInet4Address(InetAddressValidator, "isValidInet4Address",
                                                                   "(" STRING ")Z");
Method<jboolean(jstring), jinetaddressvalidator> InetAddressValidator_isValidInet6Address(InetAddressValidator, "isValidInet6Address",
                                                                   "(" STRING ")Z");

ClassRef RegexValidator(binary_names::RegexValidator);
// A Pattern array, so the descriptor is [ followed by PATTERN.
Field<jobjectArray, jregexvalidator> RegexValidator_patterns(RegexValidator, "patterns", "[" PATTERN);
Method<jboolean(jstring), jregexvalidator> RegexValidator_isValid(RegexValidator, "isValid", "(" STRING ")Z");
Method<jobjectArray(jstring), jregexvalidator> RegexValidator_match(
    RegexValidator, "match", "(" STRING ")" STRING_ARRAY);

ClassRef UrlValidator(binary_names::UrlValidator);
Constructor<jurlvalidator()> UrlValidator_init(UrlValidator, "()V");
Method<jboolean(jstring), jurlvalidator> UrlValidator_isValid(UrlValidator, "isValid", "(" STRING ")Z");
// Each of these static Pattern fields carries one of the four URL matchers. SCHEME, for example,
// accepts "http" and refuses "1http", whose first character is not a letter.
StaticField<Compiled<jpattern>> UrlValidator_SCHEME_PATTERN(
    UrlValidator, "SCHEME_PATTERN", PATTERN, UrlValidator_SCHEME);
StaticField<Compiled<jpattern>> UrlValidator_AUTHORITY_PATTERN(
    UrlValidator, "AUTHORITY_PATTERN", PATTERN, UrlValidator_AUTHORITY);
// PATH accepts the empty text, since its whole group is optional. Any other text needs a leading
// slash, and "/a b" fails on the space.
StaticField<Compiled<jpattern>> UrlValidator_PATH_PATTERN(UrlValidator, "PATH_PATTERN", PATTERN, UrlValidator_PATH);
// QUERY accepts any text, including the empty one, that holds none of the six whitespace
// characters \S excludes.
StaticField<Compiled<jpattern>> UrlValidator_QUERY_PATTERN(UrlValidator, "QUERY_PATTERN", PATTERN, UrlValidator_QUERY);
StaticField<jobjectArray> UrlValidator_DEFAULT_SCHEMES(UrlValidator, "DEFAULT_SCHEMES", STRING_ARRAY);
StaticField<jurlvalidator> UrlValidator_DEFAULT_URL_VALIDATOR(UrlValidator, "DEFAULT_URL_VALIDATOR",
                                                        "L" PACKAGE "UrlValidator;");
// options is a long (J), the same type that isOff takes below.
Field<jlong, jurlvalidator> UrlValidator_options(UrlValidator, "options", "J");
Field<jset, jurlvalidator> UrlValidator_allowedSchemes(UrlValidator, "allowedSchemes", "Ljava/util/Set;");
// A plain RegexValidator handle with no matcher attached, unlike the Compiled fields of
// DomainValidator and InetAddressValidator.
Field<jregexvalidator, jurlvalidator> UrlValidator_authorityValidator(
    UrlValidator, "authorityValidator", REGEX_VALIDATOR);
Field<jdomainvalidator, jurlvalidator> UrlValidator_domainValidator(UrlValidator, "domainValidator", DOMAIN_VALIDATOR);
Method<jboolean(jstring), jurlvalidator> UrlValidator_isValidScheme(UrlValidator, "isValidScheme", "(" STRING ")Z");
Method<jboolean(jstring), jurlvalidator> UrlValidator_isValidAuthority(
    UrlValidator, "isValidAuthority", "(" STRING ")Z");
Method<jboolean(jstring), jurlvalidator> UrlValidator_isValidPath(UrlValidator, "isValidPath", "(" STRING ")Z");
Method<jboolean(jstring), jurlvalidator> UrlValidator_isValidQuery(UrlValidator, "isValidQuery", "(" STRING ")Z");
Method<jboolean(jstring), jurlvalidator> UrlValidator_isValidFragment(UrlValidator, "isValidFragment", "(" STRING ")Z");
// Two Strings in and an int out: (Ljava/lang/String;Ljava/lang/String;)I.
Method<jint(jstring, jstring), jurlvalidator> UrlValidator_countToken(
    UrlValidator, "countToken", "(" STRING STRING ")I");
// Bound as a PrivateMethod, unlike the other UrlValidator methods here. Its J parameter matches
// the type of options.
PrivateMethod<jboolean(jlong), jurlvalidator> UrlValidator_isOff(UrlValidator, "isOff", "(J)Z");

#undef PACKAGE
#undef ARRAY_TYPE
#undef DOMAIN_VALIDATOR
#undef REGEX_VALIDATOR
#undef STRING
#undef STRING_ARRAY
#undef PATTERN

}  // namespace native0::validators
