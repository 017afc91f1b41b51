// Races of the calendar: their script, dates, the stage of a day, a new season, the saved block and the calendar.
#include "season/carrera.h"

#include "core/informe_error.h"
#include "core/sistema_ficheros.h"
#include "season/puntuaciones.h"

#include "carpeta_temporal.h"
#include "fichero_memoria.h"
#include "resultado_falso.h"
#include "script_texto.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Builds a race script of the given id, start date ("day month year") and class, with etapas flat
// stages whose origin and destination are A<i> and B<i>; test LeeSuScript reads stage 2's name
// back as "A2 - B2".
std::string scriptCarrera(int id, const char* fecha, int etapas, int clase = 3)
{
    std::string texto = ".CARRERA [ .ID " + std::to_string(id) + " .NOMBRE \"Volta " + std::to_string(id) +
                        "\" .IDPAIS 34 .MAX_EQUIPO 9 .CLASE " + std::to_string(clase) + " .FECHA_INICIO [ " + fecha +
                        " ] .ETAPAS [ ";
    for (int i = 0; i < etapas; ++i)
        texto += "[ .TIPO LLAN .ORIGEN A" + std::to_string(i) + " .DESTINO B" + std::to_string(i) + " ] ";
    return texto + "] ]";
}

CCarrera carreraDeTexto(const std::string& texto)
{
    // The race gets no points table, so these races are only read, never scored.
    return CCarrera(scriptDeTexto(texto), nullptr);
}

TEST(Carrera, LeeSuScript)
{
    const CCarrera c = carreraDeTexto(scriptCarrera(17, "30 6 2001", 3, 10));
    EXPECT_EQ(c.getId(), 17);
    EXPECT_STREQ(c.getNombre(), "Volta 17");
    EXPECT_EQ(c.getIdPais(), 34);
    EXPECT_EQ(c.getMaxEquipo(), 9);
    EXPECT_EQ(c.getClase(), 10);
    ASSERT_EQ(c.numEtapas(), 3);
    EXPECT_STREQ(c.getEtapa(2)->getNombre(), "A2 - B2");
    // Stage indices run from 0 to numEtapas() - 1; any other index gives null rather than failing.
    EXPECT_EQ(c.getEtapa(3), nullptr);
    EXPECT_EQ(c.getEtapa(-1), nullptr);
}

// One stage a day from the start date: three stages from 30 June end on 2 July, across the month
// boundary.
TEST(Carrera, FechasYEtapaDeCadaDia)
{
    const CCarrera c = carreraDeTexto(scriptCarrera(1, "30 6 2001", 3));
    EXPECT_EQ(*c.getFechaInicio(), CFecha(30, 6, 2001));
    EXPECT_EQ(*c.getFechaFin(), CFecha(2, 7, 2001));
    const struct {
        CFecha dia;
        bool enCurso;
        int etapa; // -1: none
    } dias[] = {
        {CFecha(29, 6, 2001), false, -1}, {CFecha(30, 6, 2001), true, 0}, {CFecha(1, 7, 2001), true, 1},
        {CFecha(2, 7, 2001), true, 2},    {CFecha(3, 7, 2001), false, -1}, {CFecha(30, 6, 2002), false, -1},
    };
    for (const auto& d : dias) {
        SCOPED_TRACE(std::to_string(d.dia.getDia()) + "/" + std::to_string(d.dia.getMes()));
        EXPECT_EQ(c.estaEnCurso(d.dia), d.enCurso);
        EXPECT_EQ(c.getEtapaEnFecha(d.dia), d.etapa < 0 ? nullptr : c.getEtapa(d.etapa));
        // The stage number is 1-based and 0 on a day without a stage, so the table's -1 maps to 0.
        EXPECT_EQ(c.getNumeroEtapaEnFecha(d.dia), d.etapa + 1);
    }
    EXPECT_EQ(c.getFechaEtapa(1), CFecha(1, 7, 2001));
    EXPECT_TRUE(c.esUltimoDia(CFecha(2, 7, 2001)));
    EXPECT_FALSE(c.esUltimoDia(CFecha(1, 7, 2001)));
}

// With no stages the end date is the day before the start (1 March 2001 gives 28 February, 2001
// not being a leap year), so no day lies inside the race.
TEST(Carrera, SinEtapasNuncaEstaEnCurso)
{
    const CCarrera c = carreraDeTexto(scriptCarrera(1, "1 3 2001", 0));
    EXPECT_EQ(*c.getFechaFin(), CFecha(28, 2, 2001));
    for (const CFecha& d : {CFecha(28, 2, 2001), CFecha(1, 3, 2001), CFecha(2, 3, 2001)})
        EXPECT_FALSE(c.estaEnCurso(d));
    EXPECT_FALSE(c.esUltimoDia(CFecha(28, 2, 2001)));
}

TEST(Carrera, ClavesAusentesOAbsurdas)
{
    CRegistroErrores errores;
    const CCarrera vacia = carreraDeTexto("");
    EXPECT_EQ(vacia.getId(), 0);
    EXPECT_STREQ(vacia.getNombre(), "");
    EXPECT_EQ(vacia.numEtapas(), 0);
    EXPECT_EQ(vacia.getClase(), 0);
    // No usable start date: the default one, reported.
    EXPECT_EQ(*vacia.getFechaInicio(), CFecha());
    EXPECT_TRUE(errores.contiene("FECHA DE INICIO ABSURDA"));

    // Classes 0 to 11 are kept and others read as 0. A bad day or month alone is replaced by 1 or
    // January, keeping the other fields; a zero day or an unrepresentable year drops the whole
    // date to the default.
    const struct {
        const char* caso;
        const char* fecha;
        int clase;
        CFecha inicio;
        int claseLeida;
    } casos[] = {
        {"class 12", "1 5 2001", 12, CFecha(1, 5, 2001), 0},
        {"class -1", "1 5 2001", -1, CFecha(1, 5, 2001), 0},
        {"class 11", "1 5 2001", 11, CFecha(1, 5, 2001), 11},
        {"31 February keeps day 1", "31 2 2001", 0, CFecha(1, 2, 2001), 0},
        {"month 13 keeps January", "5 13 2001", 0, CFecha(5, 1, 2001), 0},
        {"day 0", "0 5 2001", 0, CFecha(), 0},
        {"year 2147483647", "1 5 2147483647", 0, CFecha(), 0},
    };
    for (const auto& c : casos) {
        const CCarrera carrera = carreraDeTexto(scriptCarrera(2, c.fecha, 1, c.clase));
        EXPECT_EQ(carrera.getClase(), c.claseLeida) << c.caso;
        EXPECT_EQ(*carrera.getFechaInicio(), c.inicio) << c.caso;
    }
}

// One finisher gives one overall entry. avanzarTemporada must then move both dates a year on and
// empty every list, not just the overall one.
TEST(Carrera, TemporadaSiguiente)
{
    const CPuntuaciones puntos;
    CCarrera c(scriptDeTexto(scriptCarrera(1, "30 6 2001", 3)), &puntos);
    const CResultadoFalso resultado({{EV_MFIN, {{1, 10, 1000}}}});
    c.terminarEtapa(&resultado);
    ASSERT_EQ(c.getClasificaciones()->numIndGeneral(), 1);
    c.avanzarTemporada();
    EXPECT_EQ(*c.getFechaInicio(), CFecha(30, 6, 2002));
    EXPECT_EQ(*c.getFechaFin(), CFecha(2, 7, 2002));
    for (int l = 0; l < CClasificaciones::kNumListas; ++l)
        EXPECT_EQ(c.getClasificaciones()->numEntradas(l), 0) << l;
}

// Two stages across a season change give the block non-empty lists and moved dates to carry.
TEST(Carrera, BloqueGuardadoYLeido)
{
    const CPuntuaciones puntos;
    CCarrera c(scriptDeTexto(scriptCarrera(7, "30 6 2001", 3)), &puntos);
    const CResultadoFalso resultado({{EV_MFIN, {{1, 10, 1000}, {2, 20, 1010}}}});
    c.terminarEtapa(&resultado);
    c.avanzarTemporada();
    c.terminarEtapa(&resultado);
    CFicheroMemoria f;
    ASSERT_TRUE(c.guardar(f));
    // The block opens with the race id as a 4-byte little-endian integer, here 7.
    EXPECT_EQ(f.datos.substr(0, 4), std::string("\x07\0\0\0", 4));

    // The target has another id and date, so the test can tell what the load replaced and what it
    // kept.
    CCarrera otra(scriptDeTexto(scriptCarrera(8, "1 1 2001", 3)), &puntos);
    f.posicion = 0;
    ASSERT_TRUE(otra.cargar(f));
    EXPECT_EQ(otra.getId(), 8); // the stored id is not taken
    EXPECT_EQ(*otra.getFechaInicio(), CFecha(30, 6, 2002));
    EXPECT_EQ(*otra.getFechaFin(), CFecha(2, 7, 2002));
    for (int l = 0; l < CClasificaciones::kNumListas; ++l)
        EXPECT_EQ(otra.getClasificaciones()->getLista(l), c.getClasificaciones()->getLista(l)) << l;
    // Loading consumes exactly the bytes guardar wrote, leaving the file positioned at the next
    // block.
    EXPECT_EQ(f.posicion, f.datos.size());

    // Every cut of the block is refused and changes nothing.
    for (std::size_t corte = 0; corte < f.datos.size(); corte += 5) {
        // A fresh race for each cut, so a partial load from an earlier cut cannot leak into the
        // next check.
        CCarrera intacta(scriptDeTexto(scriptCarrera(9, "1 1 2001", 3)), &puntos);
        CFicheroMemoria corto(f.datos.substr(0, corte));
        EXPECT_FALSE(intacta.cargar(corto)) << corte;
        // Refusal is all or nothing: neither the dates nor the standings of a cut block are taken.
        EXPECT_EQ(*intacta.getFechaInicio(), CFecha(1, 1, 2001)) << corte;
        EXPECT_EQ(intacta.getClasificaciones()->numIndGeneral(), 0) << corte;
    }
}

TEST(Carrera, BloqueGuardadoAbsurdo)
{
    const CPuntuaciones puntos;
    const CCarrera c(scriptDeTexto(scriptCarrera(7, "30 6 2001", 3)), &puntos);
    CFicheroMemoria f;
    ASSERT_TRUE(c.guardar(f));
    // With no stage run, every list is empty and stored as its count alone: the 4-byte id, then
    // ten 4-byte counts, then the start date.
    const std::size_t inicioFecha = 4 + 10 * 4;
    // Each case overwrites one 4-byte field. Offset 4 is the first list's count and 8 the
    // second's. The end date follows the 12-byte start date, and its year is its third integer, 8
    // bytes in.
    const struct {
        const char* caso;
        std::size_t posicion;
        std::string bytes;
    } casos[] = {
        {"negative list count", 4, std::string("\xFF\xFF\xFF\xFF", 4)},
        {"huge list count", 8, std::string("\xFF\xFF\xFF\x7F", 4)},
        {"start day 0", inicioFecha, std::string("\0\0\0\0", 4)},
        {"end year 40000", inicioFecha + 12 + 8, std::string("\x40\x9C\0\0", 4)},
    };
    for (const auto& k : casos) {
        std::string bytes = f.datos;
        bytes.replace(k.posicion, 4, k.bytes);
        CCarrera intacta(scriptDeTexto(scriptCarrera(9, "1 1 2001", 3)), &puntos);
        CFicheroMemoria malo(bytes);
        EXPECT_FALSE(intacta.cargar(malo)) << k.caso;
        EXPECT_EQ(*intacta.getFechaInicio(), CFecha(1, 1, 2001)) << k.caso;
    }
}

// --- The calendar ---

class Calendario : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Closing everything first drops roots left by earlier tests, so only this test's
        // temporary scripts/ folder is mounted.
        CSistemaFicheros::cerrarTodo();
        ASSERT_TRUE(CSistemaFicheros::activar());
        ASSERT_TRUE(CSistemaFicheros::agregarRaiz((tmp / "scripts/").c_str(), "scripts/"));
    }
    void TearDown() override { CSistemaFicheros::cerrarTodo(); }

    CarpetaTemporal tmp;
};

// Equal dates keep their order in the list file: 20 January (race 4), then 1 March (2, 6), then 5
// May (1, 3, 5).
TEST_F(Calendario, OrdenPorFechaEstableEntreIguales)
{
    const struct {
        int id;
        const char* fecha;
    } carreras[] = {{1, "5 5 2001"}, {2, "1 3 2001"}, {3, "5 5 2001"}, {4, "20 1 2001"}, {5, "5 5 2001"}, {6, "1 3 2001"}};
    std::string lista = ".LISTA_CARRERAS [ ";
    for (const auto& c : carreras) {
        const std::string nombre = "scripts/competicion/c" + std::to_string(c.id) + ".sb";
        tmp.escribir(nombre, scriptCarrera(c.id, c.fecha, 2));
        lista += "[ .FICHERO \"" + nombre + "\" ] ";
    }
    tmp.escribir("scripts/competicion/carreras.sb", lista + "]");

    const CPuntuaciones puntos;
    ListaCarreras leidas;
    ASSERT_TRUE(cargarCarreras(kRutaCarreras, &puntos, leidas));
    std::vector<int> ids;
    for (const auto& c : leidas)
        ids.push_back(c->getId());
    EXPECT_EQ(ids, (std::vector<int>{4, 2, 6, 1, 3, 5}));
    // buscarCarrera returns the race that the sorted list owns, so race 3 is the fifth entry,
    // leidas[4].
    EXPECT_EQ(buscarCarrera(leidas, 3), leidas[4].get());
    EXPECT_EQ(buscarCarrera(leidas, 99), nullptr);
}

TEST_F(Calendario, FicheroQueFaltaOMalFormado)
{
    const CPuntuaciones puntos;
    ListaCarreras leidas;
    // The list is filled before the failing load to show that a failure empties it rather than
    // leaving old races.
    leidas.push_back(std::make_unique<CCarrera>(scriptDeTexto(""), &puntos));
    CRegistroErrores errores;
    EXPECT_FALSE(cargarCarreras(kRutaCarreras, &puntos, leidas));
    EXPECT_TRUE(leidas.empty());
    EXPECT_TRUE(errores.contiene("NO SE PUEDE ABRIR"));

    tmp.escribir("scripts/competicion/uno.sb", scriptCarrera(1, "1 1 2001", 1));
    tmp.escribir("scripts/competicion/roto.sb", ".CARRERA [ .ID 2 ");
    tmp.escribir("scripts/competicion/carreras.sb",
                 ".LISTA_CARRERAS [ [ .FICHERO scripts/competicion/uno.sb ] [ .FICHERO scripts/competicion/roto.sb ] ]");
    errores.vaciar();
    // One malformed script makes the whole load fail; the valid race in uno.sb is not kept either.
    EXPECT_FALSE(cargarCarreras(kRutaCarreras, &puntos, leidas));
    EXPECT_TRUE(leidas.empty());
    EXPECT_TRUE(errores.contiene("SCRIPT MAL FORMADO scripts/competicion/roto.sb"));
}

} // namespace
