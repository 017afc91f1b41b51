#include "race_scene/riders/sombras_ciclista.h"

#include <cmath>
#include <cstdio>
#include <iterator>
#include <string>

#include "core/propiedades.h"
#include "engine/gestor_texturas.h"
#include "engine/lote_dibujo.h"
#include "race_scene/riders/texturas_ciclistas.h"

namespace {

// The quad's strip of five as a triangle list: the strip's triangles, every second one turned back as a strip
// turns it.
constexpr std::uint16_t kIndicesTira[] = {0, 1, 2, 2, 1, 3, 2, 3, 4};

void ponerMaterial(CDispositivoRender& d)
{
    MATERIAL material;
    material.difusa = {1.0f, 0.0f, 0.0f, 0.5f};
    material.ambiente = {1.0f, 1.0f, 1.0f, 1.0f};
    d.setMaterial(&material);
}

constexpr const char* kClaves[] = {
    "TexturaSombra", "NumSombras", "FPS", "Ancho", "Alto", "Altura", "PosX", "PosY", "PosZ"};

} // namespace

CSombras& CSombras::operator=(const CSombras& otra)
{
    if (this == &otra)
        return *this;
    CObjeto3D::operator=(otra);
    copiarDe(otra);
    return *this;
}

void CSombras::copiarDe(const CSombras& otra)
{
    fps_ = otra.fps_;
    numTexturas_ = otra.numTexturas_;
    texturas_ = otra.texturas_;
    vertices_ = otra.vertices_;
}

bool CSombras::cargar(CFicheroPropiedades& propiedades)
{
    propiedades.limpiarError();
    const CNodoPropiedades* def = propiedades.getRaiz()->getHijo("Definiciones");
    if (def == nullptr)
        return false;
    for (const char* clave : kClaves)
        if (!def->tieneClave(clave))
            return false;
    const int fps = def->getEntero("FPS");
    const int num = def->getEntero("NumSombras");
    const std::string base = def->getTexto("TexturaSombra");
    const float ancho = float(def->getEntero("Ancho"));
    const float alto = float(def->getEntero("Alto"));
    const float altura = float(def->getEntero("Altura"));
    const CVector3D posicion(float(def->getEntero("PosX")), float(def->getEntero("PosY")), float(def->getEntero("PosZ")));
    // The frame is the animation time modulo the count, and a negative rate would count frames backwards from 0:
    // either would index outside the textures.
    if (num < 1 || fps < 0)
        return false;
    // Grown frame by frame: the count is only as good as the frames the content holds, and a modder's count of
    // billions must fail at the first missing frame, not reserve gigabytes before it.
    std::vector<int> texturas;
    for (int i = 0; i < num; ++i) {
        char numero[16];
        std::snprintf(numero, sizeof numero, "%.2d", i);
        const int t = texturas_ciclistas::cargar(base + numero + ".tga");
        if (t == -1)
            return false;
        texturas.push_back(t);
    }
    setPosicion(posicion);
    fps_ = float(fps);
    numTexturas_ = num;
    texturas_ = std::move(texturas);

    const float w = ancho / 2.0f, h = alto / 2.0f;
    const float esquinas[kNumVertices][4] = {{-w, -h, 1, 0}, {-w, h, 0, 0}, {w, h, 0, 1}, {w, -h, 1, 1}, {-w, -h, 1, 0}};
    vertices_.clear();
    for (const auto& e : esquinas)
        vertices_.push_back(VERTICE_NORMAL{e[0], altura, e[1], 0.0f, 1.0f, 0.0f, e[2], e[3]});

    const float radio = std::sqrt(w * w + h * h);
    const float esfera[4] = {0.0f, altura, 0.0f, radio};
    setEsfera(esfera);
    float caja[24];
    for (int i = 0; i < 8; ++i) {
        caja[3 * i] = (i & 4) ? radio : -radio;
        caja[3 * i + 1] = altura + ((i & 2) ? radio : -radio);
        caja[3 * i + 2] = (i & 1) ? radio : -radio;
    }
    setCaja(caja);
    return true;
}

int CSombras::getFotograma() const
{
    if (numTexturas_ < 1)
        return 0;
    // In doubles: a long race times a high rate passes what an int holds.
    const double f = std::floor(double(getTiempo()) * double(fps_) * 0.001);
    return int(std::fmod(f, double(numTexturas_)));
}

void CSombras::dibujar()
{
    CDispositivoRender* d = getDispositivoRender();
    if (vertices_.empty() || texturas_.empty() || d == nullptr)
        return;
    texturas_ciclistas::activar(0, texturas_[std::size_t(getFotograma())]);
    ponerMaterial(*d);
    d->setTransformacion(TRANSFORMACION_MUNDO, getMatrizMundo());
    d->setEstado(ER_MEZCLA_ORIGEN, 5);
    d->setEstado(ER_MEZCLA_DESTINO, 8);
    d->setEstado(ER_MEZCLA, 1);
    d->dibujarTira(vertices_.data(), int(vertices_.size()));
    d->setEstado(ER_MEZCLA, 0);
}

void CSombras::agregar(CLoteDibujo& lote)
{
    if (vertices_.size() != std::size_t(kNumVertices) || texturas_.empty())
        return;
    CLoteDibujo::Pieza pieza;
    pieza.textura = texturas_[std::size_t(getFotograma())];
    pieza.formato = plataforma::FormatoVertice::Normal;
    pieza.vertices = vertices_.data();
    pieza.numVertices = unsigned(vertices_.size());
    pieza.indices = kIndicesTira;
    pieza.numIndices = unsigned(std::size(kIndicesTira));
    lote.agregar(pieza, *getMatrizMundo());
}

void CSombras::dibujarLote(CLoteDibujo& lote)
{
    CDispositivoRender* d = getDispositivoRender();
    if (lote.vacio() || d == nullptr) {
        lote.dibujar();
        return;
    }
    ponerMaterial(*d);
    d->setEstado(ER_MEZCLA_ORIGEN, 5);
    d->setEstado(ER_MEZCLA_DESTINO, 8);
    d->setEstado(ER_MEZCLA, 1);
    lote.dibujar();
    d->setEstado(ER_MEZCLA, 0);
}
