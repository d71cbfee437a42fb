/*
 * Decodes a whole sound held in memory with FFmpeg. The demuxer pulls bytes through the read and
 * seek callbacks, the decoder turns packets of the chosen stream into frames, and the converter
 * resamples each frame and appends it to the result. Both later stages hold samples back, so at
 * the end the decoder is flushed first and the resampler second. The order in which the owning
 * pointers are declared matters: they are destroyed in reverse, so the demuxer closes before the
 * I/O context it reads through.
 */
#include "desktop/SoundDecoder.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <mutex>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
}

namespace desktop {
namespace {

// FFmpeg reads through this instead of a file, so the probe sees only the bytes (no name).
struct MemoryReader {
    std::span<const uint8_t> bytes;
    size_t pos = 0;
};

int readBytes(void* opaque, uint8_t* buffer, int size) {
    auto* r = static_cast<MemoryReader*>(opaque);
    // pos never passes the size, since seekBytes refuses anything beyond it, so the subtraction
    // cannot wrap. With 100 bytes, pos 90 and a request for 4096, n is 10; the next call finds 0
    // and reports the end.
    size_t n = std::min(r->bytes.size() - r->pos, static_cast<size_t>(std::max(size, 0)));
    if (n == 0) return AVERROR_EOF;
    std::memcpy(buffer, r->bytes.data() + r->pos, n);
    r->pos += n;
    return static_cast<int>(n);
}

int64_t seekBytes(void* opaque, int64_t offset, int whence) {
    auto* r = static_cast<MemoryReader*>(opaque);
    const auto size = static_cast<int64_t>(r->bytes.size());
    // A question about the total length, which must not move the position.
    if (whence == AVSEEK_SIZE) return size;
    int64_t base;
    switch (whence & ~AVSEEK_FORCE) {
        case SEEK_SET:
            base = 0;
            break;
        case SEEK_CUR:
            base = static_cast<int64_t>(r->pos);
            break;
        case SEEK_END:
            base = size;
            break;
        default:
            return AVERROR(EINVAL);
    }
    // Written this way round, base + offset is not computed until it is known to fit. With size
    // 100 and base 40, offsets -40 to 60 pass; landing exactly on the end is allowed.
    if (offset < -base || offset > size - base) return AVERROR(EINVAL);
    r->pos = static_cast<size_t>(base + offset);
    return base + offset;
}

struct IoDeleter {
    void operator()(AVIOContext* io) const {
        av_freep(&io->buffer);  // avio may have replaced the buffer it was given
        avio_context_free(&io);
    }
};
struct FormatDeleter {
    void operator()(AVFormatContext* f) const { avformat_close_input(&f); }
};
struct CodecDeleter {
    void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct SwrDeleter {
    void operator()(SwrContext* s) const { swr_free(&s); }
};
struct PacketDeleter {
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct FrameDeleter {
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};

std::string describe(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

// Converts decoded frames to the output format; rebuilt if the input format changes mid-file
// (chained Ogg streams may do that).
class Converter {
  public:
    bool convert(const AVFrame* frame, Pcm& out) {
        if (!matches(frame)) {
            // The old resampler may still hold a tail in the old format, which has to come out
            // before open discards it. On the first frame there is no resampler and this does
            // nothing.
            drain(out);
            if (!open(frame)) return false;
        }
        return run(frame->extended_data, frame->nb_samples, out);
    }
    void drain(Pcm& out) {
        if (swr_) run(nullptr, 0, out);
    }

  private:
    bool matches(const AVFrame* f) const {
        return swr_ && f->format == format_ && f->sample_rate == rate_ &&
               f->ch_layout.nb_channels == channels_;
    }
    bool open(const AVFrame* f) {
        swr_.reset();
        AVChannelLayout in{};
        // A frame may carry only a channel count, or none; the default layout for that count,
        // taken as at least 1, stands in for the missing one.
        if (f->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC || f->ch_layout.nb_channels == 0)
            av_channel_layout_default(&in, std::max(f->ch_layout.nb_channels, 1));
        else
            av_channel_layout_copy(&in, &f->ch_layout);
        AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
        SwrContext* s = nullptr;
        int rc =
            swr_alloc_set_opts2(&s, &stereo, AV_SAMPLE_FMT_FLT, kOutputRate, &in,
                                static_cast<AVSampleFormat>(f->format), f->sample_rate, 0, nullptr);
        swr_.reset(s);
        if (rc >= 0 && in.nb_channels == 1) {
            // A mono effect plays at full level on both sides, as loud as a stereo one.
            const double both[2] = {1.0, 1.0};
            // The matrix has to be set before swr_init. Its two entries are the mono channel's
            // weights in left and right.
            rc = swr_set_matrix(s, both, 1);
        }
        av_channel_layout_uninit(&in);
        if (rc < 0 || swr_init(s) < 0) {
            swr_.reset();
            return false;
        }
        format_ = f->format;
        rate_ = f->sample_rate;
        channels_ = f->ch_layout.nb_channels;
        return true;
    }
    bool run(uint8_t* const* in, int count, Pcm& out) {
        // room is an upper bound that includes samples held inside the resampler. The vector grows
        // by it and is then cut to what arrived: room 1100 and got 1024 keep 2048 new floats.
        int room = swr_get_out_samples(swr_.get(), count);
        if (room < 0) return false;
        size_t old = out.samples.size();
        out.samples.resize(old + static_cast<size_t>(room) * kOutputChannels);
        auto* dst = reinterpret_cast<uint8_t*>(out.samples.data() + old);
        int got = swr_convert(swr_.get(), &dst, room, const_cast<const uint8_t**>(in), count);
        out.samples.resize(old + static_cast<size_t>(std::max(got, 0)) * kOutputChannels);
        return got >= 0;
    }

    std::unique_ptr<SwrContext, SwrDeleter> swr_;
    int format_ = -1, rate_ = 0, channels_ = 0;
};

std::optional<Pcm> fail(std::string* error, std::string why) {
    if (error) *error = std::move(why);
    return std::nullopt;
}

}  // namespace

std::optional<Pcm> decodeSound(std::span<const uint8_t> bytes, std::string* error) {
    // FFmpeg's own chatter about damaged input would flood the terminal; we report once per file.
    static std::once_flag quiet;
    std::call_once(quiet, [] { av_log_set_level(AV_LOG_FATAL); });

    if (bytes.empty()) return fail(error, "empty file");
    MemoryReader reader{bytes};
    constexpr int kBufferSize = 4096;
    auto* buffer = static_cast<unsigned char*>(av_malloc(kBufferSize));
    if (!buffer) return fail(error, "out of memory");
    std::unique_ptr<AVIOContext, IoDeleter> io(
        avio_alloc_context(buffer, kBufferSize, 0, &reader, readBytes, nullptr, seekBytes));
    if (!io) {
        av_free(buffer);
        return fail(error, "out of memory");
    }

    AVFormatContext* rawFormat = avformat_alloc_context();
    if (!rawFormat) return fail(error, "out of memory");
    rawFormat->pb = io.get();
    // With this flag, closing the format leaves pb alone, so io remains its single owner.
    rawFormat->flags |= AVFMT_FLAG_CUSTOM_IO;
    // No file name: the container is chosen from the content only.
    if (int rc = avformat_open_input(&rawFormat, nullptr, nullptr, nullptr); rc < 0)
        return fail(error, "not a sound file (" + describe(rc) + ")");
    // Ownership is taken only now: on failure avformat_open_input has already freed the context,
    // and an owner set up earlier would free it again.
    std::unique_ptr<AVFormatContext, FormatDeleter> format(rawFormat);
    if (int rc = avformat_find_stream_info(format.get(), nullptr); rc < 0)
        return fail(error, "unreadable stream (" + describe(rc) + ")");

    const AVCodec* codec = nullptr;
    int stream = av_find_best_stream(format.get(), AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
    if (stream < 0 || !codec) return fail(error, "no audio stream");
    std::unique_ptr<AVCodecContext, CodecDeleter> decoder(avcodec_alloc_context3(codec));
    if (!decoder ||
        avcodec_parameters_to_context(decoder.get(), format->streams[stream]->codecpar) < 0 ||
        avcodec_open2(decoder.get(), codec, nullptr) < 0)
        return fail(error, std::string("cannot open decoder ") + codec->name);

    std::unique_ptr<AVPacket, PacketDeleter> packet(av_packet_alloc());
    std::unique_ptr<AVFrame, FrameDeleter> frame(av_frame_alloc());
    if (!packet || !frame) return fail(error, "out of memory");

    Pcm pcm;
    Converter converter;
    // 600 s * 44100 * 2 channels = 52,920,000 floats. The loop below tests this between packets,
    // so the last packet may overshoot and the surplus is cut afterwards.
    const auto maxSamples = static_cast<size_t>(kMaxSoundSeconds * kOutputRate) * kOutputChannels;
    bool converterFailed = false;
    auto receiveAll = [&] {
        // One packet can yield no frame or several; the loop ends when the decoder wants more
        // input or has finished.
        while (avcodec_receive_frame(decoder.get(), frame.get()) >= 0) {
            if (!converter.convert(frame.get(), pcm)) converterFailed = true;
            av_frame_unref(frame.get());
        }
    };
    while (pcm.samples.size() < maxSamples && !converterFailed &&
           av_read_frame(format.get(), packet.get()) >= 0) {
        // A damaged packet is skipped; the decoder resynchronises on the next one.
        if (packet->stream_index == stream && avcodec_send_packet(decoder.get(), packet.get()) >= 0)
            receiveAll();
        av_packet_unref(packet.get());
    }
    // A null packet puts the decoder in draining mode, which releases the frames it was still
    // holding.
    if (avcodec_send_packet(decoder.get(), nullptr) >= 0) receiveAll();
    converter.drain(pcm);
    if (pcm.samples.size() > maxSamples) pcm.samples.resize(maxSamples);
    // Samples converted before a failure are still returned; it counts as an error only when
    // nothing came out.
    if (pcm.samples.empty())
        return fail(error, converterFailed ? "cannot convert samples" : "no audio decoded");
    return pcm;
}

}  // namespace desktop
