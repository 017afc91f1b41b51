// Geometry files and the binary 3D records, over the recording graphics layer. The first byte picks the reader:
// a whole node file (from memory and from a file on disk) or one record of each kind after its class id. Whatever
// loads is prepared and drawn; every record reader leaves the stream at its record's end or fails. A node file is
// also counted as the headless course reading counts it (race_scene/course/recursos_lectura.h), and written, read
// and written again to the same bytes.
#include "engine/camara_base.h"
#include "engine/estadisticas.h"
#include "engine/geometria_lod.h"
#include "engine/material3d.h"
#include "engine/nodo_geometria.h"
#include "engine/tabla_buffers.h"
#include "race_scene/course/recursos_lectura.h"

#include "fuzz_grafico.h"

#include <cstdint>
#include <string>
#include <vector>

namespace {

void prepararGeometriaFuzz()
{
    static bool hecho = false;
    if (hecho)
        return;
    hecho = true;
    fuzz::escribirImagen("t.tga", 4, 4);
    fuzz::prepararObjetos3D();
}

void dibujarNodo(CNodoGeometria& nodo)
{
    for (int i = 0; i < nodo.getNumMallas(); ++i) {
        CPtrContado<CMalla3D> m = nodo.getMalla(i);
        fuzz::exigir(m->getGeometria() == nullptr || m->getGeometria()->validar(), "a loaded mesh validates");
    }
    CNodoGeometria copia = nodo;
    CGeometriaLOD lod;
    lod.agregarNivel(&copia);
    if (!lod.crearBuffers())
        nodo.prepararMallas();
    CCamaraBase camara;
    for (int i = 0; i < nodo.getNumMallas(); ++i) {
        nodo.getMalla(i)->dibujar();
        nodo.getMalla(i)->dibujarSiVisible(&camara);
    }
    for (int i = 0; i < nodo.getNumObjetos(); ++i) {
        nodo.getObjeto(i)->setTiempo(123456);
        nodo.getObjeto(i)->getMatrizMundo();
        nodo.getObjeto(i)->getDuracion();
    }
}

// The node's objects as the writer takes them: meshes, models, plain objects.
std::string escribirNodo(const CNodoGeometria& nodo, bool& bien)
{
    std::vector<const CObjeto3D*> objetos;
    for (int i = 0; i < nodo.getNumMallas(); ++i)
        objetos.push_back(nodo.getMalla(i).get());
    for (int i = 0; i < nodo.getNumModelos(); ++i)
        objetos.push_back(nodo.getModeloAnimado(i).get());
    for (int i = 0; i < nodo.getNumObjetos(); ++i)
        objetos.push_back(nodo.getObjeto(i).get());
    CFlujoBytes f;
    bien = guardarFicheroGeometria(f, objetos, {});
    return f.bytes();
}

// Write, read, write: what a loaded node writes reads back whole and writes the same bytes again.
void redondo(const CNodoGeometria& nodo)
{
    bool bien = false;
    const std::string primera = escribirNodo(nodo, bien);
    if (!bien)
        return;
    CFlujoBytes f(primera);
    CNodoGeometria leido;
    fuzz::exigir(leido.cargar(&f, false), "a written node reads back");
    fuzz::exigir(leido.getNumMallas() == nodo.getNumMallas() && leido.getNumModelos() == nodo.getNumModelos() &&
            leido.getNumObjetos() == nodo.getNumObjetos(),
        "a written node reads back with its objects");
    const std::string segunda = escribirNodo(leido, bien);
    fuzz::exigir(bien && segunda == primera, "a node written again writes the same bytes");
}

// One record after its id: the reader must leave the stream at most at the record's end, and exactly there when
// the record's length fits the data.
template <class Cargar>
void unRegistro(const std::string& bytes, Cargar cargar)
{
    CFlujoBytes f(bytes);
    const bool bien = cargar(f);
    if (bytes.size() < 4) {
        fuzz::exigir(!bien, "a record without its length fails");
        return;
    }
    const long long fin = 4LL + (std::uint8_t(bytes[0]) | std::uint8_t(bytes[1]) << 8 |
                                    std::uint8_t(bytes[2]) << 16 | (long long)std::uint8_t(bytes[3]) << 24);
    if (bien)
        fuzz::exigir(f.getPosicion().valor() == fin, "a record that loads ends where its length says");
    if (fin <= (long long)bytes.size())
        fuzz::exigir(f.getPosicion().valor() == fin, "the stream is left at the record's end");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano)
{
    prepararGeometriaFuzz();
    // A fresh buffer table per input: its indices are never reused, so it would only grow.
    liberarTablaBuffers();
    crearTablaBuffers();
    // Nor the recorder's list of calls.
    static_cast<plataforma::CapaGrabadora&>(getDispositivoRender()->capa()).vaciarRegistro();
    if (tamano == 0)
        return 0;
    const std::string bytes(reinterpret_cast<const char*>(datos) + 1, tamano - 1);
    switch (datos[0] % 8) {
    case 0:
    case 1: {
        CFlujoBytes f(bytes);
        CNodoGeometria nodo;
        const bool cargado = nodo.cargar(&f, datos[0] % 2 == 1);
        // Before drawing, which hands the meshes' vertices to the device.
        if (cargado)
            redondo(nodo);
        dibujarNodo(nodo);
        // The headless course reading counts the meshes without the engine: the same count for a file the engine
        // reads whole.
        CFlujoBytes otra(bytes);
        const int mallas = CRecursosLectura::contarMallas(otra);
        fuzz::exigir(mallas >= -1, "a mesh count or none");
        if (cargado)
            fuzz::exigir(mallas == nodo.getNumMallas(), "the headless count is the engine's");
        break;
    }
    case 2: {
        fuzz::escribir("g.geo", bytes);
        CNodoGeometria nodo;
        nodo.cargar("./", "g.geo", false);
        dibujarNodo(nodo);
        break;
    }
    case 3:
        unRegistro(bytes, [](CFlujoBytes& f) {
            CMalla3D m;
            const bool bien = m.cargar(&f);
            if (bien) {
                fuzz::exigir(m.getGeometria()->validar(), "a loaded mesh validates");
                CFlujoBytes otra;
                fuzz::exigir(m.guardar(otra), "a loaded mesh writes back");
                otra.setPosicion(8);
                CMalla3D segunda;
                fuzz::exigir(segunda.cargar(&otra), "what was written reads back");
                m.prepararGeometria();
                m.dibujar();
            }
            return bien;
        });
        break;
    case 4:
        unRegistro(bytes, [](CFlujoBytes& f) {
            CObjeto3D o;
            const bool bien = o.cargar(&f);
            o.setTiempo(4000000000u);
            o.getMatrizMundo();
            CCamaraBase camara;
            o.clasificarEnVista(&camara);
            return bien;
        });
        break;
    case 5:
        unRegistro(bytes, [](CFlujoBytes& f) {
            CGeometriaMalla g;
            return g.cargar(&f);
        });
        break;
    case 6:
        unRegistro(bytes, [](CFlujoBytes& f) {
            CMaterial3D m;
            return m.cargar(&f);
        });
        break;
    default:
        unRegistro(bytes, [](CFlujoBytes& f) {
            CPistaAnimacion p;
            const bool bien = p.cargar(&f);
            CMatriz m;
            p.getMatriz(m, 0xFFFFFFFFu);
            return bien;
        });
        break;
    }
    return 0;
}
