// The default 3D courses: every stage of the default season has its course in the install folder, which loads,
// holds together and follows its stage; the generator gives the same bytes on every run; a small stage laid out by
// hand; stages whose route events cannot make a course.
#include "tools/generador_recorridos.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "carpeta_temporal.h"
#include "instalacion_prueba.h"
#include "core/sistema_ficheros.h"
#include "fichero_memoria.h"
#include "race_ai/spine/tipos_carrera.h"
#include "race_scene/course/catalogo_piezas.h"
#include "race_scene/course/comprobar_recorrido.h"
#include "race_scene/scenery/recursos_motor.h"
#include "season/etapa.h"

namespace prueba_recorridos {

using instalacion_prueba::kInstalacion;
using instalacion_prueba::montarInstalacion;

class RecorridosDefecto : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        montarInstalacion();
        ASSERT_TRUE(cargarCarreras(kRutaCarreras, nullptr, carreras_));
        ASSERT_FALSE(carreras_.empty());
    }
    static void TearDownTestSuite()
    {
        carreras_.clear();
        CSistemaFicheros::cerrarTodo();
    }
    void SetUp() override { montarInstalacion(); }
    void TearDown() override { CSistemaFicheros::cerrarTodo(); }

    static ListaCarreras carreras_;
};
ListaCarreras RecorridosDefecto::carreras_;

// The checkpoint a route event gives at its end; 0 for a stretch of road.
int metaEsperada(int evento)
{
    const int metas[] = {NULO, PUERTO_CATEGORIA_ESPECIAL, PUERTO_DE_PRIMERA, PUERTO_DE_SEGUNDA, PUERTO_DE_TERCERA,
        PUERTO_DE_CUARTA, SPRINT_ESPECIAL, LLEGADA};
    return metas[evento];
}

bool deEvento(int tipo)
{
    return tipo == LLEGADA || (tipo >= SPRINT_ESPECIAL && tipo <= PUERTO_DE_CUARTA);
}

TEST_F(RecorridosDefecto, CadaEtapaTieneUnRecorridoQueCargaYSigueSusEventos)
{
    int etapas = 0;
    for (const auto& c : carreras_)
        for (int i = 0; i < c->numEtapas(); ++i) {
            const CEtapa& e = *c->getEtapa(i);
            SCOPED_TRACE(std::string(c->getNombre()) + ", stage " + std::to_string(i + 1));
            ++etapas;
            const std::string ruta = kInstalacion + e.textoSimulador();
            ASSERT_FALSE(e.textoSimulador().empty());
            ASSERT_TRUE(std::filesystem::exists(ruta)) << ruta;

            CRecursosMotor recursos;
            CRecorrido3D r;
            ASSERT_TRUE(r.cargar(ruta.c_str(), true, recursos)) << r.getError();
            EXPECT_TRUE(r.tieneCielo());
            const std::vector<std::string> fallos = comprobarRecorrido(r);
            EXPECT_TRUE(fallos.empty()) << fallos.front();
            const std::vector<std::string> contra = comprobarContraEtapa(r, e);
            EXPECT_TRUE(contra.empty()) << contra.front();

            // The route events' checkpoints in their order, each at its event's end, from the start checkpoint.
            const std::vector<MetaRecorrido>& metas = r.getMetas();
            ASSERT_GE(metas.size(), 2u);
            EXPECT_EQ(metas.front().tipo, SALIDA);
            const int salida = metas.front().puntoGlobal;
            std::vector<std::pair<int, double>> esperadas, halladas; // kind, metre
            for (int k = 0; k < e.numTramos(); ++k)
                if (metaEsperada(e.getTramo(k)->getTipo()) != NULO)
                    esperadas.push_back({metaEsperada(e.getTramo(k)->getTipo()), e.getTramo(k)->getFin()});
            for (const MetaRecorrido& m : metas)
                if (deEvento(m.tipo))
                    halladas.push_back({m.tipo, (m.puntoGlobal - salida) / 2.0});
            ASSERT_EQ(halladas.size(), esperadas.size());
            for (std::size_t k = 0; k < esperadas.size(); ++k) {
                EXPECT_EQ(halladas[k].first, esperadas[k].first) << "checkpoint " << k;
                EXPECT_NEAR(halladas[k].second, esperadas[k].second, 50.0) << "checkpoint " << k;
            }
            EXPECT_EQ(metas.back().tipo, LLEGADA);
            // Start to finish as long as the stage, road before and after.
            EXPECT_NEAR((metas.back().puntoGlobal - salida) / 2.0, e.getLongitud(), 0.005 * e.getLongitud());
            EXPECT_GE(salida, 1000);
            EXPECT_GE(r.getNumPuntos() - metas.back().puntoGlobal, 2000);
            // The road at each event's end within 8 m of the height the event gives there.
            for (int k = 0; k < e.numTramos(); ++k) {
                int fin = 0;
                e.getTramo(k)->getAlturas(nullptr, &fin);
                int punto = salida + 2 * e.getTramo(k)->getFin();
                int s = 0;
                while (s + 1 < r.getNumSegmentos() && punto >= r.getSegmento(s)->numPuntos) {
                    punto -= r.getSegmento(s)->numPuntos;
                    ++s;
                }
                CVector3D p;
                ASSERT_TRUE(r.getPosicionPunto({6, std::min(punto, r.getSegmento(s)->numPuntos - 1), s}, p));
                EXPECT_NEAR(p.y / 100.0, fin, 8.0) << "end of event " << k;
            }
            // The gantry stands over the finish.
            const CPiezaRecorrido& meta = r.getTerreno(metas.back().terreno);
            EXPECT_FALSE(meta.getObjetos().empty());
            const int segmentos = r.getNumSegmentos();
            const std::size_t numMetas = metas.size();
            r.liberar(recursos);

            // Without objects: the same road and checkpoints, no object on any piece (each race's first stage:
            // the reading skips objects alike in every course).
            if (i > 0)
                continue;
            CRecursosMotor sin;
            CRecorrido3D s;
            ASSERT_TRUE(s.cargar(ruta.c_str(), false, sin)) << s.getError();
            EXPECT_EQ(s.getNumSegmentos(), segmentos);
            EXPECT_EQ(s.getMetas().size(), numMetas);
            for (int t = 0; t < s.getNumTerrenos(); ++t)
                EXPECT_TRUE(s.getTerreno(t).getObjetos().empty());
            s.liberar(sin);
        }
    EXPECT_EQ(etapas, 118);
}

// An object's kind as the catalogue names it, without the gradient of the whole-straight ones ("ROCAS_S05").
std::string claseObjetoCatalogo(const CCatalogoPiezas& catalogo, int id)
{
    std::string n = catalogo.getNombreGeoObjeto(id);
    n = n.substr(0, n.find('.'));
    for (char& c : n)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return n.substr(0, n.find("_S"));
}

// Each course is dressed as its stage: no two open on the same scenery; the race's furniture at its checkpoints
// (an arch at the start and one at the finish, a banner at the 5 and 1 km marks, 500 m out, every intermediate
// sprint and every climb's top, crowds along the last kilometre); houses at every intermediate sprint; a mountain
// stage's country of conifers, a flat stage's of fields and poplars.
TEST_F(RecorridosDefecto, CadaEtapaSeVisteComoSuRecorrido)
{
    CCatalogoPiezas catalogo;
    ASSERT_TRUE(catalogo.cargar((kInstalacion + "scripts/piezas/piezas.bin").c_str(),
        (kInstalacion + "scripts/piezas/publicidad.sb").c_str()))
        << catalogo.error();
    std::map<std::string, std::string> salidas; // the first kilometre's scenery -> the stage
    int montana = 0, llano = 0;
    for (const auto& c : carreras_)
        for (int i = 0; i < c->numEtapas(); ++i) {
            const CEtapa& e = *c->getEtapa(i);
            const std::string etapa = std::string(c->getNombre()) + ", stage " + std::to_string(i + 1);
            SCOPED_TRACE(etapa);
            RecorridoFichero r;
            std::string error;
            ASSERT_TRUE(planificarRecorrido(e, r, error)) << error;
            std::map<std::string, int> cuantos;
            for (const auto& pieza : r.piezas)
                for (const auto& o : pieza.objetos)
                    ++cuantos[claseObjetoCatalogo(catalogo, o.id)];

            // The start's pieces and what stands on them.
            std::string escena;
            const int salida = r.metas.front().terreno;
            for (int k = salida; k < salida + 5 && k < int(r.piezas.size()); ++k)
                for (const auto& o : r.piezas[std::size_t(k)].objetos)
                    escena += std::to_string(o.id) + "@" + std::to_string(std::lround(o.posicion.x)) + "," +
                        std::to_string(std::lround(o.posicion.z)) + ";";
            const auto [igual, nueva] = salidas.emplace(escena, etapa);
            EXPECT_TRUE(nueva) << "opens on the same scenery as " << igual->second;

            // Banners: at the 5 and 1 km marks, 500 m out, every sprint and every climb.
            int pancartas = 1;
            for (const auto& m : r.metas)
                pancartas += m.tipo == KILOMETROS_5 || m.tipo == KILOMETRO_1 || m.tipo == SPRINT_ESPECIAL ||
                    (m.tipo >= PUERTO_CATEGORIA_ESPECIAL && m.tipo <= PUERTO_DE_CUARTA);
            EXPECT_EQ(cuantos["SALIDA"], 1);
            EXPECT_EQ(cuantos["METAFINAL"], 1);
            EXPECT_EQ(cuantos["PANCARTA"], pancartas);
            EXPECT_GE(cuantos["PUBLICO"], 2 * 15) << "crowds along both sides of the last kilometre";

            // A village around every intermediate sprint's line.
            for (const auto& m : r.metas) {
                if (m.tipo != SPRINT_ESPECIAL)
                    continue;
                int casas = 0;
                for (int k = std::max(0, m.terreno - 2); k <= m.terreno + 2 && k < int(r.piezas.size()); ++k)
                    for (const auto& o : r.piezas[std::size_t(k)].objetos) {
                        const std::string n = claseObjetoCatalogo(catalogo, o.id);
                        casas += n == "CASAS" || n == "IGLESIA" || n == "EDIFICIO";
                    }
                EXPECT_GE(casas, 6) << "houses at the sprint on piece " << m.terreno;
            }

            const int coniferas = cuantos["PINAR"] + cuantos["CONIFERA"];
            const int campos = cuantos["ALAMOS"] + cuantos["TRIGAL"] + cuantos["ARADO"];
            if (e.getTipo() == int(TipoEtapa::MONTANA)) {
                ++montana;
                EXPECT_GT(coniferas, 2 * campos) << coniferas << " conifers, " << campos << " fields and poplars";
                EXPECT_GT(cuantos["ROCAS"], 0);
            } else if (e.getTipo() == int(TipoEtapa::LLANO)) {
                ++llano;
                EXPECT_GT(campos, 2 * coniferas) << coniferas << " conifers, " << campos << " fields and poplars";
            }
        }
    EXPECT_GT(montana, 10);
    EXPECT_GT(llano, 10);
}

// Every file of a folder, by its path inside it.
std::map<std::string, std::string> ficheros(const std::filesystem::path& carpeta)
{
    std::map<std::string, std::string> f;
    for (const auto& e : std::filesystem::recursive_directory_iterator(carpeta))
        if (e.is_regular_file()) {
            std::ifstream in(e.path(), std::ios::binary);
            f[std::filesystem::relative(e.path(), carpeta).string()] =
                std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
    return f;
}

// The build's run wrote the install folder: a second run, in another process, writes the same bytes.
TEST_F(RecorridosDefecto, DosEjecucionesDanLosMismosBytesQueLaInstalacion)
{
    CarpetaTemporal a;
    ResumenRecorridos ra;
    std::string error;
    ASSERT_TRUE(generarRecorridos(carreras_, a.ruta(), ra, error, false)) << error;
    EXPECT_EQ(ra.recorridos, 118);
    const auto fa = ficheros(a.ruta());
    EXPECT_GT(fa.size(), 118u);
    for (const auto& [nombre, bytes] : fa) {
        std::ifstream in(kInstalacion + nombre, std::ios::binary);
        ASSERT_TRUE(in.good()) << nombre << " missing from the install folder";
        EXPECT_TRUE(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()) == bytes)
            << nombre << " differs from the install folder's";
    }
    for (const char* textura : {"asfalto.tga", "arcen.tga", "hierba.tga", "roca.tga", "anuncio1.tga"})
        for (const char* tam : {"grandes", "medianas", "pequenas"})
            EXPECT_TRUE(fa.count(std::string("gfx/texturas/") + tam + "/" + textura)) << tam << "/" << textura;
}

CEtapa etapaDeTexto(const std::string& texto)
{
    CFicheroMemoria f(texto);
    return CEtapa(leerScript(&f));
}

TEST(GeneradorRecorridos, UnaEtapaCortaLlanaTrazadaAMano)
{
    // 3 km at 100 m: a sprint ending at 2.9 km, the finish at 3 km.
    const CEtapa e = etapaDeTexto(R"(
        .TIPO LLAN .ORIGEN "Aldea" .DESTINO "Villa"
        .TRAMOS [
            [ .NOMBRE "Aldea" .EVENTO NULL .KILOMETRO [ 0.0 2.8 ] .ALTURA [ 100 100 ] ]
            [ .NOMBRE "Puente" .EVENTO MVOL .KILOMETRO [ 2.8 2.9 ] .ALTURA [ 100 100 ] ]
            [ .NOMBRE "Villa" .EVENTO MFIN .KILOMETRO [ 2.9 3.0 ] .ALTURA [ 100 100 ] ]
        ]
    )");
    RecorridoFichero r;
    std::string error;
    ASSERT_TRUE(planificarRecorrido(e, r, error)) << error;
    // Straights of 401 points sharing their ends: the start three pieces (600 m) in, at course point 1203; the
    // finish 6000 points on, at 7203 (piece 17, point 386); at least 2001 points after it: 23 pieces (9223 points).
    ASSERT_EQ(r.piezas.size(), 23u);
    for (const RecorridoFichero::Pieza& p : r.piezas) {
        EXPECT_EQ(p.carretera, r.piezas[0].carretera) << "one flat straight kind";
        EXPECT_EQ(p.z, r.piezas[0].z) << "one row";
        EXPECT_EQ(p.invertida, 0) << p.altura << " " << p.carretera << " " << p.angulo;
    }
    EXPECT_FLOAT_EQ(r.orientacion, 90.0f);
    const struct {
        int tipo, terreno, punto;
    } metas[] = {{SALIDA, 3, 0}, {KILOMETRO_1, 12, 391}, {SPRINT_ESPECIAL, 17, 186}, {LLEGADA, 17, 386}};
    ASSERT_EQ(r.metas.size(), std::size(metas));
    for (std::size_t k = 0; k < std::size(metas); ++k) {
        EXPECT_EQ(r.metas[k].tipo, metas[k].tipo) << k;
        EXPECT_EQ(r.metas[k].terreno, metas[k].terreno) << k;
        EXPECT_EQ(r.metas[k].punto, metas[k].punto) << k;
    }
    // 100 m is 62.5 steps of 1.6 m: a piece stands at height step 12 (96 m) with the road 3 or 2 steps above.
    EXPECT_EQ(r.piezas[0].altura, 12);
}

TEST(GeneradorRecorridos, RechazaEventosQueNoCubrenLaEtapaOSinLlegada)
{
    const struct {
        const char* que;
        const char* tramos;
        const char* error;
    } casos[] = {
        {"a gap", R"([ .NOMBRE "A" .EVENTO NULL .KILOMETRO [ 0 10 ] .ALTURA [ 100 100 ] ]
                     [ .NOMBRE "B" .EVENTO MFIN .KILOMETRO [ 11 12 ] .ALTURA [ 100 100 ] ])",
            "does not start where"},
        {"no finish", R"([ .NOMBRE "A" .EVENTO NULL .KILOMETRO [ 0 10 ] .ALTURA [ 100 100 ] ]
                         [ .NOMBRE "B" .EVENTO MVOL .KILOMETRO [ 10 12 ] .ALTURA [ 100 100 ] ])",
            "finish"},
        {"not from the start", R"([ .NOMBRE "A" .EVENTO MFIN .KILOMETRO [ 5 10 ] .ALTURA [ 100 100 ] ])",
            "does not start where"},
        {"no events", "", "no route events"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        const CEtapa e = etapaDeTexto(std::string(".TIPO LLAN .TRAMOS [ ") + c.tramos + " ]");
        RecorridoFichero r;
        std::string error;
        EXPECT_FALSE(planificarRecorrido(e, r, error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

} // namespace
