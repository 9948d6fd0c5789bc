// Shared by the tests that run against a real JVM (tests/engine/host_jni, tests/game/ads_jni):
// the one JVM of the process, made on first use with the compiled test classes, and calls into
// the test host activity (java/cabinetcatch/host/test/TestHostActivity.java).
#pragma once

#if defined(CC_HAVE_JNI) && defined(CC_TEST_JVM)

#include <gtest/gtest.h>
#include <jni.h>

#include <optional>
#include <string>

#include "engine/host/backends/jni/jni_host.h"

// Written once in one file of each JVM test program: the JVM keeps what it allocates until the
// process ends, and those blocks are not ours to free.
#if defined(__SANITIZE_ADDRESS__)
#define CC_JVM_TEST_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CC_JVM_TEST_UNDER_ASAN 1
#endif
#endif
#ifdef CC_JVM_TEST_UNDER_ASAN
#define CC_JVM_TEST_LSAN_SUPPRESSIONS() \
    extern "C" const char* __lsan_default_suppressions() { return "leak:libjvm.so\nleak:libjava.so\n"; }
#else
#define CC_JVM_TEST_LSAN_SUPPRESSIONS()
#endif

namespace jvm_test {

inline constexpr const char* kActivity = "cabinetcatch/host/test/TestHostActivity";

inline JavaVM* Jvm() {
    static JavaVM* vm = [] {
        std::string classPath = std::string("-Djava.class.path=") + CC_HOST_JNI_CLASSES;
        JavaVMOption options[] = {{classPath.data(), nullptr}};
        JavaVMInitArgs args{JNI_VERSION_1_8, 1, options, JNI_FALSE};
        JavaVM* made = nullptr;
        JNIEnv* env = nullptr;
        if (JNI_CreateJavaVM(&made, reinterpret_cast<void**>(&env), &args) != JNI_OK)
            return static_cast<JavaVM*>(nullptr);
        return made;
    }();
    return vm;
}

inline JNIEnv* Env() {
    JNIEnv* env = nullptr;
    Jvm()->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    return env;
}

// Calls a static ()V method of the test activity ("start", "stop").
inline void CallActivityStatic(const char* name) {
    JNIEnv* env = Env();
    jclass cls = env->FindClass(kActivity);
    ASSERT_NE(cls, nullptr);
    env->CallStaticVoidMethod(cls, env->GetStaticMethodID(cls, name, "()V"));
    ASSERT_FALSE(env->ExceptionCheck());
    env->DeleteLocalRef(cls);
}

// Sets a static String field of the test activity; nullopt sets it to null.
inline void SetActivityText(const char* field, const std::optional<std::string>& value) {
    JNIEnv* env = Env();
    jclass cls = env->FindClass(kActivity);
    ASSERT_NE(cls, nullptr);
    jfieldID id = env->GetStaticFieldID(cls, field, "Ljava/lang/String;");
    ASSERT_NE(id, nullptr) << field;
    jstring text = value ? engine::detail::ToJavaString(env, *value) : nullptr;
    env->SetStaticObjectField(cls, id, text);
    if (text) env->DeleteLocalRef(text);
    env->DeleteLocalRef(cls);
}

inline void SendFromJavaThread(const std::string& object, const std::string& method, const std::string& text) {
    JNIEnv* env = Env();
    jclass cls = env->FindClass(kActivity);
    jmethodID send =
        env->GetStaticMethodID(cls, "sendFromThread", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V");
    using engine::detail::ToJavaString;
    env->CallStaticVoidMethod(cls, send, ToJavaString(env, object), ToJavaString(env, method), ToJavaString(env, text));
    ASSERT_FALSE(env->ExceptionCheck());
    env->DeleteLocalRef(cls);
}

// Every call the activity recorded since the last take, one a line.
inline std::string TakeCalls() {
    JNIEnv* env = Env();
    jclass cls = env->FindClass(kActivity);
    auto text = static_cast<jstring>(
        env->CallStaticObjectMethod(cls, env->GetStaticMethodID(cls, "takeCalls", "()Ljava/lang/String;")));
    std::string calls = engine::detail::FromJavaString(env, text);
    env->DeleteLocalRef(text);
    env->DeleteLocalRef(cls);
    return calls;
}

}  // namespace jvm_test

#endif
