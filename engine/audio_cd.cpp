/*
 * Holds the process-wide CD-audio player; destroying one sends stop, then close, to the drive.
 */
#include "engine/audio_cd.h"

#include "platform/audio_cd.h"

namespace {

CAudioCD* g_audioCD = nullptr;

} // namespace

CAudioCD::~CAudioCD()
{
    plataforma::ordenAudioCD("stop cdaudio");
    plataforma::ordenAudioCD("close cdaudio");
}

CAudioCD* getAudioCD()
{
    return g_audioCD;
}

void destruirAudioCD()
{
    delete g_audioCD;
    // Cleared so a second call deletes nothing.
    g_audioCD = nullptr;
}
