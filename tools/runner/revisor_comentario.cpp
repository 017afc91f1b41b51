#include "tools/runner/revisor_comentario.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "race_ai/commentary/fichero_mensajes.h"
#include "race_ai/commentary/mensajeria.h"
#include "race_ai/riders/ciclista.h"
#include "race_ai/road/group_manager.h"
#include "race_ai/road/grupo.h"
#include "race_ai/spine/estado_carrera.h"
#include "race_ai/spine/evento_ia.h"
#include "race_ai/spine/tipos_carrera.h"
#include "race_ai/referee/vigilante_etapa.h"

namespace {
constexpr int MS_POR_TICK = 100;
constexpr int TOLERANCIA_DECIMAS = 1; // a time is rounded to tenths once when written
constexpr const char* JUNTOS = "all together";
constexpr const char* SPRINTERS = "sprinters";

int valor(const CMensaje& m, const char* nombre, int tipo)
{
    const TValorMensaje* v = m.variables.buscar(nombre);
    return v && v->tipo == tipo ? v->valor : -1;
}

// Times in tenths, as the commentary writes them.
int decimas(double pasos)
{
    return static_cast<int>(pasos + 0.5);
}

bool cerca(int a, int b)
{
    return std::abs(a - b) <= TOLERANCIA_DECIMAS;
}

// The rider's passage at the checkpoint, in tenths; -1 when he has not passed it.
int tiempoDe(const std::vector<TPaso>& pasos, int ciclista)
{
    for (const TPaso& p : pasos)
        if (p.ciclista == ciclista)
            return decimas(p.tiempo);
    return -1;
}

// Occurrences of a name as a whole word: "Rider 1" is not found in "Rider 12".
int veces(const std::string& texto, const std::string& nombre)
{
    int n = 0;
    for (size_t i = texto.find(nombre); i != std::string::npos; i = texto.find(nombre, i + 1)) {
        const size_t fin = i + nombre.size();
        const bool palabra = (i == 0 || !std::isalnum(static_cast<unsigned char>(texto[i - 1]))) &&
                             (fin >= texto.size() || !std::isalnum(static_cast<unsigned char>(texto[fin])));
        n += palabra ? 1 : 0;
    }
    return n;
}
} // namespace

CRevisorComentario::~CRevisorComentario()
{
    if (suscrito_)
        busEventosIA().desuscribir(this);
}

void CRevisorComentario::procesarEvento(const PEventoIA& evento)
{
    if (!evento || evento->tipo != ANTES_FUS_GRUPOS)
        return;
    const auto& f = static_cast<const CEventoFusion&>(*evento);
    CEstadoCarrera* e = CEstadoCarrera::getInstanciaActual();
    if (!e || !f.queda || !f.absorbido)
        return;
    CGroupManager& gm = e->getGroupManager();
    fusiones_.push_back({e->getTick(), f.queda->numero, f.absorbido->numero, f.queda->numMiembros(),
        f.absorbido->numero == gm.numGrupos() - 1});
}

void CRevisorComentario::preparar(CEstadoCarrera& estado)
{
    if (suscrito_)
        return;
    busEventosIA().suscribirTipo(this, ANTES_FUS_GRUPOS);
    suscrito_ = true;
    for (const auto& c : estado.getCiclistas())
        if (c && !c->nombre.empty())
            nombres_.push_back(c->nombre);
    if (const CVigilanteEtapa* v = estado.getVigilante())
        mejorAnunciado_.assign(static_cast<size_t>(v->numMetas()), -1);
}

void CRevisorComentario::observar(CEstadoCarrera& estado)
{
    preparar(estado);
    const CMensajeria* mensajeria = estado.getMensajeria();
    if (mensajeria) {
        // Message 0 is the newest: those before the last one read are new, and are read oldest first.
        int nuevos = mensajeria->numMensajes();
        for (int i = 0; i < mensajeria->numMensajes(); ++i) {
            const CMensaje* x = mensajeria->getMensaje(i);
            if (x && x->tiempo == ultimoTiempo_ && x->tipo == ultimoTipo_ && x->texto == ultimoTexto_) {
                nuevos = i;
                break;
            }
        }
        for (int i = nuevos - 1; i >= 0; --i)
            if (const CMensaje* x = mensajeria->getMensaje(i)) {
                revisar(*x, estado);
                ultimoTiempo_ = x->tiempo;
                ultimoTipo_ = x->tipo;
                ultimoTexto_ = x->texto;
            }
    }
    fusiones_.clear();
}

void CRevisorComentario::anotar(const char* que, const CMensaje& m)
{
    contradicciones.push_back(std::string(que) + ": [" + std::to_string(m.tipo) + "] " + m.texto);
}

void CRevisorComentario::revisar(const CMensaje& m, CEstadoCarrera& estado)
{
    preparar(estado);
    ++revisados;
    for (const std::string& n : nombres_)
        if (veces(m.texto, n) > 1) {
            anotar("names one rider twice", m);
            break;
        }

    const CVigilanteEtapa* v = estado.getVigilante();
    const int meta = valor(m, "CHECKPOINT", VM_META);
    const bool metaValida = v && meta >= 0 && meta < v->numMetas() && meta < static_cast<int>(mejorAnunciado_.size());
    const std::vector<TPaso>* pasos = metaValida ? &v->getPasos(meta) : nullptr;
    const int mejor = pasos && !pasos->empty() ? decimas(pasos->front().tiempo) : -1;
    const int tiempo = valor(m, "TIME", VM_TIEMPO);
    const int mejorDicho = valor(m, "BEST_TIME", VM_TIEMPO);

    switch (m.tipo) {
    case GROUP_CONNECT_GROUP:
    case GROUP_GETS_TO_GROUP: {
        if (m.texto.find(JUNTOS) == std::string::npos)
            break;
        const int queda = valor(m, "GROUP1", VM_GRUPO), absorbido = valor(m, "GROUP2", VM_GRUPO);
        const int tick = m.tiempo / MS_POR_TICK;
        const auto f = std::find_if(fusiones_.begin(), fusiones_.end(),
            [&](const TFusion& x) { return x.tick == tick && x.queda == queda && x.absorbido == absorbido; });
        if (f == fusiones_.end() || f->miembrosQueda <= 2 || !f->absorbidoEnCabeza)
            anotar("all together again, but not a bunch catching the head of the race", m);
        break;
    }
    case SPRINT_START:
    case SPRINT_BEGIN_SPRINT:
        if (m.texto.find(SPRINTERS) != std::string::npos &&
            !(metaValida && v->getMeta(meta).tipo == LLEGADA && v->getTerreno() == TerrenoEtapa::LLANO))
            anotar("the sprinters, before a line they do not contest", m);
        break;
    case GROUP_ARRIVING_FINISH_FIRST: {
        const CCiclista* ganador = pasos && !pasos->empty() ? estado.getCiclista(pasos->front().ciclista) : nullptr;
        if (!ganador || veces(m.texto, ganador->nombre) == 0)
            anotar("the stage winner is not named", m);
        break;
    }
    case COUNTER_CLOCK_CHECKPOINT_BEST_TIME:
    case COUNTER_CLOCK_END_BEST_TIME: {
        if (!pasos)
            break;
        const int ciclista = valor(m, "CYCLIST", VM_CICLISTA);
        if (!cerca(tiempoDe(*pasos, ciclista), tiempo))
            anotar("a best time that is not the rider's own", m);
        int& anunciado = mejorAnunciado_[static_cast<size_t>(meta)];
        if (anunciado >= 0 && tiempo > anunciado + TOLERANCIA_DECIMAS)
            anotar("a new best time slower than one announced before", m);
        if (anunciado < 0 || tiempo < anunciado)
            anunciado = tiempo;
        break;
    }
    case COUNTER_CLOCK_CHECKPOINT:
    case COUNTER_CLOCK_END: {
        if (!pasos)
            break;
        const int ciclista = valor(m, m.tipo == COUNTER_CLOCK_END ? "CYCLIST" : "CYCLIST1", VM_CICLISTA);
        const int propio = tiempoDe(*pasos, ciclista);
        if (!cerca(propio, tiempo))
            anotar("a time that is not the rider's own", m);
        // The best may have improved since the message, never worsened.
        if (mejorDicho < mejor - TOLERANCIA_DECIMAS || tiempo < mejorDicho - TOLERANCIA_DECIMAS)
            anotar("a gap to a time that is not the best", m);
        if (!pasos->empty() && pasos->front().ciclista == ciclista && mejorDicho >= tiempo - TOLERANCIA_DECIMAS)
            anotar("the rider with the best time is told he is down", m);
        break;
    }
    default:
        break;
    }
}
