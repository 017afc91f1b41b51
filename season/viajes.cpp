/*
 * Holds the travel cost and energy tables, read from one script node, and answers lookups by
 * transport kind or hotel category. The constructor copies the first kNumTransportes and
 * kNumHoteles elements of four named lists into fixed arrays. Each getter checks its index with
 * the same static range test that CViaje uses, and reports and returns 0 when the index falls
 * outside.
 */
#include "season/viajes.h"

#include "core/informe_error.h"

CViajes::CViajes(const CNodoScript& raiz)
{
    const CNodoScript costeTransporte = raiz.getValor("COSTE_TRANSPORTE");
    const CNodoScript energiaTransporte = raiz.getValor("ENERGIA_TRANSPORTE");
    const CNodoScript costeHotel = raiz.getValor("COSTE_HOTEL");
    const CNodoScript energiaHotel = raiz.getValor("ENERGIA_HOTEL");
    // The cost and energy lists of a kind are read in one pass, so index i means the same kind in
    // both arrays.
    for (int i = 0; i < kNumTransportes; ++i) {
        costeTransporte_[i] = costeTransporte.getElemento(i).getEntero();
        energiaTransporte_[i] = energiaTransporte.getElemento(i).getEntero();
    }
    for (int i = 0; i < kNumHoteles; ++i) {
        costeHotel_[i] = costeHotel.getElemento(i).getEntero();
        energiaHotel_[i] = energiaHotel.getElemento(i).getEntero();
    }
}

int CViajes::getCosteTransporte(int tipo) const
{
    // The check comes before the array access, so an index such as 3 or -1 never reads past
    // costeTransporte_.
    if (!esTransporteValido(tipo)) {
        reportarErrorFormato("TIPO DE TRANSPORTE ABSURDO EN GETCOSTETRANSPORTE %d", tipo);
        return 0;
    }
    return costeTransporte_[tipo];
}

int CViajes::getEnergiaTransporte(int tipo) const
{
    if (!esTransporteValido(tipo)) {
        reportarErrorFormato("TIPO DE TRANSPORTE ABSURDO EN GETENERGIATRANSPORTE %d", tipo);
        return 0;
    }
    return energiaTransporte_[tipo];
}

int CViajes::getCosteHotel(int categoria) const
{
    if (!esHotelValido(categoria)) {
        reportarErrorFormato("CATEGORIA DE HOTEL ABSURDA EN GETCOSTEHOTEL %d", categoria);
        return 0;
    }
    return costeHotel_[categoria];
}

int CViajes::getEnergiaHotel(int categoria) const
{
    if (!esHotelValido(categoria)) {
        reportarErrorFormato("CATEGORIA DE HOTEL ABSURDA EN GETENERGIAHOTEL %d", categoria);
        return 0;
    }
    return energiaHotel_[categoria];
}
