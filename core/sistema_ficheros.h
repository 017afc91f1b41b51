#pragma once
// The process-wide file layer: logical paths are mapped to registered search roots, and any folder on the way may
// be replaced by a zip archive of the same name ("gfx.zip" standing for "gfx/").
#include <string>

class CFichero;
class CFlujo;

// An open zip archive of the cache, by id (0: none); ids are never reused, so a stale one finds nothing.
using ArchivoZip = int;

// Real folder and the logical prefix mapped to it, both ending in one separator.
struct RaizBusqueda {
    std::string ruta;
    std::string prefijo;
};

class CSistemaFicheros {
public:
    // False when the layer is already on; otherwise empties the roots and switches it on.
    static bool activar();
    static bool activo();
    static bool agregarRaiz(const char* ruta, const char* prefijo);
    // Closes and deletes everything still open, closes the archives, empties the roots, switches the layer off.
    // Safe to call any number of times.
    static void cerrarTodo();

    static CFichero* abrir(const char* ruta, bool crear, bool soloLectura);
    static void cerrar(CFichero*& f);
    static CFlujo* abrirFlujo(const char* ruta, bool crear, bool soloLectura);
    static void cerrarFlujo(CFlujo*& s);
    // Files and streams opened so far by this process, for the tests that count how often a reader opens.
    static long long numAperturas();

    // A file (not a folder) of that logical path exists, plain or as an archive member.
    static bool existe(const char* ruta);
    static bool existeEn(const char* carpeta, const char* nombre);

    // The archive cache: an archive stays open until cerrarTodo whatever its count of users.
    static ArchivoZip abrirArchivo(const char* ruta);
    static void liberarArchivo(ArchivoZip archivo);
    // minizip's handle of a cached archive, null when the id is not (or no longer) in the cache.
    static void* archivoMinizip(ArchivoZip archivo);
    // The archive file's size in bytes when it was opened; 0 when the id is not in the cache.
    static unsigned long long tamanoArchivo(ArchivoZip archivo);

    // carpeta: the real folder of the root whose prefix matches the shortest leading part of ruta (the last
    // registered among equals); resto: the rest of ruta. Both empty when no root matches.
    static void resolver(const char* ruta, std::string& carpeta, std::string& resto);
};

// The text after the last '.' of the last path component, into destino when it fits (else nothing is written);
// empty when the last component has no '.'.
void obtenerExtension(const char* ruta, char* destino, int tamano);
