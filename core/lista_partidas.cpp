/*
 * Keeps one process-wide career list behind create, get and release calls, and answers every query
 * by listing the folder again. Matching names that are not plain files are dropped, and the rest
 * are sorted without regard to case. Indexes from contarFicheros and getNombreFichero therefore
 * hold only while the folder does not change between the calls. Paths are written into caller
 * buffers only when they fit whole with their terminator.
 */
#include "core/lista_partidas.h"

#include "platform/ficheros.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

namespace {

constexpr const char* kNombreSinPunto = "Error";

std::unique_ptr<CListaPartidas>& listaGlobal()
{
    static std::unique_ptr<CListaPartidas> lista;
    return lista;
}

// Copies the text with its terminator when it fits whole.
bool copiar(const std::string& texto, char* destino, int tamano)
{
    // Refuses rather than truncates: a 10-byte name needs a tamano of at least 11.
    if (!destino || tamano <= 0 || texto.size() >= static_cast<size_t>(tamano))
        return false;
    std::memcpy(destino, texto.c_str(), texto.size() + 1);
    return true;
}

// The saved files (folders of a matching name are no careers), sorted: the system's own order is not stable.
std::vector<std::string> listar(const CListaPartidas& lista)
{
    std::vector<std::string> nombres = plataforma::listarCarpeta(lista.getCarpeta(), lista.getPatron());
    std::erase_if(nombres, [&](const std::string& n) {
        return plataforma::tipoEntrada(lista.getCarpeta() + n) != plataforma::TipoEntrada::Fichero;
    });
    std::sort(nombres.begin(), nombres.end(), [](const std::string& a, const std::string& b) {
        const int c = plataforma::compararSinMayusculas(a, b);
        // Names equal but for case fall back to byte order, so the order is total and repeatable.
        return c != 0 ? c < 0 : a < b;
    });
    return nombres;
}

} // namespace

// patron_ is built from extension_, which is declared before it and so is already set.
CListaPartidas::CListaPartidas(const char* carpeta, const char* extension)
    : carpeta_(carpeta ? carpeta : ""), extension_(extension ? extension : ""), patron_("*." + extension_)
{
}

int CListaPartidas::contarFicheros() const
{
    return static_cast<int>(listar(*this).size());
}

bool CListaPartidas::getNombreFichero(int n, char* destino, int tamano, bool conCarpeta, bool conExtension) const
{
    const std::vector<std::string> nombres = listar(*this);
    if (n < 0 || static_cast<size_t>(n) >= nombres.size())
        return false;
    std::string nombre = nombres[static_cast<size_t>(n)];
    if (!conExtension) {
        // Cut at the first point: "a.b.tch" gives "a".
        const size_t punto = nombre.find('.');
        if (punto == std::string::npos)
            return copiar(kNombreSinPunto, destino, tamano);
        nombre.resize(punto);
    }
    return copiar(conCarpeta ? carpeta_ + nombre : nombre, destino, tamano);
}

bool CListaPartidas::componerRuta(const char* nombre, char* destino, int tamano) const
{
    // destino is emptied first, so a refused name leaves no stale path behind.
    if (destino && tamano > 0)
        destino[0] = '\0';
    // A point is refused too: the list cuts names at their first point, so such a career could not be picked again.
    if (!nombre || nombre[0] == '\0' || std::strpbrk(nombre, "./\\:") || std::strlen(nombre) > maxNombre())
        return false;
    return copiar(carpeta_ + nombre + "." + extension_, destino, tamano);
}

bool CListaPartidas::esDemasiadoLargo(const char* nombre) const
{
    // Names holding a forbidden character are not reported as too long, since they are refused
    // anyway.
    return nombre && std::strlen(nombre) > maxNombre() && !std::strpbrk(nombre, "./\\:");
}

bool crearListaPartidas(const char* carpeta, const char* extension)
{
    auto& lista = listaGlobal();
    if (lista)
        return false;
    lista = std::make_unique<CListaPartidas>(carpeta, extension);
    if (!lista->getCarpeta().empty())
        plataforma::crearCarpeta(lista->getCarpeta());
    return true;
}

CListaPartidas* getListaPartidas()
{
    return listaGlobal().get();
}

void liberarListaPartidas()
{
    listaGlobal().reset();
}
