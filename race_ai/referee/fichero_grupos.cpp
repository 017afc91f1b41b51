/*
 * Builds a race's starting layout from a text of groups. cargarFicheroGrupos reads the file when
 * the init setting allows it, drops the CR of each CR LF and hands the text to leerGrupos.
 * leerGrupos parses it with CLectorGrupos and then schedules the removal of any group left without
 * riders. The reader walks the tokens in order: each GRUPO record creates a group through the
 * group manager and makes it the current group, and the behaviour blocks after it place riders
 * into that group's grid and give them behaviours through the behaviour manager. Every check
 * reports through the error hook and stops parsing at the first failure, keeping what was already
 * built.
 */
#include "race_ai/referee/fichero_grupos.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/fichero.h"
#include "core/informe_error.h"
#include "core/tokenizador.h"
#include "race_ai/riders/ciclista.h"
#include "race_ai/formations/comp_manager.h"
#include "race_ai/road/group_manager.h"
#include "race_ai/spine/estado_carrera.h"
#include "race_ai/road/grupo.h"
#include "race_ai/spine/init_file.h"
#include "race_ai/referee/marco_sprint.h"
#include "race_ai/referee/vigilante_etapa.h"

namespace {
constexpr const char* CLAVE_USE_GRUPOS_FILE = "use_grupos_file";
constexpr const char* FIN_FICHERO = "##";
// Separates behaviour blocks of the same group; after the last one the loop expects another GRUPO
// or "##".
constexpr const char* OTRO_COMPORTAMIENTO = "$$";
constexpr const char* GRUPO = "GRUPO";
constexpr const char* COMPORTAMIENTO = "COMPORTAMIENTO";
constexpr const char* ACTORES = "ACTORES";
// Ends a block's list of actors; each actor is three integers: rider number, lane, row.
constexpr const char* FIN_ACTORES = "@";
constexpr const char* SEPARADOR_ACTOR = "|";
constexpr const char* DOS_PUNTOS = ":";
// The file must be shorter than this.
constexpr unsigned TAMANIO_MAXIMO = 10000;
// Size of the local parameter array in leerComportamiento; a larger count is refused before any
// parameter is read.
constexpr int MAX_PARAMETROS = 20;

constexpr const char* ERROR_ABRIR = "FICHERO DE GRUPOS NO DISPONIBLE: %s";
constexpr const char* ERROR_TAMANIO = "FICHERO DE GRUPOS DEMASIADO GRANDE (%u BYTES O MAS): %s";
constexpr const char* ERROR_PALABRA = "FICHERO DE GRUPOS: SE ESPERABA %s EN LA POSICION %d";
constexpr const char* ERROR_NUMERO = "FICHERO DE GRUPOS: NUMERO NO VALIDO EN LA POSICION %d";
constexpr const char* ERROR_POSICION = "FICHERO DE GRUPOS: POSICION ABSURDA DE GRUPO (TRAMO %d PUNTO %d)";
constexpr const char* ERROR_TRAS_LLEGADA = "FICHERO DE GRUPOS: GRUPO DETRAS DE LA LLEGADA (TRAMO %d PUNTO %d)";
constexpr const char* ERROR_GRUPO = "FICHERO DE GRUPOS: VELOCIDAD %f O LARGO %d ABSURDOS";
constexpr const char* ERROR_COMPORTAMIENTO = "FICHERO DE GRUPOS: COMPORTAMIENTO ABSURDO %d";
constexpr const char* ERROR_PARAMETROS = "FICHERO DE GRUPOS: NUMERO ABSURDO DE PARAMETROS %d";
constexpr const char* ERROR_SIN_META = "FICHERO DE GRUPOS: SPRINT SIN META POR DELANTE";
constexpr const char* ERROR_CICLISTA = "FICHERO DE GRUPOS: CICLISTA ABSURDO %d";
constexpr const char* ERROR_REPETIDO = "FICHERO DE GRUPOS: CICLISTA %d YA COLOCADO";
constexpr const char* ERROR_CASILLA = "FICHERO DE GRUPOS: CASILLA ABSURDA (%d, %d) PARA EL CICLISTA %d";
constexpr const char* ERROR_OCUPADA = "FICHERO DE GRUPOS: CASILLA (%d, %d) OCUPADA PARA EL CICLISTA %d";

class CLectorGrupos {
public:
    CLectorGrupos(const char* texto, CEstadoCarrera& estado) : tk_(texto), estado_(estado) {}

    // The text must finish with "##", because without it the loop asks for another GRUPO instead.
    // Each group needs at least one behaviour block, since the do loop reads one before it looks
    // for "$$".
    bool leer()
    {
        while (!tk_.aceptar(FIN_FICHERO)) {
            if (!palabra(GRUPO) || !leerGrupo())
                return false;
            do {
                if (!leerComportamiento())
                    return false;
            } while (tk_.aceptar(OTRO_COMPORTAMIENTO));
        }
        return true;
    }

private:
    bool palabra(const char* esperada)
    {
        // The position is taken before reading, so the message points at the start of the wrong
        // word.
        const int donde = tk_.getPosicion();
        // Compared exactly: "grupo" is not a keyword.
        if (tk_.leerPalabra() != esperada || tk_.hayError()) {
            reportarErrorFormato(ERROR_PALABRA, esperada, donde);
            return false;
        }
        return true;
    }
    bool entero(int& v)
    {
        v = tk_.leerEntero();
        return comprobarLectura();
    }
    bool real(double& v)
    {
        v = tk_.leerReal();
        return comprobarLectura() && std::isfinite(v);
    }
    bool comprobarLectura()
    {
        if (!tk_.hayError())
            return true;
        reportarErrorFormato(ERROR_NUMERO, tk_.getInicioToken());
        return false;
    }

    // Reads "segment point speed length [:]" and checks, in this order, that the point lies inside
    // the segment, that it is not beyond the last checkpoint, and that the speed is positive and
    // the length is between 1 and REJILLA::FILAS rows; only then is the group created.
    bool leerGrupo()
    {
        int segmento = 0, punto = 0, largo = 0;
        double velocidad = 0.0;
        if (!entero(segmento) || !entero(punto) || !real(velocidad) || !entero(largo))
            return false;
        tk_.aceptar(DOS_PUNTOS); // may be left out
        const CTablaRecorrido& tabla = estado_.getTabla();
        // Example: a segment of 200 points accepts points 0 to 199.
        if (!tabla.valido(segmento) || punto < 0 || punto >= tabla.tramo(segmento).numPuntos) {
            reportarErrorFormato(ERROR_POSICION, segmento, punto);
            return false;
        }
        // Past the finish it could never arrive, and the race would never end.
        const CVigilanteEtapa* v = estado_.getVigilante();
        // Only the last checkpoint counts, as the finish; with no stage watcher or no checkpoints
        // the check is skipped.
        if (v && v->numMetas() > 0 && tabla.puntoAbsoluto(segmento, punto) > v->getMeta(v->numMetas() - 1).punto) {
            reportarErrorFormato(ERROR_TRAS_LLEGADA, segmento, punto);
            return false;
        }
        if (!(velocidad > 0.0) || largo < 1 || largo > REJILLA::FILAS) {
            reportarErrorFormato(ERROR_GRUPO, velocidad, largo);
            return false;
        }
        // grupo_ now receives the behaviour blocks that follow.
        grupo_ = estado_.getGroupManager().crearGrupo(segmento, punto, static_cast<float>(velocidad), largo);
        return true;
    }

    // Reads "COMPORTAMIENTO code n p1..pn ACTORES", then actors until "@". The actors go into
    // grupo_, so this must run after a successful leerGrupo, as leer ensures.
    bool leerComportamiento()
    {
        int codigo = 0, n = 0;
        if (!palabra(COMPORTAMIENTO) || !entero(codigo) || !entero(n))
            return false;
        // The factory's kinds; BAJADA has none.
        if (codigo < CP_NULO || codigo > CP_RETIRARSE || codigo == CP_BAJADA) {
            reportarErrorFormato(ERROR_COMPORTAMIENTO, codigo);
            return false;
        }
        if (n < 0 || n > MAX_PARAMETROS) {
            reportarErrorFormato(ERROR_PARAMETROS, n);
            return false;
        }
        double parametros[MAX_PARAMETROS] = {};
        for (int i = 0; i < n; ++i)
            if (!real(parametros[i]))
                return false;
        if (!palabra(ACTORES))
            return false;

        // Only CUT (its row, the first parameter) and SPRINT (a frame for the next checkpoint) read a parameter.
        TParametroComportamiento parametro;
        CMarcoSprint marco;
        if (codigo == CP_CORTE && n > 0)
            parametro.fila = static_cast<int>(std::clamp(parametros[0], -1.0e6, 1.0e6));
        if (codigo == CP_SPRINT) {
            // The frame depends on the head position of grupo_, so it is built once per block,
            // before any actor is read.
            if (!marcoSprint(marco))
                return false;
            parametro.marco = &marco;
        }

        // Null at the start of each block, so each block starts its own behaviour instead of
        // joining the previous block's.
        GComp* anterior = nullptr;
        while (!tk_.aceptar(FIN_ACTORES)) {
            int numero = 0, carril = 0, fila = 0;
            if (!entero(numero) || !entero(carril) || !entero(fila))
                return false;
            // Numbers outside 0 to numCiclistas-1 give null instead of indexing out of range.
            CCiclista* c = numero >= 0 && numero < estado_.numCiclistas() ? estado_.getCiclista(numero) : nullptr;
            if (!c) {
                reportarErrorFormato(ERROR_CICLISTA, numero);
                return false;
            }
            // A rider already in a group, whether placed by an earlier line of this file or not,
            // is refused.
            if (c->grupo) {
                reportarErrorFormato(ERROR_REPETIDO, numero);
                return false;
            }
            // Compared so that no sum can overflow: a file may give any int.
            if (carril < 0 || carril > NUM_CARRILES - c->ancho || fila < 0 || fila > grupo_->getLargo() - c->largo) {
                reportarErrorFormato(ERROR_CASILLA, carril, fila, numero);
                return false;
            }
            // False when the cells are taken by a rider placed earlier.
            if (!grupo_->agregarCiclista(c, carril, fila, estado_.getTick())) {
                reportarErrorFormato(ERROR_OCUPADA, carril, fila, numero);
                return false;
            }
            // The start step is the current tick, as if the rider set off now.
            c->pasoSalida = estado_.getTick();
            // The actors of one block share one behaviour.
            anterior = estado_.getCompManager().cambiarOMantener(c, codigo, parametro, anterior);
            // The separator between actors is optional.
            tk_.aceptar(SEPARADOR_ACTOR);
        }
        return true;
    }

    // The frame of the current group for the first checkpoint at or ahead of its head.
    bool marcoSprint(CMarcoSprint& marco) const
    {
        // Checkpoints are scanned in index order, and the first whose point is at or beyond the
        // head's absolute point is taken, so a group standing exactly on a checkpoint still
        // targets it. With no stage watcher, or with every checkpoint behind, the block fails.
        const CVigilanteEtapa* v = estado_.getVigilante();
        const int cabeza = estado_.getTabla().puntoAbsoluto(grupo_->POS);
        for (int i = 0; v && i < v->numMetas(); ++i) {
            if (v->getMeta(i).punto >= cabeza) {
                marco = CMarcoSprint(grupo_, estado_.getTabla(), i, v->getMeta(i).punto);
                return true;
            }
        }
        reportarError(ERROR_SIN_META);
        return false;
    }

    CTokenizador tk_;
    CEstadoCarrera& estado_;
    // The group made by the last GRUPO record; null until the first one.
    CGrupo* grupo_ = nullptr;
};
} // namespace

// A null text is read as an empty one.
bool leerGrupos(const char* texto, CEstadoCarrera& estado)
{
    if (!CLectorGrupos(texto ? texto : "", estado).leer())
        return false;
    // A group given no rider goes at the end of the first step, as one emptied in the race does.
    CGroupManager& gm = estado.getGroupManager();
    // Runs only after a successful parse; on failure the groups already made remain and none of
    // them is scheduled.
    for (int i = 0; i < gm.numGrupos(); ++i)
        if (gm.getGrupo(i)->miembros.empty())
            gm.programarEliminacion(gm.getGrupo(i));
    return true;
}

bool cargarFicheroGrupos(const std::string& ruta, CEstadoCarrera& estado)
{
    const CInitFile* f = estado.getFichero();
    // Without an init file, or with the setting at 0, nothing is read and the call succeeds.
    if (!f || f->getInt(CLAVE_USE_GRUPOS_FILE) == 0)
        return true;
    CFicheroDisco fichero;
    if (ruta.empty() || !fichero.abrir(ruta.c_str(), true, false)) {
        reportarErrorFormato(ERROR_ABRIR, ruta.c_str());
        return false;
    }
    // One byte more than the read limit leaves room for the terminator.
    std::vector<char> texto(TAMANIO_MAXIMO + 1, '\0');
    const unsigned leidos = fichero.leer(texto.data(), TAMANIO_MAXIMO);
    fichero.cerrar();
    // Reading the full limit means the file may be longer, so a file of exactly 10000 bytes is
    // refused as well: only files of 9999 bytes or fewer pass.
    if (leidos >= TAMANIO_MAXIMO) {
        reportarErrorFormato(ERROR_TAMANIO, TAMANIO_MAXIMO, ruta.c_str());
        return false;
    }
    // Read as text: CR LF is a line end like LF.
    size_t n = 0;
    // Each CR directly followed by LF is dropped and any other CR is kept, so "A\r\nB" becomes
    // "A\nB". n never passes leidos, so the terminator stays inside the buffer.
    for (size_t i = 0; i < leidos; ++i)
        if (!(texto[i] == '\r' && i + 1 < leidos && texto[i + 1] == '\n'))
            texto[n++] = texto[i];
    texto[n] = '\0';
    return leerGrupos(texto.data(), estado);
}
