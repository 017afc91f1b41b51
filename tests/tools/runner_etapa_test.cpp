#include <sstream>

#include <gtest/gtest.h>

#include "carpeta_temporal.h"
#include "race_ai/spine/estado_carrera.h"
#include "race_ai/spine/motor_ia.h"
#include "race_ai/spine/tipos_carrera.h"
#include "tools/runner/campo_etapa.h"
#include "tools/runner/corredor_etapa.h"
#include "tools/runner/etapa_generada.h"
#include "tools/runner/invariantes.h"
#include "tools/runner/principal_etapa.h"

namespace {
struct TEjecucion {
    int codigo;
    std::string salida;
    std::string errores;
};

TEjecucion ejecutar(const std::vector<std::string>& args)
{
    std::ostringstream salida, errores;
    const int codigo = ejecutarEtapa(args, salida, errores);
    return {codigo, salida.str(), errores.str()};
}

TOpcionesEtapa opciones(int semilla)
{
    TOpcionesEtapa o;
    o.semilla = semilla;
    o.carpeta = RODALIA_INSTALL_DIR;
    o.ajustes = "scripts/ia+.ini";
    o.maxPasos = 20000;
    o.invariantes = true;
    return o;
}

// Every rider arrived or abandoned, each classification's times never decrease by place, no invariant broken.
void comprobarEtapaCompleta(const TInformeEtapa& r)
{
    ASSERT_TRUE(r.iniciada);
    EXPECT_EQ(r.violacion, "");
    EXPECT_TRUE(r.terminada);
    EXPECT_EQ(r.llegados + r.abandonos, r.campo);
    ASSERT_FALSE(r.metas.empty());
    EXPECT_EQ(r.metas.back().tipo, EV_MFIN);
    EXPECT_EQ(static_cast<int>(r.metas.back().llegadas.size()), r.llegados);
    for (const TMetaInforme& m : r.metas)
        for (size_t p = 1; p < m.llegadas.size(); ++p) {
            EXPECT_EQ(m.llegadas[p].puesto, static_cast<int>(p));
            EXPECT_LE(m.llegadas[p - 1].tiempo, m.llegadas[p].tiempo) << "checkpoint " << m.indice << " place " << p;
            EXPECT_GE(m.llegadas[p].diferencia, 0);
        }
    // The commentary as it was posted: oldest first, none taken twice.
    for (size_t i = 1; i < r.mensajes.size(); ++i) {
        const TMensajeInforme &antes = r.mensajes[i - 1], &ahora = r.mensajes[i];
        EXPECT_LE(antes.tiempo, ahora.tiempo) << i;
        EXPECT_FALSE(antes.tiempo == ahora.tiempo && antes.tipo == ahora.tipo && antes.texto == ahora.texto)
            << i << ": " << ahora.texto;
    }
}
} // namespace

TEST(RunnerEtapa, MismaSemillaMismaSalidaOtraSemillaOtraCarrera)
{
    const std::vector<std::string> base = {"--km", "2", "--equipos", "4", "--corredores", "5", "--perfil", "ondulado"};
    auto con = [&](std::vector<std::string> extra) {
        std::vector<std::string> a = base;
        a.insert(a.end(), extra.begin(), extra.end());
        return ejecutar(a);
    };
    for (auto [formato, terminada] : {std::pair{"texto", " TERMINADA\n"}, {"json", "\"terminada\":true"}}) {
        const TEjecucion a = con({"--semilla", "7", "--formato", formato});
        ASSERT_EQ(a.codigo, SALIDA_BIEN) << a.errores;
        EXPECT_NE(a.salida.find(terminada), std::string::npos);
        EXPECT_EQ(a.salida, con({"--semilla", "7", "--formato", formato}).salida);
        EXPECT_NE(a.salida, con({"--semilla", "8", "--formato", formato}).salida);
    }
    // The step cost only on request.
    EXPECT_EQ(con({"--semilla", "7"}).salida.find("COSTE MEDIO"), std::string::npos);
    EXPECT_NE(con({"--semilla", "7", "--tiempos"}).salida.find("COSTE MEDIO DEL PASO"), std::string::npos);
}

// Nobody plays a headless race: unless told, no team is the player's, so every team rides by its role rules and is
// fed. A player's team (chosen by its place in the line-up) makes another race.
TEST(RunnerEtapa, SinEquipoDelJugadorSalvoQueSeElija)
{
    const std::vector<std::string> base = {"--km", "2", "--equipos", "4", "--corredores", "5", "--semilla", "3"};
    auto con = [&](std::vector<std::string> extra) {
        std::vector<std::string> a = base;
        a.insert(a.end(), extra.begin(), extra.end());
        const TEjecucion r = ejecutar(a);
        EXPECT_EQ(r.codigo, SALIDA_BIEN) << r.errores;
        return r.salida;
    };
    const std::string porDefecto = con({});
    EXPECT_EQ(porDefecto, con({"--jugador", "-1"}));
    EXPECT_NE(porDefecto, con({"--jugador", "0"}));
}

// A whole field of 180 riders over a short stage of each kind, with the invariants checked after every step. The
// time trial's riders start a minute apart: 30 of them keep the test short.
TEST(RunnerEtapa, CientoOchentaCorredoresPorTipoDeEtapa)
{
    for (PerfilEtapa perfil : {PerfilEtapa::LLANO, PerfilEtapa::MONTANA, PerfilEtapa::CONTRARRELOJ}) {
        SCOPED_TRACE(nombrePerfil(perfil));
        const bool crono = perfil == PerfilEtapa::CONTRARRELOJ;
        const CEtapaGenerada etapa(perfil, 3, CContextoCampo::generar(3, crono ? 3 : 20, crono ? 10 : 9), 10);
        TOpcionesEtapa o = opciones(3);
        o.maxPasos = 40000;
        const TInformeEtapa r = correrEtapa(etapa, o);
        EXPECT_EQ(r.campo, crono ? 30 : 180);
        comprobarEtapaCompleta(r);
        EXPECT_EQ(static_cast<int>(r.ciclistas.size()), r.campo);
    }
}

TEST(RunnerEtapa, FicheroDeAjustesAusente)
{
    const TEjecucion r = ejecutar({"--km", "1", "--equipos", "2", "--corredores", "2", "--ajustes", "scripts/no.ini"});
    EXPECT_EQ(r.codigo, SALIDA_INICIO);
    EXPECT_NE(r.salida.find("LA CARRERA NO SE PUDO INICIAR"), std::string::npos);
    EXPECT_NE(r.salida.find("INIT-FILE ERROR"), std::string::npos);
    EXPECT_EQ(r.salida.find("CLASIFICACION"), std::string::npos);

    // A key set for the run wins over the file's.
    const TEjecucion cero = ejecutar({"--km", "1", "--equipos", "2", "--corredores", "2", "--ajuste", "buffer_ia_size=0"});
    EXPECT_EQ(cero.codigo, SALIDA_INICIO);
    EXPECT_NE(cero.salida.find("INIT-FILE ERROR: VALOR NO VALIDO (DEBE SER MAYOR QUE 0) EN IDENTIFICADOR buffer_ia_size"),
        std::string::npos);
}

TEST(RunnerEtapa, ArgumentosErroneos)
{
    for (const std::vector<std::string>& a : std::vector<std::vector<std::string>>{{"--km", "0"}, {"--perfil", "luna"},
             {"--semilla"}, {"--orden", "5:1"}, {"--orden", "x:1:2"}, {"--nada"}, {"--formato", "xml"},
             {"--sucesos", "/no/existe.txt"}, {"--campo", "/no/existe.txt"}, {"--ajuste", "=1"}}) {
        const TEjecucion r = ejecutar(a);
        EXPECT_EQ(r.codigo, SALIDA_ARGUMENTOS) << a[0];
        EXPECT_FALSE(r.errores.empty()) << a[0];
        EXPECT_TRUE(r.salida.empty()) << a[0];
    }
}

TEST(RunnerEtapa, CampoDesdeFichero)
{
    CarpetaTemporal carpeta;
    carpeta.escribir("campo.txt",
        "// two teams\n"
        "EQUIPO Azul Celeste\n"
        "0 70 70 60 65 55 60 99 50 50 90 50 Ana Uno\n"
        "1 60 60 60 60 60 60 95 40 40 80 40 Bea Dos\n"
        "EQUIPO Rojo\n"
        "3 50 75 60 60 85 70 97 40 40 80 40 Carla Tres\n");
    const TEjecucion r =
        ejecutar({"--campo", carpeta / "campo.txt", "--km", "1", "--invariantes", "--formato", "json"});
    ASSERT_EQ(r.codigo, SALIDA_BIEN) << r.errores;
    EXPECT_NE(r.salida.find("\"campo\":3,"), std::string::npos);
    // The role is the team rules' business (a team without a leader makes one): not checked here.
    EXPECT_NE(r.salida.find("\"nombre\":\"Carla Tres\",\"equipo\":\"Rojo\",\"rol\":"), std::string::npos);

    struct TCaso {
        const char* texto;
        const char* error;
    };
    const TCaso casos[] = {
        {"0 70 70 60 65 55 60 99 50 50 90 50 Ana\n", "LINEA 1: CORREDOR ANTES DE UN EQUIPO"},
        {"EQUIPO A\n0 70 70 60 65 55 60 99 50 50 90\n", "LINEA 2: SE ESPERABAN 12 VALORES ENTEROS Y UN NOMBRE"},
        {"EQUIPO A\n0 70 70 60 65 55 60 99 50 50 90 50\n", "LINEA 2: SE ESPERABAN 12 VALORES ENTEROS Y UN NOMBRE"},
        {"EQUIPO A\n\n7 70 70 60 65 55 60 99 50 50 90 50 X\n", "LINEA 3: ROL FUERA DE 0..5"},
        {"EQUIPO A\n0 70 170 60 65 55 60 99 50 50 90 50 X\n", "LINEA 2: VALOR FUERA DE 0..99"},
        {"EQUIPO A\n// nadie\n", "NINGUN CORREDOR EN EL FICHERO"},
    };
    for (const TCaso& c : casos) {
        std::vector<TEquipoCampo> equipos;
        std::string error;
        EXPECT_FALSE(CContextoCampo::leer(c.texto, equipos, error)) << c.texto;
        EXPECT_EQ(error, c.error);
    }
}

TEST(RunnerEtapa, RecorridoSegunElPerfil)
{
    for (PerfilEtapa perfil : {PerfilEtapa::LLANO, PerfilEtapa::ONDULADO, PerfilEtapa::MONTANA,
             PerfilEtapa::CONTRARRELOJ}) {
        SCOPED_TRACE(nombrePerfil(perfil));
        for (int km : {1, 25, 180}) {
            const CRecorridoGenerado r(perfil, km);
            int puntos = 0, subida = 0;
            for (int s = 0; s < r.getNumSegmentos(); ++s) {
                puntos += r.getSegmento(s).numPuntos;
                subida += r.getSegmento(s).pendiente > 0.0f ? r.getSegmento(s).numPuntos : 0;
            }
            EXPECT_EQ(puntos, km * CRecorridoGenerado::PUNTOS_KM + CRecorridoGenerado::PUNTOS_TRAS_META);
            const auto& metas = r.getMetas();
            ASSERT_GE(metas.size(), 2u);
            EXPECT_EQ(metas.front().tipo, SALIDA);
            EXPECT_EQ(metas.back().tipo, LLEGADA);
            EXPECT_EQ(metas.back().puntoAbsoluto, r.getPuntoLlegada());
            for (size_t i = 1; i < metas.size(); ++i)
                EXPECT_LT(metas[i - 1].puntoAbsoluto, metas[i].puntoAbsoluto);
            const bool conPuertos = perfil == PerfilEtapa::ONDULADO || perfil == PerfilEtapa::MONTANA;
            EXPECT_EQ(subida > 0, conPuertos);
            int cimas = 0;
            for (const TMetaRecorrido& m : metas)
                cimas += m.tipo >= PUERTO_CATEGORIA_ESPECIAL && m.tipo <= PUERTO_DE_CUARTA;
            EXPECT_EQ(cimas > 0, conPuertos);
        }
    }
}

// The checker itself: a race that starts clean, then one planted fault of each kind.
TEST(RunnerEtapa, InvariantesDetectanFallos)
{
    CarpetaTemporal carpeta;
    const CEtapaGenerada etapa(PerfilEtapa::LLANO, 1, CContextoCampo::generar(5, 2, 4), 10);
    CMotorIA::fijarSemillas(1, 2);
    CMotorIA motor;
    ASSERT_TRUE(motor.iniciar(etapa.recorrido(), etapa.contexto(), "scripts/ia+.ini", RODALIA_INSTALL_DIR));
    motor.comenzarCarrera();
    motor.update(1000);
    CEstadoCarrera& e = *motor.getEstado();
    EXPECT_EQ(comprobarInvariantes(e, 8), "");
    EXPECT_EQ(comprobarInvariantes(e, 9), "CICLISTAS EN CARRERA 8, CAMPO 9");

    CCiclista& c = *e.getCiclista(3);
    const float cansancio = c.cansancio;
    c.cansancio = c.energia + 1.0f;
    EXPECT_NE(comprobarInvariantes(e, 8).find("CICLISTA 3: CANSANCIO"), std::string::npos);
    c.cansancio = cansancio;

    CEstadoFisico& f = c.getEstadoFisico();
    const float objetivo = f.esfuerzoObjetivo;
    f.esfuerzoObjetivo = f.esfuerzoMaximo + 1.0f;
    EXPECT_NE(comprobarInvariantes(e, 8).find("POR ENCIMA DEL TECHO"), std::string::npos);
    f.esfuerzoObjetivo = objetivo;

    const int fila = c.fila;
    c.fila += 1;
    EXPECT_NE(comprobarInvariantes(e, 8).find("NO OCUPA SU SITIO"), std::string::npos);
    c.fila = fila;
    EXPECT_EQ(comprobarInvariantes(e, 8), "");
    motor.liberar();
    CMotorIA::fijarSemillas(std::nullopt, std::nullopt);
}

TEST(RunnerEtapa, GuionAtacaYCortaASuTiempo)
{
    CarpetaTemporal carpeta;
    carpeta.escribir("guion.txt",
        "// an attack, then a cut of the bunch\n"
        "EN TIEMPO 30 HACER:\nATACAR 0 3 4\nFIN\n"
        "EN TIEMPO 60 HACER:\nCORTE 0 8\nNOLOG CORTE 0 -1\nFIN\n"
        "EN EVENTO LLEGADA HACER:\nSPRINT 0\nFIN\n##\n");
    const std::vector<std::string> args = {"--km", "1", "--equipos", "3", "--corredores", "4", "--invariantes",
        "--sucesos", carpeta / "guion.txt"};
    const TEjecucion r = ejecutar(args);
    ASSERT_EQ(r.codigo, SALIDA_BIEN) << r.errores << r.salida;
    const size_t ataque = r.salida.find(
        "<PRUEBA COMPORTAMIENTO ATACAR : 30>\nCREACION DE ATAQUE\nTODO BIEN\n\n<~PRUEBA COMPORTAMIENTO ATACAR>\n");
    const size_t corte = r.salida.find("<CORTE : 60>\nTODO BIEN\n<~CORTE>\n");
    EXPECT_NE(ataque, std::string::npos);
    EXPECT_NE(corte, std::string::npos);
    EXPECT_LT(ataque, corte);
    EXPECT_EQ(r.salida.find("<CORTE : 60>\nPARAMETROS"), std::string::npos); // NOLOG
    // The one-shot eventual event fired at the first arrival only.
    const std::string eventual = "<PRUEBA EVENTUAL ";
    const size_t primero = r.salida.find(eventual);
    ASSERT_NE(primero, std::string::npos);
    EXPECT_EQ(r.salida.find(eventual, primero + 1), std::string::npos);
    EXPECT_EQ(r.salida, ejecutar(args).salida);
}

// A race from a groups file: three riders 240 m up the road keep their lead to the line.
TEST(RunnerEtapa, SalidaDesdeFicheroDeGrupos)
{
    CarpetaTemporal carpeta;
    carpeta.escribir("grupos.txt",
        "GRUPO 0 120 38.5 30 : COMPORTAMIENTO 2 0 ACTORES 0 0 0 | 1 2 0 | 2 4 0 @\n"
        "GRUPO 0 600 40.0 30 : COMPORTAMIENTO 5 0 ACTORES 3 0 0 | 4 2 0 | 5 4 0 @ ##\n");
    const TEjecucion r = ejecutar({"--km", "1", "--equipos", "2", "--corredores", "3", "--invariantes", "--grupos",
        carpeta / "grupos.txt", "--formato", "json"});
    ASSERT_EQ(r.codigo, SALIDA_BIEN) << r.errores << r.salida;
    const size_t meta = r.salida.find("\"tipo\":\"META\"");
    ASSERT_NE(meta, std::string::npos);
    for (int id : {1003, 1004, 1005}) {
        const size_t p = r.salida.find("\"id\":" + std::to_string(id) + ",", meta);
        ASSERT_NE(p, std::string::npos);
        EXPECT_LT(p, r.salida.find("\"id\":1000,", meta)) << id;
    }
    EXPECT_EQ(r.salida.find("\"diferencia_ms\":0}", r.salida.find("\"id\":1000,", meta)), std::string::npos);

    // A bad groups file stops the race before its start.
    carpeta.escribir("malo.txt", "GRUPO 0 120 38.5 30 : COMPORTAMIENTO 2 0 ACTORES 99 0 0 @ ##\n");
    const TEjecucion malo = ejecutar({"--km", "1", "--equipos", "2", "--corredores", "3", "--grupos",
        carpeta / "malo.txt"});
    EXPECT_EQ(malo.codigo, SALIDA_INICIO);
    EXPECT_NE(malo.salida.find("FICHERO DE GRUPOS: CICLISTA ABSURDO 99"), std::string::npos);
}

// A time trial whose riders start three seconds apart: they catch and pass one another all the way, merging and
// splitting, and to the finish the groups keep their riders' road order, every rider its place in its grid, and
// nothing goes to the error hook.
TEST(RunnerEtapa, ContrarrelojApretadaSinInvariantesRotos)
{
    const TEjecucion r = ejecutar({"--perfil", "crono", "--km", "3", "--semilla", "3", "--ajuste",
        "ve_int_salida_crono=30", "--ajuste", "ve_int_aviso_crono=20", "--invariantes", "--max-pasos", "40000"});
    ASSERT_EQ(r.codigo, SALIDA_BIEN) << r.errores;
    EXPECT_EQ(r.salida.find("INVARIANTE VIOLADO"), std::string::npos) << r.salida.substr(0, 300);
    EXPECT_NE(r.salida.find(" TERMINADA\n"), std::string::npos);
    EXPECT_NE(r.salida.find("INFORMES 0\n"), std::string::npos);
}
