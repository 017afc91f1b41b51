/*
 * Turns FFmpeg's logging off, once per process, however many films are opened.
 */
#include "platform/video_ffmpeg.h"

#include <mutex>

extern "C" {
#include <libavutil/log.h>
}

namespace plataforma {

void silenciarFfmpeg()
{
    static std::once_flag hecho;
    std::call_once(hecho, [] { av_log_set_level(AV_LOG_QUIET); });
}

} // namespace plataforma
