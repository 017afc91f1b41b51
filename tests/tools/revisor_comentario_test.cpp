// The commentary checker finds each kind of contradiction in messages written against a running race, and none in
// the sound ones beside them; and the commentary writes the default database's names as the database does.
#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <string>
#include <vector>

#include "core/sistema_ficheros.h"
#include "race_ai/commentary/fichero_mensajes.h"
#include "race_ai/commentary/mensajeria.h"
#include "race_ai/riders/ciclista.h"
#include "race_ai/road/group_manager.h"
#include "race_ai/road/grupo.h"
#include "race_ai/spine/estado_carrera.h"
#include "race_ai/spine/evento_ia.h"
#include "race_ai/spine/tipos_carrera.h"
#include "race_ai/referee/vigilante_etapa.h"
#include "season/base_datos_juego.h"
#include "season/fichero_base_datos.h"
#include "season/registros_bd.h"
#include "tools/runner/campo_etapa.h"
#include "tools/runner/corredor_etapa.h"
#include "tools/runner/etapa_generada.h"
#include "tools/runner/revisor_comentario.h"

namespace {
struct TVariable {
    const char* nombre;
    int tipo;
    int valor;
};

CMensaje mensaje(int tipo, int tiempoMs, const std::string& texto, const std::vector<TVariable>& variables)
{
    CMensaje m;
    m.tipo = tipo;
    m.tiempo = tiempoMs;
    m.texto = texto;
    for (const TVariable& v : variables)
        m.variables.agregar(v.nombre, {v.tipo, v.valor, {}});
    return m;
}

int decimas(const TPaso& p)
{
    return static_cast<int>(p.tiempo + 0.5);
}
} // namespace

TEST(RevisorComentario, EncuentraCadaContradiccion)
{
    const CEtapaGenerada etapa(PerfilEtapa::LLANO, 3, CContextoCampo::generar(5, 4, 5), -1);
    TOpcionesEtapa o;
    o.semilla = 5;
    o.carpeta = RODALIA_INSTALL_DIR;
    o.ajustes = "scripts/ia+.ini";
    o.maxPasos = 20000;
    CRevisorComentario revisor;
    std::vector<std::string> esperadas;
    bool hecho = false;
    size_t sinLeer = 0;
    o.observador = [&](CEstadoCarrera& e, int paso) {
        // Learnt by the reviewer at its first reading.
        if (paso == 1)
            e.getCiclista(3)->nombre = "P. ten Pol";
        revisor.observar(e);
        const CVigilanteEtapa& v = *e.getVigilante();
        const std::vector<TPaso>& salida = v.getPasos(0);
        // Once the whole bunch is over the start line, its first and last rider a few tenths apart.
        if (hecho || salida.size() < 20 || decimas(salida.back()) < decimas(salida.front()) + 3)
            return;
        hecho = true;
        const int llegada = v.numMetas() - 1;
        const int ms = e.getTick() * 100;
        const CCiclista& primero = *e.getCiclista(salida.front().ciclista);
        const CCiclista& ultimo = *e.getCiclista(salida.back().ciclista);
        const int grupo = primero.grupo->numero;
        const int antes = static_cast<int>(revisor.contradicciones.size());
        EXPECT_TRUE(revisor.sinLeer.empty()) << revisor.sinLeer.size();
        auto leer = [&](const CMensaje& m, const char* contradiccion) {
            revisor.revisar(m, e);
            if (contradiccion)
                esperadas.push_back(contradiccion);
        };
        const auto& rider = primero.nombre;
        leer(mensaje(INDIVIDUAL_ATTACK_START, ms, rider + " jumps away from the bunch.", {}), nullptr);
        leer(mensaje(INDIVIDUAL_ATTACK_START, ms, rider + " jumps away from " + rider + ".", {}),
            "names one rider twice");
        // No catch was heard at all.
        leer(mensaje(GROUP_GETS_TO_GROUP, ms, "It is all together again: the bunch reels in the pair.",
                 {{"GROUP1", VM_GRUPO, grupo}, {"GROUP2", VM_GRUPO, grupo}}),
            "all together again");
        leer(mensaje(SPRINT_START, ms, "The sprinters' teams take charge before the finish line.",
                 {{"CHECKPOINT", VM_META, llegada}}),
            nullptr);
        leer(mensaje(SPRINT_START, ms, "The sprinters' teams take charge before the start.", {{"CHECKPOINT", VM_META, 0}}),
            "the sprinters");
        // Nobody has reached the finish yet, so nobody it names can have won.
        leer(mensaje(GROUP_ARRIVING_FINISH_FIRST, ms, rider + " wins.", {{"CHECKPOINT", VM_META, llegada}}),
            "the stage winner is not named");
        // Best times and gaps at the start line, where every rider has a passage.
        const int t1 = decimas(salida.front()), t2 = decimas(salida.back());
        leer(mensaje(COUNTER_CLOCK_END_BEST_TIME, ms, "best",
                 {{"CYCLIST", VM_CICLISTA, primero.numero}, {"TIME", VM_TIEMPO, t1}, {"CHECKPOINT", VM_META, 0}}),
            nullptr);
        leer(mensaje(COUNTER_CLOCK_END_BEST_TIME, ms, "best again",
                 {{"CYCLIST", VM_CICLISTA, ultimo.numero}, {"TIME", VM_TIEMPO, t2}, {"CHECKPOINT", VM_META, 0}}),
            "a new best time slower");
        leer(mensaje(COUNTER_CLOCK_END, ms, "gap",
                 {{"CYCLIST", VM_CICLISTA, ultimo.numero}, {"TIME", VM_TIEMPO, t2}, {"BEST_TIME", VM_TIEMPO, t1},
                     {"CHECKPOINT", VM_META, 0}}),
            nullptr);
        leer(mensaje(COUNTER_CLOCK_END, ms, "no gap",
                 {{"CYCLIST", VM_CICLISTA, ultimo.numero}, {"TIME", VM_TIEMPO, t1}, {"BEST_TIME", VM_TIEMPO, t1},
                     {"CHECKPOINT", VM_META, 0}}),
            "a time that is not the rider's own");
        leer(mensaje(COUNTER_CLOCK_END, ms, "down",
                 {{"CYCLIST", VM_CICLISTA, primero.numero}, {"TIME", VM_TIEMPO, t1}, {"BEST_TIME", VM_TIEMPO, t1},
                     {"CHECKPOINT", VM_META, 0}}),
            "the rider with the best time is told he is down");
        EXPECT_EQ(antes, 0) << revisor.contradicciones.front();

        // Who is ahead, as the race stands: the riders of the first two passages ride on in a pair of their own.
        CGroupManager& gm = e.getGroupManager();
        CGrupo* bunch = primero.grupo;
        CGrupo* pareja = gm.crearGrupo(bunch->POS.segmento + 1, 10, 40.0f, 40);
        for (int k = 0; k < 2; ++k) {
            CCiclista* c = e.getCiclista(salida[static_cast<size_t>(k)].ciclista);
            ASSERT_TRUE(c->grupo->quitarCiclista(c) && pareja->agregarCiclista(c, 5, 6 + 8 * k, e.getTick()));
        }
        CFicheroMensajes& f = e.getMensajeria()->getFichero();
        auto palabras = [&](const CGrupo* g, bool mayuscula) {
            std::string s;
            EXPECT_TRUE(f.texto({VM_GRUPO, g->numero, {}}, s));
            if (mayuscula)
                s[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(s[0])));
            return s;
        };
        const std::string delante = palabras(pareja, false), Delante = palabras(pareja, true);
        const std::string detras = palabras(bunch, false), Detras = palabras(bunch, true);
        ASSERT_EQ(delante, "the leading pair");
        const std::string& enPareja = primero.nombre;
        const std::string& enBunch = ultimo.nombre;
        leer(mensaje(MULTIPLE_FALLBEHIND_SUCCESS, ms, Delante + " rides on and leaves " + detras + " behind.", {}),
            nullptr);
        leer(mensaje(MULTIPLE_FALLBEHIND_SUCCESS, ms, Detras + " rides on and leaves " + delante + " behind.", {}),
            "told ahead of one it rides behind");
        leer(
            mensaje(INDIVIDUAL_FALLBEHIND_SUCCESS, ms, enBunch + " has been dropped by " + delante + ".", {}), nullptr);
        leer(mensaje(INDIVIDUAL_FALLBEHIND_SUCCESS, ms, enPareja + " has been dropped by " + detras + ".", {}),
            "told ahead of one it rides behind");
        leer(mensaje(TIME_DIFFERENCES_CYCLIST_GROUP, ms, enPareja + " has 12 seconds on " + detras + ".", {}), nullptr);
        // The gap told backwards.
        leer(mensaje(TIME_DIFFERENCES_CYCLIST_GROUP, ms, enBunch + " has 12 seconds on " + delante + ".", {}),
            "told ahead of one it rides behind");
        leer(mensaje(TIME_DIFFERENCES_GROUP_GROUP, ms, Detras + " trails " + delante + " by 12 seconds.", {}), nullptr);
        leer(mensaje(TIME_DIFFERENCES_GROUP_GROUP, ms, Delante + " trails " + detras + " by 12 seconds.", {}),
            "told ahead of one it rides behind");
        leer(mensaje(INDIVIDUAL_FALLBEHIND_START, ms, enPareja + " is hanging on to " + delante + " by a thread.", {}),
            nullptr);
        leer(mensaje(INDIVIDUAL_FALLBEHIND_START, ms, enBunch + " is hanging on to " + delante + " by a thread.", {}),
            "told in a group it does not ride in");
        leer(mensaje(GROUP_GETS_TO_GROUP, ms, Delante + " has been swept up by " + detras + ".", {}), nullptr);
        leer(mensaje(GROUP_GETS_TO_GROUP, ms, Delante + " has caught " + detras + ".", {}),
            "told ahead of one it rides behind");
        // Groups named by a place nobody holds, or by the wrong size; a name's letters changed.
        leer(mensaje(TERRAIN_GROUP_PLAIN, ms, "A flat road ahead for the fifth bunch.", {}),
            "a group named by a place no group on the road holds");
        leer(mensaje(TERRAIN_GROUP_PLAIN, ms, "A flat road ahead for the leading bunch.", {}),
            "a group named by the wrong size");
        leer(mensaje(RETIREMENT, ms, "P. Ten Pol abandons the race.", {}), "a name not written as the race writes it");
        leer(mensaje(RETIREMENT, ms, "P. ten Pol abandons the race.", {}), nullptr);
        // Over a line (the start): the pair holds its first passage, the bunch is its own gap down.
        const std::vector<TVariable> enSalida = {{"CHECKPOINT", VM_META, 0}};
        const int hueco = decimas(salida[2]) - t1;
        leer(mensaje(POINTS_CHECKPOINT_FIRST, ms, Delante + " is first across the start.", enSalida), nullptr);
        leer(mensaje(POINTS_CHECKPOINT_FIRST, ms, Detras + " is first across the start.", enSalida),
            "told first over a line it did not cross first");
        leer(mensaje(GROUP_ARRIVING_FINISH_AFTER, ms, Detras + " comes home " + f.textoTiempo(hueco) + " behind.",
                 enSalida),
            nullptr);
        leer(mensaje(GROUP_ARRIVING_FINISH_AFTER, ms, Detras + " comes home " + f.textoTiempo(hueco + 300) + " behind.",
                 enSalida),
            "a gap to the first that is not the group's own");
        leer(mensaje(GROUP_ARRIVING_FINISH_AFTER, ms, Delante + " comes home 1 second behind.", enSalida),
            "told behind the first over a line it crossed first");
        // A line of a type that tells who is ahead, which no reading fits: kept aside, not taken for a contradiction.
        leer(mensaje(MULTIPLE_FALLBEHIND_SUCCESS, ms, "Something else altogether.", {}), nullptr);
        ASSERT_FALSE(revisor.sinLeer.empty());
        EXPECT_NE(revisor.sinLeer.back().find("] Something else altogether."), std::string::npos);
        sinLeer = revisor.sinLeer.size();
    };
    const TInformeEtapa r = correrEtapa(etapa, o);
    ASSERT_TRUE(r.terminada);
    ASSERT_TRUE(hecho);
    EXPECT_GT(revisor.revisados, 33); // the race's own commentary was read beside the 33 above
    // The race's own messages, all read; of those above, the ones not phrased as the default file phrases them.
    EXPECT_EQ(revisor.sinLeer.size(), sinLeer);
    ASSERT_EQ(revisor.contradicciones.size(), esperadas.size());
    for (size_t i = 0; i < esperadas.size(); ++i)
        EXPECT_EQ(revisor.contradicciones[i].rfind(esperadas[i], 0), 0u) << revisor.contradicciones[i];
}

// "All together again" is right only for a catch of the race's head by more than a pair, as the catch was told.
TEST(RevisorComentario, TodosJuntosSoloSiUnGrupoCazaLaCabeza)
{
    const CEtapaGenerada etapa(PerfilEtapa::LLANO, 2, CContextoCampo::generar(6, 4, 5), -1);
    TOpcionesEtapa o;
    o.semilla = 6;
    o.carpeta = RODALIA_INSTALL_DIR;
    o.ajustes = "scripts/ia+.ini";
    o.maxPasos = 20000;
    CRevisorComentario revisor;
    int paso = 0;
    o.observador = [&](CEstadoCarrera& e, int) {
        if (++paso != 50)
            return;
        revisor.observar(e);
        CGroupManager& gm = e.getGroupManager();
        ASSERT_EQ(gm.numGrupos(), 1);
        CGrupo* bunch = gm.getGrupo(0);
        // Heard after the commentary: the bunch catches the head of the race (itself, the only group).
        revisor.procesarEvento(std::make_shared<CEventoFusion>(ANTES_FUS_GRUPOS, FUS_ALCANZAR, bunch, bunch));
        const int ms = e.getTick() * 100;
        const std::vector<TVariable> grupos = {{"GROUP1", VM_GRUPO, bunch->numero}, {"GROUP2", VM_GRUPO, bunch->numero}};
        revisor.revisar(mensaje(GROUP_GETS_TO_GROUP, ms, "It is all together again.", grupos), e);
        EXPECT_TRUE(revisor.contradicciones.empty());
        // Another step, another catch.
        revisor.revisar(mensaje(GROUP_GETS_TO_GROUP, ms + 100, "It is all together again.", grupos), e);
        EXPECT_EQ(revisor.contradicciones.size(), 1u);
    };
    correrEtapa(etapa, o);
    EXPECT_GE(paso, 50);
}

// Every rider of the default database, told of in every kind of message that names a rider, comes out as the
// database writes him, particles and all ("P. ten Pol", "S. van der Wiel"), whether his name opens the sentence,
// follows another sentence or stands inside one.
TEST(ComentarioNombres, LosDeLaBaseDeDatosComoLaBaseLosEscribe)
{
    // Read through the file layer, as the game reads it.
    CSistemaFicheros::cerrarTodo();
    ASSERT_TRUE(CSistemaFicheros::activar());
    CFicheroBaseDatos bd;
    const bool leida = bd.leer(RODALIA_INSTALL_DIR "/db/db/dbase.cdb");
    CSistemaFicheros::cerrarTodo();
    ASSERT_TRUE(leida) << bd.getError();
    std::vector<TEquipoCampo> campo;
    int conParticula = 0; // a name whose surname opens with a small letter
    int corredores = 0;
    for (CCorredorBD* c = bd.getBaseDatos()->primerCorredor(); c; c = bd.getBaseDatos()->siguienteCorredor()) {
        // Ids as a field gives them: teams 10, 20, ..., riders 1000 up in field order.
        if (campo.empty() || campo.back().corredores.size() == 15)
            campo.push_back(
                {10 * (static_cast<int>(campo.size()) + 1), "Team " + std::to_string(campo.size() + 1), {}});
        TCorredorCampo r;
        r.id = 1000 + corredores++;
        r.nombre = c->getNombreCorto();
        const size_t espacio = r.nombre.find(' ');
        conParticula += espacio != std::string::npos && std::islower(static_cast<unsigned char>(r.nombre[espacio + 1]));
        campo.back().corredores.push_back(r);
    }
    ASSERT_GE(conParticula, 5);
    ASSERT_GE(corredores, 100);
    const CEtapaGenerada etapa(PerfilEtapa::LLANO, 1, campo, -1);
    TOpcionesEtapa o;
    o.semilla = 1;
    o.carpeta = RODALIA_INSTALL_DIR;
    o.ajustes = "scripts/ia+.ini";
    o.cambios = {{"mensajes_todos", "1"}}; // the messages of the player's riders too
    o.maxPasos = 1;
    std::vector<int> vistos;
    std::vector<std::string> nombres;
    o.observador = [&](CEstadoCarrera& e, int) {
        CMensajeria& m = *e.getMensajeria();
        const int n = e.numCiclistas();
        vistos.assign(static_cast<size_t>(n), 0);
        for (int c = 0; c < n; ++c)
            nombres.push_back(e.getCiclista(c)->nombre);
        // Each way the name is written, in any letters, must be the name.
        auto comprobar = [&](const std::string& texto, int numero) {
            const std::string& nombre = e.getCiclista(numero)->nombre;
            ASSERT_FALSE(nombre.empty());
            std::string t = texto, x = nombre;
            for (std::string* s : {&t, &x})
                for (char& ch : *s)
                    ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
            for (size_t i = t.find(x); i != std::string::npos; i = t.find(x, i + 1)) {
                EXPECT_EQ(texto.substr(i, nombre.size()), nombre) << texto;
                ++vistos[static_cast<size_t>(numero)];
            }
        };
        for (int c = 0; c < n; ++c) {
            CCiclista* ciclista = e.getCiclista(c);
            const int otro = (c + 1) % n;
            for (int tipo = 1; tipo < NUM_TIPOS_MENSAJE; ++tipo) {
                std::array<TArgMensaje, 5> args;
                int ciclistas = 0;
                for (int i = 0; i < 5; ++i) {
                    const char* nombre = nullptr;
                    int valor = VM_NULO;
                    if (!variableDeMensaje(tipo, i, nombre, valor))
                        continue;
                    if (valor == VM_CICLISTA)
                        args[static_cast<size_t>(i)] = TArgMensaje::ciclista(ciclistas++ == 0 ? c : otro);
                    else if (valor == VM_GRUPO)
                        args[static_cast<size_t>(i)] = ciclista->grupo;
                    else if (valor == VM_META)
                        args[static_cast<size_t>(i)] = TArgMensaje::meta(0);
                    else if (valor == VM_TIEMPO)
                        args[static_cast<size_t>(i)] = TArgMensaje::tiempo(600);
                    else if (valor == VM_MOTIVO)
                        args[static_cast<size_t>(i)] = TArgMensaje::motivo(0);
                    else if (valor == VM_EQUIPO)
                        args[static_cast<size_t>(i)] = ciclista->equipo;
                }
                if (ciclistas == 0)
                    continue;
                for (int vez = 0; vez < 2; ++vez)
                    if (m.publicar(static_cast<TipoMensaje>(tipo), args[0], args[1], args[2], args[3], args[4])) {
                        comprobar(m.getMensaje(0)->texto, c);
                        comprobar(m.getMensaje(0)->texto, otro);
                    }
            }
        }
    };
    const TInformeEtapa r = correrEtapa(etapa, o);
    ASSERT_TRUE(r.iniciada);
    ASSERT_EQ(vistos.size(), static_cast<size_t>(r.campo));
    for (size_t c = 0; c < vistos.size(); ++c)
        EXPECT_GT(vistos[c], 0) << nombres[c];
}
