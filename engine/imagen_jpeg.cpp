// JPEG files through libjpeg, with a source and a destination of our own over the file layer and an error handler
// that turns the library's fatal errors into a false result (its default one ends the process).
#include "core/fichero.h"
#include "engine/ficheros_imagen.h"
#include "engine/imagen.h"

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>
#include <jerror.h>

namespace {

constexpr unsigned kBloque = 4096;

struct ErrorJPEG {
    jpeg_error_mgr pub;
    std::jmp_buf salto;
    // The coded data stopped short of the picture (a marker or the end of the file came first): the library would
    // go on with grey, the reader refuses the file.
    bool incompleta;
};

void salirConError(j_common_ptr cinfo)
{
    std::longjmp(reinterpret_cast<ErrorJPEG*>(cinfo->err)->salto, 1);
}

// The game shows nothing of the library's warnings: a bad file is answered by the reader's result alone.
void callarMensaje(j_common_ptr)
{
}

void anotarAviso(j_common_ptr cinfo, int nivel)
{
    auto* error = reinterpret_cast<ErrorJPEG*>(cinfo->err);
    if (nivel < 0 && (error->pub.msg_code == JWRN_HIT_MARKER || error->pub.msg_code == JWRN_JPEG_EOF))
        error->incompleta = true;
}

void prepararErrores(ErrorJPEG& error)
{
    jpeg_std_error(&error.pub);
    error.pub.error_exit = salirConError;
    error.pub.output_message = callarMensaje;
    error.pub.emit_message = anotarAviso;
    error.incompleta = false;
}

// --- Reading ---

struct FuenteFichero {
    jpeg_source_mgr pub;
    CFichero* fichero;
    bool vacia; // nothing read yet
    JOCTET buffer[kBloque];
};

FuenteFichero* fuenteDe(j_decompress_ptr cinfo)
{
    return reinterpret_cast<FuenteFichero*>(cinfo->src);
}

void iniciarFuente(j_decompress_ptr cinfo)
{
    fuenteDe(cinfo)->vacia = true;
}

boolean llenarFuente(j_decompress_ptr cinfo)
{
    FuenteFichero* fuente = fuenteDe(cinfo);
    unsigned n = fuente->fichero->leer(fuente->buffer, kBloque);
    if (n == 0) {
        if (fuente->vacia)
            ERREXIT(cinfo, JERR_INPUT_EMPTY);
        // The library ends the image cleanly on a made-up end marker; the warning has the reader refuse the file.
        WARNMS(cinfo, JWRN_JPEG_EOF);
        fuente->buffer[0] = 0xFF;
        fuente->buffer[1] = JPEG_EOI;
        n = 2;
    }
    fuente->pub.next_input_byte = fuente->buffer;
    fuente->pub.bytes_in_buffer = n;
    fuente->vacia = false;
    return TRUE;
}

void saltarFuente(j_decompress_ptr cinfo, long bytes)
{
    if (bytes <= 0)
        return;
    jpeg_source_mgr* src = cinfo->src;
    while (bytes > static_cast<long>(src->bytes_in_buffer)) {
        bytes -= static_cast<long>(src->bytes_in_buffer);
        llenarFuente(cinfo);
    }
    src->next_input_byte += bytes;
    src->bytes_in_buffer -= static_cast<std::size_t>(bytes);
}

void terminarFuente(j_decompress_ptr)
{
}

struct Descompresor {
    jpeg_decompress_struct cinfo;
    ErrorJPEG error;
    FuenteFichero fuente;
};

// Only C structures live in this frame, so the library's jump out of an error skips no destructor.
bool descomprimir(Descompresor* d, CImagen* imagen)
{
    jpeg_decompress_struct* cinfo = &d->cinfo;
    if (setjmp(d->error.salto)) {
        jpeg_destroy_decompress(cinfo);
        return false;
    }
    jpeg_create_decompress(cinfo);
    cinfo->src = &d->fuente.pub;
    jpeg_read_header(cinfo, TRUE);
    const bool valida = cinfo->num_components == 3 && cinfo->out_color_space == JCS_RGB &&
                        tamanoAdmitido(cinfo->image_width, cinfo->image_height);
    if (!valida || d->error.incompleta) {
        jpeg_destroy_decompress(cinfo);
        return false;
    }
    jpeg_start_decompress(cinfo);
    if (cinfo->output_components != 3 || d->error.incompleta ||
        !imagen->crear(
            {static_cast<int>(cinfo->output_width), static_cast<int>(cinfo->output_height), 0, FORMATO_RGB24})) {
        jpeg_destroy_decompress(cinfo);
        return false;
    }
    // A file cut short stops here as soon as its data runs out, not after decoding the whole made-up rest.
    while (cinfo->output_scanline < cinfo->output_height && !d->error.incompleta) {
        JSAMPROW fila = imagen->getFila(static_cast<int>(cinfo->output_scanline));
        jpeg_read_scanlines(cinfo, &fila, 1);
    }
    if (!d->error.incompleta)
        jpeg_finish_decompress(cinfo);
    const bool completa = !d->error.incompleta;
    jpeg_destroy_decompress(cinfo);
    return completa;
}

// --- Writing ---

struct DestinoFichero {
    jpeg_destination_mgr pub;
    CFichero* fichero;
    JOCTET buffer[kBloque];
};

DestinoFichero* destinoDe(j_compress_ptr cinfo)
{
    return reinterpret_cast<DestinoFichero*>(cinfo->dest);
}

void iniciarDestino(j_compress_ptr cinfo)
{
    DestinoFichero* destino = destinoDe(cinfo);
    destino->pub.next_output_byte = destino->buffer;
    destino->pub.free_in_buffer = kBloque;
}

boolean vaciarDestino(j_compress_ptr cinfo)
{
    DestinoFichero* destino = destinoDe(cinfo);
    if (destino->fichero->escribir(destino->buffer, kBloque) != kBloque)
        ERREXIT(cinfo, JERR_FILE_WRITE);
    destino->pub.next_output_byte = destino->buffer;
    destino->pub.free_in_buffer = kBloque;
    return TRUE;
}

void terminarDestino(j_compress_ptr cinfo)
{
    DestinoFichero* destino = destinoDe(cinfo);
    const unsigned n = kBloque - static_cast<unsigned>(destino->pub.free_in_buffer);
    if (n && destino->fichero->escribir(destino->buffer, n) != n)
        ERREXIT(cinfo, JERR_FILE_WRITE);
}

struct Compresor {
    jpeg_compress_struct cinfo;
    ErrorJPEG error;
    DestinoFichero destino;
};

bool comprimir(Compresor* c, const CImagen* rgb, int calidad)
{
    jpeg_compress_struct* cinfo = &c->cinfo;
    if (setjmp(c->error.salto)) {
        jpeg_destroy_compress(cinfo);
        return false;
    }
    jpeg_create_compress(cinfo);
    cinfo->dest = &c->destino.pub;
    cinfo->image_width = static_cast<JDIMENSION>(rgb->getAncho());
    cinfo->image_height = static_cast<JDIMENSION>(rgb->getAlto());
    cinfo->input_components = 3;
    cinfo->in_color_space = JCS_RGB;
    jpeg_set_defaults(cinfo);
    jpeg_set_quality(cinfo, calidad, TRUE);
    jpeg_start_compress(cinfo, TRUE);
    while (cinfo->next_scanline < cinfo->image_height) {
        // The library only reads the row it is given.
        JSAMPROW fila = const_cast<JSAMPROW>(rgb->getFila(static_cast<int>(cinfo->next_scanline)));
        jpeg_write_scanlines(cinfo, &fila, 1);
    }
    jpeg_finish_compress(cinfo);
    jpeg_destroy_compress(cinfo);
    return true;
}

} // namespace

bool leerJPG(CFichero& f, CImagen& imagen)
{
    auto* d = new Descompresor{};
    d->cinfo.err = &d->error.pub;
    prepararErrores(d->error);
    d->fuente.fichero = &f;
    d->fuente.pub.init_source = iniciarFuente;
    d->fuente.pub.fill_input_buffer = llenarFuente;
    d->fuente.pub.skip_input_data = saltarFuente;
    d->fuente.pub.resync_to_restart = jpeg_resync_to_restart;
    d->fuente.pub.term_source = terminarFuente;
    const bool ok = descomprimir(d, &imagen);
    delete d;
    if (!ok)
        imagen.liberar();
    return ok;
}

bool escribirJPG(CFichero& f, const CImagen& imagen, int calidad)
{
    if (!imagenEscribible(imagen, kMaxLadoJPG))
        return false;
    CImagen rgb;
    if (!rgb.crear({imagen.getAncho(), imagen.getAlto(), 0, FORMATO_RGB24}) || !rgb.convertir(imagen))
        return false;
    auto* c = new Compresor{};
    c->cinfo.err = &c->error.pub;
    prepararErrores(c->error);
    c->destino.fichero = &f;
    c->destino.pub.init_destination = iniciarDestino;
    c->destino.pub.empty_output_buffer = vaciarDestino;
    c->destino.pub.term_destination = terminarDestino;
    const bool ok = comprimir(c, &rgb, calidad);
    delete c;
    return ok;
}
