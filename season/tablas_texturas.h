#pragma once
// Which texture, and which rectangle inside it, shows a country's flag, a team's jersey and a team logo. Each table
// is read from its script when the career is loaded and lives as one global object until the career is released.
//
//   banderas.sb:   .TEXTURAS [ [.TEXTURA "b0.tga"] ... ]   (at most 8; element n is texture n)
//                  .BANDERAS [ .ANCHO 32 .ALTO 20  [.ID 34 .TEX 0 .U 0 .V 20] ... ]
//   camisetas.sb:  .TEXTURAS [ [ [.TEXTURA "c0.tga"] ... ] [ ... ] [ ... ] ]   (one list per jersey kind 0..2)
//                  .CAMISETAS [ .ANCHO 64 .ALTO 64  [.ID_EQUIPO 7 .TEX 1 .U 64 .V 0] ... ]
//   logotipos.sb:  [.TEXTURA "l0.tga"] [.TEXTURA "l1.tga"] ...
#include "core/aleatorio.h"
#include "core/script.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

struct CEntradaTextura {
    // The texture file name, owned by its table: empty when the entry names no texture, null in a default entry.
    const char* textura = nullptr;
    int ancho = 0;
    int alto = 0;
    int u = 0;
    int v = 0;
};

class CTablaBanderas {
public:
    static constexpr const char* kRuta = "gfx/banderas/banderas.sb";
    static constexpr int kMaxTexturas = 8;

    CTablaBanderas() = default;
    CTablaBanderas(const CTablaBanderas&) = delete;
    CTablaBanderas& operator=(const CTablaBanderas&) = delete;

    // False when the file cannot be opened or read, or names no texture; the table keeps what it read.
    bool leer(const char* ruta);
    bool leer(const CNodoScript& raiz);

    // The flag of that country; the default entry (no texture, size 0) when it has none.
    const CEntradaTextura* getBandera(int idPais) const;
    int numBanderas() const { return static_cast<int>(banderas_.size()); }

private:
    std::string texturas_[kMaxTexturas];
    std::map<int, CEntradaTextura> banderas_;
    CEntradaTextura porDefecto_;
};

class CTablaCamisetas {
public:
    static constexpr const char* kRuta = "gfx/camisetas/camisetas.sb";
    static constexpr int kNumTipos = 3;
    static constexpr int kMaxTexturas = 3;

    CTablaCamisetas() = default;
    CTablaCamisetas(const CTablaCamisetas&) = delete;
    CTablaCamisetas& operator=(const CTablaCamisetas&) = delete;

    // False when the file cannot be opened or read, or its TEXTURAS list does not hold exactly the three kinds.
    bool leer(const char* ruta);
    bool leer(const CNodoScript& raiz);

    // The team's jersey of kind 0..2; the default entry for an absent team or a kind outside 0..2.
    const CEntradaTextura* getCamiseta(int idEquipo, int tipo) const;
    int numCamisetas() const { return static_cast<int>(camisetas_[0].size()); }

private:
    std::string texturas_[kNumTipos][kMaxTexturas];
    std::map<int, CEntradaTextura> camisetas_[kNumTipos];
    CEntradaTextura porDefecto_;
};

class CTablaLogotipos {
public:
    static constexpr const char* kRuta = "gfx/logotipos/logotipos.sb";
    static constexpr int kLado = 128;

    // Seeded from the clock.
    CTablaLogotipos() = default;
    explicit CTablaLogotipos(std::int32_t semilla) : semilla_(semilla) {}
    CTablaLogotipos(const CTablaLogotipos&) = delete;
    CTablaLogotipos& operator=(const CTablaLogotipos&) = delete;

    // A file that cannot be opened or read leaves the table empty (reported).
    void leer(const char* ruta);
    void leer(const CNodoScript& raiz);

    // A logo drawn at random (one step of the table's generator); null when the table is empty.
    const CEntradaTextura* getLogotipoAleatorio();
    int numLogotipos() const { return static_cast<int>(logotipos_.size()); }

private:
    CSemillaAleatoria semilla_;
    // Each name in a node of its own, so that the entries' pointers stay put.
    std::vector<std::unique_ptr<std::string>> nombres_;
    std::vector<CEntradaTextura> logotipos_;
};

// The global tables. crear... answers false when the table exists already (nothing else happens); otherwise it
// creates the table, which then exists even when reading it failed.
bool crearTablaBanderas(const char* ruta);
CTablaBanderas* getTablaBanderas();
void destruirTablaBanderas();
bool crearTablaCamisetas(const char* ruta);
CTablaCamisetas* getTablaCamisetas();
void destruirTablaCamisetas();
// Always true.
bool crearTablaLogotipos(const char* ruta);
CTablaLogotipos* getTablaLogotipos();
void destruirTablaLogotipos();
