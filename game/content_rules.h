// What the game requires of authored content, as rules of the content checker
// (`cabinet-catch --check-content`, engine/assets/content_check.h):
// - levels ("Levels"): a Level on each root; numbers 1..n, each once; a positive time limit; at
//   least one dialog line; a camera; a direct child "Background" with a sprite renderer; at
//   least one cabinet (a Box on an object named "...Box..." under _boxRoot); at least two target
//   points ("...TargetPos..." under _posRoot) when there are girls;
// - girls ("Girls"): Girl, Animator, SpriteRenderer and AudioSource on each root;
// - the opened-cabinet visual ("Boxs/OpenBox"): OpenBox on its root, an Animator on "BoxSp";
// - the screens: every child path a panel looks up, with the component it expects, and every
//   button name it answers to;
// - the sounds the game plays and the pictures it shows by path;
// - the ad front (a scene object with AdEmpty, when a scene has one): its two dialogs under
//   "CustomCanvas/Panel" with their buttons and text.
// Each problem is one line naming the file and what is missing. Needs the game module
// registered. Main thread only.
#pragma once

#include <string>
#include <vector>

// The problems of the content in the resource store's roots and the scenes in `scenesDirectory`.
std::vector<std::string> CheckGameContent(const std::string& scenesDirectory);

// Adds CheckGameContent to the engine's checker; later calls change nothing.
void RegisterGameContentRules(const std::string& scenesDirectory);
