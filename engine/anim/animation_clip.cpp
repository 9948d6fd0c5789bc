/*
 * Answers timing questions about a clip: how long it plays, when its pose can next change, and
 * what a vector track holds at a given time. Nothing here alters the clip or sorts its keys, so
 * time order must be established beforehand. PoseChangesAfter has to agree with the sampling
 * functions, because a caller may skip sampling until the time it returns.
 */
#include "engine/anim/animation_clip.h"

#include <algorithm>
#include <limits>

namespace engine {

void AnimationEvent::Describe(ClassBuilder<AnimationEvent>& c) {
    c.Field("time", &AnimationEvent::time);
    c.Field("function", &AnimationEvent::function);
    c.Field("floatParameter", &AnimationEvent::floatParameter);
    c.Field("intParameter", &AnimationEvent::intParameter);
    c.Field("stringParameter", &AnimationEvent::stringParameter);
}

void AnimationClip::Describe(ClassBuilder<AnimationClip>& c) {
    c.Field("length", &AnimationClip::length);
    c.Field("loop", &AnimationClip::loop);
    c.Field("spriteFrames", &AnimationClip::spriteFrames);
    c.Field("localPosition", &AnimationClip::localPosition);
    c.Field("localScale", &AnimationClip::localScale);
    c.Field("active", &AnimationClip::active);
    c.Field("events", &AnimationClip::events);
}

namespace {
// Scans every key rather than trusting the order; tracks without keys leave the result at 0.
template <class V>
float LastKeyTime(const std::vector<AnimationTrack<V>>& tracks) {
    float last = 0.0f;
    for (auto& track : tracks)
        for (auto& key : track.keys) last = std::max(last, key.time);
    return last;
}
}  // namespace

float AnimationClip::Duration() const {
    if (length > 0.0f) return length;
    float last =
        std::max({LastKeyTime(spriteFrames), LastKeyTime(localPosition), LastKeyTime(localScale), LastKeyTime(active)});
    for (auto& e : events) last = std::max(last, e.time);
    return last;
}

float AnimationClip::PoseChangesAfter(float time) const {
    float change = std::numeric_limits<float>::infinity();
    auto stepped = [&](const auto& tracks) {
        for (auto& track : tracks) {
            // Finds the first key strictly later than time: with keys at 0, 0.5 and 1, time 0.5
            // gives 1.
            auto next = std::upper_bound(track.keys.begin(), track.keys.end(), time,
                                         [](float t, const auto& key) { return t < key.time; });
            if (next != track.keys.end()) change = std::min(change, next->time);
        }
    };
    auto linear = [&](const std::vector<VectorTrack>& tracks) {
        for (auto& track : tracks) {
            if (track.keys.empty()) continue;
            if (time < track.keys.front().time) change = std::min(change, track.keys.front().time);
            // At the last key itself the value is still interpolated; only past it is it exact.
            else if (time <= track.keys.back().time) change = time;
        }
    };
    stepped(spriteFrames);
    stepped(active);
    linear(localPosition);
    linear(localScale);
    return change;
}

Vec3 Sample(const VectorTrack& track, float time) {
    const auto& keys = track.keys;
    if (time <= keys.front().time) return keys.front().value;
    for (size_t i = 1; i < keys.size(); ++i) {
        // Of keys sharing a time, the first applies at exactly that time and the last just after
        // it, which makes a jump.
        if (time > keys[i].time) continue;
        const auto& a = keys[i - 1];
        const auto& b = keys[i];
        float span = b.time - a.time;
        // Here a.time < time <= b.time. Between y 0 at 0 s and y 2 at 1 s, time 0.25 gives f =
        // 0.25 and y = 0.5.
        float f = span > 0.0f ? (time - a.time) / span : 1.0f;
        return a.value + (b.value - a.value) * f;
    }
    return keys.back().value;
}

}  // namespace engine
