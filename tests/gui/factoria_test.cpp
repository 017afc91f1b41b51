// Definition scripts read into groups and controls, checked as dumped trees.
#include <gtest/gtest.h>

#include <cstring>

#include "core/propiedades.h"
#include "entorno_controles.h"

namespace {

using namespace entorno_gui;

using FactoriaTest = EntornoControles;

// The screen is 800 x 600.
TEST_F(FactoriaTest, ClavesComunes)
{
    // Each case puts its keys into one Texto control of group 3 and compares the single dumped
    // line.
    struct Caso {
        const char* nombre;
        const char* claves;
        const char* esperado;
    };
    // Worked numbers on 800 x 600: centring 101 gives (800 - 101) / 2 = 349; 801 and 603 give -0.5
    // and -1.5, dumped as -1 and -2. Full width is 800 plus ancho: 900 with the default 100, and
    // 780 with -20, which drch places at 800 - 780 = 20. Full height with alto -100 is 500, and
    // abaj puts it at 600 - 500 + cy 4 = 104. Modo 12 shows as flags c.
    const Caso casos[] = {
        {"no size keys", "", "Texto 7 0,0 100x100 0"},
        {"cx and cy alone", "cx = 5\ncy = -3", "Texto 7 5,-3 100x100 0"},
        {"centred on 800 with ancho 101", "px = ctr\nancho = 101", "Texto 7 349,0 101x100 0"},
        {"odd half rounds down", "px = ctr\nancho = 801\npy = ctr\nalto = 603", "Texto 7 -1,-2 801x603 0"},
        {"full width without ancho", "pancho = full", "Texto 7 0,0 900x100 0"},
        {"full width with ancho -20", "pancho = full\nancho = -20\npx = drch", "Texto 7 20,0 780x100 0"},
        {"full height, bottom anchor", "palto = full\nalto = -100\npy = abaj\ncy = 4", "Texto 7 0,104 100x500 0"},
        {"other anchor words read 0", "px = CTR\npy = centre\npancho = FULL", "Texto 7 0,0 100x100 0"},
        {"modo", "modo = 12", "Texto 7 0,0 100x100 c"},
        {"absurd numbers are bounded", "ancho = 99999999999999999999\ncx = -99999999999",
            "Texto 7 -1000000,0 1000000x100 0"},
    };
    // destruirTodo empties the manager before each case, so the dump shows only this case's group.
    for (const Caso& c : casos) {
        gui->destruirTodo();
        ASSERT_EQ(cargar(std::string("[GLOBAL:g] {\n}\n[GRUPOS:g] {\n [uno:GRUPO] {\n  id = 3\n") +
                         "  [c:CONTROL] {\n   Tipo = Texto\n   id = 7\n" + c.claves + "\n  }\n }\n}\n"),
            1)
            << c.nombre;
        EXPECT_EQ(arbol({3}), std::string("g3\n  ") + c.esperado + "\n") << c.nombre;
    }
}

// The arithmetic half: "ctr" on a 640-pixel-wide screen with a 101-pixel control starts at 269.
TEST_F(FactoriaTest, CentradoEnPantallaDe640)
{
    // The mode changes before the script is read, so the centring works on 640: (640 - 101) / 2 =
    // 269.5, dumped as 269.
    ASSERT_TRUE(getDispositivoRender()->cambiarModo(CModoVideo(640, 480, 32)));
    ASSERT_EQ(cargar("[GRUPOS:g] {\n [a:G] {\n id = 1\n [c:CONTROL] {\n Tipo = Estatico\n id = 2\n px = ctr\n"
                     " ancho = 101\n }\n }\n}\n"),
        1);
    EXPECT_EQ(arbol({1}), "g1\n  Estatico 2 269,0 101x100 0\n");
}

TEST_F(FactoriaTest, ArbolDeUnGuion)
{
    CRegistroErrores errores;
    const char* guion = R"(
[GLOBAL:global] {
  font = redonda.dat
  path_tex = gfx/
}
[GRUPOS:grupos] {
  [menu:GRUPO] {
    id = 20
    [fondo:CONTROL] {
      Tipo = Estatico
      id = 1
      cx = 10
      cy = 20
      [hijo:CONTROL] {
        Tipo = Boton
        id = 2
        modo = 16
        cx = 5
        cy = 6
        ancho = 30
        alto = 10
        [nieto:CONTROL] {
          Tipo = Texto
          id = 3
          modo = 16
          cx = 1
          ancho = 10
          alto = 10
        }
      }
      [libre:CONTROL] {
        Tipo = Switch
        id = 2
        cx = 5
        ancho = 20
        alto = 20
      }
    }
    [minusculas:CONTROL] {
      Tipo = boton
      id = 50
      [perdido:CONTROL] {
        Tipo = Texto
        id = 51
      }
    }
    [sinTipo:CONTROL] {
      id = 60
      [perdido2:CONTROL] {
        Tipo = Texto
        id = 61
      }
    }
    [barra:CONTROL] {
      Tipo = Barra
      id = 70
    }
    [otraCosa:NOTA] {
      Tipo = Texto
      id = 80
    }
    [segundo:CONTROL] {
      Tipo = Texto
      id = 9
      alto = 5
    }
  }
  [otro:GRUPO] {
    id = 4
  }
  [sinId:GRUPO] {
    [c:CONTROL] {
      Tipo = Texto
    }
  }
  [lejano:GRUPO] {
    id = 10000
    [c:CONTROL] {
      Tipo = Texto
    }
  }
  [negativo:GRUPO] {
    id = -2
  }
  [repetido:GRUPO] {
    id = 4
    [c:CONTROL] {
      Tipo = Texto
      id = 40
    }
  }
}
)";
    ASSERT_EQ(cargar(guion), 1);
    // Boton 2 at 15,26 is fondo's 10,20 plus its own 5,6, and Texto 3 at 16,26 is 15,26 plus 1,0;
    // both have modo 16, dumped as flags 10, while Switch 2 without modo keeps its own 5,0. The
    // lowercase type, the control without Tipo and their children are left out, and the NOTA
    // section builds nothing. The second group with id 4 adds Texto 40 to the first, and group
    // 10000 is not built.
    EXPECT_EQ(arbol({20, 4, 10000}), "g20\n"
                                     "  Estatico 1 10,20 100x100 0\n"
                                     "    Boton 2 15,26 30x10 10\n"
                                     "      Texto 3 16,26 10x10 10\n"
                                     "    Switch 2 5,0 20x20 0\n"
                                     "  Barra 70 0,0 100x100 0\n"
                                     "  Texto 9 0,0 100x5 0\n"
                                     "g4\n"
                                     "  Texto 40 0,0 100x100 0\n"
                                     "g10000 none\n");
    EXPECT_EQ(gui->getFuentePorDefecto(), "redonda.dat");
    EXPECT_EQ(gui->getRutaTexturasInterfaz(), "gfx/");
    // Groups read from a script start hidden.
    EXPECT_TRUE(gui->buscarGrupo(20)->getOculto());
    // Lookups by a shared id find the first in tree order.
    EXPECT_TRUE(dynamic_cast<Boton*>(gui->buscarGrupo(20)->getControles()[0]->getHijos()[0]) != nullptr);
    // Each rejected control or group leaves one of these lines in the error log.
    for (const char* parte : {"CONTROL minusculas DE TIPO boton DESCONOCIDO", "CONTROL sinTipo SIN TIPO",
             "GRUPO sinId SIN ID", "GRUPO lejano CON ID 10000",
             "GRUPO negativo CON ID -2"})
        EXPECT_TRUE(errores.contiene(parte)) << parte;

    // Loading again builds everything a second time.
    ASSERT_EQ(cargar(guion), 1);
    // Group 20's three top-level controls and group 4's one are added again beside the earlier
    // ones, giving 6 and 2.
    EXPECT_EQ(gui->buscarGrupo(20)->getControles().size(), 6u);
    EXPECT_EQ(gui->buscarGrupo(4)->getControles().size(), 2u);
}

TEST_F(FactoriaTest, GuionesIncompletos)
{
    struct Caso {
        const char* nombre;
        const char* texto; // null: no file
        int resultado;
        const char* fuente;
        const char* ruta;
        const char* arbol;
        const char* error;
    };
    // A file that cannot be opened keeps the font set before the load, Ocr10.dat. Once a file is
    // read, the font falls back to bad_font unless GLOBAL names one, and the texture path falls
    // back to empty. An id that is not a number leaves group 1 unbuilt.
    const Caso casos[] = {
        {"no file", nullptr, 0, "Ocr10.dat", "", "g1 none\n", "NO SE PUEDE ABRIR"},
        {"empty file", "", 0, "bad_font", "", "g1 none\n", "SIN SECCION GRUPOS"},
        {"GLOBAL without keys", "[GLOBAL:g] {\n}\n[GRUPOS:g] {\n [a:G] {\n id = 1\n }\n}\n", 1, "bad_font", "", "g1\n",
            nullptr},
        {"no GLOBAL", "[GRUPOS:g] {\n [a:G] {\n id = 1\n }\n}\n", 1, "bad_font", "", "g1\n", nullptr},
        // What was read before the cut is built, and the cut is reported.
        {"truncated section",
            "[GLOBAL:g] {\n font = x.dat\n}\n[GRUPOS:g] {\n [a:G] {\n id = 1\n [c:CONTROL] {\n"
            " Tipo = Texto\n id = 5\n",
            1, "x.dat", "", "g1\n  Texto 5 0,0 100x100 0\n", "ERROR 2"},
        {"unreadable id", "[GRUPOS:g] {\n [a:G] {\n id = uno\n }\n}\n", 1, "bad_font", "", "g1 none\n",
            "VALOR NO NUMERICO"},
    };
    for (const Caso& c : casos) {
        gui->destruirTodo();
        // Set before every load so each case shows whether the default font was replaced.
        gui->setFuentePorDefecto("Ocr10.dat");
        CRegistroErrores errores;
        // The no-file case uses a name that is never written, so the open fails.
        const std::string nombre = c.texto != nullptr ? "./def.txt" : "./falta.txt";
        if (c.texto != nullptr)
            tmp.escribir(nombre.substr(2), c.texto);
        EXPECT_EQ(gui->cargarDefinicion(nombre.c_str()), c.resultado) << c.nombre;
        EXPECT_EQ(gui->getFuentePorDefecto(), c.fuente) << c.nombre;
        EXPECT_EQ(gui->getRutaTexturasInterfaz(), c.ruta) << c.nombre;
        EXPECT_EQ(arbol({1}), c.arbol) << c.nombre;
        if (c.error != nullptr) {
            EXPECT_TRUE(errores.contiene(c.error)) << c.nombre;
        }
    }
}

TEST_F(FactoriaTest, TablaDeTiposEnOrden)
{
    const char* nombres[] = {"Boton", "Barra", "Estatico", "Texto", "ListaTextos", "Desplazador", "Estatico2D",
        "Switch", "GrupoSel", "Edit", "Temp", "Multilista", "Grafica", "GrafPerfil", "MultiEstatico"};
    // All kNumTiposControl entries are checked, so the table's order must match this list position
    // by position.
    for (int i = 0; i < kNumTiposControl; ++i)
        EXPECT_STREQ(tiposControl()[i].nombre, nombres[i]);
}

TEST_F(FactoriaTest, NombreYDosEnteros)
{
    struct Caso {
        const char* texto;
        bool bien;
        const char* nombre;
        int a, b;
    };
    // The name keeps its blanks. A number that is empty, not numeric or out of range reads 0 and
    // the call still succeeds, while fewer than two commas makes it fail.
    const Caso casos[] = {
        {"boton.tga, 10, 20", true, "boton.tga", 10, 20},
        {" con blancos .tga ,  3,4", true, " con blancos .tga ", 3, 4},
        {"f.tga,5,", true, "f.tga", 5, 0},
        {"f.tga,,", true, "f.tga", 0, 0},
        {"f.tga,-7,x", true, "f.tga", -7, 0},
        {"f.tga,99999999999999999999,1", true, "f.tga", 0, 1},
        {"f.tga, 10", false, nullptr, 0, 0},
        {"f.tga", false, nullptr, 0, 0},
        {"", false, nullptr, 0, 0},
    };
    for (const Caso& c : casos) {
        std::string nombre;
        // Both start at -1, so a number the call leaves unwritten would show.
        int a = -1, b = -1;
        ASSERT_EQ(leerNombreYDosEnteros(c.texto, nombre, &a, &b), c.bien) << c.texto;
        if (!c.bien)
            continue;
        EXPECT_EQ(nombre, c.nombre) << c.texto;
        EXPECT_EQ(a, c.a) << c.texto;
        EXPECT_EQ(b, c.b) << c.texto;
    }
}

TEST_F(FactoriaTest, ColoresConYSinSigno)
{
    tmp.escribir("c.txt", "[S:s] {\n a = -16777216\n b = 4278190080\n c = 4294967295\n d = 4294967296\n"
                          " e = verde\n f = -2147483649\n g = 255\n}\n");
    CFichero* f = CSistemaFicheros::abrir("./c.txt", false, true);
    CFicheroPropiedades p(f);
    CSistemaFicheros::cerrar(f);
    CNodoPropiedades* s = p.getRaiz()->getHijo("S");
    CRegistroErrores errores;
    // -16777216 and 4278190080 are the same 32 bits, 0xFF000000, read signed and unsigned.
    // 4294967296 and -2147483649 lie outside both ranges and return the default 1, as does the
    // word verde; a missing key returns its default 7.
    EXPECT_EQ(leerColorClave(s, "a", 1), 0xFF000000u);
    EXPECT_EQ(leerColorClave(s, "b", 1), 0xFF000000u);
    EXPECT_EQ(leerColorClave(s, "c", 1), 0xFFFFFFFFu);
    EXPECT_EQ(leerColorClave(s, "d", 1), 1u);
    EXPECT_EQ(leerColorClave(s, "e", 1), 1u);
    EXPECT_EQ(leerColorClave(s, "f", 1), 1u);
    EXPECT_EQ(leerColorClave(s, "g", 1), 255u);
    EXPECT_EQ(leerColorClave(s, "falta", 7), 7u);
    EXPECT_EQ(errores.textos().size(), 3u);
}

} // namespace
