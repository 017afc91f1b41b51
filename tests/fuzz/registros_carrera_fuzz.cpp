// The career's saved records on any bytes, read one after another as a saved career holds them: a rider, a team
// with its riders, a line-up, a season entry with its races, travel and line-ups. Each reads whole or not at all;
// what reads is written, read and written again to the same bytes; and what was read then goes through a season's
// work (days, offers, renewals, line-ups, a stage, the accounts) without a fault.
#include "core/script.h"
#include "season/alineacion.h"
#include "season/carrera.h"
#include "season/corredor.h"
#include "season/dinero_por_ganar.h"
#include "season/entrenamiento.h"
#include "season/equipo_temporada.h"
#include "season/moral.h"
#include "season/parametros_fichajes.h"
#include "season/participante.h"
#include "season/rotacion_vocales.h"
#include "season/viajes.h"

#include "race_ai/spine/resultado_etapa.h"
#include "tests/common/fichero_memoria.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

// Reads a script from a C string through a memory file; the length leaves out the terminating NUL.
CNodoScript script(const char* texto)
{
    CFicheroMemoria f(texto, std::char_traits<char>::length(texto));
    return leerScript(&f);
}

// The rules every input shares. Building them also creates the transfer parameters through
// crearParametrosFichajes.
struct Reglas {
    Reglas()
        : entrenamiento(script(".PREDEFINIDO [ .ENTRENAMIENTO [ FOND POTE SUBI SERI SESU DESC FOND ] "
                               ".DESCANSO_INICIO [ 1 11 2002 ] .DESCANSO_FINAL [ 31 12 2002 ] ] "
                               ".PETES [ .FORMA_LIMITE 80 .NUM_SEMANAS 1 .FORMA_QUE_PIERDE 30 .ENERGIA_QUE_PIERDE 20 ] "
                               ".MENOS_DE_22 [ .LIMITE 5 .SUBIDA [ 1 1 1 1 1 1 ] .FORMA [ 9 9 9 9 9 9 ] ] "))
        , viajes(script(".COSTE_TRANSPORTE [ 1 2 3 ] .ENERGIA_TRANSPORTE [ -1 -2 -3 ] .COSTE_HOTEL [ 1 2 3 4 5 ] "
                        ".ENERGIA_HOTEL [ 1 2 3 4 5 ]"))
        , dinero(script(".ETAPA [ 1 2 3 4 5 6 7 8 9 10 11 12 ] .CARRERA [ 1 2 3 4 5 6 7 8 9 10 11 12 ]"))
        , moral(script(".GANAR_ETAPA 5 .GANAR_CARRERA 20"))
    {
        // Three races, each with the same number as id and class. Id 2, for example, gives
        // ".CARRERA [ .ID 2 .CLASE 2 ...". Each race has two stages and starts on 7 January 2002.
        for (int id : {1, 2, 3}) {
            const std::string texto = ".CARRERA [ .ID " + std::to_string(id) + " .CLASE " + std::to_string(id) +
                                      " .FECHA_INICIO [ 7 1 2002 ] .ETAPAS [ [ .ORIGEN A ] [ .ORIGEN B ] ] ]";
            carreras.push_back(std::make_unique<CCarrera>(script(texto.c_str()), nullptr));
        }
        crearParametrosFichajes(script(".VARCRVT 3 .PGENOFT 100 .BNFVNTA 20 .PNZVNTA 30 .NIVPRES [ 0 50000 ] "
                                       ".NIVSLDO [ 0 ] .TABOFER [ [ 0 10 ] [ 30 50 ] [ 60 80 ] ] .NIVMORL [ 30 70 ] "
                                       ".BNFMORL [ -20 0 10 ] .NIVCLAU [ 0 ] .BNFCLAU [ 0 10 ] .NIVPRE2 [ -5 5 ] "
                                       ".NIVCORR [ 0 ] .BNFSLDO [ [ 0 0 ] [ 1 2 ] [ 3 4 ] ] .NIVMDIA [ 40 ] "
                                       ".BNFCTOF [ 50 50 ]"));
    }
    CEntrenamiento entrenamiento;
    CViajes viajes;
    CDineroPorGanar dinero;
    CMoral moral;
    ListaCarreras carreras;
};

// A stage result that answers from the rider id alone: a third of the riders retire, roles run from -1 to 7, form
// and energy go beyond their bounds both ways.
class Resultado : public CResultadoEtapa {
public:
    // The 7LL keeps id * 7 from overflowing an int. A non-negative id gives -20 to 129, so 3 gives
    // 21 - 20 = 1. A negative id gives less than -20.
    int getEnergia(int id) const override { return static_cast<int>(id * 7LL % 150) - 20; }
    // Form follows the same pattern: id 10 gives 130 - 20 = 110, which is above 100.
    int getForma(int id) const override { return static_cast<int>(id * 13LL % 150) - 20; }
    // Every id that is a multiple of 3 retires, as 0 and negative multiples do too.
    bool haTerminado(int id) const override { return id % 3 != 0; }
    // Id 9 gives role -1 and id 8 gives 7; a negative id gives a role below -1.
    int getRol(int id) const override { return id % 9 - 1; }
    int numMetas() const override { return 0; }
    // There are no checkpoints, and every checkpoint reports a negative count of arrivals.
    int numLlegadas(int) const override { return -1; }
    int getTipoMeta(int) const override { return 0; }
    CLlegadaMeta getLlegada(int, int) const override { return {}; }
};

// Reads one record with leerUno from the current position and, when it reads, checks that it writes bytes that
// read back to the same record (written again to the very same bytes).
template <typename T, typename Leer> std::unique_ptr<T> bloque(CFicheroMemoria& f, Leer leerUno)
{
    // The read starts where the previous record stopped, so the records follow one another in f.
    // When this read fails, the next one starts wherever the reader left f.
    std::unique_ptr<T> objeto = leerUno(f);
    if (!objeto)
        return nullptr;
    CFicheroMemoria escrito;
    if (!objeto->guardar(escrito))
        __builtin_trap();
    CFicheroMemoria otra(escrito.datos);
    std::unique_ptr<T> releido = leerUno(otra);
    // The record read back must use every written byte: stopping short or reading past the end
    // traps.
    if (!releido || otra.posicion != escrito.datos.size())
        __builtin_trap();
    CFicheroMemoria reescrito;
    if (!releido->guardar(reescrito) || reescrito.datos != escrito.datos)
        __builtin_trap();
    // The caller gets the record read from the input, not the copy read back.
    return objeto;
}

// Runs days 5 to 19 of January 2002, which take in the races' 7 January start. Then come offers,
// transfers, renewals and costs, and last the renaming.
void temporada(CEquipoTemporada& equipo)
{
    for (int d = 5; d < 20; ++d)
        equipo.nuevoDia(CFecha(d, 1, 2002));
    std::vector<OfertaCorredor> rechazadas, aceptadas;
    equipo.rondaOfertas(rechazadas);
    equipo.recogerOfertasAceptadas(aceptadas);
    std::vector<Traspaso> traspasos;
    equipo.cerrarTraspasos(traspasos);
    equipo.renovarContratos();
    equipo.renovarSolicitados();
    equipo.elegirCorredorEnVenta();
    // The four average costs are asked for and thrown away.
    int a, b, c, e;
    equipo.getCostesMedios(&a, &b, &c, &e);
    equipo.getCosteSalarios();
    equipo.modificarNombres(rotarVocales);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano)
{
    // Built once for the whole run, so the races and the transfer parameters are shared by every
    // input.
    static Reglas reglas;
    CFicheroMemoria f(datos, tamano);

    // The stream holds a rider, then a team, a line-up and a participant. A failed record does not
    // stop the ones after it.
    auto corredor = bloque<CCorredor>(f, [&](CFichero& x) { return CCorredor::cargar(x, &reglas.entrenamiento); });
    if (corredor) {
        corredor->getMedia();
        corredor->asignarContrato();
        std::vector<OfertaCorredor> rechazadas;
        corredor->elegirOferta(rechazadas);
        corredor->nuevoDia(CFecha(7, 1, 2002));
    }

    auto equipo =
        bloque<CEquipoTemporada>(f, [&](CFichero& x) { return CEquipoTemporada::cargar(x, &reglas.entrenamiento); });
    if (equipo) {
        // Plain pointers to the team's own riders, which the line-up reader picks from.
        std::vector<CCorredor*> corredores;
        for (const auto& c : equipo->getCorredores())
            corredores.push_back(c.get());
        // The line-up reader's return value is ignored; a refusal shows as a null line-up.
        auto alineacion = bloque<CAlineacion>(f, [&](CFichero& x) {
            std::unique_ptr<CAlineacion> a;
            CAlineacion::cargar(x, equipo->getId(), corredores, reglas.carreras, a);
            return a;
        });
        if (alineacion) {
            alineacion->esValida();
            alineacion->filtrar(Resultado());
        }
        temporada(*equipo);
    }

    auto participante = bloque<CParticipante>(f, [&](CFichero& x) {
        return CParticipante::cargar(x, &reglas.dinero, &reglas.moral, &reglas.entrenamiento, &reglas.viajes,
            reglas.carreras);
    });
    if (participante) {
        const Resultado resultado;
        // Each race gets the line-up of riders 1 to 10. The result is then applied once with a
        // Resultado, and once with no result and the last flag true.
        const int ids[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
        for (const auto& c : reglas.carreras) {
            participante->setAlineacion(ids, 10, c->getId());
            participante->empezarCarrera(c.get(), true);
            participante->aplicarResultado(&resultado, c.get(), false);
            participante->aplicarResultado(nullptr, c.get(), true);
        }
        participante->decidirOferta(1, 99, 100000, 1000, 2, 500000);
        std::vector<EntradaMercado> mercado;
        std::vector<CCorredor*> porId;
        for (const auto& c : participante->getCorredores()) {
            // Only ids from 0 to 99999 are indexed, which keeps the resize bounded: id 42 makes 43
            // slots and fills slot 42. Gaps stay null, and a repeated id overwrites its slot but
            // is listed twice in the market.
            if (c->getId() >= 0 && c->getId() < 100000) {
                if (porId.size() <= static_cast<std::size_t>(c->getId()))
                    porId.resize(static_cast<std::size_t>(c->getId()) + 1);
                porId[static_cast<std::size_t>(c->getId())] = c.get();
                mercado.push_back({c->getId(), -1, {}});
            }
        }
        OfertaComputadora oferta;
        participante->elegirOferta(mercado, porId, {1000, 2000, 10, 20, 300000}, oferta);
        std::vector<int> terminados;
        participante->finDeContratos(terminados);
        participante->pagarSueldos();
        participante->getDisponible();
        participante->cerrarCuentas();
        participante->aplicarNombres(34, {1, 2}, rotarVocales);
        // The participant's team goes through the same season's work as a team read on its own.
        temporada(*participante->getEquipo());
    }
    return 0;
}
