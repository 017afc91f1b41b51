/*
 * Tests the file layer that maps logical prefixes to real folders. agregarRaiz registers a root
 * and resolver picks the folder for a path. abrir, abrirFlujo and existe open plain files without
 * regard to letter case, or, where a folder is missing, members of a zip of the same name beside
 * it. The fixture calls cerrarTodo and activar before each test and cerrarTodo after, so roots,
 * open files and cached archives never carry over. Later tests damage zip headers in place to
 * check that bad sizes, CRCs and extra fields fail, then check CFicheroZip seeking and
 * obtenerExtension.
 */
#include "core/fichero.h"
#include "core/fichero_zip.h"
#include "core/flujo.h"
#include "core/sistema_ficheros.h"

#include "carpeta_temporal.h"
#include "zip_prueba.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>

namespace {

class SistemaFicheros : public ::testing::Test {
protected:
    void SetUp() override
    {
        CSistemaFicheros::cerrarTodo();
        ASSERT_TRUE(CSistemaFicheros::activar());
    }
    void TearDown() override { CSistemaFicheros::cerrarTodo(); }

    // Reads in 7-byte pieces so most contents take several reads, and returns "<null>" when the
    // file does not open, a text no test expects as contents.
    std::string leerTodo(const char* ruta)
    {
        CFichero* f = CSistemaFicheros::abrir(ruta, false, true);
        if (!f)
            return "<null>";
        std::string texto;
        char buf[7];
        for (unsigned n; (n = f->leer(buf, sizeof buf)) > 0;)
            texto.append(buf, n);
        CSistemaFicheros::cerrar(f);
        // cerrar takes the pointer by reference and sets it to null.
        EXPECT_EQ(f, nullptr);
        return texto;
    }

    CarpetaTemporal tmp;
};

TEST_F(SistemaFicheros, ResuelvePorPrefijoMasCortoYUltimaRaizEntreIguales)
{
    ASSERT_TRUE(CSistemaFicheros::agregarRaiz("/inst/", "./"));
    ASSERT_TRUE(CSistemaFicheros::agregarRaiz("/inst/gfx", "gfx"));
    ASSERT_TRUE(CSistemaFicheros::agregarRaiz("/fonts/", "gfx/fonts/"));
    // The real folder "/cd//gfx\" comes back as "/cd/gfx\", with the doubled slash folded and the
    // trailing backslash kept, while "/inst/scripts" gains a slash. "gfx" and "gfx/" count as the
    // same prefix, so the later root wins.
    ASSERT_TRUE(CSistemaFicheros::agregarRaiz("/cd//gfx\\", "gfx/"));
    ASSERT_TRUE(CSistemaFicheros::agregarRaiz("/inst/scripts", "scripts\\"));

    struct Caso {
        const char* ruta;
        const char* carpeta;
        const char* resto;
    } casos[] = {
        {"gfx/fonts/OCR20.dat", "/cd/gfx\\", "fonts/OCR20.dat"}, // shortest prefix; the last of two equal ones
        {"gfx\\fonts\\OCR20.dat", "/cd/gfx\\", "fonts\\OCR20.dat"},
        {"./setup.ini", "/inst/", "setup.ini"},
        {"scripts/manager/Inicio.sb", "/inst/scripts/", "manager/Inicio.sb"},
        {"Scripts\\ModoResultado.ini", "/inst/scripts/", "ModoResultado.ini"},
        {"/abs/file.txt", "", ""},
        {"gfx", "", ""}, // a component without its separator is no folder
        {"snd/musica1.wav", "", ""},
        {"", "", ""},
    };
    // Both outputs start as "x", so the cases with no matching root show that resolver empties
    // them.
    for (const auto& c : casos) {
        std::string carpeta = "x", resto = "x";
        CSistemaFicheros::resolver(c.ruta, carpeta, resto);
        EXPECT_EQ(carpeta, c.carpeta) << c.ruta;
        EXPECT_EQ(resto, c.resto) << c.ruta;
    }
}

TEST_F(SistemaFicheros, RaicesSoloConLaCapaEncendidaYTextosValidos)
{
    // Fails because SetUp already activated the layer.
    EXPECT_FALSE(CSistemaFicheros::activar());
    EXPECT_FALSE(CSistemaFicheros::agregarRaiz(nullptr, "gfx/"));
    EXPECT_FALSE(CSistemaFicheros::agregarRaiz("/x/", nullptr));
    EXPECT_FALSE(CSistemaFicheros::agregarRaiz(std::string(300, 'a').c_str(), "gfx/"));
    CSistemaFicheros::cerrarTodo();
    EXPECT_FALSE(CSistemaFicheros::agregarRaiz("/x/", "gfx/"));
    // With the layer off, not even an absolute path that matches no root is opened.
    EXPECT_EQ(CSistemaFicheros::abrir("/etc/hostname", false, true), nullptr);
    EXPECT_EQ(CSistemaFicheros::abrirFlujo("/etc/hostname", false, true), nullptr);
    CSistemaFicheros::cerrarTodo(); // twice is harmless
    EXPECT_TRUE(CSistemaFicheros::activar());
}

TEST_F(SistemaFicheros, AbreFicherosPlanosSinImportarMayusculasEnDisco)
{
    tmp.escribir("Scripts/Manager/Inicio.SB", "pantalla");
    // The root names tmp/scripts while the folder on disk is Scripts, so the real part is also
    // matched without regard to case.
    CSistemaFicheros::agregarRaiz((tmp / "scripts").c_str(), "scripts/");
    EXPECT_EQ(leerTodo("scripts/manager/inicio.sb"), "pantalla");
    EXPECT_EQ(leerTodo("scripts\\MANAGER\\Inicio.sb"), "pantalla");
    EXPECT_TRUE(CSistemaFicheros::existe("scripts/manager/INICIO.sb"));
    EXPECT_FALSE(CSistemaFicheros::existe("scripts/manager")); // a folder is no file
    EXPECT_EQ(CSistemaFicheros::abrir("scripts/manager", false, true), nullptr);
    // existeEn takes the logical folder and the rest separately, as resolver splits them.
    EXPECT_TRUE(CSistemaFicheros::existeEn("scripts/", "Manager/Inicio.sb"));
    EXPECT_FALSE(CSistemaFicheros::existeEn(nullptr, "x"));
    EXPECT_FALSE(CSistemaFicheros::existeEn("scripts/", nullptr));
}

TEST_F(SistemaFicheros, UnZipSustituyeUnaCarpeta)
{
    // No folder gfx, but gfx.zip beside where it would be.
    escribirZip(tmp / "gfx.zip", {{"fonts/OCR20.dat", "fuente grande"}, {"cursores/cursores.dat", "c"}});
    // A real folder snd lacking its subfolder efectos, which stands as efectos.zip.
    escribirZip(tmp / "snd/efectos.zip", {{"Meta.wav", "campana"}});
    // tmp/gfx does not exist, so lookups under this root go to tmp/gfx.zip.
    CSistemaFicheros::agregarRaiz((tmp / "gfx").c_str(), "gfx/");
    CSistemaFicheros::agregarRaiz((tmp / "snd").c_str(), "snd/");

    EXPECT_EQ(leerTodo("gfx/fonts/OCR20.dat"), "fuente grande");
    EXPECT_EQ(leerTodo("GFX\\Fonts\\ocr20.DAT"), "fuente grande");
    // snd is real but efectos is not, so the zip stands in one level down.
    EXPECT_EQ(leerTodo("snd/efectos/meta.WAV"), "campana");
    EXPECT_TRUE(CSistemaFicheros::existe("gfx/fonts/ocr20.dat"));
    EXPECT_FALSE(CSistemaFicheros::existe("gfx/fonts/ocr12.dat"));
    EXPECT_EQ(CSistemaFicheros::abrir("gfx/fonts/ocr12.dat", false, true), nullptr);

    CFlujo* s = CSistemaFicheros::abrirFlujo("gfx/cursores/cursores.dat", false, true);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->leerChar(), 'c');
    CSistemaFicheros::cerrarFlujo(s);
    EXPECT_EQ(s, nullptr);
    // Opening a zip member for creation fails.
    EXPECT_EQ(CSistemaFicheros::abrirFlujo("gfx/fonts/nuevo.dat", true, false), nullptr); // no member is created
}

TEST_F(SistemaFicheros, FicheroPlanoAntesQueMiembro)
{
    tmp.escribir("gfx/fonts/a.txt", "plano");
    escribirZip(tmp / "gfx/fonts.zip", {{"a.txt", "miembro"}, {"b.txt", "solo en zip"}});
    CSistemaFicheros::agregarRaiz((tmp / "gfx").c_str(), "gfx/");
    EXPECT_EQ(leerTodo("gfx/fonts/a.txt"), "plano");
    // The plain file wins over the member of the same name, while a name found only in the zip
    // still comes from it.
    EXPECT_EQ(leerTodo("gfx/fonts/b.txt"), "solo en zip");
}

TEST_F(SistemaFicheros, CrearBajoUnaRaizEscribeEnSuCarpeta)
{
    tmp.crearCarpeta("inst/savegame");
    CSistemaFicheros::agregarRaiz((tmp / "inst").c_str(), "./");
    CFichero* f = CSistemaFicheros::abrir("./savegame/Nueva.tch", true, false);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->escribir("abc", 3), 3u);
    EXPECT_EQ(f->escribir(nullptr, 3), 0u);
    CSistemaFicheros::cerrar(f);
    EXPECT_EQ(tmp.leer("inst/savegame/Nueva.tch"), "abc");
    // Opening an existing file with crear truncates it.
    f = CSistemaFicheros::abrir("./savegame/nueva.tch", true, false);
    ASSERT_NE(f, nullptr);
    CSistemaFicheros::cerrar(f);
    // The lower-case name finds the existing Nueva.tch rather than creating a second file, and
    // truncates it.
    EXPECT_EQ(tmp.leer("inst/savegame/Nueva.tch"), "");
    // A missing file under a root does not fall back to the working directory.
    EXPECT_EQ(CSistemaFicheros::abrir("./no/existe.txt", false, true), nullptr);
}

TEST_F(SistemaFicheros, RutaSinRaizSeAbreTalCual)
{
    tmp.escribir("suelto.txt", "libre");
    CSistemaFicheros::agregarRaiz("/nowhere/", "gfx/");
    // The path matches no root, so it is opened as given.
    EXPECT_EQ(leerTodo((tmp / "suelto.txt").c_str()), "libre");
    EXPECT_TRUE(CSistemaFicheros::existe((tmp / "suelto.txt").c_str()));
    EXPECT_FALSE(CSistemaFicheros::existe(tmp.ruta().c_str()));
}

TEST_F(SistemaFicheros, FicheroDiscoPosicionaYSiempreEstaAlFin)
{
    tmp.escribir("d.bin", "0123456789");
    CSistemaFicheros::agregarRaiz(tmp.ruta().c_str(), "./");
    CFichero* f = CSistemaFicheros::abrir("./d.bin", false, false);
    ASSERT_NE(f, nullptr);
    // A disk file reports fin as true even right after opening, before any read.
    EXPECT_TRUE(f->fin());
    // Origin 2 counts from the end: 10 - 3 = 7.
    EXPECT_TRUE(f->posicionar(2, -3));
    EXPECT_EQ(f->getPosicion(), 7u);
    char c;
    EXPECT_EQ(f->leer(&c, 1), 1u);
    EXPECT_EQ(c, '7');
    // Origin 1 counts from the current position, which the one-byte read moved to 8: 8 - 5 = 3.
    EXPECT_TRUE(f->posicionar(1, -5));
    EXPECT_EQ(f->getPosicion(), 3u);
    EXPECT_TRUE(f->posicionar(9, 1)); // unknown origins count from the start
    EXPECT_EQ(f->getPosicion(), 1u);
    // A target before the start fails here, while CFicheroZip clamps it to 0.
    EXPECT_FALSE(f->posicionar(0, -1));
    EXPECT_EQ(f->leer(nullptr, 4), 0u);
    CSistemaFicheros::cerrar(f);
}

TEST_F(SistemaFicheros, CerrarTodoCierraLoAbiertoYVaciaLaCache)
{
    tmp.escribir("p.txt", "x");
    escribirZip(tmp / "z.zip", {{"m", "y"}});
    CSistemaFicheros::agregarRaiz(tmp.ruta().c_str(), "./");
    ASSERT_NE(CSistemaFicheros::abrir("./p.txt", false, true), nullptr);
    ASSERT_NE(CSistemaFicheros::abrirFlujo("./p.txt", false, true), nullptr);
    ASSERT_NE(CSistemaFicheros::abrir("./z/m", false, true), nullptr);
    ASSERT_NE(CSistemaFicheros::abrirFlujo("./z/M", false, true), nullptr);

    const ArchivoZip a = CSistemaFicheros::abrirArchivo((tmp / "z.zip").c_str());
    ASSERT_NE(a, 0);
    std::string otraForma = tmp / "Z.ZIP";
    // A backslash in place of the first slash and an upper-case name still find the cached
    // archive, so the cache lookup ignores separator kind and case.
    otraForma[0] = '\\';
    EXPECT_EQ(CSistemaFicheros::abrirArchivo(otraForma.c_str()), a); // same archive, from the cache
    EXPECT_EQ(CSistemaFicheros::abrirArchivo((tmp / "falta.zip").c_str()), 0);

    CSistemaFicheros::cerrarTodo(); // the leak checker sees anything not deleted
    EXPECT_FALSE(CSistemaFicheros::activo());
    // After cerrarTodo the old id maps to no minizip handle.
    EXPECT_EQ(CSistemaFicheros::archivoMinizip(a), nullptr);
    CSistemaFicheros::liberarArchivo(a); // stale ids are harmless
    CSistemaFicheros::cerrarTodo();
    ASSERT_TRUE(CSistemaFicheros::activar());
    // After reactivation the same file gets a new id.
    EXPECT_NE(CSistemaFicheros::abrirArchivo((tmp / "z.zip").c_str()), a);
}

TEST_F(SistemaFicheros, CerrarUnFicheroFueraDeLaListaLoBorraIgual)
{
    tmp.escribir("f.txt", "x");
    // Created outside the layer and never listed in it.
    auto* disco = new CFicheroDisco();
    ASSERT_TRUE(disco->abrir((tmp / "f.txt").c_str(), true, false));
    CFichero* f = disco;
    CSistemaFicheros::cerrar(f);
    EXPECT_EQ(f, nullptr);
}

// A zip whose member is stored verbatim, then damaged in place.
class ZipDanado : public SistemaFicheros {
protected:
    void SetUp() override
    {
        SistemaFicheros::SetUp();
        escribirZip(tmp / "d.zip", {{"m.bin", "CONTENIDO-ORIGINAL"}}, true);
        std::ifstream in(tmp / "d.zip", std::ios::binary);
        // bytes keeps the archive in memory; tests change it and call guardar to write it back,
        // and running SetUp again restores an undamaged copy.
        bytes.assign(std::istreambuf_iterator<char>(in), {});
        CSistemaFicheros::agregarRaiz(tmp.ruta().c_str(), "./");
    }
    void guardar() const
    {
        std::ofstream out(tmp / "d.zip", std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    // Sets the uncompressed size in the local and central headers.
    void declararTamano(std::uint32_t tamano)
    {
        // The bound keeps every 4-byte field write inside the buffer. Each signature hit writes
        // the size little-endian at offset 22 of a local header or 24 of a central one, so 17
        // becomes the hex bytes 11 00 00 00.
        for (std::size_t i = 0; i + 30 < bytes.size(); ++i) {
            std::size_t campo = 0;
            if (std::memcmp(&bytes[i], "PK\x03\x04", 4) == 0)
                campo = i + 22;
            else if (std::memcmp(&bytes[i], "PK\x01\x02", 4) == 0)
                campo = i + 24;
            if (campo)
                for (int k = 0; k < 4; ++k)
                    bytes[campo + k] = static_cast<char>(tamano >> (8 * k));
        }
    }
    std::string bytes;
};

TEST_F(ZipDanado, SanoSeLee)
{
    guardar();
    EXPECT_EQ(leerTodo("./d/m.bin"), "CONTENIDO-ORIGINAL");
}

TEST_F(ZipDanado, CrcQueNoCuadraFallaComoMiembroAusente)
{
    // The first "ORIGINAL" in the bytes is the stored data, not a name, so one byte of contents
    // changes and the CRC no longer matches.
    bytes[bytes.find("ORIGINAL")] = 'X';
    guardar();
    EXPECT_EQ(CSistemaFicheros::abrir("./d/m.bin", false, true), nullptr);
    EXPECT_EQ(CSistemaFicheros::abrirFlujo("./d/m.bin", false, true), nullptr);
}

TEST_F(ZipDanado, TamanoDeclaradoQueNoCuadraOEsAbsurdoFalla)
{
    // The real length is 18, so 17 and 19 are off by one each way; the others are far beyond what
    // the file holds.
    for (std::uint32_t tamano : {17u, 19u, 0x7FFFFFFFu, 0xFFFFFFFFu}) {
        // Running SetUp again closes the layer, writes a fresh archive and reloads bytes, so each
        // size damages an intact copy.
        SetUp();
        declararTamano(tamano);
        guardar();
        EXPECT_EQ(CSistemaFicheros::abrir("./d/m.bin", false, true), nullptr) << tamano;
        EXPECT_EQ(CSistemaFicheros::abrirFlujo("./d/m.bin", false, true), nullptr) << tamano;
        CSistemaFicheros::cerrarTodo();
    }
}

// Sets the compressed or uncompressed size (desplazamiento 0 or 4) in the local and central headers of every member.
void declararEnCabeceras(std::string& bytes, std::size_t desplazamiento, std::uint32_t tamano)
{
    // Offset 18 of a local header and offset 20 of a central one hold the compressed size, with
    // the uncompressed size 4 bytes later.
    for (std::size_t i = 0; i + 30 < bytes.size(); ++i) {
        std::size_t campo = 0;
        if (std::memcmp(&bytes[i], "PK\x03\x04", 4) == 0)
            campo = i + 18 + desplazamiento;
        else if (std::memcmp(&bytes[i], "PK\x01\x02", 4) == 0)
            campo = i + 20 + desplazamiento;
        if (campo)
            for (int k = 0; k < 4; ++k)
                bytes[campo + k] = static_cast<char>(tamano >> (8 * k));
    }
}

TEST_F(SistemaFicheros, TamanosDeclaradosQueElArchivoNoPuedeTenerSeRechazanSinReservarlos)
{
    constexpr std::uint32_t k256Mb = 256u * 1024 * 1024;
    struct Caso {
        bool almacenar;
        std::uint32_t comprimido; // 0: as written
        std::uint32_t descomprimido;
    };
    const Caso casos[] = {
        {true, 0, k256Mb},       // stored: cannot grow
        {true, k256Mb, k256Mb},  // stored, both sizes past the archive's end
        {false, 0, k256Mb},      // deflated: more than deflate can give from a few bytes
        {false, 0, 40000},
        {false, k256Mb, k256Mb},
    };
    for (const Caso& c : casos) {
        escribirZip(tmp / "d.zip", {{"a.bin", "CONTENIDO-ORIGINAL"}, {"m.bin", "CONTENIDO-ORIGINAL"}}, c.almacenar);
        std::string bytes;
        {
            std::ifstream in(tmp / "d.zip", std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), {});
        }
        if (c.comprimido)
            declararEnCabeceras(bytes, 0, c.comprimido);
        // The uncompressed size is always rewritten; the compressed one only when the case gives a
        // non-zero value.
        declararEnCabeceras(bytes, 4, c.descomprimido);
        {
            std::ofstream out(tmp / "d.zip", std::ios::binary | std::ios::trunc);
            out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        }
        const ArchivoZip archivo = CSistemaFicheros::abrirArchivo((tmp / "d.zip").c_str());
        ASSERT_NE(archivo, 0);
        std::vector<unsigned char> datos;
        EXPECT_FALSE(leerMiembroZip(archivo, "m.bin", datos));
        EXPECT_TRUE(datos.empty());
        // A capacity under 4096 shows that no buffer was sized from the declared value before the
        // member was rejected.
        EXPECT_LT(datos.capacity(), 4096u) << "room was taken for the declared size " << c.descomprimido;
        // Closing and reactivating drops the cached archive before the next case rewrites the
        // file.
        CSistemaFicheros::cerrarTodo();
        ASSERT_TRUE(CSistemaFicheros::activar());
    }
}

// The last entry's extra field declared 64 KiB long, past the archive's end (minizip then reads it byte by byte):
// the members before it still read, and looking it up answers rather than reading the end of the file for ever.
TEST_F(SistemaFicheros, CampoExtraQueSaleDelArchivoNoImpideLeerLosDemas)
{
    escribirZip(tmp / "e.zip", {{"a.bin", "PRIMERO"}, {"b.bin", "SEGUNDO"}}, true);
    std::string bytes;
    {
        std::ifstream in(tmp / "e.zip", std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    // rfind finds the last central entry, the one for b.bin.
    const std::size_t ultima = bytes.rfind("PK\x01\x02");
    ASSERT_NE(ultima, std::string::npos);
    // Offsets 30 and 31 of a central entry hold the extra field length, little-endian, so the hex
    // bytes FF FF declare 65535 bytes.
    bytes[ultima + 30] = '\xFF';
    bytes[ultima + 31] = '\xFF';
    {
        std::ofstream out(tmp / "e.zip", std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    CSistemaFicheros::agregarRaiz(tmp.ruta().c_str(), "./");
    EXPECT_EQ(leerTodo("./e/a.bin"), "PRIMERO");
    // Whether b.bin opens is not checked; each attempt only has to end, and reading runs until a
    // read returns zero.
    for (int i = 0; i < 3; ++i) {
        if (CFichero* f = CSistemaFicheros::abrir("./e/b.bin", false, true)) {
            char c[16];
            while (f->leer(c, sizeof c) > 0) {
            }
            CSistemaFicheros::cerrar(f);
        }
    }
    EXPECT_FALSE(CSistemaFicheros::existe("./e/c.bin"));
}

TEST_F(SistemaFicheros, MiembrosDeNombreLargoSeEncuentranYNoTapanALosDemas)
{
    const std::string largo1024(1024, 'y');
    const std::string largo(5000, 'z');
    escribirZip(tmp / "mod.zip", {{largo1024, "uno"}, {"sub/" + largo, "dos"}, {"corto.txt", "tres"}});
    CSistemaFicheros::agregarRaiz(tmp.ruta().c_str(), "./");
    EXPECT_TRUE(CSistemaFicheros::existe(("./mod/" + largo1024).c_str()));
    // A name one byte short, cut at either end, does not match, so long names are compared whole.
    EXPECT_FALSE(CSistemaFicheros::existe(("./mod/" + largo1024.substr(1)).c_str()));
    EXPECT_FALSE(CSistemaFicheros::existe(("./mod/" + std::string(1023, 'y')).c_str()));
    // SUB matches the sub folder without regard to case.
    EXPECT_EQ(leerTodo(("./mod/SUB/" + largo).c_str()), "dos");
    EXPECT_EQ(leerTodo("./mod/corto.txt"), "tres");
    EXPECT_FALSE(CSistemaFicheros::existe("./mod/otro.txt"));
}

TEST_F(SistemaFicheros, FicheroZipLeePosicionaYRecorta)
{
    escribirZip(tmp / "z.zip", {{"m", "0123456789"}});
    CFicheroZip f;
    ASSERT_TRUE(f.abrir((tmp / "z.zip").c_str(), "M"));
    // Unlike the disk file, fin is false until the data has been read through.
    EXPECT_FALSE(f.fin());
    struct Caso {
        int origen;
        long desplazamiento;
        unsigned posicion;
    } casos[] = {{0, 4, 4}, {1, 3, 7}, {1, -100, 0}, {2, 5, 10}, {2, -2, 8}, {0, -1, 0}, {7, 3, 0}};
    // Starting at 0 gives 4; from the current position 4 + 3 = 7; -100 from the current position
    // clamps to 0; 5 past the end clamps to the size 10; 10 - 2 = 8; -1 from the start clamps to
    // 0; origin 7 leaves the position at 0. Every call returns true.
    for (const auto& c : casos) {
        EXPECT_TRUE(f.posicionar(c.origen, c.desplazamiento));
        EXPECT_EQ(f.getPosicion(), c.posicion) << c.origen << " " << c.desplazamiento;
    }
    char buf[8];
    f.posicionar(0, 6);
    // From position 6 only four of the ten bytes remain, so a read of 8 returns 4.
    EXPECT_EQ(f.leer(buf, 8), 4u);
    EXPECT_EQ(std::string(buf, 4), "6789");
    EXPECT_TRUE(f.fin());
    EXPECT_EQ(f.leer(buf, 8), 0u);
    EXPECT_EQ(f.escribir("x", 1), 0u);
    // abrir also fails for a missing member and for a missing archive.
    EXPECT_FALSE(f.abrir((tmp / "z.zip").c_str(), "otro"));
    EXPECT_FALSE(f.abrir((tmp / "no.zip").c_str(), "m"));
}

// tamano counts the terminator, so "BMP" needs 4 and a size of 3 writes nothing. Only a dot after
// the last separator starts an extension, so "carpeta.d/fichero" gives an empty text, and so does
// "x.".
TEST(ObtenerExtension, TablaDeCasos)
{
    struct Caso {
        const char* ruta;
        int tamano;
        const char* esperado; // nullptr: nothing written
    } casos[] = {
        {"gfx/fondo.tga", 8, "tga"},
        {"a/b.c/d.tar.gz", 8, "gz"},
        {"dir\\Imagen.BMP", 4, "BMP"},
        {"dir\\Imagen.BMP", 3, nullptr}, // does not fit
        {"sin/extension", 8, ""},
        {"carpeta.d/fichero", 8, ""},
        {"x.", 8, ""},
        {"x.ext", 0, nullptr},
    };
    for (const auto& c : casos) {
        // Starting from "SIN TOCAR" shows which cases leave destino untouched.
        char destino[16] = "SIN TOCAR";
        obtenerExtension(c.ruta, destino, c.tamano);
        EXPECT_STREQ(destino, c.esperado ? c.esperado : "SIN TOCAR") << c.ruta << " " << c.tamano;
    }
}

} // namespace
