#pragma once
// A tiny course written by the tests: the shared tables, two road files and a three-piece course (the second piece
// inverted and sharing the first's road id), as a binary course and as a text script; resources answered without a
// device, counting what each reading loads.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "carpeta_temporal.h"
#include "core/sistema_ficheros.h"
#include "race_scene/course/catalogo_piezas.h"
#include "race_scene/course/ficheros_carretera.h"
#include "race_scene/course/lista_texturas.h"
#include "race_scene/course/recorrido3d.h"

namespace recorrido_prueba {

// Geometries by name with their mesh counts, textures by name; anything else does not load.
class RecursosPrueba : public CRecursosRecorrido {
public:
    std::map<std::string, int> mallas = {{"recta.geo", 1}, {"curva.geo", 1}, {"prado.geo", 1}, {"bosque.geo", 1},
        {"poste.geo", 1}, {"farola.geo", 2}, {"valla.geo", 2}};
    std::vector<std::string> texturas = {"asfalto.tga", "hierba.tga", "cartel.tga", "anuncio1.tga", "anuncio2.tga",
        "anuncio3.tga"};
    // Parts of each mesh of a geometry: 1 unless listed.
    std::map<std::string, int> partes = {{"farola.geo", 2}, {"valla.geo", 2}};
    std::vector<std::string> cargadas; // geometries, in load order
    std::map<int, int> tomadas;        // texture -> references taken and not given back
    std::vector<int> liberadas;        // textures given back, in order
    std::vector<std::string> cielos;

    int cargarGeometria(const std::string& nombre) override
    {
        cargadas.push_back(nombre);
        const auto it = mallas.find(nombre);
        if (it == mallas.end())
            return -1;
        nombres_.push_back(nombre);
        return static_cast<int>(nombres_.size()) - 1;
    }
    int numMallas(int g) const override { return mallas.at(nombres_.at(std::size_t(g))); }
    int numPartes(int g, int malla) const override
    {
        if (malla < 0 || malla >= numMallas(g))
            return 0;
        const auto it = partes.find(nombres_.at(std::size_t(g)));
        return it == partes.end() ? 1 : it->second;
    }
    int cargarTextura(const std::string& nombre) override
    {
        for (std::size_t i = 0; i < texturas.size(); ++i)
            if (texturas[i] == nombre) {
                ++tomadas[100 + static_cast<int>(i)];
                return 100 + static_cast<int>(i);
            }
        return -1;
    }
    void liberarTextura(int textura) override
    {
        liberadas.push_back(textura);
        if (--tomadas[textura] == 0)
            tomadas.erase(textura);
    }
    bool cargarCielo(const std::string& nombre) override
    {
        cielos.push_back(nombre);
        return nombre == "cielo";
    }
    int veces(const std::string& nombre) const
    {
        int n = 0;
        for (const std::string& c : cargadas)
            n += c == nombre;
        return n;
    }

private:
    std::vector<std::string> nombres_;
};

// Texture handles of the resources above.
constexpr int kAsfalto = 100, kHierba = 101, kCartel = 102, kAnuncio1 = 103;

// 13 rows of n points; point k of row f at (f, 0, k) unless told otherwise, angles (0.01 f, 0.1, 0.001 k).
inline RejillaCarretera rejillaPrueba(int columnas, const std::function<CVector3D(int, int)>& punto = nullptr)
{
    RejillaCarretera r;
    r.filas = 13;
    r.columnas = columnas;
    r.numPuntos = 13 * columnas;
    auto p = std::make_shared<std::vector<CVector3D>>();
    auto a = std::make_shared<std::vector<CVector3D>>();
    for (int f = 0; f < 13; ++f)
        for (int k = 0; k < columnas; ++k) {
            p->push_back(punto ? punto(f, k) : CVector3D(float(f), 0.0f, float(k)));
            a->emplace_back(0.01f * f, 0.1f, 0.001f * k);
        }
    r.puntos = p;
    r.angulos = a;
    return r;
}

inline std::string bytesDe(const std::function<void(CFlujo&)>& escribir)
{
    CFlujoBytes f;
    escribir(f);
    return f.bytes();
}

// One degree and half a degree in radians.
constexpr float kUnGrado = 0.017453292f;

inline std::string mapaRecta()
{
    return bytesDe([](CFlujo& f) {
        escribirFicheroCarretera(f, {{10, 0.1f, 0.5f * kUnGrado}, {30, 0.2f, kUnGrado}}, rejillaPrueba(40));
    });
}
inline std::string mapaCurva()
{
    return bytesDe([](CFlujo& f) { escribirFicheroCarretera(f, {{2, -0.3f, 0.0f}}, rejillaPrueba(2)); });
}

// The binary course: pieces at (2, 3) height 1 angle 90.7, (2, 4) inverted on the same road, (3, 4) on the curve;
// objects on piece 0: a post (1 mesh), a lamp (2 meshes), a billboard (advertising, 2 meshes).
inline RecorridoFichero recorridoPrueba()
{
    RecorridoFichero r;
    r.cielo = "cielo";
    r.orientacion = 90.0f;
    r.terrenoInicial = 0;
    RecorridoFichero::Pieza p0;
    p0.x = 2;
    p0.z = 3;
    p0.altura = 1;
    p0.angulo = 90.7f;
    p0.carretera = 7;
    p0.textura = 0;
    p0.partes[0] = {1, {1}};
    p0.partes[1] = {2, {}};
    p0.objetos = {{1, CVector3D(1, 2, 3), CVector3D(0, 90, 0), {2}}, {2, CVector3D(), CVector3D(), {1, 0}},
        {3, CVector3D(), CVector3D(), {2, 2}}};
    RecorridoFichero::Pieza p1 = p0;
    p1.z = 4;
    p1.altura = 0;
    p1.angulo = 0.0f;
    p1.invertida = 1;
    p1.objetos.clear();
    RecorridoFichero::Pieza p2 = p1;
    p2.x = 3;
    p2.carretera = 9;
    p2.invertida = 0;
    p2.textura = 1;
    r.piezas = {p0, p1, p2};
    r.metas = {{SALIDA, 0, 0}, {SPRINT_ESPECIAL, 1, 35}, {LLEGADA, 1, 5}, {PUNTO_DE_CRONOMETRAJE, 0, 35}};
    return r;
}

inline std::string binarioPrueba(const RecorridoFichero& r = recorridoPrueba())
{
    return bytesDe([&r](CFlujo& f) { escribirRecorridoBinario(f, r); });
}

// The same course as a text script.
inline std::string textoPrueba()
{
    return R"(NTerrenos = 3
Cielo = cielo
OrientIni = 90
TerrIni = 0
[TERRENOS:lista] {
[T0:pieza] {
XCoord = 2
YCoord = 3
Altura = 1
Angulo = 90.7
[CARRETERA:c] {
id = 7
invertida = 0
tex = asfalto.tga
}
[PIEZAS:p] {
[A:parte] {
id = 1
tex = hierba.tga
}
[B:parte] {
id = 2
}
}
[OBJETOS:o] {
[P:obj] {
id = 1
cx = 1
cy = 2
cz = 3
oy = 90
tex = cartel.tga
}
[F:obj] {
id = 2
[TEXTURAS:t] {
[a:t] {
tex = hierba.tga
}
[b:t] {
tex = asfalto.tga
}
}
}
[V:obj] {
id = 3
tex = cartel.tga
}
}
}
[T1:pieza] {
XCoord = 2
YCoord = 4
Altura = 0
Angulo = 0
[CARRETERA:c] {
id = 7
invertida = 1
tex = asfalto.tga
}
[PIEZAS:p] {
[A:parte] {
id = 1
tex = hierba.tga
}
[B:parte] {
id = 2
}
}
}
[T2:pieza] {
XCoord = 3
YCoord = 4
Altura = 0
Angulo = 0
[CARRETERA:c] {
id = 9
tex = hierba.tga
}
[PIEZAS:p] {
[A:parte] {
id = 1
tex = hierba.tga
}
[B:parte] {
id = 2
}
}
}
}
[METAS:m] {
[SALIDA:m] {
terreno = 0
posicion = 0
}
[SPRINT_ESPECIAL:m] {
terreno = 1
posicion = 35
}
[LLEGADA:m] {
terreno = 1
posicion = 5
}
[PUNTO_DE_CRONOMETRAJE:m] {
terreno = 0
posicion = 35
}
}
)";
}

inline std::string catalogoDat()
{
    return R"([CARRETERAS:c] {
[7:r] {
Nombre = recta
}
[9:r] {
Nombre = curva
}
}
[PIEZAS:p] {
[1:p] {
Nombre = prado
}
[2:p] {
Nombre = bosque
}
}
[OBJETOS:o] {
[1:o] {
Nombre = poste
}
[2:o] {
Nombre = farola
}
[3:o] {
Nombre = valla
}
}
)";
}

// Writes the shared tables and road files under tmp and roots the file layer there ("scripts/", "gfx/",
// "pistas/").
inline void escribirMundo(const CarpetaTemporal& tmp)
{
    tmp.escribir("scripts/piezas/piezas.bin", bytesDe([](CFlujo& f) {
        CCatalogoPiezas::escribir(f, {{7, "recta", 0}, {9, "curva", 0}, {7, "otra", 0}},
            {{1, "prado", 3}, {2, "bosque", 0}}, {{1, "poste", 0}, {2, "farola", 0}, {3, "valla", 0}});
    }));
    tmp.escribir("scripts/piezas/texturas.bin", bytesDe([](CFlujo& f) {
        ListaTexturas::escribir(f, 5, {{0, "asfalto.tga"}, {1, "hierba.tga"}, {2, "cartel.tga"}, {4, "falta.tga"}});
    }));
    tmp.escribir("scripts/piezas/publicidad.sb",
        ".ESPACIOS [ \"valla\" ]\n.TEXTURAS [ \"anuncio1.tga\" \"anuncio2.tga\" \"anuncio3.tga\" ]\n");
    tmp.escribir("scripts/piezas/piezas.dat", catalogoDat());
    tmp.escribir("gfx/geometria/recta.map", mapaRecta());
    tmp.escribir("gfx/geometria/curva.map", mapaCurva());
    tmp.crearCarpeta("pistas");
    CSistemaFicheros::cerrarTodo();
    CSistemaFicheros::activar();
    CSistemaFicheros::agregarRaiz((tmp / "scripts/").c_str(), "scripts/");
    CSistemaFicheros::agregarRaiz((tmp / "gfx/").c_str(), "gfx/");
    CSistemaFicheros::agregarRaiz((tmp / "pistas/").c_str(), "pistas/");
}

} // namespace recorrido_prueba
