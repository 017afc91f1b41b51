/*
 * Checks the record types handed out by CBaseDatosJuego (countries, directors, riders, teams) and
 * the database's tables. The tests cover the values a fresh record starts with and how each setter
 * treats a null string. They also cover the per-table cursors, lookup by id when ids repeat, and
 * the sorted id lists a team keeps. The last test empties tables both by moving them into another
 * database and by clearing them.
 */
#include "season/base_datos_juego.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Copies n ids starting at p into a vector so whole lists can be compared at once.
std::vector<int> ids(const int* p, int n)
{
    return std::vector<int>(p, p + n);
}

TEST(RegistrosBD, ValoresDeUnRegistroNuevo)
{
    CBaseDatosJuego bd;
    const CPaisBD* p = bd.nuevoPais();
    // New countries, directors and teams use -1 for ids and the director's numeric fields, and
    // empty strings for text.
    EXPECT_EQ(p->getId(), -1);
    EXPECT_STREQ(p->getNombre(), "");

    const CDirectorBD* d = bd.nuevoDirector();
    for (int v : {d->getId(), d->getNegociacion(), d->getTacticas(), d->getEntrenamientos(), d->getIdPais()})
        EXPECT_EQ(v, -1);
    for (const char* t : {d->getCaracteristicas(), d->getNombreLargo(), d->getNombreCorto(), d->getBiografia(),
             d->getPalmares()})
        EXPECT_STREQ(t, "");

    CCorredorBD* c = bd.nuevoCorredor();
    // Riders differ: every number starts at 0 except rol, which starts at 1.
    EXPECT_EQ(c->getRol(), 1);
    for (int v : {c->getId(), c->getIdPais(), c->getAltura(), c->getPulsaciones(), c->getLlano(), c->getSprint(),
             c->getDescenso(), c->getSubida(), c->getCrono(), c->getCombatividad(), c->getValorExtra(),
             c->getRegularidad(), c->getExperiencia(), c->getPeso(), c->getAnioDebut(), c->getTipoPruebas(),
             c->getTipoCorredor(), c->getFechaNacimiento()[0], c->getFechaNacimiento()[1],
             c->getFechaNacimiento()[2]})
        EXPECT_EQ(v, 0);
    EXPECT_EQ(c->primeraTrayectoria(), nullptr);
    const CTrayectoriaBD* t = c->nuevaTrayectoria();
    // A fresh history record starts at year 1980 with all four values at zero.
    EXPECT_EQ(t->anio, 1980);
    EXPECT_EQ(t->valor + t->resultado1 + t->resultado2 + t->resultado3, 0);

    CEquipoBD* e = bd.nuevoEquipo();
    EXPECT_EQ(e->getId(), -1);
    EXPECT_EQ(e->getIdPais(), -1);
    EXPECT_EQ(e->getPresupuesto(), 0);
    // Preset to -1 so the check proves getCorredores wrote the count through the pointer.
    int n = -1;
    e->getCorredores(&n);
    EXPECT_EQ(n, 0);
}

// A null text clears the field only for the director; the country, rider and team setters keep the
// previous text. An empty string still gives a non-null empty text.
TEST(RegistrosBD, UnTextoNuloCambiaSoloElDelDirector)
{
    CBaseDatosJuego bd;
    CPaisBD* p = bd.nuevoPais();
    CDirectorBD* d = bd.nuevoDirector();
    CCorredorBD* c = bd.nuevoCorredor();
    CEquipoBD* e = bd.nuevoEquipo();
    p->setNombre("Spain");
    d->setBiografia("bio");
    c->setNombreCorto("J. Ortuzar");
    e->setWeb("www.x.example");

    p->setNombre(nullptr);
    d->setBiografia(nullptr);
    c->setNombreCorto(nullptr);
    e->setWeb(nullptr);
    EXPECT_STREQ(p->getNombre(), "Spain");
    EXPECT_STREQ(d->getBiografia(), "");
    EXPECT_STREQ(c->getNombreCorto(), "J. Ortuzar");
    EXPECT_STREQ(e->getWeb(), "www.x.example");

    c->setNombreCorto("");
    ASSERT_NE(c->getNombreCorto(), nullptr);
    EXPECT_STREQ(c->getNombreCorto(), "");
}

// Numeric setters return the stored value, negatives included, and a null date leaves the previous
// date in place.
TEST(RegistrosBD, LosSettersDeNumerosDevuelvenElValor)
{
    CCorredorBD c;
    EXPECT_EQ(c.setSubida(-7), -7);
    EXPECT_EQ(c.getSubida(), -7);
    const int fecha[3] = {1990, 2, 29};
    c.setFechaNacimiento(fecha);
    c.setFechaNacimiento(nullptr);
    EXPECT_EQ(std::vector<int>(c.getFechaNacimiento(), c.getFechaNacimiento() + 3), (std::vector<int>{1990, 2, 29}));
}

// primer* starts a table's cursor at its first record and siguiente* advances it. Once past the
// end, siguiente* keeps returning null until primer* restarts from record 0; an empty table gives
// null at once.
TEST(RegistrosBD, LosCursoresRecorrenCadaTablaUnaVezYLuegoNulo)
{
    CBaseDatosJuego bd;
    EXPECT_EQ(bd.primerPais(), nullptr);
    EXPECT_EQ(bd.siguientePais(), nullptr);
    for (int i = 0; i < 3; ++i)
        bd.nuevoEquipo()->setId(i);
    std::vector<int> vistos;
    for (CEquipoBD* e = bd.primerEquipo(); e; e = bd.siguienteEquipo())
        vistos.push_back(e->getId());
    EXPECT_EQ(vistos, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(bd.siguienteEquipo(), nullptr);
    EXPECT_EQ(bd.siguienteEquipo(), nullptr);
    ASSERT_NE(bd.primerEquipo(), nullptr);
    EXPECT_EQ(bd.primerEquipo()->getId(), 0);
}

// Lookup returns the first record in insertion order whose id matches, and each table is searched
// separately, so rider id 9 is not found as a country.
TEST(RegistrosBD, BuscarDevuelveElPrimeroDeUnIdRepetido)
{
    CBaseDatosJuego bd;
    bd.nuevoCorredor()->setId(4);
    CCorredorBD* primero = bd.nuevoCorredor();
    primero->setId(9);
    bd.nuevoCorredor()->setId(9);
    EXPECT_EQ(bd.buscarCorredor(9), primero);
    EXPECT_EQ(bd.buscarCorredor(5), nullptr);
    EXPECT_EQ(bd.buscarPais(9), nullptr);
}

// History lookup also returns the first match by year, and the cursor visits all three records,
// the duplicate year included.
TEST(RegistrosBD, HistorialDeUnCorredor)
{
    CCorredorBD c;
    c.nuevaTrayectoria()->anio = 2019;
    CTrayectoriaBD* primera2020 = c.nuevaTrayectoria();
    primera2020->anio = 2020;
    c.nuevaTrayectoria()->anio = 2020;
    EXPECT_EQ(c.buscarTrayectoria(2020), primera2020);
    EXPECT_EQ(c.buscarTrayectoria(2021), nullptr);
    int n = 0;
    for (CTrayectoriaBD* t = c.primeraTrayectoria(); t; t = c.siguienteTrayectoria())
        ++n;
    EXPECT_EQ(n, 3);
}

// Ids are kept in ascending order whatever the insertion order, and removing an id that is not
// present changes nothing.
TEST(RegistrosBD, ListasDeIdsDeUnEquipo)
{
    CEquipoBD e;
    for (int id : {30, 10, 20})
        e.agregarCorredor(id);
    int n = 0;
    const int* lista = e.getCorredores(&n);
    EXPECT_EQ(ids(lista, n), (std::vector<int>{10, 20, 30}));

    e.quitarCorredor(15);
    lista = e.getCorredores(&n);
    EXPECT_EQ(ids(lista, n), (std::vector<int>{10, 20, 30}));

    // Duplicates stay; removing takes one of them.
    e.agregarCorredor(20);
    e.quitarCorredor(20);
    e.quitarCorredor(10);
    lista = e.getCorredores(&n);
    EXPECT_EQ(ids(lista, n), (std::vector<int>{20, 30}));

    const int muchos[] = {7, 3, 7, -1};
    // Adds all four ids, keeping the duplicate 7 and the -1, and sorts them together with 5.
    e.agregarDirectores(muchos, 4);
    e.agregarDirector(5);
    lista = e.getDirectores(&n);
    EXPECT_EQ(ids(lista, n), (std::vector<int>{-1, 3, 5, 7, 7}));
    // The rider copy is the team's own, untouched by the directors' one.
    lista = e.getCorredores(&n);
    EXPECT_EQ(ids(lista, n), (std::vector<int>{20, 30}));
}

TEST(RegistrosBD, LimpiarYTraspasarVacianLasTablas)
{
    CBaseDatosJuego a, b;
    a.nuevoPais()->setId(1);
    b.nuevoPais()->setId(2);
    b.nuevoCorredor()->setId(3);
    // traspasarDe appends b's records after a's own, so country 2 lands at index 1, and it leaves
    // b's tables empty.
    a.traspasarDe(b);
    EXPECT_EQ(a.numPaises(), 2);
    EXPECT_EQ(a.paisEn(1)->getId(), 2);
    EXPECT_EQ(a.numCorredores(), 1);
    EXPECT_EQ(b.numPaises() + b.numCorredores(), 0);
    // limpiar empties all four tables, after which the country cursor has nothing to return.
    a.limpiar();
    EXPECT_EQ(a.numPaises() + a.numDirectores() + a.numCorredores() + a.numEquipos(), 0);
    EXPECT_EQ(a.primerPais(), nullptr);
}

} // namespace
