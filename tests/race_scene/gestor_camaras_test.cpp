// The camera manager: loading the cameras script, stepping by the time factor, the automatic hand-over between
// tracking cameras and the return, manual selection, new subjects, the segment file and the camera keys and mouse.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "camaras_prueba.h"
#include "core/informe_error.h"
#include "engine/dispositivo_entrada.h"
#include "platform/mensajes.h"
#include "race_scene/cameras/gestor_camaras.h"

namespace {

using namespace camaras_prueba;

// A tracking camera looking level along the road from 800 behind its target, and a fixed camera.
const char* const kSeguimiento = "[ .ID 2 .OffsetPos [ 0 0 -800 ] .OffsetTarget [ 0 100 0 ] .Aceleracion 36 "
                                 ".MaxVel 150 .LeftSlope 4 .RightSlope 4 .MinStrafe [ -60 -30 0 ] .MaxStrafe [ 60 30 0 ] "
                                 ".Link 0 .FarClipping 400000 ]";
const char* const kFija = "[ .ID 1 .OffsetPos [ 0 500 0 ] .OffsetTarget [ 0 0 1000 ] ]";

std::string camaras(const std::vector<std::string>& elementos, const std::string& resto = "")
{
    std::string s = ".Cameras [ ";
    for (const std::string& e : elementos)
        s += e + " ";
    return s + "] " + resto;
}

class GestorCamarasTest : public ::testing::Test {
protected:
    void TearDown() override { CGestorCamaras::liberar(); }
    CGestorCamaras& crear(const std::string& texto)
    {
        CGestorCamaras::liberar();
        EXPECT_TRUE(CGestorCamaras::crear(script(texto)));
        return *CGestorCamaras::getInstancia();
    }
    // The camera's subject replaced by one the test moves.
    static SujetoFalso* sujeto(CGestorCamaras& g, int camara)
    {
        auto s = std::make_unique<SujetoFalso>();
        SujetoFalso* p = s.get();
        g.getSeguimiento(camara)->setControlador(std::move(s));
        return p;
    }
};

TEST_F(GestorCamarasTest, CamerasOfKindsOneAndTwoAreBuiltAndTheDefaultOneIsCurrent)
{
    CGestorCamaras& g = crear(camaras({kSeguimiento, "[ .ID 5 ]", kFija, "[ .Name x ]", kSeguimiento},
        ".DefaultCamera 2"));
    ASSERT_EQ(g.getNumCamaras(), 3);
    EXPECT_EQ(g.getCamara(0)->getTipo(), kCamaraSeguimiento);
    EXPECT_EQ(g.getCamara(1)->getTipo(), kCamaraFija);
    EXPECT_EQ(g.getCamara(2)->getTipo(), kCamaraSeguimiento);
    EXPECT_EQ(g.getActual(), 2);
    EXPECT_EQ(g.getAnterior(), -1);
    EXPECT_EQ(g.getCamaraActual(), g.getCamara(2));
    // A second manager is refused and the first kept.
    EXPECT_FALSE(CGestorCamaras::crear(script(camaras({kFija}))));
    EXPECT_EQ(CGestorCamaras::getInstancia(), &g);

    for (const char* inicial : {"", ".DefaultCamera -1", ".DefaultCamera 3"})
        EXPECT_EQ(crear(camaras({kSeguimiento, kFija, kSeguimiento}, inicial)).getActual(), 0) << inicial;

    // No camera: nothing is current and nothing happens.
    CGestorCamaras& vacio = crear(camaras({}, ".DefaultCamera 0"));
    EXPECT_EQ(vacio.getActual(), -1);
    EXPECT_EQ(vacio.getCamaraActual(), nullptr);
    vacio.update(40, 1);
    vacio.moverConRaton(false, true, 5, 5);
    vacio.setControlador(kControladorMeta, 1);
    EXPECT_FALSE(vacio.siguienteCamara());
    EXPECT_FALSE(vacio.seleccionarCamara(0));

    // An empty script is refused.
    CGestorCamaras::liberar();
    EXPECT_FALSE(CGestorCamaras::crear(script("")));
    CGestorCamaras::liberar();
    CGestorCamaras::liberar();
    EXPECT_EQ(CGestorCamaras::getInstancia(), nullptr);
}

// Factor 0 and 1 step once, 15 steps fifteen times one step each, 16 once with sixteen steps (a snap).
TEST_F(GestorCamarasTest, TheCurrentCameraIsSteppedByTheTimeFactor)
{
    const struct {
        int factor, llamadas;
        bool salto;
    } casos[] = {{0, 1, false}, {1, 1, false}, {15, 15, false}, {16, 1, true}, {32, 1, true}};
    for (const auto& c : casos) {
        CGestorCamaras& g = crear(camaras({kSeguimiento}));
        SujetoFalso* s = sujeto(g, 0);
        s->ancla = CVector3D(0, 0, 100000);
        g.update(10, c.factor);
        EXPECT_EQ(s->llamadas, c.llamadas) << c.factor;
        EXPECT_EQ(s->preguntas, 1) << c.factor;
        EXPECT_EQ(g.getCamaraActual()->getObjetivo()->z == 100000.0f, c.salto) << c.factor;
    }
}

// Segment by segment, which tracking camera sees it (the fixed camera 1 never takes part): the current camera
// hands over to the next valid one, the one it left is remembered, and it takes over again as soon as it can; where
// no camera is valid the current one stays. The subject travels with the camera.
TEST_F(GestorCamarasTest, TrackingCamerasHandOverAlongTheRoadAndReturn)
{
    CGestorCamaras& g = crear(camaras({kSeguimiento, kFija, kSeguimiento, kSeguimiento}));
    g.getSeguimiento(0)->setMascaras({0xFFFF, 0x1FFE, 0x1FFE, 0xFFFF, 0x1FFE, 0x1FFE});
    g.getSeguimiento(2)->setMascaras({0xFFFF, 0xFFFF, 0x1FFE, 0xFFFF, 0x1FFE, 0xFFFF});
    g.getSeguimiento(3)->setMascaras({0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0x1FFE, 0x1FFE});
    SujetoFalso* s = sujeto(g, 0);
    const struct {
        int segmento, actual, anterior;
    } pasos[] = {{0, 0, -1}, {1, 2, 0}, {2, 3, 0}, {3, 0, -1}, {4, 0, -1}, {5, 2, 0}, {1, 2, 0}, {0, 0, -1}};
    for (const auto& p : pasos) {
        s->posicion.segmento = p.segmento;
        g.update(40, 1);
        EXPECT_EQ(g.getActual(), p.actual) << p.segmento;
        EXPECT_EQ(g.getAnterior(), p.anterior) << p.segmento;
        EXPECT_EQ(g.getSeguimiento(g.getActual())->getControlador(), s) << p.segmento;
    }
}

TEST_F(GestorCamarasTest, ManualSelectionRefusesTheCurrentAndCamerasBlindAtTheSegment)
{
    CGestorCamaras& g = crear(camaras({kSeguimiento, kSeguimiento, kSeguimiento, kFija}));
    g.getSeguimiento(0)->setMascaras({0xFFFF, 0x1FFE});
    g.getSeguimiento(1)->setMascaras({0xFFFF, 0x1FFE});
    SujetoFalso* s = sujeto(g, 0);
    s->posicion.segmento = 1;
    g.update(40, 1); // 0 is blind at segment 1: camera 2 takes over, 0 is remembered
    ASSERT_EQ(g.getActual(), 2);
    ASSERT_EQ(g.getAnterior(), 0);
    for (int i : {-1, 4, 2})
        EXPECT_FALSE(g.seleccionarCamara(i)) << i;
    EXPECT_EQ(g.getAnterior(), 0);
    EXPECT_FALSE(g.seleccionarCamara(1)); // blind there: refused, and nothing is remembered any more
    EXPECT_EQ(g.getAnterior(), -1);
    EXPECT_EQ(g.getActual(), 2);
    // Previous: 1 is refused, 0 too, so the search wraps to the fixed camera 3.
    g.getCamaraActual()->setPosicion(CVector3D(1, 2, 3));
    EXPECT_TRUE(g.anteriorCamara());
    EXPECT_EQ(g.getActual(), 3);
    EXPECT_EQ(g.getCamaraActual()->getPosicion(), CVector3D(1, 2, 3)); // where the last one stood
    // From a fixed camera any tracking camera is taken.
    EXPECT_TRUE(g.siguienteCamara());
    EXPECT_EQ(g.getActual(), 0);

    CGestorCamaras& una = crear(camaras({kSeguimiento}));
    EXPECT_FALSE(una.siguienteCamara());
    EXPECT_FALSE(una.anteriorCamara());
}

// Previous and next go round the list each in its own direction, from the first camera and from the last; with two
// cameras (a modder's script) each button moves between them both ways.
TEST_F(GestorCamarasTest, PreviousAndNextGoRoundTheListEachItsOwnWay)
{
    const struct {
        int cuantas, desde;
        bool siguiente;
        int hacia;
    } casos[] = {{4, 0, true, 1}, {4, 0, false, 3}, {4, 3, true, 0}, {4, 3, false, 2}, {4, 1, false, 0},
        {4, 2, true, 3}, {2, 0, true, 1}, {2, 1, true, 0}, {2, 0, false, 1}, {2, 1, false, 0}};
    for (const auto& c : casos) {
        CGestorCamaras& g = crear(camaras(std::vector<std::string>(std::size_t(c.cuantas), kSeguimiento)));
        SujetoFalso* s = sujeto(g, 0);
        if (c.desde != 0) {
            ASSERT_TRUE(g.seleccionarCamara(c.desde));
        }
        SCOPED_TRACE(
            testing::Message() << c.cuantas << " cameras, from " << c.desde << (c.siguiente ? " next" : " previous"));
        EXPECT_TRUE(c.siguiente ? g.siguienteCamara() : g.anteriorCamara());
        EXPECT_EQ(g.getActual(), c.hacia);
        // The subject goes with the view.
        EXPECT_EQ(g.getSeguimiento(g.getActual())->getControlador(), s);
    }
}

// Values a camera cannot work with refuse the whole script, with a message naming the script, the camera and the
// key: a far plane missing (read as 0), at or before the near plane (200), a negative inertia or acceleration, and
// any of the three not a number.
TEST_F(GestorCamarasTest, ACameraWithValuesItCannotWorkWithRefusesTheScript)
{
    const std::string base = "[ .ID 2 .OffsetPos [ 0 0 -800 ] .MaxVel 150 ";
    const struct {
        const char* claves;
        const char* clave; // null: accepted
    } casos[] = {
        {"", "FarClipping"},
        {".FarClipping 200", "FarClipping"},
        {".FarClipping -5000", "FarClipping"},
        {".FarClipping 400000 .Inercia -0.5", "Inercia"},
        {".FarClipping 400000 .Aceleracion -7", "Aceleracion"},
        {".FarClipping nan", "FarClipping"},
        {".FarClipping 400000 .Inercia nan", "Inercia"},
        {".FarClipping 400000 .Aceleracion nan", "Aceleracion"},
        {".FarClipping 201 .Inercia 0 .Aceleracion 0", nullptr},
    };
    for (const auto& c : casos) {
        CGestorCamaras::liberar();
        CRegistroErrores errores;
        const bool creado = CGestorCamaras::crear(script(camaras({kSeguimiento, base + c.claves + " ]"})));
        EXPECT_EQ(creado, c.clave == nullptr) << c.claves;
        if (c.clave == nullptr) {
            EXPECT_TRUE(errores.textos().empty()) << c.claves;
            continue;
        }
        EXPECT_EQ(errores.textos().size(), 1u) << c.claves;
        if (errores.textos().empty())
            continue;
        const std::string& texto = errores.textos()[0];
        EXPECT_NE(texto.find("scripts/cameras.sb"), std::string::npos) << texto;
        EXPECT_NE(texto.find("camera 1"), std::string::npos) << texto;
        EXPECT_NE(texto.find(std::string("\"") + c.clave + "\""), std::string::npos) << texto;
    }
}

// Every tracking camera of the game's own script, put straight onto a subject on the middle row of a level road
// (a followed group's place), as loaded and as low as the mouse takes it: the bottom row of the picture meets the
// road level no nearer than the near plane (200), so no ground cut away by it leaves a black strip; and a rider (the
// models stand up to about 170 high) on any row from 3 m behind the subject to 6 m ahead (a group is followed from
// its rear), when in view, is past the near plane and in the picture from his wheels to his helmet.
TEST_F(GestorCamarasTest, TheGamesCamerasShowTheGroundAndWholeRidersAroundTheSubject)
{
    std::ifstream f(RODALIA_FUENTES "/data/scripts/cameras.sb", std::ios::binary);
    ASSERT_TRUE(f.is_open());
    const std::string texto((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    CGestorCamaras& g = crear(texto);
    ASSERT_GE(g.getNumCamaras(), 5);
    constexpr float kAlto = 175.0f;
    const auto comprobar = [&](CCamaraSeguimiento& c) {
        c.update(40, CCamaraSeguimiento::kPasosSalto);
        CVector3D adelante = *c.getObjetivo() - c.getPosicion();
        adelante.normalizar();
        const auto profundidad = [&](const CVector3D& p) { return productoEscalar(p - c.getPosicion(), adelante); };
        for (int x : {0, 200, 400, 600, 799}) {
            CRayo rayo;
            c.getRayo(rayo, x, 599);
            ASSERT_LT(rayo.direccion.y, 0.0f) << "the bottom row at x " << x << " looks up";
            const CVector3D suelo = rayo.origen + (-rayo.origen.y / rayo.direccion.y) * rayo.direccion;
            EXPECT_GE(profundidad(suelo), c.getPlanoCercano())
                << "the bottom row at x " << x << " meets the ground inside the near plane";
        }
        int vistos = 0;
        for (int fila = 0; fila < 13; ++fila)
            for (int z = -300; z <= 600; z += 50) {
                const float lado = 50.0f * float(fila - 6);
                // In view: his middle on the screen, clear of its sides.
                int px = 0, py = 0;
                if (!c.proyectar(CVector3D(lado, kAlto / 2.0f, float(z)), px, py) || px < 40 || px >= 760)
                    continue;
                ++vistos;
                EXPECT_GE(profundidad(CVector3D(lado, 0.0f, float(z))), c.getPlanoCercano())
                    << "a rider on row " << fila << " at " << z << " is cut by the near plane";
                EXPECT_TRUE(c.proyectar(CVector3D(lado, kAlto, float(z)), px, py))
                    << "the head of a rider on row " << fila << " at " << z << " is cut off";
                EXPECT_TRUE(c.proyectar(CVector3D(lado, 0.0f, float(z)), px, py))
                    << "the wheels of a rider on row " << fila << " at " << z << " are cut off";
            }
        EXPECT_GT(vistos, 0);
    };
    for (int i = 0; i < g.getNumCamaras(); ++i) {
        CCamaraSeguimiento* c = g.getSeguimiento(i);
        if (c == nullptr)
            continue;
        sujeto(g, i); // at the origin, heading along +z
        {
            SCOPED_TRACE(testing::Message() << "camera " << i << " as loaded");
            comprobar(*c);
        }
        const float antes = c->getOffsetPos().y;
        for (int n = 0; n < 20; ++n)
            c->orbitar(CVector3D(0.0f, -40.0f, 0.0f));
        ASSERT_LE(c->getOffsetPos().y, antes);
        SCOPED_TRACE(testing::Message() << "camera " << i << " lowered by the mouse to " << c->getOffsetPos().y);
        comprobar(*c);
    }
}

// A checkpoint 100 points away on the same segment is glided to (5000); 120 points (6000) is jumped to; the subject
// the camera has already changes nothing; a kind that does not exist is ignored.
TEST_F(GestorCamarasTest, ANewSubjectFarAwayIsJumpedToAndANearOneGlidedTo)
{
    CursoCamaras curso;
    const struct {
        int tipo, valor;
        bool salta;
    } casos[] = {{kControladorMeta, 0, false}, {kControladorMeta, 1, false}, {kControladorMeta, 2, true},
        {kControladorMeta, 3, true}, {7, 2, false}};
    for (const auto& c : casos) {
        CGestorCamaras& g = crear(camaras({kSeguimiento}));
        // Reset onto checkpoint 0 (point 50): the target 100 above it.
        ASSERT_FLOAT_EQ(g.getCamaraActual()->getObjetivo()->z, 2500.0f);
        g.getCamaraActual()->setObjetivo(CVector3D(1, 1, 1));
        g.setControlador(c.tipo, c.valor);
        EXPECT_EQ(*g.getCamaraActual()->getObjetivo() == CVector3D(1, 1, 1), !c.salta) << c.valor;
        if (c.tipo != 7) {
            EXPECT_EQ(g.getSeguimiento(0)->getControlador()->getValor(), c.valor);
        }
    }
    // A fixed current camera takes no subject.
    CGestorCamaras& fija = crear(camaras({kFija, kSeguimiento}));
    fija.setControlador(kControladorMeta, 3);
    EXPECT_EQ(fija.getSeguimiento(1)->getControlador()->getValor(), 0);
}

// The segment file: N, then per camera its index, its count and its masks; read back in camera order.
class SegmentosTest : public GestorCamarasTest {
protected:
    void SetUp() override
    {
        CGestorCamaras& g = crear(camaras({kSeguimiento, kFija, std::string(kSeguimiento).insert(2, ".AllSegsValid 1 ")}));
        g.setFicheroSegmentos("pistas/camaras.seg");
    }
    CGestorCamaras& g() { return *CGestorCamaras::getInstancia(); }
    std::string fichero() const { return curso.tmp.leer("pistas/camaras.seg"); }
    static std::string mascara(std::uint16_t m) { return std::string{char(m & 0xFF), char(m >> 8)}; }
    static std::string entero(int v)
    {
        std::string s;
        for (int i = 0; i < 4; ++i)
            s.push_back(char((unsigned(v) >> (8 * i)) & 0xFF));
        return s;
    }
    CursoCamaras curso{{{3, CVector3D(0, 0, 0)}}}; // a wall over row 0
};

TEST_F(SegmentosTest, WrittenWithEveryCamerasMasksAndReadBack)
{
    ASSERT_TRUE(g().guardarSegmentos(4));
    const std::string esperado = entero(3) + entero(0) + entero(2) + "\xFE\x1F\xFE\x1F" + entero(1) + entero(0) +
        entero(2) + entero(2) + "\xFF\xFF\xFF\xFF";
    EXPECT_EQ(fichero(), esperado);
    EXPECT_EQ(fichero().size(), 36u);
    g().getSeguimiento(0)->setMascaras({});
    g().getSeguimiento(2)->setMascaras({1, 2, 3});
    ASSERT_TRUE(g().cargarSegmentos());
    EXPECT_EQ(g().getSeguimiento(0)->getMascaras(), (std::vector<std::uint16_t>{0x1FFE, 0x1FFE}));
    EXPECT_EQ(g().getSeguimiento(2)->getMascaras(), (std::vector<std::uint16_t>{0xFFFF, 0xFFFF}));
    EXPECT_FALSE(g().getSeguimiento(0)->esValidaEnSegmento(0));
}

TEST_F(SegmentosTest, ReadingAppliesRecordsByPositionAndSurvivesDamage)
{
    const std::string masks = std::string("\xFE\x1F\xFF\xFF", 4);
    const struct {
        const char* caso;
        std::string bytes;
        bool bien;
        std::vector<std::uint16_t> camara0, camara2;
    } casos[] = {
        {"records beyond the cameras; the written index ignored",
            entero(5) + entero(9) + entero(2) + masks + entero(1) + entero(0) + entero(2) + entero(1) + mascara(1) +
                entero(3) + entero(1) + mascara(2) + entero(4) + entero(0),
            true, {0x1FFE, 0xFFFF}, {1}},
        {"cut inside camera 2's masks", entero(3) + entero(0) + entero(2) + masks + entero(1) + entero(0) + entero(2) +
            entero(2) + "\x01", false, {0x1FFE, 0xFFFF}, {}},
        {"a count far beyond the bytes", entero(1) + entero(0) + entero(0x7FFFFFFF) + masks, false, {}, {7}},
        {"a fixed camera given masks is read past", entero(3) + entero(0) + entero(0) + entero(1) + entero(2) + masks +
            entero(2) + entero(1) + mascara(3), true, {}, {3}},
        {"a negative count", entero(1) + entero(0) + entero(-5), true, {}, {7}},
        {"empty", "", false, {7}, {7}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        g().getSeguimiento(0)->setMascaras({7});
        g().getSeguimiento(2)->setMascaras({7});
        curso.tmp.escribir("pistas/camaras.seg", c.bytes);
        EXPECT_EQ(g().cargarSegmentos(), c.bien);
        EXPECT_EQ(g().getSeguimiento(0)->getMascaras(), c.camara0);
        EXPECT_EQ(g().getSeguimiento(2)->getMascaras(), c.camara2);
    }
    // No file: false, and the tables are left as they were.
    g().getSeguimiento(0)->setMascaras({});
    g().setFicheroSegmentos("pistas/falta.seg");
    EXPECT_FALSE(g().cargarSegmentos());
    EXPECT_TRUE(g().getSeguimiento(0)->esValidaEnSegmento(1));
}

// The old file stays whole when a camera cannot compute its masks or the name would leave the install folder.
TEST_F(SegmentosTest, AFailedSaveLeavesTheOldFileWhole)
{
    ASSERT_TRUE(g().guardarSegmentos(4));
    const std::string antes = fichero();
    g().getSeguimiento(2)->setControlador(nullptr);
    EXPECT_FALSE(g().guardarSegmentos(4));
    EXPECT_EQ(fichero(), antes);
    EXPECT_FALSE(std::filesystem::exists(curso.tmp / "pistas/camaras.seg.tmp"));
    g().getSeguimiento(2)->setControlador(std::make_unique<CControladorMeta>(0));
    for (const char* nombre : {"/tmp/camaras.seg", "../camaras.seg", "pistas/../../camaras.seg", "", "c:x.seg"}) {
        g().setFicheroSegmentos(nombre);
        EXPECT_FALSE(g().guardarSegmentos(4)) << nombre;
    }
    EXPECT_FALSE(std::filesystem::exists(curso.tmp / "../camaras.seg"));
}

// Ctrl+S saves and reads back at once; the mouse moves the camera (dy turned over) only with a button held.
TEST_F(SegmentosTest, CtrlSAndTheMouseReachTheCameras)
{
    struct Raton : CFuenteRatonRelativo {
        int* dx;
        int* dy;
        bool adquirir() override { return true; }
        void liberar() override {}
        Lectura leer(int& x, int& y) override
        {
            x = *dx;
            y = *dy;
            *dx = *dy = 0;
            return Lectura::correcta;
        }
    };
    int dx = 0, dy = 0;
    auto raton = std::make_unique<Raton>();
    raton->dx = &dx;
    raton->dy = &dy;
    liberarDispositivoEntrada();
    CDispositivoEntrada* d = crearDispositivoEntrada(kEntradaDirecta, nullptr, std::move(raton));
    ASSERT_NE(d, nullptr);
    CClienteEntrada* cliente = d->crearCliente();
    CEscuchaCamaras escucha;

    d->procesarMensaje(plataforma::WM_KEYDOWN, plataforma::ParamW(0x53), plataforma::KF_REPETICION);
    escucha.procesarEntrada(cliente); // S alone does nothing
    EXPECT_FALSE(std::filesystem::exists(curso.tmp / "pistas/camaras.seg"));
    g().getSeguimiento(0)->setMascaras({5});
    d->procesarMensaje(plataforma::WM_KEYDOWN, plataforma::ParamW(0x11), plataforma::KF_REPETICION);
    d->procesarMensaje(plataforma::WM_KEYDOWN, plataforma::ParamW(0x53), plataforma::KF_REPETICION);
    escucha.procesarEntrada(cliente);
    EXPECT_EQ(fichero().size(), 36u);
    EXPECT_EQ(g().getSeguimiento(0)->getMascaras(), (std::vector<std::uint16_t>{0x1FFE, 0x1FFE}));

    // A move with no button, the cursor inside the screen: nothing.
    dx = 10;
    dy = 5;
    escucha.procesarEntrada(cliente);
    EXPECT_EQ(g().getSeguimiento(0)->getOffsetObjetivo(), CVector3D(0, 100, 0));
    // With the right button: the target offset moves (2 dx, -2 dy).
    d->procesarMensaje(plataforma::WM_RBUTTONDOWN, plataforma::MK_RBUTTON, plataforma::empaquetarPalabras(400, 300));
    dx = 10;
    dy = 5;
    escucha.procesarEntrada(cliente);
    const CVector3D o = g().getSeguimiento(0)->getOffsetObjetivo();
    EXPECT_NEAR(o.x, 20.0f, 1e-3f);
    EXPECT_NEAR(o.y, 90.0f, 1e-3f);
    d->eliminarCliente(cliente);
    liberarDispositivoEntrada();
}

} // namespace
