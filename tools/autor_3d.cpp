/*
 * Builds 3D data for the generators in memory and hands it to the engine's own types and writers.
 * CAutorMalla gathers positions, uv and either normals or colours in flat arrays, while each part
 * records where its vertices and triangles begin; construir turns all of it into a checked
 * CGeometriaMalla inside a CMalla3D. Triangle indices are relative to their part's first vertex
 * and stored as 16 bits, so an out-of-range index is only flagged when added and is refused at
 * construir. CAutorNodo and escribirFicheroModelos serialise into a byte buffer first and then put
 * the file in place through a temporary file and a rename.
 */
#include "tools/autor_3d.h"

#include <cstdio>

#include "engine/nodo_geometria.h"

void CAutorMalla::parte(std::int32_t material)
{
    Parte p;
    p.material = material;
    // Vertices returned from here on count from this point: with 8 vertices already stored, the
    // part's first vertex is stored at 8 but returned as index 0.
    p.primerVertice = std::uint32_t(posiciones_.size());
    // The running triangle count over all parts; construir turns it into the part's inicio and
    // fin.
    p.primerTriangulo = triangulos_;
    partes_.push_back(std::move(p));
}

void CAutorMalla::asegurarParte()
{
    // Without this, a vertex or triangle added before any parte call would have no part for
    // partes_.back() to name.
    if (partes_.empty())
        parte(0);
}

int CAutorMalla::agregar(
    const CVector3D& posicion, float u, float v, const CVector3D& normal, const CColorVertice& color)
{
    asegurarParte();
    posiciones_.push_back(posicion);
    coordenadas_.push_back({u, v});
    // Only the array of the mesh's format grows, so the other one stays empty when handed to
    // setVertices.
    if (formato_ == Formato::Normales)
        normales_.push_back(normal);
    else
        colores_.push_back(color);
    // Index inside the current part: with the part begun at 8 and the new vertex making 9 in all,
    // 9 - 8 - 1 = 0.
    return int(posiciones_.size() - partes_.back().primerVertice - 1);
}

int CAutorMalla::vertice(const CVector3D& posicion, float u, float v, const CVector3D& normal)
{
    // In the colours format the normal is dropped and a default colour stored in its place.
    return agregar(posicion, u, v, normal, CColorVertice());
}

int CAutorMalla::vertice(const CVector3D& posicion, float u, float v, const CColorVertice& color)
{
    // The normal passed here is only a filler; agregar drops it in the colours format.
    return agregar(posicion, u, v, CVector3D(0, 1, 0), color);
}

void CAutorMalla::triangulo(int a, int b, int c)
{
    asegurarParte();
    Parte& p = partes_.back();
    for (int i : {a, b, c}) {
        // The truncated value is still stored (70000 becomes 4464), but the flag makes construir
        // refuse the whole mesh.
        if (i < 0 || i > 0xFFFF)
            desbordada_ = true;
        p.indices.push_back(std::uint16_t(i));
    }
    ++triangulos_;
}

void CAutorMalla::cuadrilatero(const CVector3D& bi, const CVector3D& bd, const CVector3D& ai, const CVector3D& ad,
    const CColorVertice& color, float repetir)
{
    // The face normal is the cross product of the left edge and the bottom edge, normalised,
    // shared by all four corners.
    CVector3D normal = cruz(ai - bi, bd - bi);
    normal.normalizar();
    // Picks the overload by format, so the normal is stored only for lit meshes and the colour
    // only for unlit ones.
    const auto poner = [&](const CVector3D& p, float u, float v) {
        return formato_ == Formato::Normales ? vertice(p, u * repetir, v * repetir, normal)
                                             : vertice(p, u * repetir, v * repetir, color);
    };
    // Four new vertices per quad, never shared with a neighbour; with repetir 4 the top right
    // corner gets uv (4, 0).
    const int a = poner(bi, 0, 1), b = poner(bd, 1, 1), c = poner(ai, 0, 0), d = poner(ad, 1, 0);
    // Both triangles share the diagonal from bottom right to top left, keeping the winding that
    // triangulo expects.
    triangulo(a, c, b);
    triangulo(b, c, d);
}

// Six quads of their own corners: 24 vertices and 12 triangles, 36 indices in all.
void CAutorMalla::caja(const CVector3D& n, const CVector3D& x, const CColorVertice& color)
{
    // Each face as seen from outside, y up (and +z up on the top and bottom faces).
    cuadrilatero({n.x, n.y, n.z}, {x.x, n.y, n.z}, {n.x, x.y, n.z}, {x.x, x.y, n.z}, color); // -z
    cuadrilatero({x.x, n.y, x.z}, {n.x, n.y, x.z}, {x.x, x.y, x.z}, {n.x, x.y, x.z}, color); // +z
    cuadrilatero({n.x, n.y, x.z}, {n.x, n.y, n.z}, {n.x, x.y, x.z}, {n.x, x.y, n.z}, color); // -x
    cuadrilatero({x.x, n.y, n.z}, {x.x, n.y, x.z}, {x.x, x.y, n.z}, {x.x, x.y, x.z}, color); // +x
    cuadrilatero({n.x, x.y, n.z}, {x.x, x.y, n.z}, {n.x, x.y, x.z}, {x.x, x.y, x.z}, color); // +y
    cuadrilatero({x.x, n.y, n.z}, {n.x, n.y, n.z}, {x.x, n.y, x.z}, {n.x, n.y, x.z}, color); // -y
}

std::unique_ptr<CMalla3D> CAutorMalla::construir()
{
    if (posiciones_.empty() || triangulos_ == 0) {
        error_ = nombre_ + ": no vertices or no triangles";
        return nullptr;
    }
    // The total vertex count is checked as well as the indices flagged one by one in triangulo.
    if (posiciones_.size() > kMaxVerticesBuffer || desbordada_) {
        error_ = nombre_ + ": more than 65,535 vertices";
        return nullptr;
    }
    // Every failure path below deletes g itself, as it has not yet gone to a mesh.
    auto* g = new CGeometriaMalla();
    g->setVertices(posiciones_, coordenadas_, normales_, colores_);
    for (std::size_t i = 0; i < partes_.size(); ++i) {
        const Parte& p = partes_[i];
        if (p.indices.size() > kMaxIndicesParte) {
            delete g;
            error_ = nombre_ + ": a part of more than 65,535 indices";
            return nullptr;
        }
        // A part's vertices run up to the next part's first vertex: parts starting at 0 and 24 in
        // a mesh of 40 vertices hold 24 and 16.
        const std::uint32_t fin = i + 1 < partes_.size() ? partes_[i + 1].primerVertice : std::uint32_t(posiciones_.size());
        CParteMalla parte;
        parte.textura = p.material;
        parte.primerVertice = p.primerVertice;
        parte.numVertices = fin - p.primerVertice;
        parte.inicio = std::uint32_t(p.primerTriangulo);
        // A part starting at triangle 12 with 18 indices covers triangles 12 up to 18, that is six
        // triangles.
        parte.fin = std::uint32_t(p.primerTriangulo + p.indices.size() / 3);
        parte.indices = std::make_shared<std::vector<std::uint16_t>>(p.indices);
        g->agregarParte(parte);
    }
    // Checks that each part's indices stay inside that part's vertex range.
    if (!g->validar()) {
        delete g;
        error_ = nombre_ + ": a triangle names a vertex outside its part";
        return nullptr;
    }
    auto malla = std::make_unique<CMalla3D>();
    if (!malla->setNombre(nombre_.c_str())) {
        delete g;
        error_ = nombre_ + ": a name over 255 characters";
        return nullptr;
    }
    malla->setGeometria(g);
    return malla;
}

CPistaAnimacion* crearPistaAutor(float clavesPorSegundo, const std::vector<CClaveAutor>& claves, bool bucle)
{
    // The caller takes the returned track; an empty key list gives a track of no keys.
    auto* p = new CPistaAnimacion();
    p->crear(std::uint32_t(claves.size()));
    p->setClavesPorSegundo(clavesPorSegundo);
    p->setBucle(bucle);
    for (std::size_t i = 0; i < claves.size(); ++i)
        p->setClave(std::uint32_t(i), claves[i].posicion, claves[i].rotacion);
    return p;
}

void CAutorNodo::agregarObjeto(const char* nombre, const CVector3D& posicion, CPistaAnimacion* pista)
{
    auto o = std::make_unique<CObjeto3D>();
    o->setNombre(nombre);
    o->setPosicion(posicion);
    if (pista != nullptr)
        o->setPista(pista);
    objetos_.push_back(std::move(o));
}

void CAutorNodo::material(std::int32_t indice, const char* textura, float rojo, float verde, float azul)
{
    CMaterial3D m;
    m.indice = indice;
    // A null texture name is kept as an empty one.
    m.textura = textura != nullptr ? textura : "";
    m.rojo = rojo;
    m.verde = verde;
    m.azul = azul;
    materiales_.push_back(std::move(m));
}

bool CAutorNodo::escribir(CFlujo& flujo) const
{
    // The node keeps its objects; the writer is given plain pointers to them.
    std::vector<const CObjeto3D*> objetos;
    for (const auto& o : objetos_)
        objetos.push_back(o.get());
    return guardarFicheroGeometria(flujo, objetos, materiales_);
}

namespace {

// The bytes beside the file first, then in its place: a failed write leaves the old file as it was.
bool escribirBytesFichero(const char* ruta, const std::string& b)
{
    const std::string temporal = std::string(ruta) + ".tmp";
    std::FILE* f = std::fopen(temporal.c_str(), "wb");
    if (f == nullptr)
        return false;
    const bool escrito = std::fwrite(b.data(), 1, b.size(), f) == b.size();
    // fclose runs even after a short write so the handle is closed; on any failure the temporary
    // file is removed and the target left as it was.
    if (std::fclose(f) != 0 || !escrito || std::rename(temporal.c_str(), ruta) != 0) {
        std::remove(temporal.c_str());
        return false;
    }
    return true;
}

} // namespace

bool CAutorNodo::escribirFichero(const char* ruta) const
{
    CFlujoBytes bytes;
    // A null path or a failed serialisation returns false before any file is opened.
    return ruta != nullptr && escribir(bytes) && escribirBytesFichero(ruta, bytes.bytes());
}

std::unique_ptr<CModeloAnimado3D> crearModeloAnimadoAutor(const char* nombre, float fotogramasPorSegundo,
    std::vector<std::unique_ptr<CMalla3D>> fotogramas, std::string& error)
{
    const std::string n = nombre != nullptr ? nombre : "";
    if (fotogramas.empty()) {
        error = n + ": no frames";
        return nullptr;
    }
    // Written as a negation so that NaN is refused too.
    if (!(fotogramasPorSegundo > 0.0f)) {
        error = n + ": a frame rate of 0 or less";
        return nullptr;
    }
    auto* animacion = new CAnimacionVertices();
    animacion->setFotogramasPorSegundo(fotogramasPorSegundo);
    const CGeometriaMalla* primero = nullptr;
    for (const std::unique_ptr<CMalla3D>& f : fotogramas) {
        const CGeometriaMalla* g = f != nullptr ? f->getGeometria() : nullptr;
        // Each frame is compared with the first: a null mesh or geometry, a different vertex count
        // or a different buffer format refuses the lot.
        if (g == nullptr || (primero != nullptr && (g->getNumVertices() != primero->getNumVertices() ||
                                                       formatoBufferGeometria(*g) != formatoBufferGeometria(*primero)))) {
            delete animacion;
            error = n + ": frames that differ in vertex count or layout";
            return nullptr;
        }
        if (primero == nullptr)
            primero = g;
        animacion->agregarFotograma(*g);
    }
    for (const CParteMalla& parte : primero->getPartes())
        animacion->agregarParte(parte);
    // A first frame with no parts gives texture -1.
    animacion->setTextura(primero->getNumPartes() > 0 ? primero->getParte(0).textura : -1);
    auto modelo = std::make_unique<CModeloAnimado3D>();
    if (!modelo->setNombre(n.c_str())) {
        delete animacion;
        error = n + ": a name over 255 characters";
        return nullptr;
    }
    modelo->setAnimacion(animacion);
    // One default key per frame, at the frames' rate, with crearPistaAutor's default looping.
    modelo->setPista(crearPistaAutor(fotogramasPorSegundo, std::vector<CClaveAutor>(fotogramas.size())));
    return modelo;
}

CRecursoModelo3D recursoModeloAutor(const CModeloAnimado3D& modelo)
{
    CRecursoModelo3D recurso;
    recurso.setNombre(modelo.getNombre());
    const CAnimacionVertices* a = modelo.getAnimacion();
    // A model with no animation or no frames gives a record holding only its name.
    if (a != nullptr && a->getNumFotogramas() > 0)
        for (const CParteMalla& parte : a->getFotograma(0)->getPartes())
            recurso.agregarLOD(parte);
    return recurso;
}

bool escribirFicheroModelos(const char* ruta, const std::vector<CRecursoModelo3D>& recursos)
{
    CFlujoBytes bytes;
    return ruta != nullptr && guardarFicheroModelos(bytes, recursos) && escribirBytesFichero(ruta, bytes.bytes());
}
