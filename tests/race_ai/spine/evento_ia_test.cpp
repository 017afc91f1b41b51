/*
 * Checks the log text each AI event kind writes through escribirLog, and that a separation event
 * reports the type SEP_GRUPO whatever separation kind it was built with. It also checks the name
 * helpers for separation and fusion kinds, and the debug text of a rider placed in a group.
 */
#include "race_ai/spine/evento_ia.h"

#include <sstream>

#include <gtest/gtest.h>

#include "race_ai/riders/ciclista.h"
#include "race_ai/formations/comportamiento.h"
#include "race_ai/road/grupo.h"

namespace {
// A character is written first and dropped by substr(1), so the result is exactly what escribirLog
// appended after text already in the stream.
std::string log(const CEventoIA& e) {
    std::ostringstream os;
    os << "[";
    e.escribirLog(os);
    return os.str().substr(1);
}
}  // namespace

TEST(EventoIA, TextosDeLog) {
    CGrupo g3, g5;
    g3.numero = 3;
    g5.numero = 5;
    const TPerfilFisico perfil{};
    CCiclista a("A", 101, 0, perfil), b("B", 102, 1, perfil);
    // uno holds rider 101 and dos holds 101 and 102, so the attack lists one number and the
    // drop-off lists two. These are the constructor's second argument, not the names.
    GComp uno(1, CP_ATACAR, &g3), dos(2, CP_RETRASARSE, &g3);
    uno.agregarMiembro(&a);
    dos.agregarMiembro(&a);
    dos.agregarMiembro(&b);
    CMarcoSprint marco;
    marco.indice = 2;

    // FIN_GRUPO and GRUPO_VACIO write nothing. The sprint and behaviour texts end in a newline and
    // the others do not. ELIMINACION_GRUPO and DESCUELGUE put a colon after the tag.
    const std::pair<std::string, std::string> casos[] = {
        {log(CEventoGrupo(CREACION_GRUPOS, &g3)), "<CREACION_GRUPOS 0>\nGRUPO 3\n<~CREACION_GRUPOS>"},
        {log(CEventoSeparacion(SEP_DESCOLGARSE, &g3, &g5)), "<SEP_GRUPO 0>\nGRUPO:3\nTIPO: DESCOLGARSE\n<~SEP_GRUPO>"},
        {log(CEventoFusion(ANTES_FUS_GRUPOS, FUS_ALCANZAR, &g3, &g5)),
         "<ANTES_FUS_GRUPOS 0>\nGRUPOS:3 5\nTIPO: ALCANZAR\n<~ANTES_FUS_GRUPOS>"},
        {log(CEventoFusion(FUS_GRUPOS, FUS_OTRO, &g5, &g3)), "<FUS_GRUPOS 0>\nGRUPOS:5 3\nTIPO: OTRO\n<~FUS_GRUPOS>"},
        {log(CEventoGrupo(ELIMINACION_GRUPO, &g5)), "<ELIMINACION_GRUPO: 0>\nGRUPO: 5\n<~ELIMINACION_GRUPO>"},
        {log(CEventoSprint(&g3, marco)), "EVENTO SPRINT:\nGRUPO 3 META 2\n"},
        {log(CEventoComportamiento(ATAQUE, &g3, &uno)), "<ATAQUE 0>\nGRUPO: 3\nATACANTES: 101\n<~ATAQUE>\n"},
        {log(CEventoComportamiento(DESCUELGUE, &g3, &dos)),
         "<DESCUELGUE: 0>\nGRUPO: 3\nPARTICIPANTES: 101, 102\n<~DESCUELGUE>\n"},
        {log(CEventoGrupo(FIN_GRUPO, &g3)), ""},
        {log(CEventoGrupo(GRUPO_VACIO, &g3)), ""},
    };
    for (const auto& [obtenido, esperado] : casos) EXPECT_EQ(obtenido, esperado);

    // Built with SEP_CORTE, the event still carries tipo SEP_GRUPO, with destinatario 0 and uno
    // set to 1.
    const CEventoSeparacion s(SEP_CORTE, &g3, &g5);
    EXPECT_EQ(s.tipo, SEP_GRUPO);
    EXPECT_EQ(s.destinatario, 0);
    EXPECT_EQ(s.uno, 1);
    EXPECT_STREQ(nombreSeparacion(SEP_REBASAR), "REBASAR");
    EXPECT_STREQ(nombreFusion(FUS_CONECTAR), "CONECTAR");
    EXPECT_STREQ(nombreFusion(FUS_DOBLAR), "DOBLAR");
}

TEST(Ciclista, TextoDeDepuracion) {
    CGrupo g;
    g.numero = 2;
    CCiclista c("Nombre Largo", 7, 0, TPerfilFisico{});
    c.numero = 4;
    g.agregarCiclista(&c, 6, 3, 0);
    // Set as {6, 11, 1}, gpos prints as GPOS(1,6,11), with the last field first. POS(6,3) comes
    // from the agregarCiclista call.
    c.gpos = {6, 11, 1};
    EXPECT_EQ(c.toString(), "CCL: 4 NAME: Nombre Largo TEAM:  GRP: 2\nPOS(6,3) GPOS(1,6,11)\n"
                            "FIS: BUSY(0) ORDER(NONE,0) TKS(0) DIR(AHEAD)\n");
    // Leaving the group clears the rider's grupo pointer.
    c.salir();
    EXPECT_EQ(c.grupo, nullptr);
}
