#pragma once
// The saved careers on disk: files of one extension in one folder, asked of the file system on every call and
// listed in name order.
#include <string>

class CListaPartidas {
public:
    // carpeta ends in a separator ("<install>/savegame/"); extension has no point ("tch").
    CListaPartidas(const char* carpeta, const char* extension);

    int contarFicheros() const;
    // Name n (from 0) into destino of tamano bytes: with the folder in front when conCarpeta, and cut at its first
    // '.' unless conExtension ("Error" for a name without '.'). False, and nothing written, when there is no
    // entry n or the text does not fit.
    bool getNombreFichero(int n, char* destino, int tamano, bool conCarpeta, bool conExtension) const;
    // A file name (name, point, extension) longer than this is refused by the file system.
    static constexpr std::size_t kMaxNombreFichero = 255;

    // folder + nombre + "." + extension into destino. A name the player typed must not leave the folder and must
    // come back whole from getNombreFichero: an empty name, or one holding '.', '/', '\' or ':' is refused, and so
    // is one longer than maxNombre. False, with destino empty, when refused or when the path does not fit.
    bool componerRuta(const char* nombre, char* destino, int tamano) const;
    // The longest name a career can be saved under.
    std::size_t maxNombre() const { return kMaxNombreFichero - 1 - extension_.size(); }
    // Whether a name is refused only for its length.
    bool esDemasiadoLargo(const char* nombre) const;

    const std::string& getCarpeta() const { return carpeta_; }
    const std::string& getExtension() const { return extension_; }
    // "*." + extension, matched without regard to case.
    const std::string& getPatron() const { return patron_; }

private:
    std::string carpeta_;
    std::string extension_;
    std::string patron_;
};

// The one list of the game: false when it exists already. The folder is created when missing, so that the first
// save has somewhere to go.
bool crearListaPartidas(const char* carpeta, const char* extension);
// Null before crearListaPartidas and after liberarListaPartidas.
CListaPartidas* getListaPartidas();
void liberarListaPartidas();
