/*
 * Gives sources their default refusal to write pixels, and the scan behind SharedAlpha that stops
 * at the first pixel with a different alpha.
 */
#include "engine/assets/pixel_source.h"

#include <SDL.h>

namespace engine {

PixelSource::Written PixelSource::WritePixels(void*, int, int, int) const {
    return {-1, "this picture cannot be written"};
}

int PixelSource::SharedAlphaOf(SDL_Surface* surface) {
    const SDL_PixelFormat* f = surface->format;
    if (!f->Amask) return 255;
    // Pixels are read as whole Uint32 values without a lock, so other surfaces, and empty ones,
    // answer -1 unread.
    if (f->BytesPerPixel != 4 || SDL_MUSTLOCK(surface) || surface->w == 0 || surface->h == 0) return -1;
    const Uint32 first = *static_cast<const Uint32*>(surface->pixels) & f->Amask;
    for (int y = 0; y < surface->h; ++y) {
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < surface->w; ++x)
            if ((row[x] & f->Amask) != first) return -1;
    }
    return int((first >> f->Ashift) << f->Aloss);
}

}  // namespace engine
