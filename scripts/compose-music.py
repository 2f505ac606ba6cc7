#!/usr/bin/env python3
"""Writes the game's music into assets/sound/recipes.json: the menu's and the game's, each over a minute
of sections played in an order that does not come round again for a long while. Every section is a recipe
of voices (melody, bass, pads, arpeggio, drums) the sound bank synthesizes as it is heard; the music entry
names its sections in order. Everything from the first music entry ("bgm_...") to the end of the file is
rewritten; the effects above it are kept as they are. Run it after changing the music.

    python3 scripts/compose-music.py [RECIPES_JSON]
"""
import json
import os
import sys

PATH = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "assets", "sound",
                                                           "recipes.json")
RATE = 44100

# Chords by name: their tones from the root up, as note names without octave, and the octave of the root.
CHORDS = {
    "Am": ("A", "C", "E"), "F": ("F", "A", "C"), "C": ("C", "E", "G"), "G": ("G", "B", "D"),
    "Em": ("E", "G", "B"), "Dm": ("D", "F", "A"), "E": ("E", "G#", "B"), "Bb": ("Bb", "D", "F"),
}
ORDER = ["C", "C#", "D", "Eb", "E", "F", "F#", "G", "G#", "A", "Bb", "B"]


def semitone(name):
    return ORDER.index({"Db": "C#", "D#": "Eb", "Gb": "F#", "Ab": "G#", "A#": "Bb"}.get(name, name))


def stack(chord, octave):
    """The chord's tones rising from its root in `octave`."""
    notes, last = [], None
    for tone in CHORDS[chord]:
        s = semitone(tone) + 12 * octave
        while last is not None and s <= last:
            s += 12
        last = s
        notes.append(f"{ORDER[s % 12]}{s // 12}")
    return notes


class Section:
    """One recipe: voices of notes and rests, lengths in beats at the section's tempo."""

    def __init__(self, bpm, bars, gain):
        self.beat = 60 / bpm
        self.bars = bars
        self.gain = gain
        self.voices = []

    def seconds(self, beats):
        # Sixteenths are whole samples at the tempos used, so every voice ends on the same sample.
        return round(beats * self.beat * RATE) / RATE

    def voice(self, wave, envelope, notes):
        """notes: (pitch or None for a rest, beats[, gain])."""
        out = []
        for entry in notes:
            pitch, beats = entry[0], entry[1]
            if pitch is None:
                out.append({"rest": round(self.seconds(beats), 6)})
            else:
                note = {"pitch": pitch, "seconds": round(self.seconds(beats), 6)}
                if len(entry) > 2:
                    note["gain"] = entry[2]
                out.append(note)
        total = sum(e[1] for e in notes)
        assert abs(total - 4 * self.bars) < 1e-9, f"a voice of {total} beats in {self.bars} bars"
        self.voices.append(dict(wave=wave, **envelope, notes=out))

    def recipe(self):
        return {"gain": self.gain, "voices": self.voices}


# Envelopes of the instruments.
LEAD = {"attack": 0.01, "decay": 0.08, "sustain": 0.65, "release": 0.08, "gain": 0.3}
BELL = {"attack": 0.004, "decay": 0.35, "sustain": 0.15, "release": 0.2, "gain": 0.32}
BASS = {"attack": 0.006, "decay": 0.1, "sustain": 0.7, "release": 0.05, "gain": 0.34}
PAD = {"attack": 0.35, "release": 0.45, "gain": 0.07}
ARP = {"attack": 0.004, "decay": 0.05, "sustain": 0.4, "release": 0.04, "gain": 0.06}
HAT = {"attack": 0.001, "release": 0.03, "gain": 0.05}
KICK = {"attack": 0.002, "release": 0.08, "gain": 0.4}


def pads(section, chords, octave=3):
    for tone in range(3):
        section.voice("sine", PAD, [(stack(chord, octave)[tone], 4) for chord in chords])


def bass(section, chords, pattern):
    """pattern: per bar, (step of the chord 0/1/2 or None, beats)."""
    notes = []
    for chord in chords:
        low = stack(chord, 2)
        for step, beats in pattern:
            notes.append((None if step is None else low[step], beats))
    section.voice("triangle", BASS, notes)


def arpeggio(section, chords, octave, pattern=(0, 1, 2, 1, 2, 0, 1, 2), beats=0.5):
    notes = []
    for chord in chords:
        tones = stack(chord, octave) + stack(chord, octave + 1)
        for step in pattern:
            notes.append((tones[step], beats))
    section.voice("square", ARP, notes)


def drums(section, kick_beats, hat_every, hat_gain=1.0):
    bars = section.bars
    if kick_beats:
        kick(section, kick_beats)
    hats = []
    for _ in range(bars * int(4 / hat_every)):
        hats.append((9000, 0.125, hat_gain))
        hats.append((None, hat_every - 0.125))
    section.voice("noise", HAT, hats)


def kick(section, kick_beats):
    kicks = []
    for _ in range(section.bars):
        at = 0.0
        for beat in kick_beats:
            if beat > at:
                kicks.append((None, beat - at))
            kicks.append((120, 0.25))
            at = beat + 0.25
        kicks.append((None, 4 - at))
    section.voice("sine", KICK, [k for k in kicks if k[1] > 1e-9])
    # The kick falls from its first pitch as a drum does.
    for note in section.voices[-1]["notes"]:
        if "pitch" in note:
            note["to"] = 45


def melody(section, wave, envelope, bars):
    section.voice(wave, envelope, [note for bar in bars for note in bar])


# ---- The game: A minor, 105 beats a minute, four bars a section --------------------------------------------
def game_sections():
    bpm, out = 105, {}

    def new(chords, gain=0.5):
        s = Section(bpm, len(chords), gain)
        return s

    theme = [
        [("E5", 1), ("A5", 0.5), ("G5", 0.5), ("E5", 1), ("C5", 1)],
        [("D5", 0.5), ("C5", 0.5), ("A4", 1), ("C5", 1), ("F5", 1)],
        [("E5", 1), ("G5", 0.5), ("E5", 0.5), ("D5", 1), ("C5", 1)],
        [("D5", 1.5), ("B4", 0.5), ("G4", 1), (None, 1)],
    ]
    answer = [
        [("A5", 1), ("C6", 1), ("A5", 0.5), ("G5", 0.5), ("F5", 1)],
        [("G5", 1.5), ("D5", 0.5), ("B4", 1), ("D5", 1)],
        [("E5", 0.5), ("G5", 0.5), ("B5", 1), ("A5", 0.5), ("G5", 0.5), ("E5", 1)],
        [("A5", 2), (None, 2)],
    ]
    drive = [(0, 0.5), (None, 0.5), (2, 0.5), (0, 0.5), (0, 0.5), (None, 0.5), (2, 0.5), (1, 0.5)]

    chords = ["Am", "F", "C", "G"]
    s = new(chords)
    melody(s, "triangle", LEAD, theme)
    bass(s, chords, drive)
    pads(s, chords)
    drums(s, [0, 2], 0.5)
    out["bgm_game_theme"] = s

    chords = ["F", "G", "Em", "Am"]
    s = new(chords)
    melody(s, "triangle", LEAD, answer)
    bass(s, chords, drive)
    pads(s, chords)
    drums(s, [0, 2], 0.5)
    out["bgm_game_answer"] = s

    # The theme again, an arpeggio running over it and the hats twice as fast.
    chords = ["Am", "F", "C", "G"]
    s = new(chords, 0.48)
    melody(s, "triangle", LEAD, theme)
    bass(s, chords, drive)
    pads(s, chords)
    arpeggio(s, chords, 4)
    drums(s, [0, 1.5, 2], 0.25, 0.7)
    out["bgm_game_theme_lively"] = s

    # A breather: no drums, pads and a slow bell line over a falling bass.
    chords = ["Dm", "Am", "F", "E"]
    s = new(chords, 0.55)
    melody(s, "sine", BELL, [
        [("F5", 2), ("E5", 2)],
        [("C5", 3), ("E5", 1)],
        [("A4", 2), ("C5", 2)],
        [("B4", 2), ("G#4", 2)],
    ])
    bass(s, chords, [(0, 2), (2, 2)])
    pads(s, chords)
    arpeggio(s, chords, 4, pattern=(0, 1, 2, 3), beats=1)
    out["bgm_game_breather"] = s

    # A bridge: the tune moves to the bass, with a counter line above.
    chords = ["C", "G", "Am", "F"]
    s = new(chords)
    melody(s, "triangle", dict(LEAD, gain=0.22), [
        [("G4", 1), ("C5", 1), ("E5", 1), ("D5", 1)],
        [("B4", 1), ("D5", 1), ("G5", 1), ("F5", 1)],
        [("E5", 1.5), ("C5", 0.5), ("A4", 1), ("C5", 1)],
        [("A4", 1), ("F4", 1), ("A4", 1), ("C5", 1)],
    ])
    bass(s, chords, [(0, 1), (1, 0.5), (2, 0.5), (0, 1), (2, 1)])
    pads(s, chords)
    drums(s, [0, 2, 3], 0.5)
    out["bgm_game_bridge"] = s
    order = ["bgm_game_theme", "bgm_game_answer", "bgm_game_theme_lively", "bgm_game_breather",
             "bgm_game_bridge", "bgm_game_answer", "bgm_game_theme_lively", "bgm_game_bridge"]
    return out, order


# ---- The menu: F major, 84 beats a minute, calmer ----------------------------------------------------------
def menu_sections():
    bpm, out = 84, {}

    def new(chords, gain=0.55):
        return Section(bpm, len(chords), gain)

    chords = ["F", "Am", "Bb", "C"]
    s = new(chords)
    melody(s, "sine", BELL, [
        [("C6", 1), ("A5", 1), ("F5", 2)],
        [("E5", 1), ("A5", 1), ("C6", 2)],
        [("D6", 1), ("C6", 1), ("Bb5", 1), ("A5", 1)],
        [("G5", 3), (None, 1)],
    ])
    bass(s, chords, [(0, 2), (2, 2)])
    pads(s, chords)
    out["bgm_menu_call"] = s

    chords = ["Dm", "Bb", "F", "C"]
    s = new(chords)
    melody(s, "triangle", dict(LEAD, gain=0.24), [
        [("F5", 1), ("A5", 1), ("D6", 1), ("C6", 1)],
        [("Bb5", 2), ("A5", 1), ("G5", 1)],
        [("A5", 1.5), ("G5", 0.5), ("F5", 2)],
        [("E5", 2), ("G5", 2)],
    ])
    bass(s, chords, [(0, 1.5), (2, 0.5), (0, 2)])
    pads(s, chords)
    drums(s, [], 1, 0.6)
    out["bgm_menu_reply"] = s

    chords = ["F", "C", "Dm", "Bb"]
    s = new(chords, 0.5)
    arpeggio(s, chords, 4)
    bass(s, chords, [(0, 1), (None, 1), (2, 1), (1, 1)])
    pads(s, chords)
    drums(s, [], 1, 0.6)
    out["bgm_menu_drift"] = s

    # The call again, its bells doubled by a low counter line.
    chords = ["F", "Am", "Bb", "C"]
    s = new(chords, 0.5)
    melody(s, "sine", BELL, [
        [("C6", 1), ("A5", 1), ("F5", 2)],
        [("E5", 1), ("A5", 1), ("C6", 2)],
        [("D6", 1), ("C6", 1), ("Bb5", 1), ("A5", 1)],
        [("G5", 3), (None, 1)],
    ])
    melody(s, "triangle", dict(LEAD, gain=0.16), [
        [("A4", 2), ("C5", 2)],
        [("C5", 2), ("E5", 2)],
        [("F5", 2), ("D5", 2)],
        [("E5", 4)],
    ])
    bass(s, chords, [(0, 2), (2, 2)])
    pads(s, chords)
    out["bgm_menu_call_doubled"] = s

    chords = ["Bb", "C", "Am", "Dm"]
    s = new(chords)
    melody(s, "sine", BELL, [
        [("D6", 2), ("F6", 2)],
        [("E6", 2), ("G5", 2)],
        [("C6", 2), ("E6", 2)],
        [("D6", 3), (None, 1)],
    ])
    bass(s, chords, [(0, 4)])
    pads(s, chords, 4)
    out["bgm_menu_stars"] = s
    order = ["bgm_menu_call", "bgm_menu_reply", "bgm_menu_drift", "bgm_menu_call_doubled", "bgm_menu_stars",
             "bgm_menu_reply"]
    return out, order


def write():
    with open(PATH) as f:
        text = f.read()
    cut = text.find('\n  "bgm_')
    head = text[:cut] if cut >= 0 else text.rstrip().rstrip("}").rstrip()
    entries = []
    for name, (sections, order) in (("bgm_menu", menu_sections()), ("bgm_game", game_sections())):
        entries.append(f'  "{name}": {{"sections": {json.dumps(order)}}}')
        for section_name, section in sections.items():
            voices = ",\n".join("    " + json.dumps(v, separators=(", ", ": ")) for v in section.recipe()["voices"])
            entries.append(f'  "{section_name}": {{"gain": {section.gain}, "voices": [\n{voices}\n  ]}}')
    body = head.rstrip().rstrip(",") + ",\n" + ",\n".join(entries) + "\n}\n"
    json.loads(body)
    with open(PATH, "w") as f:
        f.write(body)
    seconds = {}
    for name, (sections, order) in (("bgm_menu", menu_sections()), ("bgm_game", game_sections())):
        seconds[name] = sum(sections[n].bars * 4 * sections[n].beat for n in order)
    print("compose-music: " + ", ".join(f"{n} {s:.1f} s" for n, s in seconds.items()))


write()
