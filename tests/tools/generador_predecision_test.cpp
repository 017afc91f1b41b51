// The default decision table's generator on a small league: teams race one race at a time with nine of their own
// riders, the big races take the strongest teams, and the file reads back through the career's reader.
#include "tools/generador_predecision.h"

#include "core/script.h"
#include "season/base_datos_juego.h"
#include "season/registros_bd.h"

#include "fichero_memoria.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

CNodoScript nodoScript(const std::string& texto)
{
    CFicheroMemoria f(texto);
    return leerScript(&f);
}

// A race of that id, class, first day of March and number of one-day stages.
std::unique_ptr<CCarrera> carrera(int id, int clase, int dia, int etapas)
{
    std::string texto = ".CARRERA [ .ID " + std::to_string(id) + " .CLASE " + std::to_string(clase) +
                        " .FECHA_INICIO [ " + std::to_string(dia) + " 3 2025 ] .ETAPAS [";
    for (int i = 0; i < etapas; ++i)
        texto += " [ .TIPO LLAN ]";
    return std::make_unique<CCarrera>(nodoScript(texto + " ] ]"), nullptr);
}

// Teams 1..n of the given sizes; team k's riders are rated 40 + 5 k, so the last team is the strongest.
void liga(CBaseDatosJuego& bd, const std::vector<int>& plantillas)
{
    int id = 0;
    for (std::size_t k = 0; k < plantillas.size(); ++k) {
        CEquipoBD* e = bd.nuevoEquipo();
        e->setId(static_cast<int>(k) + 1);
        for (int i = 0; i < plantillas[k]; ++i) {
            CCorredorBD* c = bd.nuevoCorredor();
            c->setId(++id);
            const int v = 40 + 5 * static_cast<int>(k) + i % 3;
            c->setSubida(v);
            c->setLlano(v);
            c->setSprint(v);
            c->setCrono(v);
            c->setDescenso(v);
            e->agregarCorredor(id);
        }
    }
}

TEST(GeneradorPredecision, CadaEquipoCorreUnaCarreraALaVezConNueveDeLosSuyos)
{
    CBaseDatosJuego bd;
    // The third team cannot field a line-up and gets no block.
    liga(bd, {12, 10, 8, 14});
    ListaCarreras carreras;
    carreras.push_back(carrera(7, 8, 10, 5));  // 10 to 14 March
    carreras.push_back(carrera(8, 8, 12, 3));  // 12 to 14 March: overlaps race 7
    carreras.push_back(carrera(9, 10, 20, 1)); // a World Cup classic
    carreras.push_back(carrera(5, 1, 1, 0));   // no stages: nobody enters
    const std::vector<BloquePredecision> bloques = generarPredecision(bd, carreras);

    ASSERT_EQ(bloques.size(), 3u);
    std::set<int> equipos;
    for (const BloquePredecision& b : bloques) {
        SCOPED_TRACE("team " + std::to_string(b.idEquipo));
        equipos.insert(b.idEquipo);
        CEquipoBD* e = bd.buscarEquipo(b.idEquipo);
        ASSERT_NE(e, nullptr);
        int n = 0;
        const int* propios = e->getCorredores(&n);
        const std::set<int> suyos(propios, propios + n);
        std::set<int> ids;
        for (const CPredecision::Entrada& entrada : b.entradas) {
            ids.insert(entrada[0]);
            const std::set<int> alineados(entrada.begin() + 1, entrada.end());
            EXPECT_EQ(alineados.size(), 9u);
            for (int r : alineados)
                EXPECT_TRUE(suyos.count(r)) << "rider " << r;
        }
        EXPECT_FALSE(ids.count(7) && ids.count(8)) << "two races at once";
        EXPECT_FALSE(ids.count(5));
        // Three teams, fields of 10 and 16: every team rides the classic and one of the two March races.
        EXPECT_TRUE(ids.count(9));
        EXPECT_EQ(b.entradas.size(), 2u);
    }
    EXPECT_EQ(equipos, (std::set<int>{1, 2, 4}));
}

TEST(GeneradorPredecision, ElFicheroSeLeeConElLectorDeLaCarrera)
{
    CBaseDatosJuego bd;
    liga(bd, {9, 9});
    ListaCarreras carreras;
    carreras.push_back(carrera(3, 10, 2, 1));
    carreras.push_back(carrera(4, 7, 5, 2));
    const std::vector<BloquePredecision> bloques = generarPredecision(bd, carreras);

    CFicheroMemoria f(componerPredecision(bloques));
    CPredecision tabla;
    ASSERT_TRUE(tabla.leer(f));
    ASSERT_EQ(tabla.numBloques(), 2);
    for (const BloquePredecision& b : bloques) {
        ASSERT_EQ(tabla.numEntradas(b.idEquipo), static_cast<int>(b.entradas.size()));
        for (std::size_t i = 0; i < b.entradas.size(); ++i)
            EXPECT_EQ(*tabla.getEntrada(b.idEquipo, static_cast<int>(i)), b.entradas[i]);
    }
    // A team of exactly nine rides each race with all of them.
    EXPECT_EQ(tabla.numEntradas(1), 2);
}

} // namespace
