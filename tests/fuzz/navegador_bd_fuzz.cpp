// The database browser over any bytes: as a text, broken into rows at the rider, director and sponsor line lengths;
// as a game database, every text of every record broken the same way, each team's various text into lines, its
// numbered buttons and the Next/Prev steps through its riders and directors. A row is never empty, never longer
// than a row holds, holds no line end or control character, never starts with a blank, and no character of a word
// is lost.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_comun.h"
#include "manager_ui/paginas/base_datos.h"
#include "season/fichero_base_datos.h"

namespace {

using fuzz::exigir;

// The characters a row keeps for sure: those above the blank (a "*" ends lines where it breaks them).
std::size_t palabras(const char* texto, bool asterisco)
{
    std::size_t n = 0;
    for (const char* p = texto; *p != '\0'; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        n += c > ' ' && !(asterisco && c == '*') ? 1 : 0;
    }
    return n;
}

void filas(const char* texto, int limite, bool asterisco)
{
    std::size_t guardadas = 0;
    for (const std::string& f : partirTextoEnFilas(texto, limite, asterisco)) {
        exigir(!f.empty() && static_cast<int>(f.size()) <= base_datos::kMaxLinea, "a row's length");
        exigir(f[0] != ' ', "a row starts with a blank");
        for (const char ch : f) {
            const unsigned char c = static_cast<unsigned char>(ch);
            exigir(c >= ' ', "a control character in a row");
            exigir(!(asterisco && c == '*'), "a star in a row");
            guardadas += c > ' ' ? 1 : 0;
        }
        // Words are never split: a row is longer than the line length only by the word that reached it.
        const std::size_t blanco = f.find(' ', static_cast<std::size_t>(limite));
        exigir(blanco == std::string::npos || blanco == f.size() - 1, "a row goes on past a blank beyond its length");
    }
    exigir(guardadas == palabras(texto, asterisco), "a character of a word was lost");
}

void todas(const char* texto)
{
    filas(texto, base_datos::kLineaCorredor, true);
    filas(texto, base_datos::kLineaDirector, true);
    filas(texto, base_datos::kLineaPatrocinador, false);
    const std::string lineas = comasALineas(texto);
    exigir(lineas.find(',') == std::string::npos, "a comma left in the lines");
    std::size_t cortes = 0;
    for (const char* p = texto; *p != '\0'; ++p)
        cortes += *p == ',' || *p == '\n' ? 1 : 0;
    exigir(static_cast<std::size_t>(std::count(lineas.begin(), lineas.end(), '\n')) == cortes, "a line lost or added");
    exigir(lineas.empty() || lineas[0] != ' ', "a blank opens the text");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano)
{
    const std::string texto(reinterpret_cast<const char*>(datos), tamano);
    todas(texto.c_str());

    CFicheroBaseDatos raiz;
    if (!raiz.leerBytes(datos, tamano))
        return 0;
    CBaseDatosJuego& bd = *raiz.getBaseDatos();
    for (int i = 0; i < bd.numCorredores(); ++i) {
        const CCorredorBD& c = *bd.corredorEn(i);
        todas(c.getCaracteristicas());
        todas(c.getBiografia());
        for (int h = 0; h < c.numTrayectorias(); ++h)
            todas(c.trayectoriaEn(h)->texto2.c_str());
    }
    for (int i = 0; i < bd.numDirectores(); ++i) {
        todas(bd.directorEn(i)->getCaracteristicas());
        todas(bd.directorEn(i)->getBiografia());
    }
    for (int i = 0; i < bd.numEquipos(); ++i) {
        const CEquipoBD& e = *bd.equipoEn(i);
        todas(e.getPatrocinador());
        todas(e.getVarios());
        for (const std::vector<int>* ids : {&e.idsCorredores(), &e.idsDirectores()})
            for (const int id : *ids)
                for (const bool siguiente : {true, false}) {
                    const int paso = base_datos::pasoId(ids->data(), static_cast<int>(ids->size()), id, siguiente);
                    exigir(std::find(ids->begin(), ids->end(), paso) != ids->end(), "a step left the array");
                }
    }
    for (int n = 0; n <= base_datos::kMaxBotonesEquipo + 1; ++n) {
        const CEquipoBD* e = CPantallaBaseMain::equipoDeBoton(bd, std::to_string(n).c_str());
        exigir((e != nullptr) == (n >= 1 && n <= bd.numEquipos() && n <= base_datos::kMaxBotonesEquipo),
            "a button names a team exactly when there is one");
    }
    return 0;
}
