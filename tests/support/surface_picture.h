// SurfacePicture: a picture for drawing tests, a PixelSource over a w x h ARGB surface it owns
// and that the test paints (At) before drawing it. Shown: what a 32-bit target surface holds.
#pragma once

#include <SDL.h>

#include <vector>

#include "engine/assets/pixel_source.h"

namespace test {

struct SurfacePicture : engine::PixelSource {
    SurfacePicture(int w, int h) : surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888)) {}
    ~SurfacePicture() override { SDL_FreeSurface(surface); }
    SurfacePicture(const SurfacePicture&) = delete;
    SurfacePicture& operator=(const SurfacePicture&) = delete;
    SDL_Surface* Pixels() const override { return surface; }
    int Width() const override { return surface->w; }
    int Height() const override { return surface->h; }
    Uint32& At(int x, int y) { return static_cast<Uint32*>(surface->pixels)[y * surface->pitch / 4 + x]; }

    SDL_Surface* surface;
};

// The pixels of a 32-bit surface, row by row (a row's padding included).
inline std::vector<Uint32> Shown(SDL_Surface* target) {
    auto* p = static_cast<Uint32*>(target->pixels);
    return std::vector<Uint32>(p, p + target->h * target->pitch / 4);
}

}  // namespace test
