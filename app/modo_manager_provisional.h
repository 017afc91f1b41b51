#pragma once
// The manager module until the manager screens exist: its start shows one screen, the game's name centred on
// black, as a frame task.
#include <memory>

class CPantallaProvisional;

class CModoManager {
public:
    CModoManager();
    virtual ~CModoManager();
    CModoManager(const CModoManager&) = delete;
    CModoManager& operator=(const CModoManager&) = delete;

    // Registers the start screen with the frame scheduler; false when there is no scheduler or the default font
    // cannot be loaded (the screen would stay black).
    virtual bool init();
    // Takes the screen away; nothing when there is none.
    virtual void shutdown();

    const CPantallaProvisional* getPantalla() const { return pantalla_.get(); }

private:
    std::unique_ptr<CPantallaProvisional> pantalla_;
};
