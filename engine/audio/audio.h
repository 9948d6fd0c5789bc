// Audio: the program's sound output, the one mixer device every audio source plays through.
//
// - Open picks the device: the system's sound device, or, with `dummy` set (headless runs) or
//   SDL_AUDIODRIVER=dummy, SDL's dummy driver, which mixes into nothing. When the sound device
//   cannot be opened, the dummy output is used instead and the reason is logged as a warning.
//   Clips decode and play the same way on both.
// - What is playing is kept by the sources on the playback clock (Now): unscaled frame time that
//   stands still while sound is paused. Whether a sound still plays therefore follows the frames,
//   not the device, and a headless run is deterministic.
// - PauseAll/ResumeAll hold and release all sound by a named reason ("focus", "background", "ad").
//   Sound is silent, and the playback clock stands, while any reason is held. Each reason counts
//   once: holding it again, or releasing one that is not held, changes nothing, so one party
//   can never release another's pause.
// - While the output is open, the window losing its input focus holds "focus" and the
//   application going to the background holds "background"; getting them back releases them.
//   These arrive through an SDL event watch, so they work whoever pumps the events.
// - Main thread only.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct AudioSettings {
    bool dummy = false;     // mix into nothing (headless runs)
    int frequency = 44100;  // samples per second of the output
    int mixChannels = 32;   // sounds that can play at once; grows when more are started
};

class Audio {
public:
    // Opens the output; true when it is open afterwards (also when it already was). False only
    // when not even the dummy output opens; the reason is logged as an error.
    static bool Open(const AudioSettings& settings = {});
    // Stops every sound and closes the device. Decoded sounds stay valid but are silent until
    // the output is opened again.
    static void Close();
    static bool IsOpen();
    // True when the open output is the dummy driver.
    static bool IsDummy();

    // --- Pausing all sound by reason
    static void PauseAll(std::string_view reason);
    static void ResumeAll(std::string_view reason);
    static bool Paused();
    static std::vector<std::string> PauseReasons();  // in the order they were taken

    // --- Listening: nothing is heard while no enabled audio listener is in the world.
    static bool Heard();

    // Seconds on the playback clock.
    static double Now();
};

}  // namespace engine
