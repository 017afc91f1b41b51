#pragma once
// The piece catalogue "scripts/piezas/piezas.bin": three tables that give a course's numeric ids their geometry
// names (roads with a road file and a main mesh, terrain parts with a value, objects), and the advertising spaces
// named in "scripts/piezas/publicidad.sb".
#include <map>
#include <string>
#include <vector>

#include "core/flujo.h"

class CCatalogoPiezas {
public:
    // Names are held in 32-byte slots.
    static constexpr int kMaxNombre = 31;

    struct Entrada {
        int id = 0;
        std::string nombre;
        int valor = 0; // terrain parts only
    };

    // Frees the tables, reads the advertising names (none without the script or its "ESPACIOS"), then the tables.
    // False when piezas.bin does not open or does not read; error() says why.
    bool cargar(const char* rutaPiezas, const char* rutaPublicidad);
    // The three tables from a stream. Refused: a negative count or one the bytes left cannot hold, a name longer
    // than 31 characters, a text without its NUL, a file cut short.
    bool leer(CFlujo& flujo);
    // Advertising names; false (none kept) when one is longer than 31 characters.
    bool setEspacios(const std::vector<std::string>& nombres);
    void vaciar();

    std::string getNombreMapa(int id) const;      // "gfx/geometria/" + name + ".map"; "" when unknown
    std::string getNombreGeoTerreno(int id) const; // name + ".geo"
    std::string getNombreGeoPieza(int id) const;
    int getValorPieza(int id) const;
    std::string getNombreGeoObjeto(int id, bool* publicidad = nullptr) const;
    bool esPublicidad(int id) const;
    const std::string& error() const { return error_; }

    static void escribir(CFlujo& flujo, const std::vector<Entrada>& carreteras, const std::vector<Entrada>& piezas,
        const std::vector<Entrada>& objetos);

private:
    // Id -> entry; a repeated id keeps its first entry.
    using Tabla = std::map<int, Entrada>;
    bool leerTabla(CFlujo& flujo, Tabla& tabla, bool conValor, const char* que);
    static const Entrada* buscar(const Tabla& t, int id);

    Tabla carreteras_;
    Tabla piezas_;
    Tabla objetos_;
    std::vector<std::string> espacios_;
    std::string error_;
};

// The list under a key of a script file (each element's text), empty when the file or the key is missing; false
// only when the file does not parse.
bool leerListaScript(const char* ruta, const char* clave, std::vector<std::string>& lista, bool* existe = nullptr);
