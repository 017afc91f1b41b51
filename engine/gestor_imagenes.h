#pragma once
// The named picture table the GUI finds its 2D pictures in: one per process, made on first use.
#include <memory>
#include <string>
#include <vector>

#include "engine/textura.h"

class CGestorImagenes {
public:
    static CGestorImagenes& instancia();

    // The index of the picture path + name (or, without a path, the name where the file layer finds it, else under
    // the first search folder that holds it); a name already registered, in any case, gives its index. -1 when the
    // file does not exist or the name is too long.
    int registrar(const char* ruta, const char* nombre);
    // False for an index that holds no picture or a picture that cannot be read.
    bool cargar(int indice);
    // Without clipping; nothing for an index that holds no picture.
    void dibujar(int indice, int x, int y);

    // A folder registrar looks under (joined to the name as it is given).
    void agregarRuta(const char* carpeta);
    int numImagenes() const { return int(imagenes_.size()); }
    CTextureHandle* getImagen(int indice);

private:
    CGestorImagenes() = default;
    friend void liberarGestorImagenes();

    std::vector<std::string> rutas_;
    std::vector<CTextureHandle> imagenes_;
};

// Frees the search folders and every picture, and the table itself.
void liberarGestorImagenes();
