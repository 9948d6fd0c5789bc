#!/usr/bin/env python3
"""Regenerates the game's sounds under assets/Resources/Musics (standard library only).

Usage: python3 tools/make_sounds.py [--out DIR]
Writes 16-bit mono WAV files at 22050 Hz: a background music loop, the capture, right-catch,
mistake, click and clock-tick sounds, the success, failure and all-clear jingles and a loop of
soft footsteps. Everything is synthesised here from sine waves and filtered
noise; a fixed seed makes every run write the same bytes.
"""

import array
import math
import os
import random
import sys
import wave

sys.dont_write_bytecode = True       # keep the source tree free of caches
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import resource_root  # noqa: E402

RATE = 22050


def midi_hz(note):
    return 440.0 * 2 ** ((note - 69) / 12)


class Track:
    """A mono mix buffer. With loop=True, sound running past the end wraps to the start, so the
    file loops without a seam."""

    def __init__(self, seconds, loop=False):
        self.data = [0.0] * int(seconds * RATE)
        self.loop = loop

    def add(self, start, samples, gain=1.0):
        n = len(self.data)
        i0 = int(start * RATE)
        for k, v in enumerate(samples):
            i = i0 + k
            if i >= n:
                if not self.loop:
                    break
                i %= n
            self.data[i] += v * gain

    def normalised(self, peak):
        top = max(1e-9, max(abs(v) for v in self.data))
        return [v * peak / top for v in self.data]

    def mastered(self, drive, peak):
        """Normalised, then pushed through a soft saturation: the quiet parts come up while the
        peaks stay below `peak`, so the track is dense and loud (the game plays the music at a
        low volume under the effects, and a quiet file would vanish there)."""
        scale = math.tanh(drive)
        return [peak * math.tanh(drive * v) / scale for v in self.normalised(1.0)]


def tone(freq, seconds, decay, harmonics=((1, 1.0),), attack=0.005, release=0.01, vibrato=0.0, sweep_to=None):
    """A plucked or held tone: harmonics are (multiple, level); decay is the time constant in
    seconds of the exponential fade (None holds the level); the last `release` seconds fade out
    linearly; sweep_to glides the pitch."""
    out = []
    phase = [0.0] * len(harmonics)
    n = int(seconds * RATE)
    for i in range(n):
        t = i / RATE
        f = freq if sweep_to is None else freq * (sweep_to / freq) ** (i / n)
        if vibrato:
            f *= 1 + vibrato * math.sin(2 * math.pi * 5.5 * t)
        env = min(1.0, t / attack) if attack else 1.0
        if decay:
            env *= math.exp(-t / decay)
        env *= min(1.0, (n - i) / (release * RATE))
        v = 0.0
        for h, (mult, level) in enumerate(harmonics):
            phase[h] += 2 * math.pi * f * mult / RATE
            v += level * math.sin(phase[h])
        out.append(v * env)
    return out


def noise(seconds, rng, decay, smooth):
    """Low-passed white noise (smooth from 0 = bright to nearly 1 = dull) with a fade."""
    out, y = [], 0.0
    n = int(seconds * RATE)
    for i in range(n):
        y = smooth * y + (1 - smooth) * rng.uniform(-1, 1)
        out.append(y * math.exp(-(i / RATE) / decay))
    return out


def write(root, name, samples):
    path = os.path.join(root, "Musics", name + ".wav")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    pcm = array.array("h", (max(-32767, min(32767, int(round(v * 32767)))) for v in samples))
    if pcm.itemsize != 2:
        raise SystemExit("make_sounds: this platform's short is not 16 bits")
    if array.array("h", [1]).tobytes()[0] != 1:
        pcm.byteswap()                                   # WAV data is little-endian
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(pcm.tobytes())
    return path


# ---- the background music: 12 bars at 128 beats a minute in C major, ending on G so it loops ----

BPM = 128
BEAT = 60 / BPM
CHORDS = ["C", "G", "Am", "F", "C", "G", "F", "G", "Am", "F", "C", "G"]
CHORD_NOTES = {"C": (48, 60, 64, 67), "G": (43, 59, 62, 67), "Am": (45, 60, 64, 69), "F": (41, 60, 65, 69)}
# (note, beats) per bar; None is a rest.
MELODY = [
    [(76, 1), (79, 1), (76, .5), (74, .5), (72, 1)],
    [(74, 1), (71, 1), (74, .5), (76, .5), (74, 1)],
    [(72, 1), (76, 1), (81, 1), (79, 1)],
    [(77, 1.5), (76, .5), (72, 1), (None, 1)],
    [(79, 1), (76, .5), (79, .5), (84, 1), (79, 1)],
    [(83, 1), (79, 1), (74, 1), (79, 1)],
    [(81, 1), (77, .5), (81, .5), (84, 1), (81, 1)],
    [(79, 2), (77, .5), (76, .5), (74, 1)],
    [(76, 1), (72, 1), (76, .5), (79, .5), (81, 1)],
    [(81, 1), (79, .5), (77, .5), (76, 1), (72, 1)],
    [(76, 1), (79, 1), (84, 1), (76, 1)],
    [(74, 1.5), (76, .5), (74, 1), (71, 1)],
]


def background(rng):
    bar = 4 * BEAT
    track = Track(len(CHORDS) * bar, loop=True)
    bell = ((1, 1.0), (2, 0.25), (3, 0.08))
    for b, chord in enumerate(CHORDS):
        start = b * bar
        bass, *pad = CHORD_NOTES[chord]
        for beat in (0, 2, 2.5):
            track.add(start + beat * BEAT, tone(midi_hz(bass), BEAT * 1.4, 0.35, ((1, 1.0), (2, 0.3))), 0.42)
        for note in pad:
            pad_note = tone(midi_hz(note), bar + 0.3, None, ((1, 1.0), (2, 0.1)), attack=0.3, release=0.4)
            track.add(start, pad_note, 0.07)
        for beat in range(4):
            track.add(start + (beat + 0.5) * BEAT, noise(0.05, rng, 0.012, 0.2), 0.05)
            if beat % 2 == 0:
                track.add(start + beat * BEAT, tone(110, 0.18, 0.05, sweep_to=45), 0.35)
        t = start
        for note, beats in MELODY[b]:
            if note is not None:
                track.add(t, tone(midi_hz(note), beats * BEAT + 0.4, 0.3 + 0.12 * beats, bell), 0.32)
            t += beats * BEAT
    # Mastered loud: at the game's music volume of 0.05 it sits 15-20 dB under the effects.
    return track.mastered(3.0, 0.97)


def captured(rng):
    track = Track(0.75)
    track.add(0, noise(0.3, rng, 0.12, 0.6), 0.35)                                  # whoosh
    track.add(0, tone(380, 0.16, 0.08, ((1, 1.0), (2, 0.3)), sweep_to=1250), 0.6)    # pop
    for i, note in enumerate((84, 88, 91, 96)):                                       # sparkle
        track.add(0.12 + i * 0.07, tone(midi_hz(note), 0.4, 0.12, ((1, 1.0), (3, 0.15))), 0.35)
    return track.normalised(0.85)


def mistake(_rng):
    track = Track(0.7)
    soft_square = ((1, 1.0), (3, 0.25), (5, 0.08))
    track.add(0, tone(440, 0.22, 0.25, soft_square, sweep_to=370, vibrato=0.01), 0.5)
    track.add(0.22, tone(330, 0.45, 0.3, soft_square, sweep_to=220, vibrato=0.02), 0.5)
    return track.normalised(0.8)


def walk(rng):
    track = Track(1.0, loop=True)
    for start, pitch in ((0.0, 95), (0.5, 85)):
        track.add(start, tone(pitch, 0.12, 0.035, sweep_to=pitch * 0.6), 0.8)
        track.add(start, noise(0.08, rng, 0.02, 0.85), 0.5)
    return track.normalised(0.5)


def click(rng):
    track = Track(0.09)
    track.add(0, tone(1150, 0.08, 0.018, ((1, 1.0), (2, 0.2))), 0.7)
    track.add(0, noise(0.02, rng, 0.004, 0.3), 0.25)
    return track.normalised(0.7)


def correct(_rng):
    """A right catch: a bright two-note chime going up."""
    track = Track(0.8)
    chime = ((1, 1.0), (2, 0.35), (4.2, 0.12))
    track.add(0, tone(midi_hz(84), 0.5, 0.18, chime), 0.5)
    track.add(0.1, tone(midi_hz(91), 0.7, 0.25, chime), 0.55)
    return track.normalised(0.8)


def tick(_rng):
    """The clock in a level's last seconds: a short wooden knock."""
    track = Track(0.08)
    track.add(0, tone(1800, 0.06, 0.012, ((1, 1.0), (2.7, 0.3))), 0.8)
    return track.normalised(0.6)


def jingle(notes, step, tail, harmonics):
    """Notes (midi, beats) one after another, each ringing on under the next."""
    total = sum(b for _, b in notes) * step + tail
    track = Track(total)
    t = 0.0
    for note, beats in notes:
        if note is not None:
            for n in (note if isinstance(note, tuple) else (note,)):
                track.add(t, tone(midi_hz(n), beats * step + tail, 0.2 + 0.15 * beats, harmonics), 0.4)
        t += beats * step
    return track


BELL = ((1, 1.0), (2, 0.3), (3, 0.1))


def success(_rng):
    """A level won: a quick rising arpeggio landing on a major chord."""
    return jingle([(72, 1), (76, 1), (79, 1), ((72, 76, 79, 84), 3)], 0.12, 0.6, BELL).normalised(0.8)


def failure(_rng):
    """A level lost: a slow falling line ending on a soft minor chord."""
    soft = ((1, 1.0), (3, 0.2), (5, 0.05))
    return jingle([(67, 1), (65, 1), (63, 1), ((55, 60, 63), 3)], 0.2, 0.6, soft).normalised(0.7)


def all_clear(_rng):
    """Every level won: a fanfare, longer and higher than a level's success."""
    notes = [(72, 1), (76, 1), (79, 1), (84, 2), (79, 1), (84, 1), ((72, 76, 79, 84, 88), 4)]
    return jingle(notes, 0.11, 0.8, BELL).normalised(0.8)


SOUNDS = {"Background": background, "Captured": captured, "Correct": correct, "Mistake": mistake, "Walk": walk,
          "Click": click, "Tick": tick, "Success": success, "Failure": failure, "AllClear": all_clear}


def main():
    root = resource_root.from_command_line(__doc__.splitlines()[0])
    for name, make in SOUNDS.items():
        path = write(root, name, make(random.Random(name)))
        print(f"make_sounds: {path} ({os.path.getsize(path)} bytes)")


if __name__ == "__main__":
    main()
