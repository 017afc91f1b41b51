#pragma once
// The game database file ("db/db/dbase.cdb"): a chain of tagged, size-prefixed blocks, little-endian 32-bit ints and
// NUL-terminated texts: a header, the countries, directors, riders and teams tables, an end block. The root reads a
// file into its tables, or is created for writing and writes its tables when it is closed.
//
// A read is all or nothing: a missing, truncated or malformed file adds no record and leaves the root closed, and the
// reason is kept for the caller to show. A write goes to a temporary file that replaces the named one only once it is
// complete, so a failed write never leaves a half-written database.
#include "season/base_datos_juego.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

class CFichero;

// The tags as big-endian constants of their four letters; on disk their bytes come in reverse order ("BDCT").
constexpr int kTagTCDB = 0x54434442;
constexpr int kTagTPAI = 0x54504149;
constexpr int kTagPAIS = 0x50414953;
constexpr int kTagTDIR = 0x54444952;
constexpr int kTagDIRE = 0x44495245;
constexpr int kTagTCRR = 0x54435252;
constexpr int kTagCRRE = 0x43525245;
constexpr int kTagTEQP = 0x54455150;
constexpr int kTagEQPO = 0x4551504F;
constexpr int kTagFIN_ = 0x46494E5F;

// Longest texts the format holds, without their NUL.
constexpr int kMaxNombrePaisBD = 255;
constexpr int kMaxTextoBD = 16383;
// A larger file is refused before it is read into memory.
constexpr std::size_t kMaxFicheroBD = 64u << 20;

class CFicheroBaseDatos {
public:
    CFicheroBaseDatos();
    // Drops an unwritten temporary file; the tables go with the root.
    ~CFicheroBaseDatos();
    CFicheroBaseDatos(const CFicheroBaseDatos&) = delete;
    CFicheroBaseDatos& operator=(const CFicheroBaseDatos&) = delete;

    // Reads the file of that logical path through the file layer and appends its records to the tables. False when
    // the root is already open or the file is missing, truncated or malformed (getError says why).
    bool leer(const char* nombre);
    // The same reading rules over bytes in memory.
    bool leerBytes(const void* datos, std::size_t tamano);

    // Starts a database to be written to that plain path when the root is closed. False when the root is already
    // open or the file cannot be created.
    bool crearParaEscritura(const char* nombre);
    // Writes the tables when the root was created for writing, then empties them; on any open root the flags are
    // cleared. False when the write failed (the named file is then as it was before).
    bool cerrar();

    CBaseDatosJuego* getBaseDatos() { return tablas_.get(); }
    bool estaAbierto() const { return abierto_; }
    bool esParaEscritura() const { return paraEscritura_; }
    // English, empty after a success.
    const std::string& getError() const { return error_; }

private:
    bool escribirYCerrarHandle();
    void descartarTemporal();

    int handle_ = -1;
    std::string rutaFinal_;
    std::string rutaTemporal_;
    std::unique_ptr<CBaseDatosJuego> tablas_;
    bool abierto_ = false;
    bool paraEscritura_ = false;
    std::string error_;
};

// A new closed root with empty tables.
CFicheroBaseDatos* crearFicheroBaseDatos();
// Closes an open root (a root created for writing writes its file), destroys it and sets the pointer to null.
void liberarFicheroBaseDatos(CFicheroBaseDatos** raiz);

// Reads bytes one at a time until a NUL is stored, a read delivers nothing or limite bytes were read; whatever it
// stores ends with a NUL (the last byte gives way at the limit). False for a null file or buffer or a limit below 1,
// else whether the last read delivered a byte. cortado, when given, tells whether the limit came before a NUL.
bool leerTextoBD(CFichero* fichero, char* destino, int limite, bool* cortado = nullptr);

// The file's bytes for these tables, records from the last to the first of each table. False (and why) when a text
// is longer than the format holds or a size does not fit its 32 bits.
bool componerFicheroBD(const CBaseDatosJuego& tablas, std::vector<unsigned char>& bytes, std::string& error);
