/*
 * Carries calls and text between the program and a Java host class when CC_HAVE_JNI is defined.
 * Outgoing calls get the current thread's JNIEnv from Env, open a LocalFrame, then look up classes
 * and members by name, giving up at the first step that fails. Messages from Java arrive at
 * NativeSend, which the JniHost constructor registers with the message class, and go on to
 * HostBridge. Text crosses as UTF-16 both ways, because JNI's own UTF-8 functions use a modified
 * encoding.
 */
#include "engine/host/backends/jni/jni_host.h"

#ifdef CC_HAVE_JNI

#include <vector>

#include "engine/host/host_bridge.h"
#include "engine/host/backends/jni/utf16.h"

namespace engine {
namespace {

// Clears a pending Java exception; true when there was one.
bool Failed(JNIEnv* env) {
    if (!env->ExceptionCheck()) return false;
    // JNI forbids most calls while an exception is pending, so it is cleared before the caller
    // does anything else.
    env->ExceptionClear();
    return true;
}

// Every local reference made inside a call goes when the call returns.
class LocalFrame {
public:
    // PushLocalFrame returns 0 on success; on failure it leaves an OutOfMemoryError pending, which
    // is cleared here. The capacity is a guaranteed minimum, not a limit.
    LocalFrame(JNIEnv* env, jint capacity) : env_(env), pushed_(env->PushLocalFrame(capacity) == 0) {
        if (!pushed_) Failed(env_);
    }
    ~LocalFrame() {
        // Popping without a successful push would release a frame that belongs to someone else. On
        // a thread attached from native code, no return to Java would free these references.
        if (pushed_) env_->PopLocalFrame(nullptr);
    }
    LocalFrame(const LocalFrame&) = delete;
    LocalFrame& operator=(const LocalFrame&) = delete;
    bool Pushed() const { return pushed_; }

private:
    JNIEnv* env_;
    bool pushed_;
};

// Java member names are plain identifiers; anything else is refused before it reaches a JVM
// that would abort on a malformed name instead of throwing.
bool IsJavaName(std::string_view name) {
    // "onQuit" and "_a1" pass; "2go", "a.b" and an empty name do not. Letters outside ASCII are
    // refused too, although Java allows them.
    if (name.empty() || (name[0] >= '0' && name[0] <= '9')) return false;
    for (char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$'))
            return false;
    return true;
}

// The jclass parameter means Java declares this method static. It runs on whichever thread called
// it, and a null string arrives as empty text.
void JNICALL NativeSend(JNIEnv* env, jclass, jstring object, jstring method, jstring text) {
    try {
        HostBridge::Post({.object = detail::FromJavaString(env, object),
                          .method = detail::FromJavaString(env, method),
                          .text = detail::FromJavaString(env, text)});
    } catch (...) {
        // nothing may unwind into the JVM; a message that cannot be stored is lost
    }
}

}  // namespace

std::string detail::FromJavaString(JNIEnv* env, jstring text) {
    if (!text) return {};
    // The length counts UTF-16 units, not characters: an emoji outside the basic plane takes two.
    std::vector<jchar> units(size_t(env->GetStringLength(text)));
    env->GetStringRegion(text, 0, jsize(units.size()), units.data());
    if (Failed(env)) return {};
    return Utf16ToUtf8(std::u16string(units.begin(), units.end()));
}

// The result is a local reference that goes with the caller's LocalFrame. It is null, with an
// exception pending, when Java has no memory for it, so callers check both.
jstring detail::ToJavaString(JNIEnv* env, std::string_view text) {
    std::u16string utf16 = Utf8ToUtf16(text);
    std::vector<jchar> units(utf16.begin(), utf16.end());
    return env->NewString(units.data(), jsize(units.size()));
}

// The signature is built from def_, since def has already been moved from. hostClass must use
// slashes, as FindClass also takes it: "a/Main" becomes "La/Main;".
JniHost::JniHost(JniHostDef def) : def_(std::move(def)), activitySignature_("L" + def_.hostClass + ";") {
    JNIEnv* env = Env();
    if (!env) return;
    LocalFrame frame(env, 4);
    if (!frame.Pushed()) return;
    jclass messages = env->FindClass(def_.messageClass.c_str());
    if (Failed(env) || !messages) return;
    // The signature must match NativeSend's parameters after the first two: three strings,
    // returning nothing.
    JNINativeMethod send{const_cast<char*>("send"),
                         const_cast<char*>("(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"),
                         reinterpret_cast<void*>(&NativeSend)};
    messagesBound_ = env->RegisterNatives(messages, &send, 1) == 0 && !Failed(env);
}

JniHost::~JniHost() {
    // Detaching acts on the calling thread only, so it is done just when this object attached that
    // very thread; one the JVM already knew stays attached.
    if (attached_ && attachedThread_ == std::this_thread::get_id()) def_.vm->DetachCurrentThread();
}

// A JNIEnv is valid only on its own thread, so it is asked for on each call and not stored. A
// detached thread is attached and stays so for later calls; any other status gives null.
JNIEnv* JniHost::Env() {
    if (!def_.vm) return nullptr;
    JNIEnv* env = nullptr;
    jint status = def_.vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    if (status == JNI_EDETACHED) {
#ifdef __ANDROID__
        status = def_.vm->AttachCurrentThread(&env, nullptr);
#else
        status = def_.vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr);
#endif
        if (status == JNI_OK && !attached_) {
            attached_ = true;
            attachedThread_ = std::this_thread::get_id();
        }
    }
    return status == JNI_OK ? env : nullptr;
}

// True means the Java method was found and returned without throwing. The argument picks the
// overload: with text, even empty text, it is name(String); without, name(). Either must return
// void.
bool JniHost::Invoke(std::string_view method, const std::optional<std::string>& arg) {
    if (!IsJavaName(method)) return false;
    JNIEnv* env = Env();
    if (!env) return false;
    LocalFrame frame(env, 8);
    if (!frame.Pushed()) return false;

    jclass hostClass = env->FindClass(def_.hostClass.c_str());
    if (Failed(env) || !hostClass) return false;
    jfieldID activityField = env->GetStaticFieldID(hostClass, def_.activityField.c_str(), activitySignature_.c_str());
    if (Failed(env) || !activityField) return false;
    jobject activity = env->GetStaticObjectField(hostClass, activityField);
    if (Failed(env) || !activity) return false;
    // A string_view need not end in a null character, which GetMethodID requires.
    const std::string name(method);
    jmethodID target = env->GetMethodID(hostClass, name.c_str(), arg ? "(Ljava/lang/String;)V" : "()V");
    if (Failed(env) || !target) return false;
    if (arg) {
        jstring text = detail::ToJavaString(env, *arg);
        if (Failed(env) || !text) return false;
        env->CallVoidMethod(activity, target, text);
    } else {
        env->CallVoidMethod(activity, target);
    }
    return !Failed(env);
}

// A missing field and a null value both give nullopt, while an empty Java string gives an empty
// std::string.
std::optional<std::string> JniHost::ReadStaticText(std::string_view field) {
    if (!IsJavaName(field)) return std::nullopt;
    JNIEnv* env = Env();
    if (!env) return std::nullopt;
    LocalFrame frame(env, 4);
    if (!frame.Pushed()) return std::nullopt;

    jclass hostClass = env->FindClass(def_.hostClass.c_str());
    if (Failed(env) || !hostClass) return std::nullopt;
    const std::string name(field);
    jfieldID id = env->GetStaticFieldID(hostClass, name.c_str(), "Ljava/lang/String;");
    if (Failed(env) || !id) return std::nullopt;
    auto value = static_cast<jstring>(env->GetStaticObjectField(hostClass, id));
    if (Failed(env) || !value) return std::nullopt;
    // The text is copied out before the LocalFrame closes and releases value.
    return detail::FromJavaString(env, value);
}

}  // namespace engine

#endif  // CC_HAVE_JNI
