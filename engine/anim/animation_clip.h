// AnimationClip: authored animation data — tracks of keys over time and events at times.
// Plain records, described for templates:
//
//   "clip": { "length": 1.2, "loop": false,
//             "localPosition": [{ "path": "Body", "keys": [{ "time": 0, "value": [0, 0, 0] },
//                                                          { "time": 1, "value": [0, 2, 0] }] }],
//             "active": [{ "path": "", "keys": [{ "time": 1.2, "value": false }] }],
//             "events": [{ "time": 1.2, "function": "Revive" }] }
//
// - A track's path is "" for the animator's own object, or a "/"-separated child path from it.
// - Sampling: local position and scale are linear between keys; sprite frames and the active
//   flag take the last key at or before the time. Before the first key a track holds the first
//   key's value, after the last key the last one's.
// - length 0 means "up to the last key or event". Keys and events are kept in time order.
// - An event calls the described method `function` (animator.h says on what); its argument is
//   the parameter that matches the method's type (intParameter also serves bool methods).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/sprite.h"
#include "engine/math/vector.h"
#include "engine/reflect/class_builder.h"

namespace engine {

template <class V>
struct AnimationKey {
    float time = 0.0f;
    V value{};

    bool operator==(const AnimationKey&) const = default;

    static void Describe(ClassBuilder<AnimationKey>& c) {
        c.Field("time", &AnimationKey::time);
        c.Field("value", &AnimationKey::value);
    }
};

template <class V>
struct AnimationTrack {
    std::string path;
    std::vector<AnimationKey<V>> keys;

    bool operator==(const AnimationTrack&) const = default;

    static void Describe(ClassBuilder<AnimationTrack>& c) {
        c.Field("path", &AnimationTrack::path);
        c.Field("keys", &AnimationTrack::keys);
    }
};

using SpriteKey = AnimationKey<std::shared_ptr<Sprite>>;
using VectorKey = AnimationKey<Vec3>;
using ActiveKey = AnimationKey<bool>;
using SpriteTrack = AnimationTrack<std::shared_ptr<Sprite>>;
using VectorTrack = AnimationTrack<Vec3>;
using ActiveTrack = AnimationTrack<bool>;

struct AnimationEvent {
    float time = 0.0f;
    std::string function;
    float floatParameter = 0.0f;
    int intParameter = 0;
    std::string stringParameter;

    bool operator==(const AnimationEvent&) const = default;

    static void Describe(ClassBuilder<AnimationEvent>& c);
};

struct AnimationClip {
    float length = 0.0f;
    bool loop = false;
    std::vector<SpriteTrack> spriteFrames;
    std::vector<VectorTrack> localPosition;
    std::vector<VectorTrack> localScale;
    std::vector<ActiveTrack> active;
    std::vector<AnimationEvent> events;

    // The playing time: `length`, or the time of the last key or event when it is 0.
    float Duration() const;
    // The earliest time after `time` at which the pose may differ from the pose at `time`: the
    // next key of a sprite-frames or active track, the first key of a position or scale track
    // not yet reached; `time` itself while a position or scale track is between its first and
    // last keys; infinity when nothing changes any more. Keys must be in time order.
    float PoseChangesAfter(float time) const;

    // Equal clips play alike (pictures compare by identity); animators share equal states.
    bool operator==(const AnimationClip&) const = default;

    static void Describe(ClassBuilder<AnimationClip>& c);
};

// The value of a track at `time` (see the sampling rules above); the track must have keys.
Vec3 Sample(const VectorTrack& track, float time);
template <class V>
const V& SampleStep(const AnimationTrack<V>& track, float time) {
    const AnimationKey<V>* at = &track.keys.front();
    for (auto& key : track.keys)
        if (key.time <= time) at = &key;
    return at->value;
}

}  // namespace engine
