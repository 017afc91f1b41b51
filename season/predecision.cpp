/*
 * Loads the per-team decision table from a binary file into blocks kept in file order, then
 * answers lookups by team id with a linear search. The path constructor opens the file through the
 * file layer and passes it to leer. leer builds the whole table in a local list and moves it in
 * only after every block has been read, so a failed read leaves the table empty. Lookups return
 * the first block whose id matches.
 */
#include "season/predecision.h"

#include "core/fichero.h"
#include "core/informe_error.h"
#include "core/sistema_ficheros.h"
#include "season/enteros_fichero.h"

#include <unordered_set>

CPredecision::CPredecision(const char* ruta)
{
    CFichero* f = CSistemaFicheros::abrir(ruta, false, true);
    if (!f) {
        // A file that cannot be opened leaves bloques_ empty, as the default constructor would,
        // and nothing is read.
        reportarErrorFormato("PREDECISION: NO SE PUEDE ABRIR %s", ruta ? ruta : "(null)");
        return;
    }
    leer(*f);
    CSistemaFicheros::cerrar(f);
}

bool CPredecision::leer(CFichero& f)
{
    // Cleared before reading, so a failed read leaves an empty table rather than the one read
    // earlier.
    bloques_.clear();
    std::vector<Bloque> leidos;
    std::int32_t numEquipos = 0;
    bool bien = leerEntero32(f, numEquipos) && numEquipos >= 0;
    // The counts are trusted only as far as the bytes go: every entry is read before the next is taken.
    for (std::int32_t b = 0; bien && b < numEquipos; ++b) {
        Bloque bloque;
        std::int32_t numEntradas = 0;
        bien = leerEntero32(f, bloque.idEquipo) && leerEntero32(f, numEntradas) && numEntradas >= 0;
        for (std::int32_t e = 0; bien && e < numEntradas; ++e) {
            Entrada entrada{};
            // Each entry is the race id followed by the nine rider ids, read in that order; once
            // one read fails, bien stays false and no later value is read.
            for (std::int32_t& v : entrada)
                bien = bien && leerEntero32(f, v);
            if (bien)
                bloque.entradas.push_back(entrada);
        }
        if (bien)
            leidos.push_back(std::move(bloque));
    }
    if (!bien) {
        reportarError("PREDECISION: FICHERO TRUNCADO O ABSURDO, TABLA VACIA");
        return false;
    }
    // One more byte is tried only to detect trailing data; finding one is reported, but the table
    // already read is still accepted.
    unsigned char sobrante;
    if (f.leer(&sobrante, 1) != 0)
        reportarError("PREDECISION: BYTES DE SOBRA TRAS EL ULTIMO EQUIPO");
    std::unordered_set<std::int32_t> vistos;
    for (const Bloque& b : leidos) {
        // A repeated id is only reported and kept; buscar stops at the first match, so a later
        // block with the same id is never reached.
        if (!vistos.insert(b.idEquipo).second)
            reportarErrorFormato("PREDECISION: EQUIPO REPETIDO %d", b.idEquipo);
    }
    bloques_ = std::move(leidos);
    return true;
}

const CPredecision::Bloque* CPredecision::buscar(int idEquipo) const
{
    for (const Bloque& b : bloques_) {
        if (b.idEquipo == idEquipo)
            return &b;
    }
    return nullptr;
}

int CPredecision::numEntradas(int idEquipo) const
{
    const Bloque* b = buscar(idEquipo);
    return b ? static_cast<int>(b->entradas.size()) : 0;
}

const CPredecision::Entrada* CPredecision::getEntrada(int idEquipo, int i) const
{
    const Bloque* b = buscar(idEquipo);
    if (!b || i < 0 || i >= static_cast<int>(b->entradas.size()))
        return nullptr;
    return &b->entradas[static_cast<std::size_t>(i)];
}
