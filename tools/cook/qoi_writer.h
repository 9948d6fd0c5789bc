// EncodeQoi: a picture in the QOI format ("Quite OK Image"): lossless RGBA, and several times
// faster to decode than PNG, which is why the build stores rasterised pictures in it. SDL2_image
// reads it back (IMG_LoadTyped_RW with "QOI").
#pragma once

#include <string>

struct SDL_Surface;

namespace cook {

// The QOI file of `surface` (any pixel format; written as 4 channels, sRGB). Throws
// std::runtime_error when the surface cannot be read.
std::string EncodeQoi(SDL_Surface* surface);

}  // namespace cook
