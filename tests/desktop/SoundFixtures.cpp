/*
 * Builds test sounds in memory, all from one sine function, so that a test knows the level, pitch
 * and length to expect. makeWav writes the header and 16-bit samples by hand and needs no library.
 * encodeTone drives an FFmpeg encoder and muxer, whose output goes through the write and seek
 * callbacks into a MemoryWriter. It returns an empty vector when a checked step fails, for
 * instance when the encoder is not built in, which lets a caller skip.
 */
#include "SoundFixtures.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <numbers>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
}

namespace desktop::testing {
namespace {

// Depends only on the sample index, so all channels carry the same wave, and one produced in
// chunks joins without a jump as long as the index keeps counting.
double sample(const Tone& t, long i) {
    return t.amplitude *
           std::sin(2 * std::numbers::pi * t.frequency * static_cast<double>(i) / t.rate);
}

// Low byte first, as WAV requires: 0x1234 becomes 34 12. Bits above the low 16 are dropped.
void put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(v & 0xff);
    out.push_back((v >> 8) & 0xff);
}
void put32(std::vector<uint8_t>& out, uint32_t v) {
    put16(out, v & 0xffff);
    put16(out, v >> 16);
}

// The muxer writes here; seekable, so mp4 can go back and fill in its index.
struct MemoryWriter {
    std::vector<uint8_t> data;
    // Where the next write lands; after a seek it can differ from the end of the data.
    size_t pos = 0;
};

int writeBytes(void* opaque, uint8_t* buffer, int size) {
    auto* w = static_cast<MemoryWriter*>(opaque);
    // Grows only when the write passes the end, so going back to patch a header overwrites in
    // place and keeps what follows.
    if (w->pos + size > w->data.size()) w->data.resize(w->pos + size);
    std::memcpy(w->data.data() + w->pos, buffer, size);
    w->pos += size;
    return size;
}

int64_t seekBytes(void* opaque, int64_t offset, int whence) {
    auto* w = static_cast<MemoryWriter*>(opaque);
    // A question about the size, not a move: pos must stay as it is.
    if (whence == AVSEEK_SIZE) return static_cast<int64_t>(w->data.size());
    // The force flag can be combined with the origin and has to go before the comparisons below.
    whence &= ~AVSEEK_FORCE;
    int64_t base = whence == SEEK_SET   ? 0
                   : whence == SEEK_CUR ? static_cast<int64_t>(w->pos)
                                        : static_cast<int64_t>(w->data.size());
    if (base + offset < 0) return AVERROR(EINVAL);
    w->pos = static_cast<size_t>(base + offset);
    return base + offset;
}

// Writes value `v` of channel `c`, sample `i`, in whatever format the encoder takes.
bool store(AVFrame* f, int c, int i, double v) {
    const int channels = f->ch_layout.nb_channels;
    switch (f->format) {
        case AV_SAMPLE_FMT_FLTP:
            reinterpret_cast<float*>(f->data[c])[i] = float(v);
            return true;
        case AV_SAMPLE_FMT_FLT:
            // Planar formats have one buffer per channel; packed ones interleave them all in
            // data[0], so in stereo sample 3 of channel 1 is at index 3 * 2 + 1 = 7.
            reinterpret_cast<float*>(f->data[0])[i * channels + c] = float(v);
            return true;
        case AV_SAMPLE_FMT_S16P:
            // Scaling by 32767 keeps amplitudes up to 1 within int16_t; a larger value would not
            // fit.
            reinterpret_cast<int16_t*>(f->data[c])[i] = int16_t(v * 32767);
            return true;
        case AV_SAMPLE_FMT_S16:
            reinterpret_cast<int16_t*>(f->data[0])[i * channels + c] = int16_t(v * 32767);
            return true;
        default:
            return false;
    }
}

// Must list the same formats as the switch in store, or encodeTone picks one it cannot fill.
bool writable(AVSampleFormat f) {
    return f == AV_SAMPLE_FMT_FLTP || f == AV_SAMPLE_FMT_FLT || f == AV_SAMPLE_FMT_S16P ||
           f == AV_SAMPLE_FMT_S16;
}

}  // namespace

std::vector<uint8_t> makeWav(const Tone& t) {
    const long frames = std::lround(t.seconds * t.rate);
    const uint32_t dataBytes = static_cast<uint32_t>(frames * t.channels * 2);
    std::vector<uint8_t> out{'R', 'I', 'F', 'F'};
    // The RIFF size leaves out its own first 8 bytes: 44 of header - 8 = 36. For 0.3 s of 44100 Hz
    // stereo, 13230 frames make 52920 data bytes, and 52956 is written here.
    put32(out, 36 + dataBytes);
    for (char c : std::string("WAVEfmt ")) out.push_back(c);
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, t.channels);
    put32(out, t.rate);
    // Bytes per second, then bytes per frame, then bits per sample; all three follow from 2 bytes
    // per sample.
    put32(out, t.rate * t.channels * 2);
    put16(out, t.channels * 2);
    put16(out, 16);
    for (char c : std::string("data")) out.push_back(c);
    put32(out, dataBytes);
    for (long i = 0; i < frames; ++i)
        for (int c = 0; c < t.channels; ++c)
            put16(out, static_cast<uint16_t>(static_cast<int16_t>(sample(t, i) * 32767)));
    return out;
}

std::vector<uint8_t> encodeTone(const std::string& muxer, const std::string& codecName,
                                const Tone& t) {
    const AVOutputFormat* format = av_guess_format(muxer.c_str(), nullptr, nullptr);
    const AVCodec* codec = avcodec_find_encoder_by_name(codecName.c_str());
    if (!format || !codec) return {};

    // Declared before the guards so that it is destroyed after them: the I/O context holds a
    // pointer to it.
    MemoryWriter writer;
    AVFormatContext* out = nullptr;
    avformat_alloc_output_context2(&out, format, nullptr, nullptr);
    std::unique_ptr<AVFormatContext, void (*)(AVFormatContext*)> outGuard(
        out, [](AVFormatContext* f) { avformat_free_context(f); });
    constexpr int kBuffer = 4096;
    AVIOContext* io = avio_alloc_context(static_cast<unsigned char*>(av_malloc(kBuffer)), kBuffer,
                                         1, &writer, nullptr, writeBytes, seekBytes);
    std::unique_ptr<AVIOContext, void (*)(AVIOContext*)> ioGuard(io, [](AVIOContext* c) {
        // FFmpeg may have replaced the buffer passed in, so the one the context holds now is
        // freed, and before the context itself.
        av_freep(&c->buffer);
        avio_context_free(&c);
    });
    out->pb = io;

    AVCodecContext* enc = avcodec_alloc_context3(codec);
    std::unique_ptr<AVCodecContext, void (*)(AVCodecContext*)> encGuard(
        enc, [](AVCodecContext* c) { avcodec_free_context(&c); });
    enc->sample_fmt = AV_SAMPLE_FMT_NONE;
    // Takes the first format in the encoder's own list that store can fill.
    for (auto* f = codec->sample_fmts; f && *f != AV_SAMPLE_FMT_NONE; ++f)
        if (writable(*f)) {
            enc->sample_fmt = *f;
            break;
        }
    if (enc->sample_fmt == AV_SAMPLE_FMT_NONE) return {};
    enc->sample_rate = t.rate;
    av_channel_layout_default(&enc->ch_layout, t.channels);
    enc->bit_rate = 96000;
    enc->time_base = {1, t.rate};
    // Has to be set before the encoder opens; such containers keep the codec's setup data in their
    // header, not in the packets.
    if (format->flags & AVFMT_GLOBALHEADER) enc->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(enc, codec, nullptr) < 0) return {};
    AVStream* stream = avformat_new_stream(out, nullptr);
    // Copied after opening, when the encoder has settled its frame size and setup data.
    avcodec_parameters_from_context(stream->codecpar, enc);
    stream->time_base = enc->time_base;
    if (avformat_write_header(out, nullptr) < 0) return {};

    std::unique_ptr<AVFrame, void (*)(AVFrame*)> frame(av_frame_alloc(),
                                                       [](AVFrame* f) { av_frame_free(&f); });
    std::unique_ptr<AVPacket, void (*)(AVPacket*)> packet(av_packet_alloc(),
                                                          [](AVPacket* p) { av_packet_free(&p); });
    // Takes every packet that is ready. Writing the header may have changed the stream's time
    // base, so timestamps are converted from the encoder's.
    auto drain = [&] {
        while (avcodec_receive_packet(enc, packet.get()) >= 0) {
            av_packet_rescale_ts(packet.get(), enc->time_base, stream->time_base);
            packet->stream_index = stream->index;
            av_interleaved_write_frame(out, packet.get());
        }
    };
    const long total = std::lround(t.seconds * t.rate);
    // A frame size of 0 means the encoder takes any length. With 1024, a tone of 22050 samples
    // goes in as 21 full frames and a last one of 546.
    const int chunk = enc->frame_size > 0 ? enc->frame_size : 1024;
    for (long done = 0; done < total;) {
        const int n = static_cast<int>(std::min<long>(chunk, total - done));
        // Drops the previous buffer and resets the fields, which is why they are all set again on
        // each pass.
        av_frame_unref(frame.get());
        frame->nb_samples = n;
        frame->format = enc->sample_fmt;
        frame->sample_rate = t.rate;
        av_channel_layout_copy(&frame->ch_layout, &enc->ch_layout);
        if (av_frame_get_buffer(frame.get(), 0) < 0) return {};
        for (int i = 0; i < n; ++i)
            for (int c = 0; c < t.channels; ++c)
                if (!store(frame.get(), c, i, sample(t, done + i))) return {};
        // The time base is 1 / rate, so the timestamp is just the index of the first sample.
        frame->pts = done;
        if (avcodec_send_frame(enc, frame.get()) < 0) return {};
        drain();
        done += n;
    }
    // A null frame tells the encoder that the input has ended, and the second drain collects the
    // packets it was holding back. Without it the end of the tone could be lost.
    avcodec_send_frame(enc, nullptr);
    drain();
    if (av_write_trailer(out) < 0) return {};
    avio_flush(io);
    return writer.data;
}

}  // namespace desktop::testing
