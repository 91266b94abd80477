/*
 * Reads the shortcut switch property once at load and stores whether fast paths stay on; any
 * failure, including a refused read, leaves them on.
 */
#include "shortcut.h"

#include <atomic>
#include <string>

#include "services.h"

#include "signature.h"

namespace native0 {

void read_shortcut_switch(JNIEnv* env) {
  bool off = false;
  jclass system = env->FindClass("java/lang/System");
  jmethodID get_property =
      system == nullptr ? nullptr : env->GetStaticMethodID(system, "getProperty", signature::descriptor<jstring(jstring)>);
  jstring name = get_property == nullptr ? nullptr : env->NewStringUTF(kShortcutSwitch);
  auto value = name == nullptr ? nullptr
                               : static_cast<jstring>(env->CallStaticObjectMethod(system, get_property, name));
  // A security manager may refuse the read: the shortcuts then stay on.
  if (env->ExceptionCheck()) env->ExceptionClear();
  std::string text;
  if (value != nullptr) {
    // Only the exact text "off" turns them off; "OFF" or " off" leave them on.
    if (read_utf(env, value, text)) off = text == "off";
    else env->ExceptionClear();
  }
  // System's class comes from FindClass as a local too, so all three references are freed here.
  for (jobject local : {static_cast<jobject>(value), static_cast<jobject>(name), static_cast<jobject>(system)})
    if (local != nullptr) env->DeleteLocalRef(local);
  detail::shortcuts.store(!off, std::memory_order_relaxed);
}

}  // namespace native0
