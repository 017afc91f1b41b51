#pragma once
// The CD-audio commands of the media control interface ("stop cdaudio", "close cdaudio"). This system plays no
// discs: every command succeeds and does nothing, which is what a shutdown that finds the drive idle sees.

namespace plataforma {

// True for any command.
bool ordenAudioCD(const char* orden);

} // namespace plataforma
