/*
 * Maps logical paths to real files through the search roots and archive cache kept in one
 * process-wide Estado. activar comes first, then agregarRaiz; abrir and abrirFlujo refuse to work
 * while the layer is off. localizar turns a path into a root folder plus the rest, and when
 * nothing exists there it looks for a "<folder>.zip" on the way. abrir and abrirFlujo record each
 * open object in abiertos; cerrar and cerrarFlujo drop that record and delete the object. Archives
 * stay cached until cerrarTodo.
 */
#include "core/sistema_ficheros.h"

#include "core/fichero.h"
#include "core/fichero_zip.h"
#include "core/flujo.h"
#include "platform/ficheros.h"

#include <unzip.h>

#include <cstring>
#include <filesystem>
#include <vector>

namespace {

// agregarRaiz measures this limit after normalizing, so a 259-byte path without a trailing
// separator becomes 260 bytes and is refused.
constexpr std::size_t kMaxRuta = 259;

// One record per successful abrir or abrirFlujo; exactly one of flujo and fichero is set. nombre
// is the logical path as passed.
struct FicheroAbierto {
    std::string nombre;
    CFlujo* flujo = nullptr;
    CFichero* fichero = nullptr;
};

struct ArchivoZipAbierto {
    ArchivoZip id;
    unzFile zip;
    std::string ruta;
    // Raised by each reuse in abrirArchivo, lowered by liberarArchivo but never below 0. It never
    // closes the archive.
    int usuarios;
    // Bytes of the archive file when it was opened: no member can hold more.
    unsigned long long tamano;
};

struct Estado {
    bool activo = false;
    std::vector<RaizBusqueda> raices;
    std::vector<FicheroAbierto> abiertos;
    std::vector<ArchivoZipAbierto> archivos;
    // Starts at 1 because 0 means "no archive". It is never reset, so ids are not reused after
    // cerrarTodo.
    ArchivoZip siguienteId = 1;
    // Counts successful opens only, and cerrarTodo leaves it as it is.
    long long aperturas = 0;
};

Estado& estado()
{
    static Estado e;
    return e;
}

bool esSeparador(char c)
{
    return c == '/' || c == '\\';
}

// A separator following a separator is dropped; a text not ending in one gets '/'.
std::string normalizarRaiz(const char* texto)
{
    std::string r;
    for (const char* p = texto; *p; ++p) {
        if (esSeparador(*p) && !r.empty() && esSeparador(r.back()))
            continue;
        r += *p;
    }
    if (r.empty() || !esSeparador(r.back()))
        r += '/';
    return r;
}

// '\' matches '/'; letters match whatever their case (the data spells one folder in several cases).
bool mismoPrefijo(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (esSeparador(a[i]) && esSeparador(b[i]))
            continue;
        if (plataforma::plegarMayusculas(static_cast<unsigned char>(a[i])) !=
            plataforma::plegarMayusculas(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

// Where a logical path leads: a plain file (or none) at `completa`, or a member of an archive.
struct Destino {
    bool raiz = false;    // a root matched
    std::string completa; // root folder + rest, or the unchanged path when no root matched
    std::string archivo;  // the .zip standing for a folder on the way, when one was found
    std::string miembro;
};

// Walks the folders below the root: the first "<folder>.zip" that exists stands for that folder.
bool buscarArchivo(const std::string& carpeta, const std::string& resto, std::string& archivo, std::string& miembro)
{
    std::string dir = carpeta;
    std::string pendiente = resto;
    while (!pendiente.empty()) {
        std::string sinSeparador = dir;
        while (!sinSeparador.empty() && esSeparador(sinSeparador.back()))
            sinSeparador.pop_back();
        const std::string candidato = sinSeparador + ".zip";
        if (!sinSeparador.empty() && plataforma::tipoEntrada(candidato) == plataforma::TipoEntrada::Fichero) {
            archivo = candidato;
            miembro = pendiente;
            return true;
        }
        std::size_t corte = 0;
        while (corte < pendiente.size() && !esSeparador(pendiente[corte]))
            ++corte;
        if (corte < pendiente.size())
            ++corte;
        dir += pendiente.substr(0, corte);
        pendiente.erase(0, corte);
    }
    return false;
}

Destino localizar(const char* ruta)
{
    Destino d;
    std::string carpeta, resto;
    CSistemaFicheros::resolver(ruta, carpeta, resto);
    if (carpeta.empty()) {
        d.completa = ruta;
        return d;
    }
    d.raiz = true;
    d.completa = carpeta + resto;
    if (plataforma::tipoEntrada(d.completa) == plataforma::TipoEntrada::Ninguna)
        buscarArchivo(carpeta, resto, d.archivo, d.miembro);
    return d;
}

template <class T>
void quitarRegistro(T* puntero, T* FicheroAbierto::*campo)
{
    auto& lista = estado().abiertos;
    for (auto it = lista.begin(); it != lista.end(); ++it)
        if ((*it).*campo == puntero) {
            lista.erase(it);
            return;
        }
}

} // namespace

bool CSistemaFicheros::activar()
{
    Estado& e = estado();
    if (e.activo)
        return false;
    e.raices.clear();
    e.activo = true;
    return true;
}

bool CSistemaFicheros::activo()
{
    return estado().activo;
}

bool CSistemaFicheros::agregarRaiz(const char* ruta, const char* prefijo)
{
    Estado& e = estado();
    if (!e.activo || !ruta || !prefijo)
        return false;
    RaizBusqueda raiz{normalizarRaiz(ruta), normalizarRaiz(prefijo)};
    if (raiz.ruta.size() > kMaxRuta || raiz.prefijo.size() > kMaxRuta)
        return false;
    e.raices.push_back(std::move(raiz));
    return true;
}

void CSistemaFicheros::cerrarTodo()
{
    Estado& e = estado();
    e.raices.clear();
    // Deleting may not touch the list any more: take it first, close from the last record to the first.
    std::vector<FicheroAbierto> abiertos;
    abiertos.swap(e.abiertos);
    for (auto it = abiertos.rbegin(); it != abiertos.rend(); ++it) {
        if (it->flujo)
            delete it->flujo;
        if (it->fichero) {
            it->fichero->cerrar();
            delete it->fichero;
        }
    }
    // After this, every ArchivoZip handed out so far finds nothing in the cache.
    for (auto& a : e.archivos)
        if (a.zip)
            unzClose(a.zip);
    e.archivos.clear();
    e.activo = false;
}

void CSistemaFicheros::resolver(const char* ruta, std::string& carpeta, std::string& resto)
{
    carpeta.clear();
    resto.clear();
    if (!ruta)
        return;
    const auto& raices = estado().raices;
    const std::size_t largo = std::strlen(ruta);
    std::size_t fin = 0;
    while (fin < largo) {
        while (fin < largo && !esSeparador(ruta[fin]))
            ++fin;
        if (fin < largo)
            ++fin; // the component keeps its separator
        const std::string_view prefijo(ruta, fin);
        for (auto it = raices.rbegin(); it != raices.rend(); ++it)
            if (mismoPrefijo(prefijo, it->prefijo)) {
                carpeta = it->ruta;
                resto.assign(ruta + fin);
                return;
            }
    }
}

CFichero* CSistemaFicheros::abrir(const char* ruta, bool crear, bool soloLectura)
{
    if (!estado().activo || !ruta)
        return nullptr;
    const Destino d = localizar(ruta);
    CFichero* fichero = nullptr;
    if (!d.archivo.empty()) {
        auto* zip = new CFicheroZip();
        if (!zip->abrir(d.archivo.c_str(), d.miembro.c_str())) {
            delete zip;
            return nullptr;
        }
        fichero = zip;
    } else {
        // Under a root, a new file is made in the root's folder, never relative to the working directory.
        auto* disco = new CFicheroDisco();
        if (!disco->abrir(d.completa.c_str(), soloLectura, crear)) {
            delete disco;
            return nullptr;
        }
        fichero = disco;
    }
    estado().abiertos.push_back({ruta, nullptr, fichero});
    ++estado().aperturas;
    return fichero;
}

void CSistemaFicheros::cerrar(CFichero*& f)
{
    if (!f)
        return;
    quitarRegistro(f, &FicheroAbierto::fichero);
    f->cerrar();
    delete f;
    f = nullptr;
}

CFlujo* CSistemaFicheros::abrirFlujo(const char* ruta, bool crear, bool soloLectura)
{
    if (!estado().activo || !ruta)
        return nullptr;
    const Destino d = localizar(ruta);
    CFlujo* flujo = d.archivo.empty()
                        ? static_cast<CFlujo*>(CFlujoFichero::crear(d.completa.c_str(), crear, soloLectura))
                        : CFlujoMemoria::crear(d.archivo.c_str(), d.miembro.c_str(), crear, soloLectura);
    if (!flujo->estaAbierto()) {
        delete flujo;
        return nullptr;
    }
    estado().abiertos.push_back({ruta, flujo, nullptr});
    ++estado().aperturas;
    return flujo;
}

long long CSistemaFicheros::numAperturas()
{
    return estado().aperturas;
}

void CSistemaFicheros::cerrarFlujo(CFlujo*& s)
{
    if (!s)
        return;
    quitarRegistro(s, &FicheroAbierto::flujo);
    delete s;
    s = nullptr;
}

bool CSistemaFicheros::existe(const char* ruta)
{
    if (!ruta)
        return false;
    const Destino d = localizar(ruta);
    if (d.archivo.empty())
        return plataforma::tipoEntrada(d.completa) == plataforma::TipoEntrada::Fichero;
    const ArchivoZip archivo = abrirArchivo(d.archivo.c_str());
    const bool hay = archivo && existeMiembroZip(archivo, d.miembro);
    liberarArchivo(archivo);
    return hay;
}

bool CSistemaFicheros::existeEn(const char* carpeta, const char* nombre)
{
    if (!carpeta || !nombre)
        return false;
    return existe((std::string(carpeta) + nombre).c_str());
}

ArchivoZip CSistemaFicheros::abrirArchivo(const char* ruta)
{
    if (!ruta)
        return 0;
    Estado& e = estado();
    for (auto it = e.archivos.rbegin(); it != e.archivos.rend(); ++it)
        if (mismoPrefijo(it->ruta, ruta)) {
            ++it->usuarios;
            return it->id;
        }
    const std::string real = plataforma::rutaReal(ruta);
    unzFile zip = static_cast<unzFile>(abrirMinizip(real.c_str()));
    if (!zip)
        return 0;
    std::error_code error;
    const std::uintmax_t tamano = std::filesystem::file_size(real, error);
    e.archivos.push_back({e.siguienteId++, zip, ruta, 0, error ? 0 : static_cast<unsigned long long>(tamano)});
    return e.archivos.back().id;
}

void CSistemaFicheros::liberarArchivo(ArchivoZip archivo)
{
    for (auto& a : estado().archivos)
        if (a.id == archivo && a.usuarios >= 1)
            --a.usuarios;
}

void* CSistemaFicheros::archivoMinizip(ArchivoZip archivo)
{
    for (auto& a : estado().archivos)
        if (a.id == archivo)
            return a.zip;
    return nullptr;
}

unsigned long long CSistemaFicheros::tamanoArchivo(ArchivoZip archivo)
{
    for (auto& a : estado().archivos)
        if (a.id == archivo)
            return a.tamano;
    return 0;
}

void obtenerExtension(const char* ruta, char* destino, int tamano)
{
    if (!destino || tamano < 1)
        return;
    if (!ruta) {
        destino[0] = '\0';
        return;
    }
    for (const char* p = ruta + std::strlen(ruta); p != ruta;) {
        --p;
        if (esSeparador(*p))
            break;
        if (*p == '.') {
            const std::size_t largo = std::strlen(p + 1);
            if (static_cast<std::size_t>(tamano) >= largo + 1)
                std::memcpy(destino, p + 1, largo + 1);
            return;
        }
    }
    destino[0] = '\0';
}
