/*
 * Builds the race AI's event records and writes each one as a block of text for the log. Each
 * record takes its clock from the current race state's tick when it is built, or 0 when there is
 * no race state. A group prints as its number, or -1 when the pointer is null, and a behaviour
 * prints as its riders' ids separated by commas. An arrival record asks the current referee again
 * at write time so it can list each rider's passage at that finish.
 */
#include "race_ai/spine/evento_ia.h"

#include "race_ai/riders/ciclista.h"
#include "race_ai/formations/comportamiento.h"
#include "race_ai/spine/estado_carrera.h"
#include "race_ai/road/grupo.h"
#include "race_ai/referee/vigilante_etapa.h"

namespace {
// The tables are indexed by TipoSeparacion and TipoFusion. Their last entries sit at SEP_OTRO (4)
// and FUS_OTRO (3), and the range checks below depend on that.
constexpr const char* kSeparaciones[] = {"CORTE", "ATAQUE", "DESCOLGARSE", "REBASAR", "OTRO"};
constexpr const char* kFusiones[] = {"CONECTAR", "ALCANZAR", "DOBLAR", "OTRO"};

int numeroGrupo(const CGrupo* g)
{
    return g ? g->numero : -1;
}

// Prints the members' rider ids in member order with ", " between them. A member with no rider
// prints -1, so riders 12, 40 and then none give "12, 40, -1". A null behaviour prints nothing.
void escribirIds(std::ostream& os, const GComp* comp)
{
    if (!comp)
        return;
    for (size_t i = 0; i < comp->miembros.size(); ++i) {
        if (i > 0)
            os << ", ";
        const CCiclista* c = comp->miembros[i]->ciclista;
        os << (c ? c->id : -1);
    }
}
} // namespace

const char* nombreSeparacion(int tipo)
{
    // A kind outside the table, such as -1 or 5, gives "?" and the table is not read.
    return tipo >= 0 && tipo <= SEP_OTRO ? kSeparaciones[tipo] : "?";
}
const char* nombreFusion(int tipo)
{
    return tipo >= 0 && tipo <= FUS_OTRO ? kFusiones[tipo] : "?";
}

CEventoIA::CEventoIA(int t) : tipo(t)
{
    const CEstadoCarrera* estado = CEstadoCarrera::getInstanciaActual();
    reloj = estado ? estado->getTick() : 0;
}

CEventoGrupo::CEventoGrupo(int t, CGrupo* g) : CEventoIA(t), grupo(g)
{
}

std::ostream& CEventoGrupo::escribirLog(std::ostream& os) const
{
    // Only kinds 1 and 5 produce text; a record of kind 10 or 11 built through this class writes
    // nothing.
    if (tipo == CREACION_GRUPOS)
        os << "<CREACION_GRUPOS " << reloj << ">\nGRUPO " << numeroGrupo(grupo) << "\n<~CREACION_GRUPOS>";
    else if (tipo == ELIMINACION_GRUPO)
        os << "<ELIMINACION_GRUPO: " << reloj << ">\nGRUPO: " << numeroGrupo(grupo) << "\n<~ELIMINACION_GRUPO>";
    return os;
}

CEventoSeparacion::CEventoSeparacion(int ts, CGrupo* origen, CGrupo* n)
    : CEventoIA(SEP_GRUPO), tipoSeparacion(ts), grupo(origen), nuevo(n)
{
}

std::ostream& CEventoSeparacion::escribirLog(std::ostream& os) const
{
    // Only the source group's number is printed; the new group does not appear in the log.
    return os << "<SEP_GRUPO " << reloj << ">\nGRUPO:" << numeroGrupo(grupo)
              << "\nTIPO: " << nombreSeparacion(tipoSeparacion) << "\n<~SEP_GRUPO>";
}

CEventoFusion::CEventoFusion(int t, int tf, CGrupo* q, CGrupo* a) : CEventoIA(t), tipoFusion(tf), queda(q), absorbido(a)
{
}

std::ostream& CEventoFusion::escribirLog(std::ostream& os) const
{
    // Every kind other than 3 is labelled FUS_GRUPOS. The label follows tipo; tipoFusion only
    // fills the TIPO line.
    const char* etiqueta = tipo == ANTES_FUS_GRUPOS ? "ANTES_FUS_GRUPOS" : "FUS_GRUPOS";
    return os << '<' << etiqueta << ' ' << reloj << ">\nGRUPOS:" << numeroGrupo(queda) << ' ' << numeroGrupo(absorbido)
              << "\nTIPO: " << nombreFusion(tipoFusion) << "\n<~" << etiqueta << '>';
}

CEventoSprint::CEventoSprint(CGrupo* g, const CMarcoSprint& m) : CEventoIA(EVENTO_SPRINT), grupo(g), marco(m)
{
}

std::ostream& CEventoSprint::escribirLog(std::ostream& os) const
{
    os << "EVENTO SPRINT:" << std::endl;
    // Unlike the other records, this block has no tags and no clock and ends in std::endl, which
    // flushes the stream.
    return os << "GRUPO " << numeroGrupo(grupo) << " META " << marco.indice << std::endl;
}

CEventoComportamiento::CEventoComportamiento(int t, CGrupo* g, GComp* c) : CEventoIA(t), grupo(g), comportamiento(c)
{
}

std::ostream& CEventoComportamiento::escribirLog(std::ostream& os) const
{
    // Kinds other than 7 and 8 write nothing. Both blocks end with a newline, which the group
    // records do not have.
    if (tipo == ATAQUE) {
        os << "<ATAQUE " << reloj << ">\nGRUPO: " << numeroGrupo(grupo) << "\nATACANTES: ";
        escribirIds(os, comportamiento);
        os << "\n<~ATAQUE>\n";
    } else if (tipo == DESCUELGUE) {
        os << "<DESCUELGUE: " << reloj << ">\nGRUPO: " << numeroGrupo(grupo) << "\nPARTICIPANTES: ";
        escribirIds(os, comportamiento);
        os << "\n<~DESCUELGUE>\n";
    }
    return os;
}

CEventoLlegada::CEventoLlegada(CGrupo* g, int m, bool mc) : CEventoIA(LLEGADA_GRUPO), grupo(g), meta(m), marca(mc)
{
}

std::ostream& CEventoLlegada::escribirLog(std::ostream& os) const
{
    os << "<LLEGADA: " << reloj << ">\n";
    const CEstadoCarrera* estado = CEstadoCarrera::getInstanciaActual();
    const CVigilanteEtapa* vigilante = estado ? estado->getVigilante() : nullptr;
    // With no race state, no referee or a finish index out of range, the line shows POSICION -1
    // and no riders are listed.
    const bool hayMeta = vigilante && meta >= 0 && meta < vigilante->numMetas();
    os << "META: " << meta << " POSICION: " << (hayMeta ? vigilante->getMeta(meta).punto : -1) << "\n";
    if (hayMeta) {
        for (const TPaso& paso : vigilante->getPasos(meta)) {
            // paso.ciclista is used as the race state's rider number. A number with no rider
            // prints id -1, an empty name and a start of 0.
            const CCiclista* c = estado->getCiclista(paso.ciclista);
            os << "CCL: " << (c ? c->id : -1) << ' ' << (c ? c->nombre : std::string())
               << " SALIDA: " << (c ? c->pasoSalida : 0) << " TOTAL: " << paso.tiempo << "\n";
        }
    }
    return os << "<~LLEGADA>";
}
