/*
 * Loads a racing course from a binary .bin file or a .dat property file into pieces on a cell
 * grid, each with its road grid, terrain-part meshes, objects and textures, and flattens every
 * piece's road segments into one course-wide list. Both readers size terrenos_ first, then for
 * each piece go through LectorRecorrido (placement, road, geometry caches), run calcularDatos to
 * build the cell lookup, neighbour lists, texture usage and point numbering, and only then resolve
 * checkpoints, because resolverMeta reads each piece's first point and segment marks. update picks
 * the visible pieces and segments around the camera; the point accessors walk the flattened
 * segment list. liberar gives back every texture reference taken through tomarTextura, and
 * escribirRecorridoBinario writes the layout leerBinario reads.
 */
#include "race_scene/course/recorrido3d.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <functional>

#include "core/fichero.h"
#include "core/informe_error.h"
#include "core/propiedades.h"
#include "core/sistema_ficheros.h"
#include "race_scene/course/catalogo_piezas.h"
#include "race_scene/course/lista_texturas.h"

namespace {

// The 20 cells around a piece that hold its neighbours, in the order they are listed.
constexpr int kVecinos[20][2] = {{-1, 2}, {0, 2}, {1, 2}, {-2, 1}, {-1, 1}, {0, 1}, {1, 1}, {2, 1}, {-2, 0}, {-1, 0},
    {1, 0}, {2, 0}, {-2, -1}, {-1, -1}, {0, -1}, {1, -1}, {2, -1}, {-1, -2}, {0, -2}, {1, -2}};

// The upper-cased text after the last dot, at most 255 characters, or "" when there is no dot or
// the last dot sits in a folder name: "a/curso.bin" gives "BIN", "a.b/curso" gives "", and null
// gives "".
std::string extension(const char* fichero)
{
    const std::string f = fichero ? fichero : "";
    const std::size_t barra = f.find_last_of("/\\");
    const std::size_t punto = f.find_last_of('.');
    if (punto == std::string::npos || (barra != std::string::npos && punto < barra))
        return {};
    std::string e = f.substr(punto + 1, 255);
    for (char& c : e)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return e;
}

} // namespace

// What one reading of either format keeps: the caches of road grids, main meshes, terrain-part meshes and object
// geometries by id, and the step that both formats share (a piece's road).
class LectorRecorrido {
public:
    // Holds references only; it must not outlive the course or the resources it was made with.
    LectorRecorrido(CRecorrido3D& r, CRecursosRecorrido& recursos) : r_(r), recursos_(recursos) {}
    // Road streams stay open for the whole reading so that a later road id in the same file can
    // seek back to its grid; they are closed only here.
    ~LectorRecorrido()
    {
        for (auto& [ruta, m] : mapas_)
            CSistemaFicheros::cerrarFlujo(m.flujo);
    }
    LectorRecorrido(const LectorRecorrido&) = delete;
    LectorRecorrido& operator=(const LectorRecorrido&) = delete;

    // Checks the cell, height and angle before storing them on piece i, which must already exist
    // in terrenos_. The long long casts keep std::abs defined for the most negative int. Failure
    // goes through fallar, so the caller just returns false.
    bool colocar(int i, int x, int z, int altura, float angulo)
    {
        if (std::abs(static_cast<long long>(x)) > CRecorrido3D::kMaxCelda ||
            std::abs(static_cast<long long>(z)) > CRecorrido3D::kMaxCelda)
            return r_.fallar("piece " + std::to_string(i) + ": cell (" + std::to_string(x) + ", " +
                std::to_string(z) + ") is beyond " + std::to_string(CRecorrido3D::kMaxCelda));
        if (std::abs(static_cast<long long>(altura)) > CRecorrido3D::kMaxAltura)
            return r_.fallar("piece " + std::to_string(i) + ": height " + std::to_string(altura) + " is beyond " +
                std::to_string(CRecorrido3D::kMaxAltura));
        if (!std::isfinite(angulo))
            return r_.fallar("piece " + std::to_string(i) + ": angle is not a number");
        CPiezaRecorrido& p = r_.terrenos_[std::size_t(i)];
        p.setRejilla(x, z, altura);
        p.setAngulo(angulo);
        return true;
    }

    // The road file: its segment block for every piece, its grid and the main mesh the first time the id occurs.
    // Many pieces share one road file, so each is opened and its segment block read once per reading.
    bool carretera(int i, int id, const std::string& mapa, const std::string& geo, bool invertida,
        std::vector<int> texturas)
    {
        const std::string que = "piece " + std::to_string(i) + ", road " + std::to_string(id) + ": ";
        if (mapa.empty())
            return r_.fallar(que + "not in the piece catalogue");
        std::string error;
        auto m = mapas_.find(mapa);
        if (m == mapas_.end()) {
            Mapa nuevo;
            nuevo.flujo = CSistemaFicheros::abrirFlujo(mapa.c_str(), false, true);
            // A stream that exists but is not open is still closed, so no handle is left behind on
            // this path.
            if (!nuevo.flujo || !nuevo.flujo->estaAbierto()) {
                CSistemaFicheros::cerrarFlujo(nuevo.flujo);
                return r_.fallar(que + mapa + " does not open");
            }
            if (!leerBloqueSegmentos(*nuevo.flujo, nuevo.segmentos, error)) {
                CSistemaFicheros::cerrarFlujo(nuevo.flujo);
                return r_.fallar(que + mapa + ": " + error);
            }
            // Remembers where the grid record begins, right after the segment block, so the grid
            // can be reread for any id that maps to this file.
            nuevo.rejilla = nuevo.flujo->getPosicion();
            m = mapas_.emplace(mapa, std::move(nuevo)).first;
        }
        bool ok = true;
        r_.agregarSegmentos(i, m->second.segmentos, invertida);
        auto it = rejillas_.find(id);
        if (it == rejillas_.end()) {
            Carretera c;
            // The shared stream may have moved on after an earlier grid read, so it is sent back
            // to the grid start before every first read of an id.
            m->second.flujo->setPosicion(m->second.rejilla);
            ok = c.rejilla.leer(*m->second.flujo, error);
            if (ok) {
                c.malla = recursos_.cargarGeometria(geo);
                if (c.malla < 0) {
                    ok = false;
                    error = geo + " does not load";
                } else
                    it = rejillas_.emplace(id, std::move(c)).first;
            }
        }
        if (ok) {
            CPiezaRecorrido& p = r_.terrenos_[std::size_t(i)];
            p.setInvertida(invertida);
            if (!p.setCarretera(it->second.rejilla, it->second.malla, std::move(texturas),
                    recursos_.numPartes(it->second.malla, 0)))
                r_.avisoTexturas_ = true;
        }
        // True when all went well; otherwise records the message and returns false.
        return ok || r_.fallar(que + mapa + ": " + error);
    }

    // A geometry by name, loaded once per reading under its id of one table; -1 when it does not load.
    int geometria(std::map<int, int>& cache, int id, const std::string& nombre)
    {
        const auto it = cache.find(id);
        if (it != cache.end())
            return it->second;
        const int g = nombre.empty() ? -1 : recursos_.cargarGeometria(nombre);
        if (g >= 0)
            cache.emplace(id, g);
        return g;
    }

    struct Carretera {
        RejillaCarretera rejilla;
        int malla = -1;
    };
    CRecorrido3D& r_;
    CRecursosRecorrido& recursos_;
    // Grid and main mesh by road id, filled the first time each id is read.
    std::map<int, Carretera> rejillas_;
    // A road file open for this reading: its segment block and where its grid record starts.
    struct Mapa {
        CFlujo* flujo = nullptr;
        std::vector<SegmentoFichero> segmentos;
        CPosicionFlujo rejilla;
    };
    std::map<std::string, Mapa> mapas_; // by path
    // Terrain-part geometry handles by part id, used through geometria.
    std::map<int, int> piezas_;
    // Object geometry handles by object id, used through geometria.
    std::map<int, int> objetos_;
};

// Stores the message and returns false, so a failing step can be written as `return fallar(...)`.
bool CRecorrido3D::fallar(std::string error)
{
    error_ = std::move(error);
    return false;
}

const SegmentoCarretera* CRecorrido3D::getSegmento(int i) const
{
    // Null for any index outside segmentos_.
    return i >= 0 && i < getNumSegmentos() ? &segmentos_[std::size_t(i)] : nullptr;
}

const CPiezaRecorrido* CRecorrido3D::piezaDeSegmento(int segmento) const
{
    const SegmentoCarretera* s = getSegmento(segmento);
    // Null when the segment is missing or names a piece index outside terrenos_.
    return s && s->terreno >= 0 && s->terreno < getNumTerrenos() ? &terrenos_[std::size_t(s->terreno)] : nullptr;
}

namespace {
// Element i of a piece's list, or null outside it.
template <typename T>
const T* elemento(const std::vector<T>& lista, int i)
{
    return i >= 0 && std::size_t(i) < lista.size() ? &lista[std::size_t(i)] : nullptr;
}
} // namespace

int CRecorrido3D::getNumMallasObjetos(int segmento) const
{
    const CPiezaRecorrido* p = piezaDeSegmento(segmento);
    return p ? static_cast<int>(p->getObjetos().size()) : 0;
}

const MallaPieza* CRecorrido3D::getMallaObjeto(int segmento, int malla) const
{
    const CPiezaRecorrido* p = piezaDeSegmento(segmento);
    return p ? elemento(p->getObjetos(), malla) : nullptr;
}

int CRecorrido3D::getNumMallasTerreno(int segmento) const
{
    const CPiezaRecorrido* p = piezaDeSegmento(segmento);
    return p ? static_cast<int>(p->getTerrenos().size()) : 0;
}

const MallaPieza* CRecorrido3D::getMallaTerreno(int segmento, int malla) const
{
    const CPiezaRecorrido* p = piezaDeSegmento(segmento);
    return p ? elemento(p->getTerrenos(), malla) : nullptr;
}

const MallaPieza* CRecorrido3D::getMallaPrincipal(int segmento) const
{
    const CPiezaRecorrido* p = piezaDeSegmento(segmento);
    return p && p->conMalla() ? &p->getMallaPrincipal() : nullptr;
}

int CRecorrido3D::getPendienteTerreno(int segmento, int parte) const
{
    const CPiezaRecorrido* p = piezaDeSegmento(segmento);
    const int* pendiente = p ? elemento(p->getPendientes(), parte) : nullptr;
    // 0 both for a missing part and for a part whose slope is 0.
    return pendiente ? *pendiente : 0;
}

// When invertida, the road's segments are taken last to first and their turn and slope are
// negated. primerPunto counts points in the order appended: segments of 3, 5 and 4 points start at
// 0, 3 and 8, or reversed (4, 5, 3) at 0, 4 and 9.
void CRecorrido3D::agregarSegmentos(int terreno, const std::vector<SegmentoFichero>& leidos, bool invertida)
{
    int primero = 0;
    for (std::size_t k = 0; k < leidos.size(); ++k) {
        const SegmentoFichero& f = invertida ? leidos[leidos.size() - 1 - k] : leidos[k];
        SegmentoCarretera s;
        s.numPuntos = f.puntos;
        s.angulo = invertida ? -f.giro : f.giro;
        s.pendiente = pendienteDeAngulo(f.pendiente);
        if (invertida)
            s.pendiente = -s.pendiente;
        s.terreno = terreno;
        s.primerPunto = primero;
        primero += f.puntos;
        // getNumSegmentos() before the push_back is the index the new segment will have, and that
        // index is what the piece keeps as its mark.
        terrenos_[std::size_t(terreno)].agregarMarca(getNumSegmentos());
        segmentos_.push_back(s);
    }
}

bool CRecorrido3D::calcularDatos()
{
    if (terrenos_.empty())
        return fallar("a course without pieces");
    // Bounding box of all piece cells; the rows span minZ to maxZ inclusive, hence the +1 on both
    // sizes.
    int minX = 100000, minZ = 100000, maxX = -100000, maxZ = -100000;
    for (const CPiezaRecorrido& p : terrenos_) {
        minX = std::min(minX, p.getRejillaX());
        maxX = std::max(maxX, p.getRejillaX());
        minZ = std::min(minZ, p.getRejillaY());
        maxZ = std::max(maxZ, p.getRejillaY());
    }
    anchoRejilla_ = maxX - minX + 1;
    altoRejilla_ = maxZ - minZ + 1;
    zMinRejilla_ = minZ;
    filasRejilla_.assign(std::size_t(altoRejilla_), {});
    for (int i = 0; i < getNumTerrenos(); ++i) {
        const CPiezaRecorrido& p = terrenos_[std::size_t(i)];
        // One map per row, column to piece index; emplace keeps the first piece listed at a cell,
        // so buscarCelda never returns a later piece on the same cell.
        filasRejilla_[std::size_t(p.getRejillaY() - zMinRejilla_)].emplace(p.getRejillaX(), i);
    }
    // Each piece keeps the indices of the pieces in the 20 cells around it, in kVecinos order,
    // skipping empty cells.
    for (CPiezaRecorrido& p : terrenos_) {
        std::vector<int> valores;
        for (const auto& d : kVecinos) {
            const int v = buscarCelda(p.getRejillaX() + d[0], p.getRejillaY() + d[1]);
            if (v >= 0)
                valores.push_back(v);
        }
        p.setValores(valores);
    }
    // One entry per texture handle across the course: the first piece using it is recorded twice
    // at first, ultimoTerreno then moves to each later piece using it, and usos sums the counts.
    texturasUsadas_.clear();
    for (int i = 0; i < getNumTerrenos(); ++i)
        for (const auto& [textura, usos] : terrenos_[std::size_t(i)].contarTexturas()) {
            auto it = std::find_if(texturasUsadas_.begin(), texturasUsadas_.end(),
                [t = textura](const TexturaUsada& u) { return u.textura == t; });
            // Made mipmapped and filtered, as the geometry's own materials are: the road and the grass run far
            // into the distance, where a single level shimmers into blocks.
            if (it == texturasUsadas_.end())
                texturasUsadas_.push_back(TexturaUsada{textura, usos, i, i, true});
            else {
                it->usos += usos;
                it->ultimoTerreno = i;
            }
        }
    // Pieces sharing one long road can add up past what a point index holds.
    long long total = 0;
    for (const CPiezaRecorrido& p : terrenos_)
        total += p.conRejilla() ? p.getRejilla().columnas : 0;
    if (total > kMaxPuntosRecorrido)
        return fallar("a course of " + std::to_string(total) + " road points (at most " +
            std::to_string(kMaxPuntosRecorrido) + ")");
    // Points are numbered course-wide in piece order, starting again from 0 on every call.
    numPuntos_ = 0;
    for (CPiezaRecorrido& p : terrenos_)
        p.numerarPuntos(numPuntos_);
    return true;
}

int CRecorrido3D::buscarCelda(int x, int z) const
{
    // long long keeps z minus the lowest row from overflowing for cells far apart; any z outside
    // the rows gives -1.
    const long long fila = static_cast<long long>(z) - zMinRejilla_;
    if (fila < 0 || fila >= static_cast<long long>(filasRejilla_.size()))
        return -1;
    const auto& m = filasRejilla_[std::size_t(fila)];
    const auto it = m.find(x);
    return it == m.end() ? -1 : it->second;
}

// punto counts points along the whole road of the piece. The segment is the one whose range holds
// it: with segments starting at 0 (3 points) and 3 (5 points), punto 4 falls in the second at its
// point 1. The test subtracts rather than adding primerPunto and numPuntos, and a negative punto
// matches no segment.
bool CRecorrido3D::resolverMeta(MetaRecorrido& meta, int terreno, int punto)
{
    const std::string que = "checkpoint on piece " + std::to_string(terreno) + " at point " + std::to_string(punto);
    if (terreno < 0 || terreno >= getNumTerrenos())
        return fallar(que + ": no such piece");
    const CPiezaRecorrido& p = terrenos_[std::size_t(terreno)];
    if (!p.conRejilla())
        return fallar(que + ": the piece has no road");
    meta.terreno = terreno;
    for (int s : p.getMarcas()) {
        const SegmentoCarretera& seg = segmentos_[std::size_t(s)];
        if (punto >= seg.primerPunto && punto - seg.primerPunto < seg.numPuntos) {
            meta.segmento = s;
            meta.punto = punto - seg.primerPunto;
            // The course point is the piece's first course-wide point plus the point within its
            // road.
            meta.puntoGlobal = p.getPrimerPunto() + punto;
            return true;
        }
    }
    return fallar(que + ": past the piece's road");
}

bool CRecorrido3D::comprobarSalidaYLlegada()
{
    if (metas_.size() < 2)
        return fallar("a course needs two checkpoints or more, a start (the first) and a finish (the last): it has " +
            std::to_string(metas_.size()));
    const MetaRecorrido &salida = metas_.front(), &llegada = metas_.back();
    // The first checkpoint is the start and the last the finish; the finish must lie strictly
    // further along the course's points.
    if (llegada.puntoGlobal <= salida.puntoGlobal)
        return fallar("the finish (" + std::string(nombreTipoMeta(llegada.tipo)) + ", course point " +
            std::to_string(llegada.puntoGlobal) + ") is not past the start (" + nombreTipoMeta(salida.tipo) +
            ", course point " + std::to_string(salida.puntoGlobal) + ")");
    return true;
}

bool CRecorrido3D::cargar(const char* fichero, bool objetos, CRecursosRecorrido& recursos)
{
    // The format is chosen only by the extension, in any case.
    error_.clear();
    const std::string ext = extension(fichero);
    if (ext == "BIN") {
        CFlujo* flujo = CSistemaFicheros::abrirFlujo(fichero, false, true);
        if (!flujo || !flujo->estaAbierto()) {
            CSistemaFicheros::cerrarFlujo(flujo);
            return fallar(std::string(fichero) + " does not open");
        }
        const bool ok = leerBinario(*flujo, objetos, recursos);
        CSistemaFicheros::cerrarFlujo(flujo);
        return ok;
    }
    if (ext == "DAT") {
        CFichero* f = CSistemaFicheros::abrir(fichero, false, true);
        if (!f)
            return fallar(std::string(fichero) + " does not open");
        // The property tree is built from the open file, which is closed right after; only the
        // tree is read from here on.
        CFicheroPropiedades propiedades(f);
        CSistemaFicheros::cerrar(f);
        if (propiedades.hayError())
            return fallar(std::string(fichero) + ": not a property file (error " +
                std::to_string(propiedades.getError()) + " at " + std::to_string(propiedades.getPosicionError()) +
                ")");
        return leerTexto(*propiedades.getRaiz(), objetos, recursos);
    }
    return fallar(std::string(fichero ? fichero : "") + ": not a course file (.bin or .dat)");
}

// The piece catalogue and texture list are loaded again on every call. Pieces are read in file
// order, each placed, given its road, exactly two terrain parts and its objects, before
// calcularDatos and the checkpoints.
bool CRecorrido3D::leerBinario(CFlujo& flujo, bool objetos, CRecursosRecorrido& recursos)
{
    CCatalogoPiezas catalogo;
    catalogo.cargar(kRutaPiezasBin, kRutaPublicidad);
    ListaTexturas texturas;
    texturas.cargar(kRutaTexturas, kRutaPublicidad);
    LectorRecorrido lector(*this, recursos);
    const ListaTexturas::Cargador cargarTextura = [this, &recursos](const std::string& n) {
        return tomarTextura(recursos, n);
    };
    // A count of items of at least `tamano` bytes each must fit the bytes left.
    auto cabe = [&flujo](int n, long long tamano) {
        const long long r = bytesRestantes(flujo);
        return n >= 0 && (r < 0 || n * tamano <= r);
    };

    int numTerrenos = 0;
    if (!flujo.leer(numTerrenos))
        return fallar("course file cut short");
    // 48 bytes is the smallest piece record: six ints for cell, height, angle, road id and flag,
    // one main texture, an id and count for each of the two terrain parts, and the object count,
    // twelve 4-byte values.
    if (numTerrenos < 1 || numTerrenos > kMaxTerrenos || !cabe(numTerrenos, 48))
        return fallar("piece count " + std::to_string(numTerrenos) + " does not fit the file");
    std::string cielo, error;
    if (!leerTextoContado(flujo, 251, cielo, error))
        return fallar("sky name: " + error);
    cielo_ = cielo;
    cargarCielo(recursos);
    float orientacion = 0.0f;
    flujo.leer(orientacion);
    flujo.leer(terrenoInicial_);
    if (!std::isfinite(orientacion))
        return fallar("initial heading is not a number");
    // The heading is stored in degrees and kept in radians.
    orientacionInicial_ = orientacion * kGradosARadianes;
    // Every piece exists before the loop, so colocar and carretera can index piece i.
    terrenos_.assign(std::size_t(numTerrenos), CPiezaRecorrido());

    for (int i = 0; i < numTerrenos; ++i) {
        const std::string que = "piece " + std::to_string(i) + ": ";
        int x = 0, z = 0, altura = 0, id = 0, invertida = 0;
        float angulo = 0.0f;
        flujo.leer(x);
        flujo.leer(z);
        flujo.leer(altura);
        flujo.leer(angulo);
        if (!lector.colocar(i, x, z, altura, angulo))
            return false;
        flujo.leer(id);
        flujo.leer(invertida);
        // The main texture follows the road file's reading in the file: read it first to keep one pass.
        if (!cabe(1, 4))
            return fallar(que + "cut short");
        const std::string mapa = catalogo.getNombreMapa(id);
        std::vector<int> principal;
        if (!texturas.leerTexturas(flujo, 1, principal, cargarTextura))
            avisoTexturas_ = true;
        if (!lector.carretera(i, id, mapa, catalogo.getNombreGeoTerreno(id), invertida != 0, principal))
            return false;
        for (int k = 0; k < 2; ++k) {
            int parte = 0, n = 0;
            flujo.leer(parte);
            flujo.leer(n);
            if (!cabe(n, 4))
                return fallar(que + "terrain part of " + std::to_string(n) + " textures does not fit the file");
            const int g = lector.geometria(lector.piezas_, parte, catalogo.getNombreGeoPieza(parte));
            if (g < 0)
                return fallar(que + "terrain part " + std::to_string(parte) + " (" +
                    catalogo.getNombreGeoPieza(parte) + ") does not load");
            std::vector<int> t;
            bool bien = texturas.leerTexturas(flujo, n, t, cargarTextura);
            // agregarTerreno is called before the &&, so the part is added even when its textures
            // failed; either failure only raises the warning.
            bien = terrenos_[std::size_t(i)].agregarTerreno(
                       g, std::move(t), catalogo.getValorPieza(parte), recursos.numPartes(g, 0)) &&
                bien;
            avisoTexturas_ = avisoTexturas_ || !bien;
        }
        int numObjetos = 0;
        flujo.leer(numObjetos);
        // 32 bytes is the smallest object record: id, position and rotation (28 bytes) and one
        // 4-byte texture id.
        if (!cabe(numObjetos, 32))
            return fallar(que + std::to_string(numObjetos) + " objects do not fit the file");
        for (int k = 0; k < numObjetos; ++k) {
            int objeto = 0;
            CVector3D posicion, rotacion;
            flujo.leer(objeto);
            flujo.leer(posicion.x, posicion.y, posicion.z);
            flujo.leer(rotacion.x, rotacion.y, rotacion.z);
            bool publicidad = false;
            const std::string nombre = catalogo.getNombreGeoObjeto(objeto, &publicidad);
            const int g = lector.geometria(lector.objetos_, objeto, nombre);
            if (g < 0)
                return fallar(que + "object " + std::to_string(objeto) + " (" + nombre + ") does not load");
            const int mallas = recursos.numMallas(g);
            if (!cabe(mallas, 4))
                return fallar(que + "object " + std::to_string(objeto) + " cut short");
            // With objects off the geometry is still loaded, but its per-mesh texture ids, 4 bytes
            // each, are stepped over.
            if (!objetos) {
                flujo.setPosicion(flujo.getPosicion() + 4 * mallas);
                continue;
            }
            const CVector3D radianes(
                rotacion.x * kGradosARadianes, rotacion.y * kGradosARadianes, rotacion.z * kGradosARadianes);
            for (int m = 0; m < mallas; ++m) {
                std::vector<int> t;
                // An object the catalogue marks as publicity reads its texture through
                // texturaPublicidad instead of one plain texture id per mesh.
                bool bien = publicidad ? texturas.texturaPublicidad(flujo, t, cargarTextura)
                                       : texturas.leerTexturas(flujo, 1, t, cargarTextura);
                bien = terrenos_[std::size_t(i)].agregarObjeto(
                           g, m, std::move(t), posicion, radianes, recursos.numPartes(g, m)) &&
                    bien;
                avisoTexturas_ = avisoTexturas_ || !bien;
            }
        }
    }
    if (!calcularDatos())
        return false;

    int numMetas = 0;
    if (!flujo.leer(numMetas))
        return fallar("checkpoint count missing");
    // 12 bytes per checkpoint: kind, piece and point.
    if (!cabe(numMetas, 12))
        return fallar(std::to_string(numMetas) + " checkpoints do not fit the file");
    metas_.assign(std::size_t(numMetas), MetaRecorrido());
    for (MetaRecorrido& m : metas_) {
        int tipo = 0, t = 0, q = 0;
        flujo.leer(tipo);
        flujo.leer(t);
        flujo.leer(q);
        if (tipo < 0 || tipo >= kNumTiposMeta)
            return fallar("checkpoint kind " + std::to_string(tipo) + " (0 to 14)");
        m.tipo = tipo;
        if (!resolverMeta(m, t, q))
            return false;
    }
    texturas.siguientePublicidad();
    return comprobarSalidaYLlegada();
}

namespace {

// The textures of a road, terrain part or object entry: a "TEXTURAS" section of children giving "tex", or one "tex";
// each loaded by name (-1 when it does not load or a child gives none).
std::vector<int> texturasTexto(const CNodoPropiedades& n, const std::function<int(const std::string&)>& tomar)
{
    std::vector<int> t;
    auto cargar = [&tomar](const char* nombre) { return nombre ? tomar(nombre) : -1; };
    if (n.tieneHijo("TEXTURAS")) {
        for (const CNodoPropiedades* h : n.getHijo("TEXTURAS")->hijos())
            t.push_back(h->tieneClave("tex") ? cargar(h->getTexto("tex")) : -1);
    } else if (n.tieneClave("tex"))
        t.push_back(cargar(n.getTexto("tex")));
    return t;
}

// The catalogue child named by the id in decimal and its "Nombre"; "" when either is missing.
std::string nombreCatalogo(const CNodoPropiedades& catalogo, const char* seccion, int id)
{
    if (!catalogo.tieneHijo(seccion))
        return {};
    const CNodoPropiedades* s = catalogo.getHijo(seccion);
    const std::string numero = std::to_string(id);
    if (!s->tieneHijo(numero.c_str()))
        return {};
    const CNodoPropiedades* e = s->getHijo(numero.c_str());
    return e->tieneClave("Nombre") ? std::string(e->getTexto("Nombre")) : std::string();
}

} // namespace

// Same steps as the binary reader, with names resolved through the .dat piece catalogue; here a
// piece may list any number of terrain parts, each with catalogue value 0.
bool CRecorrido3D::leerTexto(const CNodoPropiedades& raiz, bool objetos, CRecursosRecorrido& recursos)
{
    const int numTerrenos = raiz.getEntero("NTerrenos");
    if (numTerrenos < 1 || numTerrenos > kMaxTerrenos)
        return fallar("NTerrenos " + std::to_string(numTerrenos) + " (1 to " + std::to_string(kMaxTerrenos) + ")");
    CFichero* f = CSistemaFicheros::abrir(kRutaPiezasDat, false, true);
    if (!f)
        return fallar(std::string(kRutaPiezasDat) + " does not open");
    CFicheroPropiedades ficheroCatalogo(f);
    CSistemaFicheros::cerrar(f);
    if (ficheroCatalogo.hayError())
        return fallar(std::string(kRutaPiezasDat) + ": not a property file");
    const CNodoPropiedades& catalogo = *ficheroCatalogo.getRaiz();

    if (raiz.tieneClave("Cielo")) {
        cielo_ = raiz.getTexto("Cielo");
        cargarCielo(recursos);
    }
    orientacionInicial_ = raiz.tieneClave("OrientIni") ? raiz.getReal("OrientIni") * kGradosARadianes : 0.0f;
    terrenoInicial_ = raiz.tieneClave("TerrIni") ? raiz.getEntero("TerrIni") : 0;
    if (!std::isfinite(orientacionInicial_))
        return fallar("OrientIni is not a number");
    if (!raiz.tieneHijo("TERRENOS"))
        return fallar("no TERRENOS section");
    const CNodoPropiedades* seccion = raiz.getHijo("TERRENOS");
    // A count above the pieces listed would leave empty pieces at cell (0, 0) in the road's chain.
    if (seccion->getNumHijos() != numTerrenos)
        return fallar("TERRENOS has " + std::to_string(seccion->getNumHijos()) + " pieces, NTerrenos " +
            std::to_string(numTerrenos));
    terrenos_.assign(std::size_t(numTerrenos), CPiezaRecorrido());

    LectorRecorrido lector(*this, recursos);
    // Unlike the binary reader's loader, this one raises avisoTexturas_ itself for every texture
    // that fails to load.
    const auto tomar = [this, &recursos](const std::string& n) {
        const int h = tomarTextura(recursos, n);
        avisoTexturas_ = avisoTexturas_ || h < 0;
        return h;
    };
    for (int i = 0; i < seccion->getNumHijos(); ++i) {
        const CNodoPropiedades& n = *seccion->hijos()[std::size_t(i)];
        const std::string que = "piece " + std::to_string(i) + ": ";
        for (const char* clave : {"XCoord", "YCoord", "Altura", "Angulo"})
            if (!n.tieneClave(clave))
                return fallar(que + "no " + clave);
        if (!lector.colocar(i, n.getEntero("XCoord"), n.getEntero("YCoord"), n.getEntero("Altura"),
                n.getReal("Angulo")))
            return false;
        if (!n.tieneHijo("CARRETERA"))
            return fallar(que + "no CARRETERA section");
        const CNodoPropiedades& c = *n.getHijo("CARRETERA");
        const int id = c.tieneClave("id") ? c.getEntero("id") : 0;
        const bool invertida = c.tieneClave("invertida") && c.getEntero("invertida") != 0;
        const std::string nombre = nombreCatalogo(catalogo, "CARRETERAS", id);
        // An unknown road id gives an empty path, which carretera reports as not in the catalogue.
        if (!lector.carretera(i, id, nombre.empty() ? "" : kCarpetaGeometria + nombre + ".map", nombre + ".geo",
                invertida, texturasTexto(c, tomar)))
            return false;
        if (!n.tieneHijo("PIEZAS"))
            return fallar(que + "no PIEZAS section");
        for (const CNodoPropiedades* h : n.getHijo("PIEZAS")->hijos()) {
            const int parte = h->tieneClave("id") ? h->getEntero("id") : 0;
            const std::string geo = nombreCatalogo(catalogo, "PIEZAS", parte);
            if (geo.empty())
                return fallar(que + "terrain part " + std::to_string(parte) + " is not in the piece catalogue");
            const int g = lector.geometria(lector.piezas_, parte, geo + ".geo");
            if (g < 0)
                return fallar(que + "terrain part " + std::to_string(parte) + " (" + geo + ".geo) does not load");
            if (!terrenos_[std::size_t(i)].agregarTerreno(g, texturasTexto(*h, tomar), 0, recursos.numPartes(g, 0)))
                avisoTexturas_ = true;
        }
        // With objects off the OBJETOS section is skipped whole, without loading any object
        // geometry.
        if (!objetos || !n.tieneHijo("OBJETOS"))
            continue;
        for (const CNodoPropiedades* h : n.getHijo("OBJETOS")->hijos()) {
            if (!h->tieneClave("id"))
                return fallar(que + "an object without id");
            const int objeto = h->getEntero("id");
            auto real = [h](const char* clave) { return h->tieneClave(clave) ? h->getReal(clave) : 0.0f; };
            const CVector3D posicion(real("cx"), real("cy"), real("cz"));
            const CVector3D rotacion(
                real("ox") * kGradosARadianes, real("oy") * kGradosARadianes, real("oz") * kGradosARadianes);
            const std::string geo = nombreCatalogo(catalogo, "OBJETOS", objeto);
            if (geo.empty())
                return fallar(que + "object " + std::to_string(objeto) + " is not in the piece catalogue");
            const int g = lector.geometria(lector.objetos_, objeto, geo + ".geo");
            if (g < 0)
                return fallar(que + "object " + std::to_string(objeto) + " (" + geo + ".geo) does not load");
            // One texture list is read per object and given to every one of its meshes.
            const std::vector<int> t = texturasTexto(*h, tomar);
            for (int m = 0; m < recursos.numMallas(g); ++m)
                if (!terrenos_[std::size_t(i)].agregarObjeto(g, m, t, posicion, rotacion, recursos.numPartes(g, m)))
                    avisoTexturas_ = true;
        }
    }
    if (!calcularDatos())
        return false;

    // Cleared first so a missing METAS section leaves no checkpoints behind.
    metas_.clear();
    if (!raiz.tieneHijo("METAS"))
        return fallar("no METAS section: a course needs a start and a finish");
    const CNodoPropiedades* metas = raiz.getHijo("METAS");
    metas_.assign(std::size_t(metas->getNumHijos()), MetaRecorrido());
    for (int k = 0; k < metas->getNumHijos(); ++k) {
        const CNodoPropiedades& h = *metas->hijos()[std::size_t(k)];
        // The child's name is the checkpoint kind; its "posicion" is a point along the piece's
        // road, resolved by resolverMeta.
        const int tipo = tipoMetaDeNombre(h.getNombre());
        if (tipo < 0)
            return fallar("checkpoint \"" + std::string(h.getNombre()) + "\" is not a checkpoint kind");
        if (!h.tieneClave("terreno") || !h.tieneClave("posicion"))
            return fallar("checkpoint " + std::to_string(k) + " without terreno or posicion");
        metas_[std::size_t(k)].tipo = tipo;
        if (!resolverMeta(metas_[std::size_t(k)], h.getEntero("terreno"), h.getEntero("posicion")))
            return false;
    }
    return comprobarSalidaYLlegada();
}

void CRecorrido3D::cargarCielo(CRecursosRecorrido& recursos)
{
    // A sky that does not load is reported, and the course goes on without one.
    conCielo_ = recursos.cargarCielo(cielo_);
    if (!conCielo_)
        reportarError("CIELO \"" + cielo_ + "\" NO CARGADO: RECORRIDO SIN CIELO");
}

int CRecorrido3D::tomarTextura(CRecursosRecorrido& recursos, const std::string& nombre)
{
    const int h = recursos.cargarTextura(nombre);
    if (h < 0)
        return -1;
    // Every successful load adds one reference under its handle; liberar gives back exactly that
    // many.
    ++referencias_[h];
    return h;
}

void CRecorrido3D::liberar(CRecursosRecorrido& recursos)
{
    // Pieces are destroyed last first before their textures are given back.
    while (!terrenos_.empty())
        terrenos_.pop_back();
    // The manager counts one reference per load, and a texture is loaded once per use: give back every one taken,
    // the used textures first in their order, then any that no mesh kept (a cut list, a reading that failed).
    auto devolver = [this, &recursos](int textura) {
        const auto it = referencias_.find(textura);
        if (it == referencias_.end())
            return;
        for (int k = 0; k < it->second; ++k)
            recursos.liberarTextura(textura);
        referencias_.erase(it);
    };
    for (const TexturaUsada& u : texturasUsadas_)
        devolver(u.textura);
    // devolver always erases the entry it finds, so this loop ends once every remaining handle is
    // given back.
    while (!referencias_.empty())
        devolver(referencias_.begin()->first);
    texturasUsadas_.clear();
    avisoTexturas_ = false;
    filasRejilla_.clear();
    metas_.clear();
    terrenosVisibles_.clear();
    segmentosVisibles_.clear();
    cielo_.clear();
    conCielo_ = false;
    segmentos_.clear();
    numPuntos_ = 0;
    terrenoActual_ = 0;
}

// Cells are 20000 units wide and centred on multiples of 20000: the value is pushed 10000 away
// from zero, scaled, then truncated. 9999 and -9999 give cell 0, 10000 gives 1 and -10000 gives
// -1.
int CRecorrido3D::celdaDe(float c)
{
    const double v = c >= 0.0f ? (double(c) + 10000.0) * 0.00005 : (double(c) - 10000.0) * 0.00005;
    // Out-of-range values and NaN fail this test; NaN compares false with 0 and so lands on the
    // negative limit.
    if (!(v > -2147483000.0 && v < 2147483000.0))
        return v > 0 ? 2147483000 : -2147483000;
    return static_cast<int>(v);
}

void CRecorrido3D::update(const CVector3D& camara, const std::function<bool(int terreno)>& visible)
{
    // When the camera's cell holds no piece, the last current piece stays current.
    const int t = buscarCelda(celdaDe(camara.x), celdaDe(camara.z));
    if (t >= 0)
        terrenoActual_ = t;
    terrenosVisibles_.clear();
    segmentosVisibles_.clear();
    // terrenoActual_ must be a valid piece index from here on; liberar resets it to 0.
    if (terrenos_.empty())
        return;
    // The current piece is always visible; its neighbours only when the filter is empty or accepts
    // them.
    terrenosVisibles_.push_back(terrenoActual_);
    for (int v : terrenos_[std::size_t(terrenoActual_)].getValores())
        if (!visible || visible(v))
            terrenosVisibles_.push_back(v);
    // Segments follow the visible pieces' order, each piece's own in the order they were appended.
    for (int v : terrenosVisibles_)
        for (int s : terrenos_[std::size_t(v)].getMarcas())
            segmentosVisibles_.push_back(s);
}

bool CRecorrido3D::getPosicionPunto(const PuntoCarretera& p, CVector3D& posicion) const
{
    const SegmentoCarretera* s = getSegmento(p.segmento);
    if (!s)
        return false;
    // The piece's grid is indexed by the point along its whole road: the segment's first point
    // plus the point within the segment.
    posicion = terrenos_[std::size_t(s->terreno)].puntoRejilla(p.carril, s->primerPunto + p.punto);
    return true;
}

bool CRecorrido3D::getOrientacionPunto(const PuntoCarretera& p, CVector3D& angulos) const
{
    const SegmentoCarretera* s = getSegmento(p.segmento);
    if (!s)
        return false;
    angulos = terrenos_[std::size_t(s->terreno)].angulosPunto(p.carril, s->primerPunto + p.punto);
    return true;
}

// One point forward, into the next segment after a segment's last point; at the last point of the
// last segment, or for an unknown segment, the point is returned unchanged.
PuntoCarretera CRecorrido3D::avanzarPunto(const PuntoCarretera& p) const
{
    const SegmentoCarretera* s = getSegmento(p.segmento);
    if (!s)
        return p;
    PuntoCarretera r = p;
    if (p.punto < s->numPuntos - 1)
        ++r.punto;
    else if (p.segmento < getNumSegmentos() - 1) {
        ++r.segmento;
        r.punto = 0;
    }
    return r;
}

// Sets only segment and point, leaving the rest of p as it was.
bool CRecorrido3D::getPosicionMeta(PuntoCarretera& p, int meta) const
{
    if (meta < 0 || meta >= static_cast<int>(metas_.size()))
        return false;
    p.punto = metas_[std::size_t(meta)].punto;
    p.segmento = metas_[std::size_t(meta)].segmento;
    return true;
}

// Writes the layout leerBinario reads. The reader takes exactly two terrain parts per piece and no
// texture count for objects, deriving it from the object geometry's mesh count, so partes and each
// object's texture list must match those for the file to read back.
void escribirRecorridoBinario(CFlujo& flujo, const RecorridoFichero& r)
{
    flujo.escribirInt(static_cast<int>(r.piezas.size()));
    escribirTextoContado(flujo, r.cielo);
    flujo.escribirFloat(r.orientacion);
    flujo.escribirInt(r.terrenoInicial);
    for (const RecorridoFichero::Pieza& p : r.piezas) {
        flujo.escribirInt(p.x);
        flujo.escribirInt(p.z);
        flujo.escribirInt(p.altura);
        flujo.escribirFloat(p.angulo);
        flujo.escribirInt(p.carretera);
        flujo.escribirInt(p.invertida);
        flujo.escribirInt(p.textura);
        for (const RecorridoFichero::Parte& parte : p.partes) {
            flujo.escribirInt(parte.id);
            flujo.escribirInt(static_cast<int>(parte.texturas.size()));
            for (int t : parte.texturas)
                flujo.escribirInt(t);
        }
        flujo.escribirInt(static_cast<int>(p.objetos.size()));
        for (const RecorridoFichero::Objeto& o : p.objetos) {
            flujo.escribirInt(o.id);
            flujo.escribir(o.posicion.x, o.posicion.y, o.posicion.z);
            flujo.escribir(o.rotacion.x, o.rotacion.y, o.rotacion.z);
            for (int t : o.texturas)
                flujo.escribirInt(t);
        }
    }
    flujo.escribirInt(static_cast<int>(r.metas.size()));
    for (const RecorridoFichero::Meta& m : r.metas) {
        flujo.escribirInt(m.tipo);
        flujo.escribirInt(m.terreno);
        flujo.escribirInt(m.punto);
    }
}
