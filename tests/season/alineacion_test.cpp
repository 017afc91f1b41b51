// A race line-up: roles and validity, the filter of a stage result, the saved block; and the vowel rotation of
// modified names.
#include "season/alineacion.h"

#include "core/informe_error.h"
#include "season/rotacion_vocales.h"

#include "fichero_memoria.h"
#include "registros_prueba.h"
#include "script_texto.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Plantilla {
    explicit Plantilla(std::vector<int> roles)
    {
        for (std::size_t i = 0; i < roles.size(); ++i) {
            DatosCorredor d;
            d.rol = roles[i];
            propios.push_back(nuevoCorredor(static_cast<int>(i) + 1, d));
            punteros.push_back(propios.back().get());
        }
    }
    std::vector<std::unique_ptr<CCorredor>> propios;
    std::vector<CCorredor*> punteros;
};

std::vector<int> rolesDe(const CAlineacion& a)
{
    std::vector<int> v;
    for (int i = 0; i < a.numCorredores(); ++i)
        v.push_back(a.getRol(i));
    return v;
}

std::vector<int> idsDe(const CAlineacion& a)
{
    std::vector<int> v;
    for (const CCorredor* c : a.getCorredores())
        v.push_back(c->getId());
    return v;
}

TEST(Alineacion, TomaElRolDeCadaCorredor)
{
    Plantilla p({0, 1, 3, 4});
    p.punteros.insert(p.punteros.begin() + 1, nullptr);
    const CAlineacion a(7, p.punteros.data(), static_cast<int>(p.punteros.size()), nullptr);
    EXPECT_EQ(a.getIdEquipo(), 7);
    EXPECT_EQ(a.getIdCarrera(), -1);
    EXPECT_EQ(idsDe(a), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(rolesDe(a), (std::vector<int>{0, 1, 3, 4}));
}

TEST(Alineacion, Validez)
{
    const struct {
        std::vector<int> roles;
        bool valida;
    } casos[] = {
        {{0, 1, 1, 1}, true},
        {{0, 0, 1}, false},
        {{1, 2, 2}, false},
        {{0, 3, 4, 5, 2, 2, 1, 1, 1}, true},
        {{0, 3, 3}, false},
        {{0, 4, 4}, false},
        {{0, 5, 5}, false},
        {{0}, true},
        {{}, false},
    };
    for (const auto& c : casos) {
        Plantilla p(c.roles);
        const CAlineacion a(1, p.punteros.data(), static_cast<int>(c.roles.size()), nullptr);
        EXPECT_EQ(a.esValida(), c.valida) << ::testing::PrintToString(c.roles);
    }
}

TEST(Alineacion, CambiarUnRol)
{
    Plantilla p({1, 1, 1});
    CAlineacion a(1, p.punteros.data(), 3, nullptr);
    a.setRol(2, 0);
    a.setRol(9, 0); // nobody
    CRegistroErrores errores;
    a.setRol(3, 6); // no such role
    a.setRol(3, -1);
    EXPECT_EQ(rolesDe(a), (std::vector<int>{1, 0, 1}));
    EXPECT_TRUE(a.esValida());
    EXPECT_TRUE(errores.contiene("ROL ABSURDO"));
}

// Six riders whose own roles make no valid line-up (three climbers, a leader who is not the best):
//   1 all 60, own role climber          2 climbing 80, climber      3 sprint 85, sprinter
//   4 flat 75, climber                  5 time trial 80, free       6 sprint 70, leader
// All-rounder's value (stage race): (3 climbing + 2 flat + time trial) x 2 + consistency + sprint: 1 840, 2 960,
// 3 865, 4 900, 5 880, 6 850. Sprint + flat (flat one-day race): 1 120, 2 120, 3 145, 4 135, 5 120, 6 130.
TEST(Alineacion, RepartirRolesSegunLaCarrera)
{
    std::vector<std::unique_ptr<CCorredor>> propios;
    std::vector<CCorredor*> punteros;
    const auto agregar = [&](int rol, int DatosCorredor::*campo, int valor) {
        DatosCorredor d;
        d.rol = rol;
        if (campo)
            d.*campo = valor;
        propios.push_back(nuevoCorredor(static_cast<int>(propios.size()) + 1, d));
        punteros.push_back(propios.back().get());
    };
    agregar(4, nullptr, 0);
    agregar(4, &DatosCorredor::subida, 80);
    agregar(3, &DatosCorredor::sprint, 85);
    agregar(4, &DatosCorredor::llano, 75);
    agregar(2, &DatosCorredor::crono, 80);
    agregar(0, &DatosCorredor::sprint, 70);

    const auto carrera = [](const std::string& tipos) {
        std::string etapas;
        for (const char t : tipos)
            etapas += std::string("[ .TIPO ") + (t == 'L' ? "LLAN" : t == 'M' ? "MONT" : t == 'C' ? "CRNO" : "FREE") +
                      " .ORIGEN A .DESTINO B ] ";
        return std::make_unique<CCarrera>(
            scriptDeTexto(".CARRERA [ .ID 3 .CLASE 8 .FECHA_INICIO [ 1 3 2002 ] .ETAPAS [ " + etapas + "] ]"), nullptr);
    };
    const struct {
        const char* caso;
        std::string etapas;
        int corredores;
        std::vector<int> roles;
    } casos[] = {
        // Leader 2 (960); sprinter 3; the best climber left is 1 (all 60, first in order);
        // the best flat rider left is 4; 5 keeps riding free, 6 rides for the others.
        {"stage race", "LLMC", 6, {4, 0, 3, 5, 2, 1}},
        // Leader 3 (145); the sprinter is then 6 (70), the climber 2, the flat rider 4.
        {"flat one-day race", "L", 6, {1, 4, 0, 5, 2, 3}},
        {"mountain one-day race", "M", 6, {4, 0, 3, 5, 2, 1}},
        // Leader 5 (time trial 80); nobody is left to ride free.
        {"time-trial one-day race", "C", 6, {1, 4, 3, 5, 0, 1}},
        // Two riders: a leader (2) and a sprinter only.
        {"two riders", "LLMC", 2, {3, 0}},
        {"one rider", "M", 1, {0}},
    };
    for (const auto& c : casos) {
        const std::unique_ptr<CCarrera> r = carrera(c.etapas);
        CAlineacion a(1, punteros.data(), c.corredores, r.get());
        EXPECT_FALSE(c.corredores == 6 && a.esValida()) << c.caso << ": the riders' own roles";
        a.repartirRoles();
        EXPECT_EQ(rolesDe(a), c.roles) << c.caso;
        EXPECT_TRUE(a.esValida()) << c.caso;
    }
}

TEST(Alineacion, FiltrarQuitaALosRetiradosYTomaSusRoles)
{
    Plantilla p({0, 1, 1, 1, 2});
    CAlineacion a(1, p.punteros.data(), 5, nullptr);
    ResultadoCorredores resultado;
    resultado.retirados = {1, 4};
    resultado.roles = {{2, 0}, {3, 7}}; // 7 is no role: rider 3 keeps his
    a.filtrar(resultado);
    EXPECT_EQ(idsDe(a), (std::vector<int>{2, 3, 5}));
    EXPECT_EQ(rolesDe(a), (std::vector<int>{0, 1, 1}));

    resultado.retirados = {2, 3, 5};
    a.filtrar(resultado);
    EXPECT_EQ(a.numCorredores(), 0);
    EXPECT_FALSE(a.esValida());
}

TEST(Alineacion, BloqueGuardado)
{
    ListaCarreras carreras;
    carreras.push_back(std::make_unique<CCarrera>(scriptDeTexto(".CARRERA [ .ID 12 ]"), nullptr));
    Plantilla p({0, 1, 1, 1, 1, 1, 2, 3, 4});
    CAlineacion a(5, p.punteros.data(), 9, carreras[0].get());
    a.setRol(9, 5);
    CFicheroMemoria f;
    ASSERT_TRUE(a.guardar(f));
    EXPECT_EQ(f.datos.size(), 4u + 4 + 36 + 36);

    CFicheroMemoria g(f.datos);
    std::unique_ptr<CAlineacion> leida;
    ASSERT_TRUE(CAlineacion::cargar(g, 5, p.punteros, carreras, leida));
    ASSERT_NE(leida, nullptr);
    EXPECT_EQ(leida->getCarrera(), carreras[0].get());
    EXPECT_EQ(leida->getIdEquipo(), 5);
    EXPECT_EQ(idsDe(*leida), idsDe(a));
    EXPECT_EQ(rolesDe(*leida), rolesDe(a));

    // Riders the team does not have are dropped with their roles.
    CRegistroErrores errores;
    CFicheroMemoria h(f.datos);
    const std::vector<CCorredor*> algunos = {p.punteros[8], p.punteros[0]};
    ASSERT_TRUE(CAlineacion::cargar(h, 5, algunos, carreras, leida));
    EXPECT_EQ(idsDe(*leida), (std::vector<int>{1, 9}));
    EXPECT_EQ(rolesDe(*leida), (std::vector<int>{0, 5}));
    EXPECT_TRUE(errores.contiene("CORREDOR 2 DESCONOCIDO"));

    // A race the career does not have: the block is read and dropped.
    ListaCarreras otras;
    CFicheroMemoria k(f.datos);
    ASSERT_TRUE(CAlineacion::cargar(k, 5, p.punteros, otras, leida));
    EXPECT_EQ(leida, nullptr);
    EXPECT_EQ(k.posicion, f.datos.size());
    EXPECT_TRUE(errores.contiene("CARRERA DESCONOCIDA 12"));

    // Short blocks, negative counts and roles outside 0..5 read nothing.
    for (std::size_t n = 0; n < f.datos.size(); ++n) {
        CFicheroMemoria corto(f.datos.substr(0, n));
        EXPECT_FALSE(CAlineacion::cargar(corto, 5, p.punteros, carreras, leida)) << n;
    }
    for (const auto& [pos, valor] : {std::pair<std::size_t, char>{4, '\xff'}, {44, 6}}) {
        std::string b = f.datos;
        b[pos] = valor;
        if (pos == 4)
            b[7] = '\xff';
        CFicheroMemoria m(b);
        EXPECT_FALSE(CAlineacion::cargar(m, 5, p.punteros, carreras, leida)) << pos;
    }
}

TEST(RotacionVocales, CadaVocalPasaALaSiguiente)
{
    const struct {
        std::string de, a;
    } casos[] = {
        {"Ana", "Ene"}, // A -> E, a -> e
        {"aeiou AEIOU", "eioua EIOUA"},
        {"Xyz 123", "Xyz 123"},
        {"\xE4\xEB\xEF\xF6\xFC", "\xEB\xEF\xF6\xFC\xE4"},       // Latin-1 with diaeresis
        {"J\xFCrgen M\xFCller", "J\xE4rgin M\xE4llir"},
        {"\xE1\xE9\xED\xF3\xFA\xC1\xC4\xD6\xDC", "\xE1\xE9\xED\xF3\xFA\xC1\xC4\xD6\xDC"}, // acute accents and capitals stay
        {"", ""},
    };
    for (const auto& c : casos) {
        std::string t = c.de;
        rotarVocales(t.data());
        EXPECT_EQ(t, c.a) << c.de;
    }
    rotarVocales(nullptr);
}

} // namespace
