/*
 * Turns a movie file into timed RGB pictures with FFmpeg and passes its sound to a sink along the
 * way. Open sets up the container, a video decoder that must work and an audio decoder with a
 * resampler that may be absent. NextFrame then drives everything: it takes a picture from the
 * video decoder if one is ready, and otherwise reads packets and feeds the two decoders, calling
 * the sink from inside that loop. When the input ends both decoders are drained, so pictures they
 * held back still come out before NextFrame answers false.
 */
#include "platform/movie/MovieDecoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <cerrno>
#include <mutex>

#include "platform/FileRead.h"
#include "platform/audio/AudioFormat.h"
#include "platform/movie/MovieError.h"

namespace tarnwell::platform {

namespace {

// FFmpeg warns on stderr about every oddity of a file it still plays; the
// player reports real failures itself.
void QuietFfmpegLog()
{
    // The log level is global to FFmpeg, so one call serves the whole process, even when decoders
    // are created on several threads.
    static std::once_flag once;
    std::call_once(once, [] { av_log_set_level(AV_LOG_ERROR); });
}

std::string ErrorText(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

// Most of FFmpeg's free functions take the address of a pointer and set it to null; these deleters
// give them their own parameter for that.
struct TCodecContextFree {
    void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
};
struct TFrameFree {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct TPacketFree {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
struct TSwrFree {
    void operator()(SwrContext* context) const { swr_free(&context); }
};
struct TSwsFree {
    void operator()(SwsContext* context) const { sws_freeContext(context); }
};

using TCodecContext = std::unique_ptr<AVCodecContext, TCodecContextFree>;

// A decoder for one stream of the file, or null when its codec is missing
// or will not open.
TCodecContext OpenStreamDecoder(const AVStream* stream)
{
    const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
    if (!codec)
        return nullptr;
    TCodecContext context(avcodec_alloc_context3(codec));
    if (!context || avcodec_parameters_to_context(context.get(), stream->codecpar) < 0 ||
        avcodec_open2(context.get(), codec, nullptr) < 0)
        return nullptr;
    return context;
}

} // namespace

struct TMovieDecoder::TImpl {
    std::string Path;
    TAudioSink Audio;
    AVFormatContext* Format = nullptr;
    int VideoStream = -1;
    int AudioStream = -1;
    TCodecContext Video;
    TCodecContext Sound;
    std::unique_ptr<SwrContext, TSwrFree> Resampler;
    std::unique_ptr<SwsContext, TSwsFree> Scaler;
    std::unique_ptr<AVFrame, TFrameFree> Picture{av_frame_alloc()};
    std::unique_ptr<AVFrame, TFrameFree> Samples{av_frame_alloc()};
    std::unique_ptr<AVPacket, TPacketFree> Packet{av_packet_alloc()};
    // Scratch space reused for each block of sound. The sink gets a pointer into it, so the
    // samples are valid only during the call and must be copied to be kept.
    std::vector<float> Converted;
    bool InputEnded = false;
    // Time in seconds of the last converted picture, the base for one that has no time stamp.
    double LastTime = 0;

    // Runs even when Open throws, because the TImpl is fully built by then, so a container that
    // was opened is closed on each failure path.
    ~TImpl()
    {
        if (Format)
            avformat_close_input(&Format);
    }

    [[noreturn]] void Fail(TMovieFailure failure, const std::string& step, int code) const
    {
        throw EMovieError(failure, step + " \"" + Path + "\" failed: " + ErrorText(code));
    }

    void Open();
    void OpenAudio();
    void EndInput();
    void DecodeAudio(const AVPacket* packet);
    void ConvertPicture(TMovieFrame& frame);
};

void TMovieDecoder::TImpl::Open()
{
    if (!Picture || !Samples || !Packet)
        Fail(TMovieFailure::DecodeFailed, "Preparing the movie", AVERROR(ENOMEM));
    // The decoder would wait forever on a FIFO and read a device without
    // end; only a regular file of a sane size goes to it.
    try {
        CheckReadableFile(Path, MovieFileKind);
    } catch (const EFileReadError& error) {
        throw EMovieError(TMovieFailure::NotFound, error.what());
    }
    int result = avformat_open_input(&Format, Path.c_str(), nullptr, nullptr);
    if (result < 0)
        Fail(result == AVERROR(ENOENT) || result == AVERROR(EACCES) ? TMovieFailure::NotFound
                                                                    : TMovieFailure::InvalidFileFormat,
             "Opening the movie", result);
    // Fills in stream details the header may lack by reading ahead. FFmpeg keeps the packets it
    // read, so NextFrame still starts at the beginning.
    result = avformat_find_stream_info(Format, nullptr);
    if (result < 0)
        Fail(TMovieFailure::InvalidFileFormat, "Reading the streams of the movie", result);
    VideoStream = av_find_best_stream(Format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (VideoStream < 0)
        Fail(TMovieFailure::UnsupportedStream, "Finding the video stream of the movie", VideoStream);
    Video = OpenStreamDecoder(Format->streams[VideoStream]);
    if (!Video || Video->width <= 0 || Video->height <= 0)
        Fail(TMovieFailure::UnsupportedStream, "Opening the video decoder of the movie", AVERROR_DECODER_NOT_FOUND);
    // Comes after the video because the search for audio prefers a stream that belongs with
    // VideoStream. It reports no failure: a movie whose sound cannot be set up plays silently.
    OpenAudio();
}

void TMovieDecoder::TImpl::OpenAudio()
{
    AudioStream = av_find_best_stream(Format, AVMEDIA_TYPE_AUDIO, -1, VideoStream, nullptr, 0);
    if (AudioStream < 0)
        return;
    Sound = OpenStreamDecoder(Format->streams[AudioStream]);
    AVChannelLayout input{};
    // Some files give only a number of channels and no layout. The resampler needs one, so the
    // usual layout for that number is used, such as stereo for 2.
    if (Sound && Sound->ch_layout.order != AV_CHANNEL_ORDER_UNSPEC)
        av_channel_layout_copy(&input, &Sound->ch_layout);
    else if (Sound)
        av_channel_layout_default(&input, Sound->ch_layout.nb_channels);
    AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    SwrContext* resampler = nullptr;
    // Sound, Resampler and AudioStream are set together or not at all. The other methods rely on
    // this: they test only Sound or the stream index before using the resampler.
    if (Sound &&
        swr_alloc_set_opts2(&resampler, &stereo, AV_SAMPLE_FMT_FLT, kMixRate, &input, Sound->sample_fmt,
                            Sound->sample_rate, 0, nullptr) >= 0 &&
        swr_init(resampler) >= 0) {
        Resampler.reset(resampler);
    } else {
        swr_free(&resampler);
        Sound.reset();
        AudioStream = -1;
    }
    av_channel_layout_uninit(&input);
}

void TMovieDecoder::TImpl::DecodeAudio(const AVPacket* packet)
{
    // A null packet asks the decoder to give up the frames it still holds, so the loop below must
    // run then whatever the send returns.
    if (avcodec_send_packet(Sound.get(), packet) < 0 && packet)
        return; // a damaged packet costs a moment of sound, not the movie
    while (avcodec_receive_frame(Sound.get(), Samples.get()) == 0) {
        // An upper bound that includes samples held from earlier calls. When the mix rate is twice
        // that of the sound, 1024 samples in need room for about 2048 frames out, and `got` tells
        // how many were really written.
        const int capacity = swr_get_out_samples(Resampler.get(), Samples->nb_samples);
        if (capacity <= 0)
            continue;
        Converted.resize(static_cast<size_t>(capacity) * kMixChannels);
        auto* out = reinterpret_cast<uint8_t*>(Converted.data());
        const int got = swr_convert(Resampler.get(), &out, capacity,
                                    const_cast<const uint8_t**>(Samples->extended_data), Samples->nb_samples);
        if (got > 0 && Audio)
            Audio(Converted.data(), static_cast<size_t>(got));
    }
}

// The order matters: draining the audio decoder pushes its last frames through the resampler, so
// the resampler can be emptied only afterwards.
void TMovieDecoder::TImpl::EndInput()
{
    InputEnded = true;
    // The null packet starts draining. NextFrame then receives the pictures still held, followed
    // by AVERROR_EOF.
    avcodec_send_packet(Video.get(), nullptr);
    if (!Sound)
        return;
    DecodeAudio(nullptr);
    // What the resampler still holds.
    const int capacity = swr_get_out_samples(Resampler.get(), 0);
    if (capacity <= 0)
        return;
    Converted.resize(static_cast<size_t>(capacity) * kMixChannels);
    auto* out = reinterpret_cast<uint8_t*>(Converted.data());
    const int got = swr_convert(Resampler.get(), &out, capacity, nullptr, 0);
    if (got > 0 && Audio)
        Audio(Converted.data(), static_cast<size_t>(got));
}

void TMovieDecoder::TImpl::ConvertPicture(TMovieFrame& frame)
{
    const int width = Picture->width;
    const int height = Picture->height;
    // The call takes over the old context and returns it when size and format are unchanged, or
    // else frees it and makes a new one. Hence release() and not get(), which would lead to a
    // second free. A picture size that changes midway is handled the same way.
    Scaler.reset(sws_getCachedContext(Scaler.release(), width, height, static_cast<AVPixelFormat>(Picture->format),
                                      width, height, AV_PIX_FMT_0RGB32, SWS_BILINEAR, nullptr, nullptr, nullptr));
    if (!Scaler)
        Fail(TMovieFailure::DecodeFailed, "Converting a picture of the movie", AVERROR(EINVAL));
    frame.Width = width;
    frame.Height = height;
    frame.Pixels.resize(static_cast<size_t>(width) * height);
    uint8_t* planes[1] = {reinterpret_cast<uint8_t*>(frame.Pixels.data())};
    // The pixels are one packed plane of 4 bytes each with no padding, so a picture 640 wide has
    // rows of 2560 bytes.
    const int strides[1] = {width * 4};
    sws_scale(Scaler.get(), Picture->data, Picture->linesize, 0, height, planes, strides);

    const AVStream* stream = Format->streams[VideoStream];
    const int64_t stamp = Picture->best_effort_timestamp;
    if (stamp != AV_NOPTS_VALUE) {
        // Times count from the start of the stream: with a time base of 1/90000, a start of 3000
        // and a stamp of 93000, the picture is at 1.0 second.
        const int64_t start = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;
        frame.Time = static_cast<double>(stamp - start) * av_q2d(stream->time_base);
    } else {
        // No time stamp: one frame duration after the last picture.
        const AVRational rate = av_guess_frame_rate(Format, const_cast<AVStream*>(stream), nullptr);
        // A rate of 25 pictures per second adds 0.04; with no known rate the last time is
        // repeated.
        frame.Time = LastTime + (rate.num > 0 ? av_q2d(av_inv_q(rate)) : 0.0);
    }
    LastTime = frame.Time;
}

TMovieDecoder::TMovieDecoder(const std::string& path, TAudioSink audio) : FImpl(std::make_unique<TImpl>())
{
    QuietFfmpegLog();
    // Path and sink must be in place before Open, whose error messages name the path.
    FImpl->Path = path;
    FImpl->Audio = std::move(audio);
    FImpl->Open();
}

TMovieDecoder::~TMovieDecoder() = default;

// The size the decoder reports; each TMovieFrame carries the size of its own picture.
int TMovieDecoder::Width() const
{
    return FImpl->Video->width;
}
int TMovieDecoder::Height() const
{
    return FImpl->Video->height;
}
bool TMovieDecoder::HasAudio() const
{
    return FImpl->Sound != nullptr;
}

double TMovieDecoder::Duration() const
{
    const int64_t duration = FImpl->Format->duration;
    // FFmpeg counts the duration in microseconds, so 2500000 gives 2.5. An unknown duration is
    // negative and becomes 0.
    return duration > 0 ? static_cast<double>(duration) / AV_TIME_BASE : 0.0;
}

bool TMovieDecoder::NextFrame(TMovieFrame& frame)
{
    TImpl& d = *FImpl;
    for (;;) {
        // Asked before reading on, because one packet may yield no picture or several. Reading
        // only after EAGAIN means the decoder has room for the next packet.
        const int received = avcodec_receive_frame(d.Video.get(), d.Picture.get());
        if (received == 0) {
            d.ConvertPicture(frame);
            return true;
        }
        if (received == AVERROR_EOF)
            return false;
        if (received != AVERROR(EAGAIN))
            d.Fail(TMovieFailure::DecodeFailed, "Decoding the movie", received);
        // With no input left, a decoder that still asks for more would keep this loop going
        // forever.
        if (d.InputEnded)
            return false;
        // Any read error counts as the end of the input, so a file that breaks off still plays up
        // to that point.
        if (av_read_frame(d.Format, d.Packet.get()) < 0) {
            d.EndInput();
            continue;
        }
        if (d.Packet->stream_index == d.VideoStream)
            avcodec_send_packet(d.Video.get(), d.Packet.get()); // a damaged packet only loses its picture
        else if (d.Packet->stream_index == d.AudioStream)
            d.DecodeAudio(d.Packet.get());
        // The packet is reused for the next read, so its data must be released first, also when it
        // belonged to a stream that is not played.
        av_packet_unref(d.Packet.get());
    }
}

} // namespace tarnwell::platform
