// Application: what the program says about itself — product name, version and company — and the
// engine's own version. The program sets its part once at start-up; readers (the debug console,
// the trace) read it anywhere on the main thread.
#pragma once

#include <string>

namespace engine {

struct ApplicationInfo {
    std::string productName;
    std::string version;
    std::string companyName;
};

class Application {
public:
    static const ApplicationInfo& Info();
    static void SetInfo(ApplicationInfo info);
    static const char* EngineVersion();
};

}  // namespace engine
