#include "jdk.h"

#include <atomic>

namespace native0::jdk::fast {
namespace {

// A security manager may refuse a property or a sample: then the calls.
ClassRef SecurityException("java.lang.SecurityException");

// The platform's feature release (17 of "17", "17.0.15" or "17-ea"), or 0
// where it cannot be told.
int feature_release(JNIEnv* env) {
  static std::atomic<int> known{0};  // the release, or -1 where it cannot be told
  BodyContext f(env);
  const int release = decide_once(f, known, {&SecurityException}, -1, [](BodyContext& f) {
    int release = 0;
    Local<jstring> version = f.at(0).call(System_getProperty, f.new_string(u"java.version"));
    if (version != nullptr) {
      const StringChars text = f.chars(version);
      for (jsize i = 0; i < text.size() && i < 4 && text[i] >= u'0' && text[i] <= u'9'; ++i)
        release = release * 10 + (text[i] - u'0');
    }
    return release > 0 ? release : -1;
  });
  return release > 0 ? release : 0;
}

// The releases the suite runs on, whose getters of java.net.URI and
// java.util.regex.Pattern it has seen hand back their fields as they stand.
constexpr int kReleasesReadingFields[] = {17, 21, 25};

bool release_reads_fields(JNIEnv* env) {
  return std::ranges::find(kReleasesReadingFields, feature_release(env)) != std::end(kReleasesReadingFields);
}

// Each getter of a URI whose every part is there answers with the very
// object its field holds.
bool uri_sample_agrees(BodyContext& f) {
  Local<juri> sample = f.at(0).construct(URI_init, f.new_string(u"s://u@h:1/p%41?q%41#f%41"));
  for (const FieldGetter<jstring, juri>* getter :
       {&URI_getScheme, &URI_getRawAuthority, &URI_getRawPath, &URI_getRawQuery, &URI_getRawFragment}) {
    const MethodSlot<jstring(), Dispatch::Virtual, juri>& call = *getter;
    Local<jstring> answered = f.at(0).call(sample, call);
    Local<jstring> held = f.at(0).get(sample, getter->field);
    if (answered == nullptr || !f.env()->IsSameObject(answered, held)) return false;
  }
  return true;
}

// A compiled pattern's pattern() is the very String its field holds, and
// flags() its flags field.
bool pattern_sample_agrees(BodyContext& f) {
  Local<jpattern> sample = f.at(0).call(Pattern_compile, f.new_string(u"a+"));
  const MethodSlot<jstring(), Dispatch::Virtual, jpattern>& pattern_call = Pattern_pattern;
  const MethodSlot<jint(), Dispatch::Virtual, jpattern>& flags_call = Pattern_flags;
  Local<jstring> answered = f.at(0).call(sample, pattern_call);
  Local<jstring> held = f.at(0).get(sample, Pattern_pattern.field);
  return answered != nullptr && f.env()->IsSameObject(answered, held) &&
         f.at(0).call(sample, flags_call) == f.at(0).get(sample, Pattern_flags.field);
}

// Decided once per JVM, before the first field is read in place of a call:
// on a release the suite verified, and where a sample's getters agree.
bool fields_agree_once(JNIEnv* env, std::atomic<int>& known, bool (*sample_agrees)(BodyContext&)) {
  BodyContext f(env);
  constexpr int kAgree = 1, kDiffer = 2;
  return decide_once(f, known, {&SecurityException, &NoSuchFieldError}, kDiffer, [&](BodyContext& f) {
           return release_reads_fields(f.env()) && sample_agrees(f) ? kAgree : kDiffer;
         }) == kAgree;
}

}  // namespace

bool uri_getters_return_fields(JNIEnv* env) {
  static std::atomic<int> known{0};
  return fields_agree_once(env, known, uri_sample_agrees);
}

bool pattern_getters_known(JNIEnv* env) {
  static std::atomic<int> known{0};
  return fields_agree_once(env, known, pattern_sample_agrees);
}

}  // namespace native0::jdk::fast
