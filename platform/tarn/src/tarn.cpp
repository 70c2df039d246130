// The VM stand-in: the JNI invocation API of the OpenJDK 17 (the i386 one in
// the emulator build, the machine's own in the native vm lanes).
#include <tarn.h>

#include <dlfcn.h>
#include <jni.h>
#include <pthread.h>

#include <cstdio>
#include <map>
#include <set>
#include <utility>

namespace {

// A VM thread needs far more stack than a platform thread's default: with
// 32 KiB the VM crashes while it starts.
const size_t KVmStackSize = 4 << 20;
// The bit that Method.getModifiers sets for a native method, as in
// java.lang.reflect.Modifier.NATIVE; BindNatives tests it to pick the natives out of all declared
// methods.
const jint KAccNative = 0x100;

// The signature of JNI_CreateJavaVM, fetched from the loaded library with dlsym in RunVm.
typedef jint (*TCreateJavaVM)(JavaVM**, void**, void*);

// One Java string as UTF-16 (for JNI names) and as modified UTF-8 (for
// RegisterNatives).
struct TText {
  std::u16string iUtf16;
  std::string iUtf8;
};

// Both forms are read from the same string. If GetStringChars yields null, the UTF-16 form stays
// empty, and the same holds for the UTF-8 form, so a caller sees an empty field instead of an
// error.
TText TextOf(JNIEnv* aEnv, jstring aString) {
  TText text;
  const jsize length = aEnv->GetStringLength(aString);
  const jchar* chars = aEnv->GetStringChars(aString, nullptr);
  if (chars) {
    text.iUtf16.assign(reinterpret_cast<const char16_t*>(chars), length);
    aEnv->ReleaseStringChars(aString, chars);
  }
  if (const char* utf = aEnv->GetStringUTFChars(aString, nullptr)) {
    text.iUtf8 = utf;
    aEnv->ReleaseStringUTFChars(aString, utf);
  }
  return text;
}

// JNI name mangling: letters and digits stand, '/' becomes '_', and '_',
// ';', '[' and every other character are escaped.
std::string Mangle(const std::u16string& aText) {
  std::string out;
  for (const char16_t c : aText) {
    if ((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')) {
      out += char(c);
    } else if (c == u'/' || c == u'.') {
      out += '_';
    } else if (c == u'_') {
      out += "_1";
    } else if (c == u';') {
      out += "_2";
    } else if (c == u'[') {
      out += "_3";
    } else {
      // Any other unit becomes "_0" and four lower-case hex digits; for example, '$' (0x24) gives
      // "_00024". Eight bytes hold those six characters and the terminator.
      char escape[8];
      std::snprintf(escape, sizeof escape, "_0%04x", unsigned(c));
      out += escape;
    }
  }
  return out;
}

// One native method of a class.
struct TNative {
  TText iName;
  TText iDescriptor;
};

// Looks up what the natives of one class need of reflection.
struct TReflection {
  jmethodID iForName;
  jmethodID iGetDeclaredMethods;
  jmethodID iDescriptorString;
  jmethodID iGetModifiers;
  jmethodID iGetName;
  jmethodID iGetParameterTypes;
  jmethodID iGetReturnType;
  jobject iLoader;
};

// ExceptionDescribe prints the pending exception and clears it, so JNI calls may go on after a
// true result. Callers use this both to test for an exception and to report it.
bool Failed(JNIEnv* aEnv) {
  if (!aEnv->ExceptionCheck()) {
    return false;
  }
  aEnv->ExceptionDescribe();
  return true;
}

// Each FindClass runs only when the previous one succeeded, so one null check covers all three.
// The method lookups are checked together by a single Failed call, because any failed GetMethodID
// leaves an exception pending.
bool InitReflection(JNIEnv* aEnv, TReflection& aReflection) {
  jclass classClass = aEnv->FindClass("java/lang/Class");
  jclass methodClass = classClass ? aEnv->FindClass("java/lang/reflect/Method") : nullptr;
  jclass loaderClass = methodClass ? aEnv->FindClass("java/lang/ClassLoader") : nullptr;
  if (!loaderClass) {
    Failed(aEnv);
    return false;
  }
  aReflection.iForName =
      aEnv->GetStaticMethodID(classClass, "forName", "(Ljava/lang/String;ZLjava/lang/ClassLoader;)Ljava/lang/Class;");
  aReflection.iGetDeclaredMethods =
      aEnv->GetMethodID(classClass, "getDeclaredMethods", "()[Ljava/lang/reflect/Method;");
  aReflection.iDescriptorString = aEnv->GetMethodID(classClass, "descriptorString", "()Ljava/lang/String;");
  aReflection.iGetModifiers = aEnv->GetMethodID(methodClass, "getModifiers", "()I");
  aReflection.iGetName = aEnv->GetMethodID(methodClass, "getName", "()Ljava/lang/String;");
  aReflection.iGetParameterTypes = aEnv->GetMethodID(methodClass, "getParameterTypes", "()[Ljava/lang/Class;");
  aReflection.iGetReturnType = aEnv->GetMethodID(methodClass, "getReturnType", "()Ljava/lang/Class;");
  jmethodID systemLoader = aEnv->GetStaticMethodID(loaderClass, "getSystemClassLoader", "()Ljava/lang/ClassLoader;");
  if (Failed(aEnv)) {
    return false;
  }
  // The system class loader is the one that reads the class path, so Class.forName in BindNatives
  // finds the program's classes through it. RunVm deletes this local reference once binding is
  // done.
  aReflection.iLoader = aEnv->CallStaticObjectMethod(loaderClass, systemLoader);
  return !Failed(aEnv);
}

// Class.forName takes the dot form ("a.b.C"), while FindClass and the JNI names take the slash
// form ("a/b/C"); these two helpers convert whichever form the config holds.
std::string DotForm(std::string aName) {
  for (char& c : aName) {
    if (c == '/') {
      c = '.';
    }
  }
  return aName;
}

std::string SlashForm(std::string aName) {
  for (char& c : aName) {
    if (c == '.') {
      c = '/';
    }
  }
  return aName;
}

// The descriptor of one method, "(...)R", from its parameter and result
// classes.
bool DescriptorOf(JNIEnv* aEnv, const TReflection& aReflection, jobject aMethod, TText& aDescriptor) {
  // The descriptor is built from Class.descriptorString of each parameter and of the result. For
  // void f(int, String), the loop gives "(", "I" and "Ljava/lang/String;", then at i == count
  // appends ")" and "V", making "(ILjava/lang/String;)V".
  jobjectArray parameters = jobjectArray(aEnv->CallObjectMethod(aMethod, aReflection.iGetParameterTypes));
  if (Failed(aEnv)) {
    return false;
  }
  aDescriptor.iUtf16 = u"(";
  aDescriptor.iUtf8 = "(";
  const jsize count = aEnv->GetArrayLength(parameters);
  // The extra pass at i == count closes the parameter list and then fetches the return type
  // instead of an array element.
  for (jsize i = 0; i <= count; ++i) {
    if (i == count) {
      aDescriptor.iUtf16 += u")";
      aDescriptor.iUtf8 += ")";
    }
    jobject type = i < count ? aEnv->GetObjectArrayElement(parameters, i)
                             : aEnv->CallObjectMethod(aMethod, aReflection.iGetReturnType);
    if (Failed(aEnv)) {
      return false;
    }
    jstring descriptor = jstring(aEnv->CallObjectMethod(type, aReflection.iDescriptorString));
    if (Failed(aEnv)) {
      return false;
    }
    const TText text = TextOf(aEnv, descriptor);
    aDescriptor.iUtf16 += text.iUtf16;
    aDescriptor.iUtf8 += text.iUtf8;
    aEnv->DeleteLocalRef(descriptor);
    aEnv->DeleteLocalRef(type);
  }
  return true;
}

// Loads a class without initialising it and binds each of its natives that
// the lookup knows.
bool BindNatives(JNIEnv* aEnv, const TReflection& aReflection, const TTarnConfig& aConfig, const std::string& aClass,
                 std::set<std::string>& aMatched) {
  // Every local reference made below lives in this frame and is released by PopLocalFrame on each
  // return path, so binding many classes does not exhaust the local reference table.
  if (aEnv->PushLocalFrame(16) != JNI_OK) {
    return false;
  }
  jstring name = aEnv->NewStringUTF(DotForm(aClass).c_str());
  // forName with initialize false loads the class without running its static initialiser, so no
  // static code of the class runs before its natives are bound.
  jclass cls = name ? jclass(aEnv->CallStaticObjectMethod(aEnv->FindClass("java/lang/Class"), aReflection.iForName,
                                                          name, JNI_FALSE, aReflection.iLoader))
                    : nullptr;
  jobjectArray methods = nullptr;
  // With skipping on, any pending exception or null class from the lookup counts as a missing
  // class. The exception is cleared and the class is passed over as a success.
  if (aConfig.iSkipMissingClasses && (aEnv->ExceptionCheck() || !cls)) {
    aEnv->ExceptionClear();
    aEnv->PopLocalFrame(nullptr);
    return true;
  }
  if (!Failed(aEnv) && cls) {
    methods = jobjectArray(aEnv->CallObjectMethod(cls, aReflection.iGetDeclaredMethods));
  }
  if (Failed(aEnv) || !methods) {
    aEnv->PopLocalFrame(nullptr);
    return false;
  }
  std::vector<TNative> natives;
  // Counts the natives of each name, so the binding loop below knows a name seen twice or more as
  // overloaded.
  std::map<std::u16string, int> overloads;
  const jsize count = aEnv->GetArrayLength(methods);
  bool ok = true;
  // A failure on any method stops the scan with ok false, and the binding loop below then binds
  // nothing.
  for (jsize i = 0; ok && i < count; ++i) {
    jobject method = aEnv->GetObjectArrayElement(methods, i);
    const jint modifiers = aEnv->CallIntMethod(method, aReflection.iGetModifiers);
    ok = !Failed(aEnv);
    if (ok && (modifiers & KAccNative)) {
      TNative native;
      jstring methodName = jstring(aEnv->CallObjectMethod(method, aReflection.iGetName));
      ok = !Failed(aEnv) && DescriptorOf(aEnv, aReflection, method, native.iDescriptor);
      if (ok) {
        native.iName = TextOf(aEnv, methodName);
        ++overloads[native.iName.iUtf16];
        natives.push_back(std::move(native));
      }
      aEnv->DeleteLocalRef(methodName);
    }
    aEnv->DeleteLocalRef(method);
  }
  const std::string slashName = SlashForm(aClass);
  const std::u16string className(slashName.begin(), slashName.end());
  for (const TNative& native : natives) {
    if (!ok) {
      break;
    }
    const std::string shortName = TarnShortName(className, native.iName.iUtf16);
    const std::string longName = TarnLongName(className, native.iName.iUtf16, native.iDescriptor.iUtf16);
    // The generated headers name an overloaded native by its long name
    // only; the VM tries the short name first.
    const bool overloaded = overloads[native.iName.iUtf16] > 1;
    // For a name counted more than once, the long name is tried first, e.g. "Java_a_B_f__I" before
    // "Java_a_B_f"; a lone native tries the short name first. Whichever name finds a function goes
    // into aMatched for the unmatched-row check in RunVm.
    const std::string& headerName = overloaded ? longName : shortName;
    TTarnFunc function = aConfig.iLookup ? aConfig.iLookup(headerName.c_str()) : nullptr;
    if (function) {
      aMatched.insert(headerName);
    } else if (aConfig.iLookup) {
      const std::string& otherName = overloaded ? shortName : longName;
      function = aConfig.iLookup(otherName.c_str());
      if (function) {
        aMatched.insert(otherName);
      }
    }
    // A native the lookup lacks is reported under its header name and left unbound. It does not
    // make the class fail, so ok stays true.
    if (!function) {
      if (aConfig.iMissing) {
        aConfig.iMissing(headerName);
      } else {
        std::fprintf(stderr, "tarn: no native %s\n", headerName.c_str());
      }
      continue;
    }
    // Natives are bound one at a time, so the loop stops at the first failure. The UTF-8 name and
    // descriptor are the modified UTF-8 that RegisterNatives expects.
    JNINativeMethod binding = {const_cast<char*>(native.iName.iUtf8.c_str()),
                               const_cast<char*>(native.iDescriptor.iUtf8.c_str()), reinterpret_cast<void*>(function)};
    ok = aEnv->RegisterNatives(cls, &binding, 1) == JNI_OK && !Failed(aEnv);
  }
  aEnv->PopLocalFrame(nullptr);
  return ok;
}

int RunMain(JNIEnv* aEnv, const TTarnConfig& aConfig) {
  // FindClass takes the slash form, so a main class given as "demo.Main" is looked up as
  // "demo/Main".
  jclass mainClass = aEnv->FindClass(SlashForm(aConfig.iMainClass).c_str());
  jmethodID main = mainClass ? aEnv->GetStaticMethodID(mainClass, "main", "([Ljava/lang/String;)V") : nullptr;
  if (!main) {
    Failed(aEnv);
    return KTarnNoMain;
  }
  jclass stringClass = aEnv->FindClass("java/lang/String");
  // An empty iArgs yields a zero-length array, so main receives a String[] of length zero.
  jobjectArray args = stringClass ? aEnv->NewObjectArray(jsize(aConfig.iArgs.size()), stringClass, nullptr) : nullptr;
  for (size_t i = 0; args && i < aConfig.iArgs.size(); ++i) {
    jstring arg = aEnv->NewStringUTF(aConfig.iArgs[i].c_str());
    if (!arg) {
      args = nullptr;
      break;
    }
    aEnv->SetObjectArrayElement(args, jsize(i), arg);
    aEnv->DeleteLocalRef(arg);
  }
  // A failed array or string allocation is reported as KTarnMainThrew, with no separate result
  // code.
  if (!args) {
    Failed(aEnv);
    return KTarnMainThrew;
  }
  aEnv->CallStaticVoidMethod(mainClass, main, args);
  return Failed(aEnv) ? KTarnMainThrew : KTarnMainReturned;
}

struct TRun {
  const TTarnConfig* iConfig;
  int iResult;
};

void RunVm(TRun& aRun) {
  const TTarnConfig& config = *aRun.iConfig;
  // Preset so that every early return below reports KTarnNoVm.
  aRun.iResult = KTarnNoVm;
  // Loaded once and never unloaded: the VM cannot be created twice.
  void* jvm = dlopen(TARN_LIBJVM, RTLD_NOW | RTLD_GLOBAL);
  // A missing library and a library without JNI_CreateJavaVM are reported the same way.
  TCreateJavaVM create = jvm ? reinterpret_cast<TCreateJavaVM>(dlsym(jvm, "JNI_CreateJavaVM")) : nullptr;
  if (!create) {
    std::fprintf(stderr, "tarn: cannot load %s\n", TARN_LIBJVM);
    return;
  }
  // Entries are joined with ':'; for example, {"a.jar", "classes"} gives
  // "-Djava.class.path=a.jar:classes". With no entries the property is still passed, empty.
  std::string classPath = "-Djava.class.path=";
  for (size_t i = 0; i < config.iClassPath.size(); ++i) {
    classPath += (i ? ":" : "") + config.iClassPath[i];
  }
  std::vector<JavaVMOption> options;
  // The option strings point into classPath and config, and both outlive the create call below.
  options.push_back({const_cast<char*>(classPath.c_str()), nullptr});
  for (const std::string& option : config.iOptions) {
    options.push_back({const_cast<char*>(option.c_str()), nullptr});
  }
  if (config.iOutput) {
    // "vfprintf" and "abort" are hook options of the invocation API: the VM takes extraInfo as the
    // function to call for its output and for a fatal abort.
    options.push_back({const_cast<char*>("vfprintf"), reinterpret_cast<void*>(config.iOutput)});
  }
  if (config.iAbort) {
    options.push_back({const_cast<char*>("abort"), reinterpret_cast<void*>(config.iAbort)});
  }
  // ignoreUnrecognized is false, so an option the VM does not know makes creation fail, and the
  // run ends with KTarnNoVm.
  JavaVMInitArgs args = {JNI_VERSION_1_8, jint(options.size()), options.data(), JNI_FALSE};
  JavaVM* vm = nullptr;
  JNIEnv* env = nullptr;
  if (create(&vm, reinterpret_cast<void**>(&env), &args) != JNI_OK) {
    std::fprintf(stderr, "tarn: the VM cannot be created\n");
    return;
  }
  static const std::vector<std::string> KToolkitClasses = {"com/vyx/kiv/eswt/OS", "com/vyx/kiv/r7kt/OS"};
  // The toolkit's two classes are used only when the caller names no classes.
  const std::vector<std::string>& classes = config.iNativeClasses.empty() ? KToolkitClasses : config.iNativeClasses;
  TReflection reflection;
  bool bound = InitReflection(env, reflection);
  std::set<std::string> matched;
  for (const std::string& name : classes) {
    // Once one class fails, bound stays false and the remaining classes are not tried, so only the
    // first failure is printed.
    if (bound && !BindNatives(env, reflection, config, name, matched)) {
      std::fprintf(stderr, "tarn: cannot bind the natives of %s\n", name.c_str());
      bound = false;
    }
  }
  // Rows of the lookup that no native asked for: a native renamed or
  // removed on one side only.
  for (const std::string& row : bound ? config.iRows : std::vector<std::string>()) {
    // A row counts as matched only if a native was bound under exactly that name, short or long.
    // The check runs only when every class was bound.
    if (matched.count(row) == 0) {
      if (config.iUnmatchedRow) {
        config.iUnmatchedRow(row);
      } else {
        std::fprintf(stderr, "tarn: no native for the row %s\n", row.c_str());
      }
    }
  }
  if (bound) {
    env->DeleteLocalRef(reflection.iLoader);
  }
  // A binding failure still falls through to DestroyJavaVM, so the VM is torn down whatever the
  // result.
  aRun.iResult = bound ? RunMain(env, config) : KTarnNativesFailed;
  // Destroying the VM waits for the program's other non-daemon threads, so TarnRun returns only
  // when they have ended.
  vm->DestroyJavaVM();
}

// Adapts RunVm to the pthread start signature; the result travels back through the TRun, not
// through the return value.
void* VmThread(void* aRun) {
  RunVm(*static_cast<TRun*>(aRun));
  return nullptr;
}

}  // namespace

std::string TarnShortName(const std::u16string& aClass, const std::u16string& aMethod) {
  // For class "com/vyx/kiv/eswt/OS" and method "init", this gives "Java_com_vyx_kiv_eswt_OS_init".
  return "Java_" + Mangle(aClass) + "_" + Mangle(aMethod);
}

std::string TarnLongName(const std::u16string& aClass, const std::u16string& aMethod,
                         const std::u16string& aDescriptor) {
  // Only the text between '(' and ')' is mangled: descriptor "(ILjava/lang/String;)V" gives
  // "ILjava_lang_String_2", appended after "__". Without a ')', the parameter part is empty and
  // the name ends in "__".
  const size_t close = aDescriptor.find(u')');
  const std::u16string parameters = aDescriptor.substr(1, close == std::u16string::npos ? 0 : close - 1);
  return TarnShortName(aClass, aMethod) + "__" + Mangle(parameters);
}

int TarnRun(const TTarnConfig& aConfig) {
  // run stays on this stack, and the join below keeps it alive until the VM thread has written
  // iResult.
  TRun run = {&aConfig, KTarnNoVm};
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  // The VM is created on a fresh thread to give it KVmStackSize, 4 << 20 = 4 MiB of stack. The
  // JNIEnv it gets is valid only on that thread, so all JNI work stays inside RunVm.
  pthread_attr_setstacksize(&attributes, KVmStackSize);
  pthread_t thread;
  const bool started = pthread_create(&thread, &attributes, VmThread, &run) == 0;
  pthread_attr_destroy(&attributes);
  // If the thread cannot start, no VM was tried, and this is reported as KTarnNoVm.
  if (!started) {
    return KTarnNoVm;
  }
  pthread_join(thread, nullptr);
  return run.iResult;
}
