/*
 * Loads a bitmap font from a properties file and draws text with it. cargar reads a FUENTE node
 * whose TEXTURAS children each load one texture and whose LETRAS children each describe a glyph by
 * texture index, texel rectangle and spacing widths; rectangles become texture coordinates. A
 * guard gives back the load's textures unless every step succeeds. escribir turns a string into
 * one quad per known glyph, advancing a pen by each glyph's widths, and dibujarGlifos batches the
 * quads by texture so each texture is bound once. componer builds the glyph list for a string,
 * turning newlines into zero-width copies of the space glyph.
 */
#include "engine/fuente.h"

#include <cstring>
#include <string>

#include "core/fichero.h"
#include "core/informe_error.h"
#include "core/propiedades.h"
#include "core/sistema_ficheros.h"
#include "engine/dispositivo_render.h"
#include "engine/gestor_texturas.h"

namespace {

constexpr const char kNombreNuevo[] = "CFont.bmp";
constexpr const char kNombreReiniciado[] = "shutdown.bmp";

// ASCII-only case folding; both strings must end together to match.
bool mismoTextoSinMayusculas(const char* a, const char* b)
{
    for (; *a != '\0' && *b != '\0'; ++a, ++b) {
        char x = *a;
        char y = *b;
        if (x >= 'A' && x <= 'Z')
            x = char(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = char(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return *a == *b;
}

// A key the file leaves out reads 0.
int entero(const CNodoPropiedades* nodo, const char* clave)
{
    return nodo->tieneClave(clave) ? nodo->getEntero(clave) : 0;
}

// The textures a load registered, given back unless the load succeeds.
class TexturasCargadas {
public:
    explicit TexturasCargadas(CInterfazTexturas& gestor) : gestor_(gestor) {}
    // Runs on every early return of cargar, releasing each registered handle unless conservar was
    // called.
    ~TexturasCargadas()
    {
        if (!conservar_)
            for (int t : handles_)
                gestor_.liberarTextura(t);
    }
    void anadir(int handle) { handles_.push_back(handle); }
    int numero() const { return int(handles_.size()); }
    int operator[](int i) const { return handles_[std::size_t(i)]; }
    void conservar() { conservar_ = true; }

private:
    CInterfazTexturas& gestor_;
    std::vector<int> handles_;
    bool conservar_ = false;
};

} // namespace

CFont::CFont()
{
    vaciar(kNombreNuevo);
}

void CFont::vaciar(const char* nombre)
{
    std::memset(glifos_, 0, sizeof glifos_);
    numGlifos_ = 0;
    std::memset(nombre_, 0, sizeof nombre_);
    // strncpy with size-1 into the zeroed buffer keeps nombre_ terminated even for a long name.
    std::strncpy(nombre_, nombre, sizeof nombre_ - 1);
}

void CFont::reiniciar()
{
    // Empties the font under kNombreReiniciado, so esNombre no longer matches the file it loaded.
    vaciar(kNombreReiniciado);
}

bool CFont::esNombre(const char* carpeta, const char* nombre) const
{
    // Null parts count as empty; the comparison ignores ASCII case.
    const std::string completo = std::string(carpeta != nullptr ? carpeta : "") + (nombre != nullptr ? nombre : "");
    return mismoTextoSinMayusculas(nombre_, completo.c_str());
}

bool CFont::cargar(const char* carpeta, const char* nombre)
{
    if (carpeta == nullptr)
        carpeta = "";
    if (nombre == nullptr)
        nombre = "";
    const std::string completo = std::string(carpeta) + nombre;
    // The font is emptied before anything can fail, so a failed load leaves no glyphs but keeps
    // the requested, possibly cut, name.
    vaciar(completo.c_str());
    // A name cut to fit would be another file, and would never match it again.
    if (completo.size() >= sizeof nombre_)
        return false;
    CInterfazTexturas* gestor = getGestorTexturas();
    if (gestor == nullptr)
        return false;

    CFichero* fichero = CSistemaFicheros::abrir(nombre_, false, true);
    if (fichero == nullptr)
        return false;
    CFicheroPropiedades propiedades(fichero);
    CSistemaFicheros::cerrar(fichero);
    if (propiedades.hayError())
        return false;

    const CNodoPropiedades* fuente = propiedades.getRaiz()->getHijo("FUENTE");
    const CNodoPropiedades* seccionTexturas = fuente != nullptr ? fuente->getHijo("TEXTURAS") : nullptr;
    const CNodoPropiedades* letras = fuente != nullptr ? fuente->getHijo("LETRAS") : nullptr;

    TexturasCargadas texturas(*gestor);
    if (seccionTexturas != nullptr) {
        for (const CNodoPropiedades* seccion : seccionTexturas->hijos()) {
            const char* fichero = seccion->tieneClave("textura") ? seccion->getTexto("textura") : nullptr;
            const int t = gestor->cargarTextura(carpeta, fichero);
            // Any texture failing to load or create fails the whole font; the guard frees those
            // already registered.
            if (t == -1)
                return false;
            texturas.anadir(t);
            if (!gestor->crearTextura(t, false, false))
                return false;
            gestor->setParametroTextura(t, AJUSTE_FILTRO_MAG, 1);
            gestor->setParametroTextura(t, AJUSTE_FILTRO_MIN, 1);
        }
    }

    if (letras != nullptr) {
        const int altura = entero(letras, "altura");
        const int correccion = entero(letras, "corr_v");
        bool avisado = false;
        for (const CNodoPropiedades* seccion : letras->hijos()) {
            // Glyphs past kMaxGlifos are skipped with one report rather than failing the load.
            if (numGlifos_ == kMaxGlifos) {
                if (!avisado)
                    reportarErrorFormato("FUENTE %s: MAS DE %d LETRAS, SE IGNORAN LAS DEMAS", nombre_, kMaxGlifos);
                avisado = true;
                continue;
            }
            const int indiceTextura = entero(seccion, "textura");
            // textura is an index into this font's TEXTURAS list, not a handle; an out-of-range
            // index fails the load.
            if (indiceTextura < 0 || indiceTextura >= texturas.numero())
                return false;
            const int handle = texturas[indiceTextura];
            // Computed in 64 bits: the keys may hold any int.
            const long long izquierda = entero(seccion, "u1");
            const long long derecha = entero(seccion, "u2");
            long long arriba = entero(seccion, "v1");
            long long abajo;
            // Without a common altura each glyph gives its own bottom; with one, the box is cut
            // from v1: v1 = 10 and altura 12 give top 12 and bottom 25 before corr_v.
            if (altura == 0) {
                abajo = entero(seccion, "v2");
            } else {
                abajo = arriba + altura + 3;
                arriba += 2;
            }
            arriba += correccion;
            abajo += correccion;

            const CabeceraImagen& formato = gestor->getTextura(handle)->getFormato();
            // A zero-sized texture is treated as 1 texel so the divisions below stay finite.
            const double texW = formato.ancho > 0 ? formato.ancho : 1;
            const double texH = formato.alto > 0 ? formato.alto : 1;
            CGlifo& g = glifos_[numGlifos_];
            g.codigo = std::uint8_t(entero(seccion, "ascii"));
            g.textura = handle;
            // Texel edges are shifted by a quarter texel: u1 = 32 on a 256-wide texture gives
            // 32/256 + 1/1024, about 0.126.
            g.uIzq = float(double(izquierda) / texW + 1.0 / (4.0 * texW));
            g.vSup = float(double(arriba) / texH + 1.0 / (4.0 * texH));
            g.uDer = float(double(derecha) / texW + 1.0 / (4.0 * texW));
            g.vInf = float(double(abajo) / texH + 1.0 / (4.0 * texH));
            // Quad size in pixels is the rectangle's span, independent of the texture size.
            g.ancho = int(derecha - izquierda);
            g.alto = int(abajo - arriba);
            g.widthA = entero(seccion, "widthA");
            g.widthB = entero(seccion, "widthB");
            g.widthC = entero(seccion, "widthC");
            g.heightA = entero(seccion, "heightA");
            ++numGlifos_;
        }
    }
    texturas.conservar();
    return true;
}

const CGlifo* CFont::buscarGlifo(std::uint8_t codigo) const
{
    for (int i = 0; i < numGlifos_; ++i)
        if (glifos_[i].codigo == codigo)
            return &glifos_[i];
    return nullptr;
}

void dibujarGlifos(const VERTICE_TL* vertices, const int* texturas, int numQuads)
{
    CDispositivoRender* d = getDispositivoRender();
    if (d == nullptr || vertices == nullptr || texturas == nullptr || numQuads <= 0)
        return;
    CInterfazTexturas* gestor = getGestorTexturas();
    const auto usar = [gestor](int textura) {
        if (gestor != nullptr)
            gestor->usarTextura(0, textura);
    };
    const std::size_t n = std::size_t(numQuads);
    std::size_t primeroOtra = 1;
    // Common case: all quads share the first texture and go out in a single call.
    while (primeroOtra < n && texturas[primeroOtra] == texturas[0])
        ++primeroOtra;
    if (primeroOtra == n) {
        usar(texturas[0]);
        d->dibujarQuadsTL(vertices, numQuads);
        return;
    }
    // Several textures: each one's quads gathered, in the order the textures first show.
    std::vector<VERTICE_TL> pagina;
    std::vector<bool> hecho(n, false);
    for (std::size_t i = 0; i < n; ++i) {
        if (hecho[i])
            continue;
        pagina.clear();
        // Every later quad on the same texture joins this page, e.g. textures A B A B draw as A A
        // then B B.
        for (std::size_t j = i; j < n; ++j)
            if (!hecho[j] && texturas[j] == texturas[i]) {
                pagina.insert(pagina.end(), vertices + 4 * j, vertices + 4 * j + 4);
                hecho[j] = true;
            }
        usar(texturas[i]);
        // Each quad is 4 vertices, so the page holds size/4 quads.
        d->dibujarQuadsTL(pagina.data(), int(pagina.size() / 4));
    }
}

void CFont::escribir(float x, float y, const char* texto, std::uint32_t color) const
{
    CDispositivoRender* d = getDispositivoRender();
    if (d == nullptr || texto == nullptr)
        return;
    // Blending is on and the alpha test off while the glyphs draw; afterwards blending is turned
    // off and the alpha test on.
    d->setEstado(ER_PRUEBA_ALFA, 0);
    d->setEstado(ER_MEZCLA, 1);
    d->setEstado(ER_MEZCLA_ORIGEN, 5);
    d->setEstado(ER_MEZCLA_DESTINO, 8);
    std::vector<VERTICE_TL> quads;
    std::vector<int> texturas;
    long long pluma = 0;
    for (const char* c = texto; *c != '\0'; ++c) {
        const CGlifo* g = buscarGlifo(std::uint8_t(*c));
        // Characters without a glyph are skipped and do not move the pen.
        if (g == nullptr)
            continue;
        // widthA is spacing before the glyph box, and widthB plus widthC is the advance after it.
        pluma += g->widthA;
        const float x0 = x + float(pluma);
        const float y0 = y + float(g->heightA);
        const float x1 = x0 + float(g->ancho);
        const float y1 = y0 + float(g->alto);
        // Top-left, top-right, bottom-left, bottom-right: both triangles face the viewer, where a fan of that order
        // would turn the second one away and have it culled.
        quads.push_back({x0, y0, 0.0f, 1.0f, color, g->uIzq, g->vSup});
        quads.push_back({x1, y0, 0.0f, 1.0f, color, g->uDer, g->vSup});
        quads.push_back({x0, y1, 0.0f, 1.0f, color, g->uIzq, g->vInf});
        quads.push_back({x1, y1, 0.0f, 1.0f, color, g->uDer, g->vInf});
        texturas.push_back(g->textura);
        pluma += g->widthB + g->widthC;
    }
    // An empty string reaches dibujarGlifos with zero quads, which returns at once.
    dibujarGlifos(quads.data(), texturas.data(), int(texturas.size()));
    d->setEstado(ER_MEZCLA, 0);
    d->setEstado(ER_PRUEBA_ALFA, 1);
}

void CFont::componer(const char* texto, std::vector<CGlifo>& glifos) const
{
    glifos.clear();
    if (texto == nullptr)
        return;
    for (const char* c = texto; *c != '\0'; ++c) {
        if (*c == '\n') {
            const CGlifo* espacio = buscarGlifo(std::uint8_t(' '));
            if (espacio == nullptr)
                continue;
            // A newline keeps the space glyph's texture and coordinates but has no width, so it
            // adds no advance; without a space glyph it is dropped.
            CGlifo salto = *espacio;
            salto.codigo = '\n';
            salto.ancho = 0;
            salto.widthA = 0;
            salto.widthB = 0;
            salto.widthC = 0;
            glifos.push_back(salto);
        } else if (const CGlifo* g = buscarGlifo(std::uint8_t(*c))) {
            glifos.push_back(*g);
        }
    }
}
