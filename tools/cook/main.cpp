// cook-pictures SOURCE_ROOT COOKED_ROOT — rasterises the SVG pictures of a resource root into
// QOI files under the cooked root (see picture_cook.h). Run by the build; exits 1 when a picture
// could not be cooked, after cooking all the others.
#include <SDL.h>

#include <cstdio>
#include <filesystem>

#include "tools/cook/picture_cook.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: cook-pictures SOURCE_ROOT COOKED_ROOT\n");
        return 2;
    }
    namespace fs = std::filesystem;
    if (!fs::is_directory(argv[1])) {
        std::fprintf(stderr, "cook-pictures: '%s' is not a folder\n", argv[1]);
        return 2;
    }
    std::error_code ec;
    fs::file_time_type toolTime = fs::last_write_time(fs::read_symlink("/proc/self/exe", ec), ec);
    if (ec) toolTime = fs::file_time_type::max();  // unknown: make everything again
    int status = 1;
    SDL_Init(0);
    try {
        cook::CookReport report = cook::CookPictures(argv[1], argv[2], toolTime);
        for (auto& problem : report.problems) std::fprintf(stderr, "cook-pictures: %s\n", problem.c_str());
        std::printf("cook-pictures: %d written, %d up to date, %d removed\n", report.cooked, report.current,
                    report.removed);
        status = report.problems.empty() ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "cook-pictures: %s\n", e.what());
    }
    SDL_Quit();  // frees what SDL kept about failed loads
    return status;
}
