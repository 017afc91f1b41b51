#pragma once
// The course texture table "scripts/piezas/texturas.bin" (texture ids of a binary course -> file names) and the
// advertising textures of "scripts/piezas/publicidad.sb", with the process-wide rotation of adverts.
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/flujo.h"

class ListaTexturas {
public:
    static constexpr int kMaxNombre = 127;
    // Loads a texture by file name: a handle, or -1 when it cannot be loaded.
    using Cargador = std::function<int(const std::string&)>;

    // Frees the contents; reads the advertising list (a missing script fails), then the table. false when either
    // fails; error() says why.
    bool cargar(const char* rutaTabla, const char* rutaPublicidad);
    // count, largest id, entries. Refused: a count the bytes cannot hold, an id outside 0 .. largest id, a name
    // longer than 127 characters, a file cut short. Nothing is kept then.
    bool leer(CFlujo& flujo);
    bool setPublicidad(const std::vector<std::string>& nombres);
    void vaciar();

    int getMaxId() const { return maxId_; }
    // The name of an id; null when no entry names it.
    const std::string* getNombre(int id) const;
    int numPublicidad() const { return static_cast<int>(publicidad_.size()); }
    const std::string& error() const { return error_; }

    // Reads n texture ids and appends one handle (or -1) per id to texturas; false (the step's flag, not a failed
    // reading) when an id other than -1 is unknown or its texture does not load. n must fit the bytes left (checked
    // by the caller).
    bool leerTexturas(CFlujo& flujo, int n, std::vector<int>& texturas, const Cargador& cargar) const;
    // Reads and discards one id; texturas becomes {-1, the advert at the rotation counter} (-1 without adverts).
    bool texturaPublicidad(CFlujo& flujo, std::vector<int>& texturas, const Cargador& cargar) const;

    // The process-wide rotation of adverts: the counter, one step on (wrapping at the advert count), and a reset.
    int contadorPublicidad() const { return contador_; }
    void siguientePublicidad() const;
    static void reiniciarPublicidad() { contador_ = 0; }

    static void escribir(CFlujo& flujo, int maxId, const std::vector<std::pair<int, std::string>>& entradas);

private:
    int maxId_ = -1;
    std::map<int, std::string> nombres_;
    std::vector<std::string> publicidad_;
    std::string error_;
    static inline int contador_ = 0;
};
