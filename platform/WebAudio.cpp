#include "platform/WebAudio.h"

#include "platform/WebPage.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace kobrlin::platform::web {

namespace {

constexpr double kLeadSeconds = 0.12;    // queued ahead: survives a late frame or two
constexpr double kMaxPushSeconds = 0.2;  // after a long stall, no more than this at once
constexpr int64_t kMinPushFrames = 3072; // each message costs the main thread far more than its bytes
constexpr int kChannels = 2;

// clang-format off
// Opens the context and loads the worklet; returns the sample rate, or 0 without Web Audio.
EM_JS(int, kobrlin_audio_open, (), {
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!Context || !window.AudioWorkletNode) return 0;
    // The page makes the context inside the player's first tap or click, where every browser lets
    // it start (Safari only there); one made here, a frame later, is for the others.
    var page = Module["kobrlin"];
    var ctx = page && page.audioContext ? page.audioContext() : null;
    var audio = { ctx: ctx || new Context({ latencyHint: "interactive" }), node: null, waiting: [], spare: [], played: 0,
                  at: 0, flowing: false };
    // Plays the interleaved stereo blocks it is sent, in order; silence when none is left. Reports
    // every 16384 frames, and when it runs dry or flows again, how many frames of sound it has played
    // and the context's frame then; the main thread counts on from there by the context's clock (a
    // message is a task there). The played blocks' buffers go back with the report, to be filled
    // again: a new buffer for every block cost more than the message itself.
    var processor = "registerProcessor('kobrlin-output', class extends AudioWorkletProcessor {" +
        "constructor() { super(); this.blocks = []; this.spent = []; this.at = 0; this.played = 0; this.told = 0;" +
        "  this.port.onmessage = (e) => this.blocks.push(e.data); }" +
        "process(inputs, outputs) { const l = outputs[0][0], r = outputs[0][1]; let i = 0;" +
        "  while (i < l.length && this.blocks.length) { const b = this.blocks[0];" +
        "    while (i < l.length && this.at < b.length) { l[i] = b[this.at]; r[i] = b[this.at + 1]; i++; this.at += 2; }" +
        "    if (this.at >= b.length) { this.spent.push(this.blocks.shift().buffer); this.at = 0; } }" +
        "  this.played += i; l.fill(0, i); r.fill(0, i);" +
        "  const full = i === l.length;" +
        "  if (this.played - this.told >= 16384 || full !== this.full) { this.full = full; this.told = this.played;" +
        "    this.port.postMessage([this.played, currentFrame + l.length, full, this.spent], this.spent);" +
        "    this.spent = []; }" +
        "  return true; } });";
    var url = URL.createObjectURL(new Blob([processor], { type: "text/javascript" }));
    audio.ctx.audioWorklet.addModule(url).then(function() {
        var node = new AudioWorkletNode(audio.ctx, "kobrlin-output",
                                        { numberOfInputs: 0, numberOfOutputs: 1, outputChannelCount: [2] });
        node.port.onmessage = function(e) {
            audio.played = e.data[0];
            audio.at = e.data[1];
            audio.flowing = e.data[2];
            Array.prototype.push.apply(audio.spare, e.data[3]);
        };
        node.connect(audio.ctx.destination);
        audio.waiting.forEach(function(b) { node.port.postMessage(b, [b.buffer]); });
        audio.waiting = [];
        audio.node = node;
    }).catch(function() { audio.failed = true; });
    audio.ctx.resume().catch(function() {});
    Module["kobrlinAudio"] = audio;
    return audio.ctx.sampleRate | 0;
});

// Frames played so far: the last report, and while sound was flowing then, the frames the context
// has played since.
EM_JS(double, kobrlin_audio_played, (), {
    var audio = Module["kobrlinAudio"];
    if (!audio || audio.failed) return -1;
    if (!audio.flowing) return audio.played;
    return audio.played + Math.max(0, Math.round(audio.ctx.currentTime * audio.ctx.sampleRate) - audio.at);
});

EM_JS(void, kobrlin_audio_close, (), {
    var audio = Module["kobrlinAudio"];
    if (audio) audio.ctx.close().catch(function() {});
});

EM_JS(void, kobrlin_audio_push, (const float* samples, int count), {
    var audio = Module["kobrlinAudio"];
    var buffer = null;
    for (var i = 0; i < audio.spare.length; i++)
        if (audio.spare[i].byteLength >= count * 4) { buffer = audio.spare.splice(i, 1)[0]; break; }
    if (!buffer) buffer = new ArrayBuffer(Math.max(count, 16384) * 4);
    var block = new Float32Array(buffer, 0, count);
    block.set(HEAPF32.subarray(samples >> 2, (samples >> 2) + count));
    if (audio.node) audio.node.port.postMessage(block, [buffer]);
    else audio.waiting.push(block);
});
// clang-format on

class WebAudioOutput;
WebAudioOutput* gOutput = nullptr;

class WebAudioOutput final : public audio::AudioOutput {
public:
    WebAudioOutput() { gOutput = this; }
    ~WebAudioOutput() override
    {
        if (open_)
            kobrlin_audio_close();
        gOutput = nullptr;
    }

    void connect(audio::AudioSink* sink) override
    {
        sink_ = sink;
        if (sink_ && open_)
            sink_->deviceStarted(format_);
    }

    void simulateDeviceLost() override
    {
        if (open_ && sink_)
            sink_->deviceStopped();
        open_ = false;
        gone_ = true;
    }

    void pump()
    {
        if (gone_)
            return;
        if (!open_) {
            if (!soundAllowed())
                return;
            const int rate = kobrlin_audio_open();
            if (rate <= 0) {
                gone_ = true; // no Web Audio: silent, as without a sound card
                return;
            }
            format_ = {rate, kChannels};
            open_ = true;
            if (sink_)
                sink_->deviceStarted(format_);
        }
        double played = kobrlin_audio_played();
        if (played < 0) {
            simulateDeviceLost();
            return;
        }
        played = std::min(played, static_cast<double>(sent_)); // counted on past what it was sent
        const double rate = format_.sampleRate;
        const auto queued = static_cast<int64_t>(sent_ - static_cast<int64_t>(played));
        const int64_t wanted = static_cast<int64_t>(kLeadSeconds * rate) - queued;
        if (wanted < kMinPushFrames || !sink_)
            return;
        const auto frames =
            static_cast<size_t>(std::min<int64_t>(wanted, static_cast<int64_t>(kMaxPushSeconds * rate)));
        mixed_.resize(frames * kChannels);
        sink_->render(mixed_.data(), frames);
        samples_.resize(mixed_.size());
        std::transform(mixed_.begin(), mixed_.end(), samples_.begin(),
                       [](int16_t s) { return static_cast<float>(s) / 32768.0f; });
        kobrlin_audio_push(samples_.data(), static_cast<int>(samples_.size()));
        sent_ += static_cast<int64_t>(frames);
    }

private:
    audio::AudioSink* sink_ = nullptr;
    audio::DeviceFormat format_;
    bool open_ = false;
    bool gone_ = false;
    int64_t sent_ = 0; // frames
    std::vector<int16_t> mixed_;
    std::vector<float> samples_;
};

} // namespace

std::unique_ptr<audio::AudioOutput> openAudioOutput()
{
    if (gOutput)
        return nullptr; // one device for the whole game
    return std::make_unique<WebAudioOutput>();
}

void pumpAudio()
{
    if (gOutput)
        gOutput->pump();
}

} // namespace kobrlin::platform::web
