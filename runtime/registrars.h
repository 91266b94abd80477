// The translated classes, by class number: each class's state and natives.
#pragma once

#include <jni.h>

#include <span>

#include "translated_class.h"

namespace native0 {

// Each entry's natives are a non-owning span, so the table it views must outlive the entry; klass
// is likewise a reference to state held elsewhere.
struct ClassEntry {
  TranslatedClass& klass;
  std::span<const Native> natives;
};

// The trailing number is the class's number among the translated classes; these extern
// declarations must each be defined exactly once.
extern const ClassEntry HelloWorldClient_entry;                // 0
extern const ClassEntry DomainValidator_1_entry;               // 1
extern const ClassEntry DomainValidator_ArrayType_entry;       // 2
extern const ClassEntry DomainValidator_IDNBUGHOLDER_entry;    // 3
extern const ClassEntry DomainValidator_LazyHolder_entry;      // 4
extern const ClassEntry DomainValidator_entry;                 // 5
extern const ClassEntry InetAddressValidator_entry;            // 6
extern const ClassEntry RegexValidator_entry;                  // 7
extern const ClassEntry UrlValidator_entry;                    // 8

}  // namespace native0
