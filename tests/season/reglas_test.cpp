// The rule tables of the career: points, training, prize money, morale, travel and a team's travel record.
#include "season/dinero_por_ganar.h"
#include "season/entrenamiento.h"
#include "season/moral.h"
#include "season/puntuaciones.h"
#include "season/viaje.h"
#include "season/viajes.h"

#include "core/informe_error.h"

#include "fichero_memoria.h"
#include "script_texto.h"

#include <gtest/gtest.h>

namespace {

// --- Points table ---

const char* const kClasificacion = R"(
.SECUNDARIAS [
    .MONTANA [ [ 20 10 5 3 1 ] [ 15 8 4 ] [ 10 6 2 1 1 ] ]
    .METAS_VOLANTES [ 6 4 2 ]
    .REGULARIDAD [ [ 25 6 ] [ 20 4 ] [ 16 ] ]
]
.COPA_MUNDO [ 100 70 50 40 ]
)";

// Kinds 1 to 5 read MONTANA, with the place as the row and kind minus one as the column. Kind 6
// reads METAS_VOLANTES by place. Kinds 8 and 7 read the first and second column of the REGULARIDAD
// row for the place. For example, kind 3 at place 1 takes row [ 15 8 4 ], column 2, giving 4. Kind
// 7 at place 2 finds the one-element row [ 16 ] and gives 0.
TEST(Puntuaciones, CadaTipoLeeSuTablaYColumna)
{
    const CPuntuaciones p(scriptDeTexto(kClasificacion));
    const struct {
        int tipo, puesto, puntos;
    } casos[] = {
        {1, 0, 20}, {2, 0, 10}, {3, 0, 5}, {4, 0, 3}, {5, 0, 1}, // one column per climb category
        {1, 1, 15}, {3, 1, 4},
        {4, 1, 0}, {5, 1, 0},                                     // a short row reads 0 for the missing columns
        {5, 2, 1}, {1, 3, 0},                                     // past the last row
        {6, 0, 6}, {6, 2, 2}, {6, 3, 0},                          // intermediate sprints
        {8, 0, 25}, {7, 0, 6}, {8, 1, 20}, {7, 1, 4},             // points classification: finish, then sprint
        {8, 2, 16}, {7, 2, 0},
        {0, 0, 0}, {9, 0, 0}, {-1, 0, 0}, {1, -1, 0}, {6, -1, 0}, // unknown kind or place
    };
    for (const auto& c : casos)
        EXPECT_EQ(p.getPuntos(c.tipo, c.puesto), c.puntos) << "kind " << c.tipo << " place " << c.puesto;
    // The World Cup count is the length of its list, here four, and a place at or past that count,
    // or below zero, scores 0.
    EXPECT_EQ(p.numPuestosCopaMundo(), 4);
    EXPECT_EQ(p.getPuntosCopaMundo(0), 100);
    EXPECT_EQ(p.getPuntosCopaMundo(3), 40);
    EXPECT_EQ(p.getPuntosCopaMundo(4), 0);
    EXPECT_EQ(p.getPuntosCopaMundo(-1), 0);
}

// An empty script, an empty SECUNDARIAS block, a COPA_MUNDO given as a number instead of a list,
// and a list with no keys each leave every table empty rather than failing.
TEST(Puntuaciones, TablasAusentesValenCero)
{
    for (const char* texto : {"", ".SECUNDARIAS [ ]", ".COPA_MUNDO 5", "[ [ [ ] ] ]"}) {
        const CPuntuaciones p(scriptDeTexto(texto));
        for (int tipo = 1; tipo <= 8; ++tipo)
            EXPECT_EQ(p.getPuntos(tipo, 0), 0) << texto;
        EXPECT_EQ(p.numPuestosCopaMundo(), 0) << texto;
    }
}

// --- Training rules ---

const char* const kEntrenamiento = R"(
.PREDEFINIDO [
    .ENTRENAMIENTO [ FONDO POTENCIA SUBIDAS SERIES SESUBIDA DESCANSO XXXX ]
    .DESCANSO_INICIO [ 15 11 2001 ]
    .DESCANSO_FINAL [ 31 12 2001 ]
]
.PETES [ .FORMA_LIMITE 90 .NUM_SEMANAS 3 .FORMA_QUE_PIERDE 20 .ENERGIA_QUE_PIERDE 15 ]
.MENOS_DE_22 [ .LIMITE 80.5 .SUBIDA [ 0.1 0.2 0.3 0.4 0.5 -0.25 ] .ENERGIA [ -1 -2 -3 -4 -5 6 ] ]
.ENTRE_22_Y_26 [ .LIMITE 85 .SUBIDA [ 1 2 3 4 5 -1.5 ] .FORMA [ 1 1 1 1 1 2 ] ]
.ENTRE_27_Y_30 [ .LIMITE 83 .LLANO [ 3 3 3 3 3 -3 ] ]
.MAS_DE_30 [ .LIMITE 75 .CRONO [ 9 ] ]
)";

TEST(Entrenamiento, LeeSemanaDescansoYPetes)
{
    const CEntrenamiento e(scriptDeTexto(kEntrenamiento));
    // Four characters decide; a word that spells no code rests.
    const int semana[7] = {ENT_FONDO, ENT_POTENCIA, ENT_SUBIDA, ENT_SERIES, ENT_SERIES_SUBIDA, ENT_DESCANSO, ENT_DESCANSO};
    for (int d = 0; d < 7; ++d)
        EXPECT_EQ(e.semanaPredefinida[d], semana[d]) << d;
    // The rest dates come from three-number lists read as day, month, year, and the four PETES
    // values land in the matching fields.
    EXPECT_EQ(e.descansoInicio, CFecha(15, 11, 2001));
    EXPECT_EQ(e.descansoFinal, CFecha(31, 12, 2001));
    EXPECT_EQ(e.formaLimite, 90);
    EXPECT_EQ(e.numSemanas, 3);
    EXPECT_EQ(e.formaQuePierde, 20);
    EXPECT_EQ(e.energiaQuePierde, 15);
}

// Each age band is checked at both of its edges: under 22 is band 0, 22 to 26 band 1, 27 to 30
// band 2, and 31 on band 3, each taking its block's LIMITE, with 80.5 showing that a fractional
// limit is kept.
TEST(Entrenamiento, BandasDeEdad)
{
    const CEntrenamiento e(scriptDeTexto(kEntrenamiento));
    const struct {
        int edad, banda;
        float limite;
    } casos[] = {{17, 0, 80.5f}, {21, 0, 80.5f}, {22, 1, 85}, {26, 1, 85}, {27, 2, 83}, {30, 2, 83}, {31, 3, 75}, {40, 3, 75}};
    for (const auto& c : casos) {
        EXPECT_EQ(CEntrenamiento::bandaDeEdad(c.edad), c.banda) << c.edad;
        EXPECT_FLOAT_EQ(e.getLimite(c.edad), c.limite) << c.edad;
    }
}

// Each getter takes the band for the age and adds, for every day, the entry of that band's list at
// the day's code. Age 20 with seven days of code 5 adds SUBIDA[5] = -0.25 seven times, and
// ENERGIA[5] = 6 seven times gives 42. Age 24 adds FORMA[5] = 2 seven times for 14.
TEST(Entrenamiento, SumaLosDiasDeLaBanda)
{
    const CEntrenamiento e(scriptDeTexto(kEntrenamiento));
    const int descansos[7] = {5, 5, 5, 5, 5, 5, 5};
    EXPECT_DOUBLE_EQ(e.getSubida(20, descansos, 7), 7 * -0.25);
    EXPECT_DOUBLE_EQ(e.getEnergia(20, descansos, 7), 42.0);
    EXPECT_DOUBLE_EQ(e.getSubida(24, descansos, 7), 7 * -1.5);
    EXPECT_DOUBLE_EQ(e.getForma(24, descansos, 7), 14.0);

    const int mezcla[4] = {0, 1, 2, 2};
    // Single-precision values widened before adding.
    EXPECT_DOUBLE_EQ(e.getSubida(20, mezcla, 4), double(0.1f) + double(0.2f) + double(0.3f) + double(0.3f));
    // Age 28 is band 2, whose LLANO entries are all 3, so four days give 12.
    EXPECT_DOUBLE_EQ(e.getLlano(28, mezcla, 4), 12.0);
    // A list the script does not give, or a short one, counts 0.
    EXPECT_DOUBLE_EQ(e.getSprint(28, mezcla, 4), 0.0);
    EXPECT_DOUBLE_EQ(e.getDescenso(35, mezcla, 4), 0.0);
    // Age 35 is band 3, whose CRONO list has only the code 0 entry: the first day adds 9, and
    // codes 1 and 2, past the list, add nothing.
    EXPECT_DOUBLE_EQ(e.getCrono(35, mezcla, 4), 9.0);
    // A day count of zero, or a null list of days, sums to 0.
    EXPECT_DOUBLE_EQ(e.getSubida(20, mezcla, 0), 0.0);
    EXPECT_DOUBLE_EQ(e.getSubida(20, nullptr, 3), 0.0);

    // Codes outside the table count nothing and are reported.
    CRegistroErrores errores;
    // Code 6 lies past the six SUBIDA entries and -1 before them, so only the day with code 0
    // counts, adding 0.1f. Each bad day files one report in the registry made just above.
    const int malos[3] = {6, -1, 0};
    EXPECT_DOUBLE_EQ(e.getSubida(20, malos, 3), double(0.1f));
    EXPECT_EQ(errores.textos().size(), 2u);
}

TEST(Entrenamiento, DescansoGuardadoYTemporadaSiguiente)
{
    CEntrenamiento e(scriptDeTexto(kEntrenamiento));
    // avanzarTemporada moves both rest dates on by one year, keeping day and month.
    e.avanzarTemporada();
    EXPECT_EQ(e.descansoInicio, CFecha(15, 11, 2002));
    EXPECT_EQ(e.descansoFinal, CFecha(31, 12, 2002));

    CFicheroMemoria f;
    ASSERT_TRUE(e.guardar(f));
    EXPECT_EQ(f.datos.size(), 24u);
    CEntrenamiento leido;
    f.posicion = 0;
    ASSERT_TRUE(leido.cargar(f));
    EXPECT_EQ(leido.descansoInicio, e.descansoInicio);
    EXPECT_EQ(leido.descansoFinal, e.descansoFinal);

    // A short block or an unusable date changes nothing.
    for (std::size_t corte : {0u, 11u, 23u}) {
        CFicheroMemoria corto(f.datos.substr(0, corte));
        CEntrenamiento intacto;
        EXPECT_FALSE(intacto.cargar(corto)) << corte;
        EXPECT_EQ(intacto.descansoInicio, CFecha()) << corte;
    }
    std::string malo = f.datos;
    malo[11] = 0x7F; // the first year far beyond any calendar
    CFicheroMemoria absurdo(malo);
    CEntrenamiento intacto;
    // The second date in this block is still sound, yet descansoFinal stays default too, so a
    // rejected block applies neither date.
    EXPECT_FALSE(intacto.cargar(absurdo));
    EXPECT_EQ(intacto.descansoFinal, CFecha());
}

// --- Prize money, morale, travel ---

TEST(DineroPorGanar, FilasPorClaseDeCarrera)
{
    // Each getter indexes its own row by race class, and classes run from 0 to 11. A row shorter
    // than the class asked for, such as ETAPA past index 2, reads 0.
    const CDineroPorGanar d(scriptDeTexto(R"(
        .ETAPA [ 100 200 300 ]
        .CARRERA [ 1 2 3 4 5 6 7 8 9 10 11 12 13 ]
        .MONTANA [ 7 ]
        .SPRINTS [ 0 8 ]
        .REGULARIDAD [ 0 0 9 ]
        .EQUIPOS [ 0 0 0 10 ]
    )"));
    EXPECT_EQ(d.getEtapa(0), 100);
    EXPECT_EQ(d.getEtapa(2), 300);
    for (int clase = 3; clase < 12; ++clase)
        EXPECT_EQ(d.getEtapa(clase), 0) << clase;
    EXPECT_EQ(d.getCarrera(11), 12); // the thirteenth element is ignored
    EXPECT_EQ(d.getMontana(0), 7);
    EXPECT_EQ(d.getSprints(1), 8);
    EXPECT_EQ(d.getRegularidad(2), 9);
    EXPECT_EQ(d.getEquipos(3), 10);

    // Classes 12 and -1 fall outside 0 to 11, so each reads 0 and files one report.
    CRegistroErrores errores;
    EXPECT_EQ(d.getCarrera(12), 0);
    EXPECT_EQ(d.getCarrera(-1), 0);
    EXPECT_EQ(errores.textos().size(), 2u);
}

TEST(Moral, TresValoresYAusentes)
{
    // A key missing from the script, here GANAR_CARRERA, reads 0.
    const CMoral m(scriptDeTexto(".GANAR_ETAPA 5 .PERDER_CARRERA_SIENDO_LIDER -10"));
    EXPECT_EQ(m.ganarEtapa, 5);
    EXPECT_EQ(m.ganarCarrera, 0);
    EXPECT_EQ(m.perderCarreraSiendoLider, -10);
}

// Transport kinds are 0 to 2 and hotel categories 0 to 4, while ENERGIA_HOTEL covers only
// categories 0 and 1.
const char* const kViajes = R"(
.COSTE_TRANSPORTE [ 100 300 900 5 ]
.ENERGIA_TRANSPORTE [ -5 -3 -1 ]
.COSTE_HOTEL [ 10 20 40 80 160 ]
.ENERGIA_HOTEL [ -4 -2 ]
)";

TEST(Viajes, TablaDeTransporteYHotel)
{
    const CViajes v(scriptDeTexto(kViajes));
    EXPECT_EQ(v.getCosteTransporte(0), 100);
    EXPECT_EQ(v.getCosteTransporte(2), 900);
    EXPECT_EQ(v.getEnergiaTransporte(1), -3);
    EXPECT_EQ(v.getCosteHotel(4), 160);
    EXPECT_EQ(v.getEnergiaHotel(1), -2);
    // Category 2 is a valid hotel past the two-entry energy list, so it reads 0.
    EXPECT_EQ(v.getEnergiaHotel(2), 0);

    // Transport 3, hotel 5 and the two -1 indexes are each out of range, reading 0 and filing one
    // report apiece.
    CRegistroErrores errores;
    EXPECT_EQ(v.getCosteTransporte(3), 0); // the fourth element is not a transport kind
    EXPECT_EQ(v.getCosteHotel(5), 0);
    EXPECT_EQ(v.getEnergiaTransporte(-1), 0);
    EXPECT_EQ(v.getEnergiaHotel(-1), 0);
    EXPECT_EQ(errores.textos().size(), 4u);
}

TEST(Viaje, CosteDeUnaCarreraDeTresEtapas)
{
    const CViajes tabla(scriptDeTexto(kViajes));
    // A new trip starts on transport 2 and hotel 4, the last of each range. Its total pays the
    // hotel once per stage and the transport once: 3 × 160 + 900 = 1380. getCosteHotel(1) also
    // multiplies by the stages (3 × 20 = 60), and getCosteTransporte(0) does not.
    CViaje viaje(3, &tabla);
    EXPECT_EQ(viaje.getTransporte(), 2);
    EXPECT_EQ(viaje.getHotel(), 4);
    EXPECT_EQ(viaje.getCosteTotal(), 3 * 160 + 900);
    EXPECT_EQ(viaje.getCosteHotel(1), 60);
    EXPECT_EQ(viaje.getCosteTransporte(0), 100);
    EXPECT_EQ(viaje.getEnergiaTransporte(), -1);
    EXPECT_EQ(viaje.getEnergiaHotel(), 0);

    ASSERT_TRUE(viaje.setTransporte(0));
    ASSERT_TRUE(viaje.setHotel(1));
    EXPECT_EQ(viaje.getCosteTotal(), 3 * 20 + 100);
    EXPECT_EQ(viaje.getEnergiaTransporte(), -5);
    EXPECT_EQ(viaje.getEnergiaHotel(), -2);
}

TEST(Viaje, EleccionFueraDeLaTablaRechazada)
{
    const CViajes tabla(scriptDeTexto(kViajes));
    CViaje viaje(3, &tabla);
    CRegistroErrores errores;
    // Three transport and two hotel values are refused, one report each for five, and the trip
    // keeps its starting 2 and 4.
    for (int tipo : {-1, 3, 1000})
        EXPECT_FALSE(viaje.setTransporte(tipo)) << tipo;
    for (int categoria : {-1, 5})
        EXPECT_FALSE(viaje.setHotel(categoria)) << categoria;
    EXPECT_EQ(viaje.getTransporte(), 2);
    EXPECT_EQ(viaje.getHotel(), 4);
    EXPECT_EQ(errores.textos().size(), 5u);
}

TEST(Viaje, GuardadoYLeido)
{
    const CViajes tabla(scriptDeTexto(kViajes));
    CViaje viaje(21, &tabla);
    viaje.setTransporte(1);
    viaje.setHotel(0);
    CFicheroMemoria f;
    ASSERT_TRUE(viaje.guardar(f));
    // The block is three little-endian 4-byte integers: stage count 21 (0x15), transport 1, hotel
    // 0.
    EXPECT_EQ(f.datos, std::string("\x15\0\0\0\x01\0\0\0\0\0\0\0", 12));

    CViaje leido(0, &tabla);
    f.posicion = 0;
    ASSERT_TRUE(leido.cargar(f));
    EXPECT_EQ(leido.getCantidad(), 21);
    EXPECT_EQ(leido.getTransporte(), 1);
    EXPECT_EQ(leido.getHotel(), 0);
    // The trip read back prices against the same table: 21 × 10 + 300 = 510.
    EXPECT_EQ(leido.getCosteTotal(), 21 * 10 + 300);
}

TEST(Viaje, PartidaGuardadaAbsurdaRechazada)
{
    const CViajes tabla(scriptDeTexto(kViajes));
    const struct {
        const char* caso;
        std::string bytes;
    } casos[] = {
        {"truncated", std::string("\x03\0\0\0\x01\0\0\0\x02\0\0", 11)},
        {"transport 3", std::string("\x03\0\0\0\x03\0\0\0\x02\0\0\0", 12)},
        {"hotel 5", std::string("\x03\0\0\0\x01\0\0\0\x05\0\0\0", 12)},
        {"hotel -1", std::string("\x03\0\0\0\x01\0\0\0\xFF\xFF\xFF\xFF", 12)},
        {"negative stages", std::string("\xFF\xFF\xFF\xFF\x01\0\0\0\x02\0\0\0", 12)},
    };
    // Each bad block, whether short or holding a transport, hotel or stage count out of range,
    // fails to load and leaves the trip at 5, 2 and 4, so nothing is applied in part.
    for (const auto& c : casos) {
        CViaje viaje(5, &tabla);
        CFicheroMemoria f(c.bytes);
        EXPECT_FALSE(viaje.cargar(f)) << c.caso;
        EXPECT_EQ(viaje.getCantidad(), 5) << c.caso;
        EXPECT_EQ(viaje.getTransporte(), 2) << c.caso;
        EXPECT_EQ(viaje.getHotel(), 4) << c.caso;
    }
}

} // namespace
