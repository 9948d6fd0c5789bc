/*
 * Gathers what SDL, the C library and, on Android, the Java side tell about the machine into one
 * DeviceFacts. DeviceFacts::Read asks SDL first, then takes a platform branch for name and type,
 * and last calls InstallationIdentifier, which may write a file to the data folder. A host name or
 * build field that cannot be read stays empty.
 */
#include "engine/platform/device.h"

#include <SDL.h>

#include <cstdio>
#include <random>

#include "engine/platform/files.h"

#ifdef __ANDROID__
#include <jni.h>
#else
#include <unistd.h>
#endif

namespace engine {
namespace {

// Chosen when compiling, so it names the build's target: a 32-bit ARM build reports "arm" even on
// a 64-bit processor.
const char* Architecture() {
#if defined(__aarch64__)
    return "arm64";
#elif defined(__arm__)
    return "arm";
#elif defined(__x86_64__)
    return "x86-64";
#elif defined(__i386__)
    return "x86";
#else
    return "unknown architecture";
#endif
}

std::string ProcessorType() {
    std::string out = Architecture();
    struct Feature {
        SDL_bool (*has)();
        const char* name;
    };
    const Feature features[] = {{SDL_HasSSE2, "SSE2"},
                                {SDL_HasSSE42, "SSE4.2"},
                                {SDL_HasAVX2, "AVX2"},
                                {SDL_HasNEON, "NEON"},
                                {SDL_HasARMSIMD, "ARM SIMD"}};
    std::string found;
    // These are asked of the running processor. With SSE2 and AVX2 found, an x86-64 build gives
    // "x86-64 (SSE2, AVX2)".
    for (const Feature& f : features)
        if (f.has()) found += (found.empty() ? "" : ", ") + std::string(f.name);
    return found.empty() ? out : out + " (" + found + ")";
}

// 36 characters of lowercase hexadecimal with hyphens, drawn from the system's entropy (never
// from the game's seeded source, whose sequence a run must not change).
std::string FreshIdentifier() {
    std::random_device entropy;
    unsigned char b[16];
    for (auto& byte : b) byte = static_cast<unsigned char>(entropy());
    // 32 hex digits, 4 hyphens and the terminating zero make 37.
    char text[37];
    std::snprintf(text, sizeof text, "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x", b[0], b[1],
                  b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
    return text;
}

#ifdef __ANDROID__
// A static text field of android.os.Build ("MODEL", "MANUFACTURER", "DEVICE"), or "".
std::string BuildField(const char* name) {
    auto* env = static_cast<JNIEnv*>(SDL_AndroidGetJNIEnv());
    if (!env) return {};
    std::string out;
    if (jclass build = env->FindClass("android/os/Build")) {
        jfieldID field = env->GetStaticFieldID(build, name, "Ljava/lang/String;");
        if (field) {
            if (auto value = static_cast<jstring>(env->GetStaticObjectField(build, field))) {
                if (const char* text = env->GetStringUTFChars(value, nullptr)) {
                    out = text;
                    env->ReleaseStringUTFChars(value, text);
                }
                // Local references are otherwise freed only when native code returns to Java, so
                // repeated calls would pile them up.
                env->DeleteLocalRef(value);
            }
        }
        env->DeleteLocalRef(build);
    }
    // A failed class or field lookup leaves a Java exception pending, and most JNI calls are not
    // allowed until it is cleared.
    if (env->ExceptionCheck()) env->ExceptionClear();
    return out;
}
#endif

}  // namespace

std::string InstallationIdentifier() {
    std::string folder = Files::DataFolder();
    if (folder.empty()) return {};
    std::string file = Files::Join(folder, "device-id");
    // Only the length is checked. A file cut short, or one with an added newline (37 characters),
    // is replaced by a new identifier.
    if (std::optional<std::string> kept = Files::Read(file); kept && kept->size() == 36) return *kept;
    std::string id = FreshIdentifier();
    try {
        Files::WriteReplacing(file, id, "device identifier");
    } catch (const FileError&) {
        // Still shown, only not kept: the next run makes another.
    }
    return id;
}

DeviceFacts DeviceFacts::Read() {
    DeviceFacts facts;
    facts.operatingSystem = SDL_GetPlatform();
    facts.processorType = ProcessorType();
    facts.processorCount = SDL_GetCPUCount();
    facts.systemMemoryMB = SDL_GetSystemRAM();
#ifdef __ANDROID__
    facts.operatingSystem += " (API " + std::to_string(SDL_GetAndroidSDKVersion()) + ")";
    std::string maker = BuildField("MANUFACTURER"), model = BuildField("MODEL");
    // Joins with a space only when both parts are known: "Acme" and "One" give "Acme One", while a
    // missing maker gives just "One".
    facts.deviceModel = maker.empty() ? model : model.empty() ? maker : maker + " " + model;
    facts.deviceName = BuildField("DEVICE");
    facts.deviceType = SDL_IsTablet() ? "Tablet" : "Handheld";
#else
    char host[256] = {};
    // The last byte is held back and stays zero, so a name cut to fit still ends properly.
    if (gethostname(host, sizeof host - 1) == 0) facts.deviceName = host;
    facts.deviceType = "Desktop";
#endif
    facts.uniqueIdentifier = InstallationIdentifier();
    return facts;
}

}  // namespace engine
