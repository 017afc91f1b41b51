#include "core/script.h"

#include "core/fichero.h"
#include "platform/ficheros.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

// A node, while parsing and in the finished tree: indexes into the node array and an offset into the texts, -1 for
// none. A list has no text; an atom or string has no child, except a key, whose only child is its value. Int
// indexes rather than pointers keep a node at 12 bytes, so the array the parser fills is the finished tree.
struct NodoScript {
    int primerHijo = -1;
    int siguiente = -1;
    int texto = -1;
};

// The finished tree: the texts and the nodes are one allocation each, whatever their number.
struct ArbolScript {
    char* textos = nullptr;
    NodoScript* nodos = nullptr;
    int referencias = 0;

    ArbolScript() = default;
    ArbolScript(const ArbolScript&) = delete;
    ArbolScript& operator=(const ArbolScript&) = delete;
    ~ArbolScript()
    {
        std::free(textos);
        std::free(nodos);
    }
};

namespace {

const char kTextoVacio[] = "";

constexpr size_t kTamanoVentana = 16384;
constexpr size_t kTamanoTextos = 65536;
constexpr size_t kNodosIniciales = 16384;
// Nodes and text offsets are ints: a script past this many of either is not read.
constexpr size_t kMaxIndice = INT_MAX;

// A block of plain values that doubles when full. It grows with realloc, which moves a big block by remapping its
// pages rather than copying them, and hands its block over whole to the finished tree.
template <class T>
class BloqueCreciente {
public:
    explicit BloqueCreciente(size_t inicial) { reservar(inicial); }
    BloqueCreciente(const BloqueCreciente&) = delete;
    BloqueCreciente& operator=(const BloqueCreciente&) = delete;
    ~BloqueCreciente() { std::free(datos_); }

    size_t tamano() const { return tamano_; }
    T& operator[](size_t i) { return datos_[i]; }
    // False, and nothing added, when memory runs out.
    bool agregar(const T* valores, size_t n)
    {
        if (tamano_ + n > capacidad_ && !reservar(std::max(tamano_ + n, capacidad_ * 2)))
            return false;
        if (n)
            std::memcpy(datos_ + tamano_, valores, n * sizeof(T));
        tamano_ += n;
        return true;
    }
    // The block, now the caller's to free; this one is left empty.
    T* soltar()
    {
        T* datos = datos_;
        datos_ = nullptr;
        tamano_ = capacidad_ = 0;
        return datos;
    }

private:
    bool reservar(size_t capacidad)
    {
        void* nuevo = std::realloc(datos_, std::max<size_t>(capacidad, 1) * sizeof(T));
        if (!nuevo)
            return false;
        datos_ = static_cast<T*>(nuevo);
        capacidad_ = capacidad;
        return true;
    }

    T* datos_ = nullptr;
    size_t tamano_ = 0;
    size_t capacidad_ = 0;
};

// The file seen through a window. A token that runs into the end of the held bytes makes the window move on (and
// grow when the token fills most of it), so every token is read whole and nothing past the held bytes is looked at.
class VentanaScript {
public:
    explicit VentanaScript(CFichero* f) : fichero_(f), datos_(kTamanoVentana) {}

    unsigned char byte(size_t i) const { return static_cast<unsigned char>(datos_[i]); }
    const char* puntero(size_t i) const { return datos_.data() + i; }

    // Makes sure byte i is held when the file has it, keeping the bytes from ini on; both indexes follow the move.
    // False at the end of the data.
    bool tener(size_t& ini, size_t& i)
    {
        while (i >= lleno_ && masDatos_) {
            const size_t relativo = i - ini;
            rellenar(ini);
            i = ini + relativo;
        }
        return i < lleno_;
    }

private:
    void rellenar(size_t& desde)
    {
        std::memmove(datos_.data(), datos_.data() + desde, lleno_ - desde);
        lleno_ -= desde;
        desde = 0;
        if (lleno_ > datos_.size() / 2)
            datos_.resize(datos_.size() * 2);
        const size_t pedido = datos_.size() - lleno_;
        const unsigned leidos = fichero_->leer(datos_.data() + lleno_, static_cast<unsigned>(pedido));
        // Only a read that gives nothing is the end: a plain file cannot say so otherwise, and a short read may
        // come before it.
        if (leidos == 0)
            masDatos_ = false;
        lleno_ += leidos;
    }

    CFichero* fichero_;
    std::vector<char> datos_;
    size_t lleno_ = 0;
    bool masDatos_ = true;
};

// The parser's work area.
class CConstructorScript {
public:
    CConstructorScript() : textos_(kTamanoTextos), nodos_(kNodosIniciales)
    {
        const NodoScript raiz;
        cabe_ = nodos_.agregar(&raiz, 1);
        abiertas_.push_back({0, -1});
    }

    int profundidad() const { return static_cast<int>(abiertas_.size()) - 1; }
    // False once the script has more nodes or text than an int can index, or memory ran out.
    bool cabe() const { return cabe_; }

    void abrirLista()
    {
        const int lista = enlazar(-1);
        if (lista >= 0)
            abiertas_.push_back({lista, -1});
    }
    // False for a "]" too many.
    bool cerrarLista()
    {
        if (abiertas_.size() == 1)
            return false;
        abiertas_.pop_back();
        return true;
    }
    void agregarTexto(const char* texto, size_t n)
    {
        const size_t desplazamiento = textos_.tamano();
        const char fin = '\0';
        if (desplazamiento + n + 1 > kMaxIndice || !textos_.agregar(texto, n) || !textos_.agregar(&fin, 1)) {
            cabe_ = false;
            return;
        }
        enlazar(static_cast<int>(desplazamiento));
    }

    // A "." and a byte from 65 to 127 make a key, whose value is the node after it.
    void marcarClaves()
    {
        for (size_t i = 0; i < nodos_.tamano(); ++i) {
            NodoScript& nodo = nodos_[i];
            if (nodo.texto < 0 || nodo.primerHijo != -1)
                continue;
            const auto* t = reinterpret_cast<const unsigned char*>(&textos_[static_cast<size_t>(nodo.texto)]);
            if (t[0] != '.' || t[1] < 65 || t[1] > 127)
                continue;
            ++nodo.texto;
            const int valor = nodo.siguiente;
            if (valor == -1)
                continue; // a key without a value: never found by getValor
            nodo.primerHijo = valor;
            nodo.siguiente = nodos_[static_cast<size_t>(valor)].siguiente;
            nodos_[static_cast<size_t>(valor)].siguiente = -1;
        }
    }

    // The node array and the texts become the tree as they stand.
    ArbolScript* construir()
    {
        auto arbol = new ArbolScript;
        arbol->textos = textos_.soltar();
        arbol->nodos = nodos_.soltar();
        return arbol;
    }

private:
    struct ListaAbierta {
        int lista;
        int ultimoHijo;
    };

    // -1 when the node cannot be added.
    int enlazar(int texto)
    {
        const NodoScript nodo{-1, -1, texto};
        if (nodos_.tamano() >= kMaxIndice || !nodos_.agregar(&nodo, 1)) {
            cabe_ = false;
            return -1;
        }
        const int indice = static_cast<int>(nodos_.tamano() - 1);
        ListaAbierta& actual = abiertas_.back();
        if (actual.ultimoHijo == -1)
            nodos_[static_cast<size_t>(actual.lista)].primerHijo = indice;
        else
            nodos_[static_cast<size_t>(actual.ultimoHijo)].siguiente = indice;
        actual.ultimoHijo = indice;
        return indice;
    }

    BloqueCreciente<char> textos_;
    BloqueCreciente<NodoScript> nodos_;
    std::vector<ListaAbierta> abiertas_;
    bool cabe_ = true;
};

bool terminaAtomo(unsigned char c)
{
    return c <= 32 || c == '[' || c == ']';
}

// A C-locale atoi that saturates instead of overflowing.
int enteroDecimal(const char* t)
{
    while (*t == ' ' || (*t >= '\t' && *t <= '\r'))
        ++t;
    int signo = 1;
    if (*t == '-' || *t == '+')
        signo = *t++ == '-' ? -1 : 1;
    long long valor = 0;
    for (; *t >= '0' && *t <= '9'; ++t) {
        valor = valor * 10 + (*t - '0');
        if (valor > INT_MAX)
            valor = static_cast<long long>(INT_MAX) + 1;
    }
    valor *= signo;
    if (valor > INT_MAX)
        return INT_MAX;
    return static_cast<int>(valor);
}

// "$1F": hexadecimal digits up to the first other byte.
int enteroHexadecimal(const char* t)
{
    unsigned valor = 0;
    for (;; ++t) {
        const char c = *t;
        if (c >= '0' && c <= '9')
            valor = valor * 16 + static_cast<unsigned>(c - '0');
        else if (c >= 'a' && c <= 'f')
            valor = valor * 16 + static_cast<unsigned>(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
            valor = valor * 16 + static_cast<unsigned>(c - 'A' + 10);
        else
            break;
    }
    return static_cast<int>(valor);
}

// A C-locale atof.
double realDecimal(const char* t)
{
    while (*t == ' ' || (*t >= '\t' && *t <= '\r'))
        ++t;
    if (*t == '+' && t[1] != '-')
        ++t;
    double valor = 0.0;
    std::from_chars(t, t + std::strlen(t), valor);
    return valor;
}

} // namespace

CNodoScript::CNodoScript(ArbolScript* arbol, int indice) : arbol_(arbol), indice_(indice)
{
    if (arbol_)
        ++arbol_->referencias;
}

CNodoScript::CNodoScript(const CNodoScript& otro) : CNodoScript(otro.arbol_, otro.indice_)
{
}

CNodoScript::CNodoScript(CNodoScript&& otro) noexcept : arbol_(otro.arbol_), indice_(otro.indice_)
{
    otro.arbol_ = nullptr;
}

CNodoScript& CNodoScript::operator=(const CNodoScript& otro)
{
    // Taken first: otro may be this handle or hold the last reference through it.
    ArbolScript* nuevo = otro.arbol_;
    const int indice = otro.indice_;
    if (nuevo)
        ++nuevo->referencias;
    soltar();
    arbol_ = nuevo;
    indice_ = indice;
    return *this;
}

CNodoScript& CNodoScript::operator=(CNodoScript&& otro) noexcept
{
    if (this != &otro) {
        soltar();
        arbol_ = otro.arbol_;
        indice_ = otro.indice_;
        otro.arbol_ = nullptr;
    }
    return *this;
}

CNodoScript::~CNodoScript()
{
    soltar();
}

void CNodoScript::soltar()
{
    if (arbol_ && --arbol_->referencias == 0)
        delete arbol_;
    arbol_ = nullptr;
}

const NodoScript& CNodoScript::nodo() const
{
    return arbol_->nodos[indice_];
}

const char* CNodoScript::texto() const
{
    return arbol_ && nodo().texto >= 0 ? arbol_->textos + nodo().texto : nullptr;
}

bool CNodoScript::esLista() const
{
    return arbol_ && nodo().texto < 0;
}

CNodoScript CNodoScript::getValor(const char* clave) const
{
    if (!arbol_ || !clave)
        return {};
    const NodoScript* nodos = arbol_->nodos;
    for (int h = nodo().primerHijo; h >= 0; h = nodos[h].siguiente) {
        if (nodos[h].texto >= 0 && nodos[h].primerHijo >= 0 &&
            plataforma::igualesSinMayusculas(arbol_->textos + nodos[h].texto, clave))
            return CNodoScript(arbol_, nodos[h].primerHijo);
    }
    return {};
}

bool CNodoScript::tieneClave(const char* clave) const
{
    return !getValor(clave).esNulo();
}

CNodoScript CNodoScript::getElemento(int n) const
{
    if (!arbol_ || n < 0)
        return {};
    int h = nodo().primerHijo;
    for (; h >= 0 && n > 0; --n)
        h = arbol_->nodos[h].siguiente;
    return h >= 0 ? CNodoScript(arbol_, h) : CNodoScript();
}

int CNodoScript::getNumElementos() const
{
    int n = 0;
    if (arbol_) {
        for (int h = nodo().primerHijo; h >= 0; h = arbol_->nodos[h].siguiente)
            ++n;
    }
    return n;
}

int CNodoScript::getEntero() const
{
    const char* t = texto();
    if (!t || !*t)
        return 0;
    if (*t == '$')
        return enteroHexadecimal(t + 1);
    return enteroDecimal(t);
}

double CNodoScript::getReal() const
{
    const char* t = texto();
    if (!t || !*t)
        return 0.0;
    if (*t == '$')
        return enteroHexadecimal(t + 1);
    return realDecimal(t);
}

const char* CNodoScript::getTexto() const
{
    const char* t = texto();
    return t ? t : kTextoVacio;
}

CNodoScript leerScript(CFichero* f)
{
    if (!f)
        return {};
    CConstructorScript constructor;
    VentanaScript ventana(f);
    size_t cursor = 0;
    bool equilibrado = true;

    while (constructor.cabe()) {
        size_t ini = cursor;
        if (!ventana.tener(ini, cursor))
            break;
        const unsigned char c = ventana.byte(cursor);
        if (c <= 32) {
            ++cursor;
        } else if (c == '[') {
            constructor.abrirLista();
            ++cursor;
        } else if (c == ']') {
            if (!constructor.cerrarLista()) {
                equilibrado = false;
                break;
            }
            ++cursor;
        } else if (c == '#') {
            // Nothing of a comment is kept, so the window may move past it.
            size_t i = cursor;
            for (ini = i; ventana.tener(ini, i) && ventana.byte(i) != '\r' && ventana.byte(i) != '\n'; ini = ++i) {
            }
            cursor = i;
        } else if (c == '"') {
            // Ends at a quote or a byte below 32. "ab""cd" is the string ab" and then the atom cd".
            size_t i = cursor + 1;
            size_t finTexto, siguiente;
            for (;;) {
                if (!ventana.tener(ini, i)) {
                    finTexto = siguiente = i;
                    break;
                }
                const unsigned char b = ventana.byte(i);
                if (b < 32) {
                    finTexto = i;
                    siguiente = i + 1;
                    break;
                }
                if (b == '"') {
                    size_t j = i + 1;
                    const bool doble = ventana.tener(ini, j) && ventana.byte(j) == '"';
                    finTexto = doble ? j : j - 1;
                    siguiente = doble ? j + 1 : j;
                    break;
                }
                ++i;
            }
            constructor.agregarTexto(ventana.puntero(ini + 1), finTexto - ini - 1);
            cursor = siguiente;
        } else {
            size_t i = cursor;
            while (ventana.tener(ini, i) && !terminaAtomo(ventana.byte(i)))
                ++i;
            constructor.agregarTexto(ventana.puntero(ini), i - ini);
            cursor = i;
        }
    }

    if (!equilibrado || constructor.profundidad() != 0 || !constructor.cabe())
        return {};
    constructor.marcarClaves();
    return CNodoScript(constructor.construir(), 0);
}
