// The riders' animated bodies: the model table (duplicates, failing records, truncated files), the keyframes
// (frames that fail inside, parts that must load, bounds over the frames), the model's load and its refusals, the
// blended draw (frames, loop, layout strides, levels) and the sharing of keyframes between riders.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/flujo.h"
#include "engine/modelo_animado3d.h"
#include "engine/sistema_grafico.h"
#include "objetos3d_prueba.h"
#include "tools/autor_3d.h"

namespace {

using objetos3d_prueba::Bytes;

CParteMalla nivelModelo(std::uint32_t primero, std::uint32_t n, std::vector<std::uint16_t> indices)
{
    CParteMalla p;
    p.primerVertice = primero;
    p.numVertices = n;
    p.fin = std::uint32_t(indices.size() / 3);
    p.indices = std::make_shared<std::vector<std::uint16_t>>(std::move(indices));
    return p;
}

CRecursoModelo3D recursoModelo(const char* nombre, std::vector<CParteMalla> niveles)
{
    CRecursoModelo3D r;
    r.setNombre(nombre);
    for (const CParteMalla& n : niveles)
        r.agregarLOD(n);
    return r;
}

std::string ficheroModelos(const std::vector<CRecursoModelo3D>& recursos)
{
    CFlujoBytes f;
    EXPECT_TRUE(guardarFicheroModelos(f, recursos));
    return f.bytes();
}

// A table file written by hand: the file's words, then each record as given.
std::string ficheroModelosCrudo(const std::vector<std::string>& registros)
{
    Bytes b;
    b.id(660698).u32(0).u32(std::uint32_t(registros.size()));
    for (const std::string& r : registros)
        b.bytes(r);
    return b.str();
}

std::string registroRecurso(const CRecursoModelo3D& r)
{
    CFlujoBytes f;
    EXPECT_TRUE(r.guardar(f));
    return f.bytes();
}

TEST(TablaRecursos3D, TheBytesOfARecordAndTheFileAreThoseTheReaderTakes)
{
    const CRecursoModelo3D r = recursoModelo("Cuerpo", {nivelModelo(0, 3, {0, 1, 2})});
    Bytes esperado;
    // Name with its NUL, the level count, then one part record: texture, range, first vertex, count, indices.
    Bytes parte;
    parte.u32(0).u32(0).u32(1).u32(0).u32(3).u16(3).u16(0).u16(1).u16(2);
    Bytes cuerpo;
    cuerpo.texto("Cuerpo").u32(1).id(4548114).u32(std::uint32_t(parte.size())).bytes(parte.str());
    esperado.id(1043164).u32(std::uint32_t(cuerpo.size())).bytes(cuerpo.str());
    EXPECT_EQ(registroRecurso(r), esperado.str());
    Bytes fichero;
    fichero.id(660698).u32(0).u32(1).bytes(esperado.str());
    EXPECT_EQ(ficheroModelos({r}), fichero.str());
}

TEST(TablaRecursos3D, DuplicatesFailingRecordsAndLoadsThatAdd)
{
    CTablaRecursos3D tabla;
    // The same name twice, in another case: the first record stays.
    CFlujoBytes dobles(ficheroModelos({recursoModelo("Cuerpo", {nivelModelo(0, 3, {0, 1, 2})}),
        recursoModelo("CUERPO", {nivelModelo(0, 3, {0, 1, 2}), nivelModelo(0, 3, {0, 2, 1})})}));
    EXPECT_TRUE(tabla.cargar(dobles));
    ASSERT_EQ(tabla.getNumRecursos(), 1);
    EXPECT_EQ(tabla.getRecurso(0)->getNumLODs(), 1);
    EXPECT_EQ(tabla.buscar("cuerpo"), 0);
    EXPECT_EQ(tabla.buscar("nadie"), -1);
    EXPECT_EQ(tabla.getRecurso(1), nullptr);

    // The second record's level has another class id: false, but the first and third are appended.
    std::string malo = registroRecurso(recursoModelo("B", {nivelModelo(0, 3, {0, 1, 2})}));
    const std::size_t idNivel = malo.size() - (8 + 4 + 22 + 6);
    ASSERT_EQ(std::uint8_t(malo[idNivel]), 4548114u & 0xFF);
    malo[idNivel] = 0x01;
    CFlujoBytes tres(ficheroModelosCrudo(
        {registroRecurso(recursoModelo("A", {})), malo, registroRecurso(recursoModelo("C", {}))}));
    EXPECT_FALSE(tabla.cargar(tres));
    EXPECT_EQ(tabla.getNumRecursos(), 3);
    EXPECT_EQ(tabla.buscar("a"), 1);
    EXPECT_EQ(tabla.buscar("b"), -1);
    EXPECT_EQ(tabla.buscar("c"), 2);

    // A record of another class id ends the load; those before it stay. A wrong file id reads nothing.
    std::string ajeno = registroRecurso(recursoModelo("E", {}));
    ajeno[0] = 0x02;
    CFlujoBytes cortado(ficheroModelosCrudo({registroRecurso(recursoModelo("D", {})), ajeno}));
    EXPECT_FALSE(tabla.cargar(cortado));
    EXPECT_EQ(tabla.getNumRecursos(), 4);
    std::string otroFichero = ficheroModelos({recursoModelo("F", {})});
    otroFichero[0] = 0x03;
    CFlujoBytes otro(otroFichero);
    EXPECT_FALSE(tabla.cargar(otro));
    EXPECT_EQ(tabla.getNumRecursos(), 4);

    // No records: true and nothing added.
    CFlujoBytes vacio(ficheroModelosCrudo({}));
    EXPECT_TRUE(tabla.cargar(vacio));
    EXPECT_EQ(tabla.getNumRecursos(), 4);
}

TEST(TablaRecursos3D, EveryTruncationAndAHugeCountFailWithoutHarm)
{
    const std::string entero = ficheroModelos({recursoModelo("A", {nivelModelo(0, 3, {0, 1, 2})}),
        recursoModelo("B", {nivelModelo(0, 3, {0, 1, 2}), nivelModelo(1, 2, {0, 1, 1})})});
    for (std::size_t n = 0; n < entero.size(); ++n) {
        CTablaRecursos3D tabla;
        CFlujoBytes f(entero.substr(0, n));
        EXPECT_FALSE(tabla.cargar(f)) << n;
        EXPECT_LE(tabla.getNumRecursos(), 1) << n;
    }
    std::string enorme = entero;
    enorme[16] = char(0xFF);
    enorme[17] = char(0xFF);
    enorme[18] = char(0xFF);
    enorme[19] = char(0x7F);
    CTablaRecursos3D tabla;
    CFlujoBytes f(enorme);
    EXPECT_FALSE(tabla.cargar(f));
    EXPECT_EQ(tabla.getNumRecursos(), 0);
}

// A mesh geometry whose bounds are set by hand.
struct GeometriaConLimites : CGeometriaMalla {
    GeometriaConLimites(const CVector3D& minimo, const CVector3D& maximo, const CVector3D& centro, float radio)
    {
        setVertices({minimo, maximo, maximo}, {{0, 0}, {0, 0}, {0, 0}}, {}, {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}});
        caja_.setMinMax(maximo, minimo);
        esfera_ = CEsfera(centro, radio);
        limitesValidos_ = true;
    }
};

TEST(AnimacionVertices, BoundsSpanEveryFrame)
{
    CAnimacionVertices a;
    a.agregarFotograma(GeometriaConLimites({0, 0, 0}, {1, 1, 1}, {0, 0, 0}, 1));
    a.agregarFotograma(GeometriaConLimites({3, -1, 0}, {5, 1, 2}, {4, 0, 0}, 2));
    CVector3D maximo, minimo;
    a.getCaja().getMinMax(maximo, minimo);
    EXPECT_EQ(minimo, CVector3D(0, -1, 0));
    EXPECT_EQ(maximo, CVector3D(5, 1, 2));
    // Centre halfway between (0,0,0) and (4,0,0); radius 2 to the old centre plus the larger radius 2.
    EXPECT_EQ(a.getEsfera().centro, CVector3D(2, 0, 0));
    EXPECT_FLOAT_EQ(a.getEsfera().radio, 4.0f);
}

// Frames of a body: a triangle (vertices 0-2, level 0) and a second part of one more triangle over vertices 3-5
// (level 1), each frame moved along x by 10 x its number.
std::unique_ptr<CMalla3D> fotograma(int k, bool normales, bool colores, int extra = 0)
{
    CAutorMalla m("cuerpo", normales ? CAutorMalla::Formato::Normales : CAutorMalla::Formato::Colores);
    const float x = 10.0f * float(k);
    const auto v = [&](float px, float py) {
        if (normales)
            return m.vertice({x + px, py, 0}, 0, 0, CVector3D(0, 0, -1));
        return m.vertice({x + px, py, 0}, 0, 0, CColorVertice{1, 0, 0});
    };
    m.parte(7);
    const int a = v(0, 0), b = v(0, 1), c = v(1, 0);
    m.triangulo(a, b, c);
    m.parte(8);
    const int d = v(0, 2), e = v(0, 3), f = v(1, 2);
    m.triangulo(d, e, f);
    for (int e = 0; e < extra; ++e)
        v(5, 5);
    auto malla = m.construir();
    if (malla != nullptr && normales && colores) {
        // Both arrays: colours added to the normals' geometry.
        const CGeometriaMalla& g = *malla->getGeometria();
        auto* h = new CGeometriaMalla();
        h->setVertices(*g.getPosiciones(), *g.getCoordenadas(), *g.getNormales(),
            std::vector<CColorVertice>(g.getNumVertices(), CColorVertice{0, 1, 0}));
        for (const CParteMalla& p : g.getPartes())
            h->agregarParte(p);
        malla->setGeometria(h);
    }
    return malla;
}

std::unique_ptr<CModeloAnimado3D> modeloAutor(
    const char* nombre, int frames, bool normales = false, bool colores = true, float fps = 10.0f)
{
    std::vector<std::unique_ptr<CMalla3D>> f;
    for (int k = 0; k < frames; ++k)
        f.push_back(fotograma(k, normales, colores));
    std::string error;
    auto m = crearModeloAnimadoAutor(nombre, fps, std::move(f), error);
    EXPECT_NE(m, nullptr) << error;
    return m;
}

std::string bytesModelo(const CModeloAnimado3D& m)
{
    CFlujoBytes f;
    EXPECT_TRUE(m.guardar(f));
    return f.bytes();
}

// The device on the recorder and a model table holding "Cuerpo" with the two levels of the frames above.
class ModeloAnimadoTest : public objetos3d_prueba::DispositivoGrabado {
protected:
    void SetUp() override
    {
        DispositivoGrabado::SetUp();
        liberarTablaRecursos3D();
        getTablaRecursos3D()->agregar(recursoModelo("Cuerpo", {nivelModelo(0, 3, {0, 1, 2}), nivelModelo(3, 3, {0, 1, 2})}));
    }
    void TearDown() override
    {
        liberarTablaRecursos3D();
        DispositivoGrabado::TearDown();
    }
    // Loads the model from its bytes (after the class id, as a geometry file's reader does).
    static bool cargar(CModeloAnimado3D& m, const std::string& bytes)
    {
        CFlujoBytes f(bytes);
        f.setPosicion(CPosicionFlujo(8));
        const bool bien = m.cargar(&f);
        EXPECT_EQ(f.getPosicion().valor(), (long long)bytes.size());
        return bien;
    }
    // Vertex v's position as the buffer holds it.
    static CVector3D posicionEnBuffer(int buffer, int v)
    {
        const auto* datos = static_cast<const unsigned char*>(bloquearBuffer(buffer, BLOQUEO_SOLO_LECTURA));
        const std::size_t paso = formatoBuffer(buffer) == BUFFER_VERTICE_NORMAL ? 32 : 24;
        CVector3D p;
        std::memcpy(&p, datos + paso * std::size_t(v), 12);
        desbloquearBuffer(buffer);
        return p;
    }
};

// The keyframes' record of a model, and the position of the n-th (0-based) occurrence of a class id in it.
std::string bytesFotogramas(CModeloAnimado3D& m)
{
    CFlujoBytes f;
    EXPECT_TRUE(m.getAnimacion()->guardar(f));
    return f.bytes();
}

std::size_t buscarId(const std::string& bytes, std::uint32_t id, int n)
{
    const std::string clave = Bytes().id(id).str();
    std::size_t p = bytes.find(clave);
    for (int i = 0; i < n && p != std::string::npos; ++i)
        p = bytes.find(clave, p + 1);
    return p;
}

TEST_F(ModeloAnimadoTest, AFrameFailingInsideStillCountsButEveryPartMustLoad)
{
    auto autor = modeloAutor("Cuerpo", 2);
    const std::string bien = bytesFotogramas(*autor);
    // The second frame's bounds record under another id: that frame's own load fails, the keyframes' does not.
    std::string frame = bien;
    const std::size_t limites = buscarId(frame, 633805, 1);
    ASSERT_NE(limites, std::string::npos);
    frame[limites] = 0x05;
    CAnimacionVertices a;
    CFlujoBytes f(frame);
    f.setPosicion(CPosicionFlujo(8));
    EXPECT_TRUE(a.cargar(&f));
    EXPECT_EQ(a.getNumFotogramas(), 2);
    EXPECT_EQ(a.getFotograma(0)->getNumVertices(), 6u);
    EXPECT_EQ(a.getFotograma(1)->getNumVertices(), 0u);
    EXPECT_EQ(f.getPosicion().valor(), (long long)frame.size());
    // A model of such frames is refused: they no longer hold as many vertices.
    CFlujoBytes modelo(bytesModelo(*autor));
    std::string conFrameMalo = modelo.bytes();
    conFrameMalo[buscarId(conFrameMalo, 633805, 1)] = 0x05;
    CModeloAnimado3D m;
    EXPECT_FALSE(cargar(m, conFrameMalo));
    // The keyframes' own part (after the frames' four) under another id: the load fails.
    std::string parte = bien;
    const std::size_t idParte = buscarId(parte, 4548114, 4);
    ASSERT_NE(idParte, std::string::npos);
    parte[idParte] = 0x05;
    CFlujoBytes g(parte);
    g.setPosicion(CPosicionFlujo(8));
    EXPECT_FALSE(a.cargar(&g));
    EXPECT_EQ(g.getPosicion().valor(), (long long)parte.size());
}

TEST_F(ModeloAnimadoTest, AModelLoadsJoinedToItsTableRecord)
{
    auto autor = modeloAutor("cuerpo", 3);
    CModeloAnimado3D m;
    ASSERT_TRUE(cargar(m, bytesModelo(*autor)));
    EXPECT_EQ(m.getRecurso(), 0);
    EXPECT_EQ(m.getNumLODs(), 2);
    EXPECT_GE(m.getBuffer(), 0);
    EXPECT_EQ(formatoBuffer(m.getBuffer()), BUFFER_VERTICE_COLOR);
    EXPECT_EQ(verticesBuffer(m.getBuffer()), 6);
    // The keyframes' texture index (the first part's material) and the parts dropped.
    EXPECT_EQ(m.getTextura(), 7);
    EXPECT_EQ(m.getAnimacion()->getNumPartes(), 0u);
    EXPECT_EQ(m.getAnimacion()->getNumFotogramas(), 3);
    // The box over the frames: x from 0 to 21.
    CVector3D maximo, minimo;
    m.getCaja()->getMinMax(maximo, minimo);
    EXPECT_EQ(minimo, CVector3D(0, 0, 0));
    EXPECT_EQ(maximo, CVector3D(21, 3, 0));
    // What was read writes back to the same frames.
    CModeloAnimado3D otra;
    ASSERT_TRUE(cargar(otra, bytesModelo(m)));
    EXPECT_EQ((*otra.getAnimacion()->getPosiciones(2))[4], CVector3D(20, 3, 0));
}

TEST_F(ModeloAnimadoTest, ModelsThatCannotBeDrawnAreRefused)
{
    struct Caso {
        const char* que;
        std::function<std::string()> bytes;
    };
    const std::vector<Caso> casos = {
        {"a name the table lacks", [] { return bytesModelo(*modeloAutor("Otro", 2)); }},
        {"fewer frames than track keys",
            [] {
                auto m = modeloAutor("Cuerpo", 2);
                m->setPista(crearPistaAutor(10.0f, std::vector<CClaveAutor>(3)));
                return bytesModelo(*m);
            }},
        {"frames of different vertex counts",
            [] {
                auto m = modeloAutor("Cuerpo", 2);
                auto* a = new CAnimacionVertices();
                a->setFotogramasPorSegundo(10);
                a->agregarFotograma(*fotograma(0, false, true)->getGeometria());
                a->agregarFotograma(*fotograma(1, false, true, 1)->getGeometria());
                m->setAnimacion(a);
                return bytesModelo(*m);
            }},
        {"a first frame of neither normals nor colours",
            [] {
                auto m = modeloAutor("Cuerpo", 1);
                const CGeometriaMalla& g = *m->getAnimacion()->getFotograma(0);
                CGeometriaMalla desnuda;
                desnuda.setVertices(*g.getPosiciones(), *g.getCoordenadas(), {}, {});
                for (const CParteMalla& p : g.getPartes())
                    desnuda.agregarParte(p);
                auto* a = new CAnimacionVertices();
                a->agregarFotograma(desnuda);
                m->setAnimacion(a);
                return bytesModelo(*m);
            }},
    };
    for (const Caso& c : casos) {
        CModeloAnimado3D m;
        EXPECT_FALSE(cargar(m, c.bytes())) << c.que;
    }
    // Levels of the table's model that reach past the frames' vertices.
    getTablaRecursos3D()->agregar(recursoModelo("Largo", {nivelModelo(0, 3, {0, 1, 2}), nivelModelo(4, 3, {0, 1, 2})}));
    CModeloAnimado3D m;
    EXPECT_FALSE(cargar(m, bytesModelo(*modeloAutor("Largo", 2))));
    EXPECT_TRUE(cargar(m, bytesModelo(*modeloAutor("Cuerpo", 2))));
}

TEST_F(ModeloAnimadoTest, TheDrawBlendsTheTwoFramesAroundTheTime)
{
    // Three frames at 10 frames a second: frame k from 100 k ms; x moves 10 a frame.
    struct Caso {
        bool bucle;
        std::uint32_t ms;
        int i, j;
        float x; // vertex 0's blended x
    };
    const Caso casos[] = {
        {true, 0, 0, 1, 0.0f},
        {true, 150, 1, 2, 15.0f},
        // Past the last frame: towards frame 0 when looping, held when not.
        {true, 250, 2, 0, 10.0f},
        {false, 250, 2, 2, 20.0f},
        // The time wraps over the frames.
        {true, 350, 0, 1, 5.0f},
    };
    for (const Caso& c : casos) {
        auto autor = modeloAutor("Cuerpo", 3);
        CModeloAnimado3D m;
        ASSERT_TRUE(cargar(m, bytesModelo(*autor)));
        // The file holds no loop flag: its owner sets it.
        m.setBucle(c.bucle);
        m.setTiempo(c.ms);
        int i = -1, j = -1;
        float u = -1;
        ASSERT_TRUE(m.getFotogramas(i, j, u));
        EXPECT_EQ(i, c.i) << c.ms;
        EXPECT_EQ(j, c.j) << c.ms;
        grabadora->vaciarRegistro();
        m.dibujarAnimado();
        EXPECT_FLOAT_EQ(posicionEnBuffer(m.getBuffer(), 0).x, c.x) << c.ms << (c.bucle ? " looping" : "");
        EXPECT_EQ(lineas("dibujarBuffer").size(), 1u);
    }
}

TEST_F(ModeloAnimadoTest, LevelsStridesAndBodiesWithoutColours)
{
    // Level 1 writes and draws vertices 3-5 only.
    auto autor = modeloAutor("Cuerpo", 2);
    CModeloAnimado3D m;
    ASSERT_TRUE(cargar(m, bytesModelo(*autor)));
    m.setLOD(1);
    m.setTiempo(50);
    grabadora->vaciarRegistro();
    m.dibujarAnimado();
    const std::vector<std::string> dibujos = lineas("dibujarBuffer");
    ASSERT_EQ(dibujos.size(), 1u);
    EXPECT_EQ(dibujos[0].substr(dibujos[0].size() - 6), " 3 3 3");
    EXPECT_FLOAT_EQ(posicionEnBuffer(m.getBuffer(), 3).x, 5.0f);
    EXPECT_FLOAT_EQ(posicionEnBuffer(m.getBuffer(), 0).x, 0.0f);
    // A level the model lacks draws nothing.
    m.setLOD(2);
    grabadora->vaciarRegistro();
    m.dibujarAnimado();
    EXPECT_TRUE(lineas("dibujarBuffer").empty());

    // Frames with normals and colours: the buffer holds 32-byte vertices; positions go there, normals stay.
    auto lit = modeloAutor("Cuerpo", 2, true, true);
    CModeloAnimado3D n;
    ASSERT_TRUE(cargar(n, bytesModelo(*lit)));
    ASSERT_EQ(formatoBuffer(n.getBuffer()), BUFFER_VERTICE_NORMAL);
    n.setTiempo(50);
    n.dibujarAnimado();
    for (int v = 0; v < 3; ++v) {
        const CVector3D p = posicionEnBuffer(n.getBuffer(), v);
        const CVector3D esperado = CVector3D(5, 0, 0) + (v == 1 ? CVector3D(0, 1, 0) : v == 2 ? CVector3D(1, 0, 0) : CVector3D());
        EXPECT_EQ(p, esperado) << v;
    }
    const auto* datos = static_cast<const VERTICE_NORMAL*>(bloquearBuffer(n.getBuffer(), BLOQUEO_SOLO_LECTURA));
    EXPECT_EQ(datos[1].nz, -1.0f);
    desbloquearBuffer(n.getBuffer());

    // Normals without colours: the model loads and draws nothing.
    auto gris = modeloAutor("Cuerpo", 2, true, false);
    CModeloAnimado3D g;
    ASSERT_TRUE(cargar(g, bytesModelo(*gris)));
    grabadora->vaciarRegistro();
    g.dibujarAnimado();
    EXPECT_TRUE(lineas("dibujarBuffer").empty());
}

TEST_F(ModeloAnimadoTest, RidersShareOneSetOfKeyframes)
{
    auto autor = modeloAutor("Cuerpo", 2);
    CModeloAnimado3D a;
    ASSERT_TRUE(cargar(a, bytesModelo(*autor)));
    a.setLOD(1);
    CModeloAnimado3D b;
    b = a;
    EXPECT_EQ(b.getAnimacion(), a.getAnimacion());
    EXPECT_EQ(a.getCuentaAnimacion(), 2);
    EXPECT_EQ(b.getBuffer(), a.getBuffer());
    EXPECT_EQ(b.getLOD(), 1);
    EXPECT_EQ(b.getTextura(), 7);
    // Sharing takes the buffer and keyframes only.
    CModeloAnimado3D c;
    c.compartirAnimacion(a);
    EXPECT_EQ(a.getCuentaAnimacion(), 3);
    EXPECT_EQ(c.getBuffer(), a.getBuffer());
    EXPECT_EQ(c.getRecurso(), -1);
    EXPECT_EQ(c.getLOD(), 0);
    // Released by one, kept by the others.
    b.liberarAnimacion();
    EXPECT_EQ(b.getAnimacion(), nullptr);
    EXPECT_EQ(b.getCuentaAnimacion(), 1);
    EXPECT_EQ(b.getBuffer(), -1);
    EXPECT_EQ(b.getTextura(), -1);
    EXPECT_EQ(a.getCuentaAnimacion(), 2);
    EXPECT_EQ(c.getAnimacion()->getNumFotogramas(), 2);
}

TEST_F(ModeloAnimadoTest, EveryTruncationOfAModelRecordFails)
{
    const std::string entero = bytesModelo(*modeloAutor("Cuerpo", 2));
    for (std::size_t n = 8; n < entero.size(); ++n) {
        CModeloAnimado3D m;
        CFlujoBytes f(entero.substr(0, n));
        f.setPosicion(CPosicionFlujo(8));
        EXPECT_FALSE(m.cargar(&f)) << n;
    }
}

TEST(SistemaGraficoRecursos3D, ReleasingTheEngineEmptiesTheModelTable)
{
    getTablaRecursos3D()->agregar(recursoModelo("Cuerpo", {}));
    ASSERT_EQ(getTablaRecursos3D()->getNumRecursos(), 1);
    liberarSistemaGrafico();
    EXPECT_EQ(getTablaRecursos3D()->getNumRecursos(), 0);
    liberarTablaRecursos3D();
}

} // namespace
