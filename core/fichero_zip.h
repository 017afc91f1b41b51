#pragma once
// One zip member read whole into memory, as a read-only file.
#include "core/fichero.h"
#include "core/sistema_ficheros.h"

#include <string>
#include <vector>

// Largest member that is read into memory; anything above is taken as a corrupt archive.
constexpr unsigned long kMaxMiembroZip = 256ul * 1024 * 1024;

// Opens an archive with minizip (an unzFile, null on failure) over reads that stop at the file's end without asking
// the system again: minizip reads a corrupt entry's extra field byte by byte up to 64 KiB past the end, which over
// stdio costs two system calls a byte and made a 456-byte archive take seconds to search.
void* abrirMinizip(const char* ruta);

// Finds the member (case-insensitively, '\' read as '/') in an archive of the cache and reads it whole. False when
// it is missing, its declared sizes cannot fit in the archive (checked before any room is taken for it), fewer or
// more bytes come than declared, or its CRC does not check.
bool leerMiembroZip(ArchivoZip archivo, const std::string& miembro, std::vector<unsigned char>& datos);
// Whether the archive holds that member, compared as above.
bool existeMiembroZip(ArchivoZip archivo, const std::string& miembro);

class CFicheroZip : public CFichero {
public:
    ~CFicheroZip() override;
    // archivo: the real path of the .zip. False (and nothing held) when the member cannot be read.
    bool abrir(const char* archivo, const char* miembro);

    void cerrar() override;
    unsigned leer(void* buffer, unsigned n) override;
    unsigned escribir(const void*, unsigned) override { return 0; }
    // Clamped to 0..size; always true.
    bool posicionar(int origen, long desplazamiento) override;
    unsigned getPosicion() override { return static_cast<unsigned>(posicion_); }
    bool fin() override { return posicion_ == tamano(); }
    long tamano() const { return static_cast<long>(datos_.size()); }

private:
    ArchivoZip archivo_ = 0;
    std::vector<unsigned char> datos_;
    long posicion_ = 0;
};
