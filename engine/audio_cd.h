#pragma once
// Music from an audio CD. Nothing on this system makes a CD-audio player, so the process-wide one is always none
// and destruirAudioCD finds nothing to do; shutdown still calls it where a disc would be stopped.

class CAudioCD {
public:
    CAudioCD() = default;
    // Stops and closes the drive; its timer ends with it.
    ~CAudioCD();
    CAudioCD(const CAudioCD&) = delete;
    CAudioCD& operator=(const CAudioCD&) = delete;
};

// The current CD-audio player; null when none.
CAudioCD* getAudioCD();
// Stops and frees the current CD-audio player; nothing when there is none.
void destruirAudioCD();
