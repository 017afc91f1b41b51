#pragma once
// One ini file by its full path. Nothing is cached: every call reads or rewrites the file.
#include <string>

class CFicheroIni {
public:
    explicit CFicheroIni(const char* ruta);

    // The key's text into destino (cut to tamano - 1 bytes); a missing key gives the empty text.
    // True when the text is not empty.
    bool getCadena(const char* seccion, const char* clave, char* destino, int tamano) const;
    // The key's text as a decimal int ("12abc" is 12, "abc" is 0). A missing or empty key gives 0 and false;
    // the same call reads the 0/1 flags.
    bool getEntero(const char* seccion, const char* clave, int* valor) const;
    // True when the file was written.
    bool setCadena(const char* seccion, const char* clave, const char* texto) const;
    bool setEntero(const char* seccion, const char* clave, int valor) const;

    const std::string& getRuta() const { return ruta_; }

private:
    std::string ruta_;
};
