/*
 * Turns the SVG files under a source root into QOI files at the same relative paths under a cooked
 * root, with their settings copied beside them. CookPictures goes by file times to redo only what
 * is stale; Rasterise makes the bytes and WriteAtomically puts them in place. A failure is thrown,
 * caught per picture and reported, so the others still get cooked. The set of wanted outputs,
 * filled while cooking, then tells the final sweep which cooked files to delete.
 */
#include "tools/cook/picture_cook.h"

#include <SDL.h>
#include <SDL_image.h>

#include <fstream>
#include <set>
#include <system_error>

#include "engine/assets/picture_header.h"
#include "tools/cook/qoi_writer.h"

namespace cook {
namespace fs = std::filesystem;
namespace {

constexpr std::string_view kSettings = ".sprite.json";

// The name must be longer than the tail, so a file called just ".sprite.json" does not match.
bool EndsWith(const std::string& s, std::string_view tail) {
    return s.size() > tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Whether `output` must be made again from `input`.
bool Stale(const fs::path& input, const fs::path& output, fs::file_time_type toolTime) {
    std::error_code ec;
    fs::file_time_type made = fs::last_write_time(output, ec);
    // A missing output sets `ec` and counts as stale before its time is looked at. Equal times
    // count as current. An unreadable input time throws.
    return ec || made < fs::last_write_time(input) || made < toolTime;
}

// Writes to a .part file in the same folder and renames it, so a run cut short never leaves half a
// file under the final name.
void WriteAtomically(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    fs::path temp = file;
    temp += ".part";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), std::streamsize(bytes.size()));
        // Flushing brings out errors such as a full disk before the rename; the block then closes
        // the file.
        if (!out.flush()) throw std::runtime_error("cannot write '" + temp.string() + "'");
    }
    fs::rename(temp, file);
}

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read '" + file.string() + "'");
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

std::string Rasterise(const fs::path& svg) {
    // What the picture declares decides first: rasterising a too large one would exhaust memory.
    const std::string bytes = ReadAll(svg);
    engine::PictureHeader header = engine::ReadPictureHeader(bytes, "SVG");
    if (!header.refusal.empty()) throw std::runtime_error(header.refusal);
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    SDL_Surface* picture = rw ? IMG_LoadTyped_RW(rw, 1, "SVG") : nullptr;
    if (!picture) throw std::runtime_error("is not a readable SVG picture: " + std::string(IMG_GetError()));
    // The surface is a raw pointer, so it must also be freed when encoding throws.
    try {
        std::string qoi = EncodeQoi(picture);
        SDL_FreeSurface(picture);
        return qoi;
    } catch (...) {
        SDL_FreeSurface(picture);
        throw;
    }
}

}  // namespace

CookReport CookPictures(const fs::path& source, const fs::path& cooked, fs::file_time_type toolTime) {
    CookReport report;
    std::set<fs::path> wanted;  // every output the source root calls for, relative to `cooked`
    std::set<fs::path> pictures;
    for (auto it = fs::recursive_directory_iterator(source); it != fs::recursive_directory_iterator(); ++it)
        if (it->is_regular_file() && it->path().extension() == ".svg") pictures.insert(it->path());

    for (const fs::path& svg : pictures) {
        fs::path rel = svg.lexically_relative(source);
        fs::path output = cooked / rel;
        output.replace_extension(".qoi");
        fs::path settings = svg;
        settings.replace_extension(kSettings);
        fs::path settingsOutput = output;
        settingsOutput.replace_extension(kSettings);
        try {
            // Entered before the work and taken out again on failure, so the sweep also deletes
            // the old output of a picture that is now broken.
            wanted.insert(output);
            if (Stale(svg, output, toolTime)) {
                WriteAtomically(output, Rasterise(svg));
                ++report.cooked;
            } else {
                ++report.current;
            }
            if (fs::is_regular_file(settings)) {
                wanted.insert(settingsOutput);
                if (Stale(settings, settingsOutput, toolTime)) {
                    WriteAtomically(settingsOutput, ReadAll(settings));
                    ++report.cooked;
                }
            }
        } catch (const std::exception& e) {
            report.problems.push_back("'" + svg.string() + "': " + e.what());
            wanted.erase(output);
            wanted.erase(settingsOutput);
        }
    }

    if (!fs::is_directory(cooked)) return report;
    // Collected first, so that nothing is deleted while the folder is still being walked.
    std::vector<fs::path> leftovers;
    for (auto it = fs::recursive_directory_iterator(cooked); it != fs::recursive_directory_iterator(); ++it) {
        std::string name = it->path().filename().string();
        // Other kinds of file under the cooked root are left alone.
        bool ours = it->path().extension() == ".qoi" || EndsWith(name, kSettings) || EndsWith(name, ".part");
        if (it->is_regular_file() && ours && !wanted.count(it->path())) leftovers.push_back(it->path());
    }
    for (const fs::path& file : leftovers) {
        fs::remove(file);
        ++report.removed;
    }
    return report;
}

}  // namespace cook
