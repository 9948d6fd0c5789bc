// Device: what the platform tells about the machine the program runs on, for the debug console.
// Everything comes from SDL (and, on a phone, from the Android system's build description that
// SDL's Java side gives access to). A fact the platform does not tell is "" (texts) or 0.
// Read() is cheap but not free; readers keep the result. Main thread only.
#pragma once

#include <string>

namespace engine {

struct DeviceFacts {
    std::string operatingSystem;  // "Linux", "Android 13 (API 33)"
    std::string processorType;    // architecture and the instruction sets SDL finds
    int processorCount = 0;
    int systemMemoryMB = 0;
    std::string deviceModel;  // maker and model, where told
    std::string deviceName;
    std::string deviceType;  // "Desktop", "Handheld", "Tablet"
    // Stable for this installation and showing nothing of the machine: a random identifier
    // made on first use and kept in the data folder ("" when there is no data folder).
    std::string uniqueIdentifier;

    static DeviceFacts Read();
};

// The installation's identifier (DeviceFacts::uniqueIdentifier): read from the data folder, or
// made and kept there the first time it is asked for; "" without a data folder.
std::string InstallationIdentifier();

}  // namespace engine
