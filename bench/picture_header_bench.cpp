// What refusing picture bombs costs a sprite load: reading the declared size of the largest
// shipped SVG (a whole XML parse) beside rasterising it, which loading an SVG sprite always
// does once it is drawn.
#include <benchmark/benchmark.h>
#include <SDL.h>
#include <SDL_image.h>

#include <fstream>
#include <string>

#include "engine/assets/picture_header.h"

namespace {

std::string LargestBackground() {
    std::ifstream in(std::string(CC_SOURCE_DIR) + "/assets/Resources/Sprites/Backgrounds/level_6.svg",
                     std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

void BM_ReadSvgHeader(benchmark::State& state) {
    const std::string svg = LargestBackground();
    for (auto _ : state) {
        engine::PictureHeader header = engine::ReadPictureHeader(svg, "SVG");
        benchmark::DoNotOptimize(header);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(svg.size()));
}
BENCHMARK(BM_ReadSvgHeader)->Unit(benchmark::kMicrosecond);

void BM_RasteriseSvg(benchmark::State& state) {
    const std::string svg = LargestBackground();
    for (auto _ : state) {
        SDL_Surface* picture = IMG_LoadTyped_RW(SDL_RWFromConstMem(svg.data(), int(svg.size())), 1, "SVG");
        benchmark::DoNotOptimize(picture);
        SDL_FreeSurface(picture);
    }
}
BENCHMARK(BM_RasteriseSvg)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
