/*
 * Holds the current maker as a plain pointer; setting another does not destroy the old.
 */
#include "engine/assets/texture_maker.h"

namespace engine {
namespace {
TextureMaker* g_current = nullptr;
}  // namespace

TextureMaker* TextureMaker::Current() { return g_current; }

void TextureMaker::SetCurrent(TextureMaker* maker) { g_current = maker; }

}  // namespace engine
