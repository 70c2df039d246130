// Helpers of the JNI natives: the error up-call, conversions between Java
// and native strings, string lists and the small int arrays that carry
// rectangles, points, insets and palette masks, and the out-of-memory
// throw. Each runs in the calling thread with its JNI environment and stops
// at the first JNI failure, leaving its exception pending: no further JNI
// call is made while an exception is pending.
#ifndef JNIHELPERS_H
#define JNIHELPERS_H

#include <badesca.h>
#include <jni.h>
#include <kiverror.h>

extern "C" {

// Reports a toolkit error to the Java error handler's respond (the C
// function's name, the code, the message or null). Frees a message the
// record owns exactly once, whichever way it goes. No handler installed
// stops the VM.
void KIV_ErrorHandler(JNIEnv* aEnv, const char* aMethod, KIV_ErrorStruct* aError);

// Null for null, and for a string whose data pointer is null.
jstring convertToJavaString(JNIEnv* aEnv, const TDesC16* aString);
jstring convertToJavaStringUTF(JNIEnv* aEnv, const char* aText);
// A Java array of the list's strings in order; length 0 for a null list.
jobjectArray convertToJavaStringArray(JNIEnv* aEnv, const CDesC16Array* aList);
jintArray createJavaRect(JNIEnv* aEnv, int aX, int aY, int aWidth, int aHeight);
jintArray createJavaPoint(JNIEnv* aEnv, int aX, int aY);
jintArray createJavaInsets(JNIEnv* aEnv, int aLeft, int aTop, int aRight, int aBottom);
jintArray createJavaPaletteMasks(JNIEnv* aEnv, int aRedMask, int aGreenMask, int aBlueMask, int aAlphaMask);
// The string's modified UTF-8 characters, kept for the life of the process
// (never released). Null when they cannot be had.
const char* convertToNativeUTF8String(JNIEnv* aEnv, jstring aString);
void throwOutOfMemoryError(JNIEnv* aEnv, const char* aMessage);
}

#endif
