#include "race_ai/commentary/fichero_mensajes.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "carpeta_temporal.h"
#include "core/informe_error.h"
#include "fixtures_ia.h"
#include "race_ai/riders/ciclista.h"
#include "race_ai/spine/estado_carrera.h"
#include "race_ai/road/grupo.h"
#include "race_ai/spine/motor_ia.h"
#include "race_ai/referee/vigilante_etapa.h"

namespace {
const std::string kGround =
    "GROUND_TERMS:\n"
    "// a comment\n"
    "@GROUP\n%CYCLIST%;\nthe %SIZE% in %PLACE% position;\n"
    "@SIZE\n%1% lone rider;\n%10% group;\n%500% bunch;\n"
    "@PLACE\nfirst; second; third; th;\n"
    "@TIME\nsecond; seconds; minute; minutes; hour; hours;\n"
    "@REASON\nthe pace;\nthe wind;\n"
    "@CHECKPOINT\ncheckpoint; finish; start; 1 km; 5 km; 10 km; 20 km; feed zone; sprint; HC climb; climb 1;\n"
    "climb 2; climb 3; climb 4; first time check;\n"
    "MESSAGES:\n";

class FicheroMensajesTest : public ::testing::Test {
protected:
    CFicheroMensajes leer(const std::string& texto) {
        carpeta.escribir("mensajes.txt", texto);
        return CFicheroMensajes(carpeta / "mensajes.txt");
    }
    CarpetaTemporal carpeta;
};

TValorMensaje v(int tipo, int valor) { return {tipo, valor, {}}; }
}  // namespace

TEST_F(FicheroMensajesTest, ErroresDeParseoConSuPosicion) {
    auto hasta = [](const std::string& texto, const std::string& marca) {
        return static_cast<int>(texto.find(marca) + marca.size());
    };
    const std::string sinTipo = kGround + "@RETIREMENT\n%CYCLIST% abandons;\n@BOGUS_TYPE\nhello;\n";
    const std::string abierta = kGround + "@RETIREMENT\n%CYCLIST abandons;\n";
    const std::string funcion = kGround + "@RETIREMENT\n#nosuch(%CYCLIST%) abandons;\n";
    const std::string argumentos = kGround + "@RETIREMENT\n#size(%A%,%B%) abandons;\n";
    const std::string sinArroba = kGround + "RETIREMENT\nhello;\n";
    struct Caso {
        std::string texto;
        int error;
        int posicion;  // -1: not checked
    } casos[] = {
        {"HELLO", FM_GROUND_MESSAGES_ERROR, 0},
        {"GROUND_TERMS:\n@SIZE\n", FM_GROUND_GROUPS_ERROR, -1},
        {"GROUND_TERMS:\n@GROUP\nthe group;\n@SIZE\n%x% group;\n", FM_GROUND_SIZES_ERROR, -1},
        {"GROUND_TERMS:\n@GROUP\nthe group;\n@SIZE\n@PLACE\nfirst;\n", FM_GROUND_SIZES_ERROR, -1},
        {"GROUND_TERMS:\n@GROUP\ng;\n@SIZE\n%1% one;\n@PLACE\n@TIME\n", FM_GROUND_PLACES_ERROR, -1},
        {"GROUND_TERMS:\n@GROUP\ng;\n@SIZE\n%1% one;\n@PLACE\nfirst;\n@TIME\na; b; c; d; e;\n@REASON\n",
         FM_GROUND_TIME_ERROR, -1},
        {"GROUND_TERMS:\n@GROUP\ng;\n@SIZE\n%1% one;\n@PLACE\nfirst;\n@TIME\na; b; c; d; e; f;\n@CHECKPOINT\n",
         FM_GROUND_REASONS_ERROR, -1},
        {"GROUND_TERMS:\n@GROUP\ng;\n@SIZE\n%1% one;\n@PLACE\nfirst;\n@TIME\na; b; c; d; e; f;\n@REASON\n"
         "MESSAGES:\n",
         FM_GROUND_REASONS_ERROR, -1},
        {kGround.substr(0, kGround.find("@CHECKPOINT")) + "@CHECKPOINT\nfinish\n", FM_GROUND_CHECKPOINTS_ERROR, -1},
        {kGround.substr(0, kGround.find("MESSAGES:")), FM_MESSAGES_BEGIN_ERROR, -1},
        {sinArroba, FM_MESSAGE_ERROR, -1},
        {sinTipo, FM_UNKOWN_MESSAGE_TYPE, hasta(sinTipo, "@BOGUS_TYPE")},
        {abierta, FM_SENTENCE_ERROR, hasta(abierta, "abandons;")},
        {funcion, FM_BAD_FUNCTION_ERROR, hasta(funcion, "abandons;")},
        {argumentos, FM_BAD_FUNCTION_ERROR, hasta(argumentos, "abandons;")},
        {kGround + "@RETIREMENT\n%CYCLIST% abandons;\n@RETIREMENT\n%CYCLIST% stops;\n", FM_NINGUNO, 0},
    };
    for (const Caso& c : casos) {
        CFicheroMensajes f = leer(c.texto);
        EXPECT_STREQ(nombreErrorMensajes(f.getError()), nombreErrorMensajes(c.error)) << c.texto;
        if (c.posicion >= 0) {
            EXPECT_EQ(f.getPosicion(), c.posicion) << c.texto;
        }
        if (c.posicion < 0) {
            EXPECT_GT(f.getPosicion(), 0) << c.texto;
        }
    }
    CFicheroMensajes nada("/no/such/folder/mensajes.txt");
    EXPECT_STREQ(nombreErrorMensajes(nada.getError()), "FICHERO_ERRONEO");
    EXPECT_EQ(nada.getPosicion(), 0);

    // What was read before the error stays: the first block of the file with an unknown type.
    CFicheroMensajes parcial = leer(sinTipo);
    EXPECT_EQ(parcial.numFrases(RETIREMENT), 1);
    EXPECT_EQ(parcial.getLugares().size(), 4u);
    CFicheroMensajes doble = leer(casos[std::size(casos) - 1].texto);
    EXPECT_EQ(doble.numFrases(RETIREMENT), 2);
}

TEST_F(FicheroMensajesTest, FrasesConVariablesYFunciones) {
    struct Caso {
        std::string texto;
        std::vector<int> tipos;  // element kinds
        int error;
    } casos[] = {
        {"%CYCLIST% attacks %GROUP%!", {EF_VARIABLE, EF_LITERAL, EF_VARIABLE, EF_LITERAL}, FM_NINGUNO},
        {"Gap: #difference(%TIME%, %BEST_TIME%) now", {EF_LITERAL, EF_FUNCION, EF_LITERAL}, FM_NINGUNO},
        {"#important(%GROUP%,2)", {EF_FUNCION}, FM_NINGUNO},
        {"100%% sure", {EF_LITERAL, EF_LITERAL, EF_LITERAL}, FM_NINGUNO},
        {"open %CYCLIST", {}, FM_SENTENCE_ERROR},
        {"open #size(%GROUP%", {}, FM_SENTENCE_ERROR},
        {"#size(GROUP)", {}, FM_SENTENCE_ERROR},
        {"#speeed(%GROUP%)", {}, FM_BAD_FUNCTION_ERROR},
        {"#points(%A%)", {}, FM_BAD_FUNCTION_ERROR},
    };
    for (const Caso& c : casos) {
        CRegistroErrores errores;
        TFrase f;
        EXPECT_EQ(parsearFrase(c.texto, f), c.error) << c.texto;
        if (c.error != FM_NINGUNO) continue;
        std::vector<int> tipos;
        for (const auto& e : f) tipos.push_back(e.tipo);
        EXPECT_EQ(tipos, c.tipos) << c.texto;
    }
    CRegistroErrores errores;
    TFrase f;
    parsearFrase("#size(GROUP)", f);
    EXPECT_TRUE(errores.contiene("ESTADO ABSURDO PARSEANDO VARIABLES DE UNA FUNCION"));
    TFrase g;
    ASSERT_EQ(parsearFrase("#important(%GROUP%, 2)", g), FM_NINGUNO);
    EXPECT_EQ(g[0].funcion, FN_IMPORTANT);
    ASSERT_EQ(g[0].argumentos.size(), 2u);
    EXPECT_EQ(g[0].argumentos[0].nombre, "GROUP");
    EXPECT_FALSE(g[0].argumentos[1].variable);
    EXPECT_EQ(g[0].argumentos[1].numero, 2);
}

TEST_F(FicheroMensajesTest, TextosDeTiempo) {
    CFicheroMensajes f = leer(kGround);
    ASSERT_EQ(f.getError(), FM_NINGUNO);
    // One way for every gap and time, as a broadcaster writes them: seconds under a minute (tenths only under a
    // second, whole seconds kept as the timing does), then minutes and seconds, then hours.
    const std::pair<int, const char*> casos[] = {
        {0, "0 seconds"},        {5, "0.5 seconds"},    {10, "1 second"},          {19, "1 second"},
        {20, "2 seconds"},       {125, "12 seconds"},   {67, "6 seconds"},         {599, "59 seconds"},
        {600, "1:00"},           {650, "1:05"},         {2590, "4:19"},            {3410, "5:41"},
        {6003, "10:00"},         {35999, "59:59"},      {36000, "1:00:00"},        {37300, "1:02:10"},
        {36050, "1:00:05"},      {151257, "4:12:05"},   {3600000, "100:00:00"},    {2147483647, "59652:19:24"},
        {-125, "-12 seconds"},   {-2590, "-4:19"},      {-5, "-0.5 seconds"},
    };
    for (const auto& [decimas, texto] : casos) EXPECT_EQ(f.textoTiempo(decimas), texto) << decimas;
    // The most negative time has no positive twin to negate into.
    EXPECT_EQ(f.textoTiempo(std::numeric_limits<int>::min()), "-" + f.textoTiempo(std::numeric_limits<int>::max()));
}

TEST_F(FicheroMensajesTest, TiposSinFrasesYFrasesQueFallan) {
    CFicheroMensajes f = leer(kGround + "@RETIREMENT\n%CYCLIST% abandons;\n@FALL\n#points(%A%,%B%) crash;\n"
                                        "@NONE\n%NOBODY% here;\n%MISSING%;\n");
    ASSERT_EQ(f.getError(), FM_NINGUNO);
    TVariablesMensaje vars;
    CMensaje m;
    EXPECT_FALSE(f.construirMensaje(FALL, 0, vars, m));           // "points" never builds
    EXPECT_FALSE(f.construirMensaje(MSG_NONE, 0, vars, m));       // unbound variables
    EXPECT_FALSE(f.construirMensaje(RETIREMENT, 0, vars, m));     // no CYCLIST
    EXPECT_FALSE(f.construirMensaje(GROUP_BREAK, 0, vars, m));    // no phrases
    EXPECT_FALSE(f.construirMensaje(NUM_TIPOS_MENSAJE, 0, vars, m));
    vars.agregar("TIME", v(VM_TIEMPO, 600));
    CFicheroMensajes g = leer(kGround + "@NONE\nafter %TIME%;\nlater by %TIME%;\n");
    ASSERT_TRUE(g.construirMensaje(MSG_NONE, 4200, vars, m));
    EXPECT_TRUE(m.texto == "After 1:00" || m.texto == "Later by 1:00") << m.texto;
    EXPECT_EQ(m.tiempo, 4200);
    EXPECT_EQ(m.tipo, MSG_NONE);
}

TEST_F(FicheroMensajesTest, PalabrasQueFaltanNoSeLeenFueraDeLaLista) {
    // Two reasons, fifteen checkpoint words (one time check), four place words.
    CFicheroMensajes f = leer(kGround);
    std::string s;
    EXPECT_TRUE(f.texto(v(VM_MOTIVO, 1), s));
    EXPECT_EQ(s, "the wind");
    EXPECT_FALSE(f.texto(v(VM_MOTIVO, 2), s));
    EXPECT_FALSE(f.texto(v(VM_MOTIVO, -1), s));
    s.clear();
    for (int lugar : {1, 3, 4, 12}) {
        ASSERT_TRUE(f.textoLugar(lugar, s));
        s += ' ';
    }
    EXPECT_EQ(s, "first third 4th 12th ");
    EXPECT_FALSE(f.textoLugar(0, s));
    s.clear();
    EXPECT_TRUE(f.texto(v(VM_NULO, 0), s));
    EXPECT_TRUE(f.texto(v(VM_NUMERO, 42), s));
    EXPECT_EQ(s, "NULL42");
    // A phrase that needs a missing word gives way to one that does not.
    CFicheroMensajes g = leer(kGround + "@GROUP_BREAK\nsplit by %REASON%;\nthe group splits;\n");
    TVariablesMensaje vars;
    vars.agregar("REASON", v(VM_MOTIVO, 5));
    for (int i = 0; i < 4; ++i) {
        CMensaje m;
        ASSERT_TRUE(g.construirMensaje(GROUP_BREAK, 0, vars, m));
        EXPECT_EQ(m.texto, "The group splits");
    }
    CRegistroErrores errores;
    EXPECT_FALSE(f.texto(v(99, 0), s));
    EXPECT_TRUE(errores.contiene("TIPO DE GROUND ABSURDO"));
}

// ---- Functions on a race ----

namespace {
// Two teams of eight (only the first with a leader), two stage sections with names and an overall
// classification, so that every function has something to read.
std::vector<TEquipoPrueba> equiposSecciones() {
    std::vector<TEquipoPrueba> equipos = {{10, "Azul", {}}, {20, "Rojo", {}}};
    for (int i = 0; i < 8; ++i) {
        equipos[0].ciclistas.push_back({100 + i, "Azul " + std::to_string(i), i % 6});
        equipos[1].ciclistas.push_back({200 + i, "Rojo " + std::to_string(i), 1 + i % 5});
    }
    return equipos;
}

// Longer than the room a word is given up front.
const std::string kCol = "Col du Test, the long climb the whole race has been waiting for since the start line";

const std::string kDescenso = "Descent of the Col du Test";

class CContextoSecciones : public CContextoPrueba {
public:
    CContextoSecciones() : CContextoPrueba(equiposSecciones(), 0, 10) {}
    int numTramos() const override { return conDescenso ? 3 : 2; }
    const std::string& getNombreTramo(int t) const override { return t == 0 ? valle_ : t == 1 ? kCol : kDescenso; }
    // In metres from the start line, as a race context gives them: the climb's section starts 2 km in, its
    // checkpoint 2.45 km in (the line is 50 m down the road). With a descent, the climb ends at its summit.
    bool getKilometrosTramo(int t, int* inicio, int* fin) const override {
        *inicio = t == 0 ? 0 : t == 1 ? 2000 : 2450;
        *fin = t == 0 ? 2000 : t == 1 && conDescenso ? 2450 : 100000;
        return true;
    }
    bool conDescenso = false;
    int getPuestoGeneral(int id) const override { return id < 200 ? id - 99 : id - 196; }

private:
    std::string valle_ = "Valley Road";
};

class FuncionesMensajesTest : public ::testing::Test {
protected:
    void SetUp() override {
        CMotorIA::fijarSemillas(1234, 5678);
        escribirAjustes(carpeta, ajustesPrueba());
        carpeta.escribir("scripts/mensajes.txt", kGround);
        recorrido.segmentos[2].pendiente = 5.0f;
        ASSERT_TRUE(motor.iniciar(recorrido, contexto, "scripts/ia+.ini", carpeta.ruta()));
        motor.comenzarCarrera();
        // Until the bunch has passed the start line (checkpoint 0).
        for (int i = 0; i < 200 && estado().getVigilante()->getPasos(0).empty(); ++i) motor.update(100);
        ASSERT_FALSE(estado().getVigilante()->getPasos(0).empty());
    }
    void TearDown() override {
        motor.liberar();
        CMotorIA::fijarSemillas(std::nullopt, std::nullopt);
    }
    CEstadoCarrera& estado() { return *motor.getEstado(); }

    // The phrase built with the variables A..E, or "<none>".
    std::string frase(const std::string& texto, std::vector<TValorMensaje> valores) {
        carpeta.escribir("f.txt", kGround + "@NONE\n" + texto + ";\n");
        CFicheroMensajes f(carpeta / "f.txt");
        EXPECT_EQ(f.getError(), FM_NINGUNO) << texto;
        static const char* nombres[] = {"A", "B", "C", "D", "E"};
        TVariablesMensaje vars;
        for (size_t i = 0; i < valores.size(); ++i) vars.agregar(nombres[i], valores[i]);
        CMensaje m;
        return f.construirMensaje(MSG_NONE, 0, vars, m) ? m.texto : "<none>";
    }

    CarpetaTemporal carpeta;
    // Start line at 100, the finish at 7900; 2000 points are one kilometre.
    CRecorridoPrueba recorrido{{2000, 2000, 2000, 2000}, {{SALIDA, 100}, {PUERTO_DE_PRIMERA, 5000}, {LLEGADA, 7900}}};
    CContextoSecciones contexto;
    CMotorIA motor;
};
}  // namespace

TEST_F(FuncionesMensajesTest, FuncionesConArgumentosBuenosYMalos) {
    const CGrupo* bunch = estado().getGroupManager().getGrupo(0);
    ASSERT_NE(bunch, nullptr);
    const TValorMensaje G = v(VM_GRUPO, 0), C0 = v(VM_CICLISTA, 0), C8 = v(VM_CICLISTA, 8), T1 = v(VM_TIEMPO, 125),
                        T2 = v(VM_TIEMPO, 725), K = v(VM_META, 0), K1 = v(VM_META, 1), N1 = v(VM_NUMERO, 1),
                        N99 = v(VM_NUMERO, 99), Q0 = v(VM_EQUIPO, 0), Q1 = v(VM_EQUIPO, 1);
    const std::string primero = estado().getCiclista(estado().getVigilante()->getPasos(0).front().ciclista)->nombre;
    // Teams leave the set-up with one leader each: make it Azul 0, and take Rojo's away for the leaderless case.
    for (int e = 0; e < 2; ++e)
        for (CCiclista* c : estado().getEquipo(e)->ciclistas)
            if (c->cerebro.getRol() == R_LIDER) c->setRol(R_GREGARIO);
    estado().getCiclista(0)->setRol(R_LIDER);
    const std::string kmLlegada = std::to_string(static_cast<int>(
        (7900 - estado().getTabla().puntoAbsoluto(bunch->POS)) * 0.0005));
    struct Caso {
        std::string texto;
        std::vector<TValorMensaje> valores;
        std::string resultado;
        std::string error;  // a report expected, or empty
    } casos[] = {
        {"#important(%A%,1)", {G}, "Azul 0", ""},
        {"#important(%A%,%B%)", {G, N99}, "<none>", ""},
        {"#important(%A%,1)", {C0}, "<none>", "TIPO DINAMICO DE DATO ERRONEO EN FUNCION IMPORTANT"},
        {"#difference(%A%,%B%)", {T1, T2}, "1:00", ""},
        {"#difference(%A%,%B%)", {T1, C0}, "<none>", "TIPO DINAMICO DE DATO ERRONEO EN FUNCION DIFFERENCE"},
        {"#number(%A%)", {C8}, "200", ""},
        {"#number(%A%)", {G}, "1", ""},
        {"#number(%A%)", {T1}, "<none>", "TIPO DINAMICO DE DATO ERRONEO EN FUNCION NUMBER"},
        {"#size(%A%)", {G}, "Bunch", ""},
        {"#size(%A%)", {C0}, "<none>", "TIPO DINAMICO DE DATO ERRONEO EN FUNCION SIZE"},
        {"#km2finish(%A%)", {G}, kmLlegada, ""},
        {"#km2finish(%A%)", {K}, "<none>", "TIPO DINAMICO DE DATO ERRONEO EN FUNCION KM2FINISH"},
        {"#km2start(%A%)", {K1}, "2", ""},
        {"#km2start(%A%)", {T1}, "<none>", "TIPO DINAMICO DE DATO ERRONEO EN FUNCION KM2START"},
        {"#name(%A%)", {K1}, kCol, ""},
        {"#name(%A%)", {G}, "<none>", "TIPO DINAMICO DE DATO ERRONEO EN FUNCION NAME"},
        {"#points(%A%,%B%)", {K, C0}, "<none>", ""},
        {"#place(%A%,1)", {K}, primero, ""},
        {"#place(%A%,1)", {K1}, "<none>", ""},
        {"#place(%A%,1)", {C0}, "<none>", "TIPO DINAMICO DE DATO ERRONEO EN FUNCION PLACE"},
        {"#placeOf(%A%,%B%)", {K1, C0}, "<none>", ""},
        {"#placeOf(%A%,%B%)", {C0, K}, "<none>", "TIPO DINAMICO DE DATO ERRONEO EN FUNCION PLACEOF"},
        {"#time(%A%,%B%)", {G, C0}, "<none>", "TIPO DINAMICO DE DATO ERRONEO EN FUNCION TIME"},
        {"#classification(%A%)", {C8}, "4", ""},
        {"#classification(%A%)", {G}, "<none>", "TIPO DINAMICO DE DATO ERRONEO EN FUNCION CLASSIFICATION"},
        {"#pendient(%A%)", {G}, "0", ""},
        {"#pendient(%A%)", {C0}, "<none>", "TIPO DINAMICO DE DATO ERRONEO EN FUNCION PENDIENT"},
        {"#speed(%A%)", {K}, "<none>", "TIPO DINAMICO DE DATO ERRONEO EN FUNCION SPEED"},
        {"#terrainSection(%A%)", {C0}, "Valley Road", ""},
        {"#terrainSection(%A%)", {K}, "<none>", "TIPO DINAMICO DE DATO ERRONEO EN FUNCION TERRAINSECTION"},
        {"#lider(%A%)", {Q0}, "Azul 0", ""},
        {"#lider(%A%)", {C8}, "<none>", "EQUIPO SIN LIDER: MENSAJES FUNCI\xD3N LIDER"},
        {"#lider(%A%)", {Q1}, "<none>", "EQUIPO SIN LIDER: MENSAJES FUNCI\xD3N LIDER"},
        {"#lider(%A%)", {G}, "<none>", "TIPO DINAMICO DE DATO ERRONEO EN FUNCION LIDER"},
        {"#lider(%A%)", {v(VM_EQUIPO, 7)}, "<none>", ""},
    };
    for (const Caso& c : casos) {
        CRegistroErrores errores;
        EXPECT_EQ(frase(c.texto, c.valores), c.resultado) << c.texto;
        if (c.error.empty())
            EXPECT_TRUE(errores.textos().empty()) << c.texto << ": " << errores.textos().front();
        else
            EXPECT_TRUE(errores.contiene(c.error)) << c.texto;
    }
    // Functions whose value depends on the race: a passage, its place and time, the group's speed.
    const TPaso& paso = estado().getVigilante()->getPasos(0).front();
    const TValorMensaje P = v(VM_CICLISTA, paso.ciclista);
    EXPECT_EQ(frase("#placeOf(%A%,%B%)", {K, P}), "First");
    CFicheroMensajes f(carpeta / "f.txt");
    EXPECT_EQ(frase("#time(%A%,%B%)", {K, P}), f.textoTiempo(static_cast<int>(paso.tiempo + 0.5f)));
    EXPECT_EQ(frase("#speed(%A%)", {C0}), std::to_string(static_cast<int>(bunch->velocidad())));
}

// A gap is told of the side each is on. Four groups, from the rear: the bunch, 12.5 s behind Azul 0 alone, who is
// 5:41 behind the pair Azul 1 and Rojo 1, 9 s behind Azul 3 alone at the front (his gap not measured). A gap sums
// the groups' gaps from the rear one up to the one just behind the front one: Azul 0 to the pair is 5:41, not the
// 5:50 that counting the pair's own gap to Azul 3 would make.
TEST_F(FuncionesMensajesTest, HuecosDelLadoDeCadaUno) {
    const std::vector<CGrupo*> g = colocarGrupos(estado(), 125, {{{0}, 3410}, {{1, 9}, 90}, {{3}, -1}});
    ASSERT_EQ(g.size(), 4u);
    for (size_t i = 0; i < g.size(); ++i) ASSERT_EQ(g[i]->numero, static_cast<int>(i));
    const TValorMensaje bunch = v(VM_GRUPO, 0), pareja = v(VM_GRUPO, 2), azul0 = v(VM_CICLISTA, 0),
                        azul1 = v(VM_CICLISTA, 1), rojo1 = v(VM_CICLISTA, 9), azul3 = v(VM_CICLISTA, 3),
                        T1 = v(VM_TIEMPO, 125), T2 = v(VM_TIEMPO, 725), K = v(VM_META, 0);
    struct Caso {
        TValorMensaje a, b;
        const char* lead;     // what #lead(a,b) gives
        const char* deficit;  // #deficit(a,b)
        const char* difference;
    } casos[] = {
        {azul0, pareja, "<none>", "5:41", "5:41"},
        {pareja, azul0, "5:41", "<none>", "5:41"},
        {rojo1, azul0, "5:41", "<none>", "5:41"},
        {azul0, bunch, "12 seconds", "<none>", "12 seconds"},
        {bunch, azul0, "<none>", "12 seconds", "12 seconds"},
        {bunch, pareja, "<none>", "5:53", "5:53"},       // 12.5 s + 5:41
        {azul3, azul0, "5:50", "<none>", "5:50"},        // 5:41 + 9 s
        {azul3, bunch, "6:02", "<none>", "6:02"},        // 12.5 s + 5:41 + 9 s
        {azul1, rojo1, "<none>", "<none>", "<none>"},    // one group: no gap to tell
        {pareja, pareja, "<none>", "<none>", "<none>"},
        {T1, T2, "1:00", "<none>", "1:00"},              // the lower time is ahead
        {T2, T1, "<none>", "1:00", "1:00"},
        {T1, T1, "<none>", "<none>", "0 seconds"},
    };
    for (const Caso& c : casos) {
        const std::string donde = std::to_string(c.a.tipo) + ":" + std::to_string(c.a.valor) + " " +
                                  std::to_string(c.b.tipo) + ":" + std::to_string(c.b.valor);
        CRegistroErrores errores;
        EXPECT_EQ(frase("#lead(%A%,%B%)", {c.a, c.b}), c.lead) << donde;
        EXPECT_EQ(frase("#deficit(%A%,%B%)", {c.a, c.b}), c.deficit) << donde;
        EXPECT_EQ(frase("#difference(%A%,%B%)", {c.a, c.b}), c.difference) << donde;
        EXPECT_TRUE(errores.textos().empty()) << donde;
    }
    // A gap not yet measured on the way is not told; one beyond it still is.
    estado().getGroupManager().getDescriptor(g[0])->hueco = -1;
    EXPECT_EQ(frase("#deficit(%A%,%B%)", {bunch, azul0}), "<none>");
    EXPECT_EQ(frase("#difference(%A%,%B%)", {azul0, bunch}), "<none>");
    EXPECT_EQ(frase("#lead(%A%,%B%)", {azul3, azul0}), "5:50");
    const struct {
        const char* texto;
        TValorMensaje a, b;
        const char* error;
    } malos[] = {
        {"#lead(%A%,%B%)", T1, azul0, "TIPO DINAMICO DE DATO ERRONEO EN FUNCION LEAD"},
        {"#deficit(%A%,%B%)", K, bunch, "TIPO DINAMICO DE DATO ERRONEO EN FUNCION DEFICIT"},
    };
    for (const auto& c : malos) {
        CRegistroErrores errores;
        EXPECT_EQ(frase(c.texto, {c.a, c.b}), "<none>") << c.texto;
        EXPECT_TRUE(errores.contiene(c.error)) << c.texto;
    }
}

// "group" names a group of several riders and fails for a lone rider, so a phrase that reads only of several riders
// gives way to another; a group nobody rides in has no words at all. From the rear: the bunch (12 of the 16
// riders), Azul 0 alone, the pair Azul 1 and Rojo 1, Azul 3 alone.
TEST_F(FuncionesMensajesTest, GrupoSoloDeVariosCorredores) {
    const std::vector<CGrupo*> g = colocarGrupos(estado(), 125, {{{0}, 3410}, {{1, 9}, 90}, {{3}, -1}});
    ASSERT_EQ(g.size(), 4u);
    const TValorMensaje bunch = v(VM_GRUPO, 0), solo = v(VM_GRUPO, 1), pareja = v(VM_GRUPO, 2),
                        azul0 = v(VM_CICLISTA, 0), R = v(VM_MOTIVO, 1);
    const struct {
        const char* texto;
        TValorMensaje a;
        const char* resultado;
        const char* error;
    } casos[] = {
        {"Nobody in #group(%A%) chases", bunch, "Nobody in the bunch in 4th position chases", ""},
        {"Nobody in #group(%A%) chases", pareja, "Nobody in the group in second position chases", ""},
        {"Nobody in #group(%A%) chases", solo, "<none>", ""},
        {"%A% chases", solo, "Azul 0 chases", ""},
        {"Nobody in #group(%A%) chases", azul0, "<none>", "TIPO DINAMICO DE DATO ERRONEO EN FUNCION GROUP"},
        {"Nobody in #group(%A%) chases", R, "<none>", "TIPO DINAMICO DE DATO ERRONEO EN FUNCION GROUP"},
    };
    for (const auto& c : casos) {
        CRegistroErrores errores;
        EXPECT_EQ(frase(c.texto, {c.a}), c.resultado) << c.texto;
        if (*c.error == 0)
            EXPECT_TRUE(errores.textos().empty()) << c.texto;
        else
            EXPECT_TRUE(errores.contiene(c.error)) << c.texto;
    }
    // Emptied, as an event may hand over the group its rider has just left: not "the lone rider".
    CCiclista* azul3 = g[3]->miembros.front();
    g[3]->miembros.clear();
    EXPECT_EQ(frase("%A% chases", {v(VM_GRUPO, 3)}), "<none>");
    EXPECT_EQ(frase("#group(%A%) chases", {v(VM_GRUPO, 3)}), "<none>");
    g[3]->miembros.push_back(azul3);
}

// Every sentence of a message opens with a capital, whatever opens it: a group's words or a reason after ".", "!"
// or "?" as much as at the start. A full stop inside a number or a word is no sentence's end.
TEST_F(FuncionesMensajesTest, CadaFraseEmpiezaConMayuscula) {
    colocarGrupos(estado(), 125, {{{1, 9}, 90}});
    const TValorMensaje bunch = v(VM_GRUPO, 0), R = v(VM_MOTIVO, 1), T = v(VM_TIEMPO, 4);
    const struct {
        const char* texto;
        TValorMensaje a;
        const char* resultado;
    } casos[] = {
        {"%A% rides", bunch, "The bunch in second position rides"},
        {"Here they come! %A% goes", bunch, "Here they come! The bunch in second position goes"},
        {"A split? %A% did it.", R, "A split? The wind did it."},
        {"Look. %A%. and %A%", R, "Look. The wind. And the wind"},
        {"Only %A%. done", T, "Only 0.4 seconds. Done"},
        {"Gap of 0.5 km!a %A%", R, "Gap of 0.5 km!a the wind"},
    };
    for (const auto& c : casos) EXPECT_EQ(frase(c.texto, {c.a}), c.resultado) << c.texto;
}

// A name is written as the race writes it wherever it stands: an initial's full stop ends no sentence ("P. ten Pol",
// never "P. Ten Pol", at a sentence's start or inside one) and a name's letters are not changed where a sentence
// opens; the words around names still open their sentences with a capital.
TEST_F(FuncionesMensajesTest, NombresComoLosEscribeLaCarrera) {
    estado().getCiclista(0)->nombre = "P. ten Pol";
    estado().getCiclista(1)->nombre = "S. van der Wiel";
    estado().getEquipo(0)->nombre = "de Vries Cycling";
    const std::vector<CGrupo*> g = colocarGrupos(estado(), 125, {{{0}, 90}});
    ASSERT_EQ(g.size(), 2u);
    const TValorMensaje C0 = v(VM_CICLISTA, 0), C1 = v(VM_CICLISTA, 1), solo = v(VM_GRUPO, g[1]->numero),
                        bunch = v(VM_GRUPO, g[0]->numero), Q0 = v(VM_EQUIPO, 0), R = v(VM_MOTIVO, 1);
    const struct {
        const char* texto;
        std::vector<TValorMensaje> valores;
        const char* resultado;
    } casos[] = {
        {"%A% rides.", {C0}, "P. ten Pol rides."},
        {"A flat road ahead for %A%.", {solo}, "A flat road ahead for P. ten Pol."},
        {"%A% leads %B%.", {C1, C0}, "S. van der Wiel leads P. ten Pol."},
        {"Look! %A% goes. %B% follows", {C0, C1}, "Look! P. ten Pol goes. S. van der Wiel follows"},
        {"%A%. then %B% rides", {solo, bunch}, "P. ten Pol. Then the bunch in second position rides"},
        {"%A% sets the pace. %B% helps", {Q0, R}, "de Vries Cycling sets the pace. The wind helps"},
        {"#lider(%A%) leads. %A% follows", {Q0}, "P. ten Pol leads. de Vries Cycling follows"},
    };
    for (CCiclista* c : estado().getEquipo(0)->ciclistas)
        if (c->cerebro.getRol() == R_LIDER) c->setRol(R_GREGARIO);
    estado().getCiclista(0)->setRol(R_LIDER);
    for (const auto& c : casos) EXPECT_EQ(frase(c.texto, c.valores), c.resultado) << c.texto;
}

namespace {
class FuncionesMensajesCimaTest : public FuncionesMensajesTest {
protected:
    FuncionesMensajesCimaTest() { contexto.conDescenso = true; }
};
}  // namespace

// A summit stands where its climb ends and its descent starts, counted from the start line: the group that leads over
// it leads over the climb, not over its descent.
TEST_F(FuncionesMensajesCimaTest, LaCimaLlevaElNombreDeSuPuerto) {
    EXPECT_EQ(frase("%A% leads over #name(%A%).", {v(VM_META, 1)}), "Climb 1 leads over " + kCol + ".");
}

TEST_F(FuncionesMensajesTest, ImportanteSegunElPuestoYElOrdenDelGrupo) {
    const CGrupo* bunch = estado().getGroupManager().getGrupo(0);
    ASSERT_NE(bunch, nullptr);
    // Places repeat (Azul 0 and Azul 6 are both 0): riders of one place keep their order in the group.
    std::vector<const CCiclista*> orden(bunch->miembros.begin(), bunch->miembros.end());
    std::stable_sort(orden.begin(), orden.end(),
                     [](const CCiclista* x, const CCiclista* y) { return x->puesto < y->puesto; });
    for (size_t k = 1; k <= orden.size(); ++k)
        EXPECT_EQ(frase("#important(%A%," + std::to_string(k) + ")", {v(VM_GRUPO, 0)}), orden[k - 1]->nombre) << k;
}

TEST_F(FuncionesMensajesTest, GruposYMetasConLasPalabrasDelFichero) {
    carpeta.escribir("g.txt", kGround);
    CFicheroMensajes f(carpeta / "g.txt");
    std::string s;
    ASSERT_TRUE(f.texto(v(VM_GRUPO, 0), s));
    EXPECT_EQ(s, "the bunch in first position");  // sixteen riders, the only group
    // A group phrase that fails halfway leaves none of its words behind.
    std::string ground = kGround;
    ground.replace(ground.find("%CYCLIST%;"), 10, "alone: %CYCLIST%;");
    carpeta.escribir("h.txt", ground);
    CFicheroMensajes h(carpeta / "h.txt");
    s = "with ";
    ASSERT_TRUE(h.texto(v(VM_GRUPO, 0), s));
    EXPECT_EQ(s, "with the bunch in first position");
    s.clear();
    ASSERT_TRUE(f.texto(v(VM_META, 1), s));
    EXPECT_EQ(s, "climb 1");
    EXPECT_FALSE(f.texto(v(VM_META, 3), s));
    EXPECT_FALSE(f.texto(v(VM_GRUPO, 5), s));
    s.clear();
    ASSERT_TRUE(f.texto(v(VM_CICLISTA, 9), s));
    ASSERT_TRUE(f.texto(v(VM_EQUIPO, 1), s));
    EXPECT_EQ(s, "Rojo 1Rojo");
    EXPECT_FALSE(f.texto(v(VM_CICLISTA, 99), s));
}
