// Resolving a stage: every checkpoint of a road stage ranks the riders still racing in groups with gaps, a time trial
// ranks them once at the finish, and the answers go out through the stage result.
#include "result_sim/modo_resultado.h"

#include "contexto_falso.h"
#include "result_sim/parametros_modo_resultado.h"
#include "result_sim/numeros_simulador.h"
#include "race_ai/spine/resultado_etapa.h"
#include "race_ai/spine/tipos_carrera.h"

#include <gtest/gtest.h>

#include "carpeta_temporal.h"
#include "core/informe_error.h"

#include <cstring>
#include <fstream>
#include <set>
#include <sstream>

namespace {

class ResolucionEtapa : public ::testing::Test {
protected:
    CapaFicheros capa_;
};

// Whole seconds of a route event as the simulator rides it.
long long segundos(double km, int nivel)
{
    return segundosTramo(km, nivel, getParametrosModoResultado());
}

// Every checkpoint lists each rider still racing once, in order of time, with gaps above the family's floor.
void comprobarMetas(const CModoResultado& modo, const CResultadoEtapa& r)
{
    std::set<int> corriendo;
    for (const CCiclistaSimulado& c : modo.getCiclistas())
        if (!c.retirado)
            corriendo.insert(c.id);
    for (int m = 0; m < r.numMetas(); ++m) {
        std::set<int> vistos;
        int anterior = 0;
        for (int p = 0; p < r.numLlegadas(m); ++p) {
            const CLlegadaMeta l = r.getLlegada(p, m);
            EXPECT_EQ(l.puesto, p);
            EXPECT_TRUE(vistos.insert(l.idCiclista).second) << "twice at " << m;
            EXPECT_GE(l.tiempo, anterior) << m;
            anterior = l.tiempo;
        }
        // The finish holds exactly the riders who finished; earlier checkpoints may also hold riders who dropped
        // out after them.
        if (m == r.numMetas() - 1) {
            EXPECT_EQ(vistos, corriendo);
        } else {
            for (int id : corriendo)
                EXPECT_TRUE(vistos.count(id)) << id << " missing at " << m;
        }
    }
}

TEST_F(ResolucionEtapa, EtapaEnLineaConGruposYTiemposDelPerfil)
{
    for (int semilla = 1; semilla <= 5; ++semilla) {
        CContextoFalso contexto(etapaMontanaGenerada(semilla), campoGenerado(semilla));
        fijarAzar(semilla);
        CModoResultado modo(&contexto);
        const CResultadoEtapa* r = modo.simular();
        ASSERT_NE(r, nullptr);
        // PRT2, its descent (unclassified), MVOL, PRT1, descent, summit climb, finish.
        ASSERT_EQ(r->numMetas(), 5);
        const int tipos[] = {EV_PRT2, EV_MVOL, EV_PRT1, EV_PRT1, EV_MFIN};
        for (int m = 0; m < 5; ++m)
            if (m != 3) {
                EXPECT_EQ(r->getTipoMeta(m), tipos[m]) << m;
            }
        comprobarMetas(modo, *r);

        // The head of the race reaches each checkpoint at the time the profile gives.
        long long transcurrido = 0;
        int meta = 0;
        for (const CTramoSimulado& t : modo.getTramos()) {
            transcurrido += segundos(t.metrosAproximacion / 1000.0, 0) + segundos(t.km, t.nivel);
            if (t.tipo != TS_NINGUNO) {
                EXPECT_EQ(r->getLlegada(0, meta++).tiempo, transcurrido * 1000) << semilla;
            }
        }
        // A group's gap at the finish exceeds the floor of the keys of the last climb, which the finish uses.
        const auto& tramos = modo.getTramos();
        const int familia = FM_MESP + tramos[tramos.size() - 2].tipo - TS_PUERTO_ESPECIAL;
        const float suelo = getParametrosModoResultado().grupos[familia].tMin;
        const int fin = r->numMetas() - 1;
        for (int p = 1; p < r->numLlegadas(fin); ++p) {
            const int hueco = r->getLlegada(p, fin).tiempo - r->getLlegada(p - 1, fin).tiempo;
            if (hueco != 0) {
                EXPECT_GT(hueco, suelo * 1000) << semilla;
            }
        }
    }
}

TEST_F(ResolucionEtapa, LaMismaSemillaDaLaMismaEtapa)
{
    auto correr = [](int semilla) {
        CContextoFalso contexto(etapaLlanaGenerada(4), campoGenerado(4));
        fijarAzar(semilla);
        CModoResultado modo(&contexto);
        const CResultadoEtapa* r = modo.simular();
        std::vector<int> todo;
        for (int m = 0; m < r->numMetas(); ++m)
            for (int p = 0; p < r->numLlegadas(m); ++p) {
                todo.push_back(r->getLlegada(p, m).idCiclista);
                todo.push_back(r->getLlegada(p, m).tiempo);
            }
        return todo;
    };
    EXPECT_EQ(correr(17), correr(17));
    EXPECT_NE(correr(17), correr(18));
}

TEST_F(ResolucionEtapa, UnaLlegadaSinClavesDeGruposClasificaATodoElPeloton)
{
    // A mountain stage without a categorised climb, and a free stage: the whole field finishes in one group at the
    // time of the route.
    const std::string tramos = tramoScript("NULL", 0, 50, 100, 900) + tramoScript("MFIN", 50, 50, 900, 900);
    for (const char* tipo : {"MONTANA", "FREE"}) {
        auto campo = campoGenerado(2, 4);
        CContextoFalso contexto(etapaScript(tipo, tramos), campo);
        fijarAzar(9);
        CModoResultado modo(&contexto);
        const CResultadoEtapa* r = modo.simular();
        ASSERT_EQ(r->numMetas(), 1) << tipo;
        EXPECT_EQ(r->getTipoMeta(0), EV_MFIN);
        ASSERT_EQ(r->numLlegadas(0), static_cast<int>(campo.size())) << tipo;
        const int tiempo = static_cast<int>(segundos(50, modo.getTramos()[0].nivel) * 1000);
        for (int p = 0; p < r->numLlegadas(0); ++p)
            EXPECT_EQ(r->getLlegada(p, 0).tiempo, tiempo) << tipo;
    }
}

TEST_F(ResolucionEtapa, UnaCronoEscalaConUnDesnivelDeAlMenosEl2PorCiento)
{
    // 10 km: 200 m of gain climbs, 199 m does not; neither does a descending course.
    const struct {
        int alturaFin;
        bool escalada;
    } casos[] = {{300, true}, {299, false}, {1100, true}, {0, false}};
    for (const auto& caso : casos) {
        CContextoFalso contexto(etapaScript("CRNO", tramoScript("NULL", 0, 6, 100, 160) + tramoScript("MFIN", 6, 10, 160, caso.alturaFin)),
                                campoGenerado(6, 3));
        fijarAzar(5);
        CModoResultado modo(&contexto);
        modo.simular();
        EXPECT_EQ(modo.esCronoescalada(), caso.escalada) << caso.alturaFin;
    }
}

TEST_F(ResolucionEtapa, UnaCronoDaATodosUnPuestoDistintoEnLaLlegadaYElMejorGana)
{
    auto campo = campoGenerado(8, 6);
    // One rider far above the rest against the watch.
    for (CiclistaFalso& c : campo)
        c.crono = 30;
    campo[10].crono = 100;
    campo[10].llano = 100;
    campo[10].forma = 100;
    campo[10].regularidad = 0;
    CContextoFalso contexto(etapaCronoGenerada(30), campo);
    fijarAzar(21);
    CModoResultado modo(&contexto);
    const CResultadoEtapa* r = modo.simular();
    EXPECT_FALSE(modo.esCronoescalada());
    ASSERT_EQ(r->numMetas(), 1);
    // The intermediate route event is no checkpoint; the finish holds every rider once, fastest first.
    EXPECT_TRUE(modo.getTramos()[0].llegadas.empty());
    comprobarMetas(modo, *r);
    ASSERT_EQ(r->numLlegadas(0), static_cast<int>(campo.size()));
    EXPECT_EQ(r->getLlegada(0, 0).idCiclista, campo[10].id);
    EXPECT_EQ(r->getLlegada(0, 0).idEquipo, campo[10].equipo);
}

TEST_F(ResolucionEtapa, PreguntasFueraDeRangoYRespuestasDeCiclistas)
{
    auto campo = campoGenerado(9, 2);
    campo[5].energia = 0;
    campo[5].forma = 0;
    campo[5].experiencia = campo[5].combatividad = 0;
    CContextoFalso contexto(etapaLlanaGenerada(2), campo);
    fijarAzar(1);
    CModoResultado modo(&contexto);
    const CResultadoEtapa* r = modo.simular();
    const int metas = r->numMetas();
    ASSERT_GT(metas, 0);
    for (int m : {-1, metas, metas + 5}) {
        EXPECT_EQ(r->numLlegadas(m), -1) << m;
        EXPECT_EQ(r->getTipoMeta(m), EV_NULL) << m;
        const CLlegadaMeta l = r->getLlegada(0, m);
        EXPECT_EQ(l.puesto, -1);
        EXPECT_EQ(l.idCiclista, -1);
        EXPECT_EQ(l.idEquipo, -1);
        EXPECT_EQ(l.tiempo, -1);
    }
    for (int p : {-1, r->numLlegadas(0)})
        EXPECT_EQ(r->getLlegada(p, 0).idCiclista, -1) << p;
    EXPECT_EQ(r->getEnergia(9999), -1);
    EXPECT_EQ(r->getForma(9999), -1);
    EXPECT_FALSE(r->haTerminado(9999));
    EXPECT_EQ(r->getRol(9999), 1);

    // A rider who dropped out still reports energy, form and role; a rider whose form did not drop gains a point.
    const int fuera = campo[5].id;
    EXPECT_FALSE(r->haTerminado(fuera));
    EXPECT_EQ(r->getEnergia(fuera), 5);
    EXPECT_EQ(r->getForma(fuera), 1);
    EXPECT_EQ(r->getRol(fuera), 1);
    for (int m = 0; m < metas; ++m)
        for (int p = 0; p < r->numLlegadas(m); ++p)
            EXPECT_NE(r->getLlegada(p, m).idCiclista, fuera);
    const CiclistaFalso& sano = campo[0];
    EXPECT_TRUE(r->haTerminado(sano.id));
    EXPECT_EQ(r->getForma(sano.id), sano.forma + 1);
    EXPECT_EQ(r->getRol(sano.id), 0);
    EXPECT_GT(r->getEnergia(sano.id), 0);
    EXPECT_LT(r->getEnergia(sano.id), sano.energia);
}

TEST_F(ResolucionEtapa, UnaEtapaSinPuntosClasificatoriosNoTieneMetas)
{
    CContextoFalso contexto(etapaScript("LLANO", tramoScript("NULL", 0, 10, 0, 0) + tramoScript("NULL", 10, 20, 0, 0)),
                            campoGenerado(1, 2));
    CModoResultado modo(&contexto);
    EXPECT_EQ(modo.simular()->numMetas(), 0);
    // And a time trial without route events has no arrivals at all.
    CContextoFalso vacio(etapaScript("CRNO", ""), campoGenerado(1, 2));
    CModoResultado crono(&vacio);
    EXPECT_EQ(crono.simular()->numMetas(), 0);
}

} // namespace

namespace {

// Values far from the shipped ones that the file check still takes (the limits of int, huge spreads and gap floors):
// every stage still ends with each rider still racing ranked once, in order of time.
TEST(ResolucionEtapaExtrema, ValoresExtremosAceptadosNoRompenLaEtapa)
{
    std::string texto;
    {
        std::ifstream f(RODALIA_INSTALL_DIR "/scripts/ModoResultado.ini", std::ios::binary);
        std::stringstream s;
        s << f.rdbuf();
        texto = s.str();
    }
    const std::pair<const char*, const char*> cambios[] = {
        {".SPRT_1G_BONUS_ROL_SPRINTER 10", ".SPRT_1G_BONUS_ROL_SPRINTER 2147483647"},
        {".FLLANO_1G_BONUS_ROL_SPRINTER 20", ".FLLANO_1G_BONUS_ROL_SPRINTER 2147483647"},
        {".FLLANO_1G_BONUS_SPRINTER_X_GREG 1", ".FLLANO_1G_BONUS_SPRINTER_X_GREG -2147483648"},
        {".MAXIMA_PERDIDA_FORMA 10", ".MAXIMA_PERDIDA_FORMA -2147483648"},
        {".MALUS_REGULARIDAD_BASE 5", ".MALUS_REGULARIDAD_BASE 2147483647"},
        {".MPRI_T_MIN_GRUPOS 15", ".MPRI_T_MIN_GRUPOS 3e9"},
        {".MPRI_T_MED_GRUPOS 60", ".MPRI_T_MED_GRUPOS 3e30"},
        {".MESP_N_GRUPOS 7", ".MESP_N_GRUPOS 1e30"},
        {".FCRONON_DIF_T_X_KM_MED 2", ".FCRONON_DIF_T_X_KM_MED 1e30"},
        {".VELOCIDAD_P_5 24", ".VELOCIDAD_P_5 1e-30"},
    };
    for (const auto& [de, a] : cambios) {
        const std::size_t donde = texto.find(de);
        ASSERT_NE(donde, std::string::npos) << de;
        texto.replace(donde, std::strlen(de), a);
    }
    CarpetaTemporal carpeta;
    carpeta.escribir("scripts/ModoResultado.ini", texto);
    CapaFicheros capa(carpeta / "scripts/");
    CRegistroErrores errores;
    for (const std::string& etapa : {etapaLlanaGenerada(1), etapaMontanaGenerada(2), etapaCronoGenerada(40)}) {
        auto campo = campoGenerado(3, 3);
        campo[2].energia = 3; // at the floor from the start
        CContextoFalso contexto(etapa, campo);
        fijarAzar(4);
        CModoResultado modo(&contexto);
        const CResultadoEtapa* r = modo.simular();
        EXPECT_TRUE(errores.textos().empty());
        ASSERT_NE(r, nullptr);
        comprobarMetas(modo, *r);
    }
}

} // namespace
