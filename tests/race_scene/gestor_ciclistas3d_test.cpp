// The rider-model manager in a race raced by the real race AI on the straight fixture course, over the recording
// layer: the models numbered as the AI numbers its riders, the shadow and its refusal, the frame's placing, the draw
// passes in order, picking sorted by distance, the markers of the selected riders, rider numbers that name no model,
// a line-up past 250 riders, and the refusals of a bad rider file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <cmath>
#include <string>
#include <vector>

#include "core/propiedades.h"
#include "core/script.h"
#include "core/sistema_ficheros.h"
#include "engine/camara_base.h"
#include "race_ai/riders/ciclista.h"
#include "race_ai/spine/buffer_ia.h"
#include "race_ai/spine/estado_carrera.h"
#include "race_scene/cameras/gestor_camaras.h"
#include "race_scene/riders/acompanante_ciclista.h"
#include "race_scene/riders/gestor_ciclistas3d.h"
#include "race_scene/riders/raton_carrera.h"
#include "sesion_carrera_prueba.h"

namespace {

using namespace sesion_prueba;

class GestorCiclistas3DTest : public EntornoSesion {
protected:
    CGestorCiclistas3D& gestor() { return *CGestorCiclistas3D::getInstancia(); }
    CCamaraBase* camara() { return CGestorCamaras::getInstancia()->getCamaraActual(); }
    // Frames of 100 ms until the AI has moved the riders and some stand on the visible road.
    void correr(int frames = 30)
    {
        for (int i = 0; i < frames; ++i)
            sesion->update(100);
    }
    // The last rider of the visible road that passed the view test; -1 for none.
    int unoEnVista()
    {
        int n = -1;
        for (const auto& [k, clase] : gestor().getVisibles())
            if (gestor().getCiclista(k)->esVisible())
                n = k;
        return n;
    }
    // The screen pixel of a world point through the camera (the inverse of its picking ray).
    static bool proyectar(CCamaraBase& c, const CVector3D& p, int& x, int& y)
    {
        CVector3D v;
        transformarPunto(p, v, c.getMatrizVista());
        if (v.z <= 1.0f)
            return false;
        const float f = 400.0f / std::tan(c.getCampoVision() * 0.5f);
        x = int(std::lround(400.0f + v.x * f / v.z));
        y = int(std::lround(300.0f - v.y * f / v.z));
        return x >= 0 && x < 800 && y >= 0 && y < 600;
    }
    std::vector<std::string> lineas(const std::string& prefijo) const { return registro({prefijo}); }
    // The recorder's lines that start with any of the prefixes.
    std::vector<std::string> registro(const std::vector<std::string>& prefijos) const
    {
        std::vector<std::string> r;
        for (const std::string& l : grabadora->registro)
            for (const std::string& p : prefijos)
                if (l.rfind(p, 0) == 0) {
                    r.push_back(l);
                    break;
                }
        return r;
    }
};

TEST_F(GestorCiclistas3DTest, OneModelPerRiderInTheAiNumberingWithTheirJerseys)
{
    ASSERT_TRUE(arrancar());
    ASSERT_TRUE(CGestorCiclistas3D::existe());
    ASSERT_TRUE(gestor().getCargado());
    CEstadoCarrera* estado = motorIA().getEstado();
    ASSERT_EQ(gestor().getNumCiclistas(), estado->getCiclistas().size());
    ASSERT_EQ(gestor().getNumCiclistas(), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(gestor().getCiclista(i)->idCiclista, estado->getCiclistas()[i]->id) << i;
    EXPECT_EQ(gestor().getCiclista(6), nullptr);
    EXPECT_EQ(gestor().getCiclista(-1), nullptr);
    // Five levels, nearest first; each model carries all of them.
    ASSERT_EQ(gestor().getNiveles().size(), 5u);
    EXPECT_TRUE(std::is_sorted(gestor().getNiveles().begin(), gestor().getNiveles().end(),
        [](const CNivelLOD& a, const CNivelLOD& b) { return a.Dist < b.Dist; }));
    EXPECT_EQ(gestor().getCiclista(0)->getNumNiveles(), 5);
    // Each team's jersey on its riders' bodies: one texture per team.
    const int equipo0 = gestor().getCiclista(0)->getCuerpo().getTextura();
    const int equipo1 = gestor().getCiclista(5)->getCuerpo().getTextura();
    EXPECT_NE(equipo0, -1);
    EXPECT_NE(equipo1, -1);
    EXPECT_NE(equipo0, equipo1);
    EXPECT_EQ(gestor().getCiclista(1)->getCuerpo().getTextura(), equipo0);
    // Shadows on: every rider carries a copy.
    EXPECT_TRUE(gestor().tieneSombra());
    for (int i = 0; i < 6; ++i) {
        const auto* a = dynamic_cast<const CSombraYMarcador*>(gestor().getCiclista(i)->getAcompanante());
        ASSERT_NE(a, nullptr);
        EXPECT_NE(a->getSombra(), nullptr);
    }
}

TEST_F(GestorCiclistas3DTest, PhasesFollowTheFixedSequenceOnEveryLoad)
{
    ASSERT_TRUE(arrancar());
    std::vector<std::uint32_t> primera;
    for (int i = 0; i < 6; ++i)
        primera.push_back(gestor().getCiclista(i)->getReproductor().getTiempo());
    // The body loops in 500 ms: the phases are the minimal-standard states from 1234567 modulo 500.
    EXPECT_EQ(primera[0], 1611725188u % 500u);
    EXPECT_EQ(primera[1], 548986432u % 500u);
    EXPECT_EQ(primera[2], 175855092u % 500u);
    sesion->finalizar();
    ASSERT_TRUE(arrancar());
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(gestor().getCiclista(i)->getReproductor().getTiempo(), primera[std::size_t(i)]) << i;
}

TEST_F(GestorCiclistas3DTest, FramesPlaceTheVisibleRidersAndDrawThemInPasses)
{
    ASSERT_TRUE(arrancar());
    correr();
    ASSERT_FALSE(gestor().getVisibles().empty());
    int vistos = 0;
    for (const auto& [n, clase] : gestor().getVisibles()) {
        const CCiclista3D* c = gestor().getCiclista(n);
        ASSERT_NE(c, nullptr);
        vistos += c->esVisible() ? 1 : 0;
    }
    ASSERT_GT(vistos, 0);
    grabadora->vaciarRegistro();
    gestor().dibujar(camara());
    // Shadows lit, then the bodies, heads and bicycles; no marker without a selection. Each pass draws its riders
    // together, a call for each texture it uses: the shadows' three frames at most; the bodies' two team jerseys, the
    // one face and the bicycle parts' own textures after them. No rider is drawn on his own.
    const std::vector<std::string> r = registro({"setEstado Iluminacion", "dibujarIndexado Triangulos Normal",
        "dibujarIndexado", "dibujarBuffer", "dibujar ", "dibujar Triangulos Color 6"});
    ASSERT_GE(r.size(), 4u);
    EXPECT_EQ(r.front(), "setEstado Iluminacion 1");
    const auto apagada = std::find(r.begin(), r.end(), "setEstado Iluminacion 0");
    ASSERT_NE(apagada, r.end());
    unsigned sombras = 0, verticesSombra = 0, indicesSombra = 0;
    for (auto l = r.begin(); l != apagada; ++l) {
        unsigned v = 0, i = 0;
        if (std::sscanf(l->c_str(), "dibujarIndexado Triangulos Normal %u %u", &v, &i) == 2) {
            ++sombras;
            verticesSombra += v;
            indicesSombra += i;
        }
    }
    EXPECT_GE(sombras, 1u);
    EXPECT_LE(sombras, 3u);
    // Each shadow: its quad of five and the strip's three triangles.
    EXPECT_EQ(verticesSombra, 5u * unsigned(vistos));
    EXPECT_EQ(indicesSombra, 9u * unsigned(vistos));
    const auto llamadas = std::count_if(apagada, r.end(), [](const std::string& l) { return l.rfind("dibujar", 0) == 0; });
    EXPECT_GE(llamadas, 3);
    EXPECT_LE(llamadas, 2 + 1 + 3);
    EXPECT_EQ(std::count_if(r.begin(), r.end(), [](const std::string& l) { return l.rfind("dibujarBuffer", 0) == 0; }), 0);
    EXPECT_EQ(std::count_if(r.begin(), r.end(), [](const std::string& l) { return l.rfind("dibujar ", 0) == 0; }), 0);
}

TEST_F(GestorCiclistas3DTest, PickingSortsHitsByDistanceAndMarksTheSelected)
{
    ASSERT_TRUE(arrancar());
    correr();
    CCamaraBase& c = *camara();
    // A visible rider whose centre is on the screen; the ray through it hits him, nearest first.
    int elegido = -1, x = 0, y = 0;
    for (const auto& [n, clase] : gestor().getVisibles()) {
        const CCiclista3D* m = gestor().getCiclista(n);
        if (m->esVisible() && proyectar(c, m->getEsfera().centro, x, y)) {
            elegido = n;
            break;
        }
    }
    ASSERT_NE(elegido, -1);
    std::vector<int> lista = {77}; // an entry already there stays first: only what is appended is sorted
    gestor().buscarCiclistas(lista, &c, x, y);
    ASSERT_GE(lista.size(), 2u);
    EXPECT_EQ(lista.front(), 77);
    EXPECT_NE(std::find(lista.begin() + 1, lista.end(), elegido), lista.end());
    for (std::size_t i = 2; i < lista.size(); ++i)
        EXPECT_LE(gestor().getCiclista(lista[i - 1])->distanciaA(c), gestor().getCiclista(lista[i])->distanciaA(c));
    // A click there through the race mouse selects the nearest of them.
    raton(x, y, true);
    sesion->update(20);
    getDispositivoEntrada()->terminarPasadaRaton();
    raton(x, y, false);
    sesion->update(20);
    getDispositivoEntrada()->terminarPasadaRaton();
    ASSERT_EQ(CRatonCarrera::getInstancia()->numSeleccionados(), 1);
    const int seleccionado = CRatonCarrera::getInstancia()->getSeleccionado(0);
    EXPECT_EQ(seleccionado, lista[1]);
    grabadora->vaciarRegistro();
    gestor().dibujar(&c);
    EXPECT_EQ(lineas("dibujar Triangulos Color 6").size(), 1u);
    // A selected number that names no model draws no marker and breaks nothing; nor does a visible pair of one.
    CRatonCarrera::getInstancia()->seleccionar(999);
    grabadora->vaciarRegistro();
    gestor().dibujar(&c);
    EXPECT_TRUE(lineas("dibujar Triangulos Color 6").empty());
    lista.clear();
    gestor().buscarCiclistas(lista, &c, -5000, -5000);
    EXPECT_TRUE(lista.empty());
}

TEST_F(GestorCiclistas3DTest, AMarkerKeepsItsAngleWhileItsRiderIsOutOfView)
{
    ASSERT_TRUE(arrancar());
    correr();
    const int n = unoEnVista();
    ASSERT_NE(n, -1);
    const auto* a = dynamic_cast<const CSombraYMarcador*>(gestor().getCiclista(n)->getAcompanante());
    const float angulo = a->getMarcador().getAngulo();
    EXPECT_GT(angulo, 0.0f);
    // A camera looking away from the road: the riders leave its view, and their markers stop.
    CCamaraBase lejos;
    lejos.setPosicion(CVector3D(0.0f, 1.0e6f, 0.0f));
    lejos.setObjetivo(CVector3D(0.0f, 2.0e6f, 1.0f));
    gestor().actualizar(&lejos, 100);
    EXPECT_FALSE(gestor().getCiclista(n)->esVisible());
    EXPECT_EQ(a->getMarcador().getAngulo(), angulo);
    gestor().actualizar(camara(), 300);
    EXPECT_NEAR(a->getMarcador().getAngulo(), angulo + 1.0f, 1e-4f);
}

TEST_F(GestorCiclistas3DTest, TheAnimationIsChosenOnlyWhenTheAiHasANewFrame)
{
    ASSERT_TRUE(arrancar());
    correr();
    const int n = unoEnVista();
    ASSERT_NE(n, -1);
    const CReproductorAnimacion& r = gestor().getCiclista(n)->getReproductor();
    auto ultima = [&r] { return r.getCola().empty() ? r.getActual() : r.getCola().back(); };
    ASSERT_NE(ultima(), 10);
    // A downhill snapshot (animation 10) within the same AI frame changes nothing.
    motorIA().update(10);
    ASSERT_FALSE(motorIA().hayFrameNuevo());
    motorIA().getBuffer()->getEstadoActual().instantaneas[std::size_t(n)].pendiente = -5.0f;
    const std::deque<int> cola = r.getCola();
    const int actual = r.getActual();
    gestor().actualizar(camara(), 10);
    EXPECT_EQ(r.getCola(), cola);
    EXPECT_EQ(r.getActual(), actual);
    // With the AI's next frame the rider aims at it.
    motorIA().update(100);
    ASSERT_TRUE(motorIA().hayFrameNuevo());
    motorIA().getBuffer()->getEstadoActual().instantaneas[std::size_t(n)].pendiente = -5.0f;
    gestor().actualizar(camara(), 10);
    EXPECT_EQ(ultima(), 10);
}

TEST_F(GestorCiclistas3DTest, AShadowThatDoesNotLoadLeavesTheRidersWithout)
{
    contenido_ciclistas::OpcionesCiclistas o;
    o.numSombras = "0";
    contenido_ciclistas::escribirCiclistas(tmp, o);
    ASSERT_TRUE(arrancar());
    EXPECT_FALSE(gestor().tieneSombra());
    EXPECT_TRUE(gestor().getSombras());
    correr();
    grabadora->vaciarRegistro();
    gestor().dibujar(camara());
    // Nothing drawn in the shadows' pass (lit), the riders after it.
    const std::vector<std::string> r = registro({"setEstado Iluminacion", "dibujar"});
    const auto apagada = std::find(r.begin(), r.end(), "setEstado Iluminacion 0");
    ASSERT_NE(apagada, r.end());
    EXPECT_TRUE(std::none_of(r.begin(), apagada, [](const std::string& l) { return l.rfind("dibujar", 0) == 0; }));
    EXPECT_TRUE(std::any_of(apagada, r.end(), [](const std::string& l) { return l.rfind("dibujarIndexado", 0) == 0; }));
}

TEST_F(GestorCiclistas3DTest, AntialiasBlendsTheBicyclePassOnly)
{
    contenido_ciclistas::OpcionesCiclistas o;
    o.antialias = true;
    contenido_ciclistas::escribirCiclistas(tmp, o);
    ASSERT_TRUE(arrancar());
    ASSERT_TRUE(gestor().getAntialias());
    correr();
    grabadora->vaciarRegistro();
    gestor().dibujar(camara());
    const std::vector<std::string> r = registro({"setEstado PruebaAlfa", "setEstado Mezcla ", "setEstado Factor"});
    // The shadows' own blending first, then the bicycle pass's states around it.
    const std::vector<std::string> bici = {"setEstado PruebaAlfa 0", "setEstado Mezcla 1", "setEstado FactorOrigen 5",
        "setEstado FactorDestino 8", "setEstado Mezcla 0", "setEstado PruebaAlfa 1"};
    ASSERT_GE(r.size(), bici.size());
    EXPECT_EQ(std::vector<std::string>(r.end() - std::ptrdiff_t(bici.size()), r.end()), bici);
}

TEST_F(GestorCiclistas3DTest, ABadRiderFileStopsTheStartAndSaysWhy)
{
    struct Caso {
        const char* nombre;
        std::string ini; // empty: the file's own with one line removed
        std::string quitar;
        const char* enError;
    };
    const Caso casos[] = {
        {"no Definiciones", "[Otra:o]\n{\n}\n", "", "Definiciones"},
        {"a level file missing", "", "GeomEstatica = bici2.geo", "L2"},
        {"the body model table missing", "", "LODsCiclista = cuerpo.mod", "LODsCiclista"},
    };
    for (const Caso& c : casos) {
        contenido_ciclistas::escribirCiclistas(tmp);
        std::string ini = c.ini;
        if (ini.empty()) {
            ini = tmp.leer("scripts/ciclistas.ini");
            const std::size_t p = ini.find(c.quitar);
            ASSERT_NE(p, std::string::npos) << c.nombre;
            ini.erase(p, c.quitar.size());
        }
        tmp.escribir("scripts/ciclistas.ini", ini);
        std::vector<std::string> informes;
        instalarGanchoError([&](std::string_view t) { informes.emplace_back(t); });
        EXPECT_FALSE(arrancar()) << c.nombre;
        instalarGanchoError(nullptr);
        const bool dicho = std::any_of(informes.begin(), informes.end(),
            [&](const std::string& t) { return t.find("PASO 10") != std::string::npos && t.find(c.enError) != std::string::npos; });
        EXPECT_TRUE(dicho) << c.nombre;
        sesion->finalizar();
        EXPECT_FALSE(CGestorCiclistas3D::existe());
    }
}

TEST_F(GestorCiclistas3DTest, WithoutTheRiderFileTheStartStopsAtItsStep)
{
    ASSERT_EQ(std::remove((tmp / "scripts/ciclistas.ini").c_str()), 0);
    std::vector<std::string> informes;
    instalarGanchoError([&](std::string_view t) { informes.emplace_back(t); });
    const bool bien = arrancar();
    instalarGanchoError(nullptr);
    EXPECT_FALSE(bien);
    EXPECT_TRUE(std::any_of(informes.begin(), informes.end(), [](const std::string& t) {
        return t.find("PASO 8") != std::string::npos && t.find("scripts/ciclistas.ini") != std::string::npos;
    }));
    EXPECT_FALSE(CGestorCiclistas3D::existe());
    sesion->finalizar();
}

// A line-up of more than 250 riders: one model each, none written past the end.
class ContextoGrande : public CContextoPrueba {
public:
    ContextoGrande() : CContextoPrueba(equipos()) {}
    static std::vector<TEquipoPrueba> equipos()
    {
        std::vector<TEquipoPrueba> e;
        for (int t = 0; t < 3; ++t) {
            TEquipoPrueba equipo{10 * (t + 1), "E" + std::to_string(t), {}};
            for (int i = 0; i < 87; ++i)
                equipo.ciclistas.push_back({1000 * (t + 1) + i, "C", 1});
            e.push_back(equipo);
        }
        return e;
    }
};

TEST_F(GestorCiclistas3DTest, RecordsAreSizedToTheLineUp)
{
    const ContextoGrande contexto;
    ASSERT_TRUE(contenido_ciclistas::cargarGestor(gestor(), "scripts/", contexto, false));
    ASSERT_EQ(gestor().getNumCiclistas(), 261);
    EXPECT_EQ(gestor().getCiclista(260)->idCiclista, 3086);
    EXPECT_EQ(gestor().getCiclista(261), nullptr);
    EXPECT_FALSE(gestor().tieneSombra());
    CGestorCiclistas3D::liberarInstancia();
}

} // namespace
