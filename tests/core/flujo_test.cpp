/*
 * Tests the binary streams. CSistemaFicheros opens a CFlujo by a path under a registered root: a
 * file stream for plain files, or a CFlujoMemoria for an entry inside a zip whose name, minus
 * ".zip", acts as a folder. Values are written little-endian, and strings carry their terminator.
 * abrirBloque reserves a four-byte size that cerrarBloque back-patches with the bytes written
 * since. Reads never pass the end of the data. CPosicionFlujo arithmetic clamps instead of
 * overflowing, and CMarcaFlujo returns a stream to a saved position.
 */
#include "core/flujo.h"
#include "core/sistema_ficheros.h"

#include "carpeta_temporal.h"
#include "zip_prueba.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// Copies the characters as unsigned bytes so they compare directly with expected byte lists.
Bytes aBytes(const std::string& s)
{
    return Bytes(s.begin(), s.end());
}

class Flujos : public ::testing::Test {
protected:
    // Each test starts with no open sources, the file system active and the temporary folder
    // registered as the "./" root, so "./m.bin" resolves inside it.
    void SetUp() override
    {
        CSistemaFicheros::cerrarTodo();
        ASSERT_TRUE(CSistemaFicheros::activar());
        ASSERT_TRUE(CSistemaFicheros::agregarRaiz(tmp.ruta().c_str(), "./"));
    }
    void TearDown() override { CSistemaFicheros::cerrarTodo(); }

    // Writes through a file stream and returns the bytes on disk.
    template <class F>
    Bytes escribirFichero(const char* nombre, F&& cuerpo)
    {
        CFlujo* s = CSistemaFicheros::abrirFlujo(nombre, true, false);
        EXPECT_NE(s, nullptr);
        if (!s)
            return {};
        cuerpo(*s);
        CSistemaFicheros::cerrarFlujo(s);
        // The stream is closed first so its bytes reach the disk. The leading "./" is dropped to
        // get the path inside the temporary folder.
        return aBytes(tmp.leer(std::string(nombre).substr(2)));
    }

    CarpetaTemporal tmp;
};

// Every width, texts and nested blocks, in the order a 3D resource writer uses them.
void escribirMuestra(CFlujo& s)
{
    s.abrirBloque();
    s << 'A' << static_cast<signed char>(-2) << static_cast<unsigned char>(200);
    s.escribirShort(-300);
    s.escribirUShort(65000);
    s.escribir(1, 2, 3);
    s.abrirBloque();
    s.escribirInt(-123456789);
    s.escribirUInt(4000000000u);
    s.escribirLong(-2);
    s.escribirULong(0xFFFFFFFFul);
    s.escribirFloat(1.5f);
    s.escribir("\xD1" "and\xFA");
    s.escribir("");
    s.cerrarBloque();
    s.abrirBloque(); // empty block
    s.cerrarBloque();
    s.escribir(static_cast<short>(7), static_cast<short>(8), static_cast<short>(9));
    const char crudo[3] = {'x', 'y', 'z'};
    s.escribir(crudo, 1, 3);
    s.cerrarBloque();
}

void comprobarMuestra(CFlujo& s)
{
    // 63 is the 67 bytes written minus this four-byte size field. That is 3 chars, 2 shorts (4),
    // three ints (12), the inner block with its size (31), the empty block (4), three shorts (6)
    // and 3 raw bytes.
    EXPECT_EQ(s.leerInt(), 63); // outer block size
    EXPECT_EQ(s.leerChar(), 'A');
    EXPECT_EQ(s.leerSChar(), -2);
    EXPECT_EQ(s.leerUChar(), 200);
    EXPECT_EQ(s.leerShort(), -300);
    EXPECT_EQ(s.leerUShort(), 65000);
    int a = 0, b = 0, c = 0;
    EXPECT_TRUE(s.leer(a, b, c));
    EXPECT_EQ(a * 100 + b * 10 + c, 123);
    // The five four-byte values, long and unsigned long included, make 20. The five-character
    // string plus terminator adds 6, and the empty string's lone terminator adds 1, for 27.
    EXPECT_EQ(s.leerInt(), 27); // inner block size
    EXPECT_EQ(s.leerInt(), -123456789);
    EXPECT_EQ(s.leerUInt(), 4000000000u);
    EXPECT_EQ(s.leerLong(), -2);
    EXPECT_EQ(s.leerULong(), 0xFFFFFFFFul);
    EXPECT_EQ(s.leerFloat(), 1.5f);
    EXPECT_EQ(s.leerCadena(), "\xD1" "and\xFA");
    EXPECT_EQ(s.leerCadena(), "");
    EXPECT_EQ(s.leerInt(), 0); // empty block
    short x = 0, y = 0, z = 0;
    s >> x >> y >> z;
    EXPECT_EQ(x * 100 + y * 10 + z, 789);
    char crudo[3];
    EXPECT_EQ(s.leer(crudo, 1, 3), 3u);
    EXPECT_EQ(std::string(crudo, 3), "xyz");
    // At the end, a raw read counts zero items.
    EXPECT_EQ(s.leer(crudo, 1, 3), 0u);
}

TEST_F(Flujos, FicheroEscritoSeLeeIgualDesdeUnaCopiaComprimida)
{
    std::string texto;
    {
        CFlujo* s = CSistemaFicheros::abrirFlujo("./m.bin", true, false);
        ASSERT_NE(s, nullptr);
        escribirMuestra(*s);
        CSistemaFicheros::cerrarFlujo(s);
        texto = tmp.leer("m.bin");
    }
    // 67 is the outer size field (4) plus the 63 bytes it counts.
    ASSERT_EQ(texto.size(), 67u);
    // The entry is stored in mixed case but opened below through the lowercase path
    // "./recursos/modelos/m.bin", so zip lookup ignores case.
    escribirZip(tmp / "recursos.zip", {{"Modelos/M.BIN", texto}});

    CFlujo* plano = CSistemaFicheros::abrirFlujo("./m.bin", false, true);
    ASSERT_NE(plano, nullptr);
    comprobarMuestra(*plano);
    CSistemaFicheros::cerrarFlujo(plano);

    CFlujo* memoria = CSistemaFicheros::abrirFlujo("./recursos/modelos/m.bin", false, true);
    ASSERT_NE(memoria, nullptr);
    // An entry inside a zip comes back as a memory stream.
    ASSERT_NE(dynamic_cast<CFlujoMemoria*>(memoria), nullptr);
    comprobarMuestra(*memoria);
    Bytes copia(texto.size());
    // After rewinding, a raw copy of the whole content must equal the bytes written to disk.
    memoria->setPosicion(0);
    EXPECT_EQ(memoria->leer(copia.data(), 1, copia.size()), texto.size());
    EXPECT_EQ(copia, aBytes(texto));
    CSistemaFicheros::cerrarFlujo(memoria);
}

TEST_F(Flujos, BytesExactosDeBloquesAnidados)
{
    struct Caso {
        const char* nombre;
        void (*cuerpo)(CFlujo&);
        Bytes esperado;
    } casos[] = {
        {"vacio", [](CFlujo& s) { s.abrirBloque(); s.cerrarBloque(); }, {0, 0, 0, 0}},
        {"anidado",
         [](CFlujo& s) {
             // abrirBloque returns the nesting depth just opened. The outer size 10 counts the int
             // (4), the inner size field (4) and the short (2); the inner size is 2.
             EXPECT_EQ(s.abrirBloque(), 1);
             s.escribirInt(7);
             EXPECT_EQ(s.abrirBloque(), 2);
             s.escribirShort(1);
             s.cerrarBloque();
             s.cerrarBloque();
         },
         {10, 0, 0, 0, 7, 0, 0, 0, 2, 0, 0, 0, 1, 0}},
        {"hermanos",
         [](CFlujo& s) {
             // Sibling blocks each get their own size field: 1 for the byte, then 0.
             s.abrirBloque();
             s.escribirUChar(9);
             s.cerrarBloque();
             s.abrirBloque();
             s.cerrarBloque();
         },
         {1, 0, 0, 0, 9, 0, 0, 0, 0}},
        {"texto", [](CFlujo& s) { s.escribir("ab"); s.escribir(nullptr); }, {'a', 'b', 0, 0}},
        {"ancho", [](CFlujo& s) { s << -2L << static_cast<unsigned short>(0xABCD); }, {0xFE, 0xFF, 0xFF, 0xFF, 0xCD, 0xAB}},
        {"sin bloque abierto", [](CFlujo& s) { s.cerrarBloque(); s.escribirChar('k'); }, {'k'}},
    };
    // A null string is written as a lone terminator, like "". A long takes four bytes, so -2L
    // gives FE FF FF FF. cerrarBloque with no block open writes nothing.
    for (const auto& c : casos) {
        const std::string nombre = std::string("./") + c.nombre + ".bin";
        EXPECT_EQ(escribirFichero(nombre.c_str(), c.cuerpo), c.esperado) << c.nombre;
    }
}

TEST_F(Flujos, LeerYEscribirAlternadosEnUnFichero)
{
    tmp.escribir("rw.bin", std::string("\x01\x00\x00\x00\x02\x00\x00\x00", 8));
    // Opening with both flags false reads and writes an existing file at one shared position.
    CFlujo* s = CSistemaFicheros::abrirFlujo("./rw.bin", false, false);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->leerInt(), 1);
    s->escribirInt(5); // overwrites the second value
    s->setPosicion(0);
    EXPECT_EQ(s->leerInt(), 1);
    EXPECT_EQ(s->leerInt(), 5);
    int v = 77;
    EXPECT_FALSE(s->leer(v)); // at the end: the variable stays
    EXPECT_EQ(v, 77);
    // At the end, leerCadena gives an empty string.
    EXPECT_EQ(s->leerCadena(), "");
    CSistemaFicheros::cerrarFlujo(s);
}

TEST_F(Flujos, FicheroAusenteOSoloLecturaMal)
{
    EXPECT_EQ(CSistemaFicheros::abrirFlujo("./falta.bin", false, true), nullptr);
    // Through the file system a missing file yields null. Created directly, it yields an object
    // that reports not open, reads 0 and ignores writes.
    CFlujoFichero* s = CFlujoFichero::crear((tmp / "falta.bin").c_str(), false, true);
    ASSERT_NE(s, nullptr);
    EXPECT_FALSE(s->estaAbierto());
    EXPECT_EQ(s->leerInt(), 0);
    s->escribirInt(3);
    delete s;
}

class FlujoMemoria : public Flujos {
protected:
    void SetUp() override
    {
        Flujos::SetUp();
        // Seven bytes: 10 20 30 40, then the characters 'P', 'a' and 'b', with no terminator.
        escribirZip(tmp / "z.zip", {{"m", std::string("\x10\x20\x30\x40\x50" "ab", 7)}});
        s = CSistemaFicheros::abrirFlujo("./z/m", false, true);
        ASSERT_NE(s, nullptr);
    }
    CFlujo* s = nullptr;
};

TEST_F(FlujoMemoria, EscriturasYBloquesNoMuevenLaPosicion)
{
    // On a memory stream, writes, strings and blocks leave both the bytes and the position
    // untouched. abrirBloque still reports depth 1, and cerrarBloque closes it.
    s->setPosicion(1);
    s->escribirInt(9);
    *s << 'x' << 3.0f;
    s->escribir("texto");
    EXPECT_EQ(s->abrirBloque(), 1);
    s->cerrarBloque();
    EXPECT_EQ(s->bloquesAbiertos(), 0);
    EXPECT_EQ(s->getPosicion().valor(), 1);
    EXPECT_EQ(s->leerUChar(), 0x20);
}

TEST_F(FlujoMemoria, NuncaLeeFueraDeSusDatos)
{
    struct Caso {
        int posicion;
        int leerInt;           // named read: missing bytes are zeros
        bool leerEnVariable;   // whole value available
        const char* cadena;
    } casos[] = {
        {0, 0x40302010, true, "\x10\x20\x30\x40P" "ab"},
        {4, 0x00626150, false, "Pab"}, // three bytes left: partial named read
        {7, 0, false, ""},
        {1000, 0, false, ""},
        {-5, 0, false, ""},
    };
    // From 4, only three bytes remain: 50 61 62 read little-endian with a zero top byte give
    // 0x00626150. Position 7 is the end, and 1000 and -5 lie outside the data, so nothing is read.
    // With no terminator, leerCadena returns the bytes that remain.
    for (const auto& c : casos) {
        s->setPosicion(c.posicion);
        EXPECT_EQ(s->leerInt(), c.leerInt) << c.posicion;
        s->setPosicion(c.posicion);
        int v = -1;
        EXPECT_EQ(s->leer(v), c.leerEnVariable) << c.posicion;
        if (!c.leerEnVariable) {
            EXPECT_EQ(v, -1) << c.posicion;
        }
        s->setPosicion(c.posicion);
        EXPECT_EQ(s->leerCadena(), c.cadena) << c.posicion;
        s->setPosicion(c.posicion);
        char buf[16];
        // A raw read never returns more than the seven bytes the entry holds.
        EXPECT_LE(s->leer(buf, 1, sizeof buf), 7u);
    }
    s->setPosicion(2);
    char buf[8];
    // Five bytes remain from position 2: two whole two-byte items fit, and the odd byte is not
    // counted.
    EXPECT_EQ(s->leer(buf, 2, 4), 2u); // five bytes left: two whole items
}

TEST(ValoresDeFlujo, SumasYDistanciasDePosicionNoDesbordan)
{
    struct Caso {
        int posicion, suma, resultado;
    };
    const Caso casos[] = {
        {10, 5, 15},           {INT_MAX - 3, 3, INT_MAX}, {1, INT_MAX, INT_MAX}, {INT_MAX, INT_MAX, INT_MAX},
        {-10, INT_MIN, INT_MIN}, {INT_MIN, -1, INT_MIN},  {INT_MAX, INT_MIN, -1}, {12, -20, -8},
    };
    // Sums clamp at the int limits: 1 + INT_MAX stays at INT_MAX, and -10 + INT_MIN stays at
    // INT_MIN. INT_MAX + INT_MIN is in range and gives -1.
    for (const Caso& c : casos)
        EXPECT_EQ((CPosicionFlujo(c.posicion) + c.suma).valor(), c.resultado) << c.posicion << " + " << c.suma;
    // distancia is the absolute difference, clamped. INT_MAX to INT_MIN is 2^32-1 and INT_MIN to 0
    // is 2^31; both exceed INT_MAX.
    EXPECT_EQ(CPosicionFlujo(INT_MAX).distancia(CPosicionFlujo(INT_MIN)), INT_MAX);
    EXPECT_EQ(CPosicionFlujo(INT_MIN).distancia(CPosicionFlujo(0)), INT_MAX);
    EXPECT_EQ(CPosicionFlujo(-3).distancia(CPosicionFlujo(4)), 7);
}

TEST_F(Flujos, SaltarUnBloqueDeTamanoCorruptoDejaElFlujoSinNadaQueLeer)
{
    // A block size near INT_MAX read after some bytes: the mark at its end lies past the data.
    escribirZip(tmp / "b.zip", {{"m", std::string("\x8c\x01\x00\xff\xff\xff\x7f\x04", 8)}});
    CFlujo* s = CSistemaFicheros::abrirFlujo("./b/m", false, true);
    ASSERT_NE(s, nullptr);
    s->leerUChar();
    s->leerUChar();
    s->leerUChar();
    // After three bytes, the next four, ff ff ff 7f read little-endian, give 0x7FFFFFFF.
    const int tamano = s->leerInt();
    ASSERT_EQ(tamano, 0x7FFFFFFF);
    CMarcaFlujo finBloque;
    // Position 7 plus 0x7FFFFFFF clamps to INT_MAX rather than wrapping negative, so the mark lies
    // far past the eight bytes.
    finBloque.set(s, s->getPosicion() + tamano);
    finBloque.volver();
    EXPECT_EQ(s->getPosicion().valor(), INT_MAX);
    int v = -1;
    EXPECT_FALSE(s->leer(v));
    EXPECT_EQ(v, -1);
    EXPECT_EQ(s->leerCadena(), "");
    CSistemaFicheros::cerrarFlujo(s);
}

TEST(ValoresDeFlujo, PosicionMarcaEIdentificador)
{
    CPosicionFlujo p = 10;
    EXPECT_EQ((p + 5).valor(), 15);
    EXPECT_EQ(p.distancia(CPosicionFlujo(4)), 6);
    EXPECT_EQ(CPosicionFlujo(4).distancia(p), 6);

    CarpetaTemporal tmp;
    CFlujoFichero* s = CFlujoFichero::crear((tmp / "id.bin").c_str(), true, false);
    ASSERT_TRUE(s->estaAbierto());
    // The two halves are written as a then b, the order in which leer(CFlujo&) takes them back.
    const CIdClase id{0x11223344u, 0xAABBCCDDu};
    s->escribirUInt(id.a);
    s->escribirUInt(id.b);
    s->escribirInt(42);
    s->setPosicion(0);
    CIdClase leido;
    leido.leer(*s);
    EXPECT_EQ(leido, id);
    CMarcaFlujo marca;
    marca.set(s, CPosicionFlujo(0));
    EXPECT_EQ(s->leerInt(), 42);
    // volver seeks the stream back to the marked position.
    marca.volver();
    EXPECT_EQ(s->getPosicion().valor(), 0);
    CMarcaFlujo vacia;
    vacia.volver(); // no stream: nothing happens
    delete s;

    // The FILE* overloads report success. A second leer fails because the file holds only one
    // identifier.
    std::FILE* f = std::fopen((tmp / "id2.bin").c_str(), "w+b");
    ASSERT_TRUE(id.escribir(f));
    std::rewind(f);
    CIdClase deFichero;
    ASSERT_TRUE(deFichero.leer(f));
    EXPECT_EQ(deFichero, id);
    EXPECT_FALSE(deFichero.leer(f));
    std::fclose(f);
}

TEST_F(Flujos, ElTamanoDeCadaFlujoYUnFlujoEnMemoriaQueCrece)
{
    // In memory: a block written and its size back-patched, a write past the end padded with zeros.
    CFlujoBytes m;
    // A CFlujoBytes grows as it is written. The block's size field is patched to 4, counting only
    // the int.
    m.abrirBloque();
    m.escribirInt(7);
    m.cerrarBloque();
    EXPECT_EQ(m.getTamano(), 8);
    // Writing at 10, past the 8-byte end, pads bytes 8 and 9 with zeros, for 11 bytes in all.
    m.setPosicion(10);
    m.escribirChar('x');
    EXPECT_EQ(m.bytes(), std::string("\x04\0\0\0\x07\0\0\0\0\0x", 11));
    m.setPosicion(0);
    EXPECT_EQ(m.leerInt(), 4);
    m.setPosicion(11);
    int nada = -1;
    EXPECT_FALSE(m.leer(nada));
    EXPECT_EQ(nada, -1);
    // A file tells its size and keeps its place.
    escribirFichero("./t.bin", [](CFlujo& f) { f.escribir("abcdef"); });
    CFlujo* f = CSistemaFicheros::abrirFlujo("./t.bin", false, true);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->leerChar(), 'a');
    // getTamano gives 7, "abcdef" plus terminator, without moving the read position: the next char
    // is still 'b'.
    EXPECT_EQ(f->getTamano(), 7);
    EXPECT_EQ(f->leerChar(), 'b');
    CSistemaFicheros::cerrarFlujo(f);
    // One being written counts what it has not flushed yet, and its place follows its writes, seeks and reads.
    CFlujo* w = CSistemaFicheros::abrirFlujo("./w.bin", true, false);
    ASSERT_NE(w, nullptr);
    w->escribirInt(1);
    w->escribirInt(2);
    EXPECT_EQ(w->getTamano(), 8);
    EXPECT_EQ(w->getPosicion().valor(), 8);
    w->setPosicion(2);
    // At 2 the short read takes the high half of the first int, which is zero, and leaves the
    // position at 4.
    EXPECT_EQ(w->leerShort(), 0);
    EXPECT_EQ(w->getPosicion().valor(), 4);
    w->escribirInt(3); // over the second value
    // Overwriting inside the data does not change the size.
    EXPECT_EQ(w->getTamano(), 8);
    EXPECT_EQ(w->getPosicion().valor(), 8);
    w->escribirChar('z');
    EXPECT_EQ(w->getTamano(), 9);
    EXPECT_EQ(w->getPosicion().valor(), 9);
    w->setPosicion(4);
    EXPECT_EQ(w->leerInt(), 3);
    CSistemaFicheros::cerrarFlujo(w);
}

} // namespace
