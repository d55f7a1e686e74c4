#pragma once
// Attack-decay-sustain-release envelope, evaluated at a time since note-on for a note held
// `gate` seconds. Decay and release fall exponentially (as struck and plucked things do)
// yet reach their target exactly, so a note ends at silence without a click.
namespace engine {

struct SynthEnvelope {
    float attack = 0.005f;
    float decay = 0.1f;
    float sustain = 0.7f;
    float release = 0.1f;

    // Level in [0, 1] at `t` seconds after note-on.
    float At(float t, float gate) const;
    // Seconds from note-on until the level is zero for good.
    float Duration(float gate) const { return gate + release; }

    // A struck sound that rings out over `decay` seconds while held.
    static SynthEnvelope Percussive(float attack, float decay, float release = 0.05f) {
        return SynthEnvelope{attack, decay, 0.0f, release};
    }
};

}  // namespace engine
