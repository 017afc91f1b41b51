/*
 * Race music: each player takes the next of five numbered WAV tracks from a counter shared by all
 * players. It creates the track streamed with volume control on its first update with music on,
 * then restarts it whenever it stops and feeds its stream.
 */
#include "race_scene/sound/musica_carrera.h"

#include "engine/sistema_sonido.h"

namespace {

constexpr int kNumPistas = 5;
// Streamed, with a volume control.
constexpr unsigned kFlagsMusica = kSonidoStream | kSonidoVolumen;

// The last track taken by any player.
int g_ultimaPista = 1;

} // namespace

CMusicaCarrera::CMusicaCarrera(CSistemaSonido* sistema) : sistema_(sistema) {}

CMusicaCarrera::~CMusicaCarrera()
{
    liberar();
}

void CMusicaCarrera::reiniciarCiclo()
{
    g_ultimaPista = 1;
}

void CMusicaCarrera::liberar()
{
    fichero_.reset();
    if (sonido_ != nullptr) {
        sonido_->parar(0);
        sonido_->liberar();
        sonido_ = nullptr;
    }
}

void CMusicaCarrera::update()
{
    if (sonido_ != nullptr) {
        // An inactive player leaves a stopped track stopped but keeps feeding one that still
        // plays.
        if (!sonido_->estaSonando(0) && activa_)
            sonido_->reproducir(true, 0);
        if (sonido_->estaSonando(0))
            sonido_->actualizarStream();
    }
    if (activa_ && !fichero_) {
        // The counter moves before the name is built: after reiniciarCiclo the next track is 2,
        // and after 5 comes 1.
        if (++g_ultimaPista > kNumPistas)
            g_ultimaPista = 1;
        fichero_ = "snd\\musica" + std::to_string(g_ultimaPista) + ".WAV";
        CSistemaSonido* sistema = sistema_ != nullptr ? sistema_ : getSistemaSonido();
        if (sistema != nullptr)
            sonido_ = sistema->crearSonido(fichero_->c_str(), kFlagsMusica);
        if (sonido_ != nullptr)
            sonido_->setVolumen(volumen_, 0);
    }
}

void conectarServicioMusica()
{
    serviciosFrame().crearMusica = []() -> std::unique_ptr<CServicioMusica> { return std::make_unique<CMusicaCarrera>(); };
}

void desconectarServicioMusica()
{
    serviciosFrame().crearMusica = nullptr;
}
