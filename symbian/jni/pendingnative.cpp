// What a native of the binding classes that this build does not have yet
// does when Java calls it (the generated weak stand-ins call this): the
// Java error the VM would give for a native it cannot find.
#include <jni.h>

void KivPendingNative(JNIEnv* aEnv, const char* aName) {
  jclass error = aEnv->FindClass("java/lang/UnsatisfiedLinkError");
  if (error) {
    aEnv->ThrowNew(error, aName);
  }
}
