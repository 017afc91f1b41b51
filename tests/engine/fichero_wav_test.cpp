/*
 * Checks the WAV reader CFicheroWav against RIFF files built byte by byte, written to a temporary
 * folder and then opened, read in pieces or read whole with leerTogether. The local helpers build
 * little-endian fields and padded chunks so each case can set any chunk size it wants, including
 * one that does not match its bytes. Later cases use the shared helpers formatoPcm and ondaWav for
 * well-formed files. They also cover names that carry a "+" suffix, which go through
 * CSistemaFicheros and must be activated and given a root first. The last case writes with
 * escribirWav and reads the result back.
 */
#include "engine/fichero_wav.h"

#include "core/sistema_ficheros.h"

#include "carpeta_temporal.h"
#include "ondas_prueba.h"
#include "zip_prueba.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Emits the low byte and then the high byte, so u16(0x1234) gives the two bytes 0x34 then 0x12.
std::string u16(uint16_t v) { return std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)}; }
// Emits the low 16 bits and then the high 16 bits, which gives four bytes in little-endian order.
std::string u32(uint32_t v) { return u16(static_cast<uint16_t>(v & 0xFFFF)) + u16(static_cast<uint16_t>(v >> 16)); }
// The declared size is taken as given rather than measured, so a case can claim more bytes than
// follow. When the data has an odd length, a zero pad byte is added, as RIFF chunks need. For
// example, trozo("LIST", "abc") is 4 + 4 + 3 + 1 = 12 bytes with a declared size of 3.
std::string trozo(const char* id, const std::string& datos, uint32_t tamano)
{
    std::string s = std::string(id, 4) + u32(tamano) + datos;
    if (datos.size() & 1u)
        s.push_back('\0');
    return s;
}
std::string trozo(const char* id, const std::string& datos)
{
    return trozo(id, datos, static_cast<uint32_t>(datos.size()));
}
// The size field counts the four "WAVE" bytes plus the body, but not the "RIFF" tag or the size
// field itself.
std::string riff(const std::string& cuerpo) { return "RIFF" + u32(static_cast<uint32_t>(4 + cuerpo.size())) + "WAVE" + cuerpo; }

// Format tag, 1 channel, 8 kHz, 8 bits: the 16 bytes every "fmt " chunk starts with.
std::string fmt16(uint16_t etiqueta)
{
    // The fields are 2 + 2 + 4 + 4 + 2 + 2 = 16 bytes. The byte rate is 8000, which is 8000
    // samples times one channel times one byte, and the block alignment is 1.
    return u16(etiqueta) + u16(1) + u32(8000) + u32(8000) + u16(1) + u16(8);
}

class FicheroWav : public ::testing::Test {
protected:
    // Writes the bytes under the temporary folder and returns the full path. Reusing a name
    // overwrites the earlier file, so each loop pass reads only its own bytes.
    std::string escribir(const std::string& nombre, const std::string& bytes)
    {
        tmp.escribir(nombre, bytes);
        return tmp / nombre;
    }
    CarpetaTemporal tmp;
};

TEST_F(FicheroWav, TablaDeCabecerasYTrozos)
{
    const std::string datos = "0123456789";
    // Each case gives whether the file must open, the extra-format size and bytes it must report,
    // and the data size, which is also the number of bytes leerTodo must return.
    struct Caso {
        const char* que;
        std::string bytes;
        bool abre;
        uint16_t tamanoExtra;
        std::string extra;
        unsigned tamanoDatos;
    } casos[] = {
        {"plain PCM", riff(trozo("fmt ", fmt16(1)) + trozo("data", datos)), true, 0, "", 10},
        {"PCM with an 18-byte fmt: extra size 0", riff(trozo("fmt ", fmt16(1) + u16(7)) + trozo("data", datos)), true,
         0, "", 10},
        {"non-PCM keeps its extra bytes", riff(trozo("fmt ", fmt16(2) + u16(3) + "xyz") + trozo("data", datos)), true,
         3, "xyz", 10},
        {"fmt of 14 bytes refused", riff(trozo("fmt ", fmt16(1).substr(0, 14)) + trozo("data", datos)), false, 0, "", 0},
        {"odd chunk before fmt is padded", riff(trozo("LIST", "abc") + trozo("fmt ", fmt16(1)) + trozo("data", datos)),
         true, 0, "", 10},
        {"data before fmt", riff(trozo("data", datos) + trozo("fmt ", fmt16(1))), true, 0, "", 10},
        {"no data chunk", riff(trozo("fmt ", fmt16(1))), false, 0, "", 0},
        {"no fmt chunk", riff(trozo("data", datos)), false, 0, "", 0},
        {"not RIFF", "RIFX" + riff(trozo("fmt ", fmt16(1)) + trozo("data", datos)).substr(4), false, 0, "", 0},
        {"not WAVE", "RIFF" + u32(4) + "AVI ", false, 0, "", 0},
        {"non-PCM extra bytes cut short", riff(trozo("fmt ", fmt16(2) + u16(40) + "xyz")), false, 0, "", 0},
        {"oversized data chunk reads to the end", riff(trozo("fmt ", fmt16(1)) + trozo("data", datos, 0xFFFFFFF0u)),
         true, 0, "", 10},
        {"chunk size past the file", riff(trozo("JUNK", "", 0x7FFFFFFFu) + trozo("fmt ", fmt16(1))), false, 0, "", 0},
        {"empty file", "", false, 0, "", 0},
    };
    // Some cases bear out specific rules. A PCM fmt of 18 bytes reports an extra size of 0 even
    // when the extra field reads 7. A data size of 0xFFFFFFF0 is cut down to the 10 bytes that are
    // actually there. A JUNK size of 0x7FFFFFFF, which runs past the file, makes the open fail.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        const std::string ruta = escribir("a.wav", c.bytes);
        CFicheroWav wav;
        ASSERT_EQ(wav.abrir(ruta.c_str()), c.abre ? kWavBien : kWavFallo);
        if (!c.abre) {
            // A failed open leaves no format behind.
            EXPECT_EQ(wav.formato(), nullptr);
            continue;
        }
        ASSERT_NE(wav.formato(), nullptr);
        EXPECT_EQ(wav.formato()->tamanoExtra, c.tamanoExtra);
        EXPECT_EQ(std::string(wav.formato()->extra.begin(), wav.formato()->extra.end()), c.extra);
        EXPECT_EQ(wav.formato()->muestrasPorSegundo, 8000u);
        EXPECT_EQ(wav.tamanoDatos(), c.tamanoDatos);
        std::vector<uint8_t> todo;
        unsigned leidos = 0;
        // leerTodo takes the path again instead of reusing the open, and it must give back the
        // first tamanoDatos bytes of the data.
        ASSERT_EQ(wav.leerTodo(ruta.c_str(), todo, &leidos), kWavBien);
        EXPECT_EQ(leidos, c.tamanoDatos);
        EXPECT_EQ(std::string(todo.begin(), todo.end()), datos.substr(0, c.tamanoDatos));
    }
}

TEST_F(FicheroWav, LecturasMasAllaDelFinDanElRestoYLuegoCero)
{
    const std::string ruta = escribir("a.wav", ondaWav(formatoPcm(1, 8, 11025), "abcdefghij"));
    CFicheroWav wav;
    ASSERT_EQ(wav.abrir(ruta.c_str()), kWavBien);
    uint8_t b[8];
    // Starting n at 99 shows that leer overwrites the count instead of adding to it.
    unsigned n = 99;
    EXPECT_EQ(wav.leer(6, b, &n), kWavBien);
    EXPECT_EQ(std::string(b, b + n), "abcdef");
    EXPECT_EQ(wav.leer(6, b, &n), kWavBien);
    EXPECT_EQ(std::string(b, b + n), "ghij");
    // The 10 data bytes are used up as 6 and then 4. A read at the end succeeds with a count of 0
    // instead of failing.
    EXPECT_EQ(wav.leer(6, b, &n), kWavBien);
    EXPECT_EQ(n, 0u);
    // Rewinding goes back to the start of the data, not the start of the file.
    ASSERT_EQ(wav.rebobinar(), kWavBien);
    EXPECT_EQ(wav.leer(3, b, &n), kWavBien);
    EXPECT_EQ(std::string(b, b + n), "abc");
}

TEST_F(FicheroWav, CadaTruncadoSeRechazaOLeeSoloLoQueHay)
{
    FormatoWav f = formatoPcm(2, 16, 22050);
    const std::string completo = ondaWav(f, datosEstereo(5, [](unsigned i) { return int16_t(i); },
                                                        [](unsigned i) { return int16_t(-int(i)); }));
    // Every prefix of the file is tried. The test takes the header as 44 bytes, with 20 data bytes
    // from 5 stereo 16-bit frames. A prefix must either be refused with no format, or read exactly
    // the data bytes it holds, so n = 50 gives 6 bytes.
    for (size_t n = 0; n < completo.size(); ++n) {
        SCOPED_TRACE(n);
        const std::string ruta = escribir("t.wav", completo.substr(0, n));
        CFicheroWav wav;
        std::vector<uint8_t> d;
        unsigned leidos = 0;
        if (wav.leerTodo(ruta.c_str(), d, &leidos) == kWavBien) {
            EXPECT_GE(n, 44u);
            EXPECT_EQ(leidos, n - 44);
            EXPECT_EQ(std::string(d.begin(), d.end()), completo.substr(44, n - 44));
        } else {
            EXPECT_EQ(wav.formato(), nullptr);
        }
    }
}

TEST_F(FicheroWav, UnMasEnElNombreLeeALaCapaDeFicherosTambienDentroDeUnZip)
{
    // Closing everything first clears roots left by earlier tests before this one maps temp/snd
    // under "snd/".
    CSistemaFicheros::cerrarTodo();
    ASSERT_TRUE(CSistemaFicheros::activar());
    const FormatoWav f = formatoPcm(1, 8, 22050);
    tmp.escribir("snd/suelto.wav", ondaWav(f, "suelto"));
    escribirZip(tmp / "snd/efectos.zip", {{"Meta.wav", ondaWav(f, "meta!")}});
    ASSERT_TRUE(CSistemaFicheros::agregarRaiz((tmp / "snd").c_str(), "snd/"));

    struct Caso {
        const char* nombre;
        const char* datos;
    } casos[] = {{"snd/suelto.wav+ABC", "suelto"}, {"SND\\Efectos\\meta.WAV+ABC", "meta!"}, {"snd/suelto.wav+", "suelto"}};
    for (const Caso& c : casos) {
        CFicheroWav wav;
        std::vector<uint8_t> d;
        unsigned n = 0;
        ASSERT_EQ(wav.leerTodo(c.nombre, d, &n), kWavBien) << c.nombre;
        EXPECT_EQ(std::string(d.begin(), d.end()), c.datos);
    }
    CFicheroWav wav;
    EXPECT_EQ(wav.abrir("snd/otro.wav+ABC"), kWavFallo);
    // Without the "+" the name is a disk path, which a logical one is not.
    EXPECT_EQ(wav.abrir("snd/suelto.wav"), kWavFallo);
    // Closing again keeps the root from leaking into later tests.
    CSistemaFicheros::cerrarTodo();
}

TEST_F(FicheroWav, DosLectoresLeenCadaUnoSuFichero)
{
    const std::string a = escribir("a.wav", ondaWav(formatoPcm(1, 8, 11025), "AAAAAAAAAA"));
    const std::string b = escribir("b.wav", ondaWav(formatoPcm(1, 8, 11025), "bbbbbbbbbb"));
    CFicheroWav wa, wb;
    ASSERT_EQ(wa.abrir(a.c_str()), kWavBien);
    ASSERT_EQ(wb.abrir(b.c_str()), kWavBien);
    std::string leido;
    // The two readers take turns reading 2 bytes at a time, which only gives the expected string
    // if each reader keeps its own file and position.
    for (int i = 0; i < 5; ++i)
        for (CFicheroWav* w : {&wa, &wb}) {
            uint8_t c[2];
            unsigned n = 0;
            w->leer(2, c, &n);
            leido.append(reinterpret_cast<char*>(c), n);
        }
    EXPECT_EQ(leido, "AAbbAAbbAAbbAAbbAAbb");
}

TEST_F(FicheroWav, ElEscritorDaLoQueElLectorLee)
{
    FormatoWav adpcm = formatoPcm(2, 4, 22050);
    adpcm.etiqueta = 2;
    // Three extra bytes make the fmt chunk odd in length, so the writer must pad it for the total
    // size to stay even.
    adpcm.extra = {1, 2, 3}; // odd: the chunk is padded
    adpcm.tamanoExtra = 3;
    struct Caso {
        FormatoWav formato;
        std::string datos;
    } casos[] = {{formatoPcm(1, 8, 11025), "odd"}, {formatoPcm(2, 16, 44100), ""}, {adpcm, "abcd"}};
    for (const Caso& c : casos) {
        const std::string bytes = ondaWav(c.formato, c.datos);
        EXPECT_EQ(bytes.size() % 2, 0u);
        const std::string ruta = escribir("w.wav", bytes);
        CFicheroWav wav;
        std::vector<uint8_t> d;
        unsigned n = 0;
        ASSERT_EQ(wav.leerTodo(ruta.c_str(), d, &n), kWavBien);
        const FormatoWav& f = *wav.formato();
        EXPECT_EQ(f.etiqueta, c.formato.etiqueta);
        EXPECT_EQ(f.canales, c.formato.canales);
        EXPECT_EQ(f.muestrasPorSegundo, c.formato.muestrasPorSegundo);
        EXPECT_EQ(f.bytesPorSegundo, c.formato.bytesPorSegundo);
        EXPECT_EQ(f.alineacionBloque, c.formato.alineacionBloque);
        EXPECT_EQ(f.bitsPorMuestra, c.formato.bitsPorMuestra);
        EXPECT_EQ(f.extra, c.formato.extra);
        EXPECT_EQ(std::string(d.begin(), d.end()), c.datos);
    }
    // A memory file capped at 20 bytes cannot hold the header, so escribirWav must report failure.
    CFicheroMemoria lleno;
    lleno.capacidad = 20;
    EXPECT_FALSE(escribirWav(lleno, formatoPcm(1, 8, 11025), "abc", 3));
}

} // namespace
