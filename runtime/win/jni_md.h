/* Machine-dependent JNI types and linkage for the Windows x64 build of the
   library, as jni.h expects them: 32-bit jint, 64-bit jlong, signed 8-bit
   jbyte, exports marked for the DLL's export table. */
#ifndef NATIVE_LIBRARY_WIN_JNI_MD_H
#define NATIVE_LIBRARY_WIN_JNI_MD_H

#define JNIEXPORT __declspec(dllexport)
#define JNIIMPORT __declspec(dllimport)
#define JNICALL __stdcall

typedef int jint;
typedef long long jlong;
typedef signed char jbyte;

#endif
