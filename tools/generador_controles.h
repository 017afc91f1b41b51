#pragma once
// The default art of the GUI controls, drawn at build time into "gfx/controles/": the skin atlas (each visual state
// of a control a flat face of its own colour inside a dark border), the profile graph's sky-to-grass strip, an opaque
// picture, and the icon sheet of the stage profiles and race panels. The two tables below are the contract with the
// definition scripts and the tests: where each face and icon lies and which colour it shows.
#include <cstdint>
#include <string>
#include <vector>

// Files, relative to the install folder.
constexpr const char kFicheroPiel[] = "gfx/controles/piel.tga";
constexpr const char kFicheroDegradado[] = "gfx/controles/degradado.tga";
constexpr const char kFicheroFoto[] = "gfx/controles/foto.tga";
constexpr const char kFicheroIconos[] = "gfx/controles/interface02.tga";
constexpr const char kFicheroControles[] = "gfx/controles/Controles_0000.tga";
constexpr const char kFicheroIconosPerfil[] = "gfx/controles/icos_perfil_big.bmp";

constexpr int kLadoPiel = 512;
constexpr int kAnchoDegradado = 16, kAltoDegradado = 256;
constexpr int kLadoFoto = 128;
constexpr int kLadoIconos = 256;
constexpr int kLadoControles = 256;
constexpr int kAnchoIconosPerfil = 64, kAltoIconosPerfil = 32;

// The one-pixel frame round every face.
constexpr std::uint32_t kColorBordeCara = 0xFF101418;
// The mark drawn in the middle of some faces (an arrow, a tick); its pixels are kColorBordeCara.
enum class MarcaCara { ninguna, flechaArriba, flechaAbajo, tilde };

struct CaraControl {
    const char* nombre;
    int x, y, ancho, alto;
    std::uint32_t color; // 0xAARRGGBB of the face
    MarcaCara marca;
};

// Every face of the skin atlas kFicheroPiel; the rest of the atlas is clear (alpha 0), and the 112 pixels right of
// each switch face are kept clear so that a switch cut 128 wide shows its caption on what lies under it.
constexpr int kAnchoSwitch = 128;
const std::vector<CaraControl>& carasControles();
// The face of that name; null when there is none.
const CaraControl* buscarCara(const char* nombre);

// The shapes of the icon sheet: a filled shape of the icon's colour with a dark outline, its centre pixel always of
// that colour.
enum class FormaIcono { monte, cuadro, circulo, rombo, marcador, disco };

struct IconoInterfaz {
    const char* nombre;
    int x, y, ancho, alto;
    std::uint32_t color;
    FormaIcono forma;
};

// Every icon of kFicheroIconos at the rectangle the stage and race screens cut it from; the rest is clear.
const std::vector<IconoInterfaz>& iconosInterfaz();
// Every icon of kFicheroControles, the manager lists' sheet: the row bullet, the rider's daily states, the stage
// kinds and the difficulty classes at the rectangles the lists and stage headers cut; the rest is clear, so a
// picture's piece at (0, 0) shows nothing.
const std::vector<IconoInterfaz>& iconosControles();

// Every icon of kFicheroIconosPerfil, the climbs and sprints of the manager's stage profiles. The file has no
// alpha, so each icon stands on a light badge filling its rectangle; the rest of the sheet is black.
constexpr std::uint32_t kColorFondoIconoPerfil = 0xFFF0F0F0;
const std::vector<IconoInterfaz>& iconosPerfil();

// The strip's colour at row y (0 at the top): sky blue to grass green.
std::uint32_t colorDegradado(int y);

// The manager screens' backgrounds, one per screen family, under "gfx/manager/": power-of-two pictures whose used
// part lies in the top-left corner (an 800 x 600 screen in a 1024 x 1024 image), drawn in flat colours, thin
// borders and soft gradients with no words. Their bands are the layout rules of docs/manager-look.md.
struct FondoManager {
    const char* fichero; // relative to the install folder
    int lado;            // square image of this side
    int ancho, alto;     // the part the screens show
};
const std::vector<FondoManager>& fondosManager();
// The colour of the manager page's bands, for the scripts' texts to contrast with.
constexpr std::uint32_t kColorBandaCabecera = 0xFF24384C;
constexpr std::uint32_t kColorBarraMenu = 0xFF2C4660;
constexpr int kAltoCabecera = 48, kFinBarraMenu = 88, kInicioPie = 566;

// Writes the control files and the manager backgrounds under the install folder carpeta (ending in '/'); each is written beside and renamed, so a
// failure leaves no half file. False with error set when a file cannot be written.
bool generarArteControles(const std::string& carpeta, std::vector<std::string>& ficheros, std::string& error);
