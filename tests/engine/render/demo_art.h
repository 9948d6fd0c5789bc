// The demo's pictures as SVG text, shared by the engine demo scene and the raw SDL benchmark
// program (so both draw exactly the same pixels). No engine dependency.
#pragma once

#include <string>

namespace demo {

inline std::string Svg(int w, int h, const std::string& body) {
    return "<svg xmlns='http://www.w3.org/2000/svg' width='" + std::to_string(w) + "' height='" + std::to_string(h) +
           "'>" + body + "</svg>";
}

// A 3840×1080 corridor: wall, floor and a row of posters.
inline std::string BackgroundSvg() {
    std::string body =
        "<rect width='3840' height='1080' fill='#2b3a55'/><rect y='760' width='3840' height='320' fill='#6b4f3a'/>";
    for (int i = 0; i < 12; ++i)
        body +=
            "<rect x='" + std::to_string(120 + i * 320) + "' y='180' width='180' height='240' rx='12' fill='#c9d6df'/>";
    return Svg(3840, 1080, body);
}

// A 120×240 walking character with a printed mark on her dress.
inline std::string CharacterSvg() {
    return Svg(
        120, 240,
        "<circle cx='60' cy='40' r='34' fill='#f2c6a0'/><path d='M20 90 L100 90 L115 230 L5 230 Z' fill='#d9486f'/>"
        "<circle cx='60' cy='160' r='18' fill='#ffffff'/>");
}

// A 200×300 cabinet with two doors.
inline std::string CabinetSvg() {
    return Svg(200, 300,
               "<rect width='200' height='300' rx='8' fill='#8d6e63'/><rect x='12' y='12' width='84' height='276' "
               "fill='#a1887f'/>"
               "<rect x='104' y='12' width='84' height='276' fill='#a1887f'/>");
}

// A 96×96 portrait icon and a 160×160 round button face.
inline std::string IconSvg() { return Svg(96, 96, "<circle cx='48' cy='48' r='46' fill='#ffd54f'/>"); }
inline std::string ButtonSvg() {
    return Svg(160, 160,
               "<circle cx='80' cy='80' r='76' fill='#eceff1'/><circle cx='80' cy='80' r='60' fill='#90a4ae'/>");
}

}  // namespace demo
