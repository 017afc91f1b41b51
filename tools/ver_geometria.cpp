// ver_geometria <file> [--bmp <output.bmp>] [--textures <folder>]: prints a geometry file as a tree (its objects
// with their kinds, names, vertex counts, formats, parts, materials and track keys, then its materials) and, with
// --bmp, draws it through the render device in an 800 x 600 window, seen from above and in front of its bounds,
// and writes the image as a BMP. Textures are looked up in the file's folder and in --textures. Drawing needs a
// display (xvfb-run -a).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/sistema_ficheros.h"
#include "engine/camara_base.h"
#include "engine/captura_pantalla.h"
#include "engine/dispositivo_render.h"
#include "engine/estadisticas.h"
#include "engine/gestor_texturas.h"
#include "engine/modelo_animado3d.h"
#include "engine/nodo_geometria.h"
#include "engine/sistema_grafico.h"
#include "engine/tabla_buffers.h"
#include "platform/ventana.h"
#include "tools/ruta_absoluta.h"

namespace {

// Names which of normals and colours the vertices carry, as one of four texts.
const char* formatoTexto(const CGeometriaMalla& g)
{
    if (g.tieneNormales() && g.tieneColores())
        return "normals and colours";
    if (g.tieneNormales())
        return "normals";
    if (g.tieneColores())
        return "colours";
    return "neither normals nor colours";
}

// Objects without a track print nothing; otherwise a summary line, then each key's position and
// its rotation quaternion in x, y, z, w order.
void imprimirPista(const CObjeto3D& o)
{
    const CPistaAnimacion* p = o.getPista();
    if (p == nullptr)
        return;
    std::printf("    track: %u keys at %g keys/s, %s, %d ms\n", p->getNumClaves(), double(p->getClavesPorSegundo()),
        p->getBucle() ? "looping" : "not looping", o.getDuracion());
    for (std::uint32_t k = 0; k < p->getNumClaves(); ++k) {
        const CVector3D& v = p->getPosicion(k);
        const CCuaternion& q = p->getRotacion(k);
        std::printf("      key %u: position (%g, %g, %g) rotation (%g, %g, %g, %g)\n", k, double(v.x), double(v.y),
            double(v.z), double(q.x), double(q.y), double(q.z), double(q.w));
    }
}

// The tree, read record by record so that the parts show the file's own material indices.
bool imprimir(CFlujo& flujo)
{
    CIdClase id;
    id.leer(flujo);
    // A file whose first record is not a geometry node is refused before anything else is read.
    if (!(id == ID_NODO_GEOMETRIA)) {
        std::fprintf(stderr, "ver_geometria: not a geometry file (its class id is %u, %u)\n", id.a, id.b);
        return false;
    }
    // One int is read and not shown; the object count comes after it.
    flujo.leerInt();
    const int n = flujo.leerInt();
    std::printf("geometry file: %d objects\n", n);
    bool bien = true;
    // Each object record starts with its class id, which picks the loader. The first record that
    // does not load, or whose id is unknown, ends the loop with bien false.
    for (int i = 0; i < n && bien; ++i) {
        id.leer(flujo);
        if (id == ID_MALLA3D) {
            CMalla3D m;
            if (!m.cargar(&flujo)) {
                bien = false;
                break;
            }
            const CGeometriaMalla& g = *m.getGeometria();
            CGeometriaMalla limites = g;
            const CCaja& caja = *m.getCaja();
            // Box corners 0 and 7 are printed as the box's two ends, followed by the bounding
            // sphere's radius.
            std::printf("  mesh \"%s\": %u vertices, %s%s, %zu parts, box (%g, %g, %g) to (%g, %g, %g), radius %g\n",
                m.getNombre(), g.getNumVertices(), g.tieneCoordenadas() ? "uv, " : "", formatoTexto(g),
                m.getNumPartes(), double(caja.esquinas[0].x), double(caja.esquinas[0].y), double(caja.esquinas[0].z),
                double(caja.esquinas[7].x), double(caja.esquinas[7].y), double(caja.esquinas[7].z),
                double(m.getEsfera()->radio));
            for (std::size_t p = 0; p < m.getNumPartes(); ++p) {
                const CParteMalla& parte = m.getParte(p);
                // The vertex range is inclusive: a part starting at vertex 10 with 5 vertices
                // prints 10..14. Triangles are the index count divided by 3.
                std::printf("    part %zu: material %d, vertices %u..%u, %u indices (%u triangles)\n", p,
                    parte.textura, parte.primerVertice, parte.primerVertice + parte.numVertices - 1,
                    unsigned(parte.indices->size()), unsigned(parte.indices->size() / 3));
            }
            imprimirPista(m);
        } else if (id == ID_MODELO_ANIMADO3D) {
            // Read record by record: a model's own load needs the model table and a device buffer.
            CLectorRegistro r(flujo);
            CObjeto3D m;
            CAnimacionVertices a;
            CIdClase interno;
            if (!r.valido() || !r.leer(interno) || !(interno == ID_OBJETO3D) || !m.cargar(&flujo, &r) ||
                !r.leer(interno) || !(interno == ID_ANIMACION_VERTICES) || !a.cargar(&flujo, &r)) {
                bien = false;
                break;
            }
            // A model with no frames prints 0 vertices and "no frames" in place of a format.
            const CGeometriaMalla* primero = a.getNumFotogramas() > 0 ? a.getFotograma(0) : nullptr;
            std::printf("  animated model \"%s\": %d frames at %g frames/s, %u vertices, %s, material %d\n",
                m.getNombre(), a.getNumFotogramas(), double(a.getFotogramasPorSegundo()),
                primero != nullptr ? primero->getNumVertices() : 0u,
                primero != nullptr ? formatoTexto(*primero) : "no frames", a.getTextura());
            imprimirPista(m);
        } else if (id == ID_OBJETO3D) {
            CObjeto3D o;
            if (!o.cargar(&flujo)) {
                bien = false;
                break;
            }
            std::printf("  object \"%s\"\n", o.getNombre());
            imprimirPista(o);
        } else {
            std::printf("  unknown record of class id %u, %u\n", id.a, id.b);
            bien = false;
        }
    }
    if (!bien) {
        std::fprintf(stderr, "ver_geometria: object record %d does not load\n", n);
        return false;
    }
    // The material list follows the objects and is read only when every object loaded: a count,
    // then one material record per entry, each with its own class id.
    const int m = flujo.leerInt();
    std::printf("materials: %d\n", m);
    for (int i = 0; i < m; ++i) {
        id.leer(flujo);
        CMaterial3D material;
        if (!(id == ID_MATERIAL3D) || !material.cargar(&flujo)) {
            std::fprintf(stderr, "ver_geometria: material record %d does not load\n", i);
            return false;
        }
        std::printf("  material %d: texture \"%s\", \"%s\", colour (%g, %g, %g)\n", material.indice,
            material.textura.c_str(), material.texto2.c_str(), double(material.rojo), double(material.verde),
            double(material.azul));
    }
    return true;
}

// A camera whose near plane suits the size of what it shows.
class CamaraVisor : public CCamaraBase {
public:
    // Only the near plane differs from the base camera; the viewer sets it from the model's size.
    explicit CamaraVisor(float cercano) { planoCercano_ = cercano; }
};

// Every window message goes to the platform's default handling.
plataforma::ResultadoMensaje procedimientoGeo(
    plataforma::Ventana* v, unsigned m, plataforma::ParamW w, plataforma::ParamL l)
{
    return plataforma::procesarPorDefecto(v, m, w, l);
}

bool dibujarEnBmp(const std::string& carpeta, const std::string& fichero, const char* texturas, const char* bmp)
{
    // The window is made and shown first, then the render device is started in it. Whether or not
    // the device starts, both the device and the window are released at the end.
    plataforma::Ventana* ventana = plataforma::crearVentana("ver_geometria", 800, 600, procedimientoGeo);
    if (ventana == nullptr) {
        std::fprintf(stderr, "ver_geometria: no display (run it under xvfb-run -a)\n");
        return false;
    }
    plataforma::mostrarVentana(ventana, true);
    const CListaTarjetas tarjetas(true);
    crearDispositivoRender(false);
    CDispositivoRender* d = getDispositivoRender();
    bool bien = d->iniciarVentana(ventana, tarjetas.get(0), tarjetas.get(0).dispositivos[0],
        plataforma::rectanguloClientePantalla(ventana));
    if (bien) {
        // The buffer table, statistics and texture manager are made only on a started device, and
        // are freed in reverse order after the image is saved.
        crearTablaBuffers();
        crearEstadisticas();
        crearGestorTexturas(0);
        // carpeta already ends in a slash; the --textures folder gets one added so that both
        // search paths have the same form.
        getGestorTexturas()->agregarRuta(carpeta.c_str());
        if (texturas != nullptr) {
            std::string t = rutaAbsoluta(texturas);
            if (t.back() != '/')
                t += '/';
            getGestorTexturas()->agregarRuta(t.c_str());
        }
        setEstadoInicial();
        CNodoGeometria nodo;
        // The node reads the file again, by folder and name, this time to draw it.
        nodo.cargar(carpeta.c_str(), fichero.c_str(), true);
        nodo.prepararMallas();
        // The bounds of every mesh, placed.
        CCaja todo;
        bool hay = false;
        for (int i = 0; i < nodo.getNumMallas(); ++i) {
            CPtrContado<CMalla3D> m = nodo.getMalla(i);
            CVector3D esquinas[8];
            for (int e = 0; e < 8; ++e)
                transformarPunto(m->getCaja()->esquinas[e], esquinas[e], *m->getMatrizMundo());
            CCaja caja(esquinas[0], esquinas[1], esquinas[2], esquinas[3], esquinas[4], esquinas[5], esquinas[6],
                esquinas[7]);
            if (!hay)
                todo = caja;
            else
                todo.unir(caja);
            hay = true;
        }
        CVector3D maximo, minimo;
        todo.getMinMax(maximo, minimo);
        const CVector3D centro = (maximo + minimo) * 0.5f;
        // The radius is half the bounds' diagonal, at least 1. Bounds from (0,0,0) to (2,2,2) give
        // centre (1,1,1) and a radius of about 1.73. That makes a near plane near 0.17, a far
        // plane near 17.3, and puts the camera about 4.8 units away.
        const float radio = std::max(1.0f, (maximo - minimo).modulo() * 0.5f);
        CamaraVisor camara(radio * 0.1f);
        camara.setObjetivo(centro);
        // The camera sits up, to the side and back along negative z, about 2.8 radii from the
        // centre and well inside the far plane of 10 radii.
        camara.setPosicion(centro + CVector3D(radio * 1.2f, radio * 1.2f, -radio * 2.2f));
        camara.setPlanoLejano(radio * 10.0f);
        d->limpiar(40, 40, 60);
        d->iniciarEscena();
        setCamara(&camara);
        // Lit when the mesh has normals, its own colours otherwise.
        for (int i = 0; i < nodo.getNumMallas(); ++i) {
            // Lighting is chosen per mesh, since each may or may not have normals.
            setIluminacion(nodo.getMalla(i)->tieneNormales());
            nodo.getMalla(i)->dibujar();
        }
        d->finalizarEscena();
        // The image is taken after the scene ends and before it is presented. The function's
        // result becomes whether the BMP was written.
        bien = guardarImagenDispositivo(rutaAbsoluta(bmp).c_str(), kFormatoCapturaBmp);
        d->presentar();
        liberarGestorTexturas();
        liberarEstadisticas();
        liberarTablaBuffers();
    } else {
        std::fprintf(stderr, "ver_geometria: the render device did not start\n");
    }
    liberarDispositivoRender();
    plataforma::destruirVentana(ventana);
    return bien;
}

} // namespace

int main(int argc, char** argv)
{
    const char* fichero = nullptr;
    const char* bmp = nullptr;
    const char* texturas = nullptr;
    bool uso = false;
    // --bmp and --textures take the next argument. Either one given last, a second file, or any
    // other dash argument sets uso.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--bmp") == 0 && i + 1 < argc)
            bmp = argv[++i];
        else if (std::strcmp(argv[i], "--textures") == 0 && i + 1 < argc)
            texturas = argv[++i];
        else if (argv[i][0] != '-' && fichero == nullptr)
            fichero = argv[i];
        else
            uso = true;
    }
    if (uso || fichero == nullptr) {
        std::fprintf(stderr, "usage: ver_geometria <file> [--bmp <output.bmp>] [--textures <folder>]\n"
                             "  prints a geometry file as a tree; with --bmp, draws it (needs a display) and\n"
                             "  writes the image as a BMP; textures are found beside the file and in --textures\n");
        // Usage errors exit with 2; other failures exit with 1.
        return 2;
    }
    CSistemaFicheros::activar();
    // The whole disk is one root, so the absolute path opens through the file layer.
    CSistemaFicheros::agregarRaiz("/", "/");
    const std::string ruta = rutaAbsoluta(fichero);
    CFlujo* flujo = CSistemaFicheros::abrirFlujo(ruta.c_str(), false, true);
    // A stream that came back but is not open is closed before returning.
    if (flujo == nullptr || !flujo->estaAbierto()) {
        std::fprintf(stderr, "ver_geometria: cannot open %s\n", fichero);
        if (flujo != nullptr)
            CSistemaFicheros::cerrarFlujo(flujo);
        return 1;
    }
    bool bien = imprimir(*flujo);
    CSistemaFicheros::cerrarFlujo(flujo);
    if (bien && bmp != nullptr) {
        // The folder keeps its trailing slash: "/data/a.geo" splits into "/data/" and "a.geo".
        const std::size_t barra = ruta.rfind('/');
        bien = dibujarEnBmp(ruta.substr(0, barra + 1), ruta.substr(barra + 1), texturas, bmp);
        if (bien)
            std::printf("drawn into %s\n", bmp);
    }
    CSistemaFicheros::cerrarTodo();
    // Returns 0 only when the tree printed and, if asked for, the image was drawn and saved.
    return bien ? 0 : 1;
}
