#pragma once
// The manager front end: owns the career and the screen manager with every manager screen, from game start-up
// (init) to shut-down.
#include <memory>
#include <string>

class CGestorPantallas;
class CPantalla;
class CTemporada;

class CModoManager {
public:
    static constexpr const char* kRutaDefControles = "scripts/manager/DefControles.sb";
    static constexpr const char* kRutaCommonControls = "scripts/manager/CommonControls.sb";
    static constexpr const char* kRutaSonidos = "scripts/manager/Sonidos.sb";
    static constexpr int kNumPantallas = 43;

    CModoManager();
    virtual ~CModoManager();
    CModoManager(const CModoManager&) = delete;
    CModoManager& operator=(const CModoManager&) = delete;

    // Makes the news list unless one exists, loads the career, then builds the screen manager and registers every
    // screen; the first frame after it enters the start screen. False only when the career does not load (getError
    // says why): no screen manager is made then.
    virtual bool init();
    // Why the last init failed, English; empty after a success.
    const std::string& getError() const { return error_; }
    // Safe when init never ran or ran and was undone already.
    virtual void shutdown();

    CGestorPantallas* getGestorPantallas() const { return gestor_.get(); }
    CTemporada* getTemporada() const { return carrera_.get(); }

    // The script path of screen i in registration order, null outside 0..kNumPantallas-1.
    static const char* rutaPantalla(int i);
    // A new object for screen i.
    static std::unique_ptr<CPantalla> crearPantalla(int i);

private:
    std::unique_ptr<CGestorPantallas> gestor_;
    std::unique_ptr<CTemporada> carrera_;
    // The news list was made by init (one made before, by whoever made it, is theirs to free).
    bool noticiasPropias_ = false;
    std::string error_;
};
