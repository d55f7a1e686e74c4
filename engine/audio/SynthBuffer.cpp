/*
 * Sums mono float samples, shapes them in place and converts the result to 16-bit PCM. Mixing does
 * not limit levels, so the sum may pass full scale until it is scaled down; ToClip clamps whatever
 * is left. Times in seconds become frame counts through FrameAt. Where wrapping is asked for, the
 * buffer is treated as a loop and positions are taken modulo its length, which is why empty
 * buffers return before any modulo.
 */
#include "engine/audio/SynthBuffer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Exceptions.h"

namespace engine {

SynthBuffer::SynthBuffer(int frames, int sampleRate) : sampleRate_(sampleRate) {
    if (sampleRate <= 0) throw ArgumentOutOfRangeException("Sample rate must be positive.", "sampleRate");
    // A negative length gives an empty buffer; cast straight to size_t it would become a huge one.
    data_.assign(static_cast<size_t>(std::max(frames, 0)), 0.0f);
}

SynthBuffer SynthBuffer::Seconds(float seconds, int sampleRate) {
    return SynthBuffer(static_cast<int>(std::lround(seconds * static_cast<float>(sampleRate))), sampleRate);
}

int SynthBuffer::FrameAt(float seconds) const {
    return static_cast<int>(std::lround(static_cast<double>(seconds) * sampleRate_));
}

void SynthBuffer::Add(int index, float value, bool wrap) {
    int n = frames();
    if (n == 0) return;
    if (index < 0 || index >= n) {
        if (!wrap) return;
        index %= n;
        // The remainder keeps the sign of the index: -1 in 100 frames stays -1 and must become 99.
        if (index < 0) index += n;
    }
    data_[static_cast<size_t>(index)] += value;
}

void SynthBuffer::Mix(const SynthBuffer& source, int offset, float gain, bool wrap) {
    int n = frames();
    if (n == 0) return;
    const float* src = source.data_.data();
    int count = source.frames();
    if (!wrap) {
        // Clips the source to the part that overlaps: with n = 100, offset = -10 and count = 50,
        // source frames 10 to 49 land on 0 to 39.
        int from = std::max(0, -offset);
        int to = std::min(count, n - offset);
        for (int i = from; i < to; ++i) data_[static_cast<size_t>(offset + i)] += src[i] * gain;
        return;
    }
    // Copy in runs that each stay inside the buffer, so the inner loop has no branches.
    int dst = ((offset % n) + n) % n;
    for (int i = 0; i < count;) {
        // With n = 100, dst = 90 and count = 250 the runs are 10, 100, 100 and 40, so a source
        // longer than the loop piles up on itself.
        int run = std::min(count - i, n - dst);
        float* out = data_.data() + dst;
        for (int k = 0; k < run; ++k) out[k] += src[i + k] * gain;
        i += run;
        dst = 0;
    }
}

float SynthBuffer::Peak() const {
    float peak = 0.0f;
    for (float v : data_) peak = std::max(peak, std::fabs(v));
    return peak;
}

float SynthBuffer::Rms() const {
    if (data_.empty()) return 0.0f;
    double sum = 0.0;
    for (float v : data_) sum += static_cast<double>(v) * v;
    return static_cast<float>(std::sqrt(sum / static_cast<double>(data_.size())));
}

void SynthBuffer::Scale(float gain) {
    for (float& v : data_) v *= gain;
}

void SynthBuffer::Normalize(float peak) {
    float current = Peak();
    if (current > 0.0f) Scale(peak / current);
}

void SynthBuffer::Echo(float delay, float feedback, float wet, bool wrap) {
    int n = frames();
    int d = FrameAt(delay);
    if (n == 0 || d <= 0 || wet == 0.0f) return;
    // Held below 1 so that the repeats die away and the logarithm used for the pass count is not
    // zero.
    feedback = std::clamp(feedback, 0.0f, 0.95f);
    // echoes[i] holds the sum of every repeat reaching frame i (x[i-d] + feedback * echoes[i-d]).
    std::vector<float> echoes(data_.size(), 0.0f);
    int passes = 1;
    if (wrap && feedback > 0.0f) {
        // Each pass round the loop carries repeats one loop further; stop once they are inaudible.
        double repeatsPerPass = static_cast<double>(n) / d;
        // Repeats until the level falls to 1e-4 (-80 dB): feedback 0.5 needs about 13.3, so a
        // delay of a quarter loop takes 1 + ceil(13.3 / 4) = 5 passes.
        double repeatsNeeded = std::log(1e-4) / std::log(static_cast<double>(feedback));
        passes = 1 + static_cast<int>(std::ceil(repeatsNeeded / repeatsPerPass));
    } else if (wrap) {
        passes = 2;
    }
    for (int pass = 0; pass < passes; ++pass) {
        for (int i = 0; i < n; ++i) {
            int from = i - d;
            if (from < 0) {
                if (!wrap) continue;
                from = ((from % n) + n) % n;
            }
            // Assigned, not added: each pass recomputes the same sum, now with the wrapped tail
            // left by the pass before. data_ stays dry until the final mix, so repeats are not fed
            // in twice.
            echoes[static_cast<size_t>(i)] =
                data_[static_cast<size_t>(from)] + feedback * echoes[static_cast<size_t>(from)];
        }
    }
    for (int i = 0; i < n; ++i) data_[static_cast<size_t>(i)] += wet * echoes[static_cast<size_t>(i)];
}

int SynthBuffer::StartAtZeroCrossing(float within) {
    int n = frames();
    if (n < 2) return 0;
    int reach = std::min(FrameAt(within), n / 2);
    auto at = [&](int i) { return data_[static_cast<size_t>(((i % n) + n) % n)]; };
    int best = 0;
    // The current start sets the score to beat, so the loop turns only for a crossing with quieter
    // samples on both sides together.
    float bestScore = std::fabs(at(-1)) + std::fabs(at(0));
    for (int d = 1; d <= reach; ++d) {
        for (int start : {d, -d}) {
            float before = at(start - 1), after = at(start);
            bool crosses = (before <= 0.0f) != (after <= 0.0f);
            float score = std::fabs(before) + std::fabs(after);
            if (crosses && score < bestScore) {
                bestScore = score;
                best = start;
            }
        }
    }
    if (best != 0) {
        // std::rotate needs a forward shift, so best = -3 in 100 frames becomes 97; the caller
        // still gets the signed -3.
        int shift = ((best % n) + n) % n;
        std::rotate(data_.begin(), data_.begin() + shift, data_.end());
    }
    return best;
}

void SynthBuffer::FadeIn(float seconds) {
    int n = std::min(FrameAt(seconds), frames());
    // Over 4 frames the gains are 0, 0.25, 0.5 and 0.75; FadeOut mirrors them, so the last frame
    // is exactly 0.
    for (int i = 0; i < n; ++i)
        data_[static_cast<size_t>(i)] *= static_cast<float>(i) / static_cast<float>(n);
}

void SynthBuffer::FadeOut(float seconds) {
    int n = std::min(FrameAt(seconds), frames());
    int start = frames() - n;
    for (int i = 0; i < n; ++i)
        data_[static_cast<size_t>(start + i)] *= static_cast<float>(n - 1 - i) / static_cast<float>(n);
}

AudioClipPtr SynthBuffer::ToClip(std::string name) const {
    std::vector<int16_t> pcm(data_.size());
    std::transform(data_.begin(), data_.end(), pcm.begin(), [](float v) {
        // Clamping first keeps the cast in range; full scale is symmetric, so -1 becomes -32767.
        return static_cast<int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
    });
    return std::make_shared<AudioClip>(std::move(name), sampleRate_, 1, std::move(pcm));
}

}  // namespace engine
