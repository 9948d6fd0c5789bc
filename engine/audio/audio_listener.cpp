/*
 * Adds to the shared listener count on enable and subtracts on disable; sources are heard while it
 * is above zero.
 */
#include "engine/audio/audio_listener.h"

#include "engine/audio/audio_internal.h"

namespace engine {

void AudioListener::Describe(ClassBuilder<AudioListener>& c) {
    c.Base<Component>();
    c.ComponentFactory();
}

void AudioListener::OnEnable() { detail::ListenerEnabled(true); }
void AudioListener::OnDisable() { detail::ListenerEnabled(false); }

}  // namespace engine
