// The translated classes, the validator classes and the members of them that
// the bodies reach, each declared once, in one line, for every file: a body of
// one class calling into another uses the same slot as that class's own
// bodies, so a class fill, a member identifier and the direct body found for
// it are shared. Each member's descriptor is derived from its C++ type. The
// JDK's own are in runtime/jdk.h.
#pragma once

#include <jni.h>

#include "runtime/jdk_types.h"
#include "runtime/translated_classes.h"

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
