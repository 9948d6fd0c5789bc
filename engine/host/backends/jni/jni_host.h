// JniHost: the host reached through JNI — the Android activity on a phone, or a JVM in tests.
// Built only where jni.h is found (CC_HAVE_JNI is then defined for every user of cc_engine).
//
// The host side is the activity class `hostClass` (see android/ for the contract it fulfils):
// - a static field `activityField`, of the activity class's own type, holding the live activity;
// - public instance methods taking nothing or one String and returning void, called by name;
// - public static String fields, read by name (the platform name).
// Each call finds the class, takes the activity from its field, calls the method, and releases
// every local reference it made. Any failure on the way — no class, no activity, no such method
// or field, an exception thrown by the method — is cleared in the JVM and dropped.
//
// Messages back: `messageClass` declares `static native void send(String object, String method,
// String text)`; the constructor binds it to HostBridge::Post, so any Java thread can send. Text
// crosses as UTF-16 both ways (utf16.h). A null String arrives as empty text.
//
// The JVM must outlive the host. Calls attach the calling thread to the JVM when it is not yet;
// the host detaches it again when it is destroyed on that thread. On Android the host must be
// made on a thread the JVM knows with the application's class loader (the game's SDL thread).
#pragma once

#ifdef CC_HAVE_JNI

#include <jni.h>

#include <optional>
#include <string>
#include <thread>

#include "engine/host/host.h"

namespace engine {

struct JniHostDef {
    JavaVM* vm = nullptr;
    std::string hostClass;                  // JNI form: "org/example/game/GameActivity"
    std::string activityField = "current";  // static field of hostClass holding the activity
    std::string messageClass = "cabinetcatch/host/HostMessages";
};

class JniHost final : public Host {
public:
    explicit JniHost(JniHostDef def);
    ~JniHost() override;
    JniHost(const JniHost&) = delete;
    JniHost& operator=(const JniHost&) = delete;

    // True when the message entry point was bound (the message class was found).
    bool MessagesBound() const { return messagesBound_; }

    bool Invoke(std::string_view method, const std::optional<std::string>& arg) override;
    std::optional<std::string> ReadStaticText(std::string_view field) override;

private:
    JNIEnv* Env();

    JniHostDef def_;
    std::string activitySignature_;
    bool messagesBound_ = false;
    bool attached_ = false;
    std::thread::id attachedThread_;
};

namespace detail {
// Text across JNI, as UTF-16 (utf16.h). A null String is empty text; ToJavaString leaves a
// pending exception and returns null when the JVM cannot make the String.
std::string FromJavaString(JNIEnv* env, jstring text);
jstring ToJavaString(JNIEnv* env, std::string_view text);
}  // namespace detail

}  // namespace engine

#endif  // CC_HAVE_JNI
