#include "platform/audio_cd.h"

namespace plataforma {

bool ordenAudioCD(const char*)
{
    return true;
}

} // namespace plataforma
