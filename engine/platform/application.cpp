/*
 * Keeps one process-wide ApplicationInfo, empty at first, which SetInfo replaces whole and Info
 * hands out by reference.
 */
#include "engine/platform/application.h"

namespace engine {
namespace {

ApplicationInfo& Stored() {
    static ApplicationInfo info;
    return info;
}

}  // namespace

const ApplicationInfo& Application::Info() { return Stored(); }

void Application::SetInfo(ApplicationInfo info) { Stored() = std::move(info); }

const char* Application::EngineVersion() { return "0.1.0"; }

}  // namespace engine
