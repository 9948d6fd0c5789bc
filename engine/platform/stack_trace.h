// CaptureStackTrace: the calling thread's stack as text, one frame a line, where the platform can
// tell it (the desktop's C library); "" on a phone, whose C library has no such call for the
// versions the game supports, and in a browser. `skip` leaves out that many innermost frames
// besides this call.
#pragma once

#include <string>

namespace engine {

std::string CaptureStackTrace(int skip);

}  // namespace engine
