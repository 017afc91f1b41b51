// The default 3D courses: every stage of the default season has its course in the install folder, which loads,
// holds together, follows its stage and has its ground closed from piece to piece; the generator gives the same bytes
// on every run; a small stage laid out by hand; a climb's grounds where they meet flat ones; stages whose route events
// cannot make a course.
#include "tools/generador_recorridos.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

#include "carpeta_temporal.h"
#include "instalacion_prueba.h"
#include "core/flujo.h"
#include "core/sistema_ficheros.h"
#include "fichero_memoria.h"
#include "race_ai/spine/tipos_carrera.h"
#include "race_scene/course/catalogo_piezas.h"
#include "race_scene/course/comprobar_recorrido.h"
#include "race_scene/scenery/recursos_motor.h"
#include "season/carrera.h"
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
            const std::vector<std::string> suelo = comprobarSuelo(r, recursos);
            EXPECT_TRUE(suelo.empty()) << suelo.front();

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

// The ground of piece k under the world point (x, z), as the game places its meshes: the lowest of its main mesh's
// and terrain parts' triangles there (the road's paint lies on the asphalt); false where none lies.
bool alturaSuelo(const CRecorrido3D& r, const CRecursosMotor& recursos, int k, float x, float z, float& y)
{
    const CPiezaRecorrido& p = r.getTerreno(k);
    // Into the piece's frame: the road grid's turn undone.
    const float co = std::cos(p.getAngulo()), si = std::sin(p.getAngulo());
    const float dx = x - p.getOrigen().x, dz = z - p.getOrigen().z;
    const double lx = dx * co - dz * si, lz = dx * si + dz * co;
    std::vector<MallaPieza> mallas = p.getTerrenos();
    mallas.push_back(p.getMallaPrincipal());
    bool hay = false;
    for (const MallaPieza& m : mallas) {
        const CGeometriaMalla& g = *recursos.getGeometria(m.geometria).getMalla(m.malla)->getGeometria();
        const std::vector<CVector3D>& v = *g.getPosiciones();
        for (const CParteMalla& parte : g.getPartes())
            for (std::size_t i = 0; i + 2 < parte.indices->size(); i += 3) {
                const CVector3D& a = v[parte.primerVertice + (*parte.indices)[i]];
                const CVector3D& b = v[parte.primerVertice + (*parte.indices)[i + 1]];
                const CVector3D& c = v[parte.primerVertice + (*parte.indices)[i + 2]];
                const double den = double(b.z - c.z) * (a.x - c.x) + double(c.x - b.x) * (a.z - c.z);
                if (std::fabs(den) < 1e-6)
                    continue;
                const double l0 = (double(b.z - c.z) * (lx - c.x) + double(c.x - b.x) * (lz - c.z)) / den;
                const double l1 = (double(c.z - a.z) * (lx - c.x) + double(a.x - c.x) * (lz - c.z)) / den;
                if (l0 < -1e-5 || l1 < -1e-5 || l0 + l1 > 1.0 + 1e-5)
                    continue;
                const float h = float(l0 * a.y + l1 * b.y + (1.0 - l0 - l1) * c.y) + p.getOrigen().y;
                y = hay ? std::min(y, h) : h;
                hay = true;
            }
    }
    return hay;
}

// A folder the generator wrote, as the game reads an install folder.
void montarCarpeta(const CarpetaTemporal& carpeta)
{
    CSistemaFicheros::activar();
    CSistemaFicheros::agregarRaiz("/", "/");
    for (const char* sub : {"scripts/", "gfx/"})
        CSistemaFicheros::agregarRaiz((carpeta.ruta() + sub).c_str(), sub);
}

// One race of one stage: 1 km flat at 100 m, a climb of 67 m over 1.2 km, flat to the finish at 3 km.
ListaCarreras carrerasDeSubida()
{
    CFicheroMemoria guion(R"(
        .CARRERA [ .ID 90 .NOMBRE "Prueba" .IDPAIS 1 .CLASE 1 .MAX_EQUIPO 9 .FECHA_INICIO [ 1 3 2025 ]
          .ETAPAS [
            [ .TIPO LLAN .SIMULADOR "gfx/recorridos/prueba_subida.bin" .ORIGEN "Llano" .DESTINO "Alto"
              .TRAMOS [
                [ .NOMBRE "Llano" .EVENTO NULL .KILOMETRO [ 0.0 1.0 ] .ALTURA [ 100 100 ] ]
                [ .NOMBRE "Alto" .EVENTO PRT3 .KILOMETRO [ 1.0 2.2 ] .ALTURA [ 100 167 ] ]
                [ .NOMBRE "Meta" .EVENTO MFIN .KILOMETRO [ 2.2 3.0 ] .ALTURA [ 167 167 ] ]
              ]
            ]
          ]
        ]
    )");
    ListaCarreras carreras;
    carreras.push_back(std::make_unique<CCarrera>(leerScript(&guion), nullptr));
    return carreras;
}

// A flat stage that climbs 67 m over 1.2 km (5.6 %: straights rising 7 steps of 1.6 m, each with a 50-m rock slope
// on one side and a 15-m bank on the other) between two flat stretches (flat ground on both sides), laid out,
// written and read back as the build does. Where two pieces meet, their grounds reach the same heights all along the
// side they share: where a climbing straight meets a flat one, the road's (3 units under it) at the cell's far
// corners; between two climbing straights, the rock's and the bank's. The rock still rises 50 m in the climb's
// middle.
TEST(GeneradorRecorridos, LosSuelosDeDosPiezasSeEncuentranEnElLadoQueComparten)
{
    const ListaCarreras carreras = carrerasDeSubida();
    CarpetaTemporal carpeta;
    ResumenRecorridos resumen;
    std::string error;
    // The build's own reading back of the course, the ground's check among its checks.
    EXPECT_TRUE(generarRecorridos(carreras, carpeta.ruta(), resumen, error)) << error;

    montarCarpeta(carpeta);
    CRecursosMotor recursos;
    CRecorrido3D r;
    ASSERT_TRUE(r.cargar((carpeta.ruta() + "gfx/recorridos/prueba_subida.bin").c_str(), true, recursos))
        << r.getError();
    ASSERT_EQ(r.getNumTerrenos(), 23) << "one row of straights: 4.6 km of road";

    // Each straight's rise over its 200 m, in steps of 1.6 m, and the road's height at its end.
    const auto subida = [&](int k) {
        const CPiezaRecorrido& p = r.getTerreno(k);
        const int n = p.getRejilla().columnas;
        return int(std::lround((p.puntoRejilla(6, n - 1).y - p.puntoRejilla(6, 0).y) / 160.0f));
    };
    const auto alturasEnLado = [&](int k, int lado, float w) {
        // Piece k's and piece k + 1's ground at w along the side they share (w = 0 on the road's middle), each
        // read 1 unit inside its own cell; lado picks the side of the road (-1, 1).
        const CPiezaRecorrido& a = r.getTerreno(k);
        const CVector3D fin = a.puntoRejilla(6, a.getRejilla().columnas - 1);
        const int dx = r.getTerreno(k + 1).getRejillaX() - a.getRejillaX();
        const int dz = r.getTerreno(k + 1).getRejillaY() - a.getRejillaY();
        const float x = fin.x + float(dz) * w * float(lado), z = fin.z + float(dx) * w * float(lado);
        std::pair<float, float> y{0.0f, 0.0f};
        EXPECT_TRUE(alturaSuelo(r, recursos, k, x - float(dx), z - float(dz), y.first)) << k << " " << w;
        EXPECT_TRUE(alturaSuelo(r, recursos, k + 1, x + float(dx), z + float(dz), y.second)) << k << " " << w;
        return std::make_pair(fin.y, y);
    };

    std::vector<int> subidas; // the straights of 7 steps
    int encuentros = 0;
    for (int k = 0; k + 1 < r.getNumTerrenos(); ++k) {
        SCOPED_TRACE("pieces " + std::to_string(k) + " and " + std::to_string(k + 1) + ", rising " +
            std::to_string(subida(k)) + " and " + std::to_string(subida(k + 1)) + " steps");
        if (subida(k) == 7)
            subidas.push_back(k);
        // Across the side: from the verge's edge (7 m from the middle) to the cell's corner, every 10 m.
        for (const float w : {700.0f, 1700.0f, 2700.0f, 3700.0f, 4700.0f, 5700.0f, 6700.0f, 7700.0f, 8700.0f,
                 9700.0f, 9999.0f})
            for (const int lado : {-1, 1}) {
                const auto [carretera, y] = alturasEnLado(k, lado, w);
                EXPECT_NEAR(y.first, y.second, 2.0f) << w * float(lado) << " units across";
                if (w == 9999.0f && (subida(k) == 0) != (subida(k + 1) == 0)) {
                    ++encuentros;
                    EXPECT_NEAR(y.first, carretera - 3.0f, 2.0f) << "a climbing straight meets a flat one";
                    EXPECT_NEAR(y.second, carretera - 3.0f, 2.0f) << "a climbing straight meets a flat one";
                }
            }
        if (subida(k) == 7 && subida(k + 1) == 7) {
            const auto [carretera, a] = alturasEnLado(k, -1, 9999.0f);
            const float b = alturasEnLado(k, 1, 9999.0f).second.first;
            EXPECT_NEAR(std::max(a.first, b) - carretera, 5000.0f - 3.0f, 2.0f) << "the rock";
            EXPECT_NEAR(std::min(a.first, b) - carretera, 1500.0f - 3.0f, 2.0f) << "the bank";
        }
    }
    ASSERT_GE(subidas.size(), 5u) << "a climb of 67 m is six straights of 7 steps at most";
    EXPECT_EQ(encuentros, 4) << "the climb's two ends, either side of the road";

    // Halfway along the climb's middle straight the rock rises 50 m at the cell's side, the bank 15 m (the row runs
    // along x).
    const int k = subidas[subidas.size() / 2];
    const CPiezaRecorrido& p = r.getTerreno(k);
    const CVector3D centro = p.puntoRejilla(6, p.getRejilla().columnas / 2);
    float a = 0.0f, b = 0.0f;
    ASSERT_TRUE(alturaSuelo(r, recursos, k, centro.x, centro.z + 9999.0f, a));
    ASSERT_TRUE(alturaSuelo(r, recursos, k, centro.x, centro.z - 9999.0f, b));
    EXPECT_NEAR(std::max(a, b) - centro.y, 5000.0f - 3.0f, 2.0f);
    EXPECT_NEAR(std::min(a, b) - centro.y, 1500.0f - 3.0f, 2.0f);
    r.liberar(recursos);
    CSistemaFicheros::cerrarTodo();
}

// A piece's mesh as loaded, its positions and each part's triangles, to be changed and put back.
struct MallaEditable {
    std::vector<CVector3D> posiciones;
    std::vector<std::vector<std::uint16_t>> indices; // each part's, counting from its first vertex
    std::vector<std::uint32_t> primero;              // each part's first vertex
};

// Rebuilds a loaded mesh with a change in place of the file's: every piece that places it sees the change.
void cambiarMalla(
    const CRecursosMotor& recursos, const MallaPieza& pieza, const std::function<void(MallaEditable&)>& cambiar)
{
    const CPtrContado<CMalla3D> malla = recursos.getGeometria(pieza.geometria).getMalla(pieza.malla);
    const CGeometriaMalla& g = *malla->getGeometria();
    MallaEditable m{*g.getPosiciones(), {}, {}};
    for (const CParteMalla& parte : g.getPartes()) {
        m.indices.push_back(*parte.indices);
        m.primero.push_back(parte.primerVertice);
    }
    cambiar(m);
    auto* nueva = new CGeometriaMalla();
    nueva->setVertices(m.posiciones, g.getCoordenadas() ? *g.getCoordenadas() : std::vector<CCoordTextura>(),
        g.getNormales() ? *g.getNormales() : std::vector<CVector3D>(),
        g.getColores() ? *g.getColores() : std::vector<CColorVertice>());
    for (std::size_t i = 0; i < g.getNumPartes(); ++i) {
        CParteMalla parte = g.getParte(i);
        parte.indices = std::make_shared<const std::vector<std::uint16_t>>(m.indices[i]);
        nueva->agregarParte(parte);
    }
    malla->setGeometria(nueva);
}

// The ground's check on the hand-laid climb's course with one fault planted at a time, as a course written by hand
// or by a faulty generator could have it: each is found and said; a seam or a step a little under what the check
// allows passes.
TEST(GeneradorRecorridos, ElSueloRechazaCosturasAbiertasYObjetosFueraDeSuSuelo)
{
    const ListaCarreras carreras = carrerasDeSubida();
    CarpetaTemporal carpeta;
    ResumenRecorridos resumen;
    std::string error;
    ASSERT_TRUE(generarRecorridos(carreras, carpeta.ruta(), resumen, error)) << error;
    RecorridoFichero plan;
    ASSERT_TRUE(planificarRecorrido(*carreras.front()->getEtapa(0), plan, error)) << error;
    ASSERT_EQ(plan.piezas.size(), 23u);
    // An object beside the road on the first flat straights (the row runs along x: across it is z).
    int pieza = -1, objeto = -1;
    for (int k = 4; k < 8 && objeto < 0; ++k)
        for (std::size_t o = 0; o < plan.piezas[std::size_t(k)].objetos.size() && objeto < 0; ++o)
            if (std::fabs(plan.piezas[std::size_t(k)].objetos[o].posicion.z) > 1500.0f) {
                pieza = k;
                objeto = int(o);
            }
    ASSERT_GE(objeto, 0);

    const struct {
        const char* que;
        std::function<void(RecorridoFichero&)> plantar;
        const char* fallo; // empty: the course passes
    } casos[] = {
        {"the course as laid", [](RecorridoFichero&) {}, ""},
        // Piece 10 climbs 7 steps with rock on one side: its ground, laid on a flat straight, rises from where the
        // flat piece before it ends.
        {"a flat straight on a climbing straight's ground",
            [](RecorridoFichero& r) {
                r.piezas[5].partes[0].id = r.piezas[10].partes[0].id;
                r.piezas[5].partes[1].id = r.piezas[10].partes[1].id;
            },
            "piece 4 and piece 5: their grounds are "},
        {"an object lifted 5 m",
            [&](RecorridoFichero& r) { r.piezas[std::size_t(pieza)].objetos[std::size_t(objeto)].posicion.y += 500.0f; },
            " stands 500 units over the ground"},
        {"an object sunk 5 m",
            [&](RecorridoFichero& r) { r.piezas[std::size_t(pieza)].objetos[std::size_t(objeto)].posicion.y -= 500.0f; },
            " stands 500 units under the ground"},
        {"an object moved a cell along the road",
            [&](RecorridoFichero& r) {
                r.piezas[std::size_t(pieza)].objetos[std::size_t(objeto)].posicion.x += 20000.0f;
            },
            "an object stands outside the piece's cell"},
    };
    const std::string ruta = carpeta.ruta() + "gfx/recorridos/prueba_subida.bin";
    // The course written, loaded as the game loads it, its meshes changed as loaded, and its ground checked.
    const auto comprobar = [&](const RecorridoFichero& r, const std::function<void(const CRecorrido3D&,
                                                               const CRecursosMotor&)>& cambiarMallas) {
        CFlujoBytes f;
        escribirRecorridoBinario(f, r);
        EXPECT_TRUE(guardarFicheroEntero(ruta, f.bytes()));
        montarCarpeta(carpeta);
        CRecursosMotor recursos;
        CRecorrido3D recorrido;
        std::vector<std::string> fallos;
        if (!recorrido.cargar(ruta.c_str(), true, recursos))
            fallos.push_back("the course does not load: " + recorrido.getError());
        else if (cambiarMallas)
            cambiarMallas(recorrido, recursos);
        if (fallos.empty())
            fallos = comprobarSuelo(recorrido, recursos);
        recorrido.liberar(recursos);
        CSistemaFicheros::cerrarTodo();
        return fallos;
    };
    // Each fault is named, among what else it brings (a climbing ground beside a flat road steps from its verges
    // too).
    const auto nombrado = [](const std::vector<std::string>& fallos, const char* fallo) {
        std::string todos;
        for (const std::string& f : fallos)
            todos += f + "\n";
        return ::testing::AssertionResult(todos.find(fallo) != std::string::npos) << todos;
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        RecorridoFichero r = plan;
        c.plantar(r);
        const std::vector<std::string> fallos = comprobar(r, nullptr);
        if (*c.fallo == 0) {
            EXPECT_TRUE(fallos.empty()) << fallos.front();
            continue;
        }
        EXPECT_TRUE(nombrado(fallos, c.fallo));
    }

    // Faults in a piece's meshes (piece 5, a flat straight whose meshes pieces 0 to 7 share; piece 8 starts the
    // climb), planted in them as loaded.
    const auto bordeAsfalto = [](MallaEditable& m, float bajar) {
        // The verges' part: its vertices on the asphalt's edge, 3 m from the road's middle (x across it).
        std::set<std::uint32_t> bajados;
        for (std::uint16_t i : m.indices[2])
            if (std::fabs(std::fabs(m.posiciones[m.primero[2] + i].x) - 300.0f) < 0.5f &&
                bajados.insert(m.primero[2] + i).second)
                m.posiciones[m.primero[2] + i].y -= bajar;
    };
    const auto alzar = [](float dy) {
        return [dy](MallaEditable& m) {
            for (CVector3D& v : m.posiciones)
                v.y += dy;
        };
    };
    enum class Mallas { Principal, Terreno, Todas };
    const struct {
        const char* que;
        Mallas donde; // the road's main mesh, its first terrain part or all its meshes
        std::function<void(MallaEditable&)> plantar;
        const char* fallo; // empty: the course passes
    } enMallas[] = {
        {"the flat straights' grounds raised 3 units", Mallas::Todas, alzar(3.0f),
            "piece 7 and piece 8: their grounds are 3 units apart where they meet"},
        {"the flat straights' grounds raised 1.5 units, within what grounds may part", Mallas::Todas, alzar(1.5f),
            ""},
        // The triangle furthest inside the cell: the ground around it lies over none.
        {"a triangle taken out of a terrain part", Mallas::Terreno,
            [](MallaEditable& m) {
                std::size_t mejor = 0;
                float dentro = -1.0f;
                for (std::size_t t = 0; t + 2 < m.indices[0].size(); t += 3) {
                    CVector3D c;
                    for (std::size_t k = 0; k < 3; ++k)
                        c = c + m.posiciones[m.primero[0] + m.indices[0][t + k]] * (1.0f / 3.0f);
                    const float d = 10000.0f - std::max(std::fabs(c.x), std::fabs(c.z));
                    if (d > dentro) {
                        dentro = d;
                        mejor = t;
                    }
                }
                const auto desde = m.indices[0].begin() + std::ptrdiff_t(mejor);
                m.indices[0].erase(desde, desde + 3);
            },
            ": its ground has holes ("},
        // The asphalt's edge standing 3 units over its verges with nothing between: the slit seen black from low
        // beside the road.
        {"the verges 3 units under the asphalt's edge", Mallas::Principal,
            [&](MallaEditable& m) { bordeAsfalto(m, 3.0f); },
            ": its ground steps up to 3 units from one face to the next with nothing between"},
        {"the verges 1.5 units under the asphalt's edge, within what faces may part", Mallas::Principal,
            [&](MallaEditable& m) { bordeAsfalto(m, 1.5f); }, ""},
        {"a verge's triangle turned over", Mallas::Principal,
            [](MallaEditable& m) { std::swap(m.indices[2][1], m.indices[2][2]); },
            ": 1 of its ground's triangles face down"},
    };
    for (const auto& c : enMallas) {
        SCOPED_TRACE(c.que);
        const std::vector<std::string> fallos =
            comprobar(plan, [&](const CRecorrido3D& recorrido, const CRecursosMotor& recursos) {
                const CPiezaRecorrido& p = recorrido.getTerreno(5);
                if (c.donde != Mallas::Terreno)
                    cambiarMalla(recursos, p.getMallaPrincipal(), c.plantar);
                for (std::size_t t = 0; t < p.getTerrenos().size() && c.donde != Mallas::Principal; ++t)
                    if (c.donde == Mallas::Todas || t == 0)
                        cambiarMalla(recursos, p.getTerrenos()[t], c.plantar);
            });
        if (*c.fallo == 0) {
            EXPECT_TRUE(fallos.empty()) << fallos.front();
            continue;
        }
        EXPECT_TRUE(nombrado(fallos, c.fallo));
    }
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
