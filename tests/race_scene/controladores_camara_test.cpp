// The cameras' subjects over the straight course and a race the test lays out: a rider, a group (its smoothed
// length, the place inside it, the group followed by its id), a checkpoint, and the changes each asks for.
#include <gtest/gtest.h>

#include "camaras_prueba.h"
#include "race_scene/cameras/gestor_camaras.h"

namespace {

using namespace camaras_prueba;

class ControladoresTest : public ::testing::Test {
protected:
    void SetUp() override { entornoCamaras().carrera = &carrera; }
    void TearDown() override { CGestorCamaras::liberar(); }

    // A group of riders at these points of segment 0.
    void grupo(int id, std::vector<int> puntos, float velocidad = 0.0f)
    {
        CarreraFalsa::Grupo g;
        g.id = id;
        g.velocidad = velocidad;
        for (int p : puntos)
            g.miembros.push_back(carrera.agregar(0, p));
        carrera.grupos.push_back(g);
    }
    PosicionCarretera posicion(CControladorCamara& c, float avance = 0.0f, float lateral = 6.0f)
    {
        return c.getPosicion(ancla, angulos, avance, lateral);
    }

    CursoCamaras curso;
    CarreraFalsa carrera;
    CVector3D ancla, angulos;
};

TEST_F(ControladoresTest, ARiderIsFollowedUntilHeLeavesTheRace)
{
    const int n = carrera.agregar(0, 40, 3);
    carrera.ciclistas[std::size_t(n)].velocidad = 42.0f;
    CControladorCiclista c(n);
    const PosicionCarretera p = posicion(c);
    EXPECT_EQ(p.punto, 40);
    EXPECT_EQ(ancla, CVector3D(150, 0, 2000));
    EXPECT_FLOAT_EQ(c.getVelocidad(), 42.0f);
    int cambio = 0, valor = 0;
    EXPECT_FALSE(c.pedirCambio(cambio, valor));
    // Finished or out: the camera goes to the last checkpoint (index 3).
    carrera.ciclistas[std::size_t(n)].enCarrera = false;
    ASSERT_TRUE(c.pedirCambio(cambio, valor));
    EXPECT_EQ(cambio, kCambioMeta);
    EXPECT_EQ(valor, 3);
    // A number past the list is never read: the same change, the last place kept.
    CControladorCiclista fuera(5);
    ASSERT_TRUE(fuera.pedirCambio(cambio, valor));
    EXPECT_EQ(valor, 3);
    EXPECT_EQ(posicion(fuera).punto, 0);
    EXPECT_FLOAT_EQ(fuera.getVelocidad(), 0.0f);
}

// The length (front minus rear) is followed a fifth of the way once it differs by 8 points or more.
TEST_F(ControladoresTest, AGroupsLengthIsSmoothed)
{
    const struct {
        int largo;
        float longitud;
    } casos[] = {{7, 0.0f}, {10, 2.0f}, {100, 20.0f}};
    for (const auto& c : casos) {
        carrera = CarreraFalsa();
        grupo(100, {100 + c.largo, 100, 100 + c.largo / 2});
        CControladorGrupo g(0);
        posicion(g);
        EXPECT_FLOAT_EQ(g.getLongitudGrupo(), c.longitud) << c.largo;
    }
}

// From the rear rider: 3.7 points ahead is 3; a lateral place of 6.5 is halfway between rows 6 and 7; the place
// inside the group is kept within 0 .. its length.
TEST_F(ControladoresTest, TheAnchorStandsInsideTheGroupFromItsRear)
{
    grupo(100, {200, 100}, 38.0f);
    CControladorGrupo g(0);
    posicion(g); // length 20 after one step
    float avance = 3.7f, lateral = 6.5f;
    PosicionCarretera p = g.getPosicion(ancla, angulos, avance, lateral);
    EXPECT_EQ(p.punto, 103);
    EXPECT_EQ(p.carril, 6);
    EXPECT_FLOAT_EQ(p.fraccionCarril, 0.5f);
    EXPECT_EQ(ancla, CVector3D(325, 0, 5150));
    EXPECT_FLOAT_EQ(g.getVelocidad(), 38.0f);
    avance = 50.0f;
    p = g.getPosicion(ancla, angulos, avance, lateral);
    EXPECT_FLOAT_EQ(avance, 48.8f); // the length has moved on to 36, then 48.8, meanwhile
    EXPECT_EQ(p.punto, 148);
    avance = -3.0f;
    EXPECT_EQ(g.getPosicion(ancla, angulos, avance, lateral).punto, 100);
    EXPECT_FLOAT_EQ(avance, 0.0f);
}

TEST_F(ControladoresTest, AGroupIsFollowedByItsIdAndAnotherTakenWhenItIsGone)
{
    grupo(100, {100});
    grupo(200, {300, 310});
    // An index outside the list at construction is 0, and setValor ignores one.
    CControladorGrupo fuera(5);
    EXPECT_EQ(fuera.getValor(), 0);
    fuera.setValor(7);
    EXPECT_EQ(fuera.getValor(), 0);

    CControladorGrupo g(1);
    EXPECT_EQ(g.getNumGrupos(), 2);
    EXPECT_EQ(posicion(g).punto, 300);
    int cambio = 0, valor = 0;
    EXPECT_FALSE(g.pedirCambio(cambio, valor));
    // A new group in front shifts the list: the same group, now at index 2.
    CarreraFalsa::Grupo nuevo;
    nuevo.id = 300;
    nuevo.miembros = {0};
    carrera.grupos.insert(carrera.grupos.begin(), nuevo);
    EXPECT_EQ(posicion(g).punto, 300);
    EXPECT_EQ(g.getValor(), 2);
    EXPECT_FALSE(g.pedirCambio(cambio, valor));
    // Emptied: it stays where the group was and asks for the group now at its index.
    carrera.grupos[2].miembros.clear();
    EXPECT_EQ(posicion(g).punto, 300);
    ASSERT_TRUE(g.pedirCambio(cambio, valor));
    EXPECT_EQ(cambio, kCambioMismoTipo);
    EXPECT_EQ(valor, 2);
    // Merged away and the list shorter: the last group.
    carrera.grupos.pop_back();
    g.setValor(1);
    carrera.grupos.pop_back();
    ASSERT_TRUE(g.pedirCambio(cambio, valor));
    EXPECT_EQ(valor, 0);
    // No group at all: the last checkpoint.
    carrera.grupos.clear();
    ASSERT_TRUE(g.pedirCambio(cambio, valor));
    EXPECT_EQ(cambio, kCambioMeta);
    EXPECT_EQ(valor, 3);
}

// Through the manager: a group that merges away hands the camera to the group at its place.
TEST_F(ControladoresTest, TheManagerCarriesOutAGroupsChange)
{
    grupo(100, {100});
    grupo(200, {300});
    ASSERT_TRUE(CGestorCamaras::crear(
        script(".Cameras [ [ .ID 2 .OffsetPos [ 0 0 -800 ] .MaxVel 150 .FarClipping 400000 ] ]")));
    CGestorCamaras& g = *CGestorCamaras::getInstancia();
    g.setControlador(kControladorGrupo, 1);
    g.update(40, 16);
    EXPECT_FLOAT_EQ(g.getCamaraActual()->getObjetivo()->z, 15000.0f);
    carrera.grupos.pop_back();
    g.update(40, 16);
    g.update(40, 16);
    EXPECT_EQ(g.getSeguimiento(0)->getControlador()->getValor(), 0);
    EXPECT_FLOAT_EQ(g.getCamaraActual()->getObjetivo()->z, 5000.0f);
    carrera.grupos.clear();
    g.update(40, 16);
    EXPECT_EQ(g.getSeguimiento(0)->getControlador()->getTipo(), kControladorMeta);
    EXPECT_EQ(g.getSeguimiento(0)->getControlador()->getValor(), 3);
}

TEST_F(ControladoresTest, ACheckpointStandsStillOnRowSix)
{
    const struct {
        int valor;
        int segmento, punto;
    } casos[] = {{0, 0, 50}, {2, 0, 170}, {3, 1, 500}, {4, 1, 500}, {-1, 1, 500}};
    for (const auto& c : casos) {
        CControladorMeta m(c.valor);
        const PosicionCarretera p = posicion(m);
        EXPECT_EQ(p.segmento, c.segmento) << c.valor;
        EXPECT_EQ(p.punto, c.punto) << c.valor;
        EXPECT_EQ(p.carril, 6) << c.valor;
        EXPECT_EQ(ancla, CVector3D(300, 0, 50.0f * float(c.punto + 1000 * c.segmento))) << c.valor;
        EXPECT_FLOAT_EQ(m.getVelocidad(), 0.0f);
        int cambio = 0, valor = 0;
        EXPECT_FALSE(m.pedirCambio(cambio, valor));
    }
}

} // namespace
